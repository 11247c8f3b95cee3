// polyroots in double precision and at extended precision: the roots and
// their order, the error estimate, degenerate input, the failures of each
// finder and the requests the extended finder declines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mpf_cases.h"
#include "runtime/polyroots.h"

namespace {

using namespace qo;
using mpf_cases::AtBits;
using mpf_cases::error_of;
using mpf_cases::mpf_of;

std::vector<Value> ints(std::initializer_list<int64_t> coefficients) {
  std::vector<Value> out;
  for (int64_t c : coefficients) out.push_back(value_int(c));
  return out;
}

std::vector<Value> mpfs(std::initializer_list<const char*> coefficients) {
  std::vector<Value> out;
  for (const char* c : coefficients) out.push_back(mpf_of(c));
  return out;
}

struct DoubleCase {
  std::vector<Value> coefficients;
  const char* roots;
};

TEST(PolyrootsDouble, RootsInTheirOrder) {
  const DoubleCase cases[] = {
      {ints({1, -3, 2}), "[1.0, 2.0]"},
      {ints({1, 0, -1}), "[-1.0, 1.0]"},
      {ints({1, -6, 11, -6}), "[1.0, 2.0, 3.0]"},
      // Equal keys keep the iteration's order; the real parts are cleaned to 0.0.
      {ints({1, 0, 1}), "[-1j, 1j]"},
      {ints({1, 0, 0, 0}), "[0.0, 0.0, 0.0]"},
      {ints({2, -4, -22, 24}), "[-3.0, 1.0, 4.0]"},
      {{value_complex(1, 0), value_complex(0, -1)}, "[1j]"},
      {ints({5}), "[]"},
      {{}, "[]"},
  };
  for (const DoubleCase& c : cases) {
    PyResult r = mpf_polyroots_f64(c.coefficients, 50, false);
    ASSERT_TRUE(r) << c.roots;
    EXPECT_EQ(value_repr(*r), c.roots);
  }
}

// A double root is found only to about the square root of the tolerance:
// its imaginary parts stay above the cleanup threshold.
TEST(PolyrootsDouble, ADoubleRootStaysComplex) {
  PyResult r = mpf_polyroots_f64(ints({1, 2, 1}), 50, false);
  ASSERT_TRUE(r);
  for (const Value& root : r->seq().items) {
    ASSERT_TRUE(root.is(Kind::Complex)) << value_repr(root);
    EXPECT_NEAR(root.re(), -1.0, 1e-9);
    EXPECT_GT(std::fabs(root.im()), 1e-10);
  }
}

TEST(PolyrootsDouble, ErrorEstimateAndSweepLimits) {
  PyResult with_error = mpf_polyroots_f64(ints({1, -3, 2}), 50, true);
  ASSERT_TRUE(with_error);
  EXPECT_EQ(value_repr(*with_error), "([1.0, 2.0], 2.220446049250313e-16)");
  // maxsteps up to 50, negative ones included, still allow 200 sweeps.
  for (int64_t maxsteps : {int64_t(0), int64_t(-5)}) {
    EXPECT_EQ(value_repr(*mpf_polyroots_f64(ints({1, -6, 11, -6}), maxsteps, false)), "[1.0, 2.0, 3.0]");
  }
  // A triple root never reaches the tolerance in doubles: the largest
  // maxsteps runs a bounded number of sweeps (4 · max(50, maxsteps) would
  // overflow) and still answers.
  PyResult slow = mpf_polyroots_f64(ints({1, -3, 3, -1}), std::numeric_limits<int64_t>::max(), false);
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->seq().items.size(), 3u);
}

TEST(PolyrootsDouble, Refusals) {
  const std::pair<std::vector<Value>, ScriptError> cases[] = {
      {ints({0, 1, 2}), error_of(ErrorKind::Value, "Input to polyroots must not be the zero polynomial")},
      {{value_complex(0, 0), value_int(1)},
       error_of(ErrorKind::Value, "Input to polyroots must not be the zero polynomial")},
      {{value_from_str("1"), value_int(2)}, error_of(ErrorKind::Type, "a number is required")},
      {{value_float(INFINITY), value_int(1), value_int(1)},
       error_of(ErrorKind::Unsupported, "polyroots did not converge")},
  };
  for (const auto& [coefficients, error] : cases) {
    PyResult r = mpf_polyroots_f64(coefficients, 50, false);
    ASSERT_FALSE(r) << value_repr(*r);
    EXPECT_EQ(r.error(), error);
  }
}

