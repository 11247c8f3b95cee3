// The elementary functions: exact values at multiples of pi/6 and pi/4,
// inverse pairs, parity, and the undefined and infinite cases.
#include <gtest/gtest.h>

#include "sym_build.h"

namespace qo {
namespace {

using namespace symtest;
using F = FuncKind;

// Tables of function kind, argument and expected text go through expect_values, which calls
// sym_func and compares the printed result, so a row depends on both the simplification and the
// printer. Arguments come from the canonical builders and are therefore already in stored form
// when the function sees them. Undefined and infinite arguments are swept over the function kinds
// in a loop instead of a table. The sign rule seen in the parity rows is also checked directly,
// through sym_looks_negative and sym_neg_arg.
SymNode pi_times(long num, unsigned long den) { return mul({r(num, den), pi()}); }

struct Case {
  F kind;
  SymNode x;
  const char* text;
};

// A mismatch does not stop the loop, so one run reports all wrong rows, each with its function and
// argument.
void expect_values(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(sym_print(sym_func(c.kind, c.x)), c.text) << func_name(c.kind) << "(" << sym_print(c.x) << ")";
  }
}

// Angles outside the first turn must reduce first: 13*pi/6 is 2*pi + pi/6 and gives 1/2, while
// 7*pi/6 is pi + pi/6 and gives -1/2. Poles give zoo.
TEST(SymFunc, TrigonometricValuesAtSpecialAngles) {
  expect_values({
      {F::Sin, n(0), "0"},
      {F::Cos, n(0), "1"},
      {F::Tan, n(0), "0"},
      {F::Sec, n(0), "1"},
      {F::Csc, n(0), "zoo"},
      {F::Cot, n(0), "zoo"},
      {F::Sin, pi(), "0"},
      {F::Cos, pi(), "-1"},
      {F::Tan, pi(), "0"},
      {F::Sec, pi(), "-1"},
      {F::Csc, pi(), "zoo"},
      {F::Sin, pi_times(1, 6), "1/2"},
      {F::Cos, pi_times(1, 3), "1/2"},
      {F::Sin, pi_times(1, 4), "sqrt(2)/2"},
      {F::Cos, pi_times(1, 6), "sqrt(3)/2"},
      {F::Tan, pi_times(1, 3), "sqrt(3)"},
      {F::Tan, pi_times(1, 2), "zoo"},
      {F::Cot, pi_times(1, 2), "0"},
      {F::Sin, pi_times(-1, 6), "-1/2"},
      {F::Sin, pi_times(7, 6), "-1/2"},
      {F::Sin, pi_times(13, 6), "1/2"},
      {F::Cos, pi_times(2, 3), "-1/2"},
      {F::Tan, pi_times(1, 4), "1"},
      {F::Csc, pi_times(1, 4), "sqrt(2)"},
      {F::Sec, pi_times(3, 4), "-sqrt(2)"},
      {F::Cot, pi_times(1, 6), "sqrt(3)"},
  });
}

// Odd functions move the sign outside and even ones drop it. In 1 - x the number is passed over
// and -x decides, so tan(1 - x) becomes -tan(x - 1).
TEST(SymFunc, ParityAndUnknownAngles) {
  SymNode x = sym("x");
  SymNode y = sym("y");
  expect_values({
      {F::Sin, pi_times(1, 5), "sin(pi/5)"},
      {F::Sin, pi_times(-1, 5), "-sin(pi/5)"},
      {F::Sin, n(2), "sin(2)"},
      {F::Sin, n(-2), "-sin(2)"},
      {F::Cos, sym_neg(x), "cos(x)"},
      {F::Sin, sym_neg(x), "-sin(x)"},
      {F::Tan, add({n(1), sym_neg(x)}), "-tan(x - 1)"},
      {F::Sin, add({y, sym_neg(x)}), "sin(y - x)"},
      {F::Sinh, n(0), "0"},
      {F::Cosh, n(0), "1"},
      {F::Cosh, sym_neg(x), "cosh(x)"},
      {F::Tanh, sym_neg(x), "-tanh(x)"},
      {F::Sec, sym_neg(x), "sec(x)"},
      {F::Cot, sym_neg(x), "-cot(x)"},
  });
}

// acos is neither odd nor even, so acos(-x) keeps its sign inside while asin(-1/2) does not.
TEST(SymFunc, InversesAndLogarithms) {
  SymNode x = sym("x");
  expect_values({
      {F::Asin, n(1), "pi/2"},
      {F::Asin, n(-1), "-pi/2"},
      {F::Asin, r(1, 2), "asin(1/2)"},
      {F::Asin, r(-1, 2), "-asin(1/2)"},
      {F::Atan, n(1), "pi/4"},
      {F::Atan, n(-1), "-pi/4"},
      {F::Acos, n(0), "pi/2"},
      {F::Acos, n(1), "0"},
      {F::Acos, n(-1), "pi"},
      {F::Acos, sym_neg(x), "acos(-x)"},
      {F::Exp, n(0), "1"},
      {F::Exp, n(1), "E"},
      {F::Exp, sym_func(F::Log, x), "x"},
      {F::Log, n(1), "0"},
      {F::Log, n(0), "zoo"},
      {F::Log, E(), "1"},
      {F::Log, sym_func(F::Exp, x), "x"},
      {F::Log, n(-1), "log(-1)"},
  });
  // The text "pi/2" hides the structure: the value must be a product with the coefficient 1/2
  // stored first, not a quotient.
  EXPECT_EQ(stored(sym_func(F::Asin, n(1))), (std::vector<std::string>{"1/2", "pi"}));
}

TEST(SymFunc, AbsoluteValue) {
  SymNode x = sym("x");
  expect_values({
      {F::Abs, n(-3), "3"},
      {F::Abs, r(-3, 4), "3/4"},
      {F::Abs, sym_neg(x), "Abs(x)"},
      {F::Abs, pw(x, n(2)), "x**2"},
      {F::Abs, pw(x, n(-2)), "x**(-2)"},
      {F::Abs, pw(x, n(3)), "Abs(x**3)"},
      {F::Abs, sym_func(F::Abs, x), "Abs(x)"},
  });
}

TEST(SymFunc, InfinityAndNan) {
  // The cast relies on the kinds being numbered from 0 without gaps up to func_kind_count.
  for (int k = 0; k < func_kind_count; ++k) {
    auto kind = static_cast<F>(k);
    const char* on_zoo = (kind == F::Log || kind == F::Abs) ? "zoo" : "nan";
    EXPECT_EQ(sym_print(sym_func(kind, zoo())), on_zoo) << func_name(kind);
    EXPECT_EQ(sym_print(sym_func(kind, nan())), "nan") << func_name(kind);
  }
}

TEST(SymFunc, LooksNegative) {
  SymNode x = sym("x");
  SymNode y = sym("y");
  EXPECT_TRUE(sym_looks_negative(sym_neg(x)));
  EXPECT_TRUE(sym_looks_negative(n(-2)));
  EXPECT_TRUE(sym_looks_negative(add({n(1), sym_neg(x)})));
  // Stored as y, -x: the first non-number term decides.
  EXPECT_FALSE(sym_looks_negative(add({y, sym_neg(x)})));
  // An argument that does not look negative yields no value, so test the optional before
  // dereferencing it.
  EXPECT_FALSE(sym_neg_arg(x).has_value());
  EXPECT_EQ(sym_print(*sym_neg_arg(add({n(1), sym_neg(x)}))), "x - 1");
}

}  // namespace
}  // namespace qo
