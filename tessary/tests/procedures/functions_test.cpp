// The function-formula, piecewise and domain capabilities end to end
// through the embedded pack: exact values and their parts, compositions in
// both orders, the piece that holds at a point, domains in interval
// notation, and the refusals that name the point.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// An exact result comes with its numerator and denominator in lowest terms, while an irrational
// one is listed with its value alone. So sqrt(x) at 2 has no parts, but at 2.25 = 9/4 the root is
// exactly 3/2 and has them.
TEST(EvaluateFunction, GivesTheExactValueAndItsParts) {
  // The raw strings use the delimiter x because formulas such as "sqrt(x)" contain a parenthesis
  // followed by a quote, which would end a plain raw string early.
  const proc_cases::Solved cases[] = {
      {R"x({"key": "evaluate_function", "inputs": {"expression": "2x^2 - 3x + 1", "x": 3}})x",
       "value=10.0 numerator=10.0 denominator=1.0"},
      {R"x({"key": "evaluate_function", "inputs": {"expression": "4x^2 - 1", "x": 0.5}})x",
       "value=0.0 numerator=0.0 denominator=1.0"},
      // x is the decimal 0.3333333333333333, not 1/3; its parts are rounded
      // to doubles as the value is.
      {R"x({"key": "evaluate_function", "inputs": {"expression": "4x^2 - 1", "x": 0.3333333333333333}})x",
       "value=-0.5555555555555557 numerator=-1.3888888888888892e+31 denominator=2.5e+31"},
      {R"x({"key": "evaluate_function", "inputs": {"expression": "sqrt(x)", "x": 2}})x", "value=1.4142135623730951"},
      {R"x({"key": "evaluate_function", "inputs": {"expression": "sqrt(x)", "x": 2.25}})x",
       "value=1.5 numerator=3.0 denominator=2.0"},
  };
  proc_cases::expect_solved(cases);
}

// A failure in the arithmetic, an unknown name and a text that cannot be read as a formula all
// share the same opening, which names the point. The point is shown with six significant digits,
// so 0.3333333333333333 appears as 0.333333.
TEST(EvaluateFunction, RefusesAFormulaNotDefinedAtThePoint) {
  const proc_cases::Refused cases[] = {
      {R"x({"key": "evaluate_function", "inputs": {"expression": "(x + 1)/(x - 3)", "x": 3}})x",
       "Evaluate a function at a number: f(3) is not defined: division by zero."},
      {R"x({"key": "evaluate_function", "inputs": {"expression": "2y + 1", "x": 3}})x",
       "Evaluate a function at a number: f(3) is not defined: unknown name 'y'."},
      {R"x({"key": "evaluate_function", "inputs": {"expression": "x; 1", "x": 0.3333333333333333}})x",
       "Evaluate a function at a number: f(0.333333) is not defined: the function must be written with numbers, x, "
       "+ - * / ^, parentheses, sqrt, abs or ln."},
  };
  proc_cases::expect_refused(cases);
}

// The order text decides which formula is applied first, and inner is the value of that one. With
// f = x^2 + 1, g = 2x - 3 and x = 2, f(g(x)) goes through g(2) = 1 to f(1) = 2, while g(f(x)) goes
// through f(2) = 5 to g(5) = 7.
TEST(CompositeFunction, AppliesTheInnerFunctionFirst) {
  const proc_cases::Solved cases[] = {
      {R"x({"key": "composite_function_value", "inputs": {"f": "x^2 + 1", "g": "2x - 3", "x": 2, "order": "f(g(x))"}})x",
       "inner=1.0 value=2.0"},
      {R"x({"key": "composite_function_value", "inputs": {"f": "x^2 + 1", "g": "2x - 3", "x": 2, "order": "g(f(x))"}})x",
       "inner=5.0 value=7.0"},
      {R"x({"key": "composite_function_value", "inputs": {"f": "3x + 2", "g": "x^2", "x": -1, "order": "g(f(x))"}})x",
       "inner=-1.0 value=1.0"},
      // The exact inner value 1/3 enters the outer formula unrounded.
      {R"x({"key": "composite_function_value", "inputs": {"f": "3x", "g": "1/x", "x": 3, "order": "f(g(x))"}})x",
       "inner=0.3333333333333333 value=1.0"},
  };
  proc_cases::expect_solved(cases);
  // The inner step works, g(2) = 0, and the outer 1/x then fails at 0. The message names the x
  // that was asked for, 2, and not the inner value.
  const proc_cases::Refused refused[] = {
      {R"x({"key": "composite_function_value", "inputs": {"f": "1/x", "g": "x - 2", "x": 2, "order": "f(g(x))"}})x",
       "Value of a composite function: the composition is not defined at x = 2: division by zero."},
  };
  proc_cases::expect_refused(refused);
}

