// The function, polynomial-equation, exponential and logarithm procedures
// under the figure planner's work limit: each stops at the first counted
// operation past it and answers nothing rather than an answer computed in
// part, and answers again once the limit is lifted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/proc_check_cases.h"

namespace {

TEST(FunctionAndLogarithmProcedures, StopAtTheWorkLimitAsNotHandled) {
  const proc_cases::Request requests[] = {
      {"evaluate_function", {{"expression", std::string("2x^2 - 3x + 1")}, {"x", 3.0}}},
      {"composite_function_value",
       {{"f", std::string("x^2 + 1")}, {"g", std::string("2x - 3")}, {"x", 2.0}, {"order", std::string("f(g(x))")}}},
      {"piecewise_evaluate",
       {{"e1", std::string("2x + 1")},
        {"left_rel", std::string("<")},
        {"c", 2.0},
        {"e2", std::string("x^2 - 1")},
        {"x", 3.0}}},
      {"domain_sqrt_over_linear", {{"a", 1.0}, {"b", 3.0}, {"c", 1.0}, {"d", -1.0}}},
      {"distance_point_to_line", {{"x0", 1.0}, {"y0", 2.0}, {"a", 3.0}, {"b", 4.0}, {"c", -5.0}}},
      {"line_intercepts", {{"a", 2.0}, {"b", 3.0}, {"c", 12.0}}},
      {"inverse_linear_function", {{"a", 3.0}, {"b", -6.0}, {"y", 9.0}}},
      {"graph_transformation_point", {{"x0", 2.0}, {"y0", 5.0}, {"A", 3.0}, {"B", 2.0}, {"h", 1.0}, {"k", 4.0}}},
      {"quadratic_roots", {{"a", 1.0}, {"b", -5.0}, {"c", 6.0}}},
      {"quadratic_discriminant", {{"a", 1.0}, {"b", 4.0}, {"c", 4.0}}},
      {"cubic_roots", {{"a", 1.0}, {"b", -6.0}, {"c", 11.0}, {"d", -6.0}}},
      {"quartic_roots", {{"a", 1.0}, {"b", 0.0}, {"c", -5.0}, {"d", 0.0}, {"e", 4.0}}},
      {"exponential_equation_general", {{"a", 3.0}, {"b", 2.0}, {"c", 1.0}, {"d", 1.0}, {"k", 48.0}}},
      {"doubling_time_percent", {{"r", 7.0}}},
      {"continuous_growth", {{"n0", 500.0}, {"k", 0.03}, {"t", 10.0}}},
      {"half_life_remaining", {{"n0", 80.0}, {"half_life", 5.0}, {"t", 15.0}}},
      {"log_evaluate", {{"b", 2.0}, {"x", 32.0}}},
      {"log_laws_combine", {{"u", 2.0}, {"v", 3.0}, {"p", 2.0}, {"q", 1.0}}},
      {"log_equation_linear_argument", {{"b", 2.0}, {"c", 3.0}, {"d", 1.0}, {"k", 4.0}}},
  };
  proc_cases::expect_stops_at_work_limit(requests);
}

}  // namespace
