// Evaluation of expressions in doubles for N and sign, and substitution.
//
// The walk follows the float conversion of eval.h where the two agree; it
// differs where N's callers need another answer: a zero divisor is a pole
// (the conversion calls it undefined), infinite results are values, an
// integer exponent beyond 32 bits is clamped rather than refused, and a
// rational beyond the double range is nan rather than a failure.
#include "symbolic/evaluate.h"

#include <cmath>
#include <limits>

#include "symbolic/bridge.h"
#include "symbolic/canonical.h"
#include "symbolic/functions.h"

namespace qo {

namespace {

using EvalResult = std::expected<double, EvalFailure>;

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

EvalResult fail(EvalFailure why) { return std::unexpected(why); }

// Square and multiply on |n|, the reciprocal for a negative n.
double int_power(double b, int64_t n) {
  // Negating in unsigned arithmetic gives |n| for the lowest int64_t too, where plain -n would
  // overflow. With b = 3 and n = 5 (binary 101) the loop multiplies in 3, skips 9, then multiplies
  // in 81, giving 243.
  uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  double result = 1.0;
  double square = b;
  while (m != 0) {
    if (m & 1) result *= square;
    m >>= 1;
    if (m != 0) square *= square;
  }
  // The power is built first and inverted once, so an overflow to infinity comes back as 0. A zero
  // base with negative n would give infinity here; power() reports that as a pole before calling.
  return n < 0 ? 1.0 / result : result;
}

// Both bounds are tested on the exact integer before get_si narrows it, so an exponent of 2^40
// becomes 2147483647 instead of losing bits. It also keeps the loop of int_power to at most 32
// rounds.
int64_t clamp_to_i32(const ExactInt& n) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  if (n < lowest) return lowest;
  if (n > highest) return highest;
  return n.get_si();
}

// A recursive walk in which a failure travels up unchanged as the unexpected value, so the caller
// sees the reason from the first subexpression that failed. The lookup is held by reference and
// must outlive the walk; sym_evalf uses the object only within one expression, which also covers
// its default argument.
class Evaluator {
 public:
  explicit Evaluator(const SymLookup& lookup) : lookup_(lookup) {}

  EvalResult eval(const SymNode& node) {
    switch (node.kind()) {
      case SymKind::Number: return rat_to_f64(node.number()).value_or(kNaN);
      case SymKind::Pi: return kPi;
      case SymKind::E: return kE;
      case SymKind::Symbol: {
        // The lookup is tested before it is called, so with an empty one a symbol is Undefined,
        // just as when the lookup returns nothing.
        std::optional<double> v = lookup_ ? lookup_(node.name()) : std::nullopt;
        if (!v) return fail(EvalFailure::Undefined);
        return *v;
      }
      case SymKind::Add: return fold(node, false);
      case SymKind::Mul: return fold(node, true);
      case SymKind::Pow: return power(node);
      case SymKind::Func: return function(node);
      case SymKind::ComplexInfinity:
      case SymKind::NaN: return fail(EvalFailure::Undefined);
    }
    return fail(EvalFailure::Undefined);
  }

 private:
  const SymLookup& lookup_;

  // From the first child on, in the stored order of the children.
  EvalResult fold(const SymNode& node, bool product) {
    // The node must have at least one child, since children[0] is read unchecked. Order matters
    // because rounding does: 1e16 + 1 - 1e16 sums to 0, while 1e16 - 1e16 + 1 gives 1. A zero
    // factor does not end a product early, so a failure in a later factor is still reported.
    std::span<const SymNode> children = node.args();
    EvalResult acc = eval(children[0]);
    for (size_t i = 1; acc && i < children.size(); ++i) {
      EvalResult v = eval(children[i]);
      if (!v) return v;
      acc = product ? *acc * *v : *acc + *v;
    }
    return acc;
  }

  // The exponent's exact form picks the method: repeated multiplication for an integer, sqrt for
  // exactly 1/2, std::pow for the rest. The base is evaluated first, so its failure wins over one
  // in the exponent.
  EvalResult power(const SymNode& node) {
    EvalResult base = eval(node.base());
    if (!base) return base;
    double b = *base;
    const SymNode& exponent = node.exponent();
    if (exponent.is_integer()) {
      int64_t n = clamp_to_i32(exponent.number().get_num());
      if (b == 0 && n < 0) return fail(EvalFailure::Pole);
      return int_power(b, n);
    }
    if (exponent.is(SymKind::Number) && exponent.number() == rat_from_ints(1, 2)) {
      if (b < 0) return fail(EvalFailure::NotReal);
      return std::sqrt(b);
    }
    EvalResult e = eval(exponent);
    if (!e) return e;
    if (b == 0 && *e < 0) return fail(EvalFailure::Pole);
    // A negative base is refused only for a finite exponent with a fraction: (-8)**(1/3) is
    // NotReal, not -2. An exponent expression that comes out as 2.0 passes and reaches std::pow.
    if (std::isfinite(*e) && *e != std::trunc(*e) && b < 0) return fail(EvalFailure::NotReal);
    return std::pow(b, *e);
  }

