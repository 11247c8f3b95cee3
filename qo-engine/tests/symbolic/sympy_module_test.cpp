// The sympy-like module's functions and the methods of SymExpr and Poly
// values, with every error text.
#include "symbolic/sympy_module.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expr_read.h"
#include "qo/base/num.h"
#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"
#include "symbolic/bridge.h"
#include "symbolic/functions.h"

namespace qo {
namespace {

// Parses the text with the test reader and wraps the resulting node, so the calls below receive a
// SymExpr value, as a script would pass one.
Value sx(std::string_view text) { return value_from_symnode(symtest::expr(text)); }
// Builds the Poly through the module's own "Poly" function, with the generator passed as a Str. A
// failure is recorded without stopping the test, and the default Value returned in its place lets
// the remaining checks run.
Value poly_of(std::string_view text, std::string_view gen = "x") {
  PyResult p = sym_call("Poly", std::vector<Value>{sx(text), value_from_str(gen)});
  EXPECT_TRUE(p) << text;
  return p ? *p : Value();
}

// A result as text: a SymExpr or Poly printed, a Float by its repr, a
// Complex as "(re, im)", containers item by item; an error as its kind and
// message.
std::string shown(const PyResult& r);
// Recursive for lists and tuples. Floats go through float_repr, so a Float 7.0 and an Int 7 give
// different texts. A SymExpr integer and an Int both print as plain digits, so an expected "3"
// does not prove which of the two kinds came back.
std::string shown_value(const Value& v) {
  switch (v.kind()) {
    case Kind::SymExpr: return sym_print(value_symnode(v));
    // The generator is added after the expression because a constant polynomial would otherwise
    // not show which variable it belongs to.
    case Kind::Poly: return "Poly(" + sym_print(poly_to_sym(value_poly(v))) + ", " + value_poly(v).gen + ")";
    case Kind::Float: return float_repr(v.as_f64());
    case Kind::Complex: return "(" + float_repr(v.re()) + ", " + float_repr(v.im()) + ")";
    case Kind::Int: return i64_to_text(v.as_i64());
    case Kind::Bool: return v.as_bool() ? "True" : "False";
    case Kind::List:
    case Kind::Tuple: {
      std::string out = v.is(Kind::List) ? "[" : "(";
      // The separator goes before each item but the first. A one-item tuple therefore prints as
      // "(1)", without Python's trailing comma.
      for (size_t i = 0; i < v.seq().items.size(); ++i) out += (i ? ", " : "") + shown_value(v.seq().items[i]);
      return out + (v.is(Kind::List) ? "]" : ")");
    }
    // An unforeseen kind gives its type name in angle brackets, so the comparison fails with a
    // readable text.
    default: return "<" + std::string(value_type_name(v)) + ">";
  }
}
// Values and errors share one text form, which lets a single EXPECT_EQ state either outcome, such
// as "3" or "Type: a variable is expected".
std::string shown(const PyResult& r) {
  if (!r) return std::string(error_kind_name(r.error().kind)) + ": " + r.error().message;
  return shown_value(*r);
}

PyResult call(std::string_view name, std::vector<Value> args) { return sym_call(name, args); }
PyResult method(const Value& receiver, std::string_view name, std::vector<Value> args = {}) {
  return call_method(receiver, name, args);
}

Value x() { return sx("x"); }
Value y() { return sx("y"); }

TEST(SympyModule, SReadsTextsAndConvertsValues) {
  // Text input accepts ^ for a power and a number written directly before a name.
  EXPECT_EQ(shown(call("S", {value_from_str("2x^2 + 3x")})), "2*x**2 + 3*x");
  EXPECT_EQ(shown(call("S", {value_from_str("1/0")})), "Value: division by zero in the expression");
  EXPECT_EQ(shown(call("S", {value_from_str("")})), "Value: the expression is missing or too long");
  EXPECT_EQ(shown(call("S", {value_int(3)})), "3");
  // A Float becomes an exact rational here, 0.5 giving 1/2 and not a decimal.
  EXPECT_EQ(shown(call("S", {value_float(0.5)})), "1/2");
  // A Poly comes back as a Poly; it is not flattened into an expression.
  EXPECT_EQ(shown(call("S", {poly_of("x**2 - 1")})), "Poly(x**2 - 1, x)");
  EXPECT_EQ(shown(call("S", {value_none()})), "Type: cannot use NoneType as an expression");
  EXPECT_EQ(shown(call("S", {})), "Type: sympy.S() missing an argument");
  // A name the module does not provide is an Unsupported error, which keeps it apart from the Type
  // errors for wrong arguments.
  EXPECT_EQ(shown(call("simplify", {x()})), "Unsupported: sympy.simplify");
}

TEST(SympyModule, NEvaluatesToFloatsOrNan) {
  EXPECT_EQ(shown(call("N", {value_from_rational(ExactRational(1, 3))})), "0.3333333333333333");
  EXPECT_EQ(shown(call("N", {sx("sqrt(2)")})), "1.4142135623730951");
  EXPECT_EQ(shown(call("N", {sx("pi")})), "3.141592653589793");
  EXPECT_EQ(shown(call("N", {value_int(7)})), "7.0");
  // Where the real logarithm does not exist, the answer is a Complex with nan in both parts. The
  // cases further down that expect a bare "nan" yield a Float instead.
  EXPECT_EQ(shown(call("N", {sx("log(-1)")})), "(nan, nan)");
  // The power node is built by hand, so N itself meets the negative base. With the fractional
  // exponent 1/3 the result is the Complex nan, while the integer exponent 3 below gives the real
  // value (-2)**3 = -8.0.
  EXPECT_EQ(shown(call("N", {value_from_symnode(SymNode::raw_pow(SymNode::integer(-8), symtest::expr("1/3")))})),
            "(nan, nan)");
  EXPECT_EQ(shown(call("N", {value_from_symnode(SymNode::raw_pow(SymNode::integer(-2), SymNode::integer(3)))})),
            "-8.0");
  // Division by zero inside N is a nan, not an error.
  EXPECT_EQ(shown(call("N", {value_from_symnode(SymNode::raw_pow(SymNode::integer(0), SymNode::integer(-1)))})), "nan");
  EXPECT_EQ(shown(call("N", {value_from_symnode(sym_func(FuncKind::Csc, SymNode::integer(0)))})), "nan");
  EXPECT_EQ(shown(call("N", {x()})), "nan");
  EXPECT_EQ(shown(call("N", {value_from_symnode(SymNode::complex_infinity())})), "nan");
  // Unlike S, N does not read text.
  EXPECT_EQ(shown(call("N", {value_from_str("x")})), "Type: cannot use str as an expression");
}

TEST(SympyModule, ElementaryFunctionsAndSqrt) {
  EXPECT_EQ(shown(call("sin", {sx("pi/6")})), "1/2");
  EXPECT_EQ(shown(call("Abs", {value_int(-3)})), "3");
  EXPECT_EQ(shown(call("log", {x(), value_int(10)})), "log(x)");  // a base is ignored
  EXPECT_EQ(shown(call("tanh", {x()})), "tanh(x)");
  // The square factor is taken out: 8 = 4 * 2, so the root is 2*sqrt(2).
  EXPECT_EQ(shown(call("sqrt", {value_int(8)})), "2*sqrt(2)");
  EXPECT_EQ(shown(call("exp", {value_from_str("x")})), "Type: cannot use str as an expression");
  EXPECT_EQ(shown(call("cos", {})), "Type: sympy.cos() missing an argument");
}

TEST(SympyModule, DiffReadsVariablesAndCounts) {
  Value cube = sx("x**3");
  EXPECT_EQ(shown(call("diff", {cube, x(), value_int(2)})), "6*x");
  EXPECT_EQ(shown(call("diff", {cube, x(), value_int(0)})), "x**3");
  // A variable may be given by name, and a Float count is truncated: 1.9 counts as 1. Rounding to
  // 2 would have given 6*x.
  EXPECT_EQ(shown(call("diff", {cube, value_from_str("x"), value_float(1.9)})), "3*x**2");
  // A negative count acts like 0 and leaves the expression as it is.
  EXPECT_EQ(shown(call("diff", {cube, x(), value_int(-4)})), "x**3");
  EXPECT_EQ(shown(call("diff", {sx("x*y"), x(), y()})), "1");
  // A count belongs to the variable before it, and a variable without one counts once: two steps
  // in x give 2*y**2, then one in y gives 4*y.
  EXPECT_EQ(shown(call("diff", {sx("x**2*y**2"), x(), value_int(2), y()})), "4*y");
  EXPECT_EQ(shown(call("diff", {cube})), "Type: diff() needs a variable");
  EXPECT_EQ(shown(call("diff", {})), "Type: sympy.diff() missing an argument");
  // A Bool is not taken as a count, although Python treats True as 1; it is read as the next
  // variable and refused.
  EXPECT_EQ(shown(call("diff", {cube, x(), value_bool(true)})), "Type: a variable is expected");
  EXPECT_EQ(shown(call("diff", {cube, value_int(1)})), "Type: a variable is expected");
  EXPECT_EQ(shown(call("diff", {value_none(), x()})), "Type: cannot use NoneType as an expression");
}

// A huge count stops as soon as the derivative is 0; a count that never
// reaches 0 is bounded instead of looping up to 2**64 times, and so is the
// size of the repeated derivative.
TEST(SympyModule, DiffStopsAtZeroAndBoundsTheCount) {
  // The derivatives run 3*x**2, 6*x, 6, 0, so the work ends after four steps whatever the count
  // says.
  EXPECT_EQ(shown(call("diff", {sx("x**3"), x(), value_float(1e300)})), "0");
  EXPECT_EQ(shown(call("diff", {sx("x**3 + y"), x(), value_from_int(ExactInt("99999999999999999999"))})),
            "Type: a variable is expected");  // a BigInt is no count, so it is read as a variable
  // The largest order allowed for a derivative that never vanishes. The derivatives of sin repeat
  // every 4 steps and 100 = 4 * 25, so sin(x) itself returns. One step more is refused.
  EXPECT_EQ(shown(call("diff", {sx("sin(x)"), x(), value_int(100)})), "sin(x)");
  EXPECT_EQ(shown(call("diff", {sx("sin(x)"), x(), value_int(101)})), "Unsupported: diff() order above 100");
  EXPECT_EQ(shown(call("diff", {sx("exp(2*x)"), x(), value_float(1e300)})), "Unsupported: diff() order above 100");
  // Derivatives that double in size at every step are refused by size.
  EXPECT_EQ(shown(call("diff", {sx("x**x"), x(), value_int(100)})), "Unsupported: diff() result too large");
  EXPECT_EQ(shown(call("diff", {sx("x**x"), x(), value_int(2)})), "x**x*(log(x) + 1)**2 + x**(x - 1)");
}

TEST(SympyModule, PolyBuildsExactOrSymbolicPolynomials) {
  // Coefficients run from the highest power down, with a 0 for each missing power.
  EXPECT_EQ(shown(method(poly_of("x**2 - 1"), "all_coeffs")), "[1, 0, -1]");
  Value symbolic = poly_of("y*x + 1");
  // Only x is the generator, so y is part of a coefficient and the degree is 1.
  EXPECT_EQ(shown(method(symbolic, "all_coeffs")), "[y, 1]");
  EXPECT_EQ(shown(method(symbolic, "degree")), "1");
  EXPECT_EQ(shown(method(symbolic, "as_expr")), "x*y + 1");
  EXPECT_EQ(shown(method(symbolic, "monic")),
            "Unsupported: method .monic of a polynomial with irrational coefficients");
  EXPECT_EQ(shown(call("Poly", {sx("sin(x)"), value_from_str("x")})), "Other: PolynomialError");
  EXPECT_EQ(shown(call("Poly", {sx("x**2")})), "Unsupported: Poly without a generator");
  EXPECT_EQ(shown(call("Poly", {})), "Type: sympy.Poly() missing an argument");
  EXPECT_EQ(shown(call("Poly", {sx("x"), value_int(1)})), "Type: a variable is expected");
  // A Poly given a new generator has its old one replaced: x**2 + 1 becomes t**2 + 1, rather than
  // a constant in t.
  EXPECT_EQ(shown(call("Poly", {poly_of("x**2 + 1"), value_from_str("t")})), "Poly(t**2 + 1, t)");
}

TEST(SympyModule, SignOfNumbersAndConstants) {
  EXPECT_EQ(shown(call("sign", {value_from_rational(ExactRational(-3, 4))})), "-1");
  EXPECT_EQ(shown(call("sign", {value_int(0)})), "0");
  // The sign comes from the constant's numeric value: pi - 4 is about -0.86.
  EXPECT_EQ(shown(call("sign", {sx("pi - 4")})), "-1");
  EXPECT_EQ(shown(call("sign", {sx("sqrt(2)")})), "1");
  // A free symbol has no known sign, and the call refuses instead of returning an unevaluated
  // sign(x).
  EXPECT_EQ(shown(call("sign", {x()})), "Unsupported: sign");
  EXPECT_EQ(shown(call("sign", {value_from_str("x")})), "Type: sign() of this value");
}

TEST(SympyModule, ProdMultipliesWithTheRuntimesOperator) {
  EXPECT_EQ(shown(call("prod", {value_list({value_int(2), value_int(3), value_int(4)})})), "24");
  // The empty product is 1.
  EXPECT_EQ(shown(call("prod", {value_list({})})), "1");
  EXPECT_EQ(shown(call("prod", {value_tuple({x(), y(), x()})})), "y*x**2");
  EXPECT_EQ(shown(call("prod", {value_int(3)})), "Type: object is not iterable");
  // The first failing product's error, as the operator gives it.
  PyResult failing = value_mul(value_from_symnode(SymNode::integer(2)), value_from_str("a"));
  // Must hold before the next check, which reads failing.error().
  ASSERT_FALSE(failing);
  // The expected error comes from a product with a SymExpr 2 on the left, not an Int 2. The None
  // after the text would fail too, so this also shows that multiplication stops at the first
  // failure.
  EXPECT_EQ(call("prod", {value_list({value_int(2), value_from_str("a"), value_none()})}).error(), failing.error());
  EXPECT_EQ(shown(call("prod", {})), "Type: sympy.prod() missing an argument");
}

TEST(SymExprMethods, HasSubsDiffEvalfExpandIntegrate) {
  Value e = sx("x + sin(y)");
  EXPECT_EQ(shown(method(e, "has", {y()})), "True");
  EXPECT_EQ(shown(method(e, "has", {sx("z")})), "False");
  // An argument that does not occur, or no argument at all, answers False and is not an error.
  EXPECT_EQ(shown(method(e, "has", {value_int(1)})), "False");
  EXPECT_EQ(shown(method(e, "has", {})), "False");
  // The search matches whole subexpressions as well as single symbols.
  EXPECT_EQ(shown(method(e, "has", {sx("sin(y)")})), "True");

  std::vector<DictEntry> entries;
  entries.emplace_back(x(), value_int(2));
  // The dictionary form replaces each key by its value: 2**2 + y is y + 4.
  EXPECT_EQ(shown(method(sx("x**2 + y"), "subs", {value_dict(std::move(entries))})), "y + 4");
  EXPECT_EQ(shown(method(sx("x*y"), "subs", {x(), y()})), "y**2");
  // A pair packed in a list is not accepted in place of two arguments.
  EXPECT_EQ(shown(method(sx("x*y"), "subs", {value_list({x(), value_int(2)})})), "Type: subs() arguments");
  EXPECT_EQ(shown(method(sx("x*y"), "subs", {})), "Type: .subs() missing an argument");
  EXPECT_EQ(shown(method(sx("x*y"), "subs", {value_int(1), value_int(2)})), "Type: a variable is expected");

  EXPECT_EQ(shown(method(sx("x**3"), "diff", {x(), value_int(2)})), "6*x");
  EXPECT_EQ(shown(method(sx("x**3"), "diff", {})), "Type: diff() needs a variable");
  // The requested number of digits has no effect; the answer keeps double precision.
  EXPECT_EQ(shown(method(sx("pi"), "evalf", {value_int(50)})), "3.141592653589793");
  EXPECT_EQ(shown(method(sx("(x + 1)**2"), "expand")), "x**2 + 2*x + 1");
  EXPECT_EQ(shown(method(sx("(x + 1)**2"), "as_expr")), "(x + 1)**2");
  // A tuple of variable, lower and upper bound asks for a definite integral: x**3/3 from 0 to 1 is
  // 1/3.
  EXPECT_EQ(shown(method(sx("x**2"), "integrate", {value_tuple({x(), value_int(0), value_int(1)})})), "1/3");
  EXPECT_EQ(shown(method(sx("x"), "simplify")), "Unsupported: expression method .simplify");
}

TEST(PolyMethods, ExactCoefficients) {
  // Equal to 2*(x - 1)**2*(x + 2). The repeated root at 1 is what makes sqf_part differ from monic
  // and gives sqf_list a multiplicity of 2.
  Value p = poly_of("2*x**3 - 6*x + 4");
  EXPECT_EQ(shown(method(p, "degree")), "3");
  EXPECT_EQ(shown(method(p, "all_coeffs")), "[2, 0, -6, 4]");
  EXPECT_EQ(shown(method(p, "diff")), "Poly(6*x**2 - 6, x)");
  // The constant of integration is 0.
  EXPECT_EQ(shown(method(p, "integrate")), "Poly(x**4/2 - 3*x**2 + 4*x, x)");
  EXPECT_EQ(shown(method(p, "monic")), "Poly(x**3 - 3*x + 2, x)");
  EXPECT_EQ(shown(method(p, "sqf_part")), "Poly(x**2 + x - 2, x)");
  // The leading coefficient 2 stands first, followed by monic factors with their multiplicities.
  EXPECT_EQ(shown(method(p, "sqf_list")), "(2, [(Poly(x + 2, x), 1), (Poly(x - 1, x), 2)])");
  EXPECT_EQ(shown(method(p, "as_expr")), "2*x**3 - 6*x + 4");
  EXPECT_EQ(shown(method(p, "roots")), "Unsupported: polynomial method .roots");

  Value zero = poly_of("0");
  // The zero polynomial has degree minus infinity, yet its coefficient list still holds one 0.
  EXPECT_EQ(shown(method(zero, "degree")), "-inf");
  EXPECT_EQ(shown(method(zero, "all_coeffs")), "[0]");
  // A Float point gives a Float answer even when there is nothing to evaluate.
  EXPECT_EQ(shown(method(zero, "eval", {value_float(2.0)})), "0.0");
}

TEST(PolyMethods, EvalIsExactAtExactPointsAndInDoublesElsewhere) {
  Value p = poly_of("x**2 + 1");
  EXPECT_EQ(shown(method(p, "eval", {value_from_rational(ExactRational(1, 2))})), "5/4");
  EXPECT_EQ(shown(method(p, "eval", {value_int(3)})), "10");
  // A symbolic rational counts as exact: 4/9 + 1 = 13/9.
  EXPECT_EQ(shown(method(p, "eval", {sx("2/3")})), "13/9");
  EXPECT_EQ(shown(method(p, "eval", {value_float(0.5)})), "1.25");
  // An irrational point is turned into a double first. Its square is 2.0000000000000004, hence the
  // last digit; exact arithmetic would give 3.
  EXPECT_EQ(shown(method(p, "eval", {sx("sqrt(2)")})), "3.0000000000000004");
  EXPECT_EQ(shown(method(p, "eval", {})), "Type: eval() needs a point");
  EXPECT_EQ(shown(method(p, "eval", {value_from_str("1")})), "Type: a number is required");
}

}  // namespace
}  // namespace qo
