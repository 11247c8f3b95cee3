// Combinations and permutations.
//
// Both counts are exact integers (math.comb, math.perm) rounded once to a
// double, so n stops at 170: 170! is the largest factorial below the double
// range, and every count up to it is finite. The check multiplies the
// returned doubles back, exactly, into the factorial identities
// C(n, k)·k! = P(n, k) and P(n, k)·(n − k)! = n!, which a correct answer
// meets up to the rounding of its outputs, about 2^-52.
#include "procedures/counting.h"

#include <string>
#include <utility>

#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

qo::Value counting_choices_limit_init() { return qo::value_int(170); }

const qo::Value& counting_choices_limit() {
  thread_local const qo::Value limit = counting_choices_limit_init();
  return limit;
}

// The exact value of an output: a double's own binary value, not the
// decimal it prints as.
qo::PyResult exact_value(const qo::Value& v) {
  if (!v.is(qo::Kind::Float)) {
    auto q = qo::value_to_rational(v);
    if (!q) return qo::error_type("argument should be a string or a Rational instance");
    return qo::value_from_rational(std::move(*q));
  }
  auto q = qo::float_to_rational(v.as_f64());
  if (!q) return std::unexpected(q.error());
  return qo::value_from_rational(std::move(*q));
}

qo::PyResult product_with_factorial(const qo::Value& v, const qo::Value& n) {
  PROC_TRY(factorial, qo::math_factorial(n));
  return qo::value_mul(v, factorial);
}

}  // namespace

qo::PyResult counting_choices_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n_given, proc_subscript(inputs, "n"));
  PROC_TRY(k_given, proc_subscript(inputs, "k"));
  PROC_TRY(n, qo::builtin_int(n_given));
  PROC_TRY(k, qo::builtin_int(k_given));
  PROC_TRY(combinations, proc_subscript(outputs, "combinations"));
  PROC_TRY(permutations, proc_subscript(outputs, "permutations"));
  PROC_TRY(c, exact_value(combinations));
  PROC_TRY(p, exact_value(permutations));
  PROC_TRY(ordered, product_with_factorial(c, k));
  PROC_TRY(r1, proc_exact_gap(ordered, p));
  PROC_TRY(rest, qo::value_sub(n, k));
  PROC_TRY(all, product_with_factorial(p, rest));
  PROC_TRY(n_factorial, qo::math_factorial(n));
  PROC_TRY(r2, proc_exact_gap(all, n_factorial));
  return qo::builtin_max({std::move(r1), std::move(r2)});
}

qo::PyResult counting_choices_whole(const qo::Value& x, std::string_view name) {
  PROC_TRY(f, qo::builtin_float(x));
  PROC_TRY(i, qo::builtin_int(f));
  auto refused = [&] { return qo::error_value(std::string(name) + " must be a whole number >= 0"); };
  if (!qo::value_eq(f, i)) return refused();
  PROC_TRY(negative, qo::value_lt(f, qo::value_int(0)));
  if (negative) return refused();
  return i;
}

qo::PyResult counting_choices_solve(qo::Value n, qo::Value k) {
  PROC_TRY(whole_n, counting_choices_whole(n, "n"));
  PROC_TRY(whole_k, counting_choices_whole(k, "k"));
  PROC_TRY(exceeds, qo::value_lt(whole_n, whole_k));
  if (exceeds) return qo::error_value("k must not exceed n");
  const qo::Value& limit = counting_choices_limit();
  PROC_TRY(too_large, qo::value_lt(limit, whole_n));
  if (too_large)
    return qo::error_value("n must be at most " + qo::value_str(limit) +
                           " (the result would not fit in a floating-point number)");
  PROC_TRY(comb, qo::math_comb(whole_n, whole_k));
  PROC_TRY(perm, qo::math_perm(whole_n, whole_k));
  PROC_TRY(combinations, qo::builtin_float(comb));
  PROC_TRY(permutations, qo::builtin_float(perm));
  return qo::value_dict(
      {{proc_str("combinations"), std::move(combinations)}, {proc_str("permutations"), std::move(permutations)}});
}

}  // namespace tessary
