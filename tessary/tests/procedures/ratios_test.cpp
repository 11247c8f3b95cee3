// The ratio, proportion and unit-rate capabilities end to end through the
// embedded pack: worked values and refusals.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Each part is total × term ÷ sum of the terms, so 120 in the ratio 3 to 5 gives 120 × 3 ÷ 8 = 45
// and 120 × 5 ÷ 8 = 75. The term c is optional: without it the expected text has no part3, and
// with it the sum grows, as in 900 × 4 ÷ 9 = 400. The terms must be positive but the total need
// not be, so -60 and 0 are shared like other totals. Every row names its capability by key and
// spells the outputs as floats in full, so the order of the arithmetic shows in the last digits.
TEST(RatioSplit, SharesTheTotalInTheRatio) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "ratio_split", "inputs": {"total": 120, "a": 3, "b": 5}})", "part1=45.0 part2=75.0"},
      {R"({"key": "ratio_split", "inputs": {"total": 900, "a": 2, "b": 3, "c": 4}})",
       "part1=200.0 part2=300.0 part3=400.0"},
      {R"({"key": "ratio_split", "inputs": {"total": 100, "a": 1, "b": 1, "c": 1}})",
       "part1=33.333333333333336 part2=33.333333333333336 part3=33.333333333333336"},
      {R"({"key": "ratio_split", "inputs": {"total": -60, "a": 1, "b": 2}})", "part1=-20.0 part2=-40.0"},
      {R"({"key": "ratio_split", "inputs": {"total": 0, "a": 1, "b": 2}})", "part1=0.0 part2=0.0"},
      // The product comes first: 7 × 0.1 ÷ 0.30000000000000004.
      {R"({"key": "ratio_split", "inputs": {"total": 7, "a": 0.1, "b": 0.2}})",
       "part1=2.333333333333333 part2=4.666666666666666"},
  };
  proc_cases::expect_solved(cases);
}

// A row pins which refusal wins as well as the refusal itself. 1e999 is beyond the range of a
// double, so it stands for an infinite input. With an infinite total and a = 0 both rules are
// broken, and the message about the total shows that the finite-number check comes before the
// ratio's own rule.
TEST(RatioSplit, RefusesTermsThatAreNotPositiveAndInputsThatAreNotFinite) {
  const char* positive = "Divide a quantity in a given ratio: every term of the ratio must be positive.";
  // A c of 0 is refused, not taken as a missing third term: leaving c out is the way to ask for
  // two parts.
  const proc_cases::Refused cases[] = {
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 0, "b": 5}})", positive},
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 2, "b": -5}})", positive},
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 2, "b": 5, "c": 0}})", positive},
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 2, "b": 5, "c": -1}})", positive},
      // The third term skips the finite-number check and meets the ratio's own.
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 2, "b": 5, "c": 1e999}})", positive},
      {R"({"key": "ratio_split", "inputs": {"total": 1e999, "a": 0, "b": 5}})",
       "Divide a quantity in a given ratio: total must be a finite number."},
      {R"({"key": "ratio_split", "inputs": {"total": 50, "a": 2, "b": 1e999}})",
       "Divide a quantity in a given ratio: b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
  // total × a overflows although the share does not: the division comes
  // first there.
  const proc_cases::Solved near_the_edge[] = {
      {R"({"key": "ratio_split", "inputs": {"total": 1e308, "a": 10, "b": 1}})",
       "part1=9.090909090909092e+307 part2=9.090909090909091e+306"},
  };
  // 1e308 × 10 would pass the largest double, about 1.8e308. Dividing first gives 1e308 ÷ 11 ≈
  // 9.09e306, and times 10 that is 9.09e307, which fits.
  proc_cases::expect_solved(near_the_edge);
}

// The inputs p, q and r are the three known terms in reading order, first numerator to second
// denominator, with the unknown left out, so their roles shift with the position. For the second
// numerator 3/4 = x/20 gives 3 × 20 ÷ 4 = 15; for the first numerator x/6 = 10/15 gives 6 × 10 ÷
// 15 = 4; for the first denominator 5/x = 2/7 gives 5 × 7 ÷ 2 = 17.5; for the second denominator
// 2/5 = 4/x gives 5 × 4 ÷ 2 = 10.
TEST(Proportion, SolvesForTheUnknownInEachSlot) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "proportion_solve", "inputs": {"p": 3, "q": 4, "r": 20, "position": "second numerator"}})", "x=15.0"},
      {R"({"key": "proportion_solve", "inputs": {"p": 6, "q": 10, "r": 15, "position": "first numerator"}})", "x=4.0"},
      {R"({"key": "proportion_solve", "inputs": {"p": 5, "q": 2, "r": 7, "position": "first denominator"}})", "x=17.5"},
      {R"({"key": "proportion_solve", "inputs": {"p": 2, "q": 5, "r": 4, "position": "second denominator"}})",
       "x=10.0"},
      // A zero numerator is an answer.
      {R"({"key": "proportion_solve", "inputs": {"p": 6, "q": 0, "r": 15, "position": "first numerator"}})", "x=0.0"},
      // One product, then one division: 0.1 × 0.7 ÷ 0.3.
      {R"({"key": "proportion_solve", "inputs": {"p": 0.1, "q": 0.3, "r": 0.7, "position": "second numerator"}})",
       "x=0.2333333333333333"},
  };
  proc_cases::expect_solved(cases);
}

