// Quadratic, cubic and quartic equations.
//
// Quadratic roots use the cancellation-free form q = −(b + sign(b)·√D)/2,
// roots q/a and c/q, so a small root beside a large one keeps its digits
// (helpers/quadratic.h); the discriminant is formed exactly from the
// doubles and rounded once, and the real/complex case is decided on its
// exact sign. Cubic and quartic roots come from the mpmath module's
// polyroots at 30 digits: each coefficient enters as the decimal its text
// shows, the iteration runs with 60 guard bits for at most 200 sweeps, and
// a root counts as real when its imaginary part is below 1e-12 of its size.
// Where the polynomial has a repeated root, found exactly first, and where
// that iteration stops unconverged (roots far from the unit circle), the
// roots come from the exact coefficients instead (helpers/rootfind.h), so a
// valid input is answered, withheld by its check or refused in words, never
// reported as a defect.
// Every check puts the roots back into the polynomial and measures the
// value against the sizes of its terms, so a root is judged by how well it
// cancels, not by its size.
#include "procedures/polyroots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/helpers.h"
#include "helpers/quadratic.h"
#include "helpers/rootfind.h"
#include "helpers/wrap.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"
#include "qo/runtime/round.h"

namespace tessary {

namespace {

constexpr int64_t kRootDigits = 30;
constexpr int64_t kRootGuardBits = 60;
constexpr int64_t kRootSweeps = 200;

const qo::Value& coefficient_letters() {
  thread_local const qo::Value letters = proc_coefficient_letters_init();
  return letters;
}

bool is_real_number(const qo::Value& v) {
  return v.is(qo::Kind::Bool) || v.is(qo::Kind::Int) || v.is(qo::Kind::BigInt) || v.is(qo::Kind::Float);
}

// The refusal of the first coefficient, paired with its letter, that is not
// a finite real number.
qo::PyResult finite_real_coefficients(const std::vector<qo::Value>& coefficients) {
  const std::string& letters = coefficient_letters().text();
  for (size_t k = 0; k < coefficients.size() && k < letters.size(); ++k) {
    const std::string refusal = letters.substr(k, 1) + " must be a finite real number";
    if (!is_real_number(coefficients[k])) return qo::error_value(refusal);
    PROC_TRY(finite, qo::math_apply(qo::MathFn::Isfinite, coefficients[k]));
    if (!qo::value_truthy(finite)) return qo::error_value(refusal);
  }
  return qo::value_none();
}

// The refusal of the first coefficient below the normal doubles: the roots
// come from the decimal as written, the check from the double, and a
// number that small keeps too few of its digits for the two to agree.
qo::PyResult normal_coefficients(const std::vector<qo::Value>& coefficients) {
  const std::string& letters = coefficient_letters().text();
  for (size_t k = 0; k < coefficients.size() && k < letters.size(); ++k) {
    PROC_TRY(size, qo::value_to_float(coefficients[k]));
    if (size != 0 && std::fabs(size) < 2.2250738585072014e-308)
      return qo::error_value(letters.substr(k, 1) +
                             " is smaller than the smallest number this program can represent (about 1e-308) "
                             "with all its digits");
  }
  return qo::value_none();
}

// real(z) and imag(z) as the runtime's number attributes give them.
qo::PyResult real_part(const qo::Value& z) {
  if (z.is(qo::Kind::Complex)) return qo::value_float(z.re());
  if (z.is(qo::Kind::Float)) return z;
  if (qo::value_is_integer(z)) return qo::builtin_int(z);
  return qo::error_type("object has no attribute 'real'");
}

qo::PyResult imag_part(const qo::Value& z) {
  if (z.is(qo::Kind::Complex)) return qo::value_float(z.im());
  if (z.is(qo::Kind::Float)) return qo::value_float(0.0);
  if (qo::value_is_integer(z)) return qo::value_int(0);
  return qo::error_type("object has no attribute 'imag'");
}

// The roots of the polynomial at 30 digits (103 bits), each a real Mpf or
// a Complex. The thread's working precision is restored on every way out.
qo::PyResult extended_roots(const std::vector<qo::Value>& coefficients) {
  qo::MpfPrecisionScope restore;
  PROC_CHECK(qo::mpf_set_dps(qo::value_int(kRootDigits)));
  std::vector<qo::Value> numbers;
  for (const qo::Value& c : coefficients) {
    PROC_TRY(m, qo::mpmath_mpf(qo::value_from_str(qo::value_str(c))));
    numbers.push_back(std::move(m));
  }
  const qo::MpmathKeyword keywords[] = {{"maxsteps", qo::value_int(kRootSweeps)},
                                        {"extraprec", qo::value_int(kRootGuardBits)}};
  return qo::mpmath_polyroots(qo::value_list(std::move(numbers)), keywords);
}

// complex(z) of a number.
qo::PyResult as_complex(const qo::Value& z) {
  auto parts = qo::value_to_complex(z);
  if (!parts) return qo::error_type("complex() argument must be a string or a number");
  return qo::value_complex(parts->first, parts->second);
}

// round(float(x), 12): the double nearest the decimal x rounds to at 12
// places, ties to even, from the exact binary value.
qo::PyResult round_12(const qo::Value& x) {
  PROC_TRY(value, qo::builtin_float(x));
  return qo::value_round(value, 12);
}

// The items ordered by their keys, stable: an item moves before another
// only when its key is strictly less.
qo::Result<std::vector<qo::Value>> sorted_by_keys(std::vector<qo::Value> items, std::vector<qo::Value> keys) {
  for (size_t i = 1; i < items.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      PROC_TRY(before, qo::value_lt(keys[j], keys[j - 1]));
      if (!before) break;
      std::swap(keys[j], keys[j - 1]);
      std::swap(items[j], items[j - 1]);
    }
  }
  return items;
}

// 1e-12·|z| < |imag(z)|: the root stays complex. The tolerance is relative
// to the root alone: a floor of 1 would call a complex root near 1e-16
// real.
qo::Result<bool> clearly_complex(const qo::Value& z) {
  PROC_TRY(size, qo::builtin_abs(z));
  PROC_TRY(tolerance, qo::value_mul(qo::value_float(1e-12), size));
  PROC_TRY(im, imag_part(z));
  PROC_TRY(im_size, qo::builtin_abs(im));
  return qo::value_lt(tolerance, im_size);
}

// |Σ terms| / Σ|terms|, or / 1.0 when the sizes sum to 0: how far the
// terms are from cancelling, relative to their own sizes.
qo::PyResult cancellation_residual(const std::vector<qo::Value>& terms) {
  PROC_TRY(total, qo::builtin_sum(qo::value_list(terms)));
  PROC_TRY(size, qo::builtin_abs(total));
  std::vector<qo::Value> sizes;
  for (const qo::Value& t : terms) {
    PROC_TRY(t_size, qo::builtin_abs(t));
    sizes.push_back(std::move(t_size));
  }
  PROC_TRY(scale, qo::builtin_sum(qo::value_list(sizes)));
  if (proc_is_zero(scale)) return qo::value_truediv(size, qo::value_float(1.0));
  return qo::value_truediv(size, scale);
}

// (b·b) − ((4·a)·c).
qo::PyResult discriminant_of(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_TRY(bb, qo::value_mul(b, b));
  PROC_TRY(four_a, qo::value_mul(qo::value_int(4), a));
  PROC_TRY(four_ac, qo::value_mul(four_a, c));
  return qo::value_sub(bb, four_ac);
}

qo::PyResult quadratic_repeated_root(const qo::Value& a, const qo::Value& b) {
  PROC_TRY(minus_b, qo::value_neg(b));
  PROC_TRY(two_a, qo::value_mul(qo::value_int(2), a));
  PROC_TRY(x, qo::value_truediv(minus_b, two_a));
  return qo::value_tuple({x, x});
}

// The complex pair from the scaled coefficients and their discriminant.
qo::PyResult quadratic_complex_roots(const qo::Value& a, const qo::Value& b, const qo::Value& exact_d) {
  PROC_TRY(d, qo::builtin_float(exact_d));
  PROC_TRY(minus_b, qo::value_neg(b));
  PROC_TRY(two_a, qo::value_mul(qo::value_int(2), a));
  PROC_TRY(centre, qo::value_truediv(minus_b, two_a));
  PROC_TRY(re, qo::value_add(centre, qo::value_float(0.0)));
  PROC_TRY(minus_d, qo::value_neg(d));
  PROC_TRY(root, qo::math_apply(qo::MathFn::Sqrt, minus_d));
  PROC_TRY(a_size, qo::builtin_abs(a));
  PROC_TRY(two_a_size, qo::value_mul(qo::value_int(2), a_size));
  PROC_TRY(im, qo::value_truediv(root, two_a_size));
  PROC_TRY(re_f, qo::value_to_float(re));
  PROC_TRY(im_f, qo::value_to_float(im));
  return qo::value_tuple({qo::value_complex(re_f, im_f), qo::value_complex(re_f, -im_f)});
}

// The exponent e of the power of two 2^e at or below |x|; 0 for 0 and for
// a number that is not finite, which then goes unscaled into a residual
// that is not finite either.
int exponent_of(double x) { return x == 0 || !std::isfinite(x) ? 0 : std::ilogb(x); }

// The terms c_k · z^(n − k) all divided by one power of two, exactly, that
// brings the largest near 1: z is taken as 2^e·w with |w| in [1, 2), and
// c_k·2^((n − k)e) is formed by an exponent shift, so no term overflows or
// underflows where its size matters, and the terms' cancellation is the
// same as unscaled.
qo::Result<std::vector<qo::Value>> scaled_terms(const std::vector<qo::Value>& coefficients, const qo::Value& z,
                                                int64_t n) {
  PROC_TRY(size, qo::builtin_abs(z));
  // An infinite or NaN z has the exponent INT_MAX or INT_MIN: the shifts
  // are formed in 64 bits, and a shift beyond any double's range is cut
  // to one that still leaves 0 or an infinity, so such a z gives terms
  // that are not numbers rather than an overflow here.
  const int64_t e = exponent_of(size.as_f64());
  PROC_TRY(w, qo::value_mul(z, qo::value_float(std::ldexp(1.0, int(std::clamp<int64_t>(-e, -4096, 4096))))));
  std::vector<int64_t> shifts;
  int64_t top = INT64_MIN;
  for (size_t k = 0; k < coefficients.size(); ++k) {
    PROC_TRY(c, qo::value_to_float(coefficients[k]));
    const int64_t shift = exponent_of(c) + (n - int64_t(k)) * e;
    shifts.push_back(shift);
    if (c != 0) top = std::max(top, shift);
  }
  std::vector<qo::Value> terms;
  for (size_t k = 0; k < coefficients.size(); ++k) {
    PROC_TRY(c, qo::value_to_float(coefficients[k]));
    const int64_t shift = std::clamp<int64_t>(shifts[k] - exponent_of(c) - top, -4096, 4096);
    const double scaled_c = std::ldexp(c, int(shift));
    PROC_TRY(power, qo::value_pow(w, qo::value_int(n - int64_t(k))));
    PROC_TRY(term, qo::value_mul(qo::value_float(scaled_c), power));
    terms.push_back(std::move(term));
  }
  return terms;
}

// The worst cancellation of the terms c_k · z^(n − k) over the roots, the
// terms of each root scaled together (scaled_terms).
qo::PyResult worst_cancellation(const std::vector<qo::Value>& coefficients, const std::vector<qo::Value>& roots,
                                int64_t n) {
  qo::Value worst = qo::value_float(0.0);
  for (const qo::Value& root : roots) {
    PROC_TRY(z, as_complex(root));
    PROC_TRY(terms, scaled_terms(coefficients, z, n));
    PROC_TRY(r, cancellation_residual(terms));
    PROC_TRY(larger, qo::builtin_max({worst, r}));
    worst = std::move(larger);
  }
  return worst;
}

// The same number to the bit: a Float or Complex by its bits, an Int by
// its value. Other kinds are never taken for the same.
bool same_number(const qo::Value& a, const qo::Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is(qo::Kind::Float)) return std::bit_cast<uint64_t>(a.as_f64()) == std::bit_cast<uint64_t>(b.as_f64());
  if (a.is(qo::Kind::Complex))
    return std::bit_cast<uint64_t>(a.re()) == std::bit_cast<uint64_t>(b.re()) &&
           std::bit_cast<uint64_t>(a.im()) == std::bit_cast<uint64_t>(b.im());
  if (a.is(qo::Kind::Int)) return a.as_i64() == b.as_i64();
  return false;
}

