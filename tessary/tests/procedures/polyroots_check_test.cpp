// The polynomial procedures' shared pieces and checks: the classification
// and order of roots, the outputs, and checks that must catch wrong roots
// with the residual they define (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
