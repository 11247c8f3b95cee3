// Every capability with each of its inputs set in turn to the edge values its
// form accepts (zero, ±1, the smallest and largest doubles, the subnormals,
// ±1e-300, ±1e300, the largest integers, the bounds of ordinary magnitudes,
// the declared bounds, lists of such values at their longest), the other
// inputs at the worked example's values, and again with each choice input at
// each of its choices. Each request must end in an answer or a refusal that
// says why: an answer that exists is shown where a sound computation confirms
// it, and one that leaves the doubles is refused in words. So the
// engine-defect outcome, reserved for failures no input can explain, never
// appears, and neither does an answer withheld by its check: no capability
// keeps a case that must be withheld (README, "What it does not do").
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../../qo-engine/tests/figures/example.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
#include "qo/pack/runner.h"

namespace {

// Matched as a prefix of the outcome's message, and the only thing that tells the two kinds of
// InternalError apart. It has to stay in step with the engine's wording: if that changed, real
// defects would be counted and listed as withheld answers. The test would still fail, but under
// the wrong label.
constexpr std::string_view kDefect = "Internal error: this is a defect in the engine";

// Kept as text, because some of these have no double of their own: 1e999 lies beyond the largest
// double, and 9007199254740993 is 2^53 + 1, which falls between two doubles. As literals they
// would be rounded or overflow before the program under test saw them. 5e-324 is the smallest
// subnormal, 1e-323 the next one up, and 2.2250738585072014e-308 the smallest normal double.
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
                                    "1e999",
                                    "5e-324",
                                    "-5e-324",
                                    "2.2250738585072014e-308",
                                    "1.7976931348623157e308",
                                    "-1.7976931348623157e308",
                                    "1e-12",
                                    "1e12",
                                    "-1e12"};

// Integer inputs get the same list as number inputs, so they also meet 0.5, 1e-300 and 1e999; the
// request must still end in an answer or a refusal. With 28 fixed numbers and at most two bounds,
// an input has 28 to 30 texts.
std::vector<std::string> edge_texts(const qo::InputSpec& input) {
  std::vector<std::string> texts(std::begin(kEdgeNumbers), std::end(kEdgeNumbers));
  // A bound is added in its declared spelling, and only if the input has one. A bound equal to a
  // number already in the list is simply tried twice, which raises the counts but changes no
  // verdict.
  if (input.min) texts.push_back(input.min->text);
  if (input.max) texts.push_back(input.max->text);
  return texts;
}

// A list of `count` copies of a number, as a form's vector field holds it.
std::string repeated(const std::string& number, uint64_t count) {
  // The separator goes before each copy but the first, and no brackets are added: "2" with a count
  // of 3 gives "2, 2, 2". A count of 0 gives an empty text, which the caller relies on when it
  // pads a list by nothing.
  std::string text;
  for (uint64_t k = 0; k < count; ++k) text += (k == 0 ? "" : ", ") + number;
  return text;
}

// Gives four lists for each edge number: the longest and the shortest made of that number alone,
// the shortest with it last after ones, and the longest with it first before ones. With lengths
// from 2 to 4 and the number 0 these are "0, 0, 0, 0", "0, 0", "1, 0" and "0, 1, 1, 1". The mixed
// lists put an extreme value beside ordinary ones, at either end.
std::vector<std::string> vector_texts(const qo::InputSpec& input) {
  std::vector<std::string> texts;
  // A vector without a declared maximum still needs a finite length to try, so 9 stands in for it;
  // a missing minimum counts as 1.
  const uint64_t longest = input.max_length.value_or(9);
  const uint64_t shortest = input.min_length.value_or(1);
  for (const std::string& number : edge_texts(input)) {
    texts.push_back(repeated(number, longest));
    texts.push_back(repeated(number, shortest));
    // The lengths are unsigned, so a minimum of 0 must not be reduced by one: it would wrap to
    // 2^64 - 1 and the loop in repeated would not end in practice. The comma is added only when at
    // least one 1 comes before it; with a minimum of 1 the text is the number alone.
    texts.push_back(repeated("1", shortest > 0 ? shortest - 1 : 0) + (shortest > 1 ? ", " : "") + number);
    // The subtraction runs only for a maximum above 1, so it cannot wrap, and a maximum of 1 gives
    // the bare number without a trailing comma.
    texts.push_back(number + (longest > 1 ? ", " + repeated("1", longest - 1) : ""));
  }
  return texts;
}