bool same_numbers(const std::vector<qo::Value>& a, const std::vector<qo::Value>& b) {
  return std::ranges::equal(a, b, same_number);
}

// The last residual this thread measured, with the work steps it counted.
// A solve measures the residual of its roots, and the check that follows
// measures it again for the same polynomial and the same roots: the
// figures re-run the capability dozens of times, and the second
// measurement was about a twentieth of a run. It is answered from here,
// counting the same steps one by one, so that the work meter stops it at
// the same step, and sees the same count, as measuring anew; a measurement
// that charged the meter beyond its steps is not kept.
struct RememberedResidual {
  std::vector<qo::Value> coefficients;
  std::vector<qo::Value> roots;
  qo::Value residual;
  uint64_t steps = 0;
};

thread_local std::optional<RememberedResidual> remembered_residual;

qo::PyResult replayed_residual(const RememberedResidual& remembered) {
  for (uint64_t k = 0; k < remembered.steps; ++k) {
    if (!qo::step_allowed()) return qo::error_work_limit();
  }
  return remembered.residual;
}

qo::PyResult measured_residual(const std::vector<qo::Value>& coefficients, std::vector<qo::Value> roots, int64_t n) {
  const uint64_t steps_before = qo::budget_steps();
  const uint64_t work_before = qo::meter_reading();
  qo::PyResult residual = worst_cancellation(coefficients, roots, n);
  const uint64_t steps = qo::budget_steps() - steps_before;
  if (residual && qo::meter_reading() - work_before == steps)
    remembered_residual = RememberedResidual{coefficients, std::move(roots), *residual, steps};
  return residual;
}

