// The roots of a real polynomial of low degree from its exact coefficients.
//
// The runtime's iteration stops unconverged for two reasons, and this road
// removes both. A repeated root converges only linearly and no further than
// the cube or fourth root of the working precision, so the polynomial is
// split exactly, over the rationals of its decimal coefficients, into
// square-free factors (Yun's decomposition): each factor has simple roots
// and each root is repeated by its factor's multiplicity, so (x − 1)³ gives
// 1 three times, exactly. And the runtime's iteration starts every root near
// the unit circle and measures its corrections absolutely, so a root near
// 1e100 can never settle and one near 6e300 beside roots near 1 is reached
// only after hundreds of sweeps. Here each factor's iteration starts from
// the Newton polygon of its coefficients (as many starting points on a
// circle of radius 2^k as the polygon's edge of slope −k spans, which is
// where the roots' sizes lie), and a root counts as settled when its last
// correction is small beside the root itself. The numbers are MPFR's, whose
// exponent range holds 1e±600 and more, so no balancing of the coefficients
// is needed: only their relative rounding matters, and the square-free
// factors' simple roots are insensitive to it at these precisions.
//
// Every run is bounded: at most two precisions with a fixed number of
// sweeps each, for a polynomial of degree at most four.
#include "helpers/rootfind.h"

#include <mpfr.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "helpers/helpers.h"
#include "qo/runtime/mpf.h"
#include "qo/symbolic/poly.h"

