// The Durand–Kerner (Weierstrass) iteration in MPFR arithmetic.
//
// Every complex product forms its partial products exactly and rounds once
// (mpfr_fmma/fmms), sums inside a complex quotient are kept 10 bits wider
// and truncated, so the quotient's two divisions are the only roundings
// that reach the working precision. Corrections are compared with the
// tolerance before each sweep; a run whose largest correction is NaN is
// taken as converged and its roots returned as computed, as the reference
// root finder does. Parts below the tolerance are cleaned to exact zeros
// before the roots are ordered and rounded, first to the caller's precision
// and then to doubles, the two roundings a real root meets on its way out.
#include "helpers/rootfind.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessary {

namespace {

// One MPFR number of a fixed precision.
class Big {
 public:
  explicit Big(mpfr_prec_t precision) { mpfr_init2(x_, precision); mpfr_set_zero(x_, 1); }
  Big(const Big& other) {
    mpfr_init2(x_, mpfr_get_prec(other.x_));
    mpfr_set(x_, other.x_, MPFR_RNDN);
  }
  Big& operator=(const Big& other) {
    if (this == &other) return *this;
    mpfr_set_prec(x_, mpfr_get_prec(other.x_));
    mpfr_set(x_, other.x_, MPFR_RNDN);
    return *this;
  }
  ~Big() { mpfr_clear(x_); }
  mpfr_ptr get() { return x_; }
  mpfr_srcptr get() const { return x_; }

 private:
  mpfr_t x_;
};

struct BigComplex {
  Big re;
  Big im;
  explicit BigComplex(mpfr_prec_t precision) : re(precision), im(precision) {}
};

struct Root {
  BigComplex z;
  bool real = false;
};

// x / d at `p` bits, or nothing when d is 0.
bool big_div(BigComplex& x, const BigComplex& d, mpfr_prec_t p) {
  Big s(p + 10);
  mpfr_fmma(s.get(), d.re.get(), d.re.get(), d.im.get(), d.im.get(), MPFR_RNDZ);
  if (mpfr_zero_p(s.get())) return false;
  Big a(p + 10);
  Big b(p + 10);
  mpfr_fmma(a.get(), x.re.get(), d.re.get(), x.im.get(), d.im.get(), MPFR_RNDZ);
  mpfr_fmms(b.get(), x.im.get(), d.re.get(), x.re.get(), d.im.get(), MPFR_RNDZ);
  mpfr_div(x.re.get(), a.get(), s.get(), MPFR_RNDN);
  mpfr_div(x.im.get(), b.get(), s.get(), MPFR_RNDN);
  return true;
}

// |z| at `p` bits; a part that is zero leaves the other's magnitude.
Big big_abs(const BigComplex& z, mpfr_prec_t p) {
  Big out(p);
  if (mpfr_zero_p(z.im.get())) {
    mpfr_abs(out.get(), z.re.get(), MPFR_RNDN);
    return out;
  }
  if (mpfr_zero_p(z.re.get())) {
    mpfr_abs(out.get(), z.im.get(), MPFR_RNDN);
    return out;
  }
  Big s(p + 4);
  mpfr_fmma(s.get(), z.re.get(), z.re.get(), z.im.get(), z.im.get(), MPFR_RNDZ);
  mpfr_sqrt(out.get(), s.get(), MPFR_RNDN);
  return out;
}

// The first of the largest; a NaN never replaces and is never replaced.
const Big& big_max(const std::vector<Big>& values) {
  const Big* largest = &values.front();
  for (const Big& v : values) {
    if (mpfr_greater_p(v.get(), largest->get())) largest = &v;
  }
  return *largest;
}

// P(w) of the monic coefficients by Horner's rule at `p` bits.
BigComplex horner(const std::vector<BigComplex>& monic, const BigComplex& w, mpfr_prec_t p) {
  BigComplex acc(p);
  mpfr_set(acc.re.get(), monic[0].re.get(), MPFR_RNDN);
  mpfr_set(acc.im.get(), monic[0].im.get(), MPFR_RNDN);
  Big re(p);
  Big im(p);
  for (size_t k = 1; k < monic.size(); ++k) {
    mpfr_fmms(re.get(), acc.re.get(), w.re.get(), acc.im.get(), w.im.get(), MPFR_RNDN);
    mpfr_fmma(im.get(), acc.re.get(), w.im.get(), acc.im.get(), w.re.get(), MPFR_RNDN);
    mpfr_add(acc.re.get(), monic[k].re.get(), re.get(), MPFR_RNDN);
    mpfr_add(acc.im.get(), monic[k].im.get(), im.get(), MPFR_RNDN);
  }
  return acc;
}

// One sweep over every root, each new root stored at once for the next.
void sweep(const std::vector<BigComplex>& monic, std::vector<BigComplex>& roots, std::vector<Big>& corrections,
           mpfr_prec_t p) {
  for (size_t i = 0; i < roots.size(); ++i) {
    BigComplex w = roots[i];
    BigComplex x = horner(monic, w, p);
    BigComplex d(p);
    for (size_t j = 0; j < roots.size(); ++j) {
      if (j == i) continue;
      mpfr_sub(d.re.get(), w.re.get(), roots[j].re.get(), MPFR_RNDN);
      mpfr_sub(d.im.get(), w.im.get(), roots[j].im.get(), MPFR_RNDN);
      BigComplex quotient = x;
      if (big_div(quotient, d, p)) x = std::move(quotient);
    }
    mpfr_sub(roots[i].re.get(), w.re.get(), x.re.get(), MPFR_RNDN);
    mpfr_sub(roots[i].im.get(), w.im.get(), x.im.get(), MPFR_RNDN);
    corrections[i] = big_abs(x, p);
  }
}

// The coefficients divided by the leading one; unrounded when it is 1.
qo::Result<std::vector<BigComplex>> monic_of(const std::vector<Big>& coefficients, mpfr_prec_t p) {
  const Big& lead = coefficients.front();
  if (mpfr_zero_p(lead.get())) return qo::error_zero_division();
  const bool unit = mpfr_cmp_ui(lead.get(), 1) == 0;
  std::vector<BigComplex> monic;
  for (const Big& c : coefficients) {
    BigComplex m(unit ? mpfr_get_prec(c.get()) : p);
    if (unit) {
      mpfr_set(m.re.get(), c.get(), MPFR_RNDN);
    } else {
      mpfr_div(m.re.get(), c.get(), lead.get(), MPFR_RNDN);
    }
    monic.push_back(std::move(m));
  }
  return monic;
}

// (0.4 + 0.9i)^k in doubles, held exactly in numbers of `p` bits, the
// precision the iteration stores its roots at.
std::vector<BigComplex> starting_points(size_t n, mpfr_prec_t p) {
  std::vector<BigComplex> roots;
  for (size_t k = 0; k < n; ++k) {
    auto u = qo::cplx_pow({0.4, 0.9}, {double(k), 0.0});
    std::pair<double, double> start = u ? *u : std::pair{1.0, 0.0};
    BigComplex z(p);
    mpfr_set_d(z.re.get(), start.first, MPFR_RNDN);
    mpfr_set_d(z.im.get(), start.second, MPFR_RNDN);
    roots.push_back(std::move(z));
  }
  return roots;
}

bool below(const Big& v, const Big& tolerance) { return mpfr_less_p(v.get(), tolerance.get()); }

// Parts smaller than the tolerance become exact zeros.
Root cleaned(BigComplex z, const Big& tolerance, mpfr_prec_t p) {
  if (below(big_abs(z, p), tolerance)) {
    mpfr_set_zero(z.re.get(), 1);
    mpfr_set_zero(z.im.get(), 1);
    return {std::move(z), true};
  }
  Big im_size(p);
  mpfr_abs(im_size.get(), z.im.get(), MPFR_RNDN);
  if (below(im_size, tolerance)) {
    mpfr_set_zero(z.im.get(), 1);
    return {std::move(z), true};
  }
  Big re_size(p);
  mpfr_abs(re_size.get(), z.re.get(), MPFR_RNDN);
  if (below(re_size, tolerance)) mpfr_set_zero(z.re.get(), 1);
  return {std::move(z), false};
}

// By |imaginary part|, then by real part; NaN compares as equal.
bool root_less(const Root& a, const Root& b) {
  const int by_im = mpfr_cmpabs(a.z.im.get(), b.z.im.get());
  const bool ordered = !mpfr_nan_p(a.z.im.get()) && !mpfr_nan_p(b.z.im.get());
  if (ordered && by_im != 0) return by_im < 0;
  return mpfr_less_p(a.z.re.get(), b.z.re.get());
}

// A part rounded to the caller's precision, then to the nearest double.
double rounded_part(const Big& part, mpfr_prec_t precision) {
  Big r(precision);
  mpfr_set(r.get(), part.get(), MPFR_RNDN);
  return mpfr_get_d(r.get(), MPFR_RNDN) + 0.0;
}

qo::Value root_value(const Root& root, mpfr_prec_t precision) {
  const double re = rounded_part(root.z.re, precision);
  if (root.real) return qo::value_float(re);
  return qo::value_complex(re, rounded_part(root.z.im, precision));
}

}  // namespace

