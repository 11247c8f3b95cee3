// The procedure runner over a fixture pack: formula-tree capabilities
// verified against their equations, native capabilities through a fake
// dispatcher, numbers with units, and every refusal in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "qo/pack/runner.h"
#include "qo/runtime/error.h"
#include "fixture_inputs.h"

namespace qo {
namespace {

const char* kFixturePack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"},
           "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
           "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
           "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true}},
 "relations": [],
 "procedures": [
  {"key": "linear_equation_root", "name": "Root of a linear equation", "primary": "x", "method": "x = (c - b)/a",
   "structured_example": "solve('linear_equation_root', a=2, b=-4, c=6)",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "constant term"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "right-hand side"}],
   "outputs": [{"symbol": "x", "kind": "number", "meaning": "the root",
                "expr": {"*": [{"+": [{"s": "c"}, {"*": [{"n": -1}, {"s": "b"}]}]}, {"^": [{"s": "a"}, {"n": -1}]}]}}],
   "conditions": [{"text": "a != 0", "diff": {"s": "a"}, "op": "!="}],
   "equations": [{"lhs": {"+": [{"*": [{"s": "a"}, {"s": "x"}]}, {"s": "b"}]}, "rhs": {"s": "c"}}]},
  {"key": "arithmetic_sequence", "name": "Term and partial sum of an arithmetic sequence", "primary": "an",
   "structured_example": "solve('arithmetic_sequence', a1=3, d=2, n=10)",
   "inputs": [{"symbol": "a1", "kind": "number", "type": "number", "meaning": "first term"},
              {"symbol": "d", "kind": "number", "type": "number", "meaning": "common difference"},
              {"symbol": "n", "kind": "integer", "type": "number", "meaning": "term number"}],
   "outputs": [{"symbol": "an", "kind": "number", "meaning": "the n-th term",
                "expr": {"+": [{"s": "a1"}, {"*": [{"+": [{"s": "n"}, {"n": -1}]}, {"s": "d"}]}]}},
               {"symbol": "sn", "kind": "number", "meaning": "the sum of the first n terms",
                "expr": {"*": [{"q": [1, 2]}, {"s": "n"}, {"+": [{"s": "a1"}, {"s": "an_closed"}]}]}}],
   "conditions": [{"text": "n >= 1", "diff": {"+": [{"s": "n"}, {"n": -1}]}, "op": ">="}],
   "equations": [{"lhs": {"s": "an"}, "rhs": {"+": [{"s": "a1"}, {"*": [{"+": [{"s": "n"}, {"n": -1}]}, {"s": "d"}]}]}}]},
  {"key": "doubling_time", "name": "Doubling time", "primary": "td",
   "structured_example": "solve('doubling_time', k=0.5)",
   "inputs": [{"symbol": "k", "kind": "number", "type": "number", "meaning": "continuous growth constant per unit time"}],
   "outputs": [{"symbol": "td", "kind": "number", "meaning": "doubling time",
                "expr": {"*": [{"f": "log", "a": [{"n": 2}]}, {"^": [{"s": "k"}, {"n": -1}]}]}}],
   "conditions": [{"text": "k > 0", "diff": {"s": "k"}, "op": ">"}],
   "equations": [{"lhs": {"*": [{"s": "k"}, {"s": "td"}]}, "rhs": {"f": "log", "a": [{"n": 2}]}}]},
  {"key": "formula_edges", "name": "Formula edges", "primary": "y",
   "inputs": [{"symbol": "a", "type": "number"}, {"symbol": "e", "type": "", "required": false},
              {"symbol": "mode", "type": "choice", "choices": ["Fast", "slow"], "required": false},
              {"symbol": "v", "type": "vector", "required": false}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"*": [{"n": -1}, {"s": "a"}]}}]},
  {"key": "root_of", "name": "Square root", "primary": "y",
   "inputs": [{"symbol": "a"}],
   "conditions": [{"text": "sqrt a is real", "diff": {"^": [{"s": "a"}, {"q": [1, 2]}]}, "op": "!="}],
   "outputs": [{"symbol": "y", "kind": "number", "expr": {"^": [{"s": "a"}, {"q": [1, 2]}]}}]},
  {"key": "raw_root", "name": "Raw root", "primary": "y",
   "inputs": [{"symbol": "a"}],
   "outputs": [{"symbol": "y", "kind": "number", "expr": {"^": [{"s": "a"}, {"q": [1, 2]}]}}]},
  {"key": "tiny", "name": "Tiny power", "primary": "y",
   "inputs": [{"symbol": "e"}],
   "outputs": [{"symbol": "y", "kind": "number", "expr": {"^": [{"n": 10}, {"s": "e"}]}}]},
  {"key": "pole", "name": "Reciprocal", "primary": "y",
   "inputs": [{"symbol": "a"}],
   "outputs": [{"symbol": "y", "kind": "number", "expr": {"^": [{"s": "a"}, {"n": -1}]}}]},
  {"key": "no_formula", "name": "No formula", "primary": "y", "inputs": [{"symbol": "a"}], "outputs": [{"symbol": "y"}]},
  {"key": "bad_equation", "name": "Bad equation", "primary": "y", "inputs": [{"symbol": "a"}],
   "outputs": [{"symbol": "y", "expr": {"s": "a"}}],
   "equations": [{"lhs": {"s": "y"}, "rhs": {"s": "nowhere"}}]},
  {"key": "failing_condition", "name": "Failing condition", "primary": "y", "inputs": [{"symbol": "a"}],
   "conditions": [{"text": "z > 0", "diff": {"s": "z"}, "op": ">"}, {"text": "odd op", "diff": {"n": 1}, "op": "=="}],
   "outputs": [{"symbol": "y", "expr": {"s": "a"}}]},
  {"key": "odd_op", "name": "Odd operator", "primary": "y", "inputs": [{"symbol": "a"}],
   "conditions": [{"text": "a == 1", "diff": {"n": 1}, "op": "=="}],
   "outputs": [{"symbol": "y", "expr": {"s": "a"}}]},
  {"key": "travel", "name": "Travel", "primary": "y",
   "inputs": [{"symbol": "v", "kind": "speed", "required": false}, {"symbol": "T", "kind": "temperature", "required": false},
              {"symbol": "dT", "kind": "temperature_difference", "required": false}],
   "outputs": [{"symbol": "y", "kind": "speed", "expr": {"n": 1}}]},
  {"key": "what_percent", "name": "What percent", "primary": "percent", "native": true,
   "inputs": [{"symbol": "part", "type": "number", "meaning": "the part"},
              {"symbol": "whole", "type": "number", "meaning": "the whole"}],
   "outputs": [{"symbol": "percent", "kind": "number", "meaning": "the percentage"}]},
  {"key": "typed_inputs", "name": "Typed inputs", "primary": "summary", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "max": 60, "required": false},
              {"symbol": "u", "type": "vector", "required": false},
              {"symbol": "flag", "type": "boolean", "required": false},
              {"symbol": "word", "type": "text", "required": false}],
   "outputs": [{"symbol": "summary", "kind": "speed"}]},
  {"key": "refusing", "name": "Refusing", "primary": "y", "native": true, "inputs": [], "outputs": [{"symbol": "y"}]},
  {"key": "unhandled", "name": "Unhandled", "primary": "y", "native": true, "inputs": [], "outputs": [{"symbol": "y"}]},
  {"key": "loose_check", "name": "Loose check", "primary": "y", "native": true, "inputs": [], "outputs": [{"symbol": "y"}]},
  {"key": "nan_check", "name": "NaN check", "primary": "y", "native": true, "inputs": [], "outputs": [{"symbol": "y"}]},
  {"key": "another_road", "name": "Another road", "primary": "y", "native": true, "inputs": [], "outputs": [{"symbol": "y"}]}
 ]})pack";