namespace tessary {

namespace {

using qo::ExactRational;
using qo::MpfNum;

// Working precisions in bits, tried in turn: the first settles every
// square-free factor whose roots are not clustered within about 2^-60 of
// each other; the second is the reserve for such clusters.
constexpr mpfr_prec_t kPrecisions[] = {256, 1024};
// Sweeps per precision. From the Newton polygon's starting points a
// square-free factor of degree four settles in a few dozen.
constexpr int kSweepLimit = 150;
// Sweeps after the corrections first fall below 2^(−wp/2): the iteration
// converges quadratically, so two more reach the working precision.
constexpr int kPolishingSweeps = 2;

constexpr std::string_view kUnsettled =
    "the roots could not be told apart: they lie too close together for the working precision";

struct MpComplex {
  MpfNum re;
  MpfNum im;
  explicit MpComplex(mpfr_prec_t bits) : re(uint64_t(bits)), im(uint64_t(bits)) {}
};

// The exact rational of a finite real number's decimal text (the text is
// repr's shortest digits for a Float, so 0.1 is one tenth).
std::optional<ExactRational> exact_rational(const qo::Value& c) {
  if (c.is(qo::Kind::Float)) {
    qo::PyResult fraction = proc_exact_fraction(c);
    if (!fraction || !fraction->is(qo::Kind::Fraction)) return std::nullopt;
    return fraction->fraction();
  }
  std::optional<qo::ExactInt> n = qo::value_to_int(c);
  if (!n) return std::nullopt;
  return ExactRational(*n);
}

// log2 |q| for q ≠ 0, in double accuracy: ample for placing starting points.
double log2_size(const ExactRational& q) {
  MpfNum x(64);
  mpfr_set_q(x.get(), q.get_mpq_t(), MPFR_RNDN);
  long exponent = 0;
  const double mantissa = mpfr_get_d_2exp(&exponent, x.get(), MPFR_RNDN);
  return double(exponent) + std::log2(std::fabs(mantissa));
}

// 2^log2_radius · (cos θ + i sin θ) at `bits`, the radius's exponent kept
// apart from its fraction so that no double overflows.
MpComplex point_on_circle(double log2_radius, double angle, mpfr_prec_t bits) {
  const double whole = std::floor(log2_radius);
  const double fraction = std::exp2(log2_radius - whole);
  MpComplex z(bits);
  mpfr_set_d(z.re.get(), fraction * std::cos(angle), MPFR_RNDN);
  mpfr_set_d(z.im.get(), fraction * std::sin(angle), MPFR_RNDN);
  mpfr_mul_2si(z.re.get(), z.re.get(), long(whole), MPFR_RNDN);
  mpfr_mul_2si(z.im.get(), z.im.get(), long(whole), MPFR_RNDN);
  return z;
}

// The starting points from the upper convex hull of the points
// (i, log2 |p_i|), lowest degree first, p_0 and the leading coefficient not
// 0: an edge from i to j stands for j − i roots of size about
// (|p_i| / |p_j|)^(1/(j − i)). The angles are spread round each circle and
// turned away from the real axis, so no two points coincide and none sits
// on a line of symmetry of a real polynomial.
std::vector<MpComplex> newton_polygon_starts(const qo::PolyCoeffs& p, mpfr_prec_t bits) {
  const size_t n = p.size() - 1;
  std::vector<double> height(p.size(), 0.0);
  std::vector<size_t> hull;
  for (size_t i = 0; i <= n; ++i) {
    if (p[i] == 0) continue;
    height[i] = log2_size(p[i]);
    while (hull.size() >= 2) {
      const size_t a = hull[hull.size() - 2];
      const size_t b = hull.back();
      // b lies on or below the line from a to i: not a corner of the hull.
      const double lifted = (height[b] - height[a]) * double(i - a);
      if (lifted > (height[i] - height[a]) * double(b - a)) break;
      hull.pop_back();
    }
    hull.push_back(i);
  }
  std::vector<MpComplex> starts;
  constexpr double kTurn = 0.7;
  for (size_t e = 0; e + 1 < hull.size(); ++e) {
    const size_t count = hull[e + 1] - hull[e];
    const double log2_radius = (height[hull[e]] - height[hull[e + 1]]) / double(count);
    for (size_t t = 0; t < count; ++t) {
      const double angle = 2.0 * std::numbers::pi * (double(t) / double(count) + double(hull[e]) / double(n)) + kTurn;
      starts.push_back(point_on_circle(log2_radius, angle, bits));
    }
  }
  return starts;
}

// The Durand–Kerner (Weierstrass) iteration on one monic square-free
// polynomial at a fixed precision, with the scratch numbers it needs made
// once. Each root is corrected by p(z_i) / Π(z_i − z_j) and stored at once,
// so later roots of the same sweep already use it.
class Weierstrass {
 public:
  Weierstrass(const qo::PolyCoeffs& monic, mpfr_prec_t bits)
      : value_(bits), difference_(bits), scratch_(bits), product_(bits), size_(bits), tolerance_(64) {
    for (const ExactRational& c : monic) {
      MpfNum m{static_cast<uint64_t>(bits)};
      mpfr_set_q(m.get(), c.get_mpq_t(), MPFR_RNDN);
      coefficients_.push_back(std::move(m));
    }
    mpfr_set_ui_2exp(tolerance_.get(), 1, -long(bits / 2), MPFR_RNDN);
  }

  // Whether the roots settle within the sweep limit; `roots` holds the
  // last iterates either way.
  bool settle(std::vector<MpComplex>& roots) {
    for (int sweep = 0; sweep < kSweepLimit; ++sweep) {
      if (!sweep_once(roots)) continue;
      for (int polish = 0; polish < kPolishingSweeps; ++polish) sweep_once(roots);
      return true;
    }
    return false;
  }

