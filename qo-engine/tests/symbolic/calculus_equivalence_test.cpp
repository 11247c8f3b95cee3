// Expansion, derivatives and substitution agree with sympy on a table of
// random expressions in x and y (calculus_equivalence_table.py wrote it).
// Both sides are compared as expanded canonical nodes, so the comparison
// does not depend on how either side prints or groups its result. Where
// sympy simplifies further by design, the nodes may differ and the values
// must then agree at sample points:
//   - sympy's expand distributes a number into the base of a negative
//     power of a sum (1/(2*(x + 1)) becomes 1/(2*x + 2)); ours keeps it;
//   - sympy combines numeric radicals (sqrt(2)*sqrt(5) is sqrt(10)) and
//     moves radicals out of denominators; ours does neither;
//   - sympy's expand splits logarithms (log(4*y) is log(y) + 2*log(2));
//   - the derivative of a fractional power of a non-symbol base comes in
//     another, equal, arrangement;
//   - odd functions take the sign out of their argument by different
//     rules: sympy's -sin(-x + y + 9) is our sin(x - y - 9).
#include <cmath>

#include <gtest/gtest.h>

#include "expr_read.h"
#include "symbolic/calculus.h"
#include "symbolic/eval.h"
#include "symbolic/substitute.h"

namespace qo {
namespace {

using symtest::expr;

struct SympyRow {
  const char* expression;
  const char* expanded;
  const char* derivative;
  const char* x_value;
  const char* y_value;
  const char* substituted;
};

const SympyRow kRows[] = {
#include "calculus_equivalence_table.inc"
};

SymNode expanded(const SymNode& node) {
  Result<SymNode> e = sym_expand(node);
  if (!e) {
    ADD_FAILURE() << e.error().message << " expanding " << sym_print(node);
    return SymNode::nan();
  }
  return *e;
}

// A result in which sympy may have simplified beyond our canonical form.
bool may_diverge(std::string_view sympy_text) {
  for (std::string_view mark : {"sqrt", "log", "/(", "-sin(", "-tan(", "-sinh(", "-tanh(", "-asin(", "-atan("}) {
    if (sympy_text.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

// Equal values, or the same failure, at a few points.
bool same_values(const SymNode& a, const SymNode& b) {
  const std::pair<double, double> points[] = {{0.37, 1.21}, {1.7, 0.53}, {2.9, 3.1}};
  for (auto [x, y] : points) {
    SymLookup lookup = [x, y](const std::string& name) -> std::optional<double> {
      if (name == "x") return x;
      if (name == "y") return y;
      return std::nullopt;
    };
    auto va = sym_eval_f64(a, NonFinite::Keep, lookup);
    auto vb = sym_eval_f64(b, NonFinite::Keep, lookup);
    if (va.has_value() != vb.has_value()) return false;
    if (!va) continue;
    double scale = std::max({1.0, std::fabs(*va), std::fabs(*vb)});
    if (!(std::fabs(*va - *vb) <= 1e-9 * scale)) return false;
  }
  return true;
}

size_t divergent = 0;

void expect_same(const SymNode& ours, const SymNode& sympy, const SympyRow& row, const char* sympy_text,
                 const char* what) {
  if (sym_eq(ours, sympy)) return;
  ++divergent;
  EXPECT_TRUE(may_diverge(sympy_text) && same_values(ours, sympy))
      << what << " of " << row.expression << "\n  ours:  " << sym_print(ours) << "\n  sympy: " << sym_print(sympy);
}

TEST(SymCalculusEquivalence, ExpandDiffAndSubsAgreeWithSympy) {
  ASSERT_GE(std::size(kRows), 300u);
  for (const SympyRow& row : kRows) {
    SymNode e = expr(row.expression);
    expect_same(expanded(e), expanded(expr(row.expanded)), row, row.expanded, "expand");
    expect_same(expanded(sym_diff(e, "x")), expanded(expr(row.derivative)), row, row.derivative, "diff");
    SymSubstitution pairs{{"x", expr(row.x_value)}, {"y", expr(row.y_value)}};
    expect_same(expanded(sym_subs_map(e, pairs)), expanded(expr(row.substituted)), row, row.substituted, "subs");
  }
  std::printf("%zu of %zu results equal as nodes, the rest in value\n", 3 * std::size(kRows) - divergent,
              3 * std::size(kRows));
}

}  // namespace
}  // namespace qo
