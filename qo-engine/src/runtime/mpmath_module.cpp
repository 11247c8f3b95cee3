// The mpmath-like module: the dispatcher of its 47 names in both regimes,
// fsum, the keyword arguments of polyroots and gammainc, and complex().
//
// At extended precision an argument of the eighteen elementary names that
// converts to an arbitrary-precision float is computed by MPFR at the
// working precision; every other call takes the general table, which
// computes in doubles through the math and cmath dispatchers. The names
// whose mpmath counterparts need a second positional argument are refused
// with a fixed message, some after converting their first argument, so
// that a wrong first argument is reported first. Every MPFR call at
// extended precision is charged to the work meter first (see mpf_cost.h).
// Nothing is kept between calls.
#include "qo/runtime/mpmath_module.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "qo/base/num.h"
#include "qo/runtime/builtins.h"
#include "runtime/cmath_module.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "runtime/mpf_cost.h"
#include "runtime/mpf_elementary.h"
#include "runtime/mpf_exp_log.h"
#include "runtime/name_index.h"
#include "runtime/polyroots.h"
#include "runtime/special_functions.h"

namespace qo {

namespace {

using Keywords = std::span<const MpmathKeyword>;

Fail error_missing_argument(std::string_view name) { return error_type(std::string(name) + "() missing an argument"); }
Fail error_mpmath(std::string_view what) { return error_unsupported("mpmath." + std::string(what)); }
// The refusal for a real argument whose result would be complex at extended precision: log and
// sqrt of a negative number, acos and asin beyond 1 in magnitude, log1p below −1. The general
// table instead hands such arguments of log, sqrt, acos and asin to cmath, so the same call can
// succeed in doubles.
Fail error_mpc() { return error_unsupported("mpc"); }

// ---------------------------------------------------------------------------
// Extended precision

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) at p bits, charged first as `work`.
Result<MpfNum> apply_at(MpfrUnary f, MpfWork work, const MpfNum& x, uint64_t p) {
  // The charge comes before the output is allocated and before MPFR runs, so a refused call does
  // none of the work it was refused for.
  if (!mpf_charge(work, p, x.get())) return error_work_limit();
  MpfNum out(p);
  f(out.get(), x.get(), MPFR_RNDN);
  return out;
}

// A zero of either sign is answered here with −∞, without a charge. Negative numbers, −∞ included,
// are refused before mpf_log, which would give NaN for them; a NaN argument goes through to it.
Result<MpfNum> extended_log(const MpfNum& x, uint64_t p) {
  if (mpfr_zero_p(x.get())) {
    MpfNum out(p);
    mpfr_set_inf(out.get(), -1);
    return out;
  }
  // The NaN test must come first: mpfr_sgn of a NaN returns 0 and raises MPFR's erange flag.
  if (!mpfr_nan_p(x.get()) && mpfr_sgn(x.get()) < 0) return error_mpc();
  return mpf_log(x, p);
}

// The sign bit is tested, not the comparison with zero, so a negative zero is refused here as
// well, while extended_log takes it as a zero.
Result<MpfNum> extended_sqrt(const MpfNum& x, uint64_t p) {
  if (!mpfr_nan_p(x.get()) && mpfr_signbit(x.get())) return error_mpc();
  return apply_at(mpfr_sqrt, MpfWork::Quotient, x, p);
}

// The three reciprocal functions of the sine and cosine.
enum class Reciprocal { Sec, Csc, Cot };

// sec, csc and cot from the sine and cosine at p bits.
template <Reciprocal which>
Result<MpfNum> extended_reciprocal(const MpfNum& x, uint64_t p) {
  // Both functions are computed whichever of the three is asked for, so a failure of either one
  // ends the call, even for sec, which divides by the cosine alone, or csc, which divides by the
  // sine alone.
  Result<MpfNum> s = mpf_sin(x, p);
  if (!s) return s;
  Result<MpfNum> c = mpf_cos(x, p);
  if (!c) return c;
  const MpfNum& denominator = which == Reciprocal::Sec ? *c : *s;
  // An exact zero is reported as a division by zero, where MPFR's division would give an infinity:
  // csc(0) and cot(0) end here, as sin 0 = 0.
  if (mpfr_zero_p(denominator.get())) return error_zero_division();
  if (!mpf_charge(MpfWork::Quotient, p, nullptr)) return error_work_limit();
  MpfNum out(p);
  if (which == Reciprocal::Cot) {
    mpfr_div(out.get(), c->get(), s->get(), MPFR_RNDN);
  } else {
    mpfr_ui_div(out.get(), 1, denominator.get(), MPFR_RNDN);
  }
  return out;
}

// expm1 and log1p keep full relative precision near 0: 16 extra bits, and
// as many more as x has leading zero bits below 1.
enum class NearZero { Expm1, Log1p };

// Computes e^x − 1 or ln(1 + x) directly, but at w bits, wide enough to survive the cancellation,
// and rounds to p at the end. For x = 2^−20, extra is 16 + 20 = 36 and w = p + 100: subtracting 1
// from e^x cancels about 20 leading bits, which leaves about p + 80 good ones.
template <NearZero which>
Result<MpfNum> extended_near_zero(const MpfNum& x, uint64_t p) {
  // A zero is its own result for both functions, so it returns unchanged, before any charge.
  if (mpfr_zero_p(x.get())) return x;
  const double d = std::fabs(mpf_to_f64(x));
  uint64_t extra = 16;
  // The range test also keeps log2 away from 0 and NaN. Arguments of magnitude 1 or more, and NaN,
  // stay with the 16 bits, as they have no leading zeros below 1 to make up for.
  if (d > 0.0 && d < 1.0) extra += uint64_t(std::ceil(-std::log2(d)));
  const uint64_t w = p + 64 + extra;
  MpfNum out(w);
  if (which == NearZero::Expm1) {
    Result<MpfNum> e = mpf_exp(x, w);
    if (!e) return e;
    mpfr_sub_ui(out.get(), e->get(), 1, MPFR_RNDN);
  } else {
    MpfNum s(w);
    mpfr_add_ui(s.get(), x.get(), 1, MPFR_RNDN);
    // x = −1 makes the sum zero, and the result is −∞ as for log of zero; the test must precede
    // the sign test and the call of mpf_log. A NaN sum passes both tests and reaches mpf_log.
    if (mpfr_zero_p(s.get())) {
      mpfr_set_inf(out.get(), -1);
    } else if (!mpfr_nan_p(s.get()) && mpfr_sgn(s.get()) < 0) {
      return error_mpc();
    } else {
      Result<MpfNum> l = mpf_log(s, w);
      if (!l) return l;
      out = std::move(*l);
    }
  }
  // This is the rounding to the caller's precision; up to here the value has w bits.
  return mpf_round_to_prec(out, p);
}

using ExtendedFunction = Result<MpfNum>(const MpfNum& x, uint64_t p);

// The MPFR function and its cost class are template arguments, so that each instantiation is a
// plain function of the ExtendedFunction signature and can stand in the table below.
template <MpfrUnary f, MpfWork work>
Result<MpfNum> extended_apply(const MpfNum& x, uint64_t p) {
  return apply_at(f, work, x, p);
}

template <MpfrUnary f>
Result<MpfNum> extended_arc(const MpfNum& x, uint64_t p) {
  // The end points ±1 are accepted. A NaN compares false and goes on to MPFR, which returns NaN
  // for it.
  if (std::fabs(mpf_to_f64(x)) > 1.0) return error_mpc();
  return apply_at(f, MpfWork::Logarithm, x, p);
}

// The absolute value is taken in place in a copy of x, so the working precision is not used and
// nothing is charged to the meter.
Result<MpfNum> extended_fabs(const MpfNum& x, uint64_t) {
  MpfNum out(x);
  mpfr_abs(out.get(), out.get(), MPFR_RNDN);
  return out;
}

// The eighteen elementary names MPFR computes at the working precision.
constexpr Named<ExtendedFunction> extended_functions[] = {
    {"acos", extended_arc<mpfr_acos>},
    {"asin", extended_arc<mpfr_asin>},
    {"atan", extended_apply<mpfr_atan, MpfWork::Logarithm>},
    {"cos", mpf_cos},
    {"cosh", extended_apply<mpfr_cosh, MpfWork::Exponential>},
    {"cot", extended_reciprocal<Reciprocal::Cot>},
    {"csc", extended_reciprocal<Reciprocal::Csc>},
    {"exp", mpf_exp},
    {"expm1", extended_near_zero<NearZero::Expm1>},
    {"fabs", extended_fabs},
    {"log", extended_log},
    {"log1p", extended_near_zero<NearZero::Log1p>},
    {"sec", extended_reciprocal<Reciprocal::Sec>},
    {"sin", mpf_sin},
    {"sinh", extended_apply<mpfr_sinh, MpfWork::Exponential>},
    {"sqrt", extended_sqrt},
    {"tan", extended_apply<mpfr_tan, MpfWork::Trigonometric>},
    {"tanh", extended_apply<mpfr_tanh, MpfWork::Exponential>},
};
constexpr NameIndex extended_functions_index(extended_functions);

// The extended path, or nothing when the argument is not a real number.
std::optional<PyResult> extended_call(ExtendedFunction* f, const Value& x) {
  // Declared outside the block because v below may refer to it, and it must live until f has
  // returned. It stays empty when x already holds an arbitrary-precision float.
  std::optional<MpfNum> converted;
  if (!x.is(Kind::Mpf)) {
    converted = mpf_from_value(x);
    // An empty result is no error: both callers then go on to the general table, which is how a
    // Complex argument gets its answer at extended precision.
    if (!converted) return std::nullopt;
  }
  const MpfNum& v = converted ? *converted : value_mpf(x);
  // The watch must exist before f runs, since it is asked afterwards whether that call overflowed.
  // A failure returned by f itself is reported ahead of an overflow.
  MpfOverflowWatch watch;
  Result<MpfNum> r = with_consts([&] { return f(v, mpf_precision()); });
  if (!r) return PyResult(Fail(r.error()));
  if (watch.overflowed()) return PyResult(error_overflow());
  return PyResult(mpf_result(std::move(*r)));
}

// ---------------------------------------------------------------------------
// The general table

PyResult float_or_error(const Value& x, double (*f)(double)) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  return Value::from_f64(f(*d));
}

