// The relation solver on small relations written to reach each of its
// rules: closed forms and their variants, the Newton polish, the sign
// filter, duplicates, complex and out-of-range values, and the residual that
// checks every answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pack/relation.h"

namespace qo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

ExprNode node(const std::string& json) {
  auto parsed = json_parse(json);
  EXPECT_TRUE(parsed) << json;
  auto read = expr_from_node(*parsed);
  EXPECT_TRUE(read) << json;
  return *read;
}

RelationForm closed(const std::string& form, std::vector<std::string> variants = {},
                    std::optional<std::string> alt = std::nullopt) {
  RelationForm f;
  f.form = node(form);
  for (const std::string& v : variants) f.variants.push_back(node(v));
  if (alt) f.alt = node(*alt);
  return f;
}

// x solves "x − rhs = 0" for the given residual right-hand side.
Relation relation_of(std::string x_sign, std::vector<RelationForm> forms, const std::string& residual_rhs) {
  Relation r;
  r.key = "test";
  r.name = "Test";
  r.lhs = "x";
  r.dimensions_consistent = true;
  r.symbols = {RelationSymbol{"x", "number", "plain", std::move(x_sign), "", std::nullopt},
               RelationSymbol{"a", "number", "plain", "any", "", std::nullopt},
               RelationSymbol{"b", "number", "plain", "nonnegative", "", std::nullopt}};
  r.residual_terms = {node(R"({"s": "x"})"), node(R"({"*": [{"n": -1}, )" + residual_rhs + "]}")};
  r.forms["x"] = std::move(forms);
  return r;
}

const char* kA = R"({"s": "a"})";
const char* kRootOfA = R"({"^": [{"s": "a"}, {"q": [1, 2]}]})";
const char* kMinusRootOfA = R"({"*": [{"n": -1}, {"^": [{"s": "a"}, {"q": [1, 2]}]}]})";

// x² = a as the residual x·x − a.
Relation square_root_relation(std::string x_sign, std::vector<RelationForm> forms) {
  Relation r = relation_of(std::move(x_sign), std::move(forms), kA);
  r.residual_terms = {node(R"({"^": [{"s": "x"}, {"n": 2}]})"), node(R"({"*": [{"n": -1}, {"s": "a"}]})")};
  return r;
}

