// Symbolic values in the runtime: conversions between values, nodes and
// polynomials, the operators on SymExpr and Poly operands, equality, float
// conversion, truth, texts and JSON, and the limits that keep hostile
// expressions cheap.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/builtins.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/value_json.h"
#include "symbolic/bridge.h"
#include "runtime/script_outcome.h"
#include "sym_build.h"

namespace qo {
namespace {

using namespace symtest;

// Sends script-level values through the symbolic layer and checks the kind, the printed text or
// the error that comes back. Short builders wrap nodes and polynomials as Values, so that a table
// row can hold its operands ready made; one loop then walks the table and names the failing row.
// Polynomial coefficients are written with the constant term first throughout. Several tests sit
// exactly on a limit, such as degree 512 against 513, and changing a limit in the engine means
// changing them too. No state is shared between tests.
Value X() { return value_from_symnode(sym("x")); }
Value Y() { return value_from_symnode(sym("y")); }
Value expr(SymNode node) { return value_from_symnode(std::move(node)); }
// The two-argument constructor keeps the numbers as given, so canonicalize() has to reduce them
// before the value is compared or printed: frac(-2, 6) becomes -1/3. The denominator must not be
// zero.
Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}
// The position in the list is the power of the generator: {1, 0, 3} is 3*x**2 + 1, and {} is the
// zero polynomial.
Value poly(const char* gen, std::initializer_list<long> coeffs) {
  PolyCoeffs cs;
  for (long c : coeffs) cs.push_back(ExactRational(c));
  return value_from_poly(poly_new(gen, std::move(cs)));
}
// Coefficients are nodes here, so they may hold other symbols, which the numeric list of poly()
// cannot express.
Value symbolic_poly(const char* gen, std::vector<SymNode> coeffs) {
  return value_from_poly(poly_new_symbolic(gen, std::move(coeffs)));
}

// Finite numbers become exact rationals: 0.5 turns into 1/2 and True into 1. The integer 10**20
// does not fit in 64 bits, so a conversion that went through a machine integer would show up here.
TEST(SymValues, ToNode) {
  EXPECT_EQ(sym_print(*value_to_symnode(value_int(3))), "3");
  EXPECT_EQ(sym_print(*value_to_symnode(value_bool(true))), "1");
  EXPECT_EQ(sym_print(*value_to_symnode(value_float(0.5))), "1/2");
  EXPECT_EQ(sym_print(*value_to_symnode(frac(-2, 6))), "-1/3");
  EXPECT_EQ(sym_print(*value_to_symnode(value_from_int(ExactInt("100000000000000000000")))), "100000000000000000000");
  EXPECT_EQ(sym_print(*value_to_symnode(poly("x", {1, 0, 3}))), "3*x**2 + 1");
  struct Refused {
    Value v;
    const char* message;
  };
  // NaN and infinity have no rational value, so they are refused with the same text as a wrong
  // type, although other floats are accepted.
  const Refused refused[] = {
      {value_from_str("x"), "cannot use str as an expression"},
      {value_none(), "cannot use NoneType as an expression"},
      {value_float(NAN), "cannot use float as an expression"},
      {value_float(INFINITY), "cannot use float as an expression"},
      {value_complex(1, 2), "cannot use complex as an expression"},
      {value_list({}), "cannot use list as an expression"},
  };
  for (const Refused& r : refused) {
    auto node = value_to_symnode(r.v);
    ASSERT_FALSE(node.has_value());
    EXPECT_EQ(node.error(), (ScriptError{ErrorKind::Type, r.message}));
  }
}

// A string is taken as the name unchanged, even with a space in it, while an expression counts
// only when it is a bare symbol. A sum that merely contains x is refused.
TEST(SymValues, SymbolNames) {
  EXPECT_EQ(*value_to_symbol_name(value_from_str("t 1")), "t 1");
  EXPECT_EQ(*value_to_symbol_name(X()), "x");
  EXPECT_EQ(value_to_symbol_name(expr(add({sym("x"), n(1)}))).error(),
            (ScriptError{ErrorKind::Type, "a variable is expected"}));
  EXPECT_EQ(value_to_symbol_name(value_int(1)).error(), (ScriptError{ErrorKind::Type, "a variable is expected"}));
}

TEST(SymValues, CoefficientLists) {
  SymNode x = sym("x");
  SymNode y = sym("y");
  struct Case {
    SymNode node;
    std::vector<std::string> coeffs;  // empty: not a polynomial
  };
  // Coefficients may contain any symbol but the generator: x*y + 1 read in x gives {1, y}, and y
  // alone is a constant of degree 0. Negative, fractional and too large powers are refused, as is
  // a function of x.
  const Case cases[] = {
      {add({mul({n(3), pw(x, n(2))}), n(2)}), {"2", "0", "3"}},
      {add({mul({x, y}), n(1)}), {"1", "y"}},
      {pw(add({x, n(1)}), n(2)), {"1", "2", "1"}},
      {y, {"y"}},
      {pw(x, n(-1)), {}},
      {pw(x, r(1, 2)), {}},
      {pw(x, n(513)), {}},
      {fn(FuncKind::Sin, x), {}},
  };
  for (const Case& c : cases) {
    auto list = sym_coeff_list(c.node, "x");
    // An empty expected list stands for a refusal, so a node whose own coefficient list is empty
    // cannot be given as a row of this table.
    if (c.coeffs.empty()) {
      EXPECT_FALSE(list.has_value()) << sym_print(c.node);
      continue;
    }
    ASSERT_TRUE(list.has_value()) << sym_print(c.node);
    std::vector<std::string> texts;
    for (const SymNode& k : *list) texts.push_back(sym_print(k));
    EXPECT_EQ(texts, c.coeffs);
  }
  // Degree 512 is still accepted and needs 513 entries, one for each power from 0 to 512; the
  // table above refuses degree 513.
  EXPECT_EQ(sym_coeff_list(pw(x, n(512)), "x")->size(), 513U);
}

// The numeric form is stricter than the coefficient list: x*y + 1 is a polynomial in x there, but
// fails here because the coefficient y is not a number. The two failure codes keep that case apart
// from sin(x), which is no polynomial at all.
TEST(SymValues, ToPoly) {
  SymNode x = sym("x");
  EXPECT_EQ(sym_to_poly(add({mul({x, sym("y")}), n(1)}), "x").error(), PolyFailure::NonNumericCoefficient);
  EXPECT_EQ(sym_to_poly(fn(FuncKind::Sin, x), "x").error(), PolyFailure::NotPolynomial);
  EXPECT_EQ(sym_to_poly(mul({n(2), x}), "x")->coeffs, (PolyCoeffs{0, 2}));
  // Zero is the empty list, not {0}, so code that reads the leading coefficient has to handle an
  // empty list first.
  EXPECT_TRUE(sym_to_poly(n(0), "x")->coeffs.empty());
  EXPECT_EQ(sym_to_poly(add({n(1), x, sym_neg(x)}), "x")->coeffs, PolyCoeffs{1});
  EXPECT_EQ(sym_poly_binop("x", value_int(2))->coeffs, PolyCoeffs{2});
  EXPECT_FALSE(sym_poly_binop("x", Y()).has_value());
  // A Poly operand comes back in its own generator even though x was asked for. Whoever combines
  // the lists position by position has to compare generators first.
  EXPECT_EQ(sym_poly_binop("x", poly("y", {0, 1}))->gen, "y");
  std::vector<std::string> terms;
  PolyCoeffs coeffs{1, 0, 3};
  PolyTerms walk(coeffs, "x");
  while (auto t = poly_terms_next(walk)) terms.push_back(sym_print(*t));
  // The walk goes from the lowest power up and skips zero coefficients, so {1, 0, 3} yields two
  // terms and not three.
  EXPECT_EQ(terms, (std::vector<std::string>{"1", "3*x**2"}));
}

// One row of an operator table, computed as op(a, b). The kind is checked beside the text because
// the text alone can be ambiguous: x - x prints 0, as a plain integer would, yet must stay a
// SymExpr.
struct OpCase {
  const char* what;
  PyResult (*op)(const Value&, const Value&);
  Value a;
  Value b;
  Kind kind;
  const char* repr;
};

// Each row has a SymExpr on at least one side, in either position. Dividing by zero gives zoo
// instead of an error, for 0/0 as well. The root of 8 takes out the square factor 4 and leaves
// 2*sqrt(2), and the last row multiplies y by x to show that operand order does not reach the
// result.
TEST(SymOperators, ExpressionsWithNumbers) {
  const OpCase cases[] = {
      {"x + 1", value_add, X(), value_int(1), Kind::SymExpr, "x + 1"},
      {"1 + x", value_add, value_int(1), X(), Kind::SymExpr, "x + 1"},
      {"x - x", value_sub, X(), X(), Kind::SymExpr, "0"},
      {"x * 0.5", value_mul, X(), value_float(0.5), Kind::SymExpr, "x/2"},
      {"x / 2", value_truediv, X(), value_int(2), Kind::SymExpr, "x/2"},
      {"x / 0", value_truediv, X(), value_int(0), Kind::SymExpr, "zoo"},
      {"0 / 0", value_truediv, expr(n(0)), value_int(0), Kind::SymExpr, "zoo"},
      {"x ** 2", value_pow, X(), value_int(2), Kind::SymExpr, "x**2"},
      {"2 ** x", value_pow, value_int(2), X(), Kind::SymExpr, "2**x"},
      {"8 ** (1/2)", value_pow, expr(n(8)), frac(1, 2), Kind::SymExpr, "2*sqrt(2)"},
      {"True + x", value_add, value_bool(true), X(), Kind::SymExpr, "x + 1"},
      {"Fraction + x", value_add, frac(1, 3), X(), Kind::SymExpr, "x + 1/3"},
      {"x * y", value_mul, Y(), X(), Kind::SymExpr, "x*y"},
  };
  for (const OpCase& c : cases) {
    auto r = c.op(c.a, c.b);
    ASSERT_TRUE(r.has_value()) << c.what << ": " << r.error().message;
    EXPECT_EQ(r->kind(), c.kind) << c.what;
    EXPECT_EQ(value_repr(*r), c.repr) << c.what;
  }
  // The sign is distributed over the sum, so the result is -x - 1 and not -(x + 1).
  EXPECT_EQ(value_repr(*value_neg(expr(add({sym("x"), n(1)})))), "-x - 1");
}

TEST(SymOperators, RefusedOperands) {
  struct Case {
    PyResult result;
    ScriptError error;
  };
  // The text depends on the symbolic operand. Next to a SymExpr the message names the operator;
  // next to a Poly it names the type that could not be converted.
  const Case cases[] = {
      {value_add(X(), value_from_str("a")), {ErrorKind::Type, "unsupported operand for +"}},
      {value_mul(value_none(), X()), {ErrorKind::Type, "unsupported operand for *"}},
      {value_truediv(X(), value_complex(1, 0)), {ErrorKind::Type, "unsupported operand for /"}},
      {value_pow(X(), value_float(NAN)), {ErrorKind::Type, "unsupported operand for **"}},
      {value_add(poly("x", {1}), value_from_str("a")), {ErrorKind::Type, "cannot use str as an expression"}},
      {value_mul(value_list({}), poly("x", {1})), {ErrorKind::Type, "cannot use list as an expression"}},
  };
  for (const Case& c : cases) {
    // The streamed text is evaluated only when the assertion fails, which is when the result does
    // hold a value to print.
    ASSERT_FALSE(c.result.has_value()) << value_repr(*c.result);
    EXPECT_EQ(c.result.error(), c.error);
  }
}

TEST(SymOperators, PolynomialArithmetic) {
  // Sums, differences, products and powers from 0 to 512 stay Poly while the other operand is a
  // numeric polynomial in the same generator; (x + 1) + 2*x gives 3*x + 1. Division leaves the
  // Poly kind even where it is exact, as 2*x / 2 shows. The zero polynomial to the power 0 is 1.
  const OpCase cases[] = {
      {"P + P", value_add, poly("x", {1, 1}), poly("x", {0, 2}), Kind::Poly, "Poly(3*x + 1, x, domain='QQ')"},
      {"P - P", value_sub, poly("x", {1, 1}), poly("x", {1, 1}), Kind::Poly, "Poly(0, x, domain='QQ')"},
      {"P * x", value_mul, poly("x", {1, 1}), X(), Kind::Poly, "Poly(x**2 + x, x, domain='QQ')"},
      {"2 * P", value_mul, value_int(2), poly("x", {1, 1}), Kind::Poly, "Poly(2*x + 2, x, domain='QQ')"},
      {"P + 1/2", value_add, poly("x", {0, 1}), frac(1, 2), Kind::Poly, "Poly(x + 1/2, x, domain='QQ')"},
      {"P ** 3", value_pow, poly("x", {1, 1}), value_int(3), Kind::Poly,
       "Poly(x**3 + 3*x**2 + 3*x + 1, x, domain='QQ')"},
      {"P ** 0", value_pow, poly("x", {}), value_int(0), Kind::Poly, "Poly(1, x, domain='QQ')"},
      // Operands without a polynomial form in the generator make expressions.
      {"P + y", value_add, poly("x", {0, 1}), Y(), Kind::SymExpr, "x + y"},
      {"P + 1/x", value_add, poly("x", {0, 1}), expr(pw(sym("x"), n(-1))), Kind::SymExpr, "x + 1/x"},
      {"P / 2", value_truediv, poly("x", {0, 2}), value_int(2), Kind::SymExpr, "x"},
      {"P ** 513", value_pow, poly("x", {0, 1}), value_int(513), Kind::SymExpr, "x**513"},
      {"P ** -1", value_pow, poly("x", {1, 1}), value_int(-1), Kind::SymExpr, "1/(x + 1)"},
      {"2 ** P", value_pow, value_int(2), poly("x", {0, 1}), Kind::SymExpr, "2**x"},
  };
  for (const OpCase& c : cases) {
    auto r = c.op(c.a, c.b);
    ASSERT_TRUE(r.has_value()) << c.what << ": " << r.error().message;
    EXPECT_EQ(r->kind(), c.kind) << c.what;
    EXPECT_EQ(value_repr(*r), c.repr) << c.what;
  }
  // Negation works coefficient by coefficient and keeps the kind: {1, -2} is -2*x + 1 and becomes
  // 2*x - 1.
  EXPECT_EQ(value_repr(*value_neg(poly("x", {1, -2}))), "Poly(2*x - 1, x, domain='QQ')");
}

TEST(SymOperators, PolynomialsInOtherGeneratorsCombineAsExpressions) {
  // Position by position, Poly(x) + Poly(y) would be 2*x.
  auto sum = value_add(poly("x", {0, 1}), poly("y", {0, 1}));
  ASSERT_TRUE(sum.has_value());
  EXPECT_EQ(sum->kind(), Kind::SymExpr);
  EXPECT_EQ(value_repr(*sum), "x + y");
  // The product keeps y + 1 as a factor; falling back to expressions does not multiply out.
  auto product = value_mul(poly("y", {1, 1}), poly("x", {0, 1}));
  EXPECT_EQ(value_repr(*product), "x*(y + 1)");
}

TEST(SymOperators, PolynomialsWithSymbolicCoefficientsKeepThem) {
  Value p = symbolic_poly("x", {n(1), sym("y")});  // y*x + 1
  EXPECT_EQ(value_repr(p), "Poly(x*y + 1, x, domain='QQ')");
  EXPECT_TRUE(value_truthy(p));
  EXPECT_EQ(sym_print(*value_to_symnode(p)), "x*y + 1");
  // Arithmetic on such a Poly gives a plain expression, seen from the text without the Poly(...)
  // wrapper. Negation below is the exception and keeps the kind.
  EXPECT_EQ(value_repr(*value_add(p, value_int(1))), "x*y + 2");
  EXPECT_EQ(value_repr(*value_mul(p, poly("x", {0, 1}))), "x*(x*y + 1)");
  EXPECT_EQ(value_repr(*value_pow(p, value_int(2))), "(x*y + 1)**2");
  EXPECT_EQ(value_repr(*value_neg(p)), "Poly(-x*y - 1, x, domain='QQ')");
  EXPECT_EQ(json_write(value_to_json(p)), "\"x*y + 1\"");
  EXPECT_FALSE(value_eq(p, poly("x", {})));
  // A trailing zero coefficient does not count: {1, y, 0} and {1, y} are the same polynomial.
  EXPECT_TRUE(value_eq(p, symbolic_poly("x", {n(1), sym("y"), n(0)})));
  EXPECT_FALSE(value_eq(p, symbolic_poly("x", {n(1), sym("z")})));
}

TEST(SymOperators, PolynomialDegreeBound) {
  // (x + 1)**512 stays a Poly; its 512th power would be a polynomial of
  // degree 262144 and is kept as a power instead.
  auto p = value_pow(poly("x", {1, 1}), value_int(512));
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->kind(), Kind::Poly);
  auto q = value_pow(*p, value_int(512));
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->kind(), Kind::SymExpr);
  EXPECT_TRUE(value_symnode(*q).is(SymKind::Pow));
  // Reading a nested power as a polynomial refuses it before expanding.
  SymNode nested = pw(add({pw(add({sym("x"), n(1)}), n(512)), n(1)}), n(512));
  EXPECT_FALSE(sym_coeff_list(nested, "x").has_value());
  // The refusal does not reach the script as an error: the Poly and the nested power are simply
  // added as expressions.
  auto mixed = value_add(poly("x", {0, 1}), expr(nested));
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(mixed->kind(), Kind::SymExpr);
}

