// Run requests and outcomes: reading request texts, request values, the
// display texts messages quote, and the final assembly of an answer.
#include "qo/pack/runner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qo {
namespace {

Json parse(const std::string& text) {
  auto json = json_parse(text);
  EXPECT_TRUE(json.has_value()) << text;
  return json ? *json : Json();
}

TEST(ReadJsonRequest, TrailingTextAndPositions) {
  EXPECT_TRUE(read_json_request("{\"key\": \"k\"} \n\t\r ").has_value());
  auto trailing = read_json_request("{\"key\": \"k\"} x");
  ASSERT_FALSE(trailing.has_value());
  EXPECT_EQ(trailing.error(), "trailing characters at line 1 column 14");
  std::string deep(129, '[');
  auto too_deep = read_json_request(deep + std::string(129, ']'));
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_EQ(too_deep.error().rfind("recursion limit exceeded", 0), 0u) << too_deep.error();
}

TEST(JsonToInput, VariantsByJsonKind) {
  struct Case {
    std::string json;
    InputValue expected;
  };
  const Case cases[] = {
      {"3", int64_t{3}},
      {"-0", int64_t{0}},
      {"3.0", 3.0},
      {"1e2", 100.0},
      {"9223372036854775807", int64_t{9223372036854775807}},
      {"9223372036854775808", 9223372036854775808.0},
      {R"("3")", std::string("3")},
      {"[1, 2]", parse("[1, 2]")},
      {R"({"value": 3})", parse(R"({"value": 3})")},
      {"null", Json()},
      {"true", Json::boolean(true)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_to_input(parse(c.json)), c.expected) << c.json;
  }
  InputValue huge = json_to_input(parse("1e999"));
  ASSERT_TRUE(std::holds_alternative<double>(huge));
  EXPECT_TRUE(std::isnan(std::get<double>(huge)));
}

TEST(RequestFromJson, ObjectAndArrayInputs) {
  RunRequest from_array =
      request_from_json(parse(R"({"key": "k", "inputs": [["a", 1], ["b"], [2, 3], "c"], "target": "t"})"));
  EXPECT_EQ(from_array.key, "k");
  EXPECT_EQ(from_array.target, "t");
  ASSERT_EQ(from_array.inputs.size(), 4u);
  EXPECT_EQ(from_array.inputs[0].name, "a");
  EXPECT_EQ(from_array.inputs[0].value, InputValue(int64_t{1}));
  EXPECT_EQ(from_array.inputs[1].name, "b");
  EXPECT_EQ(from_array.inputs[1].value, InputValue(Json()));
  EXPECT_EQ(from_array.inputs[2].name, "");
  EXPECT_EQ(from_array.inputs[2].value, InputValue(int64_t{3}));
  EXPECT_EQ(from_array.inputs[3].name, "");
  EXPECT_EQ(from_array.inputs[3].value, InputValue(Json()));

  RunRequest from_object = request_from_json(parse(R"({"inputs": {"x": "12 km/h", "y": 2.5}, "key": 3, "target": 1})"));
  EXPECT_EQ(from_object.key, "");
  EXPECT_FALSE(from_object.target);
  ASSERT_EQ(from_object.inputs.size(), 2u);
  EXPECT_EQ(from_object.inputs[0].value, InputValue(std::string("12 km/h")));
  EXPECT_EQ(from_object.inputs[1].value, InputValue(2.5));

  EXPECT_TRUE(request_from_json(parse(R"({"inputs": 5})")).inputs.empty());
  EXPECT_TRUE(request_from_json(parse("[1]")).inputs.empty());
}

TEST(RequestJsonText, KeepsOnlyKeyInputsTarget) {
  EXPECT_EQ(request_json_text(parse(R"({"target": null, "extra": 1, "key": "k"})")), R"(["k",null,null])");
  EXPECT_EQ(request_json_text(parse(R"({"inputs": {"a": 1.50}, "key": "k", "target": "x"})")),
            R"(["k",{"a":1.50},"x"])");
  EXPECT_EQ(request_json_text(parse("[1, 2]")), "[null,null,null]");
}

TEST(JsonDisplayText, PythonStyleRepr) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"value": 3, "unit": "kg"})", "{'value': 3, 'unit': 'kg'}"},
      {R"([1, 2.5, "a", null, true])", "[1, 2.5, 'a', None, True]"},
      {"1e400", "nan"},
      {"-5", "-5"},
      {"1e16", "1e+16"},
      {"100.0", "100.0"},
      {R"("it's")", R"("it's")"},
      {"{}", "{}"},
      {"false", "False"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(json_display_text(parse(json)), text) << json;
}

TEST(InputMessageText, QuotedTextAndNumbers) {
  EXPECT_EQ(input_message_text(std::string("1/0")), "'1/0'");
  EXPECT_EQ(input_match_text(std::string("1/0")), "1/0");
  EXPECT_EQ(input_message_text(int64_t{-7}), "-7");
  EXPECT_EQ(input_message_text(2.5), "2.5");
  EXPECT_EQ(input_message_text(std::nan("")), "nan");
  EXPECT_EQ(input_message_text(Json()), "None");
  EXPECT_EQ(input_list_text({std::string("A"), std::string(""), int64_t{1}}), "['A', '', 1]");
}

// ---- outcome assembly -------------------------------------------------------------

