// The inverse-linear-function and graph-transformation capabilities end to
// end through the embedded pack: optional inputs absent and present,
// signed zeros, and the refusals in their order.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The inverse of y = ax + b is x = y/a - b/a, so the slope comes out as 1/a and the intercept as
// -b/a. With a = 3 and b = -6 that is 1/3 and 2, and y = 9 adds value = 9/3 + 2 = 5. Without y the
// answer must carry no value field at all.
TEST(InverseLinearFunction, InvertsAndEvaluatesOnlyWhenAsked) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "inverse_linear_function", "inputs": {"a": 3, "b": -6}})",
       "inv_slope=0.3333333333333333 inv_intercept=2.0"},
      {R"({"key": "inverse_linear_function", "inputs": {"a": 3, "b": -6, "y": 9}})",
       "inv_slope=0.3333333333333333 inv_intercept=2.0 value=5.0"},
      {R"({"key": "inverse_linear_function", "inputs": {"a": -2, "b": 5}})", "inv_slope=-0.5 inv_intercept=2.5"},
  };
  proc_cases::expect_solved(cases);
  const char* constant = "Inverse of a linear function: a must not be 0 (a constant function has no inverse).";
  // Negative zero compares equal to zero, so a = -0.0 gets the same refusal as a = 0.
  const proc_cases::Refused refused[] = {
      {R"({"key": "inverse_linear_function", "inputs": {"a": 0, "b": 5}})", constant},
      {R"({"key": "inverse_linear_function", "inputs": {"a": -0.0, "b": 5, "y": 1}})", constant},
      // y is looked at only once a has passed.
      {R"({"key": "inverse_linear_function", "inputs": {"a": 0, "b": 5, "y": 1e999}})", constant},
      {R"({"key": "inverse_linear_function", "inputs": {"a": 2, "b": 5, "y": 1e999}})",
       "Inverse of a linear function: y must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // The smallest positive double is not zero, so it passes the condition on a, but 1/a overflows.
  // The refusal has to come from the output and name it.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "inverse_linear_function", "inputs": {"a": 5e-324, "b": 0}})",
       "Inverse of a linear function: with these inputs, inv_slope comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow);
}

// The point maps to x0/B + h and A*y0 + k: 2/2 + 1 = 2 and 3*5 + 4 = 19 in the opening row. Absent
// A and B count as 1, absent h and k as 0. The row with x0 = -0.0 prints 0.0 because adding h = 0
// to a negative zero gives a positive one.
TEST(GraphTransformation, MapsThePointWithTheIdentityForAbsentParameters) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 5, "A": 3, "B": 2, "h": 1, "k": 4}})",
       "x_new=2.0 y_new=19.0"},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": -4, "y0": 6, "A": -1, "h": -3}})",
       "x_new=-7.0 y_new=-6.0"},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 3, "y0": 1, "B": 3, "k": -2}})",
       "x_new=1.0 y_new=-1.0"},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": -0.0, "y0": 7}})", "x_new=0.0 y_new=7.0"},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 1, "B": -2}})", "x_new=-1.0 y_new=1.0"},
  };
  proc_cases::expect_solved(cases);
  const char* collapse =
      "Image of a point under a graph transformation: A and B must not be 0 (the graph would collapse).";
  // The last row breaks two conditions, A not finite and B zero. The finiteness message must win.
  const proc_cases::Refused refused[] = {
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 5, "A": 0}})", collapse},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 5, "B": -0.0}})", collapse},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 5, "A": 1e999, "B": 0}})",
       "Image of a point under a graph transformation: A must be a finite number."},
  };
  proc_cases::expect_refused(refused);
}

}  // namespace
