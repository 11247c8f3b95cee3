// The unit a relation's answer is asked in, on the three relation test
// models: a unit of the asked quantity's dimension, written after "in",
// "into" or "to" as a unit text or a unit's name, is shown with the answer,
// which the runner still gives in its own unit; a unit of another
// dimension asks for another quantity, and the reading is refused, as it is
// where a unit is asked that the reader does not read whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

using PackOf = std::shared_ptr<const Pack> (*)();
constexpr PackOf first = relations_pack;
constexpr PackOf second = second_relations_pack;
constexpr PackOf third = third_relations_pack;

const Json* answer_of(const AskReport& report) { return report.outcome.find("answer"); }

struct ShownIn {
  PackOf model;
  std::string question;
  std::string unit_asked;  // JSON of the outcome's "unit_asked"
  std::string value;       // JSON of answer.value, the runner's
  std::string in_unit;     // JSON of answer.in_unit_asked
};

TEST(AskedUnit, AUnitOfTheAskedQuantityShowsTheAnswerInItBesideTheRunnersOwn) {
  const std::vector<ShownIn> cases = {
      {first, "A 3 kg object moves at 4 m/s. What is its kinetic energy in kJ?", R"("kJ")", "24.0",
       R"({"value":0.024,"unit":"kJ"})"},
      {first, "A 3 kg object moves at 4 m/s. Find its kinetic energy in kilojoules.", R"("kJ")", "24.0",
       R"({"value":0.024,"unit":"kJ"})"},
      {first, "What is the weight of a 70 kg astronaut on the moon in kN?", R"("kN")", "113.4",
       R"({"value":0.1134,"unit":"kN"})"},
      {first, "A block has a density of 2000 kg/m^3 and a volume of 0.001 m^3. What is its mass in g?", R"("g")", "2.0",
       R"({"value":2000.0,"unit":"g"})"},
      // A temperature is read back with the offset of its unit.
      {first, "2 mol of gas at 100 kPa fill 0.05 m^3. What is its temperature in \u00b0C?", "\"\u00b0C\"",
       "300.6808876123568", "{\"value\":27.53088761235682,\"unit\":\"\u00b0C\"}"},
      {second, "A 2 m steel rod is heated by 50 K. What is its expansion in mm?", R"("mm")", "0.0012000000000000001",
       R"({"value":1.2000000000000002,"unit":"mm"})"},
      {third, "A satellite moves in a circular orbit of radius 7000000 m. What is its orbital speed in km/h?",
       R"("km/h")", "7545.777248614902", R"({"value":27164.798095013648,"unit":"km/h"})"},
      // Two units' names joined by "per" are the one unit the table writes.
      {third,
       "A satellite moves in a circular orbit of radius 7000000 m. What is its orbital speed in kilometres per hour?",
       R"("km/h")", "7545.777248614902", R"({"value":27164.798095013648,"unit":"km/h"})"},
      {third,
       "A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm. What is the current in mA?",
       R"("mA")", "0.5", R"({"value":500.0,"unit":"mA"})"},
      // "A" is the ampere where it is written so, whatever "a" is.
      {third,
       "A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm. What is the current in A?",
       R"("A")", "0.5", R"({"value":0.5,"unit":"A"})"},
      {third, "A 2 m pendulum swings. What is its period in ms?", R"("ms")", "2.837006706885775",
       R"({"value":2837.0067068857747,"unit":"ms"})"},
      // Units side by side are their product.
      {second, "A 3 kg cart moves at 2 m/s. What is its momentum in g m/s?", R"("g*m/s")", "6.0",
       R"({"value":6000.0,"unit":"g*m/s"})"},
      // A multiple of a unit that no unit text writes is shown by its name.
      {first, "A car drives at 20 m/s for 30 s. What distance does it cover in inches?", R"("inches")", "600.0",
       R"({"value":23622.04724409449,"unit":"inches"})"},
  };
  for (const ShownIn& c : cases) {
    const AskReport report = read_question_report(c.model(), c.question);
    ASSERT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.question << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "unit_asked"), c.unit_asked) << c.question;
    const Json* answer = answer_of(report);
    EXPECT_EQ(member(*answer, "value"), c.value) << c.question;
    EXPECT_EQ(member(*answer, "in_unit_asked"), c.in_unit) << c.question;
  }
}