std::string coerced_text(const CoercedInput& input) {
  switch (coerced_kind(input)) {
    case CoercedKind::Number: return "number " + json_write(Json::number(std::get<double>(input)));
    case CoercedKind::Integer: return "integer " + std::to_string(std::get<int64_t>(input));
    case CoercedKind::Text: return "text " + std::get<std::string>(input);
    case CoercedKind::Boolean: return std::get<bool>(input) ? "boolean true" : "boolean false";
    case CoercedKind::Vector: return "vector of " + std::to_string(std::get<std::vector<double>>(input).size());
    default: return "other";
  }
}

// A stand-in for a model's dispatcher: a few keys with known answers.
NativeResult fake_dispatch(std::string_view key, const InputMap& inputs) {
  if (key == "what_percent") {
    double part = qo::fixture::input_as<double>(inputs, "part");
    double whole = qo::fixture::input_as<double>(inputs, "whole");
    if (whole == 0) return NativeRejected{"the whole must not be 0"};
    return NativeOutputs{{{"percent", Json::number(part / whole * 100)}}, 0.0};
  }
  if (key == "typed_inputs") {
    std::vector<std::pair<std::string, Json>> outputs;
    for (const char* symbol : {"n", "u", "flag", "word"}) {
      auto found = inputs.find(symbol);
      if (found != inputs.end()) outputs.emplace_back(symbol, Json::string(coerced_text(found->second)));
    }
    outputs.emplace_back("summary", Json::string("done"));
    return NativeOutputs{outputs, 0.0};
  }
  if (key == "refusing") return NativeRejected{"no solution (the unknown denominator would be 0)"};
  if (key == "loose_check") return NativeOutputs{{{"y", Json::number(1.0)}}, 2e-9};
  if (key == "nan_check") return NativeOutputs{{{"y", Json::number(1.0)}}, std::nan("")};
  // Reads a refusal of the work meter as "not applicable" and answers
  // another way, as a layer inside may.
  if (key == "another_road") return NativeOutputs{{{"y", Json::number(meter_charge(1000) ? 1.0 : 2.0)}}, 0.0};
  return NativeNotHandled{};
}

