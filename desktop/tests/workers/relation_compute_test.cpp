// A relation form of another model run through the compute step: the form
// built from the relation, the target chosen on the page, the request sent
// with units, and the answer read back into the page's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>
#include <string>

#include "workers/form.h"
#include "relations_pack.h"
#include "app/app.h"
#include "workers/compute.h"
#include "qo/base/num.h"

namespace desk {
namespace {

const qo::Pack& relation_model_pack() { return *qo::relations_pack(); }

const ModelEntry kRelationModel{"mechanica", &relation_model_pack, ""};

void fill(CapabilityForm& form, const std::string& name, const std::string& value, const std::string& unit) {
  auto field = std::ranges::find(form.fields, name, &FormField::name);
  ASSERT_NE(field, form.fields.end()) << name;
  field->value = value;
  field->unit = unit;
}

CapabilityForm kinetic_energy_form() {
  auto form = capability_form_of(relation_model_pack(), nullptr, "kinetic_energy");
  EXPECT_TRUE(form);
  return form ? *form : CapabilityForm{};
}

TEST(RelationCompute, TheFormsTargetIsSolvedFor) {
  CapabilityForm form = kinetic_energy_form();
  ASSERT_TRUE(form.is_relation);
  ASSERT_EQ(form.target, "E");
  fill(form, "m", "3", "kg");
  fill(form, "v", "14.4", "km/h");
  fill(form, "E", "999", "J");  // the target's own field is not sent
  ComputeResult energy = compute_run(kRelationModel, form);
  EXPECT_EQ(energy.request, R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"14.4 km/h"},"target":"E"})");
  ASSERT_TRUE(energy.solved) << energy.outcome << " " << energy.message;
  ASSERT_EQ(energy.rows.size(), 1u);
  EXPECT_EQ(energy.rows[0].name, "E");
  EXPECT_EQ(energy.rows[0].label, "kinetic energy");
  EXPECT_EQ(energy.rows[0].shown, "24");
  EXPECT_EQ(energy.rows[0].unit, "J");
  EXPECT_EQ(energy.headline, "Kinetic energy: E = m*v^2/2");
  EXPECT_EQ(energy.assumptions, std::vector<std::string>{"speeds far below the speed of light"});

  form.target = "v";
  fill(form, "E", "24", "J");
  fill(form, "v", "", "");
  ComputeResult speed = compute_run(kRelationModel, form);
  ASSERT_TRUE(speed.solved) << speed.outcome << " " << speed.message;
  ASSERT_EQ(speed.rows.size(), 1u);
  EXPECT_EQ(speed.rows[0].name, "v");
  EXPECT_EQ(speed.rows[0].shown, "4");
  EXPECT_EQ(speed.rows[0].unit, "m/s");
}

// Where the question asked the answer in a unit, the target's row holds it
// in that unit beside the value in the kind's own: a temperature by the
// offset of its scale, a difference of temperatures without it. The kind's
// own unit, a unit of another quantity, or none the table reads, writes it
// in none.
TEST(RelationCompute, TheTargetIsWrittenInTheAskedUnit) {
  struct Case {
    const char* key;
    const char* target;
    std::vector<std::array<const char*, 3>> inputs;
    const char* unit;
    const char* shown;    // in the kind's unit
    const char* in_unit;  // none: not written in the asked unit
  };
  const Case cases[] = {
      {"kinetic_energy", "E", {{"m", "2", "kg"}, {"v", "4", "m/s"}}, "kJ", "16", "0.016"},
      {"kinetic_energy", "E", {{"m", "2", "kg"}, {"v", "4", "m/s"}}, "mJ", "16", "16000"},
      {"kinetic_energy", "v", {{"m", "2", "kg"}, {"E", "16", "J"}}, "km/h", "4", "14.4"},
      {"heating", "dT", {{"Q", "41860", "J"}, {"m", "1", "kg"}}, "\u00b0C", "10", "10"},
      {"kinetic_energy", "E", {{"m", "2", "kg"}, {"v", "4", "m/s"}}, "J", "16", nullptr},
      {"kinetic_energy", "E", {{"m", "2", "kg"}, {"v", "4", "m/s"}}, "N", "16", nullptr},
      {"kinetic_energy", "E", {{"m", "2", "kg"}, {"v", "4", "m/s"}}, "furlongs", "16", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<CapabilityForm> form = capability_form_of(relation_model_pack(), nullptr, c.key);
    ASSERT_TRUE(form) << c.key;
    form->target = c.target;
    for (const auto& [name, value, unit] : c.inputs) fill(*form, name, value, unit);
    const ComputeResult result = compute_run(kRelationModel, *form, AskedOutput{c.target, c.unit});
    ASSERT_TRUE(result.solved) << c.key << ": " << result.message;
    ASSERT_EQ(result.rows.size(), 1u);
    const ValueRow& row = result.rows[0];
    EXPECT_EQ(row.shown, c.shown) << c.unit;
    if (!c.in_unit) {
      EXPECT_FALSE(row.in_unit_asked) << c.unit;
      continue;
    }
    ASSERT_TRUE(row.in_unit_asked) << c.unit;
    EXPECT_EQ(row.in_unit_asked->shown, c.in_unit) << c.unit;
    EXPECT_EQ(row.in_unit_asked->unit, c.unit);
  }
}

// An absolute temperature asked in degrees Celsius is the kelvins less
// 273.15.
TEST(RelationCompute, AnAbsoluteTemperatureIsWrittenInAnotherScale) {
  std::optional<CapabilityForm> form = capability_form_of(relation_model_pack(), nullptr, "ideal_gas");
  ASSERT_TRUE(form);
  form->target = "T";
  fill(*form, "p", "100000", "Pa");
  fill(*form, "V", "0.03", "m^3");
  fill(*form, "n", "1", "mol");
  const ComputeResult result = compute_run(kRelationModel, *form, AskedOutput{"T", "\u00b0C"});
  ASSERT_TRUE(result.solved) << result.message;
  ASSERT_TRUE(result.rows[0].in_unit_asked);
  double kelvin = 0, celsius = 0;
  ASSERT_TRUE(qo::decimal_text_to_double(result.rows[0].exact, kelvin));
  ASSERT_TRUE(qo::decimal_text_to_double(result.rows[0].in_unit_asked->exact, celsius));
  EXPECT_NEAR(celsius, kelvin - 273.15, 1e-9);
}

TEST(RelationCompute, RefusalsReachThePage) {
  CapabilityForm form = kinetic_energy_form();
  fill(form, "m", "-3", "kg");
  fill(form, "v", "4", "m/s");
  ComputeResult refused = compute_run(kRelationModel, form);
  EXPECT_FALSE(refused.solved);
  EXPECT_EQ(refused.outcome, "INVALID_INPUT");
  EXPECT_EQ(refused.message,
            "Kinetic energy: mass of the object (m) must be greater than zero, but it was given as -3 kg. Check this "
            "input.");
  EXPECT_TRUE(refused.rows.empty());
}

}  // namespace
}  // namespace desk
