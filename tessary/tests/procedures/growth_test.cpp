// The exponential-equation, doubling-time, continuous-growth and
// half-life capabilities end to end through the embedded pack: worked values
// and refusals in their order.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The solution is x = (log_b(k/a) - d)/c. In the opening row 48/3 = 16 = 2^4, so x = (4 - 1)/1 =
// 3; in the last, 16 is again 2^4 and x = (4 + 1)/3. The expected texts are compared to the last
// digit, so a reordering of the arithmetic that rounds differently can fail a row.
TEST(ExponentialEquation, SolvesByLogarithms) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "exponential_equation_general", "inputs": {"a": 3, "b": 2, "c": 1, "d": 1, "k": 48}})", "x=3.0"},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 5, "b": 2.718281828459045, "c": 2, "d": 0, "k": 20}})",
       R"(x=0.6931471805599454)"},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 1, "b": 2, "c": 3, "d": -1, "k": 16}})",
       "x=1.6666666666666667"},
  };
  proc_cases::expect_solved(cases);
}

// Several rows break more than one condition, and these fix the order: finite inputs, then a and
// c, then the base, then the sign of k/a.
TEST(ExponentialEquation, RefusesInTheOrderOfItsConditions) {
  const char* zero = "Exponential equation a*b^(cx + d) = k: a and c must not be 0.";
  const char* base = "Exponential equation a*b^(cx + d) = k: the base must be positive and not 1.";
  const char* sign =
      "Exponential equation a*b^(cx + d) = k: no real solution: b^(cx + d) is positive, so k/a must be positive.";
  // The opening row has both a = 0 and b = 1 and must be refused for a. The last has a = 0 and k =
  // 0 as well as an infinite d, and must be refused for d. With k = 0 the quotient k/a is 0, which
  // no power of a positive base reaches, so it shares the message for a negative quotient.
  const proc_cases::Refused cases[] = {
      {R"({"key": "exponential_equation_general", "inputs": {"a": 0, "b": 1, "c": 1, "d": 0, "k": 5}})", zero},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": 3, "c": -0.0, "d": 0, "k": 5}})", zero},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": 1, "c": 1, "d": 0, "k": 5}})", base},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": 0, "c": 1, "d": 0, "k": 5}})", base},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": -2, "c": 1, "d": 0, "k": 5}})", base},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": 3, "c": 1, "d": -1, "k": -6}})", sign},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 2, "b": 3, "c": 1, "d": -1, "k": 0}})", sign},
      {R"({"key": "exponential_equation_general", "inputs": {"a": 0, "b": 3, "c": 1, "d": 1e999, "k": 0}})",
       "Exponential equation a*b^(cx + d) = k: d must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// The doubling time is ln 2 / ln(1 + r/100) and the estimate is 70/r. At r = 100 the two
// logarithms are equal, giving exactly 1 period against an estimate of 0.7; at r = 7 the estimate
// of 10 lies much closer to 10.24.
TEST(DoublingTime, GivesPeriodsAndTheRuleOfSeventy) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "doubling_time_percent", "inputs": {"r": 7}})",
       "doubling_time=10.244768351058719 rule_of_70_estimate=10.0"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 3}})",
       "doubling_time=23.449772250437757 rule_of_70_estimate=23.333333333333332"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 100}})", "doubling_time=1.0 rule_of_70_estimate=0.7"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-5}})",
       "doubling_time=6931472.152173037 rule_of_70_estimate=6999999.999999999"},
  };
  proc_cases::expect_solved(cases);
  const char* positive = "Doubling time at a percentage growth rate: the growth rate must be positive.";
  // A zero rate would put ln 1 = 0 in the denominator, and a negative one shrinks the amount, so
  // both are turned down by the same condition.
  const proc_cases::Refused refused[] = {
      {R"({"key": "doubling_time_percent", "inputs": {"r": 0}})", positive},
      {R"({"key": "doubling_time_percent", "inputs": {"r": -5}})", positive},
  };
  proc_cases::expect_refused(refused);
  // A rate this small: log1p keeps its digits, which 1 + r/100 would not.
  const proc_cases::Solved tiny_rates[] = {
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-10}})",
       "doubling_time=693147180560.2919 rule_of_70_estimate=700000000000.0"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-6}})",
       "doubling_time=69314718.40256812 rule_of_70_estimate=70000000.0"},
  };
  // For a small rate the result is close to ln 2/(r/100) + (ln 2)/2. At r = 1e-10 that is
  // 693147180559.945 + 0.347 = 693147180560.292, so the expected digits show even the second term.
  // The sum 1 + 1e-12 would keep only about four digits of the rate.
  proc_cases::expect_solved(tiny_rates);
}

// A rate so small that its doubling time lies beyond the doubles is refused
// in words.
TEST(DoublingTime, RatesTooSmallForADoublingTime) {
  const char* too_small =
      "Doubling time at a percentage growth rate: the growth rate is too small: the doubling time is larger than the "
      "largest number this program can represent (about 1e308).";
  // Both rates are positive and so pass the sign condition. At 1e-323, r/100 underflows to 0 and
  // the logarithm with it; at 1e-307 the logarithm is about 1e-309 and the quotient about 6.9e308,
  // past the largest double. The two routes must end in the same message.
  const proc_cases::Refused refused[] = {
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-323}})", too_small},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-307}})", too_small},
  };
  proc_cases::expect_refused(refused);
}

