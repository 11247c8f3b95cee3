// The capabilities of the embedded pack that the engine answers from formula
// trees, run end to end through `run`: every output of every worked example
// against a value worked out by hand, every condition refusing an input that
// breaks it, and the ways a number input may be written or refused.
//
// The pack's own equations cannot catch a formula and an equation that are
// wrong in the same way; values computed apart from the trees can. The ones
// that are not small fractions are printed by gen_formula_values.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qo/base/embed.h"
#include "qo/pack/runner.h"
#include "qo/base/json.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"

// Loads the embedded pack once and sends it requests, first as JSON text through `run_json` and at
// the end as typed inputs through `run`. The fixed tables check outputs, condition messages and
// the reading of numbers; the random test looks for any outcome other than a solution or a refusal
// by the capability itself. Procedures marked native are left out of the coverage check and the
// random runs. A new formula procedure in the pack therefore needs a worked example here, or the
// first test fails, and it joins the random runs without further work.
QO_RESOURCE_DECLARE(tessary_pack);

namespace {

// The static local is filled on the first call and shared by every test, so the pack has to stay
// unchanged, which the const reference enforces. A failed load is recorded in whichever test asks
// first, and an empty pack is returned so that the missing value is not dereferenced.
const qo::Pack& embedded_pack() {
  static const qo::Pack pack = [] {
    auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
    EXPECT_TRUE(loaded.has_value()) << loaded.error();
    return loaded.has_value() ? std::move(*loaded) : qo::Pack{};
  }();
  return pack;
}

// Both arguments are pasted in unescaped: the key must need no JSON escaping, and the inputs must
// already be a complete JSON object.
qo::Outcome run_json(const std::string& key, const std::string& inputs) {
  return qo::run_request_text(embedded_pack(), R"({"key": ")" + key + R"(", "inputs": )" + inputs + "}");
}

// One run and its full set of outputs by symbol. A key may occur more than once, as
// linear_inequality does to cover both signs of a.
struct Example {
  std::string key;
  std::string inputs;                    // the worked example's arguments, as a JSON object
  std::map<std::string, double> values;  // every output, worked out by hand
};

TEST(FormulaRun, WorkedExamplesGiveTheirValues) {
  // Some rows fix a convention as well as a value. Composition puts the second function inside the
  // first: 2(4x + 5) + 3 = 8x + 13, where the other order would give 8x + 17. Dividing an
  // inequality by a negative number turns it round: -2x + 1 < 7 means x > -3, hence direction -1,
  // while 3x + 2 < 14 means x < 4 and direction 1. For the modulus, (3 + 4i)(1 - 2i) = 11 - 2i,
  // and the root of 121 + 4 is 5 times the root of 5.
  const std::vector<Example> examples = {
      {"complex_product_modulus", R"({"a": 3, "b": 4, "c": 1, "d": -2})", {{"modulus", 5 * std::sqrt(5.0)}}},
      {"circle_from_general_form", R"({"D": 6, "E": 8, "F": 9})", {{"h", -3}, {"k", -4}, {"r", 4}}},
      {"distance_between_points", R"({"x1": 1, "y1": 2, "x2": 4, "y2": 6})", {{"d", 5}}},
      {"compound_interest",
       R"({"P": 5000, "r": 0.05, "n": 4, "t": 6})",
       {{"A", 6736.75525207175}, {"interest", 1736.75525207175}}},
      {"doubling_time", R"({"k": 0.5})", {{"td", 1.3862943611198906}}},
      {"exponential_equation", R"({"a": 3, "b": 2, "c": 96})", {{"x", 5}}},
      {"factor_monic_quadratic", R"({"b": 5, "c": 6})", {{"p", 2}, {"q", 3}}},
      {"average_rate_of_change_definition", R"({"a": 2, "b": 6, "fa": 5, "fb": 17})", {{"rate", 3}}},
      {"compose_linear_functions", R"({"a": 2, "b": 3, "c": 4, "d": 5})", {{"m", 8}, {"k", 13}}},
      {"linear_inequality", R"({"a": 3, "b": 2, "c": 14})", {{"boundary", 4}, {"direction", 1}}},
      {"linear_inequality", R"({"a": -2, "b": 1, "c": 7})", {{"boundary", -3}, {"direction", -1}}},
      {"abs_value_inequality_upper_bound", R"({"h": 2, "k": 7})", {{"lower", -5}, {"upper", 9}}},
      {"abs_value_inequality_lower_bound", R"({"h": 3, "k": 5})", {{"left", -2}, {"right", 8}}},
      {"linear_equation_root", R"({"a": 2, "b": -4, "c": 6})", {{"x", 5}}},
      {"average_rate_of_change_linear", R"({"m": 3, "b": 2, "x1": 1, "x2": 5})", {{"rate", 3}}},
      {"line_through_two_points", R"({"x1": 1, "y1": 3, "x2": 4, "y2": 9})", {{"m", 2}, {"b", 1}}},
      {"perpendicular_lines_slope_product", R"({"m1": 4})", {{"m2", -0.25}}},
      {"convert_to_slope_intercept", R"({"A": 2, "B": 3, "C": 12})", {{"m", -2.0 / 3}, {"b", 4}}},
      {"logarithmic_equation", R"({"b": 2, "c": 5})", {{"x", 32}}},
      {"matrix_2x2_inverse", R"({"a": 4, "b": 7, "c": 2, "d": 6})", {{"p", 0.6}, {"q", -0.7}, {"r", -0.2}, {"s", 0.4}}},
      {"determinant_2x2_formula", R"({"a": 3, "b": 8, "c": 4, "d": 6})", {{"det", -14}}},
      {"matrix_scalar_multiple_definition",
       R"({"k": 3, "a": 2, "b": -1, "c": 4, "d": 5})",
       {{"e11", 6}, {"e12", -3}, {"e21", 12}, {"e22", 15}}},
      {"absolute_value_equation", R"({"a": 2, "b": -3, "c": 7})", {{"x1", -2}, {"x2", 5}}},
      {"binomial_product", R"({"a": 3, "b": 5})", {{"B", 8}, {"C", 15}}},
      {"vertex_form", R"({"a": 2, "b": -8, "c": 3})", {{"h", 2}, {"k", -5}}},
      {"add_rational_expressions_same_denom", R"({"a1": 3, "b1": 1, "a2": 2, "b2": 5})", {{"p", 5}, {"q", 6}}},
      {"multiply_rational_expressions",
       R"({"a": 2, "b": 3, "c": 5, "d": 1})",
       {{"n1", 7}, {"n0", 10}, {"d1", 4}, {"d0", 3}}},
      {"rational_function_asymptotes",
       R"({"a": 2, "b": 5, "c": 3, "d": -4})",
       {{"vertical", 4.0 / 3}, {"horizontal", 2.0 / 3}}},
      {"perimeter_of_rectangle", R"({"l": 8, "w": 5})", {{"P", 26}}},
      {"geometric_sequence", R"({"a1": 3, "r": 2, "n": 6})", {{"an", 96}, {"sn", 189}}},
      {"arithmetic_sequence", R"({"a1": 3, "d": 4, "n": 10})", {{"an", 39}, {"sn", 210}}},
      {"linear_system_2x2", R"({"a1": 2, "b1": 3, "c1": 13, "a2": 1, "b2": -1, "c2": -1})", {{"x", 2}, {"y", 3}}},
      {"midpoint_of_segment", R"({"x1": 2, "y1": -3, "x2": 8, "y2": 5})", {{"mx", 5}, {"my", 1}}},
  };
  // Starts with every formula procedure marked as not seen; the examples below set their keys to
  // true, and the last loop names those still false.
  std::map<std::string, bool> covered;
  for (const auto& procedure : embedded_pack().procedures) {
    if (!procedure.native) covered[procedure.key] = false;
  }
  for (const auto& example : examples) {
    covered[example.key] = true;
    qo::Outcome outcome = run_json(example.key, example.inputs);
    ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << example.key << ": " << outcome.message;
    // Equal counts, together with the lookup of each symbol below, catch an output that the
    // example lacks as well as one that the run leaves out. The lookup is asserted because `at`
    // throws on an unknown symbol.
    ASSERT_EQ(outcome.outputs.size(), example.values.size()) << example.key;
    for (const auto& output : outcome.outputs) {
      ASSERT_TRUE(example.values.contains(output.symbol)) << example.key << " " << output.symbol;
      double expected = example.values.at(output.symbol);
      double got = std::nan("");
      ASSERT_TRUE(output.value.number_as_f64(got)) << example.key << " " << output.symbol;
      // The tolerance is relative above 1 and absolute below it: about 6.7e-9 for 6736.755, but
      // 1e-12 for -0.25, where a purely relative one would shrink towards nothing near zero.
      EXPECT_NEAR(got, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << example.key << " " << output.symbol;
    }
    // Besides its list of outputs, an outcome carries one main value and the symbol it belongs to;
    // the two have to agree with the same table.
    ASSERT_TRUE(outcome.value.has_value() && outcome.solved_for.has_value()) << example.key;
    EXPECT_NEAR(*outcome.value, example.values.at(*outcome.solved_for),
                1e-12 * std::max(1.0, std::fabs(*outcome.value)))
        << example.key;
  }
  for (const auto& [key, seen] : covered) EXPECT_TRUE(seen) << key << " has no worked example here";
}

struct Refusal {
  std::string key;
  std::string inputs;
  // Ends with the condition itself; the test adds the closing words that all these messages share.
  std::string message;
};

// Each condition that the data tests of the pack do not already exercise,
// broken on its own so that it is the first to fail.
TEST(FormulaRun, EveryConditionRefusesInputsThatBreakIt) {
  // The values are picked so that the conditions named earlier for the same capability still hold.
  // With r = -8 and n = 4, P and n are positive but 1 + r/n is -1. With b = 1 the base is positive
  // and fails just the test against 1. For the asymptotes, a = 2, b = 4, c = 1, d = 2 keeps c
  // nonzero while ad - bc = 4 - 4 = 0. The linear system has 1·4 - 2·2 = 0, and the quadratic 1 -
  // 4 = -3.
  const std::vector<Refusal> refusals = {
      {"compound_interest", R"({"P": 0, "r": 0.05, "n": 4, "t": 6})", "Compound interest: the condition P > 0"},
      {"compound_interest", R"({"P": 5000, "r": 0.05, "n": 0, "t": 6})", "Compound interest: the condition n > 0"},
      {"compound_interest", R"({"P": 5000, "r": -8, "n": 4, "t": 6})", "Compound interest: the condition 1 + r/n > 0"},
      {"exponential_equation", R"({"a": 0, "b": 2, "c": 96})", "Exponential equation a·b^x = c: the condition a != 0"},
      {"exponential_equation", R"({"a": 3, "b": -2, "c": 96})", "Exponential equation a·b^x = c: the condition b > 0"},
      {"exponential_equation", R"({"a": 3, "b": 1, "c": 96})", "Exponential equation a·b^x = c: the condition b != 1"},
      {"factor_monic_quadratic", R"({"b": 1, "c": 1})",
       "Factoring a monic quadratic x^2 + bx + c: the condition b^2 - 4c >= 0"},
      {"average_rate_of_change_definition", R"({"a": 2, "b": 2, "fa": 5, "fb": 17})",
       "Average rate of change from two values of a function: the condition b != a"},
      {"linear_inequality", R"({"a": 0, "b": 2, "c": 14})", "Linear inequality ax + b < c: the condition a != 0"},
      {"abs_value_inequality_upper_bound", R"({"h": 2, "k": 0})",
       "Absolute value inequality |x - h| ≤ k: the condition k > 0"},
      {"abs_value_inequality_lower_bound", R"({"h": 3, "k": -1})",
       "Absolute value inequality |x - h| ≥ k: the condition k > 0"},
      {"average_rate_of_change_linear", R"({"m": 3, "b": 2, "x1": 1, "x2": 1})",
       "Average rate of change of a linear function: the condition x2 != x1"},
      {"line_through_two_points", R"({"x1": 4, "y1": 3, "x2": 4, "y2": 9})",
       "Line through two points: the condition x2 != x1"},
      {"perpendicular_lines_slope_product", R"({"m1": 0})", "Slope of a perpendicular line: the condition m1 != 0"},
      {"convert_to_slope_intercept", R"({"A": 2, "B": 0, "C": 12})",
       "Standard form to slope-intercept form: the condition B != 0"},
      {"logarithmic_equation", R"({"b": 0, "c": 5})", "Logarithmic equation log_b(x) = c: the condition b > 0"},
      {"logarithmic_equation", R"({"b": 1, "c": 5})", "Logarithmic equation log_b(x) = c: the condition b != 1"},
      {"absolute_value_equation", R"({"a": 0, "b": -3, "c": 7})",
       "Absolute value equation |ax + b| = c: the condition a != 0"},
      {"absolute_value_equation", R"({"a": 2, "b": -3, "c": -1})",
       "Absolute value equation |ax + b| = c: the condition c >= 0"},
      {"vertex_form", R"({"a": 0, "b": -8, "c": 3})", "Vertex form of a quadratic: the condition a != 0"},
      {"rational_function_asymptotes", R"({"a": 2, "b": 5, "c": 0, "d": -4})",
       "Asymptotes of a rational function (ax + b)/(cx + d): the condition c != 0"},
      {"rational_function_asymptotes", R"({"a": 2, "b": 4, "c": 1, "d": 2})",
       "Asymptotes of a rational function (ax + b)/(cx + d): the condition a d - b c != 0"},
      {"perimeter_of_rectangle", R"({"l": 0, "w": 5})", "Perimeter of a rectangle: the condition l > 0"},
      {"perimeter_of_rectangle", R"({"l": 8, "w": -1})", "Perimeter of a rectangle: the condition w > 0"},
      {"geometric_sequence", R"({"a1": 3, "r": 2, "n": 0})",
       "Term and partial sum of a geometric sequence: the condition n >= 1"},
      {"geometric_sequence", R"({"a1": 0, "r": 2, "n": 6})",
       "Term and partial sum of a geometric sequence: the condition a1 != 0"},
      {"geometric_sequence", R"({"a1": 3, "r": 0, "n": 6})",
       "Term and partial sum of a geometric sequence: the condition r != 0"},
      {"linear_system_2x2", R"({"a1": 1, "b1": 2, "c1": 3, "a2": 2, "b2": 4, "c2": 6})",
       "System of two linear equations: the condition a1 b2 - a2 b1 != 0"},
  };
  for (const auto& refusal : refusals) {
    qo::Outcome outcome = run_json(refusal.key, refusal.inputs);
    EXPECT_EQ(outcome.code, qo::OutcomeCode::InvalidInput) << refusal.key << " " << refusal.inputs;
    // The whole message is compared, so an input refused by a different condition fails here even
    // though the outcome code is the same.
    EXPECT_EQ(outcome.message, refusal.message + " does not hold for these inputs.") << refusal.inputs;
    EXPECT_TRUE(outcome.outputs.empty());
    EXPECT_FALSE(outcome.inputs.empty()) << "a refusal after reading carries the inputs echo";
  }
}

// The ways a number may be written for a formula capability, and the
// refusals that come before any condition is tested.
TEST(FormulaRun, NumberInputsOfDoublingTime) {
  struct Case {
    // Pasted into the request as it stands, so a string needs its own quotes: "1/2" in quotes is
    // text to be read as a fraction, while true and null are bare JSON.
    std::string k;  // the JSON value given for k
    std::string result;
  };
  const double ln2 = 0.6931471805599453;  // and its doubling time, from gen_formula_values.py
  // The result is ln 2 divided by k: 1/2 gives 1.386..., spaces around the slash are accepted, and
  // true counts as 1, giving ln 2 itself. Expected numbers computed here go through the same JSON
  // writer as the outcome, so their digits can be compared as text. Two refusals are kept apart:
  // "1/0" and "inf" do not read as numbers at all, whereas "inf/1" and 1e999 do but are not
  // finite.
  const std::vector<Case> cases = {
      {R"("1/2")", "SOLVED 1.3862943611198906"},
      {R"("1 / 4")", "SOLVED " + qo::json_write(qo::Json::number(ln2 / 0.25))},
      {"true", "SOLVED " + qo::json_write(qo::Json::number(ln2))},
      {R"("1/0")", "INVALID_INPUT k='1/0' is not a number."},
      {R"("inf")", "INVALID_INPUT k='inf' is not a number."},
      {"null", "INVALID_INPUT k=None is not a number."},
      // Reads as a number, but an infinity or NaN can only make the formula
      // fail; the input is refused rather than reported as an engine defect.
      {R"("inf/1")", "INVALID_INPUT k='inf/1' is not a finite number."},
      {"1e999", "INVALID_INPUT k=nan is not a finite number."},
  };
  for (const auto& c : cases) {
    qo::Outcome outcome = run_json("doubling_time", R"({"k": )" + c.k + "}");
    // A solved run shows its first output and a refused one its message, so one string checks both
    // the code and the detail.
    std::string result =
        std::string(qo::outcome_code_text(outcome.code)) + " " +
        (outcome.code == qo::OutcomeCode::Solved ? qo::json_write(outcome.outputs.at(0).value) : outcome.message);
    EXPECT_EQ(result, c.result) << c.k;
  }
  // The required k is absent here too, but the unknown name is what gets reported, along with the
  // inputs that the capability takes.
  qo::Outcome unknown = run_json("doubling_time", R"({"z": 1})");
  EXPECT_EQ(unknown.message,
            "'z' is not an input of doubling_time. It takes: k (continuous growth constant per unit time).");
}

// Small inputs drawn at random: every run either solves, with finite numbers
// for all outputs, or is refused by the capability's own conditions, whole-
// number test or real-value test. An engine defect or an answer withheld by
// its check would mean a formula and its equations disagree somewhere.
TEST(FormulaRun, SmallInputsSolveOrAreRefusedByTheCapability) {
  // A fixed start and unsigned arithmetic, which wraps by definition, give the same draws on every
  // platform. The lambda holds the state by reference, so the sequence runs on from one procedure
  // to the next, and a procedure added to the pack shifts the draws of those after it.
  uint64_t state = 20261212;
  auto next_value = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat after short periods, so the upper 31 are used. The
    // remainder 0 to 24 becomes -12 to 12 and is then halved: 0 gives -6, 12 gives 0 and 17 gives
    // 2.5. The cast to a signed type has to come before the subtraction, or remainders below 12
    // would wrap to huge values. Halves are exact in binary, so the inputs carry no rounding.
    return static_cast<double>(static_cast<int64_t>((state >> 33) % 25) - 12) / 2;  // -6 .. 6 in halves
  };
  for (const auto& procedure : embedded_pack().procedures) {
    if (procedure.native) continue;
    for (int round = 0; round < 200; ++round) {
      std::vector<qo::NamedInput> inputs;
      for (const auto& spec : procedure.inputs) inputs.push_back({spec.symbol, next_value()});
      qo::Outcome outcome = qo::run(embedded_pack(), procedure.key, inputs, std::nullopt);
      // Builds a label with the procedure and all its inputs, so a failure can be repeated without
      // replaying the draws.
      std::string shown = procedure.key;
      for (const auto& input : inputs) shown += " " + input.name + "=" + qo::input_message_text(input.value);
      if (outcome.code == qo::OutcomeCode::InvalidInput) {
        // A search limited to position 0 tests for a prefix. Refusals by the capability open with
        // its name, as in "Compound interest: the condition P > 0", while a refusal to read an
        // input opens with the input, as in "k=None is not a number." and would fail here.
        EXPECT_EQ(outcome.message.rfind(procedure.name + ": ", 0), 0u) << shown << ": " << outcome.message;
        continue;
      }
      // Any other code ends the whole test at once, with the inputs that led to it in the message.
      ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << shown << ": " << outcome.message;
      for (const auto& output : outcome.outputs) {
        // Starting from NaN means that a value which was never filled in cannot pass as finite.
        double x = std::nan("");
        EXPECT_TRUE(output.value.number_as_f64(x) && std::isfinite(x)) << shown << " " << output.symbol;
      }
    }
  }
}

}  // namespace