class Runner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = pack_load(kFixturePack);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    pack_ = new Pack(std::move(*loaded));
    pack_->native = fake_dispatch;
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }
  static Outcome run_json(const std::string& request) { return run_request_text(*pack_, request); }
  static Pack* pack_;
};

Pack* Runner::pack_ = nullptr;

TEST_F(Runner, LinearEquationRootSolves) {
  Outcome outcome = run_json(R"({"key": "linear_equation_root", "inputs": {"a": 2, "b": -4, "c": 6}})");
  EXPECT_EQ(outcome.code, qo::OutcomeCode::Solved);
  EXPECT_EQ(outcome.message, "");
  EXPECT_EQ(outcome.value, 5.0);
  ASSERT_EQ(outcome.outputs.size(), 1u);
  EXPECT_EQ(outcome.outputs[0].symbol, "x");
  EXPECT_EQ(json_write(outcome.outputs[0].value), "5.0");
  EXPECT_EQ(outcome.outputs[0].unit, "");
  EXPECT_EQ(outcome.inputs, (InputsEcho{{"a", 2}, {"b", -4}, {"c", 6}}));
  EXPECT_EQ(outcome.solved_for, "x");
  EXPECT_EQ(outcome.target, "x");
  EXPECT_EQ(outcome.unit, "");
  EXPECT_EQ(outcome.phrase, "the root");
  EXPECT_EQ(outcome.method, "x = (c - b)/a");
}

struct RefusalCase {
  std::string request;
  std::string code;
  std::string message;
};

