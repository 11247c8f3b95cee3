// The third relation model's examples asked in words: each is answered by
// its own relation, with the values the reader places and the value its
// generated form computes. The examples are the questions the variant
// tests would rewrite, so one that stops being answered is a loss here
// before it is a silence there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "relation_outcomes.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

// The values were worked by hand from the relations: 2*pi*sqrt(2/9.81) s,
// 9.81*(2/(2*pi))^2 m, sqrt(6.674e-11*5.972e24/7000000) m/s, 6/2 - 1 ohm.
// The table lists the pack's examples in its order, so that an example
// added, dropped or reworded in the pack shows here.
TEST(ThirdModelQuestions, EveryExampleIsAnswered) {
  const std::vector<Answered> examples = {
      {"A block of volume 0.002 m^3 is fully immersed in water. What is the buoyant force on the block?",
       R"("buoyancy")", R"({"V":"0.002 m^3"})", "19.62"},
      {"A 2 m pendulum swings. What is its period?", R"("pendulum_period")", R"({"L":"2 m"})", "2.837006706885775"},
      {"A pendulum has a period of 2 s. What is its length?", R"("pendulum_period")", R"({"T":"2 s"})",
       "0.9939608115313336"},
      {"A 0.5 kg mass hangs on a spring with a spring constant of 80 N/m. What is its period?",
       R"("spring_mass_period")", R"({"m":"0.5 kg","k":"80 N/m"})", "0.4967294132898051"},
      {"A 2 kg mass on a spring has a period of 1 s. What is the spring constant?", R"("spring_mass_period")",
       R"({"T":"1 s","m":"2 kg"})", "78.95683520871486"},
      {"A heater rated 6 V and 2 A runs for 60 s. How much electrical energy does it use?", R"("electrical_energy")",
       R"({"V":"6 V","I":"2 A","t":"60 s"})", "720.0"},
      {"A steady force of 6 N acts on a 2 kg cart for 2 s. What is its speed change?", R"("impulse")",
       R"({"F":"6 N","t":"2 s","m":"2 kg"})", "6.0"},
      {"How much energy is released by burning 0.5 kg of petrol?", R"("combustion_heat")", R"({"m":"0.5 kg"})",
       "23000000.0"},
      {"A satellite moves in a circular orbit of radius 7000000 m. What is its orbital speed?", R"("orbital_speed")",
       R"({"r":"7000000 m"})", "7545.777248614902"},
      {"A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm. What is the current?",
       R"("cell_current")", R"({"R":"2 ohm","r":"1 ohm"})", "0.5"},
      {"A cell with an emf of 6 V and an internal resistance of 1 ohm drives a current of 2 A. What is the external "
       "resistance?",
       R"("cell_current")", R"({"I":"2 A","E":"6 V","r":"1 ohm"})", "2.0"},
      {"A sound travels for 3 s. How far does the sound go?", R"("sound_travel")", R"({"t":"3 s"})", "1029.0"},
      {"A sound travels 1715 m in 5 s. What is the speed of sound?", R"("sound_travel")", R"({"d":"1715 m","t":"5 s"})",
       "343.0"},
  };
  std::vector<std::string> written;
  for (const Relation& relation : third_relations_pack()->relations)
    written.insert(written.end(), relation.examples.begin(), relation.examples.end());
  std::vector<std::string> tabled;
  for (const Answered& example : examples) tabled.push_back(example.question);
  EXPECT_EQ(tabled, written);
  expect_answered(examples, third_relations_pack());
}

// The heat of combustion is held at petrol's only for petrol: another fuel
// named needs its own.
TEST(ThirdModelQuestions, ADefaultHeldForOneFuelIsNoneOfAnother) {
  expect_refused({{"How much energy is released by burning 0.5 kg of oil?", R"({"m":"0.5 kg"})", R"(needs: ["H"])"},
                  {"How much energy is released by burning 0.5 kg of wood?", R"({"m":"0.5 kg"})", R"(needs: ["H"])"}},
                 third_relations_pack());
}

// A label that writes a preposition is asked whole: "heat of combustion" is
// the fuel's H, never the heat the burning releases, which "heat" alone
// names; "change in speed" names dv as "speed change" does.
TEST(ThirdModelQuestions, ALabelWithAPrepositionNamesItsOwnQuantity) {
  struct Case {
    std::string question;
    std::string outcome;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"0.5 kg of petrol is burnt. What is the heat of combustion?", R"("NEEDS_INPUT")", R"("H")"},
      {"0.5 kg of petrol is burnt. What is the heat of combustion of petrol?", R"("NEEDS_INPUT")", R"("H")"},
      {"0.5 kg of petrol is burnt. How much heat is released?", R"("SOLVED")", R"("Q")"},
      {"A steady force of 6 N acts on a 2 kg cart for 2 s. What is its change in speed?", R"("SOLVED")", R"("dv")"},
      {"A force of 6 N acts on a 2 kg cart for 2 s. What is the change in speed of the cart?", R"("SOLVED")",
       R"("dv")"},
  };
  for (const Case& c : cases) {
    const AskReport report = read_question_report(third_relations_pack(), c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), c.outcome) << c.question << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "target"), c.target) << c.question;
  }
}

// The fluid is held to be fresh water and the sound to travel through air:
// another stuff written where the reading takes that default is refused,
// the same stuff or a value stated for the other is read.
TEST(ThirdModelQuestions, ADefaultHeldForOneStuffIsNoneOfAnother) {
  expect_answered(
      {{"A block of volume 0.002 m^3 is fully immersed in the water. What is the buoyant force on the block?",
        R"("buoyancy")", R"({"V":"0.002 m^3"})", "19.62"},
       {"A block of volume 0.002 m^3 is fully immersed in oil of density 800 kg/m^3. What is the buoyant force on "
        "the block?",
        R"("buoyancy")", R"({"rho":"800 kg/m^3","V":"0.002 m^3"})", "15.696000000000002"},
       {"A sound travels for 3 s through the air. How far does it go?", R"("sound_travel")", R"({"t":"3 s"})",
        "1029.0"},
       {"A sound travels for 3 s. How far does the sound go in metres?", R"("sound_travel")", R"({"t":"3 s"})",
        "1029.0"}},
      third_relations_pack());
  for (const char* question : {
           "A block of volume 2 L is fully immersed in oil. What is the buoyant force on the block?",
           "A block of volume 0.002 m^3 is fully immersed in sea water. What is the buoyant force on it?",
           "A block of volume 0.002 m^3 is fully immersed in the sea. What is the buoyant force on the block?",
           "A sound travels for 3 s in water. How far does the sound go?",
       }) {
    const AskReport report = read_question_report(third_relations_pack(), question);
    EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << question;
    EXPECT_NE(std::find(report.doubts.begin(), report.doubts.end(), "assumption_contradicted"), report.doubts.end())
        << question << ": " << joined(report.doubts);
  }
}

}  // namespace
}  // namespace qo
