// The complex-number capabilities end to end through the embedded pack:
// worked values and refusals.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Checks complex-number answers as printed text, from JSON requests that give the real part as a
// and the imaginary part as b. The tests move from the four operations to the polar form, then to
// whole powers and n-th roots, and each group ends with the inputs it refuses. Every table goes to
// expect_solved or expect_refused, and no test depends on another. Zero needs attention
// throughout: it is refused as a divisor, has no argument, and can be raised only to a positive
// power.
TEST(ComplexArithmetic, ComputesExactlyAndRoundsOnce) {
  // 0.1 + 0.2 is 0.3 and (0.1 + 0.2i)(0.3 + 0.4i) is -0.05 + 0.1i exactly;
  // a product with zero takes the check's zero-divisor path.
  const proc_cases::Solved cases[] = {
      {R"({"key": "complex_arithmetic", "inputs": {"a": 3, "b": 2, "c": 1, "d": -1, "op": "/"}})", "re=0.5 im=2.5"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 3, "b": 2, "c": 2, "d": -1, "op": "/"}})", "re=0.8 im=1.4"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 1, "b": 2, "c": 3, "d": 4, "op": "/"}})", "re=0.44 im=0.08"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 2, "b": -3, "c": 4, "d": 1, "op": "*"}})", "re=11.0 im=-10.0"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 2, "b": -3, "c": 4, "d": 1, "op": "+"}})", "re=6.0 im=-2.0"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 5, "b": 1, "c": 2, "d": -4, "op": "-"}})", "re=3.0 im=5.0"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 1, "b": 1, "c": 0, "d": 0, "op": "*"}})", "re=0.0 im=0.0"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 0.1, "b": 0, "c": 0.2, "d": 0, "op": "+"}})", "re=0.3 im=0.0"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 0.1, "b": 0.2, "c": 0.3, "d": 0.4, "op": "*"}})",
       "re=-0.05 im=0.1"},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 1, "b": 0, "c": 3, "d": 0, "op": "/"}})",
       "re=0.3333333333333333 im=0.0"},
  };
  // Division multiplies by the conjugate of the divisor: (3 + 2i)(1 + i) is 1 + 5i, and over 1 + 1
  // that gives 0.5 + 2.5i. Adding the doubles 0.1 and 0.2 would print 0.30000000000000004, so the
  // expected 0.3 depends on working with the decimals as typed and rounding at the end. One third
  // shows that single rounding, since it has no finite decimal.
  proc_cases::expect_solved(cases);
}

// A divisor counts as zero only when both c and d are 0, and only division refuses it; the same
// pair is a valid factor in the products above.
TEST(ComplexArithmetic, RefusesDivisionByZero) {
  // The second row gives c as -0.0, which must count as zero like 0.0.
  const proc_cases::Refused cases[] = {
      {R"({"key": "complex_arithmetic", "inputs": {"a": 1, "b": 1, "c": 0, "d": 0, "op": "/"}})",
       "Arithmetic with complex numbers: division by 0."},
      {R"({"key": "complex_arithmetic", "inputs": {"a": 1, "b": 1, "c": -0.0, "d": 0.0, "op": "/"}})",
       "Arithmetic with complex numbers: division by 0."},
  };
  proc_cases::expect_refused(cases);
}

