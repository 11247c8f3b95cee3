// The second relation model as the runner reads it: each relation, given
// values that satisfy it, gives back every one of its quantities from the
// others, so a form written wrong in the pack shows as the value it gets
// wrong; and a default stands in where its quantity is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qo/pack/runner.h"
#include "satisfied_relations.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// 12 mA and 4 cm^2 hold the forms to the units they convert, not only to the
// kinds' own.
TEST(SecondRelationModel, EveryQuantityComesBackFromTheOthers) {
  const std::vector<Satisfied> relations = {
      {"mechanical_power", {{"P", "30 W", 30}, {"W", "0.6 kJ", 600}, {"t", "20 s", 20}}},
      {"electric_power", {{"P", "0.144 W", 0.144}, {"V", "12 V", 12}, {"I", "12 mA", 0.012}}},
      {"charge_carried", {{"Q", "60 C", 60}, {"I", "2 A", 2}, {"t", "0.5 min", 30}}},
      {"pressure", {{"p", "5 kPa", 5000}, {"F", "2 N", 2}, {"A", "4 cm^2", 0.0004}}},
      {"wave_speed", {{"v", "10 m/s", 10}, {"f", "5 Hz", 5}, {"lam", "2 m", 2}}},
      {"momentum", {{"p", "6 kg*m/s", 6}, {"m", "3 kg", 3}, {"v", "2 m/s", 2}}},
      {"work_done", {{"W", "200 J", 200}, {"F", "50 N", 50}, {"d", "4 m", 4}}},
      {"hookes_law", {{"F", "20 N", 20}, {"k", "200 N/m", 200}, {"x", "10 cm", 0.1}}},
      {"melting_heat", {{"Q", "668 kJ", 668000}, {"m", "2 kg", 2}, {"L", "334000 J/kg", 334000}}},
      {"linear_expansion",
       {{"dL", "1.2 mm", 0.0012}, {"alpha", "0.000012 1/K", 0.000012}, {"L0", "2 m", 2}, {"dT", "50 K", 50}}},
      {"potential_energy", {{"E", "58.86 J", 58.86}, {"m", "2 kg", 2}, {"g", "9.81 m/s^2", 9.81}, {"h", "3 m", 3}}},
  };
  expect_each_quantity_from_the_others(*second_relations_pack(), relations);
}

// A temperature change in degrees Celsius is as many kelvins: no offset is
// added to a difference.
TEST(SecondRelationModel, DefaultsStandInAndADifferenceTakesNoOffset) {
  struct Case {
    std::string key;
    std::vector<NamedInput> inputs;
    double value;
  };
  const std::vector<Case> cases = {
      {"melting_heat", {{"m", InputValue("2 kg")}}, 668000},
      {"linear_expansion", {{"L0", InputValue("2 m")}, {"dT", InputValue("50 K")}}, 0.0012},
      {"linear_expansion", {{"L0", InputValue("2 m")}, {"dT", InputValue("50 \u00b0C")}}, 0.0012},
      {"potential_energy", {{"m", InputValue("2 kg")}, {"h", InputValue("3 m")}}, 58.86},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(*second_relations_pack(), c.key, c.inputs, {});
    ASSERT_EQ(outcome_code_text(outcome.code), "SOLVED") << c.key << ": " << outcome.message;
    ASSERT_TRUE(outcome.value.has_value()) << c.key;
    EXPECT_NEAR(*outcome.value, c.value, 1e-12 * c.value) << c.key;
  }
}

}  // namespace
}  // namespace qo