// The split at mpf_double_bits is the one used throughout this module: only a precision above it
// is extended, and one equal to it still computes in doubles.
PyResult call_mpf(std::string_view, const Value& x, Keywords) {
  if (mpf_precision() > mpf_double_bits) return mpf_construct(x);
  return builtin_float(x);
}

PyResult call_mpc(std::string_view, const Value& x, Keywords) { return cplx_complex_new(std::span(&x, 1)); }
PyResult call_re(std::string_view, const Value& x, Keywords) { return attr_real(x); }
PyResult call_im(std::string_view, const Value& x, Keywords) { return attr_imag(x); }

// Real arguments are sorted by sign after conversion: a negative one goes to cmath, so log(−1) is
// πi, and a zero of either sign gives −∞ here without asking the math function. NaN fails both
// comparisons and reaches the math function.
PyResult call_log(std::string_view, const Value& x, Keywords) {
  if (x.is(Kind::Complex)) return math_cmath_call("log", x);
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  if (*d < 0.0) return math_cmath_call("log", Value::from_f64(*d));
  if (*d == 0.0) return Value::from_f64(-std::numeric_limits<double>::infinity());
  return math_apply(MathFn::Log, Value::from_f64(*d));
}

// Works as call_log does, so sqrt(−4) is 2i from cmath. Zero needs no case of its own, and −0.0 is
// not below 0, so it stays with the math function.
PyResult call_sqrt(std::string_view, const Value& x, Keywords) {
  if (x.is(Kind::Complex)) return math_cmath_call("sqrt", x);
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  if (*d < 0.0) return math_cmath_call("sqrt", Value::from_f64(*d));
  return math_apply(MathFn::Sqrt, Value::from_f64(*d));
}