// The argument lies in the interval (-180, 180], so -1 + i gives 135 and 1 - i gives -45, not 315.
// The fields modulus, argument_deg and argument_rad carry full precision, while the polar text
// shows ten significant digits without trailing zeros: 2.23606797749979 becomes 2.236067977 and
// 5.0 becomes 5. The exponents differ as well, e-9 in a field and e-09 in the polar text.
TEST(ComplexModulusArgument, GivesThePrincipalArgumentAndThePolarText) {
  // The negative real axis is 180 whichever the sign of a zero b; a tiny b
  // is lost by the arc cosine but within the bound.
  const proc_cases::Solved cases[] = {
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -1, "b": 1}})",
       "modulus=1.4142135623730951 argument_deg=135.0 argument_rad=2.356194490192345 polar=\"1.414213562(cos(135 deg) "
       "+ i sin(135 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -2, "b": 1}})",
       "modulus=2.23606797749979 argument_deg=153.434948822922 argument_rad=2.677945044588987 "
       "polar=\"2.236067977(cos(153.4349488 deg) + i sin(153.4349488 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1, "b": -1}})",
       "modulus=1.4142135623730951 argument_deg=-45.0 argument_rad=-0.7853981633974483 polar=\"1.414213562(cos(-45 "
       "deg) + i sin(-45 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 3, "b": -4}})",
       "modulus=5.0 argument_deg=-53.13010235415598 argument_rad=-0.9272952180016122 polar=\"5(cos(-53.13010235 deg) + "
       "i sin(-53.13010235 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -1, "b": 0}})",
       "modulus=1.0 argument_deg=180.0 argument_rad=3.141592653589793 polar=\"1(cos(180 deg) + i sin(180 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -1, "b": -0.0}})",
       "modulus=1.0 argument_deg=180.0 argument_rad=3.141592653589793 polar=\"1(cos(180 deg) + i sin(180 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 0, "b": -1}})",
       "modulus=1.0 argument_deg=-90.0 argument_rad=-1.5707963267948966 polar=\"1(cos(-90 deg) + i sin(-90 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 5, "b": 0}})",
       "modulus=5.0 argument_deg=0.0 argument_rad=0.0 polar=\"5(cos(0 deg) + i sin(0 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1e-300, "b": 1e-300}})",
       "modulus=1.414213562373095e-300 argument_deg=45.0 argument_rad=0.7853981633974483 "
       "polar=\"1.414213562e-300(cos(45 deg) + i sin(45 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1, "b": 1e-10}})",
       "modulus=1.0 argument_deg=5.729577951308233e-9 argument_rad=1e-10 polar=\"1(cos(5.729577951e-09 deg) + i "
       "sin(5.729577951e-09 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1, "b": -1e-10}})",
       "modulus=1.0 argument_deg=-5.729577951308233e-9 argument_rad=-1e-10 polar=\"1(cos(-5.729577951e-09 deg) + i "
       "sin(-5.729577951e-09 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -1, "b": 1e-20}})",
       "modulus=1.0 argument_deg=180.0 argument_rad=3.141592653589793 polar=\"1(cos(180 deg) + i sin(180 deg))\""},
      // Just below the negative axis the argument rounds to -180, which
      // the interval (-180, 180] writes as 180.
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -1, "b": -1e-20}})",
       "modulus=1.0 argument_deg=180.0 argument_rad=3.141592653589793 polar=\"1(cos(180 deg) + i sin(180 deg))\""},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1, "b": 1e-7}})",
       "modulus=1.000000000000005 argument_deg=5.729577951308213e-6 argument_rad=9.999999999999966e-8 "
       "polar=\"1(cos(5.729577951e-06 deg) + i sin(5.729577951e-06 deg))\""},
  };
  // Several rows guard against the direct formulas. Squaring 1e-300 underflows to 0, so a plain
  // root of the sum of squares would lose the modulus 1.414e-300. The usual atan2 returns -180
  // degrees for a = -1 and b = -0.0, where 180 is expected. With b = 1e-7 the modulus is 1 +
  // 5e-15, visible in the field but not in the ten digits of the polar text.
  proc_cases::expect_solved(cases);
}

// Zero has no direction, yet atan2 gives 0 for it without an error, so the refusal needs its own
// test of the two parts. A negative zero in a changes nothing.
TEST(ComplexModulusArgument, RefusesZero) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 0, "b": 0}})",
       "Modulus, argument and polar form of a complex number: 0 has modulus 0 and no argument."},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": -0.0, "b": 0}})",
       "Modulus, argument and polar form of a complex number: 0 has modulus 0 and no argument."},
  };
  proc_cases::expect_refused(cases);
}

