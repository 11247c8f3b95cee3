// The math module: its one-argument functions against Python's results bit
// for bit (the reprs are shortest round-trip texts, so equal texts are
// equal doubles), the exact routes for big integers and fractions, hypot,
// atan2 and isqrt; then gcd, lcm, comb, perm, factorial and copysign.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "qo/runtime/math_module.h"

namespace qo {
namespace {

constexpr double inf_ = std::numeric_limits<double>::infinity();
// The copysign rows need this NaN with its sign bit clear: copysign(1, nan_) is expected to be
// 1.0, and negating the constant flips the bit and gives -1.0.
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// The base is given because GMP's default of 0 would read a leading 0 as octal. A minus sign is
// part of the digits, as in the refused logarithm of -10^23.
Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
// The power is built in integers because the exponents used here, 2000 and 4000, lie far past the
// largest double, just under 2^1024. A logarithm of such a value cannot start by converting it to
// a double.
Value pow2(unsigned long e) {
  ExactInt n;
  mpz_ui_pow_ui(n.get_mpz_t(), 2, e);
  return value_from_int(n);
}
// GMP's power function takes an unsigned base, so a negative value is made by negating the
// finished power: pow10(30, true) is -(10^30), not (-10)^30.
Value pow10(unsigned long e, bool negative = false) {
  ExactInt n;
  mpz_ui_pow_ui(n.get_mpz_t(), 10, e);
  // In GMP's C++ interface -n is an unevaluated expression of its own type. Wrapping it in
  // ExactInt gives both arms of the conditional one type.
  return value_from_int(negative ? ExactInt(-n) : n);
}
// The denominator must not be zero. GMP does not reduce a rational on construction, and its
// arithmetic and comparisons expect lowest terms with a positive denominator, so canonicalize has
// to run before the value is handed on.
Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}
// Expected errors go through the same formatter as actual ones in outcome, so one string column of
// a table can hold either a result's repr or a refusal.
std::string err(ErrorKind kind, const char* text) { return error_debug_text({kind, text}); }
// The result's repr with its kind, or the error's kind and text.
std::string outcome(const PyResult& r) {
  // A failed result has no value to dereference, so the error is handled first.
  if (!r) return error_debug_text(r.error());
  return value_repr(*r);
}
// The type name does not tell a small integer from a big one: floor(1e300) reads "int" just as
// factorial(20) does. Tests that care about the representation ask is(Kind::Int) or
// is(Kind::BigInt) as well.
std::string kind_of(const PyResult& r) { return r ? std::string(value_type_name(*r)) : "error"; }

// One row of a table for math_call: the function is looked up by name, and x arrives as a finished
// Value, so the row also chooses the argument's kind. The expected text is a repr or the output of
// err.
struct Case {
  const char* name;
  Value x;
  std::string expected;
};

// Generated with CPython's math module on this machine.
TEST(MathCall, FloatArgumentsMatchPythonBitForBit) {
  // The rows sit at the edges of each function. gamma has poles at zero and the negative integers,
  // which are domain errors, still fits a double at 171.6 and overflows at 171.7, and at -200.5
  // underflows to a zero that keeps its minus sign. lgamma gives inf at both infinities. log10
  // must hit whole numbers exactly, even for the subnormal 1e-310. floor, ceil and trunc return
  // integers, so floor(-2.5) is -3, trunc(-2.5) is -2 and trunc(-0.5) is a plain 0, while NaN and
  // infinity are refused with different error kinds.
  const Case cases[] = {
      {"gamma", value_float(0.5), "1.7724538509055159"},
      {"gamma", value_float(1.5), "0.886226925452758"},
      {"gamma", value_float(2.5), "1.3293403881791372"},
      {"gamma", value_float(5.0), "24.0"},
      {"gamma", value_float(23.0), "1.1240007277776077e+21"},
      {"gamma", value_float(24.0), "2.585201673888497e+22"},
      {"gamma", value_float(-0.5), "-3.544907701811032"},
      {"gamma", value_float(-1.5), "2.3632718012073544"},
      {"gamma", value_float(-2.5), "-0.9453087204829417"},
      {"gamma", value_float(1e-21), "1.0000000000000001e+21"},
      {"gamma", value_float(-1e-21), "-1.0000000000000001e+21"},
      {"gamma", value_float(1e-300), "9.999999999999999e+299"},
      {"gamma", value_float(3.7), "4.170651783796603"},
      {"gamma", value_float(4.99), "23.64150202490422"},
      {"gamma", value_float(5.01), "24.36447344787282"},
      {"gamma", value_float(10.3), "716430.6890623765"},
      {"gamma", value_float(100.5), "9.320963104082718e+156"},
      {"gamma", value_float(139.9), "5.868674318263198e+238"},
      {"gamma", value_float(140.1), "1.575632858549489e+239"},
      {"gamma", value_float(171.6), "1.5858969096672563e+308"},
      {"gamma", value_float(171.7), err(ErrorKind::Overflow, "")},
      {"gamma", value_float(201.5), err(ErrorKind::Overflow, "")},
      {"gamma", value_float(-200.5), "-0.0"},
      {"gamma", value_float(-150.3), "-1.5097598047749159e-263"},
      {"gamma", value_float(-139.5), "2.763704870778077e-240"},
      {"gamma", value_float(-0.0), err(ErrorKind::Value, "math domain error")},
      {"gamma", value_float(0.0), err(ErrorKind::Value, "math domain error")},
      {"gamma", value_float(-2.0), err(ErrorKind::Value, "math domain error")},
      {"gamma", value_float(-inf_), err(ErrorKind::Value, "math domain error")},
      {"gamma", value_float(inf_), "inf"},
      {"gamma", value_float(nan_), "nan"},
      {"gamma", value_float(-170.9), "-1.3702607354308073e-308"},
      {"gamma", value_float(0.1), "9.513507698668732"},
      {"lgamma", value_float(1.0), "0.0"},
      {"lgamma", value_float(2.0), "0.0"},
      {"lgamma", value_float(0.0), err(ErrorKind::Value, "math domain error")},
      {"lgamma", value_float(-3.0), err(ErrorKind::Value, "math domain error")},
      {"lgamma", value_float(-inf_), "inf"},
      {"lgamma", value_float(inf_), "inf"},
      {"lgamma", value_float(0.5), "0.5723649429247004"},
      {"lgamma", value_float(3.0), "0.693147180559945"},
      {"lgamma", value_float(-0.5), "1.265512123484645"},
      {"lgamma", value_float(-2.5), "-0.05624371649767457"},
      {"lgamma", value_float(1e-25), "57.564627324851145"},
      {"lgamma", value_float(10.7), "14.403210596298518"},
      {"lgamma", value_float(1000000.0), "12815504.569147611"},
      {"lgamma", value_float(-99999.5), "-1051292.3207052534"},
      {"lgamma", value_float(2.5e+305), "1.7555118602376454e+308"},
      {"lgamma", value_float(1e-300), "690.7755278982137"},
      {"lgamma", value_float(4.5), "2.453736570842443"},
      {"lgamma", value_float(-7.3), "-7.779101629826851"},
      {"log10", value_float(1000.0), "3.0"},
      {"log10", value_float(1e+22), "22.0"},
      {"log10", value_float(1e-310), "-310.0"},
      {"log10", value_float(5e-324), "-323.3062153431158"},
      {"log10", value_float(2.0), "0.3010299956639812"},
      {"log10", value_float(0.3), "-0.5228787452803376"},
      {"log10", value_float(7.5), "0.8750612633917001"},
      {"log10", value_float(123456.789), "5.09151497716927"},
      {"log10", value_float(1e+308), "308.0"},
      {"log10", value_float(1e-05), "-5.0"},
      {"log10", value_float(0.0), err(ErrorKind::Value, "math domain error")},
      {"log10", value_float(-1.0), err(ErrorKind::Value, "math domain error")},
      {"log10", value_float(nan_), "nan"},
      {"log10", value_float(inf_), "inf"},
      {"log", value_float(0.0), err(ErrorKind::Value, "math domain error")},
      {"log", value_float(-1.0), err(ErrorKind::Value, "math domain error")},
      {"log", value_float(nan_), "nan"},
      {"log", value_float(2.5), "0.9162907318741551"},
      {"log", value_float(1e-320), "-736.8272408909739"},
      {"log2", value_float(8.0), "3.0"},
      {"log2", value_float(0.1), "-3.321928094887362"},
      {"log1p", value_float(-1.0), err(ErrorKind::Value, "math domain error")},
      {"log1p", value_float(1e-10), "9.999999999500001e-11"},
      {"sqrt", value_float(-1.0), err(ErrorKind::Value, "math domain error")},
      {"sqrt", value_float(nan_), "nan"},
      {"sqrt", value_float(-0.0), "-0.0"},
      {"sqrt", value_float(2.0), "1.4142135623730951"},
      {"exp", value_float(1000.0), err(ErrorKind::Overflow, "")},
      {"exp", value_float(inf_), "inf"},
      {"exp", value_float(nan_), "nan"},
      {"exp", value_float(1.0), "2.718281828459045"},
      {"exp", value_float(-inf_), "0.0"},
      {"expm1", value_float(1000.0), err(ErrorKind::Overflow, "")},
      {"expm1", value_float(1e-05), "1.0000050000166668e-05"},
      {"sinh", value_float(1000.0), err(ErrorKind::Overflow, "")},
      {"sinh", value_float(0.5), "0.5210953054937474"},
      {"cosh", value_float(-1000.0), err(ErrorKind::Overflow, "")},
      {"cosh", value_float(0.5), "1.1276259652063807"},
      {"tanh", value_float(0.5), "0.46211715726000974"},
      {"sin", value_float(inf_), err(ErrorKind::Value, "math domain error")},
      {"sin", value_float(1.0), "0.8414709848078965"},
      {"cos", value_float(-inf_), err(ErrorKind::Value, "math domain error")},
      {"cos", value_float(1.0), "0.5403023058681398"},
      {"tan", value_float(1.0), "1.5574077246549023"},
      // Unlike Python, asin and acos refuse NaN: they compute only when |x| <= 1 holds.
      {"asin", value_float(nan_), err(ErrorKind::Value, "math domain error")},
      {"asin", value_float(2.0), err(ErrorKind::Value, "math domain error")},
      {"asin", value_float(0.5), "0.5235987755982989"},
      {"acos", value_float(-1.0), "3.141592653589793"},
      {"acos", value_float(1.0000001), err(ErrorKind::Value, "math domain error")},
      {"atan", value_float(1.0), "0.7853981633974483"},
      {"asinh", value_float(1.0), "0.881373587019543"},
      {"acosh", value_float(0.5), err(ErrorKind::Value, "math domain error")},
      {"acosh", value_float(2.0), "1.3169578969248166"},
      {"atanh", value_float(1.0), err(ErrorKind::Value, "math domain error")},
      {"atanh", value_float(0.5), "0.5493061443340548"},
      {"atanh", value_float(nan_), "nan"},
      {"erf", value_float(0.5), "0.5204998778130465"},
      {"erfc", value_float(3.0), "2.2090496998585438e-05"},
      {"radians", value_float(180.0), "3.141592653589793"},
      {"degrees", value_float(1.0), "57.29577951308232"},
      {"fabs", value_float(-2.5), "2.5"},
      {"isnan", value_float(nan_), "True"},
      {"isinf", value_float(-inf_), "True"},
      {"isfinite", value_float(1.0), "True"},
      {"floor", value_float(2.5), "2"},
      {"floor", value_float(-2.5), "-3"},
      {"floor", value_float(1e+300), "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
      {"floor", value_float(nan_), err(ErrorKind::Value, "cannot convert float NaN to integer")},
      {"floor", value_float(inf_), err(ErrorKind::Overflow, "")},
      {"ceil", value_float(-2.5), "-2"},
      {"ceil", value_float(inf_), err(ErrorKind::Overflow, "")},
      {"trunc", value_float(-2.5), "-2"},
      {"trunc", value_float(-0.5), "0"},
  };
  // Comparing texts lets a NaN row match, which == on doubles never would, and tells -0.0 from
  // 0.0, which == does not. The message names the call, since many rows share a function.
  for (const Case& c : cases) EXPECT_EQ(outcome(math_call(c.name, c.x)), c.expected) << c.name << "(" << value_repr(c.x) << ")";
}

TEST(MathCall, ExactArgumentsTakeExactRoutes) {
  // 10^400 does not fit a double, yet its natural logarithm is 400 * 2.302585... = 921.034..., so
  // the logarithms must work from the integer itself. sqrt has no such route: 10^400 overflows
  // although its root, 10^200, would fit. Fractions round exactly, with floor(-7/2) = -4 and
  // trunc(-7/2) = -3, and floor(True) is the integer 1. The fsum rows fix the order of checks: a
  // complex argument is a type error before the name is found to be unsupported.
  const Case cases[] = {
      {"floor", value_bool(true), "1"},
      {"floor", value_int(-7), "-7"},
      {"ceil", frac(7, 2), "4"},
      {"floor", frac(-7, 2), "-4"},
      {"trunc", frac(-7, 2), "-3"},
      {"floor", big("100000000000000000000000"), "100000000000000000000000"},
      {"log", pow10(400), "921.0340371976182"},
      {"log10", pow2(4000), "1204.1199826559248"},
      {"log2", pow2(2000), "2000.0"},
      {"log10", pow10(400), "400.0"},
      {"log", pow10(400, true), err(ErrorKind::Value, "math domain error")},
      {"log", big("-100000000000000000000000"), err(ErrorKind::Value, "math domain error")},
      {"sqrt", pow10(400), err(ErrorKind::Overflow, "")},
      {"sqrt", pow10(30), "1000000000000000.0"},
      {"sqrt", value_from_str("4"), err(ErrorKind::Type, "a number is required")},
      {"fsum", value_float(1.0), err(ErrorKind::Unsupported, "math.fsum")},
      {"fsum", value_complex(1, 1), err(ErrorKind::Type, "a number is required")},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(math_call(c.name, c.x)), c.expected) << c.name << "(" << value_repr(c.x) << ")";
  EXPECT_EQ(kind_of(math_call("floor", value_float(1e300))), "int");
  // 10^23 is past 2^63 - 1, so ceil has to hand back a big integer instead of passing through a
  // double or a 64-bit value.
  EXPECT_TRUE(math_call("ceil", big("100000000000000000000000"))->is(Kind::BigInt));
}

TEST(MathHypot, FollowsPythonAtTheEdges) {
  // Both arguments are plain doubles here; refusals of other kinds are checked after the table.
  struct HypotCase {
    double x;
    double y;
    const char* expected;
  };
  // Squaring directly would fail on several rows: 1e308 squared overflows and 1e-320 squared
  // becomes 0, so the arguments must be scaled first. Two zeros must still give 0.0, although
  // there is no nonzero maximum to scale by. An infinity wins over a NaN, so (inf, nan) is inf
  // while (nan, 1) is nan.
  const HypotCase cases[] = {
      {3, 4, "5.0"},
      {1e-320, 1e-320, "1.414e-320"},
      {1e308, 1e308, "1.4142135623730951e+308"},
      {inf_, nan_, "inf"},
      {nan_, 1, "nan"},
      {0.1, 0.2, "0.223606797749979"},
      {1e-310, 3e-310, "3.1622776601684e-310"},
      {-5, 0, "5.0"},
      {1.5, 1e-17, "1.5"},
      {0, 0, "0.0"},
  };
  for (const HypotCase& c : cases) {
    EXPECT_EQ(outcome(math_hypot(value_float(c.x), value_float(c.y))), c.expected) << c.x << ", " << c.y;
  }
  EXPECT_EQ(outcome(math_hypot(value_none(), value_float(1))), err(ErrorKind::Type, "a number is required"));
}

TEST(MathAtan2, ConvertsBothArguments) {
  // The first argument is y, the second x: the point (-1, 1) lies in the second quadrant, at 3π/4
  // = 2.356...
  EXPECT_EQ(outcome(math_atan2(value_int(1), value_int(-1))), "2.356194490192345");
  // The sign of a zero y picks the side of the cut along the negative x axis: -0.0 gives -π where
  // +0.0 would give π. A conversion that dropped the sign would break this.
  EXPECT_EQ(outcome(math_atan2(value_float(-0.0), value_float(-1.0))), "-3.141592653589793");
  // The bad argument is in second place, so checking the first one alone would not be enough.
  EXPECT_EQ(outcome(math_atan2(value_float(1), value_none())), err(ErrorKind::Type, "a number is required"));
}

TEST(MathIsqrt, ExactOnEveryIntegerKind) {
  // A square root taken in doubles would go wrong here. 18446744073709551615 is 2^64 - 1, which
  // rounds to 2^64 as a double and would give 4294967296, one too many. For 2^63 - 1 the answer is
  // 3037000499, because 3037000500 squared is 9223372037000250000, already larger. A bool counts
  // as an integer, but 4.0 is refused although its value is whole, and negatives are refused in
  // both the small and the big representation.
  const std::pair<Value, std::string> cases[] = {
      {pow10(30), "1000000000000000"},
      {value_int(INT64_MAX), "3037000499"},
      {big("18446744073709551615"), "4294967295"},
      {value_int(15), "3"},
      {value_int(16), "4"},
      {value_int(0), "0"},
      {value_bool(true), "1"},
      {value_int(-1), err(ErrorKind::Value, "isqrt() argument must be nonnegative")},
      {pow10(30, true), err(ErrorKind::Value, "isqrt() argument must be nonnegative")},
      {value_float(4.0), err(ErrorKind::Type, "an integer is required")},
      {frac(9, 2), err(ErrorKind::Type, "an integer is required")},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(outcome(math_isqrt(n)), expected) << value_repr(n);
}

TEST(MathKernels, SinpiIsExactAtHalfIntegersAndLog10AtPowersOfTen) {
  // The comparison is exact on purpose: the sine of π rounded to a double is about 1.2e-16, not 0,
  // so the multiplication by π cannot simply be done first.
  EXPECT_EQ(math_sinpi(1.0), 0.0);
  EXPECT_EQ(math_sinpi(0.5), 1.0);
  EXPECT_EQ(math_sinpi(-0.5), -1.0);
  EXPECT_EQ(math_sinpi(-1.5), 1.0);
  // -0.0 == 0.0 holds, so comparing with zero would miss a lost sign; the sign bit is read
  // instead.
  EXPECT_TRUE(std::signbit(math_sinpi(-2.0)));
  // Each power of ten must give its exponent with no rounding error. The range stays within normal
  // doubles because std::stod throws above it and may throw for subnormal values; 1e-310 is
  // covered by the table of float arguments.
  for (int k = -300; k <= 308; ++k) EXPECT_EQ(f64_log10(std::stod("1e" + std::to_string(k))), double(k)) << k;
  // A 3-4-5 triangle among the subnormals. The second argument of the call is the largest element,
  // 4e-320. Its reciprocal, 2.5e319, overflows and the squares underflow to 0, so neither plain
  // squaring nor scaling by a reciprocal could reach 5e-320.
  std::vector<double> tiny = {4e-320, 3e-320};
  EXPECT_EQ(math_vector_norm(tiny, 4e-320, false), 5e-320);
}

using Binary = PyResult (*)(const Value&, const Value&);

// The function is stored as a pointer, so one table can serve gcd, comb, perm and copysign, which
// share a signature. copysign takes numbers in general and returns a float.
struct IntCase {
  Binary fn;
  Value a;
  Value b;
  std::string expected;
};

// Generated with CPython's math module on this machine.
TEST(IntegerBuiltins, ResultsAndRefusals) {
  // This text marks calls refused for size, not results that merely pass 64 bits: comb(100, 50)
  // has 30 digits and is still returned.
  const std::string beyond = err(ErrorKind::Unsupported, "an integer beyond 64 bits");
  const std::string not_int = err(ErrorKind::Type, "an integer is required");
  // The rows fix both values and the order of checks. comb(-1, 1.0) reports the float, not the
  // negative n, so kinds are checked before signs. Choosing more than there are gives 0, and
  // perm(5, 0) is the empty product 1. comb(67, 33) is just past 2^63 - 1 and must not wrap.
  // comb(10^20, 1) is refused for its argument, though the answer would be short, and comb(500000,
  // 250000) for its result of about half a million bits. copysign reads the sign bit even of a
  // zero or a NaN.
  const IntCase cases[] = {
      {math_gcd2, value_int(12), value_int(-18), "6"},
      {math_gcd2, value_int(0), value_int(0), "0"},
      {math_gcd2, value_bool(true), value_int(4), "1"},
      {math_gcd2, value_float(4.0), value_int(2), not_int},
      {math_comb, value_int(5), value_int(2), "10"},
      {math_comb, value_int(5), value_int(7), "0"},
      {math_comb, value_int(0), value_int(0), "1"},
      {math_comb, value_bool(true), value_bool(true), "1"},
      {math_comb, value_int(62), value_int(31), "465428353255261088"},
      {math_comb, value_int(67), value_int(33), "14226520737620288370"},
      {math_comb, value_int(100), value_int(50), "100891344545564193334812497256"},
      {math_comb, value_int(1000000), value_int(5), "8333250000291666250000200000"},
      {math_comb, value_int(int64_t(1) << 40), value_int(3), "221537999296881515907494228629913600"},
      {math_comb, value_int(-1), value_int(2), err(ErrorKind::Value, "n must be a non-negative integer")},
      {math_comb, value_int(5), value_int(-1), err(ErrorKind::Value, "k must be a non-negative integer")},
      {math_comb, value_int(-1), value_float(1), not_int},
      {math_comb, value_float(2.0), value_int(1), not_int},
      {math_comb, pow10(20), value_int(1), beyond},
      {math_comb, value_int(500000), value_int(250000), beyond},
      {math_comb, value_int(INT64_MAX), value_int(200000), beyond},
      {math_perm, value_int(5), value_int(2), "20"},
      {math_perm, value_int(5), value_int(0), "1"},
      {math_perm, value_int(3), value_int(5), "0"},
      {math_perm, value_int(30), value_int(20), "73096577329197271449600000"},
      {math_perm, value_int(1000000), value_int(300000), beyond},
      {math_perm, value_int(INT64_MAX), value_int(100000), beyond},
      {math_copysign, value_int(3), value_float(-0.0), "-3.0"},
      {math_copysign, value_int(-2), value_int(1), "2.0"},
      {math_copysign, value_int(1), value_float(nan_), "1.0"},
      {math_copysign, value_int(1), value_float(-nan_), "-1.0"},
      {math_copysign, value_from_str("1"), value_int(1), err(ErrorKind::Type, "a number is required")},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(outcome(c.fn(c.a, c.b)), c.expected) << value_repr(c.a) << ", " << value_repr(c.b);
  }
}

TEST(IntegerBuiltins, GcdAndLcmOverLists) {
  // The arguments are taken as a vector by value so that the calls below can pass braced lists,
  // including an empty one.
  auto gcd_lcm = [](const char* name, std::vector<Value> args) { return outcome(math_gcd_lcm(name, args)); };
  // With no arguments each function returns its neutral element: gcd(0, x) is |x| and lcm(1, x) is
  // |x|, so a fold may start from these values.
  EXPECT_EQ(gcd_lcm("gcd", {}), "0");
  EXPECT_EQ(gcd_lcm("lcm", {}), "1");
  // Folded from the left: lcm(4, 6) = 12, then lcm(12, 10) = 120 / 2 = 60.
  EXPECT_EQ(gcd_lcm("lcm", {value_int(4), value_int(6), value_int(10)}), "60");
  EXPECT_EQ(gcd_lcm("lcm", {value_int(-4), value_int(6)}), "12");
  // A zero anywhere makes the lcm 0.
  EXPECT_EQ(gcd_lcm("lcm", {value_int(0), value_int(5)}), "0");
  // 10^30 is 2^30 * 5^30 and 48 is 2^4 * 3, so they share 2^4 = 16; the sign of -48 does not reach
  // the result.
  EXPECT_EQ(gcd_lcm("gcd", {pow10(30), value_int(-48)}), "16");
  // The list form words its refusal differently from math_gcd2, which says "an integer is
  // required" for a float.
  EXPECT_EQ(gcd_lcm("gcd", {value_int(3), value_float(2.5)}),
            err(ErrorKind::Type, "'float' object cannot be interpreted as an integer"));
  // Two coprime integers of 2.2 million bits each: their lcm is too long.
  ExactInt a;
  mpz_ui_pow_ui(a.get_mpz_t(), 3, 1400000);
  // Neighbouring integers share no factor, so the lcm is the whole product a(a + 1), about 4.4
  // million bits.
  EXPECT_EQ(gcd_lcm("lcm", {value_from_int(a), value_from_int(a + 1)}),
            err(ErrorKind::Unsupported, "an integer beyond 64 bits"));
}

TEST(IntegerBuiltins, FactorialAndTheLargestProducts) {
  EXPECT_EQ(outcome(math_factorial(value_int(0))), "1");
  // 20! = 2432902008176640000 is the last factorial below 2^63, so it must stay a small integer;
  // 21! no longer fits.
  EXPECT_EQ(kind_of(math_factorial(value_int(20))), "int");
  EXPECT_TRUE(math_factorial(value_int(20))->is(Kind::Int));
  EXPECT_EQ(outcome(math_factorial(value_int(21))), "51090942171709440000");
  // The largest accepted argument is 200000, computed below; this is the first one refused.
  EXPECT_EQ(outcome(math_factorial(value_int(200001))), err(ErrorKind::Unsupported, "an integer beyond 64 bits"));
  EXPECT_EQ(outcome(math_factorial(value_int(-1))), err(ErrorKind::Value, "factorial() not defined for negative values"));
  // factorial is stricter than comb: it refuses True, and 10^20 gets the type error, not the one
  // about size.
  for (const Value& v : {value_float(5.0), value_bool(true), pow10(20)}) {
    EXPECT_EQ(outcome(math_factorial(v)), err(ErrorKind::Type, "factorial() only accepts integral values"));
  }
  // 200000! has nearly a million digits, too many to write out, so it is checked by its bit length
  // and its remainder modulo this prime. The prime is larger than every factor of the product, so
  // the remainder cannot be 0.
  const ExactInt prime = 1000000007;
  // big() is read without a check, so the caller must first assert success. The remainder is
  // wrapped in ExactInt because GMP's % yields an expression, which has no get_ui.
  auto residue = [&](const PyResult& r) { return ExactInt(r->big() % prime).get_ui(); };
  auto f = math_factorial(value_int(200000));
  ASSERT_TRUE(f);
  EXPECT_EQ(exact_bit_length(f->big()), 3233400u);
  EXPECT_EQ(residue(f), 107146451u);
  // Stirling's estimate puts this coefficient at 2^400000 / sqrt(200000π), about 9.6 bits short of
  // 400000, which agrees with the 399991 bits expected.
  auto c = math_comb(value_int(400000), value_int(200000));
  ASSERT_TRUE(c);
  EXPECT_EQ(exact_bit_length(c->big()), 399991u);
  EXPECT_EQ(residue(c), 215847729u);
  // A range that crosses zero contains the factor 0.
  EXPECT_EQ(int_range_product(-3, 3), 0);
  // Twenty negative factors make a positive product, 20!.
  EXPECT_EQ(int_range_product(-20, -1), ExactInt("2432902008176640000"));
  // A range whose start lies past its end is empty and gives 1, which is what makes 0! come out
  // right when a factorial is built from this function.
  EXPECT_EQ(int_range_product(5, 4), 1);
}

}  // namespace
}  // namespace qo
