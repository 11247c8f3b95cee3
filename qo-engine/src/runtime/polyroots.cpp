// polyroots: the Durand–Kerner (Weierstrass) iteration in doubles and in
// MPFR arithmetic.
//
// Every root is corrected in turn by P(z_i) / Π(z_i − z_j) and stored at
// once, so later roots of the same sweep already use it. The double finder
// stops at a tolerance relative to the largest monic coefficient and
// polishes each root with three Newton steps; the extended finder stops
// when every correction is below the spacing of numbers just above 1 at the
// caller's precision, and fails when it does not get there. At extended
// precision every complex product forms its partial products exactly and
// rounds once (the products are exact, in numbers wide enough to hold
// them, and only their sum is rounded); the sums inside a quotient and a modulus
// are kept a few bits wider and truncated, so that the quotient's two
// divisions and the modulus's square root are the roundings that reach the
// working precision. The extended iteration allocates all its numbers
// before the first sweep.
//
// A sweep costs n² quotients, and there may be up to 400000 of them, so
// both finders charge the work meter before each root of a sweep and of
// the polishing and end with the work-limit refusal when it refuses.
#include "runtime/polyroots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "runtime/limb_product.h"
#include "runtime/mpf_cost.h"

namespace qo {

namespace {

// The meter's units for one complex quotient (or Horner step) in doubles.
constexpr uint64_t c64_step_units = 1;
// One complex quotient at extended precision (two squares and four
// products, their sums, two quotients) costs about six products at the
// working precision, as measured; one Horner step about three.
constexpr uint64_t mpc_quotient_products = 6;
constexpr uint64_t horner_step_products = 3;

// Charges `steps` operations in doubles.
bool charge_c64(size_t steps) { return meter_charge(steps * c64_step_units); }

Fail error_zero_polynomial() { return error_value("Input to polyroots must not be the zero polynomial"); }

// ---------------------------------------------------------------------------
// Double precision

using C64 = std::pair<double, double>;

C64 c64_mul(C64 x, C64 y) { return {x.first * y.first - x.second * y.second, x.first * y.second + x.second * y.first}; }
C64 c64_add(C64 x, C64 y) { return {x.first + y.first, x.second + y.second}; }
C64 c64_sub(C64 x, C64 y) { return {x.first - y.first, x.second - y.second}; }
// Smith's quotient; a zero divisor leaves x as it is.
C64 c64_div(C64 x, C64 d) { return cplx_div(x, d).value_or(x); }
bool c64_finite(C64 z) { return std::isfinite(z.first) && std::isfinite(z.second); }

C64 horner_c64(const std::vector<C64>& monic, C64 w) {
  C64 acc{0.0, 0.0};
  for (const C64& m : monic) acc = c64_add(c64_mul(acc, w), m);
  return acc;
}

C64 derivative_c64(const std::vector<C64>& monic, C64 z) {
  const size_t n = monic.size() - 1;
  C64 acc{0.0, 0.0};
  for (size_t j = 0; j < n; ++j) {
    const double factor = double(n - j);
    acc = c64_add(c64_mul(acc, z), C64{factor * monic[j].first, factor * monic[j].second});
  }
  return acc;
}

// The largest correction, NaN entries skipped, from `floor` up.
double largest_correction(const std::vector<double>& corrections, double floor) {
  double e = floor;
  for (double c : corrections) {
    if (c > e) e = c;
  }
  return e;
}

// The sweep limit 4 · max(50, maxsteps), with maxsteps counted only up to
// the extended finder's own limit, so the product cannot overflow and a
// huge request cannot keep the thread busy without end.
uint64_t sweep_limit(int64_t maxsteps) {
  constexpr int64_t counted_steps = 100000;
  return 4 * uint64_t(std::clamp<int64_t>(maxsteps, 50, counted_steps));
}

// One sweep; false when the meter refused it.
bool sweep_c64(const std::vector<C64>& monic, std::vector<C64>& roots, std::vector<double>& corrections) {
  for (size_t i = 0; i < roots.size(); ++i) {
    if (!charge_c64(monic.size() + roots.size())) return false;
    const C64 w = roots[i];
    C64 x = horner_c64(monic, w);
    for (size_t j = 0; j < roots.size(); ++j) {
      if (j != i) x = c64_div(x, c64_sub(w, roots[j]));
    }
    roots[i] = c64_sub(w, x);
    corrections[i] = std::hypot(x.first, x.second);
  }
  return true;
}

// Up to three Newton steps; a zero derivative skips a step, a step that is
// not finite ends the polishing of that root.
C64 polished(const std::vector<C64>& monic, C64 z) {
  for (int step = 0; step < 3; ++step) {
    const C64 d = derivative_c64(monic, z);
    const C64 v = horner_c64(monic, z);
    if (d.first == 0.0 && d.second == 0.0) continue;
    const C64 delta = c64_div(v, d);
    if (!c64_finite(delta)) break;
    z = c64_sub(z, delta);
  }
  return z;
}

C64 cleaned_c64(C64 z) {
  const double m = std::hypot(z.first, z.second);
  if (m < 1e-14) return {0.0, 0.0};
  const double s = std::max(m, 1.0) * 1e-10;
  if (std::fabs(z.second) < s) return {z.first, 0.0};
  if (std::fabs(z.first) < s) return {0.0, z.second};
  return z;
}

// The total order of doubles, in which −0.0 comes before +0.0.
uint64_t total_order_key(double x) {
  const auto bits = std::bit_cast<uint64_t>(x);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

bool root_less_c64(const C64& a, const C64& b) {
  const uint64_t ia = total_order_key(std::fabs(a.second));
  const uint64_t ib = total_order_key(std::fabs(b.second));
  if (ia != ib) return ia < ib;
  return total_order_key(a.first) < total_order_key(b.first);
}

Value root_value_c64(C64 z) {
  if (z.second == 0.0) return Value::from_f64(z.first);
  return Value::complex(z.first, z.second);
}

// ---------------------------------------------------------------------------
// Extended precision

struct MpcPair {
  MpfNum re;
  MpfNum im;
  explicit MpcPair(uint64_t p) : re(p), im(p) {}
};

bool less_p(const MpfNum& a, const MpfNum& b) { return mpfr_less_p(a.get(), b.get()) != 0; }

// The first of the largest; a NaN never replaces and is never replaced.
const MpfNum& mpf_max_of(const std::vector<MpfNum>& values) {
  const MpfNum* largest = &values.front();
  for (const MpfNum& v : values) {
    if (mpfr_greater_p(v.get(), largest->get())) largest = &v;
  }
  return *largest;
}

MpfNum tolerance_of(uint64_t prec) {
  MpfNum tol(64);
  mpfr_set_d(tol.get(), std::ldexp(1.0, 1 - int(prec)), MPFR_RNDN);
  return tol;
}

mp_size_t limbs_of(mpfr_prec_t bits) { return mp_size_t((bits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS); }

// MPFR's exponent range, read once: each read is a call into its
// thread-local state.
using ExponentRange = std::pair<mpfr_exp_t, mpfr_exp_t>;

// x·y into `out`, whose precision holds both factors' together, so the
// product is exact and equal to what mpfr_mul gives at any rounding. The
// limbs are multiplied directly: for numbers of a few limbs MPFR's general
// product (its checks, a temporary and a copy) costs several times the
// multiplication itself, and the iteration forms two dozen products per
// root and sweep. Zeros, infinities, NaNs, an exponent outside the current
// range and a destination without room for every limb of the product go
// to mpfr_mul.
void exact_product(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y, const ExponentRange& range) {
  const mp_size_t xn = limbs_of(mpfr_get_prec(x));
  const mp_size_t yn = limbs_of(mpfr_get_prec(y));
  const mp_size_t on = limbs_of(mpfr_get_prec(out));
  const bool fits = xn + yn <= on && mpfr_get_prec(x) + mpfr_get_prec(y) <= mpfr_get_prec(out);
  if (!fits || !mpfr_regular_p(x) || !mpfr_regular_p(y)) {
    mpfr_mul(out, x, y, MPFR_RNDN);
    return;
  }
  // Both significands lie in [1/2, 1), so their product lies in [1/4, 1):
  // at most one shift normalises it. The product fills the top limbs; the
  // limbs below it are zeros.
  mpfr_exp_t e = mpfr_get_exp(x) + mpfr_get_exp(y);
  auto* d = static_cast<mp_limb_t*>(mpfr_custom_get_significand(out));
  const auto* xd = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
  const auto* yd = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(y));
  mp_limb_t* top = d + (on - xn - yn);
  if (top != d) mpn_zero(d, on - xn - yn);
  limb_product(top, xd, size_t(xn), yd, size_t(yn));
  if ((d[on - 1] >> (GMP_NUMB_BITS - 1)) == 0) {
    // A one-bit shift of a few limbs, written out: GMP's call costs more.
    for (mp_size_t k = on - 1; k > 0; --k) d[k] = (d[k] << 1) | (d[k - 1] >> (GMP_NUMB_BITS - 1));
    d[0] <<= 1;
    --e;
  }
  if (e < range.first || e > range.second) {
    mpfr_mul(out, x, y, MPFR_RNDN);
    return;
  }
  const int sign = mpfr_signbit(x) == mpfr_signbit(y) ? 1 : -1;
  mpfr_custom_init_set(out, sign * MPFR_REGULAR_KIND, e, mpfr_get_prec(out), d);
}

// The numbers one run of the iteration works with, made once.
class Iteration {
 public:
  Iteration(size_t n, uint64_t wp, const MpfNum& tol)
      : wp_(wp),
        tol_(tol),
        stop_below_(rounded_root_bound(tol, wp)),
        range_(mpfr_get_emin(), mpfr_get_emax()),
        first_(2 * wp),
        second_(2 * wp),
        w_(wp),
        x_(wp),
        d_(wp),
        re_(wp),
        im_(wp),
        s_(wp + 10),
        a_(wp + 10),
        b_(wp + 10),
        s4_(wp + 4) {
    roots_.reserve(n);
    corrections_.reserve(n);
    squares_.reserve(n);
    for (size_t k = 0; k < n; ++k) {
      roots_.emplace_back(wp);
      corrections_.emplace_back(wp);
      mpfr_set_ui(corrections_.back().get(), 1, MPFR_RNDN);
      squares_.emplace_back(wp + 4);
    }
    rooted_.assign(n, true);
  }

  std::vector<MpcPair>& roots() { return roots_; }
  std::vector<MpfNum>& corrections() { return corrections_; }
  std::vector<MpcPair>& monic() { return monic_; }

  // a·b + c·d (or a·b − c·d) rounded once into `out`: the products are
  // exact in numbers as wide as both factors together. This is what
  // mpfr_fmma computes, without its unbounded intermediate numbers.
  void fused(mpfr_ptr out, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c, mpfr_srcptr d, bool subtract,
             mpfr_rnd_t rounding) {
    widen(first_, a, b);
    widen(second_, c, d);
    exact_product(first_.get(), a, b, range_);
    exact_product(second_.get(), c, d, range_);
    if (subtract) {
      mpfr_sub(out, first_.get(), second_.get(), rounding);
    } else {
      mpfr_add(out, first_.get(), second_.get(), rounding);
    }
  }

  // a² + c² rounded once into `out`.
  void squares(mpfr_ptr out, mpfr_srcptr a, mpfr_srcptr c, mpfr_rnd_t rounding) {
    widen(first_, a, a);
    widen(second_, c, c);
    exact_product(first_.get(), a, a, range_);
    exact_product(second_.get(), c, c, range_);
    mpfr_add(out, first_.get(), second_.get(), rounding);
  }

  // x / d into `out` (which may be x), rounded to out's precision; false,
  // with `out` unchanged, when d is zero.
  bool divide(const MpcPair& x, const MpcPair& d, MpcPair& out) {
    squares(s_.get(), d.re.get(), d.im.get(), MPFR_RNDZ);
    if (mpfr_zero_p(s_.get())) return false;
    fused(a_.get(), x.re.get(), d.re.get(), x.im.get(), d.im.get(), false, MPFR_RNDZ);
    fused(b_.get(), x.im.get(), d.re.get(), x.re.get(), d.im.get(), true, MPFR_RNDZ);
    mpfr_div(out.re.get(), a_.get(), s_.get(), MPFR_RNDN);
    mpfr_div(out.im.get(), b_.get(), s_.get(), MPFR_RNDN);
    return true;
  }

  // |z| at wp bits into `out`.
  void modulus(const MpcPair& z, MpfNum& out) {
    if (!has_two_parts(z)) {
      one_part_size(z, out);
      return;
    }
    squares(s4_.get(), z.re.get(), z.im.get(), MPFR_RNDZ);
    mpfr_sqrt(out.get(), s4_.get(), MPFR_RNDN);
  }

  // Whether every correction of the last sweep lies below the tolerance,
  // as the largest of them compared with it says: a NaN first stands for
  // the largest and is not below, a NaN later is passed over. A correction
  // whose square root is still to be taken is below the tolerance exactly
  // when the sum of squares under the root is below stop_below_
  // (rounded_root_bound).
  bool corrections_settled() const {
    for (size_t i = 0; i < corrections_.size(); ++i) {
      const mpfr_srcptr c = rooted_[i] ? corrections_[i].get() : squares_[i].get();
      if (mpfr_nan_p(c)) {
        if (i == 0) return false;
        continue;
      }
      if (!mpfr_less_p(c, rooted_[i] ? tol_.get() : stop_below_.get())) return false;
    }
    return true;
  }

  // Takes the square roots still owed, so that every correction is |x|.
  void root_corrections() {
    for (size_t i = 0; i < corrections_.size(); ++i) {
      if (!rooted_[i]) mpfr_sqrt(corrections_[i].get(), squares_[i].get(), MPFR_RNDN);
      rooted_[i] = true;
    }
  }

  // P(w) by Horner's rule into x_.
  void evaluate(const MpcPair& w) {
    size_t k = 1;
    if (leading_one_ && mpfr_regular_p(w.re.get()) && mpfr_regular_p(w.im.get())) {
      // 1·w is w exactly, whatever the rounding: the first step is a sum.
      mpfr_add(x_.re.get(), monic_[1].re.get(), w.re.get(), MPFR_RNDN);
      mpfr_add(x_.im.get(), monic_[1].im.get(), w.im.get(), MPFR_RNDN);
      k = 2;
    } else {
      mpfr_set(x_.re.get(), monic_[0].re.get(), MPFR_RNDN);
      mpfr_set(x_.im.get(), monic_[0].im.get(), MPFR_RNDN);
    }
    for (; k < monic_.size(); ++k) {
      fused(re_.get(), x_.re.get(), w.re.get(), x_.im.get(), w.im.get(), true, MPFR_RNDN);
      fused(im_.get(), x_.re.get(), w.im.get(), x_.im.get(), w.re.get(), false, MPFR_RNDN);
      mpfr_add(x_.re.get(), monic_[k].re.get(), re_.get(), MPFR_RNDN);
      mpfr_add(x_.im.get(), monic_[k].im.get(), im_.get(), MPFR_RNDN);
    }
  }

  // Whether the leading monic coefficient is exactly 1 + 0i.
  void note_leading_one() { leading_one_ = mpfr_cmp_ui(monic_[0].re.get(), 1) == 0 && mpfr_zero_p(monic_[0].im.get()); }

  // One sweep; false when the meter refused it.
  bool sweep() {
    const uint64_t product = mpf_work_units(MpfWork::Product, wp_, 0);
    const uint64_t row = (monic_.size() * horner_step_products + roots_.size() * mpc_quotient_products) * product;
    for (size_t i = 0; i < roots_.size(); ++i) {
      if (!meter_charge(row)) return false;
      const MpcPair& w = roots_[i];
      evaluate(w);
      for (size_t j = 0; j < roots_.size(); ++j) {
        if (j == i) continue;
        mpfr_sub(d_.re.get(), w.re.get(), roots_[j].re.get(), MPFR_RNDN);
        mpfr_sub(d_.im.get(), w.im.get(), roots_[j].im.get(), MPFR_RNDN);
        divide(x_, d_, x_);
      }
      mpfr_sub(w_.re.get(), w.re.get(), x_.re.get(), MPFR_RNDN);
      mpfr_sub(w_.im.get(), w.im.get(), x_.im.get(), MPFR_RNDN);
      mpfr_swap(roots_[i].re.get(), w_.re.get());
      mpfr_swap(roots_[i].im.get(), w_.im.get());
      note_correction(i);
    }
    return true;
  }

 private:
  static bool has_two_parts(const MpcPair& z) { return !mpfr_zero_p(z.re.get()) && !mpfr_zero_p(z.im.get()); }

  // |z| of a z with a zero part: the other part's size, exactly.
  static void one_part_size(const MpcPair& z, MpfNum& out) {
    mpfr_abs(out.get(), mpfr_zero_p(z.im.get()) ? z.re.get() : z.im.get(), MPFR_RNDN);
  }

  // The size of the correction x_ of root i, the square root of its sum of
  // squares left until the stopping rule cannot do without it: a sweep
  // then costs no square root, and the run one per root at its end.
  void note_correction(size_t i) {
    rooted_[i] = !has_two_parts(x_);
    if (rooted_[i]) {
      one_part_size(x_, corrections_[i]);
      return;
    }
    squares(squares_[i].get(), x_.re.get(), x_.im.get(), MPFR_RNDZ);
  }

  // Room for every limb of x·y, so that exact_product forms it directly;
  // a product held wider is the same number.
  static void widen(MpfNum& product, mpfr_srcptr x, mpfr_srcptr y) {
    const mpfr_prec_t bits = (limbs_of(mpfr_get_prec(x)) + limbs_of(mpfr_get_prec(y))) * GMP_NUMB_BITS;
    if (mpfr_get_prec(product.get()) < bits) mpfr_set_prec(product.get(), bits);
  }

  uint64_t wp_;
  const MpfNum& tol_;
  MpfNum stop_below_;
  ExponentRange range_;
  bool leading_one_ = false;
  MpfNum first_;
  MpfNum second_;
  std::vector<MpcPair> monic_;
  std::vector<MpcPair> roots_;
  std::vector<MpfNum> corrections_;
  // Per root, the sum of squares under its correction's square root, and
  // whether that root has been taken (corrections_ holds |x|).
  std::vector<MpfNum> squares_;
  std::vector<bool> rooted_;
  MpcPair w_;
  MpcPair x_;
  MpcPair d_;
  MpfNum re_;
  MpfNum im_;
  MpfNum s_;
  MpfNum a_;
  MpfNum b_;
  MpfNum s4_;
};

bool is_exact_one(const MpcItem& c) {
  return mpfr_number_p(c.re.get()) && mpfr_cmp_ui(c.re.get(), 1) == 0 && mpfr_zero_p(c.im.get());
}

// x held exactly at `wp` bits, or at its own precision when that is more.
// Sums of numbers of one precision take MPFR's shorter road, and the
// iteration's numbers are of wp bits.
MpfNum widened(const MpfNum& x, uint64_t wp) {
  MpfNum out(std::max(wp, x.precision()));
  mpfr_set(out.get(), x.get(), MPFR_RNDN);
  return out;
}

// The coefficients divided by the leading one at wp bits; unrounded when
// the leading one is exactly 1.
Result<void> make_monic(std::span<const MpcItem> coefficients, uint64_t wp, Iteration& iteration) {
  std::vector<MpcPair>& monic = iteration.monic();
  const MpcItem& lead = coefficients.front();
  if (is_exact_one(lead)) {
    for (const MpcItem& c : coefficients) {
      MpcPair m(MPFR_PREC_MIN);
      m.re = widened(c.re, wp);
      m.im = widened(c.im, wp);
      monic.push_back(std::move(m));
    }
    return {};
  }
  if (lead.flag) {
    MpcPair divisor(MPFR_PREC_MIN);
    divisor.re = lead.re;
    divisor.im = lead.im;
    for (const MpcItem& c : coefficients) {
      MpcPair dividend(MPFR_PREC_MIN);
      dividend.re = c.re;
      dividend.im = c.im;
      MpcPair m(wp);
      if (!iteration.divide(dividend, divisor, m)) return error_zero_division();
      monic.push_back(std::move(m));
    }
    return {};
  }
  if (mpfr_zero_p(lead.re.get())) return error_zero_division();
  for (const MpcItem& c : coefficients) {
    MpcPair m(wp);
    mpfr_div(m.re.get(), c.re.get(), lead.re.get(), MPFR_RNDN);
    if (c.flag) mpfr_div(m.im.get(), c.im.get(), lead.re.get(), MPFR_RNDN);
    monic.push_back(std::move(m));
  }
  return {};
}

// z_k = (0.4 + 0.9i)^k in doubles, held exactly.
void set_starting_points(std::vector<MpcPair>& roots) {
  for (size_t k = 0; k < roots.size(); ++k) {
    auto u = cplx_pow({0.4, 0.9}, {double(k), 0.0});
    const C64 start = u ? *u : C64{1.0, 0.0};
    mpfr_set_d(roots[k].re.get(), start.first, MPFR_RNDN);
    mpfr_set_d(roots[k].im.get(), start.second, MPFR_RNDN);
  }
}

struct Root {
  MpfNum re;
  MpfNum im;
  bool real = false;
};

// Parts below the tolerance become exact zeros; a root whose imaginary
// part goes is real.
Root cleaned(MpcPair& z, const MpfNum& tol, Iteration& iteration, uint64_t wp) {
  MpfNum size(wp);
  iteration.modulus(z, size);
  Root root{std::move(z.re), std::move(z.im), false};
  if (less_p(size, tol)) {
    mpfr_set_zero(root.re.get(), 1);
    mpfr_set_zero(root.im.get(), 1);
    root.real = true;
    return root;
  }
  mpfr_abs(size.get(), root.im.get(), MPFR_RNDN);
  if (less_p(size, tol)) {
    mpfr_set_zero(root.im.get(), 1);
    root.real = true;
    return root;
  }
  mpfr_abs(size.get(), root.re.get(), MPFR_RNDN);
  if (less_p(size, tol)) mpfr_set_zero(root.re.get(), 1);
  return root;
}

// By |imaginary part|, then by real part; unordered counts as equal.
bool mpf_root_less(const Root& a, const Root& b) {
  const bool ordered = !mpfr_nan_p(a.im.get()) && !mpfr_nan_p(b.im.get());
  if (ordered) {
    const int by_im = mpfr_cmpabs(a.im.get(), b.im.get());
    if (by_im != 0) return by_im < 0;
  }
  return mpfr_less_p(a.re.get(), b.re.get()) != 0;
}

Value root_value(const Root& root, uint64_t prec) {
  if (root.real) return mpf_result(mpf_round_to_prec(root.re, prec));
  const double re = mpf_to_f64(mpf_round_to_prec(root.re, prec));
  const double im = mpf_to_f64(mpf_round_to_prec(root.im, prec));
  return Value::complex(re, im);
}

// A coefficient as an MpcItem, or nothing when it is not a number.
std::optional<MpcItem> coefficient_item(const Value& c) {
  if (c.is(Kind::Complex)) {
    MpcItem item{MpfNum(64), MpfNum(64), true};
    mpfr_set_d(item.re.get(), c.re(), MPFR_RNDN);
    mpfr_set_d(item.im.get(), c.im(), MPFR_RNDN);
    return item;
  }
  std::optional<MpfNum> re = mpf_from_value(c);
  if (!re) return std::nullopt;
  MpfNum im(re->precision());
  return MpcItem{std::move(*re), std::move(im), false};
}

}  // namespace

PyResult mpf_polyroots_f64(std::span<const Value> coeffs, int64_t maxsteps, bool error) {
  std::vector<C64> c;
  for (const Value& v : coeffs) {
    if (v.is(Kind::Complex)) {
      c.emplace_back(v.re(), v.im());
      continue;
    }
    auto x = value_to_float(v);
    if (!x) return Fail(x.error());
    c.emplace_back(*x, 0.0);
  }
  if (c.size() < 2) return value_list({});
  if (c[0].first == 0.0 && c[0].second == 0.0) return error_zero_polynomial();
  std::vector<C64> monic;
  double largest = 1.0;
  for (const C64& ck : c) {
    monic.push_back(c64_div(ck, c[0]));
    const double size = std::hypot(monic.back().first, monic.back().second);
    if (size > largest) largest = size;
  }
  const double tol = 1e-15 * largest;
  const size_t n = c.size() - 1;
  std::vector<C64> roots;
  C64 z{1.0, 0.0};
  for (size_t k = 0; k < n; ++k) {
    roots.push_back(z);
    z = {0.4 * z.first - 0.9 * z.second, 0.9 * z.first + 0.4 * z.second};
  }
  std::vector<double> corrections(n, 1.0);
  const uint64_t limit = sweep_limit(maxsteps);
  for (uint64_t sweep = 0; sweep < limit && !(largest_correction(corrections, 0.0) < tol); ++sweep) {
    if (!sweep_c64(monic, roots, corrections)) return error_work_limit();
  }
  for (C64& root : roots) {
    if (!charge_c64(6 * monic.size())) return error_work_limit();
    root = polished(monic, root);
  }
  if (!std::ranges::all_of(roots, c64_finite)) return error_unsupported("polyroots did not converge");
  for (C64& root : roots) root = cleaned_c64(root);
  std::ranges::stable_sort(roots, root_less_c64);
  std::vector<Value> values;
  for (const C64& root : roots) values.push_back(root_value_c64(root));
  Value list = value_list(std::move(values));
  if (!error) return list;
  const double estimate = largest_correction(corrections, std::ldexp(1.0, -52));
  return value_tuple({std::move(list), Value::from_f64(estimate)});
}

std::optional<PyResult> mpf_polyroots(std::span<const Value> coeffs, uint64_t maxsteps, uint64_t extraprec,
                                      bool error) {
  if (extraprec >= 4097 || maxsteps >= 100001) return std::nullopt;
  const uint64_t prec = mpf_precision();
  uint64_t wp = 0;
  if (__builtin_add_overflow(prec, extraprec, &wp)) return std::nullopt;
  std::vector<MpcItem> items;
  for (const Value& c : coeffs) {
    std::optional<MpcItem> item = coefficient_item(c);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
  }
  if (items.empty()) return PyResult(error_zero_polynomial());
  if (items.size() == 1) {
    const bool zero = mpfr_zero_p(items[0].re.get()) && mpfr_zero_p(items[0].im.get());
    if (zero) return PyResult(error_zero_polynomial());
    return PyResult(value_list({}));
  }
  if (prec > 1000) return std::nullopt;
  return mpf_polyroots_core(prec, items, wp, maxsteps, error);
}

PyResult mpf_polyroots_core(uint64_t prec, std::span<const MpcItem> coefficients, uint64_t wp, uint64_t maxsteps,
                            bool error) {
  const size_t n = coefficients.size() - 1;
  const MpfNum tol = tolerance_of(prec);
  Iteration iteration(n, wp, tol);
  if (auto monic = make_monic(coefficients, wp, iteration); !monic) return Fail(monic.error());
  iteration.note_leading_one();
  set_starting_points(iteration.roots());
  for (uint64_t step = 0; step < maxsteps; ++step) {
    if (iteration.corrections_settled()) break;
    if (!iteration.sweep()) return error_work_limit();
  }
  iteration.root_corrections();
  const MpfNum& largest = mpf_max_of(iteration.corrections());
  const bool converged = less_p(largest, tol) || mpfr_unordered_p(largest.get(), tol.get());
  if (!converged) return error_other("NoConvergence");
  std::vector<Root> roots;
  for (MpcPair& z : iteration.roots()) roots.push_back(cleaned(z, tol, iteration, wp));
  std::ranges::stable_sort(roots, mpf_root_less);
  std::vector<Value> values;
  for (const Root& root : roots) values.push_back(root_value(root, prec));
  Value list = value_list(std::move(values));
  if (!error) return list;
  MpfNum estimate = largest;
  if (mpfr_greater_p(tol.get(), estimate.get())) estimate = tol;
  return value_tuple({std::move(list), mpf_result(mpf_round_to_prec(estimate, prec))});
}

// The midpoint between the bound, a power of two, and the number of
// `precision` bits below it, squared: a square root rounded to nearest
// comes out below the bound exactly when it is taken of a number below
// this square, since at the midpoint itself the tie goes to the bound,
// whose significand is the even one. Exact at 2·(precision + 1) bits.
MpfNum rounded_root_bound(const MpfNum& bound, uint64_t precision) {
  MpfNum step(2);
  mpfr_set_ui_2exp(step.get(), 1, -mpfr_exp_t(precision + 1), MPFR_RNDN);
  MpfNum midpoint(precision + 1);
  mpfr_ui_sub(midpoint.get(), 1, step.get(), MPFR_RNDN);
  mpfr_mul(midpoint.get(), midpoint.get(), bound.get(), MPFR_RNDN);
  MpfNum square(2 * (precision + 1));
  mpfr_sqr(square.get(), midpoint.get(), MPFR_RNDN);
  return square;
}

}  // namespace qo