// Names that take the cmath function of a Complex and the math function
// of anything else.
PyResult call_math_or_cmath(std::string_view name, const Value& x, Keywords) {
  // Only the kind of the argument picks the road here, not its sign: a negative float given to
  // log10 goes to the math dispatcher, unlike in call_log.
  if (x.is(Kind::Complex)) return math_cmath_call(name, x);
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  return math_call(name, Value::from_f64(*d));
}

PyResult call_arc(std::string_view name, const Value& x, Keywords) {
  if (x.is(Kind::Complex)) return math_cmath_call(name, x);
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  // Outside [−1, 1] the result is complex, so acos(2) goes to cmath; the end points and NaN stay
  // with the math function.
  if (std::fabs(*d) > 1.0) return math_cmath_call(name, Value::from_f64(*d));
  return math_call(name, Value::from_f64(*d));
}

// The double functions of the entries that apply one to a float.
double fabs_of(double d) { return std::fabs(d); }
double ceil_of(double d) { return std::ceil(d); }
double floor_of(double d) { return std::floor(d); }
double erf_of(double d) { return std::erf(d); }
double erfc_of(double d) { return std::erfc(d); }

template <double (*f)(double)>
PyResult call_float(std::string_view, const Value& x, Keywords) {
  return float_or_error(x, f);
}

