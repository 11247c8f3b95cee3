// Ratio split, proportion and unit rate comparison.
//
// A ratio's share is (total × term) ÷ (sum of the terms), the product first,
// so that whole shares come out whole; a third term of None means a two-term
// ratio and gives no third share at all. A proportion n1/d1 = n2/d2 is
// solved by cross-multiplication, one product and one division. Where a
// product overflows although the answer fits, the division comes first
// (proc_product_over); an answer beyond the doubles is refused as too large
// by the result wrapper. Unit rates are double quotients, but which offer is the
// better buy is decided on the exact decimal values of the inputs as
// written, so offers equal on paper are "equal" even when their double
// quotients differ in the last bit.
#include "procedures/ratios.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/methods.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// "part1", "part2", … for the share of the term at `index` from 0.
std::string share_key(size_t index) { return "part" + std::to_string(index + 1); }

// [a, b] or [a, b, c]: the terms the request gives.
qo::PyResult ratio_terms(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  std::vector<qo::Value> third;
  if (!c.is(qo::Kind::None)) third.push_back(c);
  return qo::value_add(qo::value_list({a, b}), qo::value_list(std::move(third)));
}

// Whether a term cannot stand in a ratio: not finite, or not positive.
qo::Result<bool> unfit_term(const qo::Value& term) {
  PROC_TRY(finite, qo::math_apply(qo::MathFn::Isfinite, term));
  if (!qo::value_truthy(finite)) return true;
  return qo::value_le(term, qo::value_int(0));
}

// The four slots of a proportion, in reading order. Script values are not
// shared between threads, so each thread builds its own list once.
qo::Value proportion_solve_positions_init() {
  return qo::value_list({proc_str("first numerator"), proc_str("first denominator"), proc_str("second numerator"),
                         proc_str("second denominator")});
}

const qo::Value& proportion_solve_positions() {
  thread_local const qo::Value positions = proportion_solve_positions_init();
  return positions;
}

// positions.index(position), with the list method's refusal.
qo::Result<size_t> proportion_slot(const qo::Value& position) {
  const std::vector<qo::Value>& slots = proportion_solve_positions().seq().items;
  for (size_t k = 0; k < slots.size(); ++k) {
    if (qo::value_eq(slots[k], position)) return k;
  }
  return std::unexpected(qo::error_value(qo::value_repr(position) + " is not in list").error());
}

// The unknown term of [n1, d1, n2, d2] at slot k, or the refusal of a
// proportion without one.
qo::PyResult proportion_unknown(const std::vector<qo::Value>& t, size_t k) {
  const char* nonzero_ratio = "no solution: the unknown denominator would have to make a nonzero ratio equal to 0";
  switch (k) {
    case 0: return proc_product_over(t[2], t[1], t[3]);
    case 1:
      if (proc_is_zero(t[2])) return qo::error_value(nonzero_ratio);
      return proc_product_over(t[0], t[3], t[2]);
    case 2: return proc_product_over(t[0], t[3], t[1]);
    default:
      if (proc_is_zero(t[0])) return qo::error_value(nonzero_ratio);
      return proc_product_over(t[2], t[1], t[0]);
  }
}

const char* const kOfferRefusal = "quantities must be positive and amounts not negative";

// A quantity not positive, or an amount negative.
qo::Result<bool> unfit_offer(const qo::Value& quantity, const qo::Value& amount) {
  PROC_TRY(no_quantity, qo::value_le(quantity, qo::value_int(0)));
  if (no_quantity) return true;
  return qo::value_lt(amount, qo::value_int(0));
}

// One offer's inputs checked in order, then its rate amount ÷ quantity.
qo::PyResult offer_rate(std::string_view quantity_name, const qo::Value& quantity, std::string_view amount_name,
                        const qo::Value& amount) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str(quantity_name), quantity}, {proc_str(amount_name), amount}})));
  PROC_TRY(unfit, unfit_offer(quantity, amount));
  if (unfit) return qo::error_value(kOfferRefusal);
  return qo::value_truediv(amount, quantity);
}

// "first", "second" or "equal" from the sign of a difference that is
// negative when the first offer is cheaper per unit.
qo::PyResult verdict_of(const qo::Value& difference) {
  PROC_TRY(first, qo::value_lt(difference, qo::value_int(0)));
  if (first) return proc_str("first");
  PROC_TRY(second, qo::value_lt(qo::value_int(0), difference));
  return proc_str(second ? "second" : "equal");
}

