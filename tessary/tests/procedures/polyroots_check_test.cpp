// The polynomial procedures' shared pieces and checks: the classification
// and order of roots, the outputs, and checks that must catch wrong roots
// with the residual they define (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "procedures/polyroots.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::floats;
using proc_cases::str;

std::string texts(const qo::Value& list) {
  std::string out;
  for (const qo::Value& v : list.seq().items) out += (out.empty() ? "" : " ") + qo::value_repr(v);
  return out;
}

TEST(RootValue, RealAscendingThenComplexByRoundedRealPartAndFallingImaginaryPart) {
  // Equal real parts to 12 places put the larger imaginary part first,
  // whatever the order of the finder; an imaginary part within 1e-12 of the
  // size is dropped. The reprs as gen_answer_texts.py prints them.
  const qo::Value roots = qo::value_list({qo::value_complex(3.0, 0.0), qo::value_complex(0.5, -2.0),
                                          qo::value_complex(-1.0, 5e-13), qo::value_complex(0.5 + 1e-14, 2.0),
                                          qo::value_complex(-4.0, 1.0), qo::value_complex(10.0, 1e-11)});
  qo::PyResult ordered = tessary::proc_root_value(roots);
  ASSERT_TRUE(ordered.has_value());
  EXPECT_EQ(texts(*ordered), "-1.0 3.0 10.0 (-4+1j) (0.50000000000001+2j) (0.5-2j)");
}

TEST(PolynomialRoots, OutputsNameTheRootsInOrder) {
  qo::PyResult outputs =
      tessary::proc_polynomial_roots_outputs(qo::value_list({qo::value_int(2), qo::value_complex(0.0, 1.0)}));
  ASSERT_TRUE(outputs.has_value());
  EXPECT_EQ(qo::value_repr(*outputs), "{'x1': 2.0, 'x2': 1j}");
}

