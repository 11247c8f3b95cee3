// The quadratic and absolute-value inequalities end to end through the
// embedded pack. The answers' texts are written by gen_answer_texts.py,
// which restates both procedures in Python.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// With a > 0 the quadratic is negative between its roots, and with a < 0 it is negative outside
// them, so the region depends on both the relation and the sign of a. For example x^2 - 1 < 0
// holds between -1 and 1, while -x^2 + 1 < 0 holds outside.
TEST(QuadraticInequality, RootsRegionAndSetFollowTheRelationAndTheSignOfA) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/inequalities_quadratic.inc"
  };
  proc_cases::expect_solved(cases);
}

TEST(QuadraticInequality, RefusesAZeroAAndQuadraticsWithoutTwoRealRoots) {
  const char* no_two_roots =
      "Quadratic inequality: refused: the quadratic has no two distinct real roots (this capability answers that "
      "case only).";
  // The discriminants of the two opening rows are 0 - 4 = -4 and 4 - 4 = 0, so a double root is
  // refused along with no real root. With a = 0 the discriminant would be 1, so only the condition
  // on a can stop that row. The last row shows b reported before c, and both before a = 0.
  const proc_cases::Refused cases[] = {
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": 0, "c": 1, "rel": "<"}})", no_two_roots},
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": 2, "c": 1, "rel": ">"}})", no_two_roots},
      {R"({"key": "quadratic_inequality", "inputs": {"a": 0, "b": 1, "c": 1, "rel": "<"}})",
       "Quadratic inequality: a must not be 0 (not a quadratic)."},
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": 2, "c": 1e999, "rel": "<"}})",
       "Quadratic inequality: c must be a finite number."},
      {R"({"key": "quadratic_inequality", "inputs": {"a": 0, "b": 1e999, "c": 1e999, "rel": "<"}})",
       "Quadratic inequality: b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// The boundary points are (-c - b)/a and (c - b)/a, and a negative a reverses their order. For
// |-2x + 4| against 6 they come as 5 and -1, so lower must be -1.
TEST(AbsLinearInequality, BoundaryPointsSortedAndTheRegionFromTheRelation) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/inequalities_abs_linear.inc"
  };
  proc_cases::expect_solved(cases);
}

TEST(AbsLinearInequality, RefusesAZeroAAndABoundNotPositive) {
  const char* bound =
      "Absolute value inequality |ax + b| compared with c: c must be positive (with c <= 0 the solution set is "
      "empty, a point or every x).";
  // The last two rows also have c = -1, yet a = 0 is reported ahead of it, and an infinite b ahead
  // of both.
  const proc_cases::Refused cases[] = {
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 4, "c": 0, "rel": "<="}})", bound},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 4, "c": -1, "rel": ">"}})", bound},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 0, "b": 1, "c": -1, "rel": "<"}})",
       "Absolute value inequality |ax + b| compared with c: a must not be 0 (no x inside the absolute value)."},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 0, "b": 1e999, "c": -1, "rel": "<"}})",
       "Absolute value inequality |ax + b| compared with c: b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
  // Both points round to -1e20, each within 1e-20 of its true place; the
  // check measures |a·x + b| against the size of the terms.
  const proc_cases::Solved coinciding[] = {
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 1e20, "c": 1, "rel": "<"}})",
       R"(lower=-1e+20 upper=-1e+20 region="between" solution="-1e+20 < x < -1e+20")"},
  };
  // Neighbouring doubles near 1e20 lie 16384 apart, so shifting by 1 changes nothing. The
  // condition that lower does not exceed upper must therefore let equal points through.
  proc_cases::expect_solved(coinciding);
}

}  // namespace