// The first piece holds where x left_rel c is true, and the second everywhere else, so left_rel
// alone decides who owns x = c. At x = c = 2, "<" falls to the second piece, 2^2 - 1 = 3, and "<="
// takes the first, 2*2 + 1 = 5. The piece output is 1 or 2 accordingly.
TEST(PiecewiseEvaluate, ReadsOnlyThePieceThatHolds) {
  const proc_cases::Solved cases[] = {
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "2x + 1", "left_rel": "<", "c": 2, "e2": "x^2 - 1", "x": 3}})x",
       "value=8.0 piece=2.0"},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "2x + 1", "left_rel": "<", "c": 2, "e2": "x^2 - 1", "x": 2}})x",
       "value=3.0 piece=2.0"},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "2x + 1", "left_rel": "<=", "c": 2, "e2": "x^2 - 1", "x": 2}})x",
       "value=5.0 piece=1.0"},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "3 - x", "left_rel": "<=", "c": 0, "e2": "x^2 + 4", "x": 0}})x",
       "value=3.0 piece=1.0"},
      // 3 times the decimal 1/10, not the product of the doubles.
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "3x", "left_rel": "<", "c": 1, "e2": "x", "x": 0.1}})x",
       "value=0.3 piece=1.0"},
      // The right piece, which the reader could not read, is never looked at.
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "x", "left_rel": "<", "c": 2, "e2": "y + 1", "x": 1}})x",
       "value=1.0 piece=1.0"},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "sqrt(x)", "left_rel": "<", "c": 3, "e2": "x", "x": 2}})x",
       "value=1.4142135623730951 piece=1.0"},
  };
  proc_cases::expect_solved(cases);
  // The piece "y + 1" that does no harm at x = 1 in the table above is refused at x = 5, where it
  // is the one that holds. In the second row "<=" gives x = 2 to 1/(x - 2); "<" would have given
  // it to the second piece. The last row refuses a c beyond the range of a double, although 1 < c
  // would still pick a piece.
  const proc_cases::Refused refused[] = {
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "x", "left_rel": "<", "c": 2, "e2": "y + 1", "x": 5}})x",
       "Evaluate a piecewise function: f(5) is not defined: unknown name 'y'."},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "1/(x - 2)", "left_rel": "<=", "c": 2, "e2": "x", "x": 2}})x",
       "Evaluate a piecewise function: f(2) is not defined: division by zero."},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "sqrt(x)", "left_rel": "<", "c": 0, "e2": "x", "x": -1}})x",
       "Evaluate a piecewise function: f(-1) is not defined: square root of a negative number."},
      {R"x({"key": "piecewise_evaluate", "inputs": {"e1": "x", "left_rel": "<", "c": 1e999, "e2": "x", "x": 1}})x",
       "Evaluate a piecewise function: c must be a finite number."},
  };
  proc_cases::expect_refused(refused);
}

// The boundary is -b/a, and the sign of a gives the side: a > 0 keeps x at or above it, a < 0 at
// or below it. With root_in_denominator the side becomes strict, since the root may not be 0
// there. The zero of cx + d, -d/c, is reported as excluded only if the side would otherwise admit
// it: for a = 1, b = -4, c = 1, d = -2 it is 2, already outside x >= 4, so excluded is null.
TEST(DomainSqrtOverLinear, GivesTheBoundaryTheSideAndTheIntervals) {
  // An excluded point inside the interval splits it in two, as 0 does in (-inf, 0) U (0, 2]. Rows
  // that leave out root_in_denominator get the closed side, so it counts as false by default. The
  // interval text shows ten significant digits, 1.333333333 for 4/3, while boundary keeps the full
  // double.
  const proc_cases::Solved cases[] = {
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 2, "b": -4, "c": 0, "d": 1}})x",
       R"x(boundary=2.0 side=">=" excluded=null domain="[2, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": 3, "c": 1, "d": -1}})x",
       R"x(boundary=-3.0 side=">=" excluded=1.0 domain="[-3, 1) U (1, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": -1, "b": 5, "c": 0, "d": 1, "root_in_denominator": true}})x",
       R"x(boundary=5.0 side="<" excluded=null domain="(-inf, 5)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": -4, "c": 1, "d": -2}})x",
       R"x(boundary=4.0 side=">=" excluded=null domain="[4, inf)")x"},
      // The denominator's zero at the closed end opens it.
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": -4, "c": 1, "d": -4}})x",
       R"x(boundary=4.0 side=">=" excluded=4.0 domain="(4, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": -4, "c": 1, "d": -4, "root_in_denominator": true}})x",
       R"x(boundary=4.0 side=">" excluded=null domain="(4, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": -2, "b": 4, "c": 1, "d": 0}})x",
       R"x(boundary=2.0 side="<=" excluded=0.0 domain="(-inf, 0) U (0, 2]")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": -1, "b": 2, "c": 1, "d": -2}})x",
       R"x(boundary=2.0 side="<=" excluded=2.0 domain="(-inf, 2)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 3, "b": -4, "c": 0, "d": 1}})x",
       R"x(boundary=1.3333333333333333 side=">=" excluded=null domain="[1.333333333, inf)")x"},
      // Decided on the decimals as written: 0.3/0.1 is exactly 3.
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 0.1, "b": -0.3, "c": 0, "d": 1}})x",
       R"x(boundary=3.0 side=">=" excluded=null domain="[3, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": 0, "c": 0, "d": 1}})x",
       R"x(boundary=0.0 side=">=" excluded=null domain="[0, inf)")x"},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 1, "b": -1e10, "c": 0, "d": 1}})x",
       R"x(boundary=10000000000.0 side=">=" excluded=null domain="[1e+10, inf)")x"},
  };
  proc_cases::expect_solved(cases);
}

// The rows overlap to fix the order. The first has a = 0 and also c = d = 0, and expects the
// message about a; the third has a = 0 and an infinite b, and expects the message about b. So
// finiteness is tested first, then a, then the denominator.
TEST(DomainSqrtOverLinear, RefusesWhatIsNotSuchAFunction) {
  const proc_cases::Refused cases[] = {
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 0, "b": 1, "c": 0, "d": 0}})x",
       "Domain of a square-root function: a must not be 0 (no x under the root)."},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 2, "b": 1, "c": 0, "d": 0}})x",
       "Domain of a square-root function: the denominator is 0 for every x."},
      {R"x({"key": "domain_sqrt_over_linear", "inputs": {"a": 0, "b": 1e999, "c": 0, "d": 1}})x",
       "Domain of a square-root function: b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
