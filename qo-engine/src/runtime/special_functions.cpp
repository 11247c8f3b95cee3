// The exponential integral, the zeta function and the incomplete gamma
// function of the mpmath module.
//
// E1 uses the power series below x = 20 and the continued fraction above
// it. The series alternates with terms that first grow to about e^x / x, so
// it carries 3 extra bits per unit of x (at most 60) besides 64 guard bits;
// the continued fraction converges quickly for large x and needs only 32.
// Both loops test convergence on the nearest doubles of their quantities,
// which is cheap and exact enough for a stopping rule. Zeta and gammainc
// never leave double precision. Nothing here keeps state between calls.
#include "runtime/special_functions.h"

#include <algorithm>
#include <cmath>

#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "runtime/mpf_cost.h"
#include "runtime/mpf_exp_log.h"

namespace qo {

namespace {

// Euler's constant to 100 places, read at each call's working precision.
constexpr std::string_view euler_gamma_text =
    "0.5772156649015328606065120900824024310421593359399235988057672348848677267776646709369470632917467495";

constexpr int64_t max_series_terms = 100000;
constexpr int64_t max_fraction_steps = 99999;

// The products and quotients of one term of the series and of one step of
// the continued fraction, each charged to the work meter as it starts.
constexpr uint64_t series_term_products = 4;
constexpr uint64_t fraction_step_products = 8;

bool charge_terms(uint64_t products, uint64_t w) {
  return meter_charge(products * mpf_work_units(MpfWork::Product, w, 0));
}

// B(2j) / (2j)! for j = 1 … 10; the entries for j = 3 and j = 7 lie one
// unit in the last place below the nearest doubles, as the table this
// series was tuned with has them.
constexpr double zeta_coefficients[10] = {
    0.08333333333333333,   -0.001388888888888889,  3.3068783068783064e-05, -8.267195767195768e-07,
    2.08767569878681e-08,  -5.284190138687493e-10, 1.338253653068468e-11,  -3.3896802963225827e-13,
    8.586062056277845e-15, -2.174868698558062e-16,
};

// A value at the end of e1: a Float at 53 bits or fewer, else an Mpf at
// the working precision.
PyResult e1_value(const MpfNum& r) {
  uint64_t p = mpf_precision();
  if (p <= mpf_double_bits) return Value::from_f64(mpf_to_f64(r));
  return mpf_result(mpf_round_to_prec(r, p));
}

// The cases decided before any series: NaN, 0, negative, +∞, too precise.
std::optional<Result<MpfNum>> e1_special(const MpfNum& v, uint64_t q) {
  MpfNum out(q);
  if (mpfr_nan_p(v.get())) {
    mpfr_set_nan(out.get());
    return out;
  }
  if (mpfr_zero_p(v.get())) {
    mpfr_set_inf(out.get(), 1);
    return out;
  }
  if (mpfr_signbit(v.get())) return Result<MpfNum>(error_unsupported("mpmath.e1 of a negative argument (complex)"));
  if (mpfr_inf_p(v.get())) return out;
  if (mpf_precision() > 300) return Result<MpfNum>(error_unsupported("mpmath.e1 above 300 bits"));
  return std::nullopt;
}

// E1(v) = −γ − ln v − Σ (−v)^j / (j·j!), every step at `w` bits.
Result<MpfNum> e1_series(const MpfNum& v, double d, const MpfNum& gamma, uint64_t w) {
  MpfNum term(w);
  MpfNum sum(w);
  MpfNum t(w);
  MpfNum minus_v(w);
  mpfr_set_ui(term.get(), 1, MPFR_RNDN);
  mpfr_neg(minus_v.get(), v.get(), MPFR_RNDN);
  const double epsilon = std::ldexp(1.0, -int(w) - 4);
  for (int64_t j = 1;; ++j) {
    if (j >= max_series_terms) return error_unsupported("mpmath.e1 series did not converge");
    if (!charge_terms(series_term_products, w)) return error_work_limit();
    mpfr_mul(term.get(), term.get(), minus_v.get(), MPFR_RNDN);
    mpfr_div_ui(term.get(), term.get(), static_cast<unsigned long>(j), MPFR_RNDN);
    mpfr_div_ui(t.get(), term.get(), static_cast<unsigned long>(j), MPFR_RNDN);
    mpfr_add(sum.get(), sum.get(), t.get(), MPFR_RNDN);
    if (double(j) <= d) continue;
    if (mpfr_zero_p(t.get())) break;
    if (std::fabs(mpf_to_f64(t)) <= std::fabs(mpf_to_f64(sum)) * epsilon) break;
  }
  MpfNum r(w);
  MpfNum log_v(w);
  mpfr_neg(r.get(), gamma.get(), MPFR_RNDN);
  if (!mpf_charge(MpfWork::Logarithm, w, nullptr)) return error_work_limit();
  mpfr_log(log_v.get(), v.get(), MPFR_RNDN);
  mpfr_sub(r.get(), r.get(), log_v.get(), MPFR_RNDN);
  mpfr_sub(r.get(), r.get(), sum.get(), MPFR_RNDN);
  return r;
}

// E1(v) = e^−v / (v + 1 − 1²/(v + 3 − 2²/(v + 5 − …))) by the modified
// Lentz method at `w` bits.
Result<MpfNum> e1_continued_fraction(const MpfNum& v, uint64_t w) {
  MpfNum b(w);
  MpfNum big_d(w);
  MpfNum f(w);
  MpfNum c(w);
  MpfNum a(w);
  MpfNum scratch(w);
  MpfNum delta(w);
  mpfr_add_ui(b.get(), v.get(), 1, MPFR_RNDN);
  mpfr_ui_div(big_d.get(), 1, b.get(), MPFR_RNDN);
  mpfr_set(f.get(), big_d.get(), MPFR_RNDN);
  mpfr_set_d(c.get(), 1e300, MPFR_RNDN);
  const double epsilon = std::ldexp(1.0, -int(w));
  for (int64_t k = 1;; ++k) {
    if (k >= max_fraction_steps) return error_unsupported("mpmath.e1 continued fraction did not converge");
    if (!charge_terms(fraction_step_products, w)) return error_work_limit();
    mpfr_set_si(a.get(), -k * k, MPFR_RNDN);
    mpfr_add_ui(b.get(), b.get(), 2, MPFR_RNDN);
    mpfr_mul(scratch.get(), a.get(), big_d.get(), MPFR_RNDN);
    mpfr_add(scratch.get(), b.get(), scratch.get(), MPFR_RNDN);
    mpfr_ui_div(big_d.get(), 1, scratch.get(), MPFR_RNDN);
    mpfr_div(scratch.get(), a.get(), c.get(), MPFR_RNDN);
    mpfr_add(c.get(), b.get(), scratch.get(), MPFR_RNDN);
    mpfr_mul(delta.get(), c.get(), big_d.get(), MPFR_RNDN);
    mpfr_mul(f.get(), f.get(), delta.get(), MPFR_RNDN);
    mpfr_sub_ui(scratch.get(), delta.get(), 1, MPFR_RNDN);
    if (std::fabs(mpf_to_f64(scratch)) < epsilon) break;
  }
  MpfNum minus_v(v);
  mpfr_neg(minus_v.get(), minus_v.get(), MPFR_RNDN);
  Result<MpfNum> e = mpf_exp(minus_v, w);
  if (!e) return e;
  MpfNum r(w);
  mpfr_mul(r.get(), f.get(), e->get(), MPFR_RNDN);
  return r;
}

}  // namespace

PyResult mpf_e1(const Value& x) {
  std::optional<MpfNum> v = mpf_from_value(x);
  if (!v) return error_type("e1 of a non-number");
  const uint64_t q = std::max<uint64_t>(64, mpf_precision());
  if (auto special = e1_special(*v, q)) {
    if (!*special) return Fail(special->error());
    return e1_value(**special);
  }
  const double d = mpf_to_f64(*v);
  const auto extra_bits = uint64_t(3.0 * std::min(d, 20.0));
  const uint64_t w = q + 64 + extra_bits;
  const MpfNum gamma = mpf_parse_decimal(euler_gamma_text, w);
  MpfOverflowWatch watch;
  Result<MpfNum> r =
      with_consts([&] { return d < 20.0 ? e1_series(*v, d, gamma, w) : e1_continued_fraction(*v, q + 32); });
  if (!r) return Fail(r.error());
  if (watch.overflowed()) return error_overflow();
  return e1_value(mpf_round_to_prec(*r, q));
}

PyResult mpf_zeta(double s) {
  if (s == 1.0) return error_value("zeta(1) is a pole");
  if (s < 1.0) return error_unsupported("mpmath.zeta for s <= 1");
  if (s > 60.0) return Value::from_f64((std::pow(2.0, -s) + 1.0) + std::pow(3.0, -s));
  // Euler–Maclaurin with N = 12: the first eleven terms summed from the
  // smallest up, the tail's integral and half term, then ten corrections.
  double sum = std::pow(11.0, -s);
  for (int k = 10; k >= 1; --k) sum += std::pow(double(k), -s);
  double total = (std::pow(12.0, -s) * 0.5 + std::pow(12.0, 1.0 - s) / (s - 1.0)) + sum;
  double q = std::pow(12.0, -1.0 - s);
  double rising = s;
  for (int j = 1; j <= 10; ++j) {
    if (j > 1) {
      q /= 144.0;
      double top = s + double(2 * j - 2);
      rising = ((top - 1.0) * top) * rising;
    }
    total += (zeta_coefficients[j - 1] * rising) * q;
  }
  return Value::from_f64(total);
}

PyResult mpf_gammainc(double a, bool regularized) {
  if (!(a > 0.0)) return error_unsupported("mpmath.gammainc of an order <= 0");
  if (regularized) return Value::from_f64(1.0);
  MathOutcome gamma = math_gamma(a);
  if (gamma.domain_error || gamma.overflow) return error_overflow();
  return Value::from_f64(gamma.value);
}

}  // namespace qo
