// A relation form of another model run through the compute step: the form
// built from the relation, the target chosen on the page, the request sent
// with units, and the answer read back into the page's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "workers/form.h"
#include "relations_pack.h"
#include "app/app.h"
#include "workers/compute.h"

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