// "unit_asked" stands right after the outcome's "target", and the value in
// it is the answer's last member: the page reads both where they stand.
TEST(AskedUnit, ItsMembersStandWhereThePageReadsThem) {
  const AskReport report =
      read_question_report(first(), "A 3 kg object moves at 4 m/s. What is its kinetic energy in kJ?");
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.outcome.members()) keys.push_back(key);
  const std::vector<std::string> expected = {"capability", "name",    "kind",    "inputs",  "target", "unit_asked",
                                             "request",    "reading", "outcome", "message", "answer"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(answer_of(report)->members().back().first, "in_unit_asked");
  const AskReport plain = read_question_report(first(), "A 3 kg object moves at 4 m/s. What is its kinetic energy?");
  EXPECT_EQ(plain.outcome.find("unit_asked"), nullptr);
  EXPECT_EQ(answer_of(plain)->find("in_unit_asked"), nullptr);
}

struct OtherUnit {
  PackOf model;
  std::string question;
  std::string quoted;  // the unit as the message quotes it
};

TEST(AskedUnit, AUnitOfAnotherDimensionAsksForAnotherQuantity) {
  const std::vector<OtherUnit> cases = {
      {first, "A 2 kg ball moves at 4 m/s. What is its kinetic energy in newtons?", "newtons"},
      {first, "A 2 kg ball moves at 4 m/s. What is its kinetic energy in N?", "N"},
      {first, "A cart starts at 2 m/s and accelerates at 3 m/s^2 for 4 s. What is its final speed in kg?", "kg"},
      {first, "A block has a density of 2000 kg/m^3 and a volume of 0.001 m^3. What is its mass in litres?", "litres"},
      {second, "A lamp draws 0.5 A at 12 V. What is its electric power in mA?", "mA"},
      {third, "A heater rated 6 V and 2 A runs for 60 s. How much electrical energy does it use in watts?", "watts"},
      {third, "A 2 m pendulum swings. What is its period in metres?", "metres"},
      {third, "A block of volume 0.002 m^3 is fully immersed in water. What is the buoyant force on it in kg?", "kg"},
  };
  for (const OtherUnit& c : cases) {
    const AskReport report = read_question_report(c.model(), c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << c.question;
    EXPECT_EQ(why_refused(report), "asked_unit_other_dimension") << c.question;
    EXPECT_NE(member(report.outcome, "message").find("'" + c.quoted + "'"), std::string::npos) << c.question;
    EXPECT_EQ(report.outcome.find("unit_asked"), nullptr) << c.question;
  }
}

// A unit asked that the reader does not read whole, or reads before the
// question verb, is one the answer would be shown without: the reading is
// refused, not answered in the kind's own unit.
TEST(AskedUnit, AUnitAskedButNotReadWholeRefusesTheReading) {
  const std::vector<std::string> questions = {
      "A car drives at 20 m/s for 30 s. What distance does it cover in light years?",
      "A 3 kg object moves at 4 m/s. In kJ, what is its kinetic energy?",
      "In kJ, what is the kinetic energy of a 3 kg object moving at 4 m/s?",
  };
  for (const std::string& question : questions) {
    const AskReport report = read_question_report(first(), question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << question;
    EXPECT_EQ(why_refused(report), "unit_not_read") << question;
  }
}

// Words after "in" that are no unit, and a value stated there in its unit,
// ask for none: the answer is the runner's, as before.
TEST(AskedUnit, WhatIsNoUnitAskedLeavesTheAnswerAsItWas) {
  const std::vector<Answered> first_model = {
      {"A 3 kg object moves at 4 m/s. What is its kinetic energy in the garden?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A car moves at 20 m/s. How far does it travel in 30 s?", R"("uniform_motion")", R"({"v":"20 m/s","t":"30 s"})",
       "600.0"},
  };
  expect_answered(first_model);
  for (const Answered& c : first_model)
    EXPECT_EQ(read_question_report(first(), c.question).outcome.find("unit_asked"), nullptr) << c.question;
}

}  // namespace
}  // namespace qo