TEST(PolyrootsExtended, RealRootsAreMpfComplexRootsAreDoubles) {
  AtBits at(103);
  auto cubic = mpf_polyroots(mpfs({"1", "-6", "11", "-6"}), 200, 60, false);
  ASSERT_TRUE(cubic && *cubic);
  const std::vector<Value>& roots = (*cubic)->seq().items;
  ASSERT_EQ(roots.size(), 3u);
  const char* expected[] = {"1", "2", "3"};
  for (size_t i = 0; i < 3; ++i) mpf_cases::expect_mpf_near(roots[i], expected[i], 103);

  // A leading coefficient other than 1 divides every coefficient at wp.
  auto halved = mpf_polyroots(ints({2, -6, 4}), 200, 60, false);
  ASSERT_TRUE(halved && *halved);
  mpf_cases::expect_mpf_near((*halved)->seq().items[0], "1", 103);
  mpf_cases::expect_mpf_near((*halved)->seq().items[1], "2", 103);

  auto circle = mpf_polyroots(ints({1, 0, 1}), 200, 60, false);
  ASSERT_TRUE(circle && *circle);
  EXPECT_EQ(value_repr(**circle), "[-1j, 1j]");
  auto rotated = mpf_polyroots(std::vector{value_complex(1, 0), value_complex(0, -1)}, 200, 60, false);
  ASSERT_TRUE(rotated && *rotated);
  EXPECT_EQ(value_repr(**rotated), "[1j]");
  // The order mpmath gives too.
  auto quartic = mpf_polyroots(ints({1, 0, 0, 0, 1}), 200, 60, false);
  ASSERT_TRUE(quartic && *quartic);
  EXPECT_EQ(value_repr(**quartic),
            "[(-0.7071067811865476+0.7071067811865476j), (-0.7071067811865476-0.7071067811865476j), "
            "(0.7071067811865476-0.7071067811865476j), (0.7071067811865476+0.7071067811865476j)]");
}

TEST(PolyrootsExtended, ErrorEstimateIsAtLeastTheTolerance) {
  AtBits at(103);
  auto r = mpf_polyroots(ints({1, -3, 2}), 200, 60, true);
  ASSERT_TRUE(r && *r);
  ASSERT_TRUE((*r)->is(Kind::Tuple));
  const Value& estimate = (*r)->seq().items[1];
  ASSERT_TRUE(estimate.is(Kind::Mpf));
  EXPECT_GE(mpfr_cmp_ui_2exp(value_mpf(estimate).get(), 1, -102), 0);
}

TEST(PolyrootsExtended, FailuresAndDegenerateInput) {
  AtBits at(103);
  const std::pair<std::vector<Value>, ScriptError> cases[] = {
      {ints({1, -6, 11, -6}), error_of(ErrorKind::Other, "NoConvergence")},  // with maxsteps 0
      {ints({0, 1, 2}), error_of(ErrorKind::ZeroDivision)},
      {{value_complex(0, 0), value_int(1)}, error_of(ErrorKind::ZeroDivision)},
      {{}, error_of(ErrorKind::Value, "Input to polyroots must not be the zero polynomial")},
      {ints({0}), error_of(ErrorKind::Value, "Input to polyroots must not be the zero polynomial")},
  };
  bool first = true;
  for (const auto& [coefficients, error] : cases) {
    auto r = mpf_polyroots(coefficients, first ? 0 : 200, 60, false);
    first = false;
    ASSERT_TRUE(r);
    ASSERT_FALSE(*r) << value_repr(**r);
    EXPECT_EQ(r->error(), error);
  }
  auto constant = mpf_polyroots(ints({5}), 200, 60, false);
  ASSERT_TRUE(constant && *constant);
  EXPECT_EQ(value_repr(**constant), "[]");
}

TEST(PolyrootsExtended, DeclinesWhatLiesOutsideItsLimits) {
  AtBits at(103);
  EXPECT_FALSE(mpf_polyroots(ints({1, -3, 2}), 200, 4097, false));
  EXPECT_FALSE(mpf_polyroots(ints({1, -3, 2}), 100001, 60, false));
  EXPECT_FALSE(mpf_polyroots(std::vector{value_from_str("1"), value_int(2)}, 200, 60, false));
  EXPECT_FALSE(mpf_polyroots(std::vector{value_int(1), value_none()}, 200, 60, false));
  EXPECT_TRUE(mpf_polyroots(ints({1, -3, 2}), 100000, 4096, false));
  mpf_precision_restore(1001);
  EXPECT_FALSE(mpf_polyroots(ints({1, -3, 2}), 200, 60, false));
  EXPECT_TRUE(mpf_polyroots(ints({5}), 200, 60, false));
}

}  // namespace