// A negative power is the inverse of the positive one: (3 + 4i)^-1 is (3 - 4i) / 25, or 0.12 -
// 0.16i. Power 0 gives 1 for a base other than 0. If the base is 0 and the power positive, the
// result is 0 with argument 0, although the polar form of 0 is refused as an input elsewhere.
TEST(DeMoivrePower, RaisesExactlyAndSnapsTinyParts) {
  // (0.1 + 0.2i)^3 is exactly -0.011 - 0.002i. A part below 1e-12 of the
  // modulus is snapped to 0: the residue of (sqrt(3) + i)^6, at any size,
  // but not the exact 1e-14 of (1e-7)^2.
  const proc_cases::Solved cases[] = {
      {R"({"key": "de_moivre_power", "inputs": {"a": 1, "b": 1, "n": 8}})",
       "re=16.0 im=0.0 modulus=16.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 2, "b": 1, "n": 8}})",
       "re=-527.0 im=-336.0 modulus=625.0 argument_deg=-147.47959058337608"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1.7320508075688772, "b": 1, "n": 6}})",
       "re=-63.999999999999986 im=0.0 modulus=63.999999999999986 argument_deg=180.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 2, "b": 0, "n": 0}})",
       "re=1.0 im=0.0 modulus=1.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0, "b": 2, "n": 3}})",
       "re=0.0 im=-8.0 modulus=8.0 argument_deg=-90.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0, "b": 0, "n": 3}})",
       "re=0.0 im=0.0 modulus=0.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1, "b": 1, "n": 0}})",
       "re=1.0 im=0.0 modulus=1.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1, "b": 1, "n": -2}})",
       "re=0.0 im=-0.5 modulus=0.5 argument_deg=-90.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 3, "b": 4, "n": -1}})",
       "re=0.12 im=-0.16 modulus=0.2 argument_deg=-53.13010235415599"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0.1, "b": 0.2, "n": 3}})",
       "re=-0.011 im=-0.002 modulus=0.011180339887498949 argument_deg=-169.69515353123398"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1, "b": 1, "n": 40}})",
       "re=1048576.0 im=0.0 modulus=1048576.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0.5, "b": 0, "n": -40}})",
       "re=1099511627776.0 im=0.0 modulus=1099511627776.0 argument_deg=0.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": -1, "b": 0, "n": 3}})",
       "re=-1.0 im=0.0 modulus=1.0 argument_deg=180.0"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1e-07, "b": 0, "n": 2}})",
       R"(re=1e-14 im=0.0 modulus=1e-14 argument_deg=0.0)"},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0.0017320508075688772, "b": 0.001, "n": 6}})",
       "re=-6.399999999999998e-17 im=0.0 modulus=6.399999999999998e-17 argument_deg=180.0"},
  };
  // (2 + i)^8 can be followed by squaring: 3 + 4i, then -7 + 24i, then -527 - 336i, with modulus
  // 625. For (1e-7)^2 the part 1e-14 equals the modulus, so its share is 1 and it survives, while
  // a fixed limit of 1e-12 would erase it. The powers 40 and -40 are the largest sizes accepted.
  proc_cases::expect_solved(cases);
}

// 0 to the power 0 is refused together with the negative powers, which would divide by 0. The last
// row has an allowed power, but (1e8)^40 is 1e320, beyond the doubles; the message names re
// because that is the part which overflows.
TEST(DeMoivrePower, RefusesZeroToAPowerThatIsNotPositiveAndAPartBeyondTheDoubles) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "de_moivre_power", "inputs": {"a": 0, "b": 0, "n": -2}})",
       "Power of a complex number (De Moivre): 0 to a power that is not positive is undefined."},
      {R"({"key": "de_moivre_power", "inputs": {"a": 0, "b": -0.0, "n": 0}})",
       "Power of a complex number (De Moivre): 0 to a power that is not positive is undefined."},
      {R"({"key": "de_moivre_power", "inputs": {"a": 1e8, "b": 0, "n": 40}})",
       "Power of a complex number (De Moivre): with these inputs, re comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(cases);
}