// The exact rate of one offer: amount ÷ quantity on the numbers as written.
qo::PyResult exact_rate(const qo::Value& quantity, const qo::Value& amount) {
  PROC_TRY(exact_amount, proc_exact_fraction(amount));
  PROC_TRY(exact_quantity, proc_exact_fraction(quantity));
  return qo::value_truediv(exact_amount, exact_quantity);
}

// |rate × quantity − amount| / max(1, |amount|): measured against the amount
// alone, over the exact values of the doubles, as rate × quantity may pass
// the largest double by its rounding.
qo::PyResult rate_residual(const qo::Value& inputs, const qo::Value& outputs, std::string_view rate_name,
                           std::string_view quantity_name, std::string_view amount_name) {
  PROC_TRY(rate, proc_subscript(outputs, rate_name));
  PROC_TRY(quantity, proc_subscript(inputs, quantity_name));
  PROC_TRY(amount, proc_subscript(inputs, amount_name));
  PROC_TRY(exact_rate, proc_exact_binary(rate));
  PROC_TRY(exact_quantity, proc_exact_binary(quantity));
  PROC_TRY(recomputed, qo::value_mul(exact_rate, exact_quantity));
  PROC_TRY(exact_amount, proc_exact_binary(amount));
  PROC_TRY(gap, proc_exact_gap(recomputed, exact_amount));
  return qo::builtin_float(gap);
}

// exact(c1)·exact(n2) − exact(c2)·exact(n1): negative when the first offer
// is cheaper per unit, both quantities being positive.
qo::PyResult exact_cross_difference(const qo::Value& inputs) {
  std::vector<qo::Value> exact;
  for (std::string_view name : {"c1", "n2", "c2", "n1"}) {
    PROC_TRY(given, proc_subscript(inputs, name));
    PROC_TRY(value, proc_exact_fraction(given));
    exact.push_back(std::move(value));
  }
  PROC_TRY(first, qo::value_mul(exact[0], exact[1]));
  PROC_TRY(second, qo::value_mul(exact[2], exact[3]));
  return qo::value_sub(first, second);
}

}  // namespace

qo::PyResult unit_rate_compare_solve(qo::Value n1, qo::Value c1, qo::Value n2, qo::Value c2) {
  PROC_TRY(rate1, offer_rate("n1", n1, "c1", c1));
  std::vector<qo::DictEntry> outputs;
  outputs.emplace_back(proc_str("unit_rate_1"), std::move(rate1));
  const bool no_n2 = n2.is(qo::Kind::None);
  const bool no_c2 = c2.is(qo::Kind::None);
  if (no_n2 && no_c2) return qo::value_dict(std::move(outputs));
  if (no_n2 || no_c2) return qo::error_value("the second offer needs both its quantity and its amount");
  PROC_TRY(rate2, offer_rate("n2", n2, "c2", c2));
  outputs.emplace_back(proc_str("unit_rate_2"), std::move(rate2));
  PROC_TRY(exact1, exact_rate(n1, c1));
  PROC_TRY(exact2, exact_rate(n2, c2));
  PROC_TRY(difference, qo::value_sub(exact1, exact2));
  PROC_TRY(better, verdict_of(difference));
  outputs.emplace_back(proc_str("better"), std::move(better));
  return qo::value_dict(std::move(outputs));
}

qo::PyResult unit_rate_compare_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(residual, rate_residual(inputs, outputs, "unit_rate_1", "n1", "c1"));
  PROC_TRY(n2, qo::dict_get(inputs, proc_str("n2")));
  if (n2.is(qo::Kind::None)) return residual;
  PROC_TRY(compared, qo::value_contains(outputs, proc_str("unit_rate_2")));
  if (!compared) return qo::value_float(1.0);
  PROC_TRY(second, rate_residual(inputs, outputs, "unit_rate_2", "n2", "c2"));
  PROC_TRY(both, qo::value_add(residual, second));
  PROC_TRY(difference, exact_cross_difference(inputs));
  PROC_TRY(expected, verdict_of(difference));
  PROC_TRY(better, qo::dict_get(outputs, proc_str("better")));
  return qo::value_add(both, qo::value_bool(!qo::value_eq(better, expected)));
}

qo::PyResult proportion_solve_position(const qo::Value& p, const qo::Value& q, const qo::Value& r,
                                       const qo::Value& position) {
  qo::Value terms = qo::value_list({p, q, r});
  PROC_TRY(k, proportion_slot(position));
  PROC_TRY(before, qo::value_slice(terms, std::nullopt, int64_t(k)));
  PROC_TRY(after, qo::value_slice(terms, int64_t(k), std::nullopt));
  PROC_TRY(head, qo::value_add(before, qo::value_list({qo::value_none()})));
  return qo::value_add(head, after);
}