template <double (*f)(double)>
PyResult call_rounding(std::string_view name, const Value& x, Keywords) {
  // A Complex goes to the cmath dispatcher under the same name, and the answer or the refusal is
  // decided there; f sees only converted floats.
  if (x.is(Kind::Complex)) return math_cmath_call(name, x);
  return float_or_error(x, f);
}

template <Reciprocal which>
PyResult call_reciprocal_trig(std::string_view, const Value& x, Keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  const double s = std::sin(*d);
  const double c = std::cos(*d);
  const double denominator = which == Reciprocal::Sec ? c : s;
  // Only an exact zero is refused. csc(0) and cot(0) fail here, but the double nearest π/2 has a
  // cosine of about 6.1e−17, so its sec is a finite number near 1.6e16.
  if (denominator == 0.0) return error_zero_division();
  if (which == Reciprocal::Cot) return Value::from_f64(c / s);
  return Value::from_f64(1.0 / denominator);
}

// gamma(x), or x! as gamma(x + 1).
template <bool factorial>
PyResult call_gamma(std::string_view name, const Value& x, Keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  // factorial(5) is gamma(6) = 120, and a non-integer argument works the same way. A domain error
  // and an overflow both become a value error that carries the name called, which tells the two
  // entries apart.
  MathOutcome gamma = math_gamma(factorial ? *d + 1.0 : *d);
  if (gamma.domain_error || gamma.overflow) return error_value(std::string(name));
  return Value::from_f64(gamma.value);
}

PyResult call_zeta(std::string_view, const Value& x, Keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  return mpf_zeta(*d);
}

// The argument is converted before the keywords are looked at, and only regularized is read; other
// keywords are passed over without an error.
PyResult call_gammainc(std::string_view, const Value& x, Keywords keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  std::optional<Value> regularized = mpf_kwarg_lookup(keywords, "regularized");
  return mpf_gammainc(*d, regularized && value_truthy(*regularized));
}

PyResult call_e1(std::string_view, const Value& x, Keywords) { return mpf_e1(x); }