TEST_F(Runner, RefusalsInTheirOrder) {
  const RefusalCase cases[] = {
      {R"({"key": "linear_equation_root", "inputs": {"a": 0, "b": 1, "c": 1}})", "INVALID_INPUT",
       "Root of a linear equation: the condition a != 0 does not hold for these inputs."},
      {R"({"key": "arithmetic_sequence", "inputs": {"a1": 1, "d": 1, "n": 2.5}})", "INVALID_INPUT",
       "Term and partial sum of an arithmetic sequence: n must be a whole number."},
      {R"({"key": "arithmetic_sequence", "inputs": {"a1": 1, "d": 1, "n": 0}})", "INVALID_INPUT",
       "Term and partial sum of an arithmetic sequence: the condition n >= 1 does not hold for these inputs."},
      // Whole numbers are checked before conditions, missing inputs before
      // both, and an unreadable input before anything is found missing.
      {R"({"key": "arithmetic_sequence", "inputs": {"a1": 1, "d": 1, "n": 0.5}})", "INVALID_INPUT",
       "Term and partial sum of an arithmetic sequence: n must be a whole number."},
      {R"({"key": "arithmetic_sequence", "inputs": {"n": 0.5}})", "NEEDS_INPUT",
       "arithmetic_sequence needs a1, d (first term; common difference). Example: solve('arithmetic_sequence', "
       "a1=3, d=2, n=10)."},
      {R"({"key": "linear_equation_root", "inputs": {"a": "x"}})", "INVALID_INPUT", "a='x' is not a number."},
      {R"({"key": "doubling_time"})", "NEEDS_INPUT",
       "doubling_time needs k (continuous growth constant per unit time). Example: solve('doubling_time', k=0.5)."},
      {R"({"key": "linear_equation_root", "inputs": {"b": 1}})", "NEEDS_INPUT",
       "linear_equation_root needs a, c (coefficient of x; right-hand side). Example: solve('linear_equation_root', "
       "a=2, b=-4, c=6)."},
      {R"({"key": "doubling_time", "inputs": {"z": 1}})", "INVALID_INPUT",
       "'z' is not an input of doubling_time. It takes: k (continuous growth constant per unit time)."},
      {R"({"key": "doubling_time", "inputs": {"k": "1/0"}})", "INVALID_INPUT", "k='1/0' is not a number."},
      {R"({"key": "doubling_time", "inputs": {"k": "inf"}})", "INVALID_INPUT", "k='inf' is not a number."},
      {R"({"key": "doubling_time", "inputs": {"k": "3 kg"}})", "INVALID_INPUT", "k='3 kg' is not a number."},
      {R"({"key": "doubling_time", "inputs": {"k": null}})", "INVALID_INPUT", "k=None is not a number."},
      {R"({"key": "doubling_time", "inputs": {"k": [1]}})", "INVALID_INPUT", "k=[1] is not a number."},
      // Infinite or NaN numbers cannot feed a formula: refused as inputs, not
      // reported as engine defects.
      {R"({"key": "doubling_time", "inputs": {"k": 1e999}})", "INVALID_INPUT", "k=nan is not a finite number."},
      {R"({"key": "doubling_time", "inputs": {"k": "inf/1"}})", "INVALID_INPUT", "k='inf/1' is not a finite number."},
      {R"({"key": "doubling_time", "inputs": {"k": "1e999"}})", "INVALID_INPUT", "k='1e999' is not a finite number."},
      {R"({"key": "doubling_time", "inputs": [["z", 1], ["k", "x"]]})", "INVALID_INPUT",
       "'z' is not an input of doubling_time. It takes: k (continuous growth constant per unit time)."},
      {R"({"key": "doubling_time", "inputs": [["k", "x"], ["z", 1]]})", "INVALID_INPUT", "k='x' is not a number."},
      {R"({"key": "formula_edges", "inputs": {"a": 1, "v": "1 2"}})", "INVALID_INPUT",
       "v: a vector input is not supported by this build."},
      {R"({"key": "formula_edges", "inputs": {"a": 1, "mode": "medium"}})", "INVALID_INPUT",
       "mode: one of Fast, slow; got 'medium'."},
      {R"({"key": "root_of", "inputs": {"a": -4}})", "INVALID_INPUT",
       "Square root: the condition sqrt a is real does not hold for these inputs."},
      {R"({"key": "raw_root", "inputs": {"a": -4}})", "INVALID_INPUT",
       "Raw root: y has no real value for these inputs."},
      {R"({"key": "failing_condition", "inputs": {"a": 1}})", "INVALID_INPUT",
       "Failing condition: the condition z > 0 does not hold for these inputs."},
      {R"({"key": "odd_op", "inputs": {"a": 1}})", "INVALID_INPUT",
       "Odd operator: the condition a == 1 does not hold for these inputs."},
      {R"({"key": "tiny", "inputs": {"e": -400}})", "INVALID_INPUT",
       "Tiny power: with these inputs, y comes out at about 1e-400, smaller than the smallest number this program "
       "can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "tiny", "inputs": {"e": -320.5}})", "INVALID_INPUT",
       "Tiny power: with these inputs, y comes out at about 1e-321, smaller than the smallest number this program "
       "can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "tiny", "inputs": {"e": -1e20}})", "INVALID_INPUT",
       "Tiny power: with these inputs, y comes out at about 10^(-1e+20), smaller than the smallest "
       "number this program can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "tiny", "inputs": {"e": 400}})", "INVALID_INPUT",
       "Tiny power: with these inputs, y comes out at about 1e400, larger than the largest number this program can "
       "represent (about 1e308)."},
      {R"({"key": "tiny", "inputs": {"e": 308.5}})", "INVALID_INPUT",
       "Tiny power: with these inputs, y comes out at about 1e308, larger than the largest number this program can "
       "represent (about 1e308)."},
      {R"({"key": "pole", "inputs": {"a": 1e-310}})", "INVALID_INPUT",
       "Reciprocal: with these inputs, y comes out at about 1e310, larger than the largest number this program can "
       "represent (about 1e308)."},
      {R"({"key": "pole", "inputs": {"a": 0}})", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
       "question."},
      {R"({"key": "no_formula", "inputs": {"a": 0}})", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
       "question."},
      {R"({"key": "bad_equation", "inputs": {"a": 1}})", "INTERNAL_ERROR",
       "I computed a value but it did not pass the checks, so I am not showing it."},
      {R"({"key": "missing", "inputs": {"a": 1}})", "INVALID_INPUT", "unknown capability 'missing'"},
  };
  for (const auto& c : cases) {
    Outcome outcome = run_json(c.request);
    EXPECT_EQ(qo::outcome_code_text(outcome.code), c.code) << c.request;
    EXPECT_EQ(outcome.message, c.message) << c.request;
  }
}

