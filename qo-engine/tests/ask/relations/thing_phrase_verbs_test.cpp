// A story's thing is told from the verb it does: its phrase ends before the
// verb ("2 kg of oil heats"), whatever the verb's form and spelling, so a
// verb that reads as a quantity's name ("heats" as "heat") leaves the thing
// named, and a default for one body is taken for that body alone. A verb's
// form before the noun modifies it ("Cool water of 2 kg"), and changes no
// value beside it; a verb opening its clause acts on the thing after it
// ("Heat oil of 2 kg"); a unit names no thing ("takes a minute").
#include <gtest/gtest.h>

#include "relation_outcomes.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

constexpr const char* kWater = R"({"m":"2 kg","dT":"10 K"})";
constexpr const char* kRod = R"({"L0":"2 m","dT":"50 K"})";

// A body other than water, however its verb is spelt: water's specific heat
// is not its.
TEST(ThingPhraseVerbs, AThingThatDoesAVerbIsNoOtherBody) {
  expect_refused({
      {"2 kg of oil heats by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of milk heats by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of salt water heats by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of oil warms by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"The oil heats by 10 K. Its mass is 2 kg. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of oil heats by 10 K. How much heat does the oil take?", kWater, R"(needs: ["c"])"},
      {"The temperature of 2 kg of oil changes by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"Heat oil of 2 kg by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      // A verb's form before the noun tells what the water is: no
      // liquid water as the model assumes it, and no value it changes.
      {"Cool water of 2 kg is heated by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"Cooled water of 2 kg is heated by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of warm water is heated by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"2 kg of cooled water is heated by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      {"A 2 kg cooling block is heated by 10 K. How much heat does it take?", kWater, R"(needs: ["c"])"},
      // Right after a value, a word that says a quantity changes is the
      // value's own change, which this relation does not apply.
      {"A 10 K drop occurs in 2 kg of water. How much heat does it take?", kWater, "changing_word_beside_value",
       "drop"},
  });
  expect_refused(
      {
          {"2 m of wire heats by 50 K. What is its expansion?", kRod, R"(needs: ["alpha"])"},
          {"2 m of glass heats by 50 K. What is its expansion?", kRod, R"(needs: ["alpha"])"},
          {"The wire heats by 50 K. Its length is 2 m. What is its expansion?", kRod, R"(needs: ["alpha"])"},
          {"Heat glass of 2 m by 50 K. What is its expansion?", kRod, R"(needs: ["alpha"])"},
          {"2 kg of oil heats and melts. How much heat does it take?", R"({"m":"2 kg"})", R"(needs: ["L"])"},
          {"2 kg of oil melts. How much heat does it take?", R"({"m":"2 kg"})", R"(needs: ["L"])"},
      },
      second_relations_pack());
}

// The body the default is for, in each form of the story's verb, and a
// thing whose verb or modifier no table of the model writes.
TEST(ThingPhraseVerbs, TheBodyADefaultIsForIsReadInEveryFormOfItsVerb) {
  expect_answered({
      {"2 kg of water heats by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"2 kg of water warms by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"2 kg of water warms up by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"2 kg of water is warmed by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"Warm 2 kg of water by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"Heat 2 kg of water by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"How much heat does 2 kg of water take for a temperature change of 10 K?", R"("heating")", kWater, "83720.0"},
      {"What volume do 3 mol of an ideal gas occupy at 100 kPa and 300 K?", R"("ideal_gas")",
       R"({"p":"100 kPa","n":"3 mol","T":"300 K"})", "0.07483016356200001"},
  });
  expect_answered(
      {
          {"2 kg of ice melts. How much heat does it take?", R"("melting_heat")", R"({"m":"2 kg"})", "668000.0"},
          {"2 kg of ice is melting. How much heat does it take?", R"("melting_heat")", R"({"m":"2 kg"})", "668000.0"},
          {"A 2 m steel rod heats by 50 K. What is its expansion?", R"("linear_expansion")", kRod,
           "0.0012000000000000001"},
          // "cooling" says what the fan is, and "fan" is the noun its
          // sentence opens with and states a value of.
          {"A cooling fan draws 0.5 A at 12 V. What is its power?", R"("electric_power")",
           R"({"V":"12 V","I":"0.5 A"})", "6.0"},
          {"How much heat is needed to melt 2 kg of ice without heat loss?", R"("melting_heat")", R"({"m":"2 kg"})",
           "668000.0"},
      },
      second_relations_pack());
}

// A unit names no thing: what is left is the true reason.
TEST(ThingPhraseVerbs, AUnitNamesNoThing) {
  expect_refused({
      {"A car drives at 20 m/s and takes a minute. How far does it travel?", R"({"v":"20 m/s"})", R"(needs: ["t"])"},
      {"A car drives at 20 m/s. How far has it gone an hour after 30 s?", R"({"v":"20 m/s","t":"30 s"})",
       "changing_word_beside_value", "hour"},
      // Two things the story names: the oil its verb's form modifies, and
      // the tank the oil fills.
      {"Warm oil fills a tank. It has a mass of 2 kg and is heated by 10 K. How much heat does it take?", kWater,
       "things_untold", "oil"},
  });
}

}  // namespace
}  // namespace qo
