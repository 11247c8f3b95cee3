// polyroots in double precision and at extended precision: the roots and
// their order, the error estimate, degenerate input, the failures of each
// finder and the requests the extended finder declines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// Every bit of the extended finder's answer, error estimate included, for
// polynomials that take the iteration's different roads: real, complex and
// repeated roots, a leading coefficient other than 1, complex coefficients,
// and working precisions of one, three and five limbs. The reworking of the
// sweep's arithmetic (products formed in limbs, square roots taken only
// when the stopping rule needs them) must not move a bit: these were
// recorded before it.
std::string bits_of(const Value& v) {
  if (v.is(Kind::Mpf)) return mpf_cases::text_of(value_mpf(v));
  char text[96];
  if (v.is(Kind::Float)) {
    std::snprintf(text, sizeof text, "%a", v.as_f64());
    return text;
  }
  if (v.is(Kind::Complex)) {
    std::snprintf(text, sizeof text, "(%a,%a)", v.re(), v.im());
    return text;
  }
  std::string out = "[";
  for (const Value& item : v.seq().items) out += bits_of(item) + " ";
  return out + "]";
}

TEST(PolyrootsExtended, EveryBitOfTheAnswerIsKept) {
  struct Case {
    uint64_t prec;
    uint64_t extraprec;
    std::vector<Value> coefficients;
    const char* bits;
  };
  const Case cases[] = {
      {103, 60, ints({1, -6, 11, -6}), "[[0x1p+0 0x2p+0 0x3p+0 ] 0x4p-104 ]"},
      {103, 60, ints({1, 0, -5, 0, 4}), "[[-0x2p+0 -0x1p+0 0x1p+0 0x2p+0 ] 0x4p-104 ]"},
      {103, 60, ints({2, 0, -5, 0, 4}),
       "[[(-0x1.2777a3b4a9c04p+0,0x1.256b7a602604bp-2) (0x1.2777a3b4a9c04p+0,0x1.256b7a602604bp-2) "
       "(-0x1.2777a3b4a9c04p+0,-0x1.256b7a602604bp-2) (0x1.2777a3b4a9c04p+0,-0x1.256b7a602604bp-2) ] 0x4p-104 ]"},
      {103, 60, ints({1, 0, 0, 0, 1}),
       "[[(-0x1.6a09e667f3bcdp-1,0x1.6a09e667f3bcdp-1) (-0x1.6a09e667f3bcdp-1,-0x1.6a09e667f3bcdp-1) "
       "(0x1.6a09e667f3bcdp-1,-0x1.6a09e667f3bcdp-1) (0x1.6a09e667f3bcdp-1,0x1.6a09e667f3bcdp-1) ] 0x4p-104 ]"},
      {103, 60, ints({1, -2, -3, 4, 4}), "NoConvergence"},
      {103, 60, ints({3, 1, 4, 1, 5}),
       "[[(-0x1.4c0e58cfaae4p-1,0x1.e9848384264d8p-1) (-0x1.4c0e58cfaae4p-1,-0x1.e9848384264d8p-1) "
       "(0x1.ed7206f4ab1d4p-2,0x1.021a3ca2f4517p+0) (0x1.ed7206f4ab1d4p-2,-0x1.021a3ca2f4517p+0) ] 0x4p-104 ]"},
      {103, 60, mpfs({"1", "0.3", "-2.5", "1e-5", "7"}),
       "[[(-0x1.792e0b7876336p+0,0x1.936fc735d31e5p-1) (-0x1.792e0b7876336p+0,-0x1.936fc735d31e5p-1) "
       "(0x1.52c7a5120fcdp+0,-0x1.bd3a6d69cb111p-1) (0x1.52c7a5120fcdp+0,0x1.bd3a6d69cb111p-1) ] 0x4p-104 ]"},
      {103,
       60,
       {value_complex(1, 0), value_complex(0, -1), value_complex(2, 1)},
       "[[(0x1.4d8f0f2948057p-2,-0x1.08f33eecf593bp+0) (-0x1.4d8f0f2948057p-2,0x1.04799f767ac9ep+1) ] 0x4p-104 ]"},
      {103, 60, ints({1, 0, -3, 1}),
       "[[-0x1.e11f642522d1b9ae2fa626a98cp+0 0x5.8e869f82dce268bb9fc1c6c84p-4 0x1.8836fa2cf503932275aa0a3d08p+0 ] "
       "0x4p-104 ]"},
      {103, 60, mpfs({"1", "0.3", "-2.5", "1e-5", "-7"}),
       "[[-0x2.2824bb4eea9447c1abac1aebd8p+0 0x1.f13dbd966499fa8a710f496808p+0 "
       "(-0x1.5e5cf1446d27fp-5,0x1.4abc708ce4614p+0) (-0x1.5e5cf1446d27fp-5,-0x1.4abc708ce4614p+0) ] 0x4p-104 ]"},
      {53, 10, ints({1, 0, -5, 0, 4}), "[[-0x1p+1 -0x1p+0 0x1p+0 0x1p+1 ] 0x1p-52 ]"},
      {53, 10, ints({1, 0, -3, 1}), "[[-0x1.e11f642522d1cp+0 0x1.63a1a7e0b738ap-2 0x1.8836fa2cf5039p+0 ] 0x1p-52 ]"},
      {200, 60, ints({1, 0, -3, 1}),
       "[[-0x1.e11f642522d1b9ae2fa626a98b0473507b2e9c934e15efa668p+0 "
       "0x5.8e869f82dce268bb9fc1c6c83934657590d36145392f762758p-4 "
       "0x1.8836fa2cf503932275aa0a3d07712cf92221667efa82f843f4p+0 ] 0x2p-200 ]"},
      {200, 60, mpfs({"1", "0.3", "-2.5", "1e-5", "7"}),
       "[[(-0x1.792e0b7876336p+0,0x1.936fc735d31e5p-1) (-0x1.792e0b7876336p+0,-0x1.936fc735d31e5p-1) "
       "(0x1.52c7a5120fcdp+0,-0x1.bd3a6d69cb111p-1) (0x1.52c7a5120fcdp+0,0x1.bd3a6d69cb111p-1) ] 0x2p-200 ]"},
  };
  for (const Case& c : cases) {
    AtBits at(c.prec);
    auto r = mpf_polyroots(c.coefficients, 200, c.extraprec, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r ? bits_of(**r) : r->error().message, c.bits) << c.prec;
  }
}

// The stopping rule compares a correction's sum of squares with this bound
// instead of comparing the correction's rounded square root with the
// tolerance: the two must agree on the bound itself, whose root rounds up
// to the tolerance (the tie goes to the even significand), and on the
// number just below it, whose root does not.
TEST(PolyrootsExtended, RoundedRootBoundSeparatesRootsBelowTheBound) {
  for (uint64_t precision : {53, 63, 64, 103, 163, 192, 260}) {
    for (long exponent : {-102L, -1L, 0L, 7L}) {
      MpfNum bound(64);
      mpfr_set_ui_2exp(bound.get(), 1, exponent, MPFR_RNDN);
      MpfNum at = rounded_root_bound(bound, precision);
      MpfNum below = at;
      mpfr_nextbelow(below.get());
      MpfNum root(precision);
      mpfr_sqrt(root.get(), at.get(), MPFR_RNDN);
      EXPECT_EQ(mpfr_cmp(root.get(), bound.get()), 0) << precision << " " << exponent;
      mpfr_sqrt(root.get(), below.get(), MPFR_RNDN);
      EXPECT_LT(mpfr_cmp(root.get(), bound.get()), 0) << precision << " " << exponent;
    }
  }
}

}  // namespace