// Which message a zero earns depends on the slot it fills, and that follows from the position: q =
// 0 is a known denominator when the second numerator is sought, but a numerator when the first
// denominator is.
TEST(Proportion, RefusesZeroDenominatorsAndProportionsWithoutASolution) {
  const char* denominator = "Solve a proportion: a denominator must not be 0.";
  // Given when the numerator opposite the unknown denominator is 0, the term the solution would
  // divide by: 3/x = 0/5 would need 3 × 5 ÷ 0.
  const char* nonzero_ratio =
      "Solve a proportion: no solution: the unknown denominator would have to make a nonzero ratio equal to 0.";
  // Given when the unknown denominator itself works out as 0: 0/x = 2/7 gives 0 × 7 ÷ 2 = 0. The
  // test has to look at the computed x, not just at the inputs, because 1e-200 × 1 ÷ 1e200 is
  // 1e-400, which a double holds as 0 although no input is 0.
  const char* zero_unknown = "Solve a proportion: no solution (the unknown denominator would be 0).";
  const proc_cases::Refused cases[] = {
      {R"({"key": "proportion_solve", "inputs": {"p": 3, "q": 0, "r": 5, "position": "second numerator"}})",
       denominator},
      // The known denominator is tested before the unknown one.
      {R"({"key": "proportion_solve", "inputs": {"p": 4, "q": 0, "r": 0, "position": "second denominator"}})",
       denominator},
      {R"({"key": "proportion_solve", "inputs": {"p": 3, "q": 0, "r": 5, "position": "first denominator"}})",
       nonzero_ratio},
      {R"({"key": "proportion_solve", "inputs": {"p": 0, "q": 0, "r": 5, "position": "first denominator"}})",
       nonzero_ratio},
      {R"({"key": "proportion_solve", "inputs": {"p": 0, "q": 5, "r": 2, "position": "second denominator"}})",
       nonzero_ratio},
      {R"({"key": "proportion_solve", "inputs": {"p": 0, "q": 2, "r": 7, "position": "first denominator"}})",
       zero_unknown},
      {R"({"key": "proportion_solve", "inputs": {"p": 2, "q": 5, "r": 0, "position": "second denominator"}})",
       zero_unknown},
      // The quotient underflows to 0.
      {R"({"key": "proportion_solve", "inputs": {"p": 1e-200, "q": 1e200, "r": 1, "position": "first denominator"}})",
       zero_unknown},
      {R"({"key": "proportion_solve", "inputs": {"p": 3, "q": 1e999, "r": 5, "position": "first numerator"}})",
       "Solve a proportion: q must be a finite number."},
  };
  proc_cases::expect_refused(cases);
  // Here x/1e300 = 1e300/1 puts the answer itself at 1e600, so no order of operations could save
  // it. The inputs are finite and pass their own check; the refusal names the output x.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "proportion_solve", "inputs": {"p": 1e300, "q": 1e300, "r": 1, "position": "first numerator"}})",
       "Solve a proportion: with these inputs, x comes out larger than the largest number this program can "
       "represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow);
}

// A unit rate is the amount divided by the quantity, c ÷ n, and the lower rate is the better buy:
// 30 ÷ 12 = 2.5 loses to 45 ÷ 20 = 2.25. With one offer there is neither a second rate nor a
// verdict. An amount of 0 is allowed and gives the rate 0.
TEST(UnitRate, GivesTheRatesAndTheBetterBuy) {
  // The offers 7.5 for 3 and 12 for 5 appear in both orders, so that the verdict must follow the
  // rates and not the place of the offer.
  const proc_cases::Solved cases[] = {
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 12, "c1": 30, "n2": 20, "c2": 45}})",
       R"(unit_rate_1=2.5 unit_rate_2=2.25 better="second")"},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 6, "c1": 4.5}})", "unit_rate_1=0.75"},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 3, "c1": 7.5, "n2": 5, "c2": 12}})",
       R"(unit_rate_1=2.5 unit_rate_2=2.4 better="second")"},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 5, "c1": 12, "n2": 3, "c2": 7.5}})",
       R"(unit_rate_1=2.4 unit_rate_2=2.5 better="first")"},
      // Equal on paper although the double quotients differ in the last bit.
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 3, "c1": 0.3, "n2": 1, "c2": 0.1}})",
       R"(unit_rate_1=0.09999999999999999 unit_rate_2=0.1 better="equal")"},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 2, "c1": 4, "n2": 5, "c2": 10}})",
       R"(unit_rate_1=2.0 unit_rate_2=2.0 better="equal")"},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 0}})", "unit_rate_1=0.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(UnitRate, RefusesOffersThatCannotBeCompared) {
  // A quantity of 0 would be a divisor, so it is refused, while an amount is refused only below 0.
  const char* offer = "Unit rates and the better buy: quantities must be positive and amounts not negative.";
  const char* both = "Unit rates and the better buy: the second offer needs both its quantity and its amount.";
  // An infinite c2 is refused by name although the second offer is optional, unlike the optional
  // third term of ratio_split, which gets the ratio's own message.
  const proc_cases::Refused cases[] = {
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 0, "c1": 5}})", offer},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": -1}})", offer},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 10, "n2": 0, "c2": 5}})", offer},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 10, "n2": 2, "c2": -5}})", offer},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 10, "n2": 2}})", both},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 10, "c2": 2}})", both},
      // The first offer is checked before the second is looked at.
      {R"({"key": "unit_rate_compare", "inputs": {"n1": -4, "c1": 10, "c2": 2}})", offer},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 1e999, "c1": 10}})",
       "Unit rates and the better buy: n1 must be a finite number."},
      {R"({"key": "unit_rate_compare", "inputs": {"n1": 4, "c1": 10, "n2": 2, "c2": 1e999}})",
       "Unit rates and the better buy: c2 must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