PyResult call_fsum(std::string_view, const Value& x, Keywords) {
  auto items = value_collect(x);
  if (!items) return Fail(items.error());
  // An empty optional means double precision, not failure: at extended precision mpf_fsum returns
  // a value in every case, with its errors inside it.
  if (auto sum = mpf_fsum(*items)) return std::move(*sum);
  return math_fsum(x);
}

// maxsteps at extended precision: absent 50, negative values 0.
Result<uint64_t> extended_maxsteps(Keywords keywords) {
  std::optional<Value> given = mpf_kwarg_lookup(keywords, "maxsteps");
  if (!given) return 50;
  auto n = value_to_i64(*given);
  if (!n) return Fail(n.error());
  return *n < 0 ? 0 : uint64_t(*n);
}

// extraprec: absent 10; negative or NaN 0; truncated and saturated.
Result<uint64_t> extended_extraprec(Keywords keywords) {
  std::optional<Value> given = mpf_kwarg_lookup(keywords, "extraprec");
  if (!given) return 10;
  auto d = value_to_float(*given);
  if (!d) return Fail(d.error());
  // Written as a negated comparison so that NaN, for which every ordered comparison is false, also
  // gives 0.
  if (!(*d > 0.0)) return 0;
  // The constant is 2^64, the first double too large for uint64_t. Casting it, or infinity, would
  // be undefined behaviour, so they saturate here; below it the cast truncates, 12.9 to 12.
  if (*d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return uint64_t(*d);
}

bool error_flag(Keywords keywords) {
  std::optional<Value> given = mpf_kwarg_lookup(keywords, "error");
  return given && value_truthy(*given);
}

// Collects the coefficients first and reads maxsteps after them, so a bad coefficient argument is
// reported first. A negative maxsteps is passed on as it is, and extraprec and unknown keywords
// are not looked at.
PyResult double_polyroots(const Value& x, Keywords keywords) {
  auto items = value_collect(x);
  if (!items) return Fail(items.error());
  int64_t maxsteps = 50;
  if (std::optional<Value> given = mpf_kwarg_lookup(keywords, "maxsteps")) {
    auto n = value_to_i64(*given);
    if (!n) return Fail(n.error());
    maxsteps = *n;
  }
  return mpf_polyroots_f64(*items, maxsteps, error_flag(keywords));
}

PyResult call_polyroots(std::string_view, const Value& x, Keywords keywords) {
  // A keyword outside the three known ones sends the call to the double finder even at extended
  // precision. On the extended road the keywords are converted before the coefficients are
  // collected, the reverse of double_polyroots, so a bad keyword value is reported first there.
  if (mpf_precision() <= mpf_double_bits || !mpf_kwargs_known(keywords)) return double_polyroots(x, keywords);
  auto maxsteps = extended_maxsteps(keywords);
  if (!maxsteps) return Fail(maxsteps.error());
  auto extraprec = extended_extraprec(keywords);
  if (!extraprec) return Fail(extraprec.error());
  const bool error = error_flag(keywords);
  auto items = value_collect(x);
  if (!items) return Fail(items.error());
  // An empty optional means that the extended finder declined; a failure it wants reported comes
  // back inside the optional and is returned as it stands.
  if (auto roots = mpf_polyroots(*items, *maxsteps, *extraprec, error)) return std::move(*roots);
  // Declined: the double finder answers, from the argument collected anew.
  auto again = value_collect(x);
  if (!again) return Fail(again.error());
  // The clamp keeps the conversion back to a signed count in range.
  return mpf_polyroots_f64(*again, int64_t(std::min<uint64_t>(*maxsteps, INT64_MAX)), error);
}

PyResult call_needs_second_after_float(std::string_view name, const Value& x, Keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  return error_missing_argument(name);
}

PyResult call_needs_second(std::string_view name, const Value&, Keywords) { return error_missing_argument(name); }

PyResult call_orthogonal(std::string_view name, const Value& x, Keywords) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  // Degrees 0 to 5000 with no fraction, 3.0 as well as 3, get as far as the complaint about the
  // missing point; −1, 2.5, 5001 and NaN are refused as unsupported instead.
  if (*d >= 0.0 && *d <= 5000.0 && std::trunc(*d) == *d) return error_missing_argument(name);
  return error_mpmath("orthogonal polynomial of this degree");
}

