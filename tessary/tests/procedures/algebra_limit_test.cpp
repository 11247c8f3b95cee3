// The algebra procedures under the figure planner's work limit: each stops
// at the first counted operation past it and answers nothing rather than an
// answer computed in part, and answers again once the limit is lifted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/proc_check_cases.h"

namespace {

TEST(AlgebraProcedures, StopAtTheWorkLimitAsNotHandled) {
  using Rows = std::vector<std::vector<double>>;
  const proc_cases::Request requests[] = {
      {"infinite_geometric_series", {{"a", 6.0}, {"r", 0.333333}}},
      {"partial_fractions_linear", {{"p", 5.0}, {"q", 1.0}, {"r1", 1.0}, {"r2", -2.0}}},
      {"linear_system_3x3", {{"augmented", Rows{{1, 1, 1, 6}, {2, -1, 1, 3}, {1, 2, -1, 2}}}}},
      {"synthetic_division", {{"coefficients", std::vector<double>{1, -6, 11, -6}}, {"r", 1.0}}},
      {"polynomial_long_division",
       {{"dividend", std::vector<double>{2, 3, -1, 5}}, {"divisor", std::vector<double>{1, 0, 1}}}},
      {"rational_roots", {{"coefficients", std::vector<double>{2, -3, -11, 6}}}},
      {"rational_equation", {{"a", 3.0}, {"b", 1.0}, {"c", 2.0}, {"d", -4.0}}},
      {"radical_equation", {{"a", 1.0}, {"b", 1.0}, {"c", 1.0}, {"d", 0.0}}},
      {"quadratic_inequality", {{"a", 1.0}, {"b", -5.0}, {"c", 6.0}, {"rel", std::string("<")}}},
      {"abs_linear_inequality", {{"a", 2.0}, {"b", 3.0}, {"c", 7.0}, {"rel", std::string("<")}}},
      {"factor_quadratic_integer", {{"a", int64_t{6}}, {"b", int64_t{5}}, {"c", int64_t{-6}}}},
  };
  proc_cases::expect_stops_at_work_limit(requests);
}

}  // namespace