// The roots share one modulus and stand 360 / n degrees apart, starting at the argument divided by
// n. For 8i and n = 3 the modulus is 2 and the arguments are 30, 150 and 270. The list counts
// arguments from 0 up to a full turn, not from -180 as the polar form does, so -2i comes last.
// Parts are rounded to 12 significant digits, while modulus keeps full precision.
TEST(ComplexNthRoots, ListsTheRoundedRootsByArgument) {
  // A root a hair below the positive real axis counts as argument 0 and
  // comes first; one further below comes last. The snap scales with the
  // modulus, so tiny roots keep their parts.
  const proc_cases::Solved cases[] = {
      {R"({"key": "complex_nth_roots", "inputs": {"a": 0, "b": 8, "n": 3}})",
       "modulus=2.0 count=3.0 "
       "roots=[{\"re\":1.73205080757,\"im\":1.0},{\"re\":-1.73205080757,\"im\":1.0},{\"re\":0.0,\"im\":-2.0}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": -16, "b": 0, "n": 4}})",
       "modulus=2.0 count=4.0 "
       "roots=[{\"re\":1.41421356237,\"im\":1.41421356237},{\"re\":-1.41421356237,\"im\":1.41421356237},{\"re\":-1."
       "41421356237,\"im\":-1.41421356237},{\"re\":1.41421356237,\"im\":-1.41421356237}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 9, "b": 0, "n": 2}})",
       "modulus=3.0 count=2.0 roots=[{\"re\":3.0,\"im\":0.0},{\"re\":-3.0,\"im\":0.0}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 1, "b": 0, "n": 3}})",
       "modulus=1.0 count=3.0 "
       "roots=[{\"re\":1.0,\"im\":0.0},{\"re\":-0.5,\"im\":0.866025403784},{\"re\":-0.5,\"im\":-0.866025403784}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": -1, "b": 0, "n": 2}})",
       "modulus=1.0 count=2.0 roots=[{\"re\":0.0,\"im\":1.0},{\"re\":0.0,\"im\":-1.0}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 1, "b": -2e-11, "n": 2}})",
       "modulus=1.0 count=2.0 roots=[{\"re\":1.0,\"im\":-1.00002457568e-11},{\"re\":-1.0,\"im\":1.00001232921e-11}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 1, "b": -1e-10, "n": 2}})",
       "modulus=1.0 count=2.0 roots=[{\"re\":-1.0,\"im\":5.00001266017e-11},{\"re\":1.0,\"im\":-5.00002490664e-11}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 1, "b": 0, "n": 12}})",
       "modulus=1.0 count=12.0 "
       "roots=[{\"re\":1.0,\"im\":0.0},{\"re\":0.866025403784,\"im\":0.5},{\"re\":0.5,\"im\":0.866025403784},{\"re\":0."
       "0,\"im\":1.0},{\"re\":-0.5,\"im\":0.866025403784},{\"re\":-0.866025403784,\"im\":0.5},{\"re\":-1.0,\"im\":0.0},"
       "{\"re\":-0.866025403784,\"im\":-0.5},{\"re\":-0.5,\"im\":-0.866025403784},{\"re\":0.0,\"im\":-1.0},{\"re\":0.5,"
       "\"im\":-0.866025403784},{\"re\":0.866025403784,\"im\":-0.5}]"},
      {R"({"key": "complex_nth_roots", "inputs": {"a": 1e-300, "b": 1e-300, "n": 12}})",
       "modulus=1.0293022366434953e-25 count=12.0 "
       "roots=[{\"re\":1.02709842154e-25,\"im\":6.73195872001e-27},{\"re\":8.55833531644e-26,\"im\":5.7184968346e-26},{"
       "\"re\":4.55248738085e-26,\"im\":9.23153118844e-26},{\"re\":-6.73195872001e-27,\"im\":1.02709842154e-25},{"
       "\"re\":-5.7184968346e-26,\"im\":8.55833531644e-26},{\"re\":-9.23153118844e-26,\"im\":4.55248738085e-26},{"
       "\"re\":-1.02709842154e-25,\"im\":-6.73195872001e-27},{\"re\":-8.55833531644e-26,\"im\":-5.7184968346e-26},{"
       "\"re\":-4.55248738085e-26,\"im\":-9.23153118844e-26},{\"re\":6.73195872001e-27,\"im\":-1.02709842154e-25},{"
       "\"re\":5.7184968346e-26,\"im\":-8.55833531644e-26},{\"re\":9.23153118844e-26,\"im\":-4.55248738085e-26}]"},
  };
  // The two rows with a small negative b lie on either side of the ordering limit. For b = -2e-11
  // the root near 1 is about 5.7e-10 degrees below the axis and comes first; for b = -1e-10 it is
  // about 2.9e-9 degrees below and comes last. In the last row the parts are near 1e-25 or
  // smaller, so a fixed cut-off such as 1e-12 would turn them all into 0.
  proc_cases::expect_solved(cases);
}

// All n roots of 0 coincide, so a list would only repeat the same entry n times; the request is
// refused instead.
TEST(ComplexNthRoots, RefusesZero) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "complex_nth_roots", "inputs": {"a": 0, "b": 0, "n": 3}})",
       "The n-th roots of a complex number: 0 has only the root 0."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