// The residual of the roots check: the worst cancellation over the roots
// "x1" … "xn" of `outputs`. Reading a root counts no step, so the roots are
// read first; where one is missing, the measurement runs as written and
// fails there.
qo::PyResult roots_residual(const std::vector<qo::Value>& coefficients, const qo::Value& outputs, int64_t n) {
  std::vector<qo::Value> roots;
  for (int64_t i = 1; i <= n; ++i) {
    PROC_TRY(root, proc_subscript(outputs, "x" + std::to_string(i)));
    roots.push_back(std::move(root));
  }
  const std::optional<RememberedResidual>& last = remembered_residual;
  if (last && same_numbers(last->coefficients, coefficients) && same_numbers(last->roots, roots))
    return replayed_residual(*last);
  return measured_residual(coefficients, std::move(roots), n);
}

qo::Result<bool> roots_pass_check(const std::vector<qo::Value>& coefficients, const qo::Value& outputs) {
  PROC_TRY(residual, roots_residual(coefficients, outputs, int64_t(coefficients.size()) - 1));
  PROC_TRY(r, qo::value_to_float(residual));
  return r <= proc_residual_bound;
}

// Whether the runtime's iteration stopped unconverged: the one failure
// that another road to the same roots can mend. Any other error, such as
// the work limit, passes on unchanged.
bool is_unconverged(const qo::ScriptError& error) {
  return error.kind == qo::ErrorKind::Other && error.message == "NoConvergence";
}