qo::PyResult proc_polyroots_extended(const std::vector<std::string>& coefficients, long precision, long extra_bits,
                                     int max_sweeps) {
  const mpfr_prec_t wp = precision + extra_bits;
  std::vector<Big> read;
  for (const std::string& text : coefficients) {
    Big c(precision);
    if (mpfr_set_str(c.get(), text.c_str(), 10, MPFR_RNDN) != 0 && !mpfr_number_p(c.get()))
      return qo::error_value("cannot read the coefficient " + text);
    read.push_back(std::move(c));
  }
  if (read.size() < 2) return qo::value_list({});
  auto monic = monic_of(read, wp);
  if (!monic) return std::unexpected(std::move(monic.error()));
  Big tolerance(64);
  mpfr_set_d(tolerance.get(), std::ldexp(1.0, int(1 - precision)), MPFR_RNDN);
  std::vector<BigComplex> roots = starting_points(read.size() - 1, wp);
  std::vector<Big> corrections(roots.size(), Big(wp));
  for (Big& e : corrections) mpfr_set_ui(e.get(), 1, MPFR_RNDN);
  for (int step = 0; step < max_sweeps && !below(big_max(corrections), tolerance); ++step) {
    sweep(*monic, roots, corrections, wp);
  }
  const Big& largest = big_max(corrections);
  if (!below(largest, tolerance) && !mpfr_nan_p(largest.get())) return qo::error_other("NoConvergence");
  std::vector<Root> cleaned_roots;
  for (BigComplex& z : roots) cleaned_roots.push_back(cleaned(std::move(z), tolerance, wp));
  std::ranges::stable_sort(cleaned_roots, root_less);
  std::vector<qo::Value> values;
  for (const Root& root : cleaned_roots) values.push_back(root_value(root, precision));
  return qo::value_list(std::move(values));
}

}  // namespace tessary