qo::PyResult proportion_solve_solve(qo::Value p, qo::Value q, qo::Value r, qo::Value position) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("p"), p}, {proc_str("q"), q}, {proc_str("r"), r}})));
  PROC_TRY(slots, proportion_solve_position(p, q, r, position));
  const std::vector<qo::Value> terms = slots.seq().items;
  if (proc_is_zero(terms[1]) || proc_is_zero(terms[3])) return qo::error_value("a denominator must not be 0");
  PROC_TRY(k, proportion_slot(position));
  PROC_TRY(x, proportion_unknown(terms, k));
  if ((k == 1 || k == 3) && proc_is_zero(x)) return qo::error_value("no solution (the unknown denominator would be 0)");
  return qo::value_dict({{proc_str("x"), std::move(x)}});
}

// Only the cross-multiplication n1·d2 = n2·d1 is tested, with the answer in
// the unknown's slot; the refusals are not repeated.
qo::PyResult proportion_solve_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(p, proc_subscript(inputs, "p"));
  PROC_TRY(q, proc_subscript(inputs, "q"));
  PROC_TRY(r, proc_subscript(inputs, "r"));
  PROC_TRY(position, proc_subscript(inputs, "position"));
  PROC_TRY(slots, proportion_solve_position(p, q, r, position));
  PROC_TRY(k, proportion_slot(position));
  PROC_TRY(x, proc_subscript(outputs, "x"));
  PROC_CHECK(qo::value_setitem(slots, qo::value_int(int64_t(k)), std::move(x)));
  const std::vector<qo::Value> t = slots.seq().items;
  PROC_TRY(left, qo::value_mul(t[0], t[3]));
  PROC_TRY(right, qo::value_mul(t[2], t[1]));
  if (proc_is_finite(left) && proc_is_finite(right)) return proc_relative_residual(std::move(left), std::move(right));
  // Where a cross product overflows, the two ratios themselves.
  PROC_TRY(first, qo::value_truediv(t[0], t[1]));
  PROC_TRY(second, qo::value_truediv(t[2], t[3]));
  return proc_relative_residual(std::move(first), std::move(second));
}

qo::PyResult ratio_split_solve(qo::Value total, qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("total"), total}, {proc_str("a"), a}, {proc_str("b"), b}})));
  PROC_TRY(term_list, ratio_terms(a, b, c));
  const std::vector<qo::Value> terms = term_list.seq().items;
  std::vector<bool> unfit;
  for (const qo::Value& term : terms) {
    PROC_TRY(flag, unfit_term(term));
    unfit.push_back(flag);
  }
  if (std::ranges::find(unfit, true) != unfit.end()) return qo::error_value("every term of the ratio must be positive");
  PROC_TRY(sum, qo::builtin_sum(qo::value_list(terms)));
  std::vector<qo::DictEntry> shares;
  for (size_t i = 0; i < terms.size(); ++i) {
    PROC_TRY(share, proc_product_over(total, terms[i], sum));
    shares.emplace_back(proc_str(share_key(i)), std::move(share));
  }
  return qo::value_dict(std::move(shares));
}

qo::PyResult ratio_split_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, qo::dict_get(inputs, proc_str("c")));
  PROC_TRY(term_list, ratio_terms(a, b, c));
  const std::vector<qo::Value> terms = term_list.seq().items;
  std::vector<qo::Value> shares;
  for (size_t i = 0; i < terms.size(); ++i) {
    PROC_TRY(share, qo::dict_get(outputs, proc_str(share_key(i))));
    if (share.is(qo::Kind::None)) return qo::value_float(1.0);
    shares.push_back(std::move(share));
  }
  PROC_TRY(sum, qo::builtin_sum(qo::value_list(shares)));
  PROC_TRY(total, proc_subscript(inputs, "total"));
  PROC_TRY(residual, proc_relative_residual(std::move(sum), std::move(total)));
  // Every share stands to the first share as its term to the first term:
  // share ÷ term is the same for all, compared as quotients, which cannot
  // overflow where the cross products share × term could.
  PROC_TRY(first_rate, qo::value_truediv(shares[0], terms[0]));
  for (size_t i = 1; i < terms.size(); ++i) {
    PROC_TRY(rate, qo::value_truediv(shares[i], terms[i]));
    PROC_TRY(gap, proc_relative_residual(first_rate, std::move(rate)));
    PROC_TRY(next, qo::value_add(residual, gap));
    residual = std::move(next);
  }
  return residual;
}

}  // namespace tessary
