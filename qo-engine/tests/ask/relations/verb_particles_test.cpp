// Stories whose verb has a particle, on both relation test models: a
// relation applies the verb phrase where its examples write it or a verb of
// the same sense and direction ("heats up" of "warms", "goes up" of "is
// lifted"), and otherwise the particle is doubted as a word that changes
// the value; "down" and "off" never pass for "up" and "on".
#include <gtest/gtest.h>

#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

constexpr const char* kWater = R"({"m":"2 kg","dT":"10 K"})";
constexpr const char* kRod = R"({"L0":"2 m","dT":"50 K"})";
constexpr const char* kBox = R"({"m":"2 kg","h":"3 m"})";
constexpr const char* kCurrent = R"({"I":"2 A","t":"30 s"})";

// The heating relation's example: "How much heat warms 2 kg of water by 10
// K?".
TEST(VerbParticles, HeatingReadsAParticleOfItsVerbsSenseAndDirection) {
  expect_answered({
      {"2 kg of water heats up by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"2 kg of water is warmed up by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
      {"2 kg of water is heated up by 10 K. How much heat does it take?", R"("heating")", kWater, "83720.0"},
  });
  expect_refused({
      {"2 kg of water is heated down by 10 K. How much heat does it take?", kWater, "changing_word_beside_value",
       "down"},
      // "up to" tells the state the value is, as before.
      {"2 kg of water heats up to 10 K. How much heat does it take?", kWater, "changing_word_beside_value", "up"},
  });
}

// The second model's examples: "A 2 m steel rod is heated by 50 K.", "A 2 kg
// box is lifted 3 m.", "A current of 2 A is switched on for 30 s.".
TEST(VerbParticles, TheSecondModelReadsAParticleOfItsVerbsSenseAndDirection) {
  const auto pack = second_relations_pack();
  expect_answered(
      {
          {"A 2 m steel rod warms up by 50 K. What is its expansion?", R"("linear_expansion")", kRod,
           "0.0012000000000000001"},
          {"A 2 kg box goes up 3 m. What is its potential energy?", R"("potential_energy")", kBox, "58.86"},
          {"A 2 kg box moves up by 3 m. What is its potential energy?", R"("potential_energy")", kBox, "58.86"},
          {"A 2 kg box is lifted up 3 m. What is its potential energy?", R"("potential_energy")", kBox, "58.86"},
          // After the value, the particle is its verb's as before it.
          {"A 2 kg box goes 3 m up. What is its potential energy?", R"("potential_energy")", kBox, "58.86"},
          {"A current of 2 A is turned on for 30 s. How much charge does it carry?", R"("charge_carried")", kCurrent,
           "60.0"},
      },
      pack);
  expect_refused(
      {
          {"A 2 m steel rod heats down by 50 K. What is its expansion?", kRod, "changing_word_beside_value", "down"},
          {"A 2 m steel rod cools down by 50 K. What is its expansion?", kRod, "changing_word_beside_value", "down"},
          {"A 2 kg box goes down 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box slides down 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box is moved down 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box goes down by 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box is lifted down 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box goes 3 m down. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A 2 kg box goes up to 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "up"},
          // A particle after a word of no verb's class is told by no example.
          {"A 2 kg box is let down 3 m. What is its potential energy?", kBox, "changing_word_beside_value", "down"},
          {"A force of 30 N pulls a box up 5 m. How much work is done?", R"({"F":"30 N","d":"5 m"})",
           "changing_word_beside_value", "up"},
          {"A current of 2 A is switched off for 30 s. How much charge does it carry?", kCurrent,
           "changing_word_beside_value", "off"},
          {"A current of 2 A is turned off for 30 s. How much charge does it carry?", kCurrent,
           "changing_word_beside_value", "off"},
          {"A current of 2 A is switched up for 30 s. How much charge does it carry?", kCurrent,
           "changing_word_beside_value", "up"},
      },
      pack);
}

}  // namespace
}  // namespace qo