TEST(PolynomialRoots, RefusesTheFirstCoefficientThatIsNotAFiniteRealNumber) {
  struct Case {
    qo::Value coefficients;
    const char* message;
  };
  const Case cases[] = {
      {qo::value_list({qo::value_float(NAN), qo::value_float(0.0)}), "a must be a finite real number"},
      {qo::value_list({qo::value_float(0.0), qo::value_int(1), str("2")}), "c must be a finite real number"},
      {qo::value_list({qo::value_float(-0.0), qo::value_int(1)}),
       "a must not be 0: with a = 0 the equation has a lower degree"},
  };
  for (const Case& c : cases) {
    qo::PyResult roots = tessary::proc_polynomial_roots(c.coefficients);
    ASSERT_FALSE(roots.has_value()) << c.message;
    EXPECT_EQ(roots.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(roots.error().message, c.message);
  }
}

TEST(CubicRoots, CheckSubstitutesEveryRoot) {
  const proc_cases::Checked cases[] = {
#include "check_cases/polyroots_cubic.inc"
  };
  proc_cases::expect_residuals(tessary::cubic_roots_check, cases);
}

// x⁴ = 0 leaves one term beside the zero ones: a root near 0 but not at it
// cancels nothing, however small it is.
TEST(QuarticRoots, CheckRefusesRootsOnlyNearAQuadrupleZero) {
  const qo::InputMap inputs{{"a", 1.0}, {"b", 0.0}, {"c", 0.0}, {"d", 0.0}, {"e", 0.0}};
  const proc_cases::Checked cases[] = {
      {"exact zeros", inputs, floats({{"x1", 0.0}, {"x2", 0.0}, {"x3", 0.0}, {"x4", 0.0}}), 0.0},
      {"one root 2e-31", inputs, floats({{"x1", -2.2e-31}, {"x2", 0.0}, {"x3", 0.0}, {"x4", 0.0}}), 1.0},
  };
  proc_cases::expect_residuals(tessary::quartic_roots_check, cases);
}

TEST(QuadraticRoots, CheckKeepsTheWorstRoot) {
  const proc_cases::Checked cases[] = {
#include "check_cases/polyroots_quadratic.inc"
  };
  proc_cases::expect_residuals(tessary::quadratic_roots_check, cases);
}

TEST(QuadraticDiscriminant, CheckRecomputesTheDiscriminant) {
  const proc_cases::Checked cases[] = {
#include "check_cases/polyroots_discriminant.inc"
  };
  proc_cases::expect_residuals(tessary::quadratic_discriminant_check, cases);
}

// The check after a solve measures the residual of the same roots of the
// same polynomial again, and is answered from the solve's measurement: it
// must count exactly the steps a fresh measurement counts (the figure
// planner budgets its runs by them), be stopped by a step limit at the
// same step, and give the same residual; other roots are measured anew.
struct QuarticCheck {
  qo::Value inputs = qo::value_dict({{str("a"), qo::value_int(1)},
                                     {str("b"), qo::value_int(0)},
                                     {str("c"), qo::value_int(-5)},
                                     {str("d"), qo::value_int(0)},
                                     {str("e"), qo::value_int(4)}});
  qo::Value outputs = *tessary::quartic_roots_solve(qo::value_int(1), qo::value_int(0), qo::value_int(-5),
                                                    qo::value_int(0), qo::value_int(4));
  qo::Value wrong_outputs = qo::value_dict({{str("x1"), qo::value_float(-2.0)},
                                            {str("x2"), qo::value_float(-1.0)},
                                            {str("x3"), qo::value_float(1.0)},
                                            {str("x4"), qo::value_float(3.0)}});
};

struct Measured {
  qo::PyResult residual;
  uint64_t steps;
};

Measured check_counted(const QuarticCheck& q, const qo::Value& outputs) {
  const uint64_t before = qo::budget_steps();
  qo::PyResult residual = tessary::quartic_roots_check(q.inputs, outputs);
  return {std::move(residual), qo::budget_steps() - before};
}

TEST(PolynomialRootsCheck, ARepeatedMeasurementCountsTheStepsOfAFreshOne) {
  const QuarticCheck q;
  const Measured after_solve = check_counted(q, q.outputs);
  const Measured wrong = check_counted(q, q.wrong_outputs);
  const Measured fresh = check_counted(q, q.outputs);
  const Measured again = check_counted(q, q.outputs);
  ASSERT_TRUE(after_solve.residual && wrong.residual && fresh.residual && again.residual);
  EXPECT_GT(fresh.steps, 0u);
  EXPECT_EQ(after_solve.steps, fresh.steps);
  EXPECT_EQ(again.steps, fresh.steps);
  EXPECT_EQ(qo::value_repr(*after_solve.residual), qo::value_repr(*fresh.residual));
  EXPECT_EQ(qo::value_repr(*again.residual), qo::value_repr(*fresh.residual));
  EXPECT_GT(wrong.residual->as_f64(), 1e-3);
  EXPECT_LT(fresh.residual->as_f64(), 1e-12);
}

TEST(PolynomialRootsCheck, AStepLimitStopsARepeatedMeasurementAtTheSameStep) {
  const QuarticCheck q;
  const uint64_t steps = check_counted(q, q.outputs).steps;
  auto limited = [&](const qo::Value& outputs) {
    qo::budget_set_limit(qo::budget_steps() + steps / 2);
    Measured m = check_counted(q, outputs);
    qo::budget_set_limit(UINT64_MAX);
    qo::budget_clear_exceeded();
    return m;
  };
  const Measured repeated = limited(q.outputs);
  ASSERT_TRUE(check_counted(q, q.wrong_outputs).residual);
  const Measured fresh = limited(q.outputs);
  for (const Measured& m : {std::cref(repeated), std::cref(fresh)}) {
    ASSERT_FALSE(m.residual);
    EXPECT_EQ(m.residual.error().message, "work limit");
  }
  EXPECT_EQ(repeated.steps, fresh.steps);
  EXPECT_EQ(repeated.steps, steps / 2 + 1);
}

}  // namespace
