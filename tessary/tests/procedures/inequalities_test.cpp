// The quadratic and absolute-value inequalities end to end through the
// embedded pack.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

TEST(QuadraticInequality, RootsRegionAndSetFollowTheRelationAndTheSignOfA) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": -5, "c": 6, "rel": "<"}})",
       R"(r1=2.0 r2=3.0 region="between" solution="2 < x < 3")"},
      {R"({"key": "quadratic_inequality", "inputs": {"a": 2, "b": -1, "c": -3, "rel": ">="}})",
       R"(r1=-1.0 r2=1.5 region="outside" solution="x <= -1 or x >= 1.5")"},
      {R"({"key": "quadratic_inequality", "inputs": {"a": -1, "b": 0, "c": 4, "rel": ">"}})",
       R"(r1=-2.0 r2=2.0 region="between" solution="-2 < x < 2")"},
      {R"({"key": "quadratic_inequality", "inputs": {"a": -1, "b": 0, "c": 4, "rel": "<="}})",
       R"(r1=-2.0 r2=2.0 region="outside" solution="x <= -2 or x >= 2")"},
      // The check's scale falls back to 1.0 at the root 0.
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": -3, "c": 0, "rel": ">"}})",
       R"(r1=0.0 r2=3.0 region="outside" solution="x < 0 or x > 3")"},
      // The root near -1 keeps its digits beside the one near -1e8.
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1e-8, "b": 1, "c": 1, "rel": "<"}})",
       R"(r1=-99999998.99999999 r2=-1.0000000100000002 region="between" solution="-99999999 < x < -1.00000001")"},
      // No snapping: the two roots of a symmetric quadratic differ in the last digit.
      {R"({"key": "quadratic_inequality", "inputs": {"a": 1, "b": 0, "c": -2, "rel": "<"}})",
       R"(r1=-1.4142135623730951 r2=1.414213562373095 region="between" solution="-1.414213562 < x < 1.414213562")"},
      {R"({"key": "quadratic_inequality", "inputs": {"a": -2.5, "b": 1.5, "c": 3.25, "rel": ">="}})",
       R"(r1=-0.8789826122551596 r2=1.4789826122551595 region="between" solution="-0.8789826123 <= x <= 1.478982612")"},
  };
  proc_cases::expect_solved(cases);
}

TEST(QuadraticInequality, RefusesAZeroAAndQuadraticsWithoutTwoRealRoots) {
  const char* no_two_roots =
      "Quadratic inequality: refused: the quadratic has no two distinct real roots (this capability answers that "
      "case only).";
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

TEST(AbsLinearInequality, BoundaryPointsSortedAndTheRegionFromTheRelation) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 2, "b": 3, "c": 7, "rel": "<"}})",
       R"(lower=-5.0 upper=2.0 region="between" solution="-5 < x < 2")"},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 3, "b": -1, "c": 5, "rel": ">="}})",
       R"(lower=-1.3333333333333333 upper=2.0 region="outside" solution="x <= -1.333333333 or x >= 2")"},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": -2, "b": 3, "c": 7, "rel": "<"}})",
       R"(lower=-2.0 upper=5.0 region="between" solution="-2 < x < 5")"},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 0.1, "b": 0.2, "c": 0.3, "rel": ">"}})",
       R"(lower=-5.0 upper=0.9999999999999998 region="outside" solution="x < -5 or x > 1")"},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 4, "c": 2, "rel": "<="}})",
       R"(lower=-6.0 upper=-2.0 region="between" solution="-6 <= x <= -2")"},
  };
  proc_cases::expect_solved(cases);
}

TEST(AbsLinearInequality, RefusesAZeroAAndABoundNotPositiveAndWithholdsCoincidingPoints) {
  const char* bound =
      "Absolute value inequality |ax + b| compared with c: c must be positive (with c <= 0 the solution set is "
      "empty, a point or every x).";
  const proc_cases::Refused cases[] = {
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 4, "c": 0, "rel": "<="}})", bound},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 4, "c": -1, "rel": ">"}})", bound},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 0, "b": 1, "c": -1, "rel": "<"}})",
       "Absolute value inequality |ax + b| compared with c: a must not be 0 (no x inside the absolute value)."},
      {R"({"key": "abs_linear_inequality", "inputs": {"a": 0, "b": 1e999, "c": -1, "rel": "<"}})",
       "Absolute value inequality |ax + b| compared with c: b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
  // Both points round to -1e20: the check finds |x + b| = 0, not 1, at each.
  const char* coinciding[] = {R"({"key": "abs_linear_inequality", "inputs": {"a": 1, "b": 1e20, "c": 1, "rel": "<"}})"};
  proc_cases::expect_withheld(coinciding);
}

}  // namespace
