// Combinations and permutations end to end through the embedded pack:
// exact counts rounded once to doubles, and the refusals in their order.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Expected values: Python's math.comb and math.perm, rounded by float().
TEST(CountingChoices, CountsChoicesExactly) {
  // The edge rows fix the conventions: k = 0 gives 1 for both counts, even at n = 0, and an n of
  // -0.0 counts as 0. At n = k = 170 the permutations are 170! itself, about 7.26e306, still
  // inside the range of a double.
  const proc_cases::Solved cases[] = {
      {R"({"key": "counting_choices", "inputs": {"n": 10, "k": 3}})", "combinations=120.0 permutations=720.0"},
      {R"({"key": "counting_choices", "inputs": {"n": 6, "k": 2}})", "combinations=15.0 permutations=30.0"},
      {R"({"key": "counting_choices", "inputs": {"n": 0, "k": 0}})", "combinations=1.0 permutations=1.0"},
      {R"({"key": "counting_choices", "inputs": {"n": 5, "k": 0}})", "combinations=1.0 permutations=1.0"},
      {R"({"key": "counting_choices", "inputs": {"n": 3, "k": 3}})", "combinations=1.0 permutations=6.0"},
      {R"({"key": "counting_choices", "inputs": {"n": -0.0, "k": 0}})", "combinations=1.0 permutations=1.0"},
      {R"({"key": "counting_choices", "inputs": {"n": 170, "k": 170}})",
       "combinations=1.0 permutations=7.257415615307999e+306"},
      {R"({"key": "counting_choices", "inputs": {"n": 170, "k": 85}})",
       "combinations=9.144841845131556e+49 permutations=2.5761971587279526e+178"},
  };
  proc_cases::expect_solved(cases);
}

// Two rows break more than one rule to fix the order. For n = 200, k = 300 the message is about k
// exceeding n, not about the limit of 170; for n = -1, k = 7 it is about n not being a whole
// number, although k exceeds n as well.
TEST(CountingChoices, RefusesInTheOrderWholeNumbersThenKThenTheLimit) {
  const char* exceeds = "Combinations and permutations: k must not exceed n.";
  // The limit looks at n alone: n = 171, k = 1 is refused although both counts would be just 171.
  // 171! is about 1.24e309, past the largest double of about 1.8e308.
  const char* limit =
      "Combinations and permutations: n must be at most 170 (the result would not fit in a floating-point number).";
  const char* whole_n = "Combinations and permutations: n must be a whole number >= 0.";
  const proc_cases::Refused cases[] = {
      {R"({"key": "counting_choices", "inputs": {"n": 4, "k": 7}})", exceeds},
      {R"({"key": "counting_choices", "inputs": {"n": 200, "k": 300}})", exceeds},
      {R"({"key": "counting_choices", "inputs": {"n": 1000, "k": 3}})", limit},
      {R"({"key": "counting_choices", "inputs": {"n": 171, "k": 1}})", limit},
      {R"({"key": "counting_choices", "inputs": {"n": 2.5, "k": 1}})", whole_n},
      {R"({"key": "counting_choices", "inputs": {"n": -1, "k": 7}})", whole_n},
      {R"({"key": "counting_choices", "inputs": {"n": 10, "k": -2}})",
       "Combinations and permutations: k must be a whole number >= 0."},
      {R"({"key": "counting_choices", "inputs": {"n": 10, "k": 2.5}})",
       "Combinations and permutations: k must be a whole number >= 0."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
