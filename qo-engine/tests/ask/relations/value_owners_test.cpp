// Whose quantity a stated value fills: a table of values stated in the
// phrases of a story against the givens of the third relation model whose
// defaults are owned by no thing of the story (the mass of the body a
// satellite orbits, the emf of a cell, the speed of sound), and against a
// given of the first model with a role of its own. A value is placed where
// the question says it is that given's, by a role word around it or by its
// thing; another thing's value, or one said of no role, leaves the reading
// refused, and the default is never displaced by it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "relation_outcomes.h"
#include "relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

constexpr const char* kSaidOfOther = "value_said_of_other";

TEST(ValueOwners, TheMassOfTheBodyASatelliteOrbitsIsNoStoryThingsMass) {
  const std::string orbit = R"({"r":"7000000 m"})";
  expect_answered(
      {
          {"A satellite moves in a circular orbit of radius 7000000 m, with M = 6e24 kg. What is its orbital speed?",
           R"("orbital_speed")", R"({"M":"6e24 kg","r":"7000000 m"})", "7563.445926673522"},
      },
      third_relations_pack());
  expect_refused(
      {
          {"A 1200 kg satellite moves in a circular orbit of radius 7000000 m. What is its orbital speed?", orbit,
           kSaidOfOther, "1200 kg"},
          {"A 1200 kg probe orbits at a radius of 7000000 m. What is its orbital speed?", orbit, kSaidOfOther,
           "1200 kg"},
          {"A satellite has a mass of 1200 kg and orbits at a radius of 7000000 m. What is its orbital speed?", orbit,
           kSaidOfOther},
          {"A satellite with m = 1200 kg moves in a circular orbit of radius 7000000 m. What is its orbital speed?",
           orbit, kSaidOfOther},
          // Its symbol names it in its own case alone.
          {"A satellite moves in a circular orbit of radius 7000000 m, with m = 1200 kg. What is its orbital speed?",
           orbit, kSaidOfOther, "1200 kg"},
          // The model names the central body by no word of its own ("planet"
          // of a label would): a planet's mass is said of no role of it.
          {"A planet of mass 6e24 kg holds a satellite in a circular orbit of radius 7000000 m. What is its orbital "
           "speed?",
           orbit, kSaidOfOther},
      },
      third_relations_pack());
}

// The third model with a label that names the central body a planet: a
// planet's mass is then the central body's, and the planet no second thing
// of the story; any other thing's mass is not.
std::shared_ptr<const Pack> with_planet_label() {
  std::string text(third_relations_pack_text());
  const std::string labels = R"("labels": {)";
  text.insert(text.find(labels) + labels.size(), R"("planet mass": ["mass", "central"], )");
  static const std::shared_ptr<const Pack> pack = relation_model_load(text, "kinesis with a planet");
  return pack;
}

TEST(ValueOwners, ALabelThatNamesTheCentralBodyNamesItsMass) {
  const std::string orbit = R"({"r":"7000000 m"})";
  expect_answered({{"A planet of mass 6e24 kg holds a satellite in a circular orbit of radius 7000000 m. What is its "
                    "orbital speed?",
                    R"("orbital_speed")", R"({"M":"6e24 kg","r":"7000000 m"})", "7563.445926673522"}},
                  with_planet_label());
  expect_refused(
      {
          {"A 1200 kg satellite orbits a planet in a circular orbit of radius 7000000 m. What is its orbital speed?",
           orbit, kSaidOfOther, "1200 kg"},
          {"The planet's 1200 kg probe moves in a circular orbit of radius 7000000 m. What is its orbital speed?",
           orbit, kSaidOfOther, "1200 kg"},
      },
      with_planet_label());
}

TEST(ValueOwners, TheEmfOfACellIsTakenWhereAWordNamesIt) {
  expect_answered(
      {
          {"The cell's emf is 1.2 V. It has an internal resistance of 1 ohm and an external resistance of 2 ohm. What "
           "is the current?",
           R"("cell_current")", R"({"E":"1.2 V","R":"2 ohm","r":"1 ohm"})", "0.39999999999999997"},
          {"A cell with an electromotive force of 9 V has an internal resistance of 1 ohm and an external resistance "
           "of 2 ohm. What is the current?",
           R"("cell_current")", R"({"E":"9 V","R":"2 ohm","r":"1 ohm"})", "3.0"},
          {"A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm, and its emf is 3 V. What "
           "is the current?",
           R"("cell_current")", R"({"E":"3 V","R":"2 ohm","r":"1 ohm"})", "1.0"},
      },
      third_relations_pack());
  // The voltage across a working cell is no emf.
  expect_refused({{"A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm, with 1.2 V across "
                   "the cell. What is the current?",
                   R"({"R":"2 ohm","r":"1 ohm"})", kSaidOfOther, "1.2 V"}},
                 third_relations_pack());
}

TEST(ValueOwners, TheSpeedOfSoundIsASoundsSpeed) {
  expect_answered(
      {
          {"A sound travels at 1500 m/s for 0.4 s. How far does the sound go?", R"("sound_travel")",
           R"({"v":"1500 m/s","t":"0.4 s"})", "600.0"},
          {"A sound travels for 3 s at 330 m/s. How far does the sound go?", R"("sound_travel")",
           R"({"v":"330 m/s","t":"3 s"})", "990.0"},
          {"The speed of sound is 330 m/s. A sound travels for 3 s. How far does the sound go?", R"("sound_travel")",
           R"({"v":"330 m/s","t":"3 s"})", "990.0"},
          {"A sound travels for 3 s with v = 330 m/s. How far does the sound go?", R"("sound_travel")",
           R"({"v":"330 m/s","t":"3 s"})", "990.0"},
      },
      third_relations_pack());
  expect_refused({{"A sound from a car moving at 20 m/s travels for 3 s. How far does the sound go?", R"({"t":"3 s"})",
                   kSaidOfOther, "20 m/s"}},
                 third_relations_pack());
}

// Gravity has a role of its own: a body's acceleration is none of it.
TEST(ValueOwners, GravityIsTakenWhereAWordNamesIt) {
  expect_answered({{"A 2 m pendulum swings with g = 1.62 m/s^2. What is its period?", R"("pendulum_period")",
                    R"({"L":"2 m","g":"1.62 m/s^2"})", "6.981317007977318"}},
                  third_relations_pack());
  expect_refused({{"A 2 m pendulum swings in a lift accelerating at 2 m/s^2. What is its period?", R"({"L":"2 m"})",
                   kSaidOfOther}},
                 third_relations_pack());
  expect_refused(
      {{"What is the weight of a 2 kg body accelerating at 3 m/s^2?", R"({"m":"2 kg"})", kSaidOfOther, "3 m/s^2"}});
}

// A default with a plain role is displaced as before by a value of its
// dimension; a value of the thing a clause of the description names besides
// its owner ("the fluid the body displaces") fills it no more, though the
// volume of a body fully immersed is that of the fluid it displaces.
TEST(ValueOwners, APlainDefaultTakesAValueAndAClausesThingDoesNot) {
  expect_answered({{"A block of volume 0.002 m^3 is fully immersed in oil of density 800 kg/m^3. What is the "
                    "buoyant force on the block?",
                    R"("buoyancy")", R"({"rho":"800 kg/m^3","V":"0.002 m^3"})", "15.696000000000002"}},
                  third_relations_pack());
  expect_refused({{"A 0.002 m^3 body is fully immersed in water. What is the buoyant force on it?", "{}", kSaidOfOther,
                   "0.002 m^3"}},
                 third_relations_pack());
}

}  // namespace
}  // namespace qo