TEST_F(Runner, RefusalsAfterReadingCarryTheEcho) {
  Outcome outcome = run_json(R"({"key": "linear_equation_root", "inputs": {"a": 0, "b": 1, "c": 1}})");
  EXPECT_EQ(outcome.inputs, (InputsEcho{{"a", 0}, {"b", 1}, {"c", 1}}));
  EXPECT_EQ(outcome.solved_for, "x");
  Outcome unread = run_json(R"({"key": "doubling_time", "inputs": {"k": "x"}})");
  EXPECT_TRUE(unread.inputs.empty());
  EXPECT_FALSE(unread.solved_for);
}

TEST_F(Runner, NumbersWrittenAsText) {
  struct Case {
    std::string k;
    double td;
  };
  const Case cases[] = {
      {R"("1/2")", 1.3862943611198906},
      {R"("1 / 4")", 0.6931471805599453 * 4},
      {R"("2.5e3")", 0.6931471805599453 / 2500},
      {R"("1 000")", 0.6931471805599453 / 1000},
      {"true", 0.6931471805599453},
      {"0.5", 1.3862943611198906},
  };
  for (const auto& c : cases) {
    Outcome outcome = run_json(R"({"key": "doubling_time", "inputs": {"k": )" + c.k + "}}");
    ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << c.k << ": " << outcome.message;
    EXPECT_EQ(outcome.value, c.td) << c.k;
  }
}

TEST_F(Runner, RepeatedInputKeepsFirstPositionAndLastValue) {
  Outcome outcome = run_json(R"({"key": "linear_equation_root", "inputs": [["a", 1], ["b", 0], ["c", 3], ["a", 3]]})");
  EXPECT_EQ(outcome.code, qo::OutcomeCode::Solved);
  EXPECT_EQ(outcome.inputs, (InputsEcho{{"a", 3}, {"b", 0}, {"c", 3}}));
  EXPECT_EQ(outcome.value, 1.0);
}

TEST_F(Runner, FormulaAnswersWithoutEquationsAndNegativeZero) {
  Outcome outcome = run_json(R"({"key": "formula_edges", "inputs": {"a": 0, "mode": " FAST "}})");
  ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << outcome.message;
  ASSERT_EQ(outcome.outputs.size(), 1u);
  EXPECT_EQ(json_write(outcome.outputs[0].value), "0.0");
  ASSERT_TRUE(outcome.value);
  EXPECT_FALSE(std::signbit(*outcome.value));
  ASSERT_EQ(outcome.input_lines.size(), 2u);
  EXPECT_EQ(outcome.input_lines[1].name, "mode");
  EXPECT_EQ(outcome.input_lines[1].text, "Fast");
}

