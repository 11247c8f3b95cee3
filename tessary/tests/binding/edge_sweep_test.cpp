// Every capability with each of its inputs set in turn to the edge values its
// form accepts (zero, ±1, ±1e-300, ±1e300, ±1e308, the smallest subnormal,
// the largest integers, the declared bounds, lists of such values at their
// longest), the other inputs at the worked example's values. Each request must
// end in an answer or a refusal that says why; the engine-defect outcome is
// reserved for failures no input can explain, so it must never appear here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../qo-engine/tests/figures/example.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
#include "qo/pack/runner.h"

namespace {

constexpr std::string_view kDefect = "Internal error: this is a defect in the engine";

const char* const kEdgeNumbers[] = {"0",
                                    "1",
                                    "-1",
                                    "1e-300",
                                    "-1e-300",
                                    "1e300",
                                    "-1e300",
                                    "1e308",
                                    "-1e308",
                                    "1e-323",
                                    "-1e-323",
                                    "0.5",
                                    "1e-9",
                                    "1e20",
                                    "-1e20",
                                    "9007199254740993",
                                    "-9007199254740993",
                                    "9223372036854775807",
                                    "-9223372036854775808",
                                    "1e999"};

std::vector<std::string> edge_texts(const qo::InputSpec& input) {
  std::vector<std::string> texts(std::begin(kEdgeNumbers), std::end(kEdgeNumbers));
  if (input.min) texts.push_back(input.min->text);
  if (input.max) texts.push_back(input.max->text);
  return texts;
}

// A list of `count` copies of a number, as a form's vector field holds it.
std::string repeated(const std::string& number, uint64_t count) {
  std::string text;
  for (uint64_t k = 0; k < count; ++k) text += (k == 0 ? "" : ", ") + number;
  return text;
}

std::vector<std::string> vector_texts(const qo::InputSpec& input) {
  std::vector<std::string> texts;
  const uint64_t longest = input.max_length.value_or(9);
  const uint64_t shortest = input.min_length.value_or(1);
  for (const std::string& number : edge_texts(input)) {
    texts.push_back(repeated(number, longest));
    texts.push_back(repeated(number, shortest));
    texts.push_back(repeated("1", shortest > 0 ? shortest - 1 : 0) + (shortest > 1 ? ", " : "") + number);
    texts.push_back(number + (longest > 1 ? ", " + repeated("1", longest - 1) : ""));
  }
  return texts;
}

std::vector<std::string> values_to_try(const qo::InputSpec& input) {
  if (input.type == "number" || input.type == "integer") return edge_texts(input);
  if (input.type == "vector") return vector_texts(input);
  if (input.type == "choice") return input.choices;
  if (input.type == "boolean") return {"true", "false"};
  return {};
}

struct Request {
  std::string key;
  std::vector<qo::NamedInput> inputs;
};

std::string describe(const Request& r) {
  std::string text = r.key + " {";
  for (const auto& input : r.inputs) text += input.name + "=" + qo::input_message_text(input.value) + " ";
  return text + "}";
}

std::vector<qo::NamedInput> example_inputs(const qo::Procedure& procedure) {
  qo::Json request = figexample::request_of(procedure.key, procedure.structured_example);
  std::vector<qo::NamedInput> inputs;
  if (const qo::Json* given = request.find("inputs")) {
    for (const auto& [name, value] : given->members()) inputs.push_back({name, qo::json_to_input(value)});
  }
  return inputs;
}

std::vector<qo::NamedInput> with_input(std::vector<qo::NamedInput> inputs, const std::string& name, std::string value) {
  for (auto& input : inputs) {
    if (input.name == name) {
      input.value = std::move(value);
      return inputs;
    }
  }
  inputs.push_back({name, std::move(value)});
  return inputs;
}

bool ends_in_defect(const Request& r) {
  qo::Outcome outcome = qo::run(tessary::model_pack(), r.key, r.inputs, std::nullopt);
  return outcome.code == qo::OutcomeCode::InternalError && outcome.message.starts_with(kDefect);
}

TEST(EdgeSweep, EveryEdgeInputIsAnsweredOrRefusedInWords) {
  std::vector<std::string> defects;
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    const std::vector<qo::NamedInput> base = example_inputs(procedure);
    for (const qo::InputSpec& input : procedure.inputs) {
      for (const std::string& value : values_to_try(input)) {
        Request r{procedure.key, with_input(base, input.symbol, value)};
        if (ends_in_defect(r)) defects.push_back(describe(r));
      }
    }
  }
  std::string listed;
  for (const std::string& d : defects) listed += d + "\n";
  EXPECT_TRUE(defects.empty()) << defects.size() << " requests end in the engine-defect outcome:\n" << listed;
}

// Requests that once ended in the engine-defect outcome, in undefined
// behaviour or in a withheld answer, with the outcome each gets now. Still
// withheld: doubling_time_percent at r = 1e-6, whose check raises the rounded
// 1 + r/100 to the 7e7th power; radical_equation with c below about 1e-162,
// whose check squares c in doubles and counts one root too few;
// percent_of_number at x = 2e307, whose check forms p·x, which overflows.
struct Pinned {
  const char* request;
  const char* outcome;  // the code, and the message when not solved
};

std::string outcome_of(const char* request) {
  qo::Outcome outcome = qo::run_request_text(tessary::model_pack(), request);
  std::string code(qo::outcome_code_text(outcome.code));
  return outcome.code == qo::OutcomeCode::Solved ? code : code + " " + outcome.message;
}

