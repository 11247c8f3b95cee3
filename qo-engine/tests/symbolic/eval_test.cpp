// Numeric evaluation under both policies (N's rules and the float
// conversion's), the constant magnitude, and substitution.
#include "symbolic/eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "expr_read.h"
#include "qo/base/num.h"
#include "symbolic/bridge.h"
#include "symbolic/canonical.h"
#include "symbolic/substitute.h"

namespace qo {
namespace {

using symtest::expr;

// These give exact number nodes without going through the parser, so they can serve as operands of
// raw nodes.
SymNode num(long n) { return SymNode::integer(n); }
SymNode rat(long p, unsigned long q) { return SymNode::number(rat_from_ints(p, q)); }

// Comparing text instead of doubles lets an expected nan match, which == would never do, and tells
// -0.0 from 0.0, which == treats as equal.
std::string outcome(const std::expected<double, EvalFailure>& v) {
  if (v) return float_repr(*v);
  // There is no default label, so a compiler can warn when an enumerator has no case here.
  switch (v.error()) {
    case EvalFailure::Pole: return "pole";
    case EvalFailure::Undefined: return "undefined";
    case EvalFailure::NotReal: return "not real";
  }
  return "?";
}

// Each node is evaluated once under each policy, and both outcomes are stated even where they
// agree.
struct EvalCase {
  SymNode node;
  std::string kept;     // NonFinite::Keep, N's rules
  std::string refused;  // NonFinite::Refuse, the float conversion's
};

// N's rules: poles named, infinities kept, huge exponents clamped. The
// float conversion: no infinity or NaN but an integer power's, no exponent
// beyond 32 bits.
TEST(SymEvaluate, EvaluatesInDoublesAndNamesEachFailure) {
  // A negative base with a non-integer exponent is not real, even (-8)**(1/3), whose real cube
  // root would be -2. pi**1000 exceeds the double range and gives inf under both policies, but
  // adding 1 makes the result a sum, which Refuse rejects. Under Keep, log(0) is the value -inf,
  // whereas csc(0) and cot(0) are poles.
  const EvalCase cases[] = {
      {expr("pi/2"), "1.5707963267948966", "1.5707963267948966"},
      {expr("sqrt(2)"), "1.4142135623730951", "1.4142135623730951"},
      {expr("2*pi"), "6.283185307179586", "6.283185307179586"},
      {expr("1/3"), "0.3333333333333333", "0.3333333333333333"},
      {expr("e"), "2.718281828459045", "2.718281828459045"},
      // Powers built raw, as the builders would not leave them.
      {SymNode::raw_pow(num(-8), rat(1, 3)), "not real", "not real"},
      {SymNode::raw_pow(num(-2), num(3)), "-8.0", "-8.0"},
      {SymNode::raw_pow(num(0), num(-2)), "pole", "pole"},
      {SymNode::raw_pow(num(-4), rat(1, 2)), "not real", "not real"},
      {SymNode::raw_pow(num(0), expr("-pi")), "pole", "pole"},
      {SymNode::raw_pow(num(-2), expr("pi")), "not real", "not real"},
      // An integer exponent beyond 32 bits is clamped, or refused.
      {SymNode::raw_pow(num(1), SymNode::number(ExactRational(ExactInt("99999999999")))), "1.0", "undefined"},
      {SymNode::raw_pow(rat(1, 2), SymNode::number(ExactRational(ExactInt("-99999999999")))), "inf", "undefined"},
      // Overflow is a value to N; to the float conversion only in an
      // integer power.
      {sym_pow(SymNode::pi(), num(1000)), "inf", "inf"},
      {sym_add2(sym_pow(SymNode::pi(), num(1000)), num(1)), "inf", "undefined"},
      {SymNode::number(ExactRational(ExactInt(1) << 2000)), "nan", "undefined"},  // beyond the double range
      {expr("exp(1000)"), "inf", "undefined"},
      {expr("x"), "undefined", "undefined"},
      {expr("x + 1"), "undefined", "undefined"},
      {SymNode::complex_infinity(), "undefined", "undefined"},
      {SymNode::nan(), "undefined", "undefined"},
      {expr("log(-1)"), "not real", "not real"},
      {expr("acos(2)"), "not real", "not real"},
      {expr("asin(-3/2)"), "not real", "not real"},
      {SymNode::raw_func(FuncKind::Log, num(0)), "-inf", "undefined"},
      {SymNode::raw_func(FuncKind::Csc, num(0)), "pole", "pole"},
      {SymNode::raw_func(FuncKind::Cot, num(0)), "pole", "pole"},
      {expr("sec(1)"), float_repr(1.0 / std::cos(1.0)), float_repr(1.0 / std::cos(1.0))},
      {expr("cot(1)"), float_repr(std::cos(1.0) / std::sin(1.0)), float_repr(std::cos(1.0) / std::sin(1.0))},
      {expr("atan(1/2)"), float_repr(std::atan(0.5)), float_repr(std::atan(0.5))},
      {expr("tanh(2)"), float_repr(std::tanh(2.0)), float_repr(std::tanh(2.0))},
      {SymNode::raw_func(FuncKind::Abs, num(-3)), "3.0", "3.0"},
  };
  for (const EvalCase& c : cases) {
    // The trace names the node, since both comparisons below report the same lines for every row.
    SCOPED_TRACE(sym_print(c.node));
    EXPECT_EQ(outcome(sym_eval_f64(c.node, NonFinite::Keep)), c.kept);
    EXPECT_EQ(outcome(sym_eval_f64(c.node, NonFinite::Refuse)), c.refused);
  }
}

TEST(SymEvaluate, ReadsSymbolsFromTheEnvironment) {
  struct Case {
    const char* text;
    // A symbol absent from this map has no value, which makes the whole expression undefined under
    // both policies, as x*y shows with only x given.
    std::map<std::string, double> values;
    std::string kept;
    std::string refused;
  };
  // At x = 2 the first row is 8 + 0.5. log(x - 2) reaches log(0), and z - t is inf - inf, hence
  // nan; Keep returns both results and Refuse turns them into undefined.
  const Case cases[] = {
      {"x**3 + 1/x", {{"x", 2.0}}, "8.5", "8.5"},
      {"x*y", {{"x", 2.0}}, "undefined", "undefined"},
      {"log(x - 2)", {{"x", 2.0}}, "-inf", "undefined"},
      {"z", {{"z", HUGE_VAL}}, "inf", "undefined"},
      {"z - t", {{"z", HUGE_VAL}, {"t", HUGE_VAL}}, "nan", "undefined"},
      // A sum starts from 0.0, so negative zeros add up to 0.0.
      {"z + t", {{"z", -0.0}, {"t", -0.0}}, "0.0", "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The lookup holds the row by reference, so it must not outlive this iteration. An empty
    // optional reports an unknown name, which keeps it distinct from a symbol whose value is 0.
    SymLookup env = [&c](const std::string& name) -> std::optional<double> {
      auto at = c.values.find(name);
      if (at == c.values.end()) return std::nullopt;
      return at->second;
    };
    EXPECT_EQ(outcome(sym_eval_f64(expr(c.text), NonFinite::Keep, env)), c.kept);
    EXPECT_EQ(outcome(sym_eval_f64(expr(c.text), NonFinite::Refuse, env)), c.refused);
  }
}

// The sign is dropped, so -3/4 gives 0.75. A free symbol, an overflow to infinity and a result
// that is not real all give no magnitude. The comparisons are exact, with no tolerance.
TEST(SymEvaluate, ConstantMagnitude) {
  EXPECT_EQ(sym_const_magnitude(rat(-3, 4)), 0.75);
  EXPECT_EQ(sym_const_magnitude(expr("-pi")), 3.141592653589793);
  EXPECT_EQ(sym_const_magnitude(expr("x + 1")), std::nullopt);
  EXPECT_EQ(sym_const_magnitude(expr("exp(1000)")), std::nullopt);
  EXPECT_EQ(sym_const_magnitude(expr("log(-1)")), std::nullopt);
}

// Swapping x and y in x**2 + y needs simultaneous replacement: doing x first would give y**2 + y,
// and then y would turn that into x**2 + x.
TEST(SymSubstitution, ReplacesEverySymbolAtOnceAndRebuildsCanonically) {
  SymNode x = SymNode::symbol("x");
  SymNode y = SymNode::symbol("y");
  EXPECT_EQ(sym_print(sym_subs_map(expr("x**2 + y"), {{"x", y}, {"y", x}})), "y**2 + x");
  EXPECT_EQ(sym_print(sym_subs_map(expr("sin(x)"), {{"x", num(0)}})), "0");
  // Rebuilding merges factors that have become equal, so y*y is y**2 and not a product of two
  // symbols.
  EXPECT_EQ(sym_print(sym_subs_map(expr("x*y"), {{"x", y}})), "y**2");
  // The denominator becomes 0 and the canonical power 0**-1 gives zoo; substitution reports no
  // error for it.
  EXPECT_EQ(sym_print(sym_subs_map(expr("1/(x - 1)"), {{"x", num(1)}})), "zoo");
  EXPECT_EQ(sym_print(sym_subs_map(expr("x + t"), {{"x", num(1)}, {"x", num(2)}})), "t + 1");  // the first pair wins
  // exp(1)*e adds the exponents 1 and 1 after the replacement.
  EXPECT_EQ(sym_print(sym_subs_map(expr("exp(x)*e"), {{"x", num(1)}})), "exp(2)");
  // Substituted replacements are not substituted again.
  EXPECT_EQ(sym_print(sym_subs_map(expr("x"), {{"x", expr("x + y")}, {"y", num(5)}})), "x + y");
}

// A key may be a string or a symbol node, and both come out as a plain name. Integer and rational
// values become number nodes, and the pairs follow the order of the entries.
TEST(SymSubstitution, ReadsPairsFromADict) {
  std::vector<DictEntry> entries;
  entries.emplace_back(value_from_str("x"), value_int(2));
  entries.emplace_back(value_from_symnode(SymNode::symbol("y")), value_from_rational(ExactRational(1, 2)));
  Result<SymSubstitution> pairs = sym_subs_dict(entries);
  ASSERT_TRUE(pairs);
  // The size is asserted because the lines below index both pairs.
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[0].first, "x");
  EXPECT_EQ(sym_print((*pairs)[0].second), "2");
  EXPECT_EQ((*pairs)[1].first, "y");
  EXPECT_EQ(sym_print((*pairs)[1].second), "1/2");

  // One bad key refuses the whole dict, even after a valid pair.
  std::vector<DictEntry> bad_key;
  bad_key.emplace_back(value_from_str("x"), value_int(1));
  bad_key.emplace_back(value_int(2), value_int(3));
  EXPECT_EQ(sym_subs_dict(bad_key).error(), (ScriptError{ErrorKind::Type, "a variable is expected"}));

  // A string is accepted as a key but not as a value: "1" is not read as the number 1.
  std::vector<DictEntry> bad_value;
  bad_value.emplace_back(value_from_str("x"), value_from_str("1"));
  EXPECT_EQ(sym_subs_dict(bad_value).error(), (ScriptError{ErrorKind::Type, "cannot use str as an expression"}));
}

}  // namespace
}  // namespace qo