 private:
  // One sweep; true when every correction was below the tolerance beside
  // its root.
  bool sweep_once(std::vector<MpComplex>& roots) {
    bool settled = true;
    for (size_t i = 0; i < roots.size(); ++i) {
      evaluate(roots[i]);
      for (size_t j = 0; j < roots.size(); ++j) {
        if (j == i) continue;
        mpfr_sub(difference_.re.get(), roots[i].re.get(), roots[j].re.get(), MPFR_RNDN);
        mpfr_sub(difference_.im.get(), roots[i].im.get(), roots[j].im.get(), MPFR_RNDN);
        if (!divide_value_by_difference()) return false;
      }
      mpfr_sub(roots[i].re.get(), roots[i].re.get(), value_.re.get(), MPFR_RNDN);
      mpfr_sub(roots[i].im.get(), roots[i].im.get(), value_.im.get(), MPFR_RNDN);
      if (!small_beside(value_, roots[i])) settled = false;
    }
    return settled;
  }

  // p(z) by Horner's rule into value_.
  void evaluate(const MpComplex& z) {
    const size_t n = coefficients_.size() - 1;
    mpfr_set(value_.re.get(), coefficients_[n].get(), MPFR_RNDN);
    mpfr_set_zero(value_.im.get(), 1);
    for (size_t k = n; k-- > 0;) {
      multiply_value_by(z);
      mpfr_add(value_.re.get(), value_.re.get(), coefficients_[k].get(), MPFR_RNDN);
    }
  }

  // value_ ← value_ · z.
  void multiply_value_by(const MpComplex& z) {
    mpfr_mul(product_.re.get(), value_.re.get(), z.re.get(), MPFR_RNDN);
    mpfr_mul(scratch_.re.get(), value_.im.get(), z.im.get(), MPFR_RNDN);
    mpfr_mul(product_.im.get(), value_.re.get(), z.im.get(), MPFR_RNDN);
    mpfr_mul(scratch_.im.get(), value_.im.get(), z.re.get(), MPFR_RNDN);
    mpfr_sub(value_.re.get(), product_.re.get(), scratch_.re.get(), MPFR_RNDN);
    mpfr_add(value_.im.get(), product_.im.get(), scratch_.im.get(), MPFR_RNDN);
  }

  // value_ ← value_ / difference_; false when two iterates coincide.
  bool divide_value_by_difference() {
    mpfr_sqr(size_.re.get(), difference_.re.get(), MPFR_RNDN);
    mpfr_sqr(size_.im.get(), difference_.im.get(), MPFR_RNDN);
    mpfr_add(size_.re.get(), size_.re.get(), size_.im.get(), MPFR_RNDN);
    if (mpfr_zero_p(size_.re.get())) return false;
    mpfr_mul(product_.re.get(), value_.re.get(), difference_.re.get(), MPFR_RNDN);
    mpfr_mul(scratch_.re.get(), value_.im.get(), difference_.im.get(), MPFR_RNDN);
    mpfr_mul(product_.im.get(), value_.im.get(), difference_.re.get(), MPFR_RNDN);
    mpfr_mul(scratch_.im.get(), value_.re.get(), difference_.im.get(), MPFR_RNDN);
    mpfr_add(product_.re.get(), product_.re.get(), scratch_.re.get(), MPFR_RNDN);
    mpfr_sub(product_.im.get(), product_.im.get(), scratch_.im.get(), MPFR_RNDN);
    mpfr_div(value_.re.get(), product_.re.get(), size_.re.get(), MPFR_RNDN);
    mpfr_div(value_.im.get(), product_.im.get(), size_.re.get(), MPFR_RNDN);
    return true;
  }

  // |correction| < 2^(−wp/2) · |root|, compared as squares; false for a
  // correction that is not a number.
  bool small_beside(const MpComplex& correction, const MpComplex& root) {
    mpfr_hypot(size_.re.get(), correction.re.get(), correction.im.get(), MPFR_RNDN);
    mpfr_hypot(size_.im.get(), root.re.get(), root.im.get(), MPFR_RNDN);
    mpfr_mul(size_.im.get(), size_.im.get(), tolerance_.get(), MPFR_RNDN);
    return mpfr_less_p(size_.re.get(), size_.im.get()) != 0;
  }