TEST(SymOperators, PolynomialCoefficientBound) {
  // Coefficients of 10**1000 raised to the 512th power would take
  // minutes and hundreds of megabytes; the power stays unexpanded.
  Value huge = *value_pow(value_int(10), value_int(1000));
  // This is 10**1000*x + 1. Its 512th power has degree 512, which the degree bound allows, so only
  // the size of the coefficients can stop the expansion.
  Value p = *value_add(*value_mul(poly("x", {0, 1}), huge), value_int(1));
  ASSERT_EQ(p.kind(), Kind::Poly);
  auto power = value_pow(p, value_int(512));
  ASSERT_TRUE(power.has_value());
  EXPECT_EQ(power->kind(), Kind::SymExpr);
  EXPECT_TRUE(value_symnode(*power).is(SymKind::Pow));
  // Reading the unexpanded power back as a coefficient list must be refused as well, or the costly
  // expansion would merely happen later.
  EXPECT_FALSE(sym_coeff_list(value_symnode(*power), "x").has_value());
  // Small coefficients still expand.
  EXPECT_EQ(value_pow(poly("x", {-3, 2}), value_int(100))->kind(), Kind::Poly);
}

TEST(SymOperators, DeepTreesAreRefused) {
  Value v = X();
  PyResult step = v;
  int made = 0;
  // Each round wraps the last result as (previous + 1)**x, which adds a sum and a power to the
  // nesting. The loop tests step before it is dereferenced again and stops at the first refusal;
  // 5000 only keeps it finite if none comes.
  for (; made < 5000 && step; ++made) step = value_pow(*value_add(*step, value_int(1)), X());
  ASSERT_FALSE(step.has_value());
  EXPECT_EQ(step.error(), (ScriptError{ErrorKind::Other, "maximum recursion depth exceeded in an expression"}));
  // The refused round is counted too, so the limit has to strike within 999 rounds.
  EXPECT_LT(made, 1000);
}

