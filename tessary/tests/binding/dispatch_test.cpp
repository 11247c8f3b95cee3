// The native dispatcher: its table against the embedded pack, exact key
// matching, the inputs and defaults a procedure is called with, and the
// keys it does not answer.
#include "binding/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "qo/base/embed.h"
#include "qo/base/json.h"
#include "qo/runtime/operations.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace {

using tessary::InputDefault;
using tessary::model_native_dispatch;

qo::Json embedded_pack_json() {
  auto parsed = qo::json_parse(QO_RESOURCE(tessary_pack));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? std::move(*parsed) : qo::Json();
}

bool is_native(const qo::Json& procedure) {
  const qo::Json* native = procedure.find("native");
  return native && native->is_bool() && native->as_bool();
}

bool is_required(const qo::Json& input) {
  const qo::Json* required = input.find("required");
  return !required || !required->is_bool() || required->as_bool();
}

// Every native capability of the pack has an entry that fetches exactly its
// declared inputs in their order, with a default exactly for the optional
// ones; and the table holds nothing else.
TEST(Dispatch, TableMatchesTheNativeCapabilitiesOfThePack) {
  qo::Json pack = embedded_pack_json();
  size_t native_count = 0;
  for (const qo::Json& procedure : pack.find("procedures")->items()) {
    if (!is_native(procedure)) continue;
    ++native_count;
    const std::string key = procedure.find("key")->text();
    const tessary::NativeEntry* entry = tessary::model_native_entry(key);
    ASSERT_NE(entry, nullptr) << key;
    const auto& declared = procedure.find("inputs")->items();
    ASSERT_EQ(entry->inputs().size(), declared.size()) << key;
    for (size_t i = 0; i < declared.size(); ++i) {
      EXPECT_EQ(entry->inputs()[i].symbol, declared[i].find("symbol")->text()) << key;
      EXPECT_EQ(entry->inputs()[i].fallback == InputDefault::Required, is_required(declared[i]))
          << key << " " << entry->inputs()[i].symbol;
    }
  }
  EXPECT_EQ(native_count, 68u);
  EXPECT_EQ(tessary::model_native_table().size(), 68u);
}

TEST(Dispatch, OnlyAnExactKeyIsHandled) {
  const qo::InputMap inputs{{"part", 12.0}, {"whole", 80.0}};
  ASSERT_TRUE(std::holds_alternative<qo::NativeOutputs>(model_native_dispatch("what_percent", inputs)));
  const char* near_misses[] = {
      "What_percent", "what_percent ", " what_percent", "what_percen", "percent", "", "abcdefghijklmnopqrstuvwxyz0"};
  for (const char* key : near_misses) {
    EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(model_native_dispatch(key, inputs))) << key;
  }
  std::string with_nul("what_percent\0", 13);
  EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(model_native_dispatch(with_nul, inputs)));
}

TEST(Dispatch, AnswersThroughTheProceduresWrapper) {
  auto result = model_native_dispatch("what_percent", {{"part", 12.0}, {"whole", 80.0}});
  const auto& outputs = std::get<qo::NativeOutputs>(result);
  ASSERT_EQ(outputs.outputs.size(), 1u);
  EXPECT_EQ(outputs.outputs[0].first, "percent");
  EXPECT_EQ(qo::json_write(outputs.outputs[0].second), "15.0");
  EXPECT_EQ(outputs.residual, 0.0);

  auto refused = model_native_dispatch("what_percent", {{"part", 12.0}, {"whole", 0.0}});
  EXPECT_EQ(std::get<qo::NativeRejected>(refused).message, "the whole must not be 0");
}

// A required input missing from the map, or a capability whose procedure
// this program does not carry yet, is not answered at all.
TEST(Dispatch, MissingRequiredInputOrUnbuiltProcedureIsNotHandled) {
  EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(model_native_dispatch("percent_change", {{"old", 80.0}})));
  EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(model_native_dispatch("percent_change", {{"new", 80.0}})));
  // Every entry still without a procedure, called with all its inputs.
  for (const tessary::NativeEntry& entry : tessary::model_native_table()) {
    if (entry.call) continue;
    qo::InputMap every_input;
    for (const tessary::NativeInput& input : entry.inputs()) every_input.emplace(std::string(input.symbol), 1.0);
    EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(model_native_dispatch(entry.key, every_input)))
        << entry.key;
  }
}

std::string arguments_text(const char* key, const qo::InputMap& inputs) {
  const tessary::NativeEntry* entry = tessary::model_native_entry(key);
  if (!entry) return "no entry";
  auto args = tessary::model_native_arguments(*entry, inputs);
  if (!args) return "not handled";
  std::string out;
  for (const qo::Value& v : *args) out += (out.empty() ? "" : ", ") + qo::value_repr(v);
  return out;
}

// Absent optional inputs reach the solve body with the model's defaults, of
// their own kinds; given ones keep the converted request value.
TEST(Dispatch, AbsentOptionalInputsGetTheirDefaults) {
  struct Case {
    const char* key;
    qo::InputMap inputs;
    const char* arguments;
  };
  const Case cases[] = {
      {"trig_equation_interval", {{"func", std::string("sin")}, {"k", 0.5}}, "'sin', 0.5, 1, 'degrees'"},
      {"trig_equation_interval",
       {{"func", std::string("cos")}, {"k", 0.5}, {"n", int64_t(2)}, {"unit", std::string("radians")}},
       "'cos', 0.5, 2, 'radians'"},
      {"graph_transformation_point", {{"x0", 2.0}, {"y0", 3.0}}, "2.0, 3.0, 1.0, 1.0, 0.0, 0.0"},
      {"domain_sqrt_over_linear", {{"a", 1.0}, {"b", 2.0}, {"c", 3.0}, {"d", 4.0}}, "1.0, 2.0, 3.0, 4.0, False"},
      {"inverse_linear_function", {{"a", 2.0}, {"b", 1.0}}, "2.0, 1.0, None"},
      {"parabola_focus_directrix", {{"orientation", std::string("up")}, {"m", 4.0}}, "'up', 4.0, 0.0, 0.0"},
      {"ratio_split", {{"total", 10.0}, {"a", 2.0}, {"b", 3.0}}, "10.0, 2.0, 3.0, None"},
      {"unit_rate_compare", {{"n1", 3.0}, {"c1", 4.5}, {"c2", 1.0}}, "3.0, 4.5, None, 1.0"},
      {"linear_system_3x3",
       {{"augmented", std::vector<std::vector<double>>{{1, 2}, {3, 4}}}},
       "[[1.0, 2.0], [3.0, 4.0]]"},
      {"polynomial_long_division",
       {{"dividend", std::vector<double>{1, -3}}, {"divisor", std::vector<double>{1}}},
       "[1.0, -3.0], [1.0]"},
      {"ratio_split", {{"a", 2.0}, {"b", 3.0}}, "not handled"},
  };
  for (const Case& c : cases) EXPECT_EQ(arguments_text(c.key, c.inputs), c.arguments) << c.key;
}

}  // namespace