// The iteration snaps a root below its tolerance (about 1e-31) to exactly
// 0. A zero root beyond those the trailing zero coefficients give is such
// a lost root; with a zero constant term the check cannot see it, since
// every term at x = 0 vanishes, and would pass 0.0 for a root near 1e-50.
qo::Result<bool> tiny_roots_lost(const std::vector<qo::Value>& coefficients, const qo::Value& roots) {
  size_t zero_coefficients = 0;
  while (zero_coefficients + 1 < coefficients.size() &&
         proc_is_zero(coefficients[coefficients.size() - 1 - zero_coefficients]))
    ++zero_coefficients;
  PROC_TRY(items, qo::value_collect(roots));
  size_t zero_roots = 0;
  for (const qo::Value& z : items) zero_roots += qo::value_eq(z, qo::value_int(0)) ? 1 : 0;
  return zero_roots > zero_coefficients;
}

// The roots from the exact coefficients (helpers/rootfind.h), ordered as
// the iteration's are.
qo::PyResult exact_roots(const std::vector<qo::Value>& coefficients) {
  PROC_TRY(exact, proc_exact_polynomial_roots(coefficients));
  return proc_root_value(exact);
}

// The roots as the runtime's iteration finds them, and where it does not
// converge, has lost a tiny root to 0 or gives roots that fail the check
// (its tolerance is absolute, so roots far below 1e-30, or far apart in
// size, are lost in it), from the exact coefficients instead
// (helpers/rootfind.h), ordered the same way. Where the polynomial has a
// repeated root the exact road is taken at once: the iteration creeps
// towards such a root by a constant factor a sweep, for most of its 200
// sweeps, and where it does settle, it settles on the roots of the
// coefficients as rounded to its precision, a cluster around the root: a
// triple root -0.3 came out as -0.30000000001 and a complex pair whose
// imaginary parts, near 1e-11, are too large to count as rounding. Every
// other input keeps exactly the answer the iteration gives.
qo::PyResult roots_converged_or_exact(const std::vector<qo::Value>& coefficients) {
  PROC_TRY(repeated, proc_has_repeated_root(coefficients));
  if (repeated) return exact_roots(coefficients);
  qo::PyResult roots = proc_polynomial_roots(qo::value_list(coefficients));
  if (!roots && !is_unconverged(roots.error())) return roots;
  if (roots) {
    PROC_TRY(lost, tiny_roots_lost(coefficients, *roots));
    PROC_TRY(outputs, proc_polynomial_roots_outputs(*roots));
    PROC_TRY(passes, roots_pass_check(coefficients, outputs));
    if (!lost && passes) return roots;
  }
  return exact_roots(coefficients);
}