// Chooses the texts by the input's declared type. Choices and booleans get just their valid
// values, so unknown choices are not part of this sweep.
std::vector<std::string> values_to_try(const qo::InputSpec& input) {
  if (input.type == "number" || input.type == "integer") return edge_texts(input);
  if (input.type == "vector") return vector_texts(input);
  if (input.type == "choice") return input.choices;
  if (input.type == "boolean") return {"true", "false"};
  // An input of another type is not varied: the sweep's innermost loop runs zero times for it, and
  // it keeps whatever value the base gives it. A new input type therefore needs a branch here
  // before the sweep covers it.
  return {};
}

// One call as the sweep makes it, kept whole so that the same object can be run and then described
// if it ends badly.
struct Request {
  std::string key;
  std::vector<qo::NamedInput> inputs;
};

// Writes a request as the key and then {name=value name=value }, with all its inputs and not only
// the varied one, so that a line of the failure text is enough to repeat the request.
std::string describe(const Request& r) {
  std::string text = r.key + " {";
  for (const auto& input : r.inputs) text += input.name + "=" + qo::input_message_text(input.value) + " ";
  return text + "}";
}

// Turns the procedure's structured example into named inputs, in the order the request lists them.
// If the request has no "inputs" member the result is empty, and the sweep would then send each
// varied input on its own.
std::vector<qo::NamedInput> example_inputs(const qo::Procedure& procedure) {
  qo::Json request = figexample::request_of(procedure.key, procedure.structured_example);
  std::vector<qo::NamedInput> inputs;
  if (const qo::Json* given = request.find("inputs")) {
    for (const auto& [name, value] : given->members()) inputs.push_back({name, qo::json_to_input(value)});
  }
  return inputs;
}

// Takes the inputs by value, so the caller's list stays as it was. A name already present has its
// value replaced in place, which keeps the order; an absent one is appended, as happens for an
// optional input that the example leaves out. Moving the value inside the loop is sound only
// because the function returns straight afterwards.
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

// The worked example's inputs, and for each choice input each of its
// choices in its place.
std::vector<std::vector<qo::NamedInput>> base_inputs(const qo::Procedure& procedure) {
  // Choice inputs are changed one at a time from the example, not in combination: two of them with
  // 2 and 3 choices give 1 + 2 + 3 = 6 bases, not 2 * 3. Pairs of choices are still reached, since
  // the sweep also varies the choice inputs on top of each base.
  const std::vector<qo::NamedInput> example = example_inputs(procedure);
  std::vector<std::vector<qo::NamedInput>> bases{example};
  for (const qo::InputSpec& input : procedure.inputs) {
    if (input.type != "choice") continue;
    for (const std::string& choice : input.choices) bases.push_back(with_input(example, input.symbol, choice));
  }
  return bases;
}

// The order matters: the sweep uses the enumerator as an index into its four counts and prints
// them by position. A new ending needs a larger array and a change to the printed line.
enum class Ending { Solved, Refused, Withheld, Defect };

// Runs one request and sorts its outcome. Every code other than Solved and InternalError counts as
// Refused, whatever its reason; the sweep does not look at the wording of a refusal.
Ending ending_of(const Request& r) {
  qo::Outcome outcome = qo::run(tessary::model_pack(), r.key, r.inputs, std::nullopt);
  if (outcome.code != qo::OutcomeCode::InternalError) {
    return outcome.code == qo::OutcomeCode::Solved ? Ending::Solved : Ending::Refused;
  }
  // An InternalError without the defect prefix is taken as an answer that was computed but held
  // back by its check. Both endings fail the sweep; they are kept apart to show where to look.
  return outcome.message.starts_with(kDefect) ? Ending::Defect : Ending::Withheld;
}