TEST(RelationSolver, PlusMinusFormsAndTheTargetsSign) {
  std::vector<RelationForm> both = {closed(kRootOfA), closed(kMinusRootOfA)};
  SolveResult free = solve_relation(square_root_relation("any", both), "x", {{"a", 4.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalSeveral>(free));
  EXPECT_EQ(std::get<RefusalSeveral>(free).values, (std::vector<double>{2.0, -2.0}));

  SolveResult positive = solve_relation(square_root_relation("positive", both), "x", {{"a", 4.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<SolveSolved>(positive));
  EXPECT_EQ(std::get<SolveSolved>(positive).value, 2.0);

  // Only the negative root, for a positive quantity: every candidate rejected.
  SolveResult rejected =
      solve_relation(square_root_relation("positive", {closed(kMinusRootOfA)}), "x", {{"a", 4.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalTargetSign>(rejected));
  EXPECT_EQ(std::get<RefusalTargetSign>(rejected).rejected, std::vector<double>{-2.0});

  // Two closed forms of the same root count once.
  SolveResult same =
      solve_relation(square_root_relation("any", {closed(kRootOfA), closed(kRootOfA)}), "x", {{"a", 4.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<SolveSolved>(same));
}

TEST(RelationSolver, RefusalsWithoutAValue) {
  // No closed form for the asked quantity.
  SolveResult no_form = solve_relation(relation_of("any", {}, kA), "x", {{"a", 1.0}, {"b", 0.0}});
  EXPECT_TRUE(std::holds_alternative<RefusalNoRealValue>(no_form));
  // A given value against its sign, found before any form is evaluated
  // (this form could not even be evaluated).
  SolveResult given =
      solve_relation(relation_of("any", {closed(R"({"s": "unbound"})")}, kA), "x", {{"a", 1.0}, {"b", -2.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalGivenSign>(given));
  EXPECT_EQ(std::get<RefusalGivenSign>(given).symbol, "b");
  EXPECT_EQ(std::get<RefusalGivenSign>(given).value, -2.0);
  // Complex values contribute nothing.
  SolveResult complex = solve_relation(square_root_relation("any", {closed(kRootOfA), closed(kMinusRootOfA)}), "x",
                                       {{"a", -4.0}, {"b", 0.0}});
  EXPECT_TRUE(std::holds_alternative<RefusalNoRealValue>(complex));
}

TEST(RelationSolver, ValuesBeyondTheRangeOfDoubles) {
  const char* kHuge = R"({"^": [{"n": 10}, {"n": 400}]})";
  const char* kMinusHuge = R"({"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]})";
  SolveResult huge = solve_relation(relation_of("any", {closed(kHuge)}, kHuge), "x", {{"a", 1.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalOutOfRange>(huge));
  EXPECT_NEAR(std::get<RefusalOutOfRange>(huge).magnitude, 400, 1e-9);

  SolveResult impossible =
      solve_relation(relation_of("positive", {closed(kMinusHuge)}, kMinusHuge), "x", {{"a", 1.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalImpossibleSign>(impossible));
  EXPECT_EQ(std::get<RefusalImpossibleSign>(impossible).sign, -1.0);
  EXPECT_NEAR(std::get<RefusalImpossibleSign>(impossible).magnitude, 400, 1e-9);

  const char* kTiny = R"({"^": [{"n": 10}, {"n": -400}]})";
  SolveResult tiny = solve_relation(relation_of("positive", {closed(kTiny)}, kTiny), "x", {{"a", 1.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<RefusalOutOfRange>(tiny));
  EXPECT_NEAR(std::get<RefusalOutOfRange>(tiny).magnitude, -400, 1e-9);

  // A zero that log1p lost to cancellation, with nothing trusted beside it.
  const char* kLostLog = R"({"f": "log1p", "a": [{"+": [{"s": "a"}, {"n": -1}]}]})";
  SolveResult lost =
      solve_relation(relation_of("positive", {closed(kLostLog)}, kLostLog), "x", {{"a", 1.0}, {"b", 0.0}});
  EXPECT_TRUE(std::holds_alternative<RefusalUnreliable>(lost)) << lost.index();
}

TEST(RelationSolver, VariantsStandInForAFormWithoutAFiniteValue) {
  const char* kBroken = R"({"*": [{"s": "a"}, {"^": [{"n": 0}, {"n": -1}]}, {"n": 0}]})";  // a·∞·0
  SolveResult variant = solve_relation(relation_of("any", {closed(kBroken, {kA})}, kA), "x", {{"a", 3.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<SolveSolved>(variant));
  EXPECT_EQ(std::get<SolveSolved>(variant).value, 3.0);
  // A finite alt wins over the kept variant; a wrong one fails the residual.
  SolveResult alt =
      solve_relation(relation_of("any", {closed(kBroken, {kA}, R"({"n": 7})")}, kA), "x", {{"a", 3.0}, {"b", 0.0}});
  EXPECT_TRUE(std::holds_alternative<RefusalNoRealValue>(alt));
}

TEST(RelationSolver, NewtonStepsPolishANearlyRightForm) {
  const char* kSlightlyOff = R"({"*": [{"s": "a"}, {"n": 1.00000001}]})";
  SolveResult polished = solve_relation(relation_of("any", {closed(kSlightlyOff)}, kA), "x", {{"a", 7.0}, {"b", 0.0}});
  ASSERT_TRUE(std::holds_alternative<SolveSolved>(polished));
  EXPECT_NEAR(std::get<SolveSolved>(polished).value, 7.0, 1e-14);
  EXPECT_LT(std::get<SolveSolved>(polished).error, 1e-13);
  // Too far off for a polish (beyond 1e-3 of the scale): the residual refuses it.
  const char* kFarOff = R"({"*": [{"s": "a"}, {"n": 1.01}]})";
  SolveResult refused = solve_relation(relation_of("any", {closed(kFarOff)}, kA), "x", {{"a", 7.0}, {"b", 0.0}});
  EXPECT_TRUE(std::holds_alternative<RefusalNoRealValue>(refused));
}

TEST(RelationSolver, AValueLostInItsOwnRoundingCountsAsZero) {
  // a − b with a, b one unit of the last place apart: the bound exceeds the value.
  const char* kDifference = R"({"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}]})";
  Bindings close{{"a", 1.0}, {"b", 0.9999999999999999}};
  SolveResult free = solve_relation(relation_of("any", {closed(kDifference)}, kDifference), "x", close);
  ASSERT_TRUE(std::holds_alternative<SolveSolved>(free));
  EXPECT_EQ(std::get<SolveSolved>(free).value, 0.0);
  SolveResult positive = solve_relation(relation_of("positive", {closed(kDifference)}, kDifference), "x", close);
  ASSERT_TRUE(std::holds_alternative<RefusalTargetSign>(positive));
  EXPECT_EQ(std::get<RefusalTargetSign>(positive).rejected, std::vector<double>{0.0});
}

TEST(RelationSolver, TheResidualAndItsBound) {
  Relation r = relation_of("any", {}, kA);
  auto exact = relation_residual(r, {{"x", 2.0}, {"a", 2.0}});
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->r, 0.0);
  auto off = relation_residual(r, {{"x", 3.0}, {"a", 1.0}});
  ASSERT_TRUE(off);
  EXPECT_EQ(off->r, 0.5);
  EXPECT_FALSE(relation_residual(r, {{"x", 3.0}}));  // an unbound name
  EXPECT_FALSE(relation_residual(r, {{"x", kInf}, {"a", 1.0}}));
  r.residual_terms.clear();
  auto empty = relation_residual(r, {});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(relation_residual_passes(*empty));

  struct Case {
    RelationResidual residual;
    bool passes;
  };
  const Case cases[] = {
      {{1e-9, 0}, true},          {{2e-9, 0}, false},   {{0.1, 0.03}, true},
      {{0.1, 0.02}, false},       {{0.5, kInf}, false},  // an infinite bound vouches for nothing
      {{std::nan(""), 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(relation_residual_passes(c.residual), c.passes) << c.residual.r;
}

TEST(RelationSolver, SignsOfValuesBeyondRange) {
  Bindings none;
  struct Case {
    const char* expr;
    std::optional<double> sign;
  };
  const Case cases[] = {
      {R"({"n": -3})", -1.0},
      {R"({"n": 0})", std::nullopt},
      {R"({"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]})", -1.0},
      {R"({"^": [{"n": -10}, {"n": 401}]})", -1.0},
      {R"({"^": [{"n": -10}, {"n": 400}]})", 1.0},
      {R"({"^": [{"n": -10}, {"n": 0.5}]})", std::nullopt},
      {R"({"f": "exp", "a": [{"n": 1000}]})", 1.0},
      {R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"n": -5}]})", 1.0},
  };
  for (const Case& c : cases) EXPECT_EQ(expr_sign(node(c.expr), none), c.sign) << c.expr;
  EXPECT_TRUE(expr_has_log1p(node(R"({"+": [{"n": 1}, {"f": "log1p", "a": [{"n": 2}]}]})")));
  EXPECT_FALSE(expr_has_log1p(node(R"({"f": "log", "a": [{"n": 2}]})")));
  EXPECT_TRUE(solve_branch_ok(node(R"({"^": [{"n": 10}, {"n": 400}]})"), none));
  EXPECT_TRUE(solve_branch_ok(node(R"({"f": "exp", "a": [{"n": 1000}]})"), none));
  EXPECT_FALSE(solve_value_certain(node(R"({"+": [{"n": 1}, {"n": -0.9999999999999999}]})"), none));
}

}  // namespace
}  // namespace qo