PyResult call_needs_point(std::string_view name, const Value&, Keywords) {
  return error_type(std::string(name) + "() needs a point");
}

using GeneralFunction = PyResult(std::string_view name, const Value& x, Keywords keywords);

// Every name of extended_functions must also appear here, because a call whose argument does not
// convert falls back to this table. The shared signature passes the name, so that one handler can
// serve several entries and name the right one in its errors.
constexpr Named<GeneralFunction> general_table[] = {
    {"acos", call_arc},
    {"asin", call_arc},
    {"atan", call_math_or_cmath},
    {"atan2", call_needs_second},
    {"besselj", call_needs_second_after_float},
    {"beta", call_needs_second_after_float},
    {"ceil", call_rounding<ceil_of>},
    {"chebyt", call_orthogonal},
    {"cos", call_math_or_cmath},
    {"cosh", call_math_or_cmath},
    {"cot", call_reciprocal_trig<Reciprocal::Cot>},
    {"csc", call_reciprocal_trig<Reciprocal::Csc>},
    {"diff", call_needs_point},
    {"e1", call_e1},
    {"erf", call_float<erf_of>},
    {"erfc", call_float<erfc_of>},
    {"exp", call_math_or_cmath},
    {"expm1", call_math_or_cmath},
    {"fabs", call_rounding<fabs_of>},
    {"factorial", call_gamma<true>},
    {"findroot", call_needs_second},
    {"floor", call_rounding<floor_of>},
    {"fsum", call_fsum},
    {"gamma", call_gamma<false>},
    {"gammainc", call_gammainc},
    {"im", call_im},
    {"legendre", call_orthogonal},
    {"linspace", call_needs_second_after_float},
    {"ln", call_log},
    {"log", call_log},
    {"log10", call_math_or_cmath},
    {"log1p", call_math_or_cmath},
    {"mpc", call_mpc},
    {"mpf", call_mpf},
    {"polyroots", call_polyroots},
    {"polyval", call_needs_second},
    {"power", call_needs_second_after_float},
    {"quad", call_needs_second},
    {"re", call_re},
    {"sec", call_reciprocal_trig<Reciprocal::Sec>},
    {"sin", call_math_or_cmath},
    {"sinh", call_math_or_cmath},
    {"sqrt", call_sqrt},
    {"tan", call_math_or_cmath},
    {"tanh", call_math_or_cmath},
    {"taylor", call_needs_point},
    {"zeta", call_zeta},
};
constexpr NameIndex general_table_index(general_table);

// A function of both tables called by its C++ name: the extended path at
// extended precision when the argument converts, else the general entry.
PyResult extended_or_general(ExtendedFunction* extended, GeneralFunction* general, std::string_view name,
                             const Value& x) {
  if (mpf_precision() > mpf_double_bits) {
    if (auto result = extended_call(extended, x)) return std::move(*result);
  }
  return general(name, x, {});
}

}  // namespace

// Tries the extended table first and falls through when the precision is not extended, the name is
// not in it or the argument does not convert. A name is reported as unsupported only after this
// second lookup fails. The extended functions take no keywords, so on that road any given are
// dropped.
PyResult mpf_mpmath_call(std::string_view name, const Value& x, std::span<const MpmathKeyword> keywords) {
  if (mpf_precision() > mpf_double_bits) {
    const auto* extended = extended_functions_index.find(name);
    if (extended != nullptr) {
      if (auto result = extended_call(extended->call, x)) return std::move(*result);
    }
  }
  const auto* entry = general_table_index.find(name);
  if (entry == nullptr) return error_mpmath(name);
  return entry->call(name, x, keywords);
}