// For each procedure, each base and each input, tries each value with the other inputs left at the
// base. A procedure with two number inputs, no bounds and no choice input makes 1 * 2 * 28 = 56
// requests. Bad endings are collected instead of stopping the loop, so one run lists them all.
TEST(EdgeSweep, EveryEdgeInputIsAnsweredOrRefusedInWords) {
  size_t counts[4] = {};
  std::string listed;
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    for (const std::vector<qo::NamedInput>& base : base_inputs(procedure)) {
      for (const qo::InputSpec& input : procedure.inputs) {
        for (const std::string& value : values_to_try(input)) {
          // Starts from the unchanged base each time, because with_input works on a copy. Edge
          // values therefore do not pile up: a request differs from its base in one input only,
          // and a failure can be traced to that input.
          Request r{procedure.key, with_input(base, input.symbol, value)};
          const Ending ending = ending_of(r);
          ++counts[size_t(ending)];
          if (ending == Ending::Withheld) listed += "withheld: " + describe(r) + "\n";
          if (ending == Ending::Defect) listed += "engine defect: " + describe(r) + "\n";
        }
      }
    }
  }
  // The counts are for the reader and are printed on success too. No expectation is placed on the
  // split between solved and refused, so a change that turns answers into refusals shows up here
  // and does not fail this test.
  std::printf("edge sweep: %zu solved, %zu refused in words, %zu withheld, %zu engine defects\n", counts[0], counts[1],
              counts[2], counts[3]);
  EXPECT_TRUE(listed.empty()) << listed;
}

// Requests that once ended in the engine-defect outcome, in undefined
// behaviour or in a withheld answer, with the outcome each gets now.
struct Pinned {
  // The request as JSON text, so these cases also pass through the reading of a request, which the
  // sweep skips by handing qo::run its inputs directly.
  const char* request;
  const char* outcome;  // the code, and the message when not solved
};

// Puts an outcome in the form the table uses. For a solved request only the code is returned, so a
// "SOLVED" row pins that an answer is given, not what its value is. Any other outcome is the code,
// a space and the full message.
std::string outcome_of(const char* request) {
  qo::Outcome outcome = qo::run_request_text(tessary::model_pack(), request);
  std::string code(qo::outcome_code_text(outcome.code));
  return outcome.code == qo::OutcomeCode::Solved ? code : code + " " + outcome.message;
}