TEST_F(Runner, NumbersWithUnits) {
  struct Case {
    std::string inputs;
    std::string code;
    std::string message;
    InputsEcho echo;
  };
  const Case cases[] = {
      {R"({"v": "12 km/h"})", "SOLVED", "", {{"v", 12 * (1000.0 / 3600.0)}}},
      {R"({"v": 7})", "SOLVED", "", {{"v", 7}}},
      {R"({"v": "7"})", "SOLVED", "", {{"v", 7}}},
      {R"({"T": "20 \u00B0C", "dT": "5 degC"})", "SOLVED", "", {{"T", 20 + 273.15}, {"dT", 5}}},
      {R"({"v": "3 kg"})", "INVALID_INPUT", "v is a speed: its unit must be like m/s, not 'kg'.", {}},
      {R"({"v": "fast"})",
       "INVALID_INPUT",
       "cannot read v='fast': give a number and a unit of speed (e.g. '3 m/s').",
       {}},
      {R"({"v": "3 furlong"})",
       "INVALID_INPUT",
       "cannot read v='3 furlong': give a number and a unit of speed (e.g. '3 m/s').",
       {}},
      {R"({"v": {"value": 3, "unit": "m/s"}})",
       "INVALID_INPUT",
       "cannot read v={'value': 3, 'unit': 'm/s'}: give a number and a unit of speed (e.g. '3 m/s').",
       {}},
      {R"({"dT": "1 K/s"})",
       "INVALID_INPUT",
       "dT is a temperature difference: its unit must be like K, not 'K/s'.",
       {}},
  };
  for (const auto& c : cases) {
    Outcome outcome = run_json(R"({"key": "travel", "inputs": )" + c.inputs + "}");
    EXPECT_EQ(qo::outcome_code_text(outcome.code), c.code) << c.inputs;
    EXPECT_EQ(outcome.message, c.message) << c.inputs;
    EXPECT_EQ(outcome.inputs, c.echo) << c.inputs;
  }
  Outcome solved = run_json(R"({"key": "travel", "inputs": {"v": "12 km/h"}})");
  EXPECT_EQ(solved.unit, "m/s");
  ASSERT_EQ(solved.input_lines.size(), 1u);
  EXPECT_EQ(solved.input_lines[0].unit, "m/s");
}

TEST_F(Runner, NativeAnswersThroughTheDispatcher) {
  Outcome percent = run_json(R"({"key": "what_percent", "inputs": {"part": 12, "whole": 80}})");
  EXPECT_EQ(percent.code, qo::OutcomeCode::Solved);
  EXPECT_EQ(percent.value, 15.0);
  EXPECT_EQ(percent.phrase, "the percentage");

  struct Case {
    std::string request;
    std::string code;
    std::string message;
  };
  const Case cases[] = {
      {R"({"key": "what_percent", "inputs": {"part": 12, "whole": 0}})", "INVALID_INPUT",
       "What percent: the whole must not be 0."},
      {R"({"key": "refusing"})", "INVALID_INPUT", "Refusing: no solution (the unknown denominator would be 0)."},
      {R"({"key": "unhandled"})", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
       "question."},
      {R"({"key": "loose_check"})", "INTERNAL_ERROR",
       "I computed a value but it did not pass the checks, so I am not showing it."},
      {R"({"key": "nan_check"})", "INTERNAL_ERROR",
       "I computed a value but it did not pass the checks, so I am not showing it."},
      {R"({"key": "typed_inputs", "inputs": {"n": 100}})", "INVALID_INPUT", "n: must be at most 60, got 100."},
      {R"({"key": "typed_inputs", "inputs": {"u": 5}})", "INVALID_INPUT", "u: expected a vector, got 5."},
      {R"({"key": "typed_inputs", "inputs": {"flag": "maybe"}})", "INVALID_INPUT",
       "flag: expected true or false, got 'maybe'."},
  };
  for (const auto& c : cases) {
    Outcome outcome = run_json(c.request);
    EXPECT_EQ(qo::outcome_code_text(outcome.code), c.code) << c.request;
    EXPECT_EQ(outcome.message, c.message) << c.request;
    EXPECT_TRUE(outcome.outputs.empty()) << c.request;
  }
}