PyResult mpmath_mpf(const Value& x) { return call_mpf("mpf", x, {}); }

PyResult mpmath_log(const Value& x) { return extended_or_general(extended_log, call_log, "log", x); }

PyResult mpmath_sqrt(const Value& x) { return extended_or_general(extended_sqrt, call_sqrt, "sqrt", x); }

PyResult mpmath_polyroots(const Value& coefficients, std::span<const MpmathKeyword> keywords) {
  return call_polyroots("polyroots", coefficients, keywords);
}

// Computes a + b·i for parts that may themselves be complex: with a = 1 + 2i and b = 3 + 4i, b·i
// is −4 + 3i and the result is −3 + 5i. Arguments after the second are not looked at.
PyResult cplx_complex_new(std::span<const Value> args) {
  if (args.empty()) return error_missing_argument("complex");
  auto a = value_to_complex(args[0]);
  if (!a) return error_unsupported_operand("complex");
  if (args.size() == 1) return Value::complex(a->first, a->second);
  auto b = value_to_complex(args[1]);
  if (!b) return error_unsupported_operand("complex");
  // A real part is only corrected by the other's imaginary part when that
  // argument is Complex, so that two reals give exactly (a, b), signed
  // zeros included.
  double re = a->first;
  double im = b->first;
  if (args[1].is(Kind::Complex)) re = re - b->second;
  // The kind is tested because adding even a zero can change the result: −0.0 + 0.0 is +0.0, which
  // would lose the sign of a real second argument.
  if (args[0].is(Kind::Complex)) im = im + a->second;
  return Value::complex(re, im);
}

// The first match wins if a key is given twice; an empty optional tells an absent keyword from one
// given with a false value.
std::optional<Value> mpf_kwarg_lookup(std::span<const MpmathKeyword> keywords, std::string_view key) {
  for (const MpmathKeyword& keyword : keywords) {
    if (keyword.first == key) return keyword.second;
  }
  return std::nullopt;
}

// The three names are those of polyroots, the only caller here. An empty list counts as known.
bool mpf_kwargs_known(std::span<const MpmathKeyword> keywords) {
  for (const MpmathKeyword& keyword : keywords) {
    const std::string_view name = keyword.first;
    if (name != "error" && name != "extraprec" && name != "maxsteps") return false;
  }
  return true;
}

// Adds at p + 64 bits and rounds to p once at the end, so each addition's rounding error falls
// well below the last bit kept unless the terms cancel heavily. The first item that is not a
// number ends the sum with a type error.
std::optional<PyResult> mpf_fsum(std::span<const Value> items) {
  const uint64_t p = mpf_precision();
  if (p <= mpf_double_bits) return std::nullopt;
  MpfOverflowWatch watch;
  // The sum relies on a new MpfNum holding zero: this one is added to before it is ever set, and
  // so is total below.
  MpfNum accumulator(p + 64);
  for (const Value& item : items) {
    std::optional<MpfNum> v = mpf_from_value(item);
    if (!v) return PyResult(error_type("fsum of a non-number"));
    // Charged for each item, so a long list is stopped part way once the meter refuses.
    if (!mpf_charge(MpfWork::Product, p + 64, nullptr)) return PyResult(error_work_limit());
    mpfr_add(accumulator.get(), accumulator.get(), v->get(), MPFR_RNDN);
  }
  MpfNum total(p);
  // Adding the zero in total serves to round the accumulator to p bits.
  mpfr_add(total.get(), accumulator.get(), total.get(), MPFR_RNDN);
  if (watch.overflowed()) return PyResult(error_overflow());
  return PyResult(mpf_result(total));
}

}  // namespace qo