// Numbers compare by value across kinds, but a symbol never equals the string of its name. A Poly
// equals neither the number nor the expression it stands for, although arithmetic mixes them
// freely.
TEST(SymEquality, StructuralAndAcrossKinds) {
  EXPECT_TRUE(value_eq(expr(n(3)), value_int(3)));
  EXPECT_TRUE(value_eq(value_float(0.5), expr(r(1, 2))));
  EXPECT_TRUE(value_eq(X(), X()));
  EXPECT_FALSE(value_eq(X(), Y()));
  EXPECT_FALSE(value_eq(X(), value_from_str("x")));
  EXPECT_FALSE(value_eq(value_none(), X()));
  // Expressions compare by structure, so nan equals itself here, unlike a floating-point NaN.
  EXPECT_TRUE(value_eq(expr(nan()), expr(nan())));
  EXPECT_TRUE(value_eq(poly("x", {1, 2}), poly("x", {1, 2})));
  EXPECT_FALSE(value_eq(poly("x", {1, 2}), poly("y", {1, 2})));
  EXPECT_FALSE(value_eq(poly("x", {1, 2}), poly("x", {1, 3})));
  EXPECT_FALSE(value_eq(poly("x", {1}), value_int(1)));
  EXPECT_FALSE(value_eq(poly("x", {0, 1}), X()));
}