  EvalResult function(const SymNode& node) {
    EvalResult arg = eval(node.arg());
    if (!arg) return arg;
    double a = *arg;
    switch (node.func()) {
      case FuncKind::Sin: return std::sin(a);
      case FuncKind::Cos: return std::cos(a);
      case FuncKind::Tan: return std::tan(a);
      case FuncKind::Sec: return 1.0 / std::cos(a);
      case FuncKind::Csc:
        if (std::sin(a) == 0) return fail(EvalFailure::Pole);
        return 1.0 / std::sin(a);
      case FuncKind::Cot:
        if (std::sin(a) == 0) return fail(EvalFailure::Pole);
        return std::cos(a) / std::sin(a);
      case FuncKind::Asin:
      case FuncKind::Acos:
        // A nan argument compares false here and passes on to asin or acos, which return nan; the
        // sign tests of Log let nan through in the same way.
        if (std::fabs(a) > 1) return fail(EvalFailure::NotReal);
        return node.func() == FuncKind::Asin ? std::asin(a) : std::acos(a);
      case FuncKind::Atan: return std::atan(a);
      case FuncKind::Sinh: return std::sinh(a);
      case FuncKind::Cosh: return std::cosh(a);
      case FuncKind::Tanh: return std::tanh(a);
      case FuncKind::Exp: return std::exp(a);
      case FuncKind::Log:
        if (a < 0) return fail(EvalFailure::NotReal);
        if (a == 0) return -std::numeric_limits<double>::infinity();
        return std::log(a);
      case FuncKind::Abs: return std::fabs(a);
    }
    return fail(EvalFailure::Undefined);
  }
};

// A replacement is returned as it is and not walked again, which is what makes the pairs act at
// once: with x to y and y to x, x - y becomes y - x. Parents are rebuilt through the sym_
// constructors after their children, so the new children are combined canonically.
SymNode subs_rebuild(const SymNode& node, const SymSubstitution& pairs) {
  switch (node.kind()) {
    case SymKind::Symbol:
      for (const auto& [name, replacement] : pairs) {
        if (name == node.name()) return replacement;
      }
      return node;
    case SymKind::Add:
    case SymKind::Mul: {
      std::vector<SymNode> children;
      children.reserve(node.args().size());
      for (const SymNode& child : node.args()) children.push_back(subs_rebuild(child, pairs));
      return node.is(SymKind::Add) ? sym_add(std::move(children)) : sym_mul(std::move(children));
    }
    case SymKind::Pow: return sym_pow(subs_rebuild(node.base(), pairs), subs_rebuild(node.exponent(), pairs));
    case SymKind::Func: return sym_func(node.func(), subs_rebuild(node.arg(), pairs));
    default: return node;
  }
}

}  // namespace

std::expected<double, EvalFailure> sym_evalf(const SymNode& node, const SymLookup& lookup) {
  return Evaluator(lookup).eval(node);
}

std::optional<double> sym_const_magnitude(const SymNode& node) {
  if (!sym_is_constant(node)) return std::nullopt;
  // This takes the conversion of eval.h, not sym_evalf, so a constant such as log(0) gives nothing
  // rather than an infinite magnitude.
  std::expected<double, EvalFailure> v = sym_eval_f64(node);
  if (!v) return std::nullopt;
  return std::fabs(*v);
}

SymNode sym_subs_map(const SymNode& node, const SymSubstitution& pairs) { return subs_rebuild(node, pairs); }

// Within an entry the key is read before the value, so a bad key is the error reported when both
// are bad. Two keys that read as the same name both stay in the list, and subs_rebuild then uses
// the earlier one.
Result<SymSubstitution> sym_subs_dict(std::span<const DictEntry> entries) {
  SymSubstitution pairs;
  pairs.reserve(entries.size());
  for (const DictEntry& entry : entries) {
    Result<std::string> name = value_to_symbol_name(entry.first);
    if (!name) return std::unexpected(name.error());
    Result<SymNode> replacement = value_to_symnode(entry.second);
    if (!replacement) return std::unexpected(replacement.error());
    pairs.emplace_back(std::move(*name), std::move(*replacement));
  }
  return pairs;
}

}  // namespace qo