TEST_F(Runner, NativeReceivesCoercedInputs) {
  Outcome outcome =
      run_json(R"({"key": "typed_inputs", "inputs": {"n": "1,000", "u": "[3, 4]", "flag": "yes", "word": "hi"}})");
  ASSERT_EQ(outcome.code, qo::OutcomeCode::InvalidInput) << outcome.message;  // 1000 is above the bound 60
  outcome = run_json(R"({"key": "typed_inputs", "inputs": {"n": "−12", "u": "[3, 4]", "flag": "yes", "word": "hi"}})");
  ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << outcome.message;
  ASSERT_EQ(outcome.outputs.size(), 5u);
  EXPECT_EQ(outcome.outputs[0].value.text(), "integer -12");
  EXPECT_EQ(outcome.outputs[1].value.text(), "vector of 2");
  EXPECT_EQ(outcome.outputs[2].value.text(), "boolean true");
  EXPECT_EQ(outcome.outputs[3].value.text(), "text hi");
  EXPECT_EQ(outcome.outputs[4].unit, "m/s");  // the declared output's kind
  EXPECT_EQ(outcome.outputs[0].unit, "");     // not a declared output
  EXPECT_FALSE(outcome.value);                // the primary output is a text
}

TEST_F(Runner, ARunTheMeterStoppedIsADefectWhateverItAnswered) {
  EXPECT_EQ(run_json(R"({"key": "another_road"})").code, qo::OutcomeCode::Solved);
  {
    MeterCap cap(10);
    Outcome outcome = run_json(R"({"key": "another_road"})");
    EXPECT_EQ(outcome.code, qo::OutcomeCode::InternalError);
    EXPECT_TRUE(outcome.message.starts_with("Internal error: this is a defect in the engine")) << outcome.message;
    budget_clear_exceeded();
  }
  std::atomic<bool> stop{true};
  budget_set_stop(&stop);
  EXPECT_EQ(run_json(R"({"key": "linear_equation_root", "inputs": {"a": 2, "b": -4, "c": 6}})").code,
            qo::OutcomeCode::InternalError);
  budget_set_stop(nullptr);
  budget_clear_exceeded();
}

TEST_F(Runner, EmptyNativeSlotIsADefect) {
  Pack without_model = *pack_;
  without_model.native = nullptr;
  Outcome outcome = run(without_model, "what_percent", {{"part", int64_t{1}}, {"whole", int64_t{2}}}, std::nullopt);
  EXPECT_EQ(outcome.code, qo::OutcomeCode::InternalError);
}

// Request texts damaged at random: every one ends in an outcome with a known
// code and a message, and only a solved run carries outputs.
TEST_F(Runner, DamagedRequestsEndInAnOutcome) {
  const std::string requests[] = {
      R"({"key": "linear_equation_root", "inputs": {"a": 2, "b": -4, "c": 6}})",
      R"({"key": "arithmetic_sequence", "inputs": [["a1", "1/2"], ["d", 1e3], ["n", 4]]})",
      R"({"key": "travel", "inputs": {"v": "12 km/h", "T": "20 degC"}})",
      R"({"key": "typed_inputs", "inputs": {"n": "1,000", "u": "[3, 4]", "flag": "yes", "word": "hi"}})",
  };
  const std::string damage = "{}[]\":,0-1.e/ \\\"";
  const qo::OutcomeCode codes[] = {qo::OutcomeCode::Solved, qo::OutcomeCode::NeedsInput, qo::OutcomeCode::InvalidInput,
                                   qo::OutcomeCode::InternalError, qo::OutcomeCode::UnrecognizedFormat};
  uint64_t state = 11;
  auto next = [&state](uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int round = 0; round < 4000; ++round) {
    std::string text = requests[next(std::size(requests))];
    for (uint64_t edits = 1 + next(3); edits > 0; --edits) {
      size_t at = next(text.size());
      if (next(2) == 0) {
        text.erase(at, 1 + next(4));
      } else {
        text.insert(at, 1, damage[next(damage.size())]);
      }
    }
    Outcome outcome = run_json(text);
    EXPECT_NE(std::find(std::begin(codes), std::end(codes), outcome.code), std::end(codes)) << text;
    EXPECT_EQ(outcome.message.empty(), outcome.code == qo::OutcomeCode::Solved) << text;
    if (outcome.code != qo::OutcomeCode::Solved) {
      EXPECT_TRUE(outcome.outputs.empty()) << text;
    }
  }
}

}  // namespace
}  // namespace qo