TEST(SymConversions, FloatOrderTruth) {
  EXPECT_EQ(*value_to_float(expr(mul({n(2), pi()}))), 6.283185307179586);
  // Four ways to have no real value: a free symbol, the root of -1, the logarithm of 0, and a
  // division by zero.
  for (const Value& v : {X(), expr(pw(n(-1), r(1, 2))), expr(fn(FuncKind::Log, n(0))), expr(sym_div(n(1), n(0)))}) {
    auto f = value_to_float(v);
    ASSERT_FALSE(f.has_value()) << value_repr(v);
    EXPECT_EQ(f.error(), (ScriptError{ErrorKind::Type, "Cannot convert expression to float"}));
  }
  // Even a constant Poly is not taken as a number, and it fails with a text of its own.
  EXPECT_EQ(value_to_float(poly("x", {1})).error(), (ScriptError{ErrorKind::Type, "a number is required"}));
  EXPECT_EQ(*value_to_complex(expr(pi())), (std::pair{3.141592653589793, 0.0}));
  EXPECT_FALSE(value_to_complex(X()).has_value());
  EXPECT_TRUE(*value_lt(expr(pi()), value_int(4)));
  // Ordering goes through the float conversion, so its error comes out unchanged instead of one
  // about comparing.
  EXPECT_EQ(value_lt(X(), value_int(4)).error(), (ScriptError{ErrorKind::Type, "Cannot convert expression to float"}));
  EXPECT_FALSE(value_truthy(expr(n(0))));
  // An undefined expression counts as true, as does one with a free symbol; the zero expression is
  // false.
  EXPECT_TRUE(value_truthy(expr(nan())));
  EXPECT_TRUE(value_truthy(X()));
  EXPECT_FALSE(value_truthy(poly("x", {})));
  EXPECT_TRUE(value_truthy(poly("x", {0, 1})));
}

