// The capability form: built from the shipped pack and display data, and
// from a small pack with relations, which the shipped pack does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_data.h"
#include "workers/form.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

namespace desk {
namespace {

// The form the program builds for a shipped capability (the own model's
// pack and display record), the way catalog_capability_form builds it.
std::optional<CapabilityForm> shipped_form(std::string_view key) {
  return capability_form_of(tessary::model_pack(), model_find_cap(catalog_model_data(0), key), key);
}

TEST(CapabilityForm, EveryShippedCapabilityGetsItsDeclaredInputsAndWorkedExample) {
  const qo::Pack& pack = tessary::model_pack();
  const ModelData& data = catalog_model_data(0);
  ASSERT_EQ(pack.procedures.size(), 100u);
  for (const qo::Procedure& procedure : pack.procedures) {
    const auto form = shipped_form(procedure.key);
    ASSERT_TRUE(form) << procedure.key;
    EXPECT_EQ(form->key, procedure.key);
    EXPECT_EQ(form->model_id, "tessary");
    EXPECT_FALSE(form->is_relation);
    EXPECT_FALSE(form->target);
    EXPECT_FALSE(form->default_target);
    ASSERT_EQ(form->fields.size(), procedure.inputs.size()) << procedure.key;
    const CapData* cap = model_find_cap(data, procedure.key);
    ASSERT_NE(cap, nullptr) << procedure.key;
    for (size_t i = 0; i < form->fields.size(); ++i) {
      const FormField& field = form->fields[i];
      const qo::InputSpec& input = procedure.inputs[i];
      EXPECT_EQ(field.name, input.symbol);
      // Only the dimensionless kind is in the table: no input offers a unit box.
      EXPECT_EQ(field.kind_unit, input.kind == "number" ? "1" : "") << procedure.key << "." << input.symbol;
      EXPECT_FALSE(field_takes_unit(field));
      const ExampleValue* example = cap_find_example(*cap, input.symbol);
      EXPECT_EQ(field.value, example ? example->value : "") << procedure.key << "." << input.symbol;
      EXPECT_EQ(field.example_value, field.value);
      EXPECT_EQ(field.example_unit, field.unit);
    }
  }
}

// What an opening resolves is the display record together with the form
// built from that very record, and the form alone is the same form; an
// unknown key resolves to nothing either way.
TEST(CapabilityForm, CatalogCapabilityPairsTheDisplayRecordWithItsForm) {
  const auto values = [](const CapabilityForm& form) {
    std::vector<std::string> texts{form.key};
    for (const FormField& field : form.fields) texts.insert(texts.end(), {field.name, field.value, field.unit});
    return texts;
  };
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    const std::optional<CatalogCapability> capability = catalog_capability(procedure.key);
    ASSERT_TRUE(capability) << procedure.key;
    EXPECT_EQ(capability->cap, model_find_cap(catalog_model_data(0), procedure.key)) << procedure.key;
    EXPECT_EQ(values(capability->form), values(*shipped_form(procedure.key))) << procedure.key;
    EXPECT_EQ(values(capability->form), values(*catalog_capability_form(procedure.key))) << procedure.key;
  }
  for (std::string_view key : {"no_such_key", ""}) {
    EXPECT_FALSE(catalog_capability(key)) << key;
    EXPECT_FALSE(catalog_capability_form(key)) << key;
  }
}

// Every optional field says so once in its caption: a meaning that says
// it already gets nothing more.
TEST(CapabilityForm, EveryOptionalFieldIsMarkedOnce) {
  const qo::Pack& pack = tessary::model_pack();
  size_t optional = 0;
  for (const qo::Procedure& procedure : pack.procedures) {
    const std::optional<CapabilityForm> form = shipped_form(procedure.key);
    ASSERT_TRUE(form) << procedure.key;
    for (const FormField& field : form->fields) {
      const std::string caption = field.meaning + std::string(field_optional_mark(field));
      const size_t first = caption.find("optional");
      EXPECT_EQ(first != std::string::npos, !field.required) << procedure.key << "." << field.name << ": " << caption;
      if (first == std::string::npos) continue;
      ++optional;
      EXPECT_EQ(caption.find("optional", first + 1), std::string::npos) << procedure.key << "." << field.name;
    }
  }
  EXPECT_GT(optional, 0u);
  FormField n2;
  n2.meaning = "quantity of the second offer (optional)";
  EXPECT_EQ(field_optional_mark(n2), "");
  n2.meaning = "quantity of the second offer";
  EXPECT_EQ(field_optional_mark(n2), " (optional)");
  n2.required = true;
  EXPECT_EQ(field_optional_mark(n2), "");
}

TEST(CapabilityForm, ShippedRowsCarryTypesChoicesAndGaps) {
  const auto inequality = shipped_form("abs_linear_inequality");
  ASSERT_TRUE(inequality);
  const FormField& rel = inequality->fields.back();
  EXPECT_EQ(rel.name, "rel");
  EXPECT_EQ(rel.input_type, "choice");
  EXPECT_FALSE(rel.choices.empty());
  EXPECT_EQ(rel.value, "<");
  EXPECT_TRUE(rel.required);

  // An input without a worked-example entry starts empty.
  const auto split = shipped_form("ratio_split");
  ASSERT_TRUE(split);
  bool found = false;
  for (const FormField& field : split->fields) {
    if (field.name != "c") continue;
    found = true;
    EXPECT_EQ(field.value + field.unit + field.example_value + field.example_unit, "");
  }
  EXPECT_TRUE(found);

  EXPECT_FALSE(shipped_form("no_such_capability"));
  EXPECT_FALSE(shipped_form(""));
}

// A pack with a relation and a procedure under one key, a procedure input
// whose type is left empty, and a kind with a unit.
qo::Pack fixture_pack() {
  qo::Pack pack;
  pack.kinds["number"] = qo::QuantityKind{"number", "1", {}, false};
  pack.kinds["speed"] = qo::QuantityKind{"speed", "m/s", {}, false};
  qo::Relation relation;
  relation.key = "motion";
  relation.lhs = "d";
  relation.symbols = {{"d", "length_travelled", "plain", "any", "", std::nullopt},
                      {"v", "speed", "plain", "any", "the speed", std::nullopt},
                      {"t", "number", "plain", "any", "", qo::SymbolDefault{1, "s", std::nullopt, {}, {}}}};
  pack.relations.push_back(relation);
  qo::Procedure same_key;
  same_key.key = "motion";
  same_key.inputs = {{"x", "number", "x", true, "number", {}, {}, {}, {}, {}}};
  qo::Procedure untyped;
  untyped.key = "untyped";
  untyped.inputs = {{"n", "number", "a count", false, "", {}, {}, {}, {}, {}}};
  pack.procedures = {same_key, untyped};
  return pack;
}

TEST(CapabilityForm, RelationFormWinsAndTakesItsTargetFromTheDisplayRecord) {
  const qo::Pack pack = fixture_pack();
  CapData cap;
  cap.example["v"] = {"3", "km/h"};
  struct Case {
    std::optional<std::string> preferred;
    std::string target;
  };
  const Case cases[] = {{"v", "v"}, {"speed", "d"}, {std::nullopt, "d"}};
  for (const Case& c : cases) {
    cap.target = c.preferred;
    const auto form = capability_form_of(pack, &cap, "motion");
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->is_relation);
    EXPECT_EQ(form->target, c.target);
    EXPECT_EQ(form->default_target, c.target);
  }
  const auto form = capability_form_of(pack, &cap, "motion");
  ASSERT_EQ(form->fields.size(), 3u);
  const FormField& d = form->fields[0];
  const FormField& v = form->fields[1];
  const FormField& t = form->fields[2];
  EXPECT_EQ(d.meaning, "length travelled");
  EXPECT_EQ(d.kind_unit, "");
  EXPECT_TRUE(d.required);
  EXPECT_EQ(v.meaning, "the speed");
  EXPECT_EQ(v.kind_unit, "m/s");
  EXPECT_TRUE(field_takes_unit(v));
  EXPECT_EQ(v.value + "|" + v.unit, "3|km/h");
  EXPECT_EQ(t.input_type, "number");
  EXPECT_FALSE(t.required);

  // Without a display record the relation falls back to its left-hand side.
  const auto bare = capability_form_of(pack, nullptr, "motion");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->target, "d");
  EXPECT_EQ(bare->fields[1].value, "");
}

TEST(CapabilityForm, ProcedureInputWithoutTypeIsANumber) {
  const auto form = capability_form_of(fixture_pack(), nullptr, "untyped");
  ASSERT_TRUE(form);
  ASSERT_EQ(form->fields.size(), 1u);
  EXPECT_EQ(form->fields[0].input_type, "number");
  EXPECT_FALSE(form->fields[0].required);
  EXPECT_EQ(form->fields[0].meaning, "a count");
  EXPECT_FALSE(capability_form_of(fixture_pack(), nullptr, "absent"));
}

}  // namespace
}  // namespace desk