Pack fixture_pack() {
  auto pack = pack_load(R"({"kinds": {"number": {"unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"}},
    "relations": [], "procedures": [{"key": "p", "name": "Proc", "method": "by hand", "primary": "y",
      "assumptions": ["none"],
      "inputs": [{"symbol": "d", "kind": "length"}, {"symbol": "n", "kind": "number"}, {"symbol": "t", "type": "text"}],
      "outputs": [{"symbol": "x", "kind": "number", "meaning": "first output"},
                  {"symbol": "y", "kind": "length", "meaning": "the answer"}]}]})");
  EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error());
  return pack ? *pack : Pack{};
}

struct FinishCase {
  double residual;
  bool solved;
};

TEST(FinishOutcome, AcceptsOnlyResidualsUpToTheLimit) {
  Pack pack = fixture_pack();
  const Procedure& procedure = pack.procedures[0];
  const FinishCase cases[] = {{0, true}, {1e-9, true}, {1.0000001e-9, false}, {std::nan(""), false}, {-1, true}};
  for (const auto& c : cases) {
    std::vector<OutcomeOutput> outputs{{"x", Json::number(1.5), ""}, {"y", Json::number(2.0), "m"}};
    Outcome outcome = finish_outcome(procedure, outputs, {{"d", 4}}, {"d", "n"}, c.residual, {{"d", 4}, {"n", 2}},
                                     {{"t", "hello"}}, pack);
    EXPECT_EQ(outcome.code, c.solved ? qo::OutcomeCode::Solved : qo::OutcomeCode::InternalError) << c.residual;
    EXPECT_EQ(outcome.message,
              c.solved ? "" : "I computed a value but it did not pass the checks, so I am not showing it.");
    EXPECT_EQ(outcome.outputs.size(), c.solved ? 2u : 0u);
    EXPECT_EQ(outcome.value, c.solved ? std::optional<double>(2.0) : std::nullopt);
    EXPECT_EQ(outcome.unit, "m");
    EXPECT_EQ(outcome.solved_for, "y");
    EXPECT_EQ(outcome.target, "y");
    EXPECT_EQ(outcome.inputs, (InputsEcho{{"d", 4}}));
    EXPECT_EQ(outcome.phrase, "first output");  // the first declared output's meaning, not the primary's
    EXPECT_EQ(outcome.name, "Proc");
    EXPECT_EQ(outcome.method, "by hand");
    EXPECT_EQ(outcome.assumptions, std::vector<std::string>{"none"});
    ASSERT_EQ(outcome.input_lines.size(), 3u);
    EXPECT_EQ(outcome.input_lines[0].name, "d");
    EXPECT_EQ(outcome.input_lines[0].unit, "m");
    EXPECT_EQ(outcome.input_lines[0].value, 4);
    EXPECT_EQ(outcome.input_lines[1].unit, "");  // kind "number" has no unit, whatever the table says
    EXPECT_EQ(outcome.input_lines[2].text, "hello");
    EXPECT_TRUE(std::isnan(outcome.input_lines[2].value));
  }
}

TEST(FinishOutcome, ValueOnlyForFiniteNumbers) {
  Pack pack = fixture_pack();
  const Procedure& procedure = pack.procedures[0];
  for (const Json& primary : {Json::string("text"), parse("[1]"), parse("1e400"), Json()}) {
    Outcome outcome = finish_outcome(procedure, {{"y", primary, ""}}, {}, {}, 0, {}, {}, pack);
    EXPECT_EQ(outcome.code, qo::OutcomeCode::Solved);
    EXPECT_FALSE(outcome.value) << json_write(primary);
    EXPECT_EQ(outcome.outputs.size(), 1u);
  }
}

TEST(OutcomeConstructors, Messages) {
  Pack pack = fixture_pack();
  const Procedure& procedure = pack.procedures[0];
  Outcome invalid = invalid_input_outcome(procedure, {{"d", 1}}, "a clause");
  EXPECT_EQ(invalid.code, qo::OutcomeCode::InvalidInput);
  EXPECT_EQ(invalid.message, "Proc: a clause.");
  EXPECT_EQ(invalid.solved_for, "y");
  EXPECT_EQ(invalid.inputs.size(), 1u);
  EXPECT_EQ(internal_error_outcome().message,
            "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
            "the question.");
  QuantityKind kind{"angular_speed", "rad/s", {}, false};
  EXPECT_EQ(quantity_error_outcome({"w", std::string("fast")}, kind).message,
            "cannot read w='fast': give a number and a unit of angular speed (e.g. '3 rad/s').");
  EXPECT_EQ(kind_unit_text(pack, "number"), "");
  EXPECT_EQ(kind_unit_text(pack, "length"), "m");
  EXPECT_EQ(kind_unit_text(pack, "volume"), "");
}

TEST(RunRequestText, UnreadableAndUnknown) {
  Pack pack = fixture_pack();
  Outcome garbage = run_request_text(pack, "{\"key\": \"p\"} x");
  EXPECT_EQ(garbage.code, qo::OutcomeCode::UnrecognizedFormat);
  EXPECT_EQ(garbage.message, "not a JSON request: trailing characters at line 1 column 14");
  Outcome empty = run_request_text(pack, "{}");
  EXPECT_EQ(empty.code, qo::OutcomeCode::InvalidInput);
  EXPECT_EQ(empty.message, "unknown capability ''");
  Outcome not_object = run_request_text(pack, "[\"p\"]");
  EXPECT_EQ(not_object.message, "unknown capability ''");
  Outcome unknown = run_request_text(pack, R"({"key": "P"})");
  EXPECT_EQ(unknown.message, "unknown capability 'P'");
}

}  // namespace
}  // namespace qo