// int() of a rational expression truncates exactly, any other goes through
// its numeric value; a Poly is not a number.
TEST(SymConversions, IntTruncates) {
  // Rounding down would give -4 here, so the negative value tells truncation from floor.
  ExactRational seven_halves(-7, 2);
  EXPECT_EQ(test::outcome(builtin_int(value_from_symnode(SymNode::number(seven_halves)))), "-3");
  EXPECT_EQ(test::outcome(builtin_int(value_from_symnode(SymNode::pi()))), "3");
  EXPECT_EQ(test::outcome(builtin_int(value_from_symnode(SymNode::symbol("x")))),
            test::err(ErrorKind::Type, "Cannot convert expression to float"));
  EXPECT_EQ(test::outcome(builtin_int(poly("x", {1}))), test::err(ErrorKind::Type, "unsupported operand for int"));
}

TEST(SymTexts, StrReprAndJson) {
  EXPECT_EQ(value_str(expr(add({sym("x"), n(1)}))), "x + 1");
  EXPECT_EQ(value_repr(poly("x", {1, 0, 3})), "Poly(3*x**2 + 1, x, domain='QQ')");
  EXPECT_EQ(value_str(poly("t", {})), "Poly(0, t, domain='QQ')");
  struct Case {
    Value v;
    const char* json;
  };
  // An expression with a finite real value is written as a float, hence 2.0 for the integer 2. One
  // without a real value is written as its text. The power pi**1000 is real but near 10**497,
  // beyond the range of a double, and becomes null.
  const Case cases[] = {
      {expr(sym_sqrt(n(2))), "1.4142135623730951"},
      {expr(r(1, 3)), "0.3333333333333333"},
      {expr(n(2)), "2.0"},
      {expr(add({sym("x"), n(1)})), "\"x + 1\""},
      {expr(pw(n(-1), r(1, 2))), "\"sqrt(-1)\""},
      {expr(zoo()), "\"zoo\""},
      {expr(pw(pi(), n(1000))), "null"},
      {poly("x", {1, 1}), "\"x + 1\""},
      {value_list({X(), value_int(1)}), "[\"x\",1]"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_write(value_to_json(c.v)), c.json) << value_repr(c.v);
}

TEST(SymValues, ValueBuildersForMethods) {
  std::vector<Value> coeffs = poly_coeffs_value(PolyCoeffs{ExactRational(1, 2), 3});
  ASSERT_EQ(coeffs.size(), 2U);
  EXPECT_EQ(coeffs[0].kind(), Kind::SymExpr);
  EXPECT_EQ(value_repr(value_list(coeffs)), "[1/2, 3]");
  // The input 2*x**3 - 6*x + 4 is 2*(x + 2)*(x - 1)**2. The factors come back with leading
  // coefficient 1, each paired with its multiplicity, and the constant 2 is not among them.
  SqfList list = poly_sqf_list(poly_new("x", {4, -6, 0, 2})).value();
  EXPECT_EQ(value_repr(value_list(sqf_list_value(std::move(list.factors)))),
            "[(Poly(x + 2, x, domain='QQ'), 1), (Poly(x - 1, x, domain='QQ'), 2)]");
}

}  // namespace
}  // namespace qo