// The roots with x = 0 taken out exactly: k trailing zero coefficients are
// k roots at 0, and the rest come from the polynomial of degree n − k.
qo::PyResult roots_with_zeros_split_off(std::vector<qo::Value> coefficients) {
  std::vector<qo::Value> roots;
  while (coefficients.size() > 1 && proc_is_zero(coefficients.back())) {
    coefficients.pop_back();
    roots.push_back(qo::value_float(0.0));
  }
  if (coefficients.size() > 1) {
    PROC_TRY(rest, roots_converged_or_exact(coefficients));
    PROC_TRY(rest_items, qo::value_collect(rest));
    roots.insert(roots.end(), rest_items.begin(), rest_items.end());
  }
  return proc_root_value(qo::value_list(std::move(roots)));
}

// The iteration's roots of a polynomial with zero roots sit within its
// tolerance of 0 but not at it. A root of multiplicity four at 0 comes out
// near 2e-31, where x⁴ = 0 leaves no other term to cancel against: its
// check fails however small the root. Only then are the zero roots split
// off exactly and the rest found again; an answer that passes is kept.
qo::PyResult outputs_checked_at_zero(const std::vector<qo::Value>& coefficients, qo::Value outputs) {
  PROC_TRY(passes, roots_pass_check(coefficients, outputs));
  if (passes) return outputs;
  PROC_TRY(split, roots_with_zeros_split_off(coefficients));
  PROC_TRY(split_outputs, proc_polynomial_roots_outputs(split));
  PROC_TRY(split_passes, roots_pass_check(coefficients, split_outputs));
  return split_passes ? split_outputs : outputs;
}

// None, or the refusal of a root that lies below the normal doubles although
// the constant term is not 0, so that no root is 0: its digits went to
// underflow.
qo::PyResult no_root_underflowed(const std::vector<qo::Value>& coefficients, const qo::Value& outputs) {
  qo::SharedBorrow reading(outputs.dict().borrow);
  for (const qo::DictEntry& entry : outputs.dict().entries) {
    PROC_TRY(size, qo::builtin_abs(entry.second));
    PROC_CHECK(proc_refuse_underflow(size, coefficients.back(), qo::value_str(entry.first)));
  }
  return qo::value_none();
}