  std::vector<MpfNum> coefficients_;  // lowest degree first, the last 1
  MpComplex value_;
  MpComplex difference_;
  MpComplex scratch_;
  MpComplex product_;
  MpComplex size_;
  MpfNum tolerance_;
};

// A part below 2^(−wp/2) of the root's size is rounding left by the
// iteration: it becomes an exact +0, so a real root is real and a root on
// the imaginary axis has the real part 0.
void clear_negligible_parts(MpComplex& z, mpfr_prec_t bits) {
  MpfNum bound(64);
  mpfr_hypot(bound.get(), z.re.get(), z.im.get(), MPFR_RNDN);
  mpfr_mul_2si(bound.get(), bound.get(), -long(bits / 2), MPFR_RNDN);
  if (mpfr_cmpabs(z.im.get(), bound.get()) < 0) mpfr_set_zero(z.im.get(), 1);
  if (mpfr_cmpabs(z.re.get(), bound.get()) < 0) mpfr_set_zero(z.re.get(), 1);
}

// The simple roots of a monic square-free polynomial of degree at least 2
// with a non-zero constant term, or nothing when they do not settle.
std::optional<std::vector<MpComplex>> iterated_roots(const qo::PolyCoeffs& monic) {
  for (mpfr_prec_t bits : kPrecisions) {
    std::vector<MpComplex> roots = newton_polygon_starts(monic, bits);
    Weierstrass iteration(monic, bits);
    if (!iteration.settle(roots)) continue;
    for (MpComplex& z : roots) clear_negligible_parts(z, bits);
    return roots;
  }
  return std::nullopt;
}

// The roots of one monic square-free factor, lowest degree first. Its root
// at 0, if any, and a linear factor's root are exact rationals, rounded
// once to doubles' precision.
std::optional<std::vector<MpComplex>> square_free_roots(qo::PolyCoeffs monic) {
  std::vector<MpComplex> roots;
  if (monic.front() == 0) {
    roots.emplace_back(mpfr_prec_t(53));
    monic.erase(monic.begin());
  }
  if (monic.size() == 2) {
    MpComplex z(53);
    const ExactRational root = -monic[0];
    mpfr_set_q(z.re.get(), root.get_mpq_t(), MPFR_RNDN);
    roots.push_back(std::move(z));
    return roots;
  }
  if (monic.size() < 2) return roots;
  std::optional<std::vector<MpComplex>> iterated = iterated_roots(monic);
  if (!iterated) return std::nullopt;
  for (MpComplex& z : *iterated) roots.push_back(std::move(z));
  return roots;
}

// A root as a Complex of two doubles, or nothing when a part is beyond
// their range.
std::optional<qo::Value> root_as_complex(const MpComplex& z) {
  const double re = mpfr_get_d(z.re.get(), MPFR_RNDN);
  const double im = mpfr_get_d(z.im.get(), MPFR_RNDN);
  if (!std::isfinite(re) || !std::isfinite(im)) return std::nullopt;
  return qo::value_complex(re, im);
}

// The polynomial of the coefficients, highest power first, each read
// exactly; none when one is not a finite real number.
std::optional<qo::Poly> exact_polynomial(std::span<const qo::Value> coefficients) {
  qo::PolyCoeffs lowest_first;
  for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) {
    std::optional<ExactRational> q = exact_rational(*c);
    if (!q) return std::nullopt;
    lowest_first.push_back(std::move(*q));
  }
  return qo::poly_new("x", std::move(lowest_first));
}

// The coefficients, lowest power first, times the least common multiple of
// their denominators: integers in the same ratios.
std::vector<qo::ExactInt> common_integers(const qo::PolyCoeffs& lowest_first) {
  qo::ExactInt common = 1;
  for (const ExactRational& q : lowest_first) mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), q.get_den_mpz_t());
  std::vector<qo::ExactInt> integers;
  integers.reserve(lowest_first.size());
  for (const ExactRational& q : lowest_first) integers.push_back(q.get_num() * (common / q.get_den()));
  return integers;
}