// Pins single requests with their exact outcome. Refusals are compared word for word, including
// the procedure's title and the output named, so rewording a message means updating its rows here.
TEST(EdgeSweep, PinnedOutcomes) {
  // What decides a row is whether the answer fits a double, not whether a step on the way does. 15
  // percent of 2e307 is solved: 15 * 2e307 = 3e308 is too large, but the answer 3e306 is not. For
  // a1 = 1e308, r = 2, n = 6 the term is 1e308 * 32 = 3.2e309, hence the refusal with "about
  // 1e309". Where even the exponent is huge, the message writes it as a power: 2^(-1e20) is
  // 10^(-3.01e19), since log10(2) is about 0.30103.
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
       "10^(-3.010299956639812e+19), smaller than the smallest number this program can represent (about 1e-308): it is "
       "effectively zero."},
      {R"({"key": "geometric_sequence", "inputs": {"a1": 1e308, "r": 2, "n": 6}})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: with these inputs, an comes out at about 1e309, "
       "larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 0.01, "c": 0.010000000000000002, "A": 1e-9}})", "SOLVED"},
      {R"({"key": "radical_equation", "inputs": {"a": 1e-300, "b": 3, "c": 1e-300, "d": 0}})", "SOLVED"},
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 3, "c": 1e-300, "d": 0}})",
       "INVALID_INPUT Radical equation sqrt(ax + b) = cx + d: with these inputs, a root of the squared equation comes "
       "out larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 3, "c": 1e-170, "d": 0}})",
       "INVALID_INPUT Radical equation sqrt(ax + b) = cx + d: with these inputs, a root of the squared equation comes "
       "out larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-6}})", "SOLVED"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-323}})",
       "INVALID_INPUT Doubling time at a percentage growth rate: the growth rate is too small: the doubling time is "
       "larger than the largest number this program can represent (about 1e308)."},
      {R"({"key": "logarithmic_equation", "inputs": {"b": 2, "c": -1e20}})",
       "INVALID_INPUT Logarithmic equation log_b(x) = c: with these inputs, x comes out at about "
       "10^(-3.010299956639812e+19), smaller than the smallest number this program can represent (about 1e-308): it is "
       "effectively zero."},
      {R"({"key": "compound_interest", "inputs": {"P": 5000, "r": -0.99, "n": 1, "t": 1e20}})",
       "INVALID_INPUT Compound interest: with these inputs, A comes out at about 10^(-1.9999999999999993e+20), smaller "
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
       "INVALID_INPUT Law of sines (two angles and a side): with these inputs, b comes out larger than the largest "
       "number this program can represent (about 1e308)."},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 1e-323}})",
       "INVALID_INPUT Law of sines, the ambiguous case (two sides and a non-included angle): the angle A is too small "
       "for this program: its sine comes out smaller than the smallest number it can represent (about 1e-308)."},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 5, "c": 7, "A": 1e-323}})",
       "INVALID_INPUT Law of cosines (two sides and the included angle): with these inputs, B comes out smaller than "
       "the smallest number this program can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "arithmetic_sequence", "inputs": {"a1": 1e12, "d": 0.001, "n": 10}})", "SOLVED"},
      {R"({"key": "perimeter_of_rectangle", "inputs": {"l": 1e16, "w": 5}})", "SOLVED"},
      {R"({"key": "percent_of_number", "inputs": {"p": 15, "x": 2e307}})", "SOLVED"},
      // Equations with the output alone on one side, so that the check does
      // not cancel a large term against a small one.
      {R"({"key": "abs_value_inequality_upper_bound", "inputs": {"h": 1e20, "k": 7}})", "SOLVED"},
      {R"({"key": "abs_value_inequality_lower_bound", "inputs": {"h": -1e20, "k": 7}})", "SOLVED"},
      {R"({"key": "linear_inequality", "inputs": {"a": 3, "b": 1e300, "c": 14}})", "SOLVED"},
      {R"({"key": "linear_equation_root", "inputs": {"a": 3, "b": 1e20, "c": 14}})", "SOLVED"},
      {R"({"key": "absolute_value_equation", "inputs": {"a": 2, "b": 1e20, "c": 7}})", "SOLVED"},
      {R"({"key": "circle_from_general_form", "inputs": {"D": 1e20, "E": 8, "F": 9}})", "SOLVED"},
      // Answers that exist at ordinary magnitudes, once withheld by checks that
      // lost their scale.
      {R"({"key": "right_triangle_legs", "inputs": {"a": 1e8, "b": 4}})", "SOLVED"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 3e8, "y": 4}})", "SOLVED"},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 1e8, "k": 0, "A": 25, "B": 9}})", "SOLVED"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 1e9, "y": -3}})", "SOLVED"},
      {R"({"key": "complex_modulus_argument", "inputs": {"a": 1e9, "b": 1}})", "SOLVED"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 1e9, "c": 7, "A": 49}})", "SOLVED"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 2, "a": 1e9, "b": 4, "c": -5}})", "SOLVED"},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 1e9, "k": 0, "A": 16, "B": 9, "orientation": "horizontal"}})",
       "SOLVED"},
      {R"({"key": "vertex_form", "inputs": {"a": 2, "b": 1e9, "c": 5}})", "SOLVED"},
      {R"({"key": "factor_monic_quadratic", "inputs": {"b": 1e9, "c": 3}})", "SOLVED"},
      {R"({"key": "rational_equation", "inputs": {"a": 1e9, "b": 1, "c": 2, "d": -4}})", "SOLVED"},
      {R"({"key": "line_through_two_points", "inputs": {"x1": 2, "y1": -1e9, "x2": 5, "y2": 7}})", "SOLVED"},
      {R"({"key": "compound_interest", "inputs": {"P": 2, "r": 3, "n": 1e9, "t": 7}})", "SOLVED"},
      {R"({"key": "doubling_time_percent", "inputs": {"r": 1e-9}})", "SOLVED"},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 1e-9}})", "SOLVED"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 1e-9, "c": 2, "d": 5, "k": 3}})", "SOLVED"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 24.812, "c": 6, "d": 11, "k": -6}})", "SOLVED"},
      // At 2^53 + 1 or 1e16 as one input and at the edges: answers a sound
      // computation confirms, and answers past the doubles refused in words.
      {R"({"key": "determinant_2x2_formula", "inputs": {"a": 2, "b": 1e16, "c": 5, "d": 7}})", "SOLVED"},
      {R"({"key": "fraction_arithmetic", "inputs": {"a": 9007199254740993, "b": 4, "c": 5, "d": 6, "op": "+"}})",
       "SOLVED"},
      {R"({"key": "linear_system_2x2", "inputs": {"a1": 2, "b1": 3, "c1": 1e16, "a2": 7, "b2": 11, "c2": 13}})",
       "SOLVED"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 1e308}})", "SOLVED"},
      {R"({"key": "percent_of_number", "inputs": {"p": 1e308, "x": 80}})", "SOLVED"},
      {R"({"key": "percent_change", "inputs": {"old": 1e308, "new": 100}})", "SOLVED"},
      {R"({"key": "ratio_split", "inputs": {"total": 1e308, "a": 3, "b": 5}})", "SOLVED"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 1e308, "b": -5, "c": 6}})",
       "INVALID_INPUT Roots of a quadratic equation: with these inputs, discriminant comes out larger than the largest "
       "number this program can represent (about 1e308)."},
      {R"({"key": "radical_equation", "inputs": {"a": 1e-300, "b": 1, "c": 1e-300, "d": 1}})", "SOLVED"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": 1e16, "c": 1, "d": 1e-16}})", "SOLVED"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 1, "c": 1e16, "d": 1, "e": 1e-16}})", "SOLVED"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1e308}})",
       "INVALID_INPUT Radians to degrees: with these inputs, degrees comes out larger than the largest number this "
       "program can represent (about 1e308)."},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [1, -6, 11, -6], "r": 1e308}})",
       "INVALID_INPUT Synthetic division and the remainder theorem: with these inputs, quotient comes out larger than "
       "the largest number this program can represent (about 1e308)."},
      {R"({"key": "what_percent", "inputs": {"part": 5, "whole": 5e-324}})",
       "INVALID_INPUT What percent one number is of another: with these inputs, percent comes out larger than the "
       "largest number this program can represent (about 1e308)."},
      {R"({"key": "line_intercepts", "inputs": {"a": 5e-324, "b": 1, "c": 3}})",
       "INVALID_INPUT Intercepts and slope of a line: with these inputs, x_intercept comes out larger than the largest "
       "number this program can represent (about 1e308)."},
      {R"({"key": "inverse_linear_function", "inputs": {"a": 5e-324, "b": 0}})",
       "INVALID_INPUT Inverse of a linear function: with these inputs, inv_slope comes out larger than the largest "
       "number this program can represent (about 1e308)."},
      {R"({"key": "log_laws_combine", "inputs": {"u": 1e308, "v": 3, "p": 2, "q": 1}})",
       "INVALID_INPUT Laws of logarithms (product, quotient, power): with these inputs, value comes out larger than "
       "the largest number this program can represent (about 1e308)."},
      {R"({"key": "logarithmic_equation", "inputs": {"b": 2, "c": -1e308}})",
       "INVALID_INPUT Logarithmic equation log_b(x) = c: with these inputs, x comes out at about "
       "10^(-3.010299956639812e+307), smaller than the smallest number this program can represent (about 1e-308): it "
       "is effectively zero."},
      {R"({"key": "graph_transformation_point", "inputs": {"x0": 2, "y0": 3, "A": 1, "B": 1e9, "h": 0, "k": 0}})",
       "SOLVED"},
      {R"({"key": "piecewise_evaluate", "inputs": {"e1": "2x + 1", "left_rel": "<", "c": 2, "e2": "x^2", "x": -1e308}})",
       "INVALID_INPUT Evaluate a piecewise function: with these inputs, value comes out larger than the largest number "
       "this program can represent (about 1e308)."},
  };
  // outcome_of returns a std::string, so the comparison with the table's C string is by content,
  // not by pointer. EXPECT_EQ lets the remaining rows run after a mismatch, and the request is
  // printed to tell which row it was.
  for (const Pinned& c : cases) EXPECT_EQ(outcome_of(c.request), c.outcome) << c.request;
}

}  // namespace
