// The cmath module: every complex function against Python's cmath bit for
// bit on arguments chosen to reach each branch of its kernel (subnormal,
// near one, beyond the overflow thresholds, on the branch cuts with signed
// zeros); the refusal of non-finite arguments by the kernel that meets
// them; phase, polar, isnan and isfinite; and each inverse function undone
// by its function, recomputed over the four quadrants.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "qo/base/num.h"
#include "qo/runtime/cmath_module.h"

namespace qo {
namespace {

constexpr double inf_ = std::numeric_limits<double>::infinity();
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// Expected errors are rendered by the same error_debug_text that outcome() uses, so a failure
// compares as a string just like a result. The default empty text serves errors without a message,
// such as the overflow below.
std::string err(ErrorKind kind, const std::string& text = "") { return error_debug_text({kind, text}); }
const std::string domain_error = err(ErrorKind::Value, "math domain error");
const std::string overflow_error = err(ErrorKind::Overflow);

// A Complex result as the reprs of its two parts, so that signed zeros
// show; any other result as its repr.
std::string outcome(const PyResult& r) {
  // The error has to be tested first, because r-> may be used only when the result holds a value.
  if (!r) return error_debug_text(r.error());
  // A repr in Python's manner is the shortest text that reads back as the same double, so equal
  // texts mean equal finite doubles. Comparing the numbers with == would let -0.0 pass for 0.0 and
  // miss a wrong side of a branch cut.
  if (r->is(Kind::Complex)) return float_repr(r->re()) + ", " + float_repr(r->im());
  return value_repr(*r);
}

// The function name is part of the row, since one table covers all the functions through the call
// by name. The argument is kept as two doubles so that the sign of a zero part is stated
// explicitly.
struct Case {
  const char* name;
  double re;
  double im;
  std::string expected;
};

// Generated with CPython's cmath module on this machine.
TEST(CmathCall, FiniteArgumentsMatchPythonBitForBit) {
  // Each function gets the same nine arguments, then rows aimed at single branches follow. At
  // 710+1i, exp fails because e^710 × sin 1, about 1.88e308, exceeds the largest double, while
  // sinh has half that size and returns finite parts. On the cut, log(-1-0.0i) must give -π, the
  // sign coming from the negative zero. Close to its pole, atanh(1+1e-300i) must still find ln(√2
  // × 1e150), about 345.73, and at the pole itself, 1+0i, it reports a domain error.
  const Case cases[] = {
      {"exp", 0.5, 0.25, "1.5974665191199127, 0.4079001700783598"},
      {"exp", -2.0, 3.0, "-0.13398091492954262, 0.019098516261135196"},
      {"exp", 1e-320, 1e-320, "1.0, 1e-320"},
      {"exp", 1e308, -1e308, overflow_error},
      {"exp", -1.0, -0.0, "0.36787944117144233, -0.0"},
      {"exp", 710.0, 1.0, overflow_error},
      {"exp", 0.0, 0.0, "1.0, 0.0"},
      {"exp", 1.0, 1e-300, "2.718281828459045, 2.718281828459045e-300"},
      {"exp", -0.0, -1.0, "0.5403023058681398, -0.8414709848078965"},
      {"log", 0.5, 0.25, "-0.5815754049028404, 0.4636476090008061"},
      {"log", -2.0, 3.0, "1.2824746787307684, 2.158798930342464"},
      {"log", 1e-320, 1e-320, "-736.480667300694, 0.7853981633974483"},
      {"log", 1e308, -1e308, "709.542782232446, -0.7853981633974483"},
      {"log", -1.0, -0.0, "0.0, -3.141592653589793"},
      {"log", 710.0, 1.0, "6.56526596190107, 0.0014084497728962322"},
      {"log", 0.0, 0.0, domain_error},
      {"log", 1.0, 1e-300, "0.0, 1e-300"},
      {"log", -0.0, -1.0, "0.0, -1.5707963267948966"},
      {"log10", 0.5, 0.25, "-0.25257498915995297, 0.20135959813668655"},
      {"log10", -2.0, 3.0, "0.5569716761534184, 0.9375544629863746"},
      {"log10", 1e-320, 1e-320, "-319.84948983711604, 0.3410940884604603"},
      {"log10", 1e308, -1e308, "308.150514997832, -0.3410940884604603"},
      {"log10", -1.0, -0.0, "0.0, -1.3643763538418412"},
      {"log10", 710.0, 1.0, "2.851258779480879, 0.0006116819644067218"},
      {"log10", 0.0, 0.0, domain_error},
      {"log10", 1.0, 1e-300, "0.0, 4.3429448190325176e-301"},
      {"log10", -0.0, -1.0, "0.0, -0.6821881769209206"},
      {"sqrt", 0.5, 0.25, "0.7276733451126774, 0.17178037486125622"},
      {"sqrt", -2.0, 3.0, "0.8959774761298381, 1.6741492280355401"},
      {"sqrt", 1e-320, 1e-320, "1.0986779977260263e-160, 4.5508732733903664e-161"},
      {"sqrt", 1e308, -1e308, "1.09868411346781e+154, -4.5508986056222734e+153"},
      {"sqrt", -1.0, -0.0, "0.0, -1.0"},
      {"sqrt", 710.0, 1.0, "26.64583179622099, 0.018764660973012368"},
      {"sqrt", 0.0, 0.0, "0.0, 0.0"},
      {"sqrt", 1.0, 1e-300, "1.0, 5e-301"},
      {"sqrt", -0.0, -1.0, "0.7071067811865476, -0.7071067811865475"},
      {"sin", 0.5, 0.25, "0.494485780933195, 0.22168816414957482"},
      {"sin", -2.0, 3.0, "-9.15449914691143, -4.168906959966565"},
      {"sin", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"sin", 1e308, -1e308, overflow_error},
      {"sin", -1.0, -0.0, "-0.8414709848078965, -0.0"},
      {"sin", 710.0, 1.0, "9.303033579384142e-05, 1.175201191508033"},
      {"sin", 0.0, 0.0, "0.0, 0.0"},
      {"sin", 1.0, 1e-300, "0.8414709848078965, 5.4030230586813975e-301"},
      {"sin", -0.0, -1.0, "-0.0, -1.1752011936438014"},
      {"cos", 0.5, 0.25, "0.9051501505596068, -0.12110879604381165"},
      {"cos", -2.0, 3.0, "-4.189625690968807, 9.109227893755337"},
      {"cos", 1e-320, 1e-320, "1.0, -0.0"},
      {"cos", 1e308, -1e308, overflow_error},
      {"cos", -1.0, -0.0, "0.5403023058681398, -0.0"},
      {"cos", 710.0, 1.0, "1.5430806320109045, -7.085136006719203e-05"},
      {"cos", 0.0, 0.0, "1.0, -0.0"},
      {"cos", 1.0, 1e-300, "0.5403023058681398, -8.414709848078965e-301"},
      {"cos", -0.0, -1.0, "1.5430806348152437, -0.0"},
      {"tan", 0.5, 0.25, "0.504500702698564, 0.31242069250258875"},
      {"tan", -2.0, 3.0, "0.003764025641504249, 1.00323862735361"},
      {"tan", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"tan", 1e308, -1e308, "-0.0, -1.0"},
      {"tan", -1.0, -0.0, "-1.5574077246549023, -0.0"},
      {"tan", 710.0, 1.0, "2.5319709892194873e-05, 0.7615941571183327"},
      {"tan", 0.0, 0.0, "0.0, 0.0"},
      {"tan", 1.0, 1e-300, "1.5574077246549023, 3.42551882081476e-300"},
      {"tan", -0.0, -1.0, "-0.0, -0.7615941559557649"},
      {"asin", 0.5, 0.25, "0.5016088532755008, 0.28139605624529274"},
      {"asin", -2.0, 3.0, "-0.5706527843210994, 1.9833870299165355"},
      {"asin", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"asin", 1e308, -1e308, "0.7853981633974483, -710.235929413006"},
      {"asin", -1.0, -0.0, "-1.5707963267948966, -0.0"},
      {"asin", 710.0, 1.0, "1.5693878756250086, 7.258412646530251"},
      {"asin", 0.0, 0.0, "0.0, 0.0"},
      {"asin", 1.0, 1e-300, "1.5707963267948966, 1e-150"},
      {"asin", -0.0, -1.0, "-0.0, -0.881373587019543"},
      {"acos", 0.5, 0.25, "1.069187473519396, -0.28139605624529274"},
      {"acos", -2.0, 3.0, "2.141449111115996, -1.9833870299165355"},
      {"acos", 1e-320, 1e-320, "1.5707963267948966, -1e-320"},
      {"acos", 1e308, -1e308, "0.7853981633974483, 710.235929413006"},
      {"acos", -1.0, -0.0, "3.141592653589793, 0.0"},
      {"acos", 710.0, 1.0, "0.0014084511698881108, -7.258412646530251"},
      {"acos", 0.0, 0.0, "1.5707963267948966, -0.0"},
      {"acos", 1.0, 1e-300, "1e-150, -1e-150"},
      {"acos", -0.0, -1.0, "1.5707963267948966, 0.881373587019543"},
      {"atan", 0.5, 0.25, "0.4842544903299662, 0.20058661813123432"},
      {"atan", -2.0, 3.0, "-1.4099210495965755, 0.22907268296853878"},
      {"atan", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"atan", 1e308, -1e308, "1.5707963267948966, -5e-309"},
      {"atan", -1.0, -0.0, "-0.7853981633974483, -0.0"},
      {"atan", 710.0, 1.0, "1.5693878798159744, 1.983725515878229e-06"},
      {"atan", 0.0, 0.0, "0.0, 0.0"},
      {"atan", 1.0, 1e-300, "0.7853981633974483, 5e-301"},
      {"atan", -0.0, -1.0, domain_error},
      {"sinh", 0.5, 0.25, "0.504895714387995, 0.2789791283502615"},
      {"sinh", -2.0, 3.0, "3.59056458998578, 0.5309210862485197"},
      {"sinh", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"sinh", 1e308, -1e308, overflow_error},
      {"sinh", -1.0, -0.0, "-1.1752011936438014, -0.0"},
      {"sinh", 710.0, 1.0, "6.035162617272641e+307, 9.399208879688905e+307"},
      {"sinh", 0.0, 0.0, "0.0, 0.0"},
      {"sinh", 1.0, 1e-300, "1.1752011936438014, 1.5430806348152437e-300"},
      {"sinh", -0.0, -1.0, "-0.0, -0.8414709848078965"},
      {"cosh", 0.5, 0.25, "1.0925708047319176, 0.12892104172809826"},
      {"cosh", -2.0, 3.0, "-3.7245455049153224, -0.5118225699873846"},
      {"cosh", 1e-320, 1e-320, "1.0, 0.0"},
      {"cosh", 1e308, -1e308, overflow_error},
      {"cosh", -1.0, -0.0, "1.5430806348152437, 0.0"},
      {"cosh", 710.0, 1.0, "6.035162617272641e+307, 9.399208879688905e+307"},
      {"cosh", 0.0, 0.0, "1.0, 0.0"},
      {"cosh", 1.0, 1e-300, "1.5430806348152437, 1.1752011936438015e-300"},
      {"cosh", -0.0, -1.0, "0.5403023058681398, 0.0"},
      {"tanh", 0.5, 0.25, "0.4854872810241353, 0.19805544995134958"},
      {"tanh", -2.0, 3.0, "-0.965385879022133, -0.009884375038322495"},
      {"tanh", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"tanh", 1e308, -1e308, "1.0, 0.0"},
      {"tanh", -1.0, -0.0, "-0.7615941559557649, -0.0"},
      {"tanh", 710.0, 1.0, "1.0, 0.0"},
      {"tanh", 0.0, 0.0, "0.0, 0.0"},
      {"tanh", 1.0, 1e-300, "0.7615941559557649, 4.199743416140262e-301"},
      {"tanh", -0.0, -1.0, "-0.0, -1.5574077246549023"},
      {"asinh", 0.5, 0.25, "0.4926756834207706, 0.2243284526346675"},
      {"asinh", -2.0, 3.0, "-1.9686379257930964, 0.9646585044076028"},
      {"asinh", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"asinh", 1e308, -1e308, "710.235929413006, -0.7853981633974483"},
      {"asinh", -1.0, -0.0, "-0.881373587019543, -0.0"},
      {"asinh", 710.0, 1.0, "7.258413638391042, 0.0014084483759085108"},
      {"asinh", 0.0, 0.0, "0.0, 0.0"},
      {"asinh", 1.0, 1e-300, "0.881373587019543, 7.071067811865475e-301"},
      {"asinh", -0.0, -1.0, "-0.0, -1.5707963267948966"},
      {"acosh", 0.5, 0.25, "0.28139605624529274, 1.069187473519396"},
      {"acosh", -2.0, 3.0, "1.9833870299165355, 2.141449111115996"},
      {"acosh", 1e-320, 1e-320, "1e-320, 1.5707963267948966"},
      {"acosh", 1e308, -1e308, "710.235929413006, -0.7853981633974483"},
      {"acosh", -1.0, -0.0, "0.0, -3.141592653589793"},
      {"acosh", 710.0, 1.0, "7.258412646530251, 0.0014084511698881108"},
      {"acosh", 0.0, 0.0, "0.0, 1.5707963267948966"},
      {"acosh", 1.0, 1e-300, "1.0000000000000001e-150, 9.999999999999999e-151"},
      {"acosh", -0.0, -1.0, "0.881373587019543, -1.5707963267948966"},
      {"atanh", 0.5, 0.25, "0.5003700000525311, 0.3143981432077165"},
      {"atanh", -2.0, 3.0, "-0.14694666622552977, 1.3389725222944935"},
      {"atanh", 1e-320, 1e-320, "1e-320, 1e-320"},
      {"atanh", 1e308, -1e308, "5e-309, -1.5707963267948966"},
      {"atanh", -1.0, -0.0, domain_error},
      {"atanh", 710.0, 1.0, "0.0014084488415604616, 1.5707943430615103"},
      {"atanh", 0.0, 0.0, "0.0, 0.0"},
      {"atanh", 1.0, 1e-300, "345.73433753938684, 0.7853981633974483"},
      {"atanh", -0.0, -1.0, "-0.0, -0.7853981633974483"},
      {"sqrt", -4.0, -0.0, "0.0, -2.0"},
      {"sqrt", 0.0, -0.0, "0.0, -0.0"},
      {"log", 1e-320, 0.0, "-736.8272408909739, 0.0"},
      {"log", 0.9, 0.3, "-0.05268025782891312, 0.3217505543966422"},
      {"log", 1.1, 1.2, "0.48727981999906544, 0.8288490587889791"},
      {"log10", 100.0, 0.0, "2.0, 0.0"},
      {"exp", 709.5, 0.0, "1.3549863193146326e+308, 0.0"},
      {"exp", 0.0, -0.0, "1.0, -0.0"},
      {"cos", -709.5, 0.3, "0.917401064012311, -0.14597869378005746"},
      {"sinh", -710.2, 2.0, "5.67750662416221e+307, 1.2405578297725764e+308"},
      {"tanh", 1000.0, 1.0, "1.0, 0.0"},
      {"tanh", -1000.0, -2.0, "-1.0, 0.0"},
      {"atanh", 2e154, 1.0, "5e-155, 1.5707963267948966"},
      {"atanh", 1.0, -1e-300, "345.73433753938684, -0.7853981633974483"},
      {"atanh", 1.0, 0.0, domain_error},
      {"atan", 0.0, 1.0, domain_error},
      {"acos", -1e308, 5.0, "3.141592653589793, -709.889355822726"},
      {"asinh", -1e308, -5.0, "-709.889355822726, -5e-308"},
      {"asin", 2.0, 0.0, "1.5707963267948966, 1.3169578969248166"},
      {"acos", -3.0, 0.0, "3.141592653589793, -1.762747174039086"},
  };
  // Mismatches don't stop the loop, so one run lists every row that differs. This matters when a
  // change to a shared kernel moves several functions at once: asin and asinh, for instance,
  // return the same digits with the parts exchanged.
  for (const Case& c : cases) {
    // The arguments are printed with float_repr as well, because the sign of a zero can be the
    // only difference between two rows, as in exp(0.0, 0.0) and exp(0.0, -0.0).
    EXPECT_EQ(outcome(math_cmath_call(c.name, value_complex(c.re, c.im))), c.expected)
        << c.name << "(" << float_repr(c.re) << ", " << float_repr(c.im) << ")";
  }
}

// Real arguments act as complex numbers with imaginary part +0.0, so phase(-1) is π, while the
// explicit -1-0.0i gives -π. Unlike the functions in the next test, phase, polar, isnan and
// isfinite accept infinite and nan parts. One nan part makes isnan true, and one infinite part
// makes isfinite false.
TEST(CmathCall, RealResultsAndArgumentsOfEveryNumberKind) {
  // Holds a whole Value instead of two doubles, so that integers, fractions, bools, texts and None
  // can be passed as they are.
  struct ValueCase {
    const char* name;
    Value z;
    std::string expected;
  };
  // 10^400 is beyond the range of a double. Passed directly, it is refused as an unsupported
  // operand, a Type error and not an Overflow. Divided by 10^100 it becomes 10^300, which is still
  // too large for an int64 but fits a double, and its log is 300 × ln 10, about 690.7755.
  ExactInt huge;
  mpz_ui_pow_ui(huge.get_mpz_t(), 10, 400);
  // 9/4 is 2.25, exact in binary, and its root 1.5 is exact too, so the row tests the conversion
  // of a fraction without any rounding.
  ExactRational nine_quarters(9, 4);
  // The last two rows concern the name: it is case-sensitive, and an unknown one is reported
  // before the argument is looked at, since rect given a text yields Unsupported and not a Type
  // error. The polar rows near the top of the range differ only in the modulus: 1e308 in both
  // parts gives 1.414e308, which fits, while 1.5e308 gives about 2.12e308, an overflow.
  const ValueCase cases[] = {
      {"phase", value_int(-1), "3.141592653589793"},
      {"phase", value_complex(-1, -0.0), "-3.141592653589793"},
      {"phase", value_complex(inf_, nan_), "nan"},
      {"polar", value_complex(3, 4), "(5.0, 0.9272952180016122)"},
      {"polar", value_complex(1e-320, 3e-320), "(3.162e-320, 1.2490457723982544)"},
      {"polar", value_complex(-2, 1e-300), "(2.0, 3.141592653589793)"},
      {"polar", value_complex(inf_, nan_), "(inf, nan)"},
      {"polar", value_complex(nan_, 1), "(nan, nan)"},
      {"polar", value_complex(1e308, 1e308), "(1.4142135623730951e+308, 0.7853981633974483)"},
      {"polar", value_complex(1.5e308, 1.5e308), overflow_error},
      {"isnan", value_complex(1, nan_), "True"},
      {"isnan", value_complex(inf_, 1), "False"},
      {"isfinite", value_complex(1, inf_), "False"},
      {"isfinite", value_float(1e308), "True"},
      {"sqrt", value_int(-1), "0.0, 1.0"},
      {"sqrt", value_from_rational(nine_quarters), "1.5, 0.0"},
      {"sqrt", value_bool(true), "1.0, 0.0"},
      {"log", value_from_int(huge / ExactInt("1" + std::string(100, '0'))), "690.7755278982137, 0.0"},
      {"log", value_int(-5), "1.6094379124341003, 3.141592653589793"},
      {"log", value_int(0), domain_error},
      {"exp", value_float(1000), overflow_error},
      {"sqrt", value_from_int(huge), err(ErrorKind::Type, "unsupported operand for sqrt")},
      {"exp", value_from_str("1"), err(ErrorKind::Type, "unsupported operand for exp")},
      {"phase", value_none(), err(ErrorKind::Type, "unsupported operand for phase")},
      {"rect", value_from_str("1"), err(ErrorKind::Unsupported, "cmath.rect")},
      {"Sqrt", value_int(1), err(ErrorKind::Unsupported, "cmath.Sqrt")},
  };
  // The outcome covers the three shapes in the table: a complex result shows as two parts, a
  // float, bool or tuple as its repr, and a failure as its error text.
  for (const ValueCase& c : cases) {
    EXPECT_EQ(outcome(math_cmath_call(c.name, c.z)), c.expected) << c.name << "(" << value_repr(c.z) << ")";
  }
}

// sin, cos, tan, asin and atan run on i·z, so their hyperbolic kernel is
// the one that refuses; log10 refuses in log.
TEST(CmathCall, NonFiniteArgumentsAreRefusedByTheKernelThatMeetsThem) {
  // The first name is the function called and the second the one its message must contain. For
  // example sin(z) = -i·sinh(i·z), so a call of sin is answered with "cmath.sinh of an infinite or
  // nan argument". A kernel that starts or stops delegating to another changes the second name
  // here.
  const std::pair<const char*, const char*> cases[] = {
      {"exp", "exp"},     {"log", "log"},     {"log10", "log"},     {"sqrt", "sqrt"},   {"sin", "sinh"},
      {"cos", "cosh"},    {"tan", "tanh"},    {"asin", "asinh"},    {"acos", "acos"},   {"atan", "atanh"},
      {"sinh", "sinh"},   {"cosh", "cosh"},   {"tanh", "tanh"},     {"asinh", "asinh"}, {"acosh", "acosh"},
      {"atanh", "atanh"},
  };
  // One non-finite part is enough for a refusal, whichever part it is. The last argument is a
  // plain Float, so the check must also hold after a real number has been widened to complex.
  const Value arguments[] = {value_complex(inf_, 0), value_complex(0, -inf_), value_float(nan_)};
  for (const auto& [name, kernel] : cases) {
    std::string message = "cmath." + std::string(kernel) + " of an infinite or nan argument";
    std::string expected = err(ErrorKind::Unsupported, message);
    // Each of the three arguments must give the identical message, which names the kernel but
    // neither the value nor the part at fault.
    for (const Value& z : arguments) EXPECT_EQ(outcome(math_cmath_call(name, z)), expected) << name << value_repr(z);
  }
}

// Each inverse undone by its function over the four quadrants, near the
// axes and far out: a wrong sign or branch in a kernel breaks the identity.
TEST(CmathCall, InverseFunctionsAreUndoneByTheirFunctions) {
  // Pairs are written function first, inverse second, and the inverse is applied first. The other
  // order wouldn't return the argument, because the functions repeat their values: sin(3) is about
  // 0.1411, whose asin is 0.1416 and not 3. Neither log10 nor sqrt is in the list; sqrt is checked
  // by squaring at the end of the test.
  const std::pair<const char*, const char*> pairs[] = {
      {"exp", "log"},   {"sin", "asin"},   {"cos", "acos"},   {"tan", "atan"},
      {"sinh", "asinh"}, {"cosh", "acosh"}, {"tanh", "atanh"},
  };
  // Used for both parts, these seven values make a grid of 49 points. The zero places points on
  // the axes, where the branch cuts lie, and -1.0 reaches the ends of cuts such as that of asin.
  const double parts[] = {-3.5, -1.0, -0.3, 0.0, 0.2, 0.9, 2.5};
  for (const auto& [forward, inverse] : pairs) {
    for (double re : parts) {
      for (double im : parts) {
        // The origin is left out for all pairs because log has no value there and returns a domain
        // error.
        if (re == 0.0 && im == 0.0) continue;
        auto w = math_cmath_call(inverse, value_complex(re, im));
        // On this grid the poles are 0-1i for atan and -1+0i for atanh.
        if (!w) continue;  // the poles of atan and atanh
        auto back = math_cmath_call(forward, *w);
        // A failure here ends the test, since the next lines read the parts through back, which
        // must hold a value.
        ASSERT_TRUE(back) << forward << "(" << inverse << "(" << re << ", " << im << "))";
        // The distance is absolute for points inside the unit circle and relative to |z| outside
        // it. At -3.5+2.5i, where |z| is about 4.30, the bound of 1e-14 therefore allows an
        // absolute error of 4.3e-14, while near zero the divisor stays at 1 and does not magnify
        // rounding errors.
        double gap = std::hypot(back->re() - re, back->im() - im) / std::fmax(1.0, std::hypot(re, im));
        EXPECT_LT(gap, 1e-14) << forward << "(" << inverse << "(" << re << ", " << im << "))";
      }
    }
  }
  // This part calls the kernel cmath_sqrt directly, which takes two doubles and returns the two
  // parts as a pair, without passing through Value. The origin is included, since the root of zero
  // exists.
  for (double re : parts) {
    for (double im : parts) {
      auto s = cmath_sqrt(re, im);
      ASSERT_TRUE(s);
      // Squaring can't tell a root from its negative, so the choice of the principal root, the one
      // with a real part that isn't negative, needs its own check.
      EXPECT_GE(s->first, 0.0);
      // The allowance grows with |z| in the same way as above: at -3.5-3.5i, |z| is about 4.95 and
      // the tolerance about 9.9e-15.
      double tolerance = 2e-15 * std::fmax(1.0, std::hypot(re, im));
      // The square of a+bi is (a² - b²) + 2ab·i, and each part is compared with the argument
      // separately. For -3.5+0i the root is 0+1.8708i: a² - b² gives back -3.5 and 2ab gives 0.
      EXPECT_NEAR(s->first * s->first - s->second * s->second, re, tolerance);
      EXPECT_NEAR(2.0 * s->first * s->second, im, tolerance);
    }
  }
}

}  // namespace
}  // namespace qo