// The amount is n0*e^(kt): 500*e^0.3 is about 674.93 and 200*e^-0.4 about 134.06. The last row
// sits at k*t = 700, which must still be accepted.
TEST(ContinuousGrowth, GrowsAndDecaysWithinTheBound) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "continuous_growth", "inputs": {"n0": 500, "k": 0.03, "t": 10}})", "amount=674.9294037880015"},
      {R"({"key": "continuous_growth", "inputs": {"n0": 200, "k": -0.05, "t": 8}})", "amount=134.06400920712787"},
      {R"({"key": "continuous_growth", "inputs": {"n0": 1, "k": 70, "t": 10}})", "amount=1.0142320547350045e+304"},
  };
  proc_cases::expect_solved(cases);
  const char* bound = "Continuous exponential growth or decay: k*t is too large for a finite result.";
  // An exponent of 701 is refused although e^701 would still fit a double, so the limit is a fixed
  // bound and not the overflow itself. It applies to the size of k*t, hence the refusal at -701
  // too. In the third row k*t overflows to infinity and must meet the same bound. The last row
  // shows that n0 is tested for finiteness before the product is judged.
  const proc_cases::Refused refused[] = {
      {R"({"key": "continuous_growth", "inputs": {"n0": 1, "k": 70.1, "t": 10}})", bound},
      {R"({"key": "continuous_growth", "inputs": {"n0": 1, "k": -70.1, "t": 10}})", bound},
      {R"({"key": "continuous_growth", "inputs": {"n0": 1, "k": 1e200, "t": 1e200}})", bound},
      {R"({"key": "continuous_growth", "inputs": {"n0": 1e999, "k": 1e200, "t": 1e200}})",
       "Continuous exponential growth or decay: n0 must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // Here k*t = 700 passes the bound, but 1e5 * 1.014e304 is about 1e309. The bound on the exponent
  // does not cover the multiplication by n0, so the output needs its own refusal.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "continuous_growth", "inputs": {"n0": 1e5, "k": 70, "t": 10}})",
       "Continuous exponential growth or decay: with these inputs, amount comes out larger than the largest number "
       "this program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow);
}

// The fraction is 2^(-t/half_life) and the remaining amount n0 times that. For t = 15 and a
// half-life of 5 it is 2^-3 = 0.125 and 80*0.125 = 10; for 20 and 8 the exponent is -2.5, so whole
// numbers of half-lives are not required. A time of -0.0 is not less than zero and must count as
// 0.
TEST(HalfLife, HalvesPerHalfLife) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "half_life_remaining", "inputs": {"n0": 80, "half_life": 5, "t": 15}})",
       "remaining=10.0 fraction=0.125"},
      {R"({"key": "half_life_remaining", "inputs": {"n0": 200, "half_life": 8, "t": 20}})",
       "remaining=35.35533905932738 fraction=0.1767766952966369"},
      {R"({"key": "half_life_remaining", "inputs": {"n0": 80, "half_life": 5, "t": 0}})",
       "remaining=80.0 fraction=1.0"},
      {R"({"key": "half_life_remaining", "inputs": {"n0": 80, "half_life": 5, "t": -0.0}})",
       "remaining=80.0 fraction=1.0"},
  };
  proc_cases::expect_solved(cases);
  const char* sign =
      "Amount remaining after radioactive decay (half-life): the amount and the half-life must be positive and the "
      "time not negative.";
  // Amount, half-life and time share one message, so these rows cannot tell which of the three was
  // tested before the others. They do fix that finiteness comes ahead of the signs: the last row
  // has a negative amount and time, yet is refused for half_life. The underflow row has valid
  // inputs, and its vanished fraction must be refused instead of being reported as 0.
  const proc_cases::Refused refused[] = {
      {R"({"key": "half_life_remaining", "inputs": {"n0": 0, "half_life": 5, "t": 1}})", sign},
      {R"({"key": "half_life_remaining", "inputs": {"n0": -3, "half_life": 5, "t": 1}})", sign},
      {R"({"key": "half_life_remaining", "inputs": {"n0": 3, "half_life": 0, "t": 1}})", sign},
      // 2^-1100 lies below the doubles.
      {R"({"key": "half_life_remaining", "inputs": {"n0": 1, "half_life": 1, "t": 1100}})",
       "Amount remaining after radioactive decay (half-life): with these inputs, fraction comes out smaller than the "
       "smallest number this program can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "half_life_remaining", "inputs": {"n0": 3, "half_life": 5, "t": -1}})", sign},
      {R"({"key": "half_life_remaining", "inputs": {"n0": -3, "half_life": 1e999, "t": -1}})",
       "Amount remaining after radioactive decay (half-life): half_life must be a finite number."},
  };
  proc_cases::expect_refused(refused);
}

}  // namespace