qo::PyResult polynomial_roots_solve(std::vector<qo::Value> coefficients) {
  PROC_CHECK(finite_real_coefficients(coefficients));
  PROC_CHECK(normal_coefficients(coefficients));
  PROC_TRY(roots, roots_converged_or_exact(coefficients));
  PROC_TRY(outputs, proc_polynomial_roots_outputs(roots));
  PROC_CHECK(no_root_underflowed(coefficients, outputs));
  if (!proc_is_zero(coefficients.back())) return outputs;
  return outputs_checked_at_zero(coefficients, std::move(outputs));
}

}  // namespace

qo::PyResult quadratic_roots_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  qo::Value worst = qo::value_float(0.0);
  for (std::string_view key : {"x1", "x2"}) {
    PROC_TRY(x, proc_subscript(outputs, key));
    PROC_TRY(ax, qo::value_mul(a, x));
    PROC_TRY(axx, qo::value_mul(ax, x));
    PROC_TRY(bx, qo::value_mul(b, x));
    PROC_TRY(r, cancellation_residual({axx, bx, c}));
    PROC_TRY(larger, qo::builtin_max({worst, r}));
    worst = std::move(larger);
  }
  return worst;
}

qo::PyResult quadratic_discriminant_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(given, proc_subscript(outputs, "discriminant"));
  PROC_TRY(expected, discriminant_of(a, b, c));
  PROC_TRY(difference, qo::value_sub(given, expected));
  PROC_TRY(size, qo::builtin_abs(difference));
  PROC_TRY(bb, qo::value_mul(b, b));
  PROC_TRY(four_a, qo::value_mul(qo::value_int(4), a));
  PROC_TRY(four_ac, qo::value_mul(four_a, c));
  PROC_TRY(four_ac_size, qo::builtin_abs(four_ac));
  PROC_TRY(terms, qo::value_add(bb, four_ac_size));
  PROC_TRY(scale, qo::builtin_max({qo::value_float(1.0), terms}));
  return qo::value_truediv(size, scale);
}

qo::Value proc_coefficient_letters_init() { return proc_str("abcde"); }

qo::PyResult proc_quadratic_coefficients(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_CHECK(finite_real_coefficients({a, b, c}));
  if (proc_is_zero(a)) return qo::error_value("a must not be 0: with a = 0 the equation is linear, not quadratic");
  return qo::value_none();
}

qo::PyResult proc_polynomial_roots(const qo::Value& coefficients) {
  PROC_TRY(items, qo::value_collect(coefficients));
  PROC_CHECK(finite_real_coefficients(items));
  if (items.empty() || proc_is_zero(items[0]))
    return qo::error_value("a must not be 0: with a = 0 the equation has a lower degree");
  PROC_TRY(found, extended_roots(items));
  PROC_TRY(found_items, qo::value_collect(found));
  std::vector<qo::Value> roots;
  for (const qo::Value& root : found_items) {
    PROC_TRY(z, qo::cplx_complex_new(std::span(&root, 1)));
    roots.push_back(std::move(z));
  }
  return proc_root_value(qo::value_list(std::move(roots)));
}

qo::PyResult proc_root_value(const qo::Value& roots) {
  PROC_TRY(items, qo::value_collect(roots));
  std::vector<qo::Value> real;
  std::vector<qo::Value> complex;
  std::vector<qo::Value> complex_keys;
  for (const qo::Value& z : items) {
    PROC_TRY(is_complex, clearly_complex(z));
    if (is_complex) continue;
    PROC_TRY(re, real_part(z));
    PROC_TRY(value, qo::builtin_float(re));
    real.push_back(std::move(value));
  }
  for (const qo::Value& z : items) {
    PROC_TRY(is_complex, clearly_complex(z));
    if (!is_complex) continue;
    PROC_TRY(value, as_complex(z));
    PROC_TRY(key, proc_root_sort_key(value));
    complex.push_back(std::move(value));
    complex_keys.push_back(std::move(key));
  }
  PROC_TRY(real_sorted, sorted_by_keys(real, real));
  PROC_TRY(complex_sorted, sorted_by_keys(std::move(complex), std::move(complex_keys)));
  for (qo::Value& z : complex_sorted) real_sorted.push_back(std::move(z));
  return qo::value_list(std::move(real_sorted));
}

