// The fixture of the figure planner's tests: a small pack whose native
// procedures are written here, and a fake clock the procedures move.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixture_inputs.h"
#include "qo/figures/planner.h"
#include "qo/runtime/error.h"

namespace qo::planner_fixture {

// Each key and symbol here is matched by text in fixture_dispatch, so a rename has to be made in
// both places. The procedures differ in the one trait a test needs: whole_square has fractional
// bounds on a whole number, so 1 to 6 are the values inside them; switches offers thirteen choices
// for many; mixed has only optional inputs, twelve of them without a declared type.
inline const char* kFigurePack = R"({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "square_area", "name": "Square", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"},
               {"symbol": "perimeter", "kind": "number", "meaning": "perimeter"}]},
  {"key": "fraction_op", "name": "Fractions", "primary": "value", "native": true,
   "inputs": [{"symbol": "a", "type": "number"}, {"symbol": "b", "type": "number"},
              {"symbol": "c", "type": "number"}, {"symbol": "d", "type": "number"},
              {"symbol": "op", "type": "choice", "choices": ["+", "-", "*", "/"], "meaning": "the operation"}],
   "outputs": [{"symbol": "value", "kind": "number", "meaning": "the result as a decimal"}]},
  {"key": "whole_square", "name": "Whole square", "primary": "total", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "number of items", "min": 0.5, "max": 6.5}],
   "outputs": [{"symbol": "total", "kind": "number", "meaning": "total"}]},
  {"key": "slow_square", "name": "Slow square", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "switches", "name": "Switches", "primary": "y", "native": true,
   "inputs": [{"symbol": "many", "type": "choice", "meaning": "one of many",
               "choices": ["c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12"]},
              {"symbol": "same", "type": "choice", "choices": ["a", "b"], "meaning": "no effect"},
              {"symbol": "flag", "type": "boolean", "meaning": "Whether it is on"},
              {"symbol": "cmp", "type": "choice", "choices": ["lt", "le", "gt", "ge"], "meaning": "The comparison"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value"}]},
  {"key": "banded", "name": "Banded", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "a constant"},
               {"symbol": "band", "meaning": "the band"}]},
  {"key": "narrow", "name": "Narrow", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "gap", "name": "Gap", "primary": "total", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "total", "kind": "number", "meaning": "total"}]},
  {"key": "tally", "name": "Tally", "primary": "n", "native": true,
   "inputs": [{"symbol": "word", "type": "text", "meaning": "a word"}],
   "outputs": [{"symbol": "counts", "meaning": "letter counts"}, {"symbol": "n", "kind": "number", "meaning": "letters"}]},
  {"key": "refuse_all", "name": "Refuse", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number"}], "outputs": [{"symbol": "y"}]},
  {"key": "step_at_7", "name": "Step at 7", "primary": "y", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the step"}]},
  {"key": "step_at_13", "name": "Step at 13", "primary": "y", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the step"}]},
  {"key": "halves", "name": "Halves", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "beyond_2_5", "name": "Beyond 2.5", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "the position"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the mark"}]},
  {"key": "beyond_5", "name": "Beyond 5", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "the position"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the mark"}]},
  {"key": "mixed", "name": "Mixed", "primary": "state", "native": true,
   "inputs": [{"symbol": "a", "required": false}, {"symbol": "b", "required": false},
              {"symbol": "c", "required": false}, {"symbol": "d", "required": false},
              {"symbol": "e", "required": false}, {"symbol": "f", "required": false},
              {"symbol": "g", "required": false}, {"symbol": "h", "required": false},
              {"symbol": "i", "required": false}, {"symbol": "j", "required": false},
              {"symbol": "k", "required": false}, {"symbol": "l", "required": false},
              {"symbol": "t", "type": "text", "required": false, "meaning": "the route"},
              {"symbol": "v", "type": "vector", "required": false, "meaning": "the weights"},
              {"symbol": "m", "type": "matrix", "required": false, "meaning": "the grid"}],
   "outputs": [{"symbol": "state", "meaning": "the state"}]}
 ]})";

// Counts `n` steps as counted operations do; false once the work limit
// refuses one.
inline bool count_steps(uint64_t n) {
  // The steps are asked for one at a time, so a request for a billion of them ends at the first
  // refusal and not after the full count.
  for (uint64_t i = 0; i < n; ++i) {
    if (!step_allowed()) return false;
  }
  return true;
}

// The clock's present time. It changes only where the code sets it or where fixture_dispatch adds
// to it, so tests that depend on time give the same result on any machine.
inline uint64_t g_now_us = 0;
// The time each run appears to take. A test sets it before planning, and SetUp puts it back to 0.
inline uint64_t g_run_us = 0;
// Counts the calls of fixture_dispatch, including those that end in a rejection, so a test can
// tell how many runs a plan really made.
inline size_t g_calls = 0;
// The whole numbers tried by whole_square and the step_at_ procedures, in the order of the calls,
// repeats included.
inline std::vector<int64_t> g_whole_inputs;

inline uint64_t fake_clock() { return g_now_us; }

inline double number_in(const InputMap& inputs, const char* name) {
  return qo::fixture::input_as<double>(inputs, name);
}

// A short label that changes whenever any input does, and no number: every
// input it is probed on scores exactly 1, so probing order is kept.
inline std::string mixed_state(const InputMap& inputs) {
  std::string all;
  // An input that was not given adds nothing to the text. The letters are read as double, so a
  // value of another type under one of these names would make std::get throw.
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
    if (auto it = inputs.find(name); it != inputs.end()) all += std::to_string(std::get<double>(it->second)) + ";";
  }
  if (auto it = inputs.find("t"); it != inputs.end()) all += std::get<std::string>(it->second) + ";";
  if (auto it = inputs.find("v"); it != inputs.end()) {
    for (double x : std::get<std::vector<double>>(it->second)) all += std::to_string(x) + ",";
  }
  if (auto it = inputs.find("m"); it != inputs.end()) {
    for (const auto& row : std::get<std::vector<std::vector<double>>>(it->second)) {
      for (double x : row) all += std::to_string(x) + ",";
    }
  }
  // The remainder keeps the label short, at most ten digits after the word, and the word in front
  // keeps it from being read as a number.
  return "state " + std::to_string(std::hash<std::string>{}(all) % 1000000007u);
}

// Stands in for the native code of the pack. A procedure answers with its outputs, with a
// rejection and its reason, or, for a key it does not know, with NativeNotHandled. The call is
// counted and the clock moved before the key is looked at, so a rejected run costs as much time as
// an answered one.
inline NativeResult fixture_dispatch(std::string_view key, const InputMap& inputs) {
  ++g_calls;
  g_now_us += g_run_us;
  if (key == "square_area") {
    double x = number_in(inputs, "x");
    // Gives the procedure an edge to its domain: 0 is answered with 0, and anything below is
    // rejected.
    if (x < 0) return NativeRejected{"x: must not be negative"};
    return NativeOutputs{{{"area", Json::number(x * x)}, {"perimeter", Json::number(4 * x)}}, 0.0};
  }
  if (key == "fraction_op") {
    double p = number_in(inputs, "a") / number_in(inputs, "b");
    double q = number_in(inputs, "c") / number_in(inputs, "d");
    const std::string& op = qo::fixture::input_as<std::string>(inputs, "op");
    // The last branch stands for division, the only choice left in the pack. With 3/4 and 5/6 the
    // four results are about 1.583, -0.083, 0.625 and 0.9.
    double v = op == "+" ? p + q : op == "-" ? p - q : op == "*" ? p * q : p / q;
    return NativeOutputs{{{"value", Json::number(v)}}, 0.0};
  }
  if (key == "whole_square") {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    g_whole_inputs.push_back(n);
    return NativeOutputs{{{"total", Json::number(n * n)}}, 0.0};
  }
  if (key == "slow_square") {
    // 1000 counted steps per unit of x, and a band of inputs that would take
    // far longer than any figure may wait.
    double x = number_in(inputs, "x");
    // The band leaves out its ends: 3.5 takes 3500 steps and 4.5 takes 4500, while 4 asks for a
    // billion and counts on the work limit to stop it. The refusal then reaches the planner as an
    // ordinary rejection.
    if (!count_steps(x > 3.5 && x < 4.5 ? 1000000000 : static_cast<uint64_t>(1000 * x))) {
      return NativeRejected{"work limit"};
    }
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key == "switches") {
    const std::string& cmp = qo::fixture::input_as<std::string>(inputs, "cmp");
    // Only cmp and flag are read, so changing many or same leaves y as it was. The rank runs from
    // 1 to 4 and flag doubles it: gt gives 3 with the flag off and 6 with it on.
    double rank = cmp == "lt" ? 1 : cmp == "le" ? 2 : cmp == "gt" ? 3 : 4;
    return NativeOutputs{{{"y", Json::number((qo::fixture::input_as<bool>(inputs, "flag") ? 2 : 1) * rank)}}, 0.0};
  }
  if (key == "banded") {
    double x = number_in(inputs, "x");
    // The number y stays at 1 while the text changes, so only band shows that x matters. The lower
    // end belongs to each band: 2 is already mid and 4 is already high.
    const char* band = x < 2 ? "low" : x < 4 ? "mid" : "high";
    return NativeOutputs{{{"y", Json::number(1.0)}, {"band", Json::string(band)}}, 0.0};
  }
  if (key == "narrow") {
    double x = number_in(inputs, "x");
    // Both ends are accepted, so the answers lie in a strip only 0.3 wide; x = 3 gives 9, while
    // 2.8 and 3.3 are rejected.
    if (x < 2.9 || x > 3.2) return NativeRejected{"x: outside 2.9 to 3.2"};
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key == "gap") {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    // Answers exist at 20 alone and then from 33 upwards. Starting from 20, each of the twelve
    // values 21 to 32 is rejected before the next answer at 33.
    if (n != 20 && n < 33) return NativeRejected{"n: no answer here"};
    return NativeOutputs{{{"total", Json::number(n * n)}}, 0.0};
  }
  if (key == "tally") {
    const std::string& word = qo::fixture::input_as<std::string>(inputs, "word");
    Json n = Json::number(static_cast<int64_t>(word.size()));
    // For this one word the table counts is left out, so two runs of the same procedure can return
    // different sets of outputs. The table is fixed and does not depend on the word; only n does,
    // as the length in bytes. The entry note is text among numbers.
    if (word == "one") return NativeOutputs{{{"n", n}}, 0.0};
    return NativeOutputs{{{"counts", *json_parse(R"({"a": 2, "b": 1, "note": "x"})")}, {"n", n}}, 0.0};
  }
  if (key == "refuse_all") return NativeRejected{"x: never"};
  if (key == "halves") {
    double x = number_in(inputs, "x");
    // Doubling a half gives a whole number exactly, so the comparison needs no tolerance: 2.5
    // becomes 5 and passes, 2.25 becomes 4.5 and is rejected.
    if (2 * x != std::trunc(2 * x)) return NativeRejected{"x: a whole or half number"};
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key.starts_with("beyond_")) {
    double x = number_in(inputs, "x");
    // One branch serves both beyond_ keys. The comparison is strict, so at exactly 5 (or 2.5) the
    // value is still 1 and the jump to 2 comes just after it.
    return NativeOutputs{{{"y", Json::number(x > (key == "beyond_5" ? 5.0 : 2.5) ? 2.0 : 1.0)}}, 0.0};
  }
  if (key.starts_with("step_at_")) {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    g_whole_inputs.push_back(n);
    // Here the step belongs to the upper side: for step_at_7, n = 6 gives 1 and n = 7 already
    // gives 2.
    return NativeOutputs{{{"y", Json::number(n >= (key == "step_at_7" ? 7 : 13) ? 2.0 : 1.0)}}, 0.0};
  }
  if (key == "mixed") return NativeOutputs{{{"state", Json::string(mixed_state(inputs))}}, 0.0};
  return NativeNotHandled{};
}

// The pack is loaded once and shared by all the tests of the suite, while the clock, the counters
// and the list of tried inputs start afresh for each test. A test that changes the pack would
// therefore affect the ones after it.
class Planner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = pack_load(kFigurePack);
    // If the pack does not load, this stops the set-up with the loader's message and pack_ stays
    // null.
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    pack_ = new Pack(std::move(*loaded));
    // The JSON only marks the procedures as native; the function that runs them has to be attached
    // here, before the first test uses the pack.
    pack_->native = fixture_dispatch;
  }
  static void TearDownTestSuite() {
    delete pack_;
    // Clearing the pointer keeps a deleted pack from being reached if the suite is set up again,
    // as happens when tests are repeated.
    pack_ = nullptr;
  }
  void SetUp() override {
    g_now_us = 1000000;
    g_run_us = 0;
    g_calls = 0;
    g_whole_inputs.clear();
    // Hands over an empty request with an empty outcome, so that a run remembered during one test
    // is not taken up by the next.
    fig_remember_run(Json(), Outcome{}, 0);
  }
  static std::vector<NamedInput> inputs_of(const std::string& json) {
    // Wraps the object in a request so that the inputs pass through the planner's own reader. The
    // argument must be the text of a JSON object, since the parsed result is used without a check.
    return fig_read_request(*json_parse("{\"inputs\": " + json + "}")).inputs;
  }
  static FigureBudget budget_for(const std::string& key, uint64_t max_runs = kFigureMaxRuns,
                                 std::optional<double> ms = std::nullopt) {
    // Passing fake_clock ties the budget to g_now_us: time is used up by g_run_us per call, not by
    // how long the test really takes.
    return fig_budget_start(*pack_, key, std::nullopt, max_runs, ms, fake_clock);
  }
  // Declared inline so that the header can define it without a separate source file.
  inline static Pack* pack_ = nullptr;
};

}  // namespace qo::planner_fixture