// The discriminant of a polynomial of degree one to four, up to a positive
// factor, from its integer multiple (common_integers): zero exactly where
// the polynomial has a repeated root, that is where it shares a factor
// with its derivative. Nothing for a higher degree. Forming it in integers
// costs a few dozen products of small numbers, where the greatest common
// divisor of the polynomial and its derivative costs a modular gcd.
std::optional<qo::ExactInt> discriminant(const qo::PolyCoeffs& lowest_first) {
  const std::vector<qo::ExactInt> c = common_integers(lowest_first);
  switch (c.size()) {
    case 2: return qo::ExactInt(1);
    case 3: {
      const qo::ExactInt &a = c[2], &b = c[1], &d = c[0];
      return qo::ExactInt(b * b - 4 * a * d);
    }
    case 4: {
      const qo::ExactInt &a = c[3], &b = c[2], &cc = c[1], &d = c[0];
      return qo::ExactInt(b * b * cc * cc - 4 * a * cc * cc * cc - 4 * b * b * b * d - 27 * a * a * d * d +
                          18 * a * b * cc * d);
    }
    case 5: {
      const qo::ExactInt &a = c[4], &b = c[3], &cc = c[2], &d = c[1], &e = c[0];
      const qo::ExactInt a2 = a * a, b2 = b * b, c2 = cc * cc, d2 = d * d, e2 = e * e;
      const qo::ExactInt with_a3 = 256 * a2 * a * e2 * e;
      const qo::ExactInt with_a2 = a2 * (-192 * b * d * e2 - 128 * c2 * e2 + 144 * cc * d2 * e - 27 * d2 * d2);
      const qo::ExactInt with_a = a * (144 * b2 * cc * e2 - 6 * b2 * d2 * e - 80 * b * c2 * d * e +
                                       18 * b * cc * d2 * d + 16 * c2 * c2 * e - 4 * c2 * cc * d2);
      const qo::ExactInt without_a =
          -27 * b2 * b2 * e2 + 18 * b2 * b * cc * d * e - 4 * b2 * b * d2 * d - 4 * b2 * c2 * cc * e + b2 * c2 * d2;
      return qo::ExactInt(with_a3 + with_a2 + with_a + without_a);
    }
    default: return std::nullopt;
  }
}

}  // namespace

qo::Result<bool> proc_has_repeated_root(std::span<const qo::Value> coefficients) {
  std::optional<qo::Poly> p = exact_polynomial(coefficients);
  // A leading zero leaves a polynomial of lower degree: not this question.
  if (!p || p->coeffs.size() != coefficients.size()) return false;
  if (std::optional<qo::ExactInt> d = discriminant(p->coeffs)) return *d == 0;
  PROC_TRY(common, qo::poly_gcd(*p, qo::poly_diff(*p)));
  return common.coeffs.size() > 1;
}

qo::PyResult proc_exact_polynomial_roots(std::span<const qo::Value> coefficients) {
  std::optional<qo::Poly> p = exact_polynomial(coefficients);
  if (!p) return qo::error_value("the coefficients must be finite real numbers");
  const qo::Result<qo::SqfList> split = qo::poly_sqf_list(*p);
  if (!split) return qo::Fail(split.error());
  std::vector<qo::Value> roots;
  for (const qo::SqfFactor& factor : split->factors) {
    std::optional<std::vector<MpComplex>> found = square_free_roots(factor.factor.coeffs);
    if (!found) return qo::error_value(std::string(kUnsettled));
    for (const MpComplex& z : *found) {
      std::optional<qo::Value> root = root_as_complex(z);
      if (!root) return qo::error_value(proc_too_large("a root"));
      for (uint32_t k = 0; k < factor.multiplicity; ++k) roots.push_back(*root);
    }
  }
  return qo::value_list(std::move(roots));
}

}  // namespace tessary