qo::PyResult proc_root_sort_key(const qo::Value& z) {
  PROC_TRY(re, real_part(z));
  PROC_TRY(im, imag_part(z));
  PROC_TRY(rounded, round_12(re));
  PROC_TRY(minus_im, qo::value_neg(im));
  return qo::value_tuple({std::move(rounded), std::move(minus_im)});
}

qo::PyResult proc_polynomial_roots_outputs(const qo::Value& roots) {
  PROC_TRY(items, qo::value_collect(roots));
  std::vector<qo::DictEntry> outputs;
  for (size_t i = 0; i < items.size(); ++i) {
    qo::Value key = proc_str("x" + std::to_string(i + 1));
    if (items[i].is(qo::Kind::Complex)) {
      outputs.emplace_back(std::move(key), items[i]);
      continue;
    }
    PROC_TRY(value, qo::builtin_float(items[i]));
    outputs.emplace_back(std::move(key), std::move(value));
  }
  return qo::value_dict(std::move(outputs));
}

qo::PyResult proc_polynomial_roots_check(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& degree) {
  PROC_TRY(n, qo::value_to_i64(degree));
  PROC_TRY(letters, qo::value_slice(coefficient_letters(), std::nullopt, n + 1));
  std::vector<qo::Value> coefficients;
  for (char letter : letters.text()) {
    PROC_TRY(c, proc_subscript(inputs, std::string(1, letter)));
    coefficients.push_back(std::move(c));
  }
  return roots_residual(coefficients, outputs, n);
}

qo::PyResult quadratic_roots_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_quadratic_coefficients(a, b, c));
  PROC_TRY(exact_d, proc_exact_discriminant(a, b, c));
  PROC_TRY(d, qo::builtin_float(exact_d));
  PROC_TRY(scaled, proc_quadratic_scaled(a, b, c));
  const std::vector<qo::Value>& s = scaled.seq().items;
  PROC_TRY(scaled_d, proc_exact_discriminant(s[0], s[1], s[2]));
  PROC_TRY(two_real, qo::value_lt(qo::value_int(0), exact_d));
  qo::PyResult roots = two_real                                  ? proc_quadratic_real_roots(a, b, c, "x1", "x2")
                       : qo::value_eq(exact_d, qo::value_int(0)) ? quadratic_repeated_root(s[0], s[1])
                                                                 : quadratic_complex_roots(s[0], s[1], scaled_d);
  if (!roots) return roots;
  const std::vector<qo::Value>& x = roots->seq().items;
  return qo::value_dict({{proc_str("x1"), x[0]}, {proc_str("x2"), x[1]}, {proc_str("discriminant"), std::move(d)}});
}

qo::PyResult quadratic_discriminant_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_quadratic_coefficients(a, b, c));
  PROC_TRY(exact_d, proc_exact_discriminant(a, b, c));
  PROC_TRY(d, qo::builtin_float(exact_d));
  PROC_TRY(two_real, qo::value_lt(qo::value_int(0), exact_d));
  const char* nature = two_real                                  ? "two distinct real roots"
                       : qo::value_eq(exact_d, qo::value_int(0)) ? "one repeated real root"
                                                                 : "two complex conjugate roots";
  return qo::value_dict({{proc_str("discriminant"), std::move(d)}, {proc_str("nature"), proc_str(nature)}});
}

qo::PyResult cubic_roots_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d) {
  return polynomial_roots_solve({std::move(a), std::move(b), std::move(c), std::move(d)});
}

qo::PyResult cubic_roots_check(const qo::Value& inputs, const qo::Value& outputs) {
  return proc_polynomial_roots_check(inputs, outputs, qo::value_int(3));
}

qo::PyResult quartic_roots_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value e) {
  return polynomial_roots_solve({std::move(a), std::move(b), std::move(c), std::move(d), std::move(e)});
}

qo::PyResult quartic_roots_check(const qo::Value& inputs, const qo::Value& outputs) {
  return proc_polynomial_roots_check(inputs, outputs, qo::value_int(4));
}

}  // namespace tessary