TEST(EdgeSweep, PinnedOutcomes) {
  const Pinned cases[] = {
      {R"({"key": "geometric_sequence", "inputs": {"a1": 1, "r": 2, "n": 1000000}})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: with these inputs, an comes out at about 1e301029, "
       "larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "geometric_sequence", "inputs": {"a1": 1, "r": 0.5, "n": 1000000}})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: with these inputs, an comes out at about "
       "1e-301030, smaller than the smallest number this program can represent (about 1e-308): it is effectively "
       "zero."},
      {R"({"key": "geometric_sequence", "inputs": {"a1": 3, "r": 0.5, "n": 1e20}})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: with these inputs, an comes out at about "
       "1e-30102999566398119936, smaller than the smallest number this program can represent (about 1e-308): it is "
       "effectively zero."},
      {R"({"key": "geometric_sequence", "inputs": {"a1": 1e308, "r": 2, "n": 6}})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: with these inputs, an comes out at about 1e309, "
       "larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 0.01, "c": 0.010000000000000002, "A": 1e-9}})", "SOLVED"},
      {R"({"key": "radical_equation", "inputs": {"a": 1e-300, "b": 3, "c": 1e-300, "d": 0}})",
       "INTERNAL_ERROR I computed a value but it did not pass the checks, so I am not showing it."},
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 3, "c": 1e-300, "d": 0}})",
       "INVALID_INPUT Radical equation sqrt(ax + b) = cx + d: a root of the squared equation is too large for a finite "
       "number."},
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 3, "c": 1e-170, "d": 0}})",
       "INVALID_INPUT Radical equation sqrt(ax + b) = cx + d: a root of the squared equation is too large for a finite "
       "number."},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-6}})",
       "INTERNAL_ERROR I computed a value but it did not pass the checks, so I am not showing it."},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-323}})",
       "INVALID_INPUT Doubling time at a percentage growth rate: the growth rate is too small: the doubling time is "
       "larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "logarithmic_equation", "inputs": {"b": 2, "c": -1e20}})",
       "INVALID_INPUT Logarithmic equation log_b(x) = c: with these inputs, x comes out at about "
       "1e-30102999566398119936, smaller than the smallest number this program can represent (about 1e-308): it is "
       "effectively zero."},
      {R"({"key": "compound_interest", "inputs": {"P": 5000, "r": -0.99, "n": 1, "t": 1e20}})",
       "INVALID_INPUT Compound interest: with these inputs, A comes out at about 1e-199999999999999967232, smaller "
       "than the smallest number this program can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "compound_interest", "inputs": {"P": 1e308, "r": 0.05, "n": 4, "t": 6}})", "SOLVED"},
      {R"({"key": "distance_between_points", "inputs": {"x1": 1e308, "y1": 2, "x2": 4, "y2": 6}})",
       "INVALID_INPUT Distance between two points: with these inputs, computing d needs numbers larger than the "
       "largest this program can represent (about 1e308)."},
      {R"({"key": "linear_system_2x2", "inputs": {"a1": 2, "b1": 1e308, "c1": 13, "a2": 4, "b2": 5, "c2": 23}})",
       "INVALID_INPUT System of two linear equations: with these inputs, computing x needs numbers larger than the "
       "largest this program can represent (about 1e308)."},
      {R"({"key": "counting_choices", "inputs": {"n": "1e999", "k": 3}})",
       "INVALID_INPUT Combinations and permutations: the numbers become too large for this program to represent "
       "(beyond about 1e308)."},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 1e-323, "B": 60, "a": 10}})",
       "INVALID_INPUT Law of sines (two angles and a side): the angle A is too small for this program: its sine comes "
       "out smaller than the smallest number it can represent (about 1e-308)."},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 1e-323}})",
       "INVALID_INPUT Law of sines, the ambiguous case (two sides and a non-included angle): the angle A is too small "
       "for this program: its sine comes out smaller than the smallest number it can represent (about 1e-308)."},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 5, "c": 7, "A": 1e-323}})", "SOLVED"},
      {R"({"key": "arithmetic_sequence", "inputs": {"a1": 1e12, "d": 0.001, "n": 10}})", "SOLVED"},
      {R"({"key": "perimeter_of_rectangle", "inputs": {"l": 1e16, "w": 5}})", "SOLVED"},
      {R"({"key": "percent_of_number", "inputs": {"p": 15, "x": 2e307}})",
       "INTERNAL_ERROR I computed a value but it did not pass the checks, so I am not showing it."},
      // Equations with the output alone on one side, so that the check does
      // not cancel a large term against a small one.
      {R"({"key": "abs_value_inequality_upper_bound", "inputs": {"h": 1e20, "k": 7}})", "SOLVED"},
      {R"({"key": "abs_value_inequality_lower_bound", "inputs": {"h": -1e20, "k": 7}})", "SOLVED"},
      {R"({"key": "linear_inequality", "inputs": {"a": 3, "b": 1e300, "c": 14}})", "SOLVED"},
      {R"({"key": "linear_equation_root", "inputs": {"a": 3, "b": 1e20, "c": 14}})", "SOLVED"},
      {R"({"key": "absolute_value_equation", "inputs": {"a": 2, "b": 1e20, "c": 7}})", "SOLVED"},
      {R"({"key": "circle_from_general_form", "inputs": {"D": 1e20, "E": 8, "F": 9}})", "SOLVED"},
  };
  for (const Pinned& c : cases) EXPECT_EQ(outcome_of(c.request), c.outcome) << c.request;
}

}  // namespace
