// Questions in words asked of the second relation model, each with the
// outcome its words and the reader's rules call for, written before the
// reader was run on them. A rule of the relation route that holds only on
// the model it was written against fails here: a story of two things, a
// count of the thing, a state read as a change, a condition read in part,
// a story verb the model does not write, a sign with one side.
//
// An answer must come out exactly so: its relation, the values as the
// reader places them and the value computed. A refusal must not be solved,
// and where a row names it, must say why first: a doubt's id, or the
// quantities a reading still needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// A refusal either way: no relation reads the question, or one reads it
// and is left in doubt.
constexpr const char* kRefused = "REFUSED";
constexpr const char* kAnyWhy = "any";

struct Row {
  std::string question;
  std::string outcome;     // "SOLVED", "NEEDS_INPUT", "OUT_OF_SCOPE" or kRefused
  std::string capability;  // JSON, of an answer
  std::string inputs;      // JSON, of an answer
  std::string value;       // JSON of answer.value, of an answer
  std::string why;         // of a refusal: a doubt's id, "needs: [...]" or kAnyWhy
};

Row answered(std::string question, const std::string& key, std::string inputs, std::string value) {
  return {std::move(question), "SOLVED", "\"" + key + "\"", std::move(inputs), std::move(value), {}};
}

Row refused(std::string question, std::string outcome, std::string why = kAnyWhy) {
  return {std::move(question), std::move(outcome), {}, {}, {}, std::move(why)};
}

void expect_answer(const Row& row, const AskReport& report) {
  EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << row.question << ": " << joined(report.doubts);
  EXPECT_EQ(member(report.outcome, "capability"), row.capability) << row.question;
  EXPECT_EQ(member(report.outcome, "inputs"), row.inputs) << row.question;
  const Json* answer = report.outcome.find("answer");
  EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), row.value) << row.question;
}

void expect_refusal(const Row& row, const AskReport& report) {
  const std::string outcome = member(report.outcome, "outcome");
  EXPECT_NE(outcome, R"("SOLVED")") << row.question << ": " << member(report.outcome, "inputs");
  if (row.outcome != kRefused) {
    EXPECT_EQ(outcome, "\"" + row.outcome + "\"") << row.question;
  }
  if (row.why != kAnyWhy) {
    EXPECT_EQ(why_refused(report), row.why) << row.question;
  }
}

void expect_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const AskReport report = read_question_report(second_relations_pack(), row.question);
    if (row.outcome == "SOLVED") {
      expect_answer(row, report);
    } else {
      expect_refusal(row, report);
    }
  }
}

const std::string kSteelRod = R"({"L0":"2 m","dT":"50 K"})";
const std::string kSteelRodExpansion = "0.0012000000000000001";  // 0.000012 1/K * 2 m * 50 K

// Each relation's example, plain rewordings of it, every label phrase and
// units with SI prefixes; and the refusals any relation route words: an
// unsupported wording, a number no quantity takes, a quantity still needed,
// a situation not stated.
TEST(SecondModelQuestions, DocumentedShapes) {
  expect_rows({
      answered("A motor does 600 J of work in 20 s. What is its power?", "mechanical_power",
               R"({"W":"600 J","t":"20 s"})", "30.0"),
      answered("What is the power of a motor that does 12 kJ of work in 1 min?", "mechanical_power",
               R"({"W":"12 kJ","t":"1 min"})", "200.0"),
      answered("A lamp draws 0.5 A at 12 V. What is its electric power?", "electric_power",
               R"({"V":"12 V","I":"0.5 A"})", "6.0"),
      answered("A lamp draws 500 mA at 12 V. What is its power?", "electric_power", R"({"V":"12 V","I":"500 mA"})",
               "6.0"),
      answered("What current does a 60 W lamp draw at 12 V?", "electric_power", R"({"P":"60 W","V":"12 V"})", "5.0"),
      answered("A current of 2 A is switched on for 30 s. How much charge does it carry?", "charge_carried",
               R"({"I":"2 A","t":"30 s"})", "60.0"),
      answered("What is the charge carried by a current of 250 mA in 40 s?", "charge_carried",
               R"({"I":"250 mA","t":"40 s"})", "10.0"),
      answered("A force of 600 N presses on an area of 2 m^2. What is the pressure?", "pressure",
               R"({"F":"600 N","A":"2 m^2"})", "300.0"),
      answered("A force of 3 kN acts on an area of 0.5 m^2. What is the pressure?", "pressure",
               R"({"F":"3 kN","A":"0.5 m^2"})", "6000.0"),
      answered("A force of 20 N gives a pressure of 400 Pa. What is the area?", "pressure",
               R"({"p":"400 Pa","F":"20 N"})", "0.05"),
      answered("A wave has a frequency of 5 Hz and a wavelength of 2 m. What is its speed?", "wave_speed",
               R"({"f":"5 Hz","lam":"2 m"})", "10.0"),
      answered("A wave has a frequency of 2 kHz and a speed of 340 m/s. What is its wavelength?", "wave_speed",
               R"({"v":"340 m/s","f":"2 kHz"})", "0.17"),
      answered("A 3 kg cart moves at 2 m/s. What is its momentum?", "momentum", R"({"m":"3 kg","v":"2 m/s"})", "6.0"),
      answered("What is the momentum of a 1500 kg car moving at 20 m/s?", "momentum", R"({"m":"1500 kg","v":"20 m/s"})",
               "30000.0"),
      answered("A cart has a momentum of 12 kg*m/s and a mass of 4 kg. What is its velocity?", "momentum",
               R"({"p":"12 kg*m/s","m":"4 kg"})", "3.0"),
      // Units written apart multiply, as students write them.
      answered("A cart has a momentum of 12 kg m/s and a mass of 4 kg. What is its velocity?", "momentum",
               R"({"p":"12 kg*m/s","m":"4 kg"})", "3.0"),
      answered("A force of 50 N moves a box 4 m. How much work is done?", "work_done", R"({"F":"50 N","d":"4 m"})",
               "200.0"),
      answered("A force of 2 kN moves a box 150 cm. What is the work done?", "work_done",
               R"({"F":"2 kN","d":"150 cm"})", "3000.0"),
      answered("A spring with a spring constant of 200 N/m is stretched by 0.1 m. What force stretches it?",
               "hookes_law", R"({"k":"200 N/m","x":"0.1 m"})", "20.0"),
      answered("A spring with a spring constant of 400 N/m is stretched by 5 cm. What is the force?", "hookes_law",
               R"({"k":"400 N/m","x":"5 cm"})", "20.0"),
      answered("A force of 6 N gives a spring an extension of 3 cm. What is its spring constant?", "hookes_law",
               R"({"F":"6 N","x":"3 cm"})", "200.0"),
      answered("How much heat is needed to melt 2 kg of ice?", "melting_heat", R"({"m":"2 kg"})", "668000.0"),
      answered("How much heat is needed to melt 500 g of ice?", "melting_heat", R"({"m":"500 g"})", "167000.0"),
      answered("2 kg of wax is melted with 400 kJ of heat. What is its specific latent heat?", "melting_heat",
               R"({"Q":"400 kJ","m":"2 kg"})", "200000.0"),
      // The thing's phrase ends at its verb: "wax" of "wax melts", whatever
      // the verb's form.
      answered("2 kg of wax melts with 400 kJ of heat. What is its specific latent heat?", "melting_heat",
               R"({"Q":"400 kJ","m":"2 kg"})", "200000.0"),
      answered("A 2 m steel rod is heated by 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("A 2 kg box is lifted 3 m. What is its potential energy?", "potential_energy",
               R"({"m":"2 kg","h":"3 m"})", "58.86"),
      answered("What is the potential energy of a 4 kg box lifted to a height of 2 m?", "potential_energy",
               R"({"m":"4 kg","h":"2 m"})", "78.48"),
      refused("What is the average power of a motor that does 600 J of work in 20 s?", "NEEDS_INPUT",
              "wording_not_read"),
      // The 3 kg is the asked mass: no quantity is left for it.
      refused("A 3 kg cart moves at 2 m/s. What is its mass?", "OUT_OF_SCOPE"),
      refused("A force of 50 N moves a box. How much work is done?", "NEEDS_INPUT", R"(needs: ["d"])"),
      // Wax is no ice: the specific latent heat of ice is not its.
      refused("How much heat is needed to melt 2 kg of wax?", "NEEDS_INPUT", R"(needs: ["L"])"),
      // Heat to melt, or to warm? Nothing says the ice melts.
      refused("How much heat does 2 kg of ice need?", "NEEDS_INPUT", "situation_unstated"),
  });
}

// A relation reads one thing. A count of it ("two", "both", "a pair of", "a
// dozen", "a team of four", "two such", "of the two", "five of them") or a
// plural pronoun asked where the values are stated for one asks about
// several, which no relation reads. "each", "one" and "single" before a
// singular thing count one, and "of each" or "of one of them" asks about
// one; a value with a unit before a plural ("20 kg of bricks") is no count.
TEST(SecondModelQuestions, CountsOfTheThing) {
  const std::string cart = R"({"m":"2 kg","v":"3 m/s"})";
  const std::string carts = R"({"m":"3 kg","v":"2 m/s"})";
  const std::string lamp = R"({"V":"12 V","I":"0.5 A"})";
  expect_rows({
      refused("Two 3 kg carts move at 2 m/s. What is their momentum?", "NEEDS_INPUT"),
      refused("What is the momentum of two 1500 kg cars moving at 20 m/s?", "NEEDS_INPUT"),
      refused("A spring with a spring constant of 200 N/m is stretched by 0.1 m. What force stretches both springs?",
              "NEEDS_INPUT"),
      refused("A pair of 2 kg boxes is lifted 3 m. What is their potential energy?", "NEEDS_INPUT"),
      refused("A dozen 2 kg boxes are lifted 3 m. What is their potential energy?", "NEEDS_INPUT"),
      refused("A team of four 70 kg workers is lifted 10 m. What is their potential energy?", "NEEDS_INPUT"),
      refused("A 2 kg cart moves at 3 m/s. What is the momentum of two such carts?", "NEEDS_INPUT"),
      refused("A 2 kg cart moves at 3 m/s. What is the momentum of the two?", "NEEDS_INPUT"),
      refused("A 2 kg cart moves at 3 m/s. What is the momentum of five of them?", "NEEDS_INPUT"),
      refused("A 2 kg cart moves at 3 m/s. What is their momentum?", "NEEDS_INPUT"),
      refused("Two lamps each draw 0.5 A at 12 V. What is their electric power?", "NEEDS_INPUT"),
      refused("Three 2 m steel rods are heated by 50 K. What is their expansion?", "NEEDS_INPUT"),
      answered("One 2 kg cart moves at 3 m/s. What is its momentum?", "momentum", cart, "6.0"),
      answered("A single 2 kg cart moves at 3 m/s. What is its momentum?", "momentum", cart, "6.0"),
      answered("Each 2 kg cart moves at 3 m/s. What is the momentum of each cart?", "momentum", cart, "6.0"),
      answered("Two 3 kg carts move at 2 m/s. What is the momentum of each?", "momentum", carts, "6.0"),
      answered("Two 3 kg carts move at 2 m/s. What is the momentum of one of them?", "momentum", carts, "6.0"),
      answered("Two lamps each draw 0.5 A at 12 V. What is the electric power of each?", "electric_power", lamp, "6.0"),
      answered("20 kg of bricks is lifted 3 m. What is the potential energy of the bricks?", "potential_energy",
               R"({"m":"20 kg","h":"3 m"})", "588.6"),
  });
}

// A possessive names a thing as "a box of" does: a box's mass and a cart's
// speed are two things' values. One thing named so, or named again by "its"
// or by the possessive of the asked quantity, is the one the relation
// reads; a possessive before a quantity that has a default of its own ("the
// planet's gravity") or inside a name the model writes ("Hooke's law")
// names none. A default for one body is taken for a thing whose noun has
// words after it only where those are the body's or the relation's own: an
// ice bag is no ice, a steel bridge no steel rod, while the relation writes
// "sample".
TEST(SecondModelQuestions, AThingNamedAnotherWay) {
  expect_rows({
      refused("A box's mass is 2 kg. A cart's speed is 3 m/s. What is the momentum?", "NEEDS_INPUT", "things_untold"),
      refused("A lamp's current is 0.5 A. A motor's voltage is 12 V. What is the electric power?", "NEEDS_INPUT",
              "things_untold"),
      answered("The motor's power is 500 W. How much work does it do in 60 s?", "mechanical_power",
               R"({"P":"500 W","t":"60 s"})", "30000.0"),
      answered("A lamp's current is 0.5 A and its voltage is 12 V. What is its electric power?", "electric_power",
               R"({"V":"12 V","I":"0.5 A"})", "6.0"),
      answered("A 3 kg cart moves at 2 m/s. What is the cart's momentum?", "momentum", R"({"m":"3 kg","v":"2 m/s"})",
               "6.0"),
      answered("A 2 kg box is lifted 3 m where the planet's gravity is 3.5 m/s^2. What is its potential energy?",
               "potential_energy", R"({"m":"2 kg","g":"3.5 m/s^2","h":"3 m"})", "21.0"),
      answered("A force of 20 N stretches a spring by 0.1 m. By Hooke's law, what is its spring constant?",
               "hookes_law", R"({"F":"20 N","x":"0.1 m"})", "200.0"),
      refused("A 2 kg ice bag melts. How much heat is needed?", "NEEDS_INPUT", R"(needs: ["L"])"),
      answered("A 2 kg ice sample melts. How much heat is needed?", "melting_heat", R"({"m":"2 kg"})", "668000.0"),
      refused("A 50 m steel bridge is heated by 20 K. What is its expansion?", "NEEDS_INPUT", R"(needs: ["alpha"])"),
  });
}

// A temperature change is read from a value only where the words say it
// is one: a change word beside it, "by" or "through" before it, its own
// label, its symbol assigned, or right after the body a heating verb acts
// on. A temperature the rod is at, starts from or is heated to is a state,
// which the change is not.
TEST(SecondModelQuestions, AValueInItsRole) {
  const std::string rod_celsius = "{\"L0\":\"2 m\",\"dT\":\"50 \u00b0C\"}";
  expect_rows({
      refused("A 2 m steel rod is heated to 70 \u00b0C. What is its expansion?", "NEEDS_INPUT"),
      refused("A 2 m steel rod is heated from 20 \u00b0C. What is its expansion?", "NEEDS_INPUT"),
      refused("A 2 m steel rod at 10 \u00b0C is heated. What is its expansion?", "NEEDS_INPUT"),
      refused("A 2 m steel rod is now 40 \u00b0C. What is its expansion?", "NEEDS_INPUT"),
      refused("A 2 m steel rod is heated to reach 40 \u00b0C. What is its expansion?", "NEEDS_INPUT"),
      answered("A 2 m steel rod has a temperature rise of 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("The temperature of a 2 m steel rod is raised 50 \u00b0C. What is its expansion?", "linear_expansion",
               rod_celsius, kSteelRodExpansion),
      answered("A 2 m steel rod is heated through 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("A 2 m steel rod is heated, dT = 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("Heat a 2 m steel rod 50 K. What is its expansion?", "linear_expansion", kSteelRod, kSteelRodExpansion),
      answered("The temperature change of a 2 m steel rod is 50 K. What is its expansion?", "linear_expansion",
               kSteelRod, kSteelRodExpansion),
  });
}

// A condition is read whole. "on Mars" sets Mars's gravity, and "Mars"
// written outside that phrase ("the surface of Mars", "Mars's surface",
// "on the way to Mars") leaves the Earth's default in doubt; so does
// "mains" outside "from the mains", and "elastic limit" outside "beyond the
// elastic limit", which Hooke's law excludes. The words an assumption
// negates ("heat loss" of "no heat loss") written without the negation
// doubt, while the assumption written whole and a positive assumption
// restated ("a steady current") are read.
TEST(SecondModelQuestions, ConditionsReadWhole) {
  expect_rows({
      answered("A 2 kg box is lifted 2 m on Mars. What is its potential energy?", "potential_energy",
               R"({"m":"2 kg","g":"3.71 m/s^2","h":"2 m"})", "14.84"),
      refused("A 2 kg box is lifted 2 m on the surface of Mars. What is its potential energy?", "NEEDS_INPUT"),
      refused("A 2 kg box is lifted 2 m on Mars's surface. What is its potential energy?", "NEEDS_INPUT"),
      refused("A 2 kg box is lifted 2 m on the way to Mars. What is its potential energy?", "NEEDS_INPUT"),
      answered("A lamp draws 0.25 A from the mains. What is its electric power?", "electric_power",
               R"({"V":"230.0 V","I":"0.25 A"})", "57.5"),
      refused("A mains lamp draws 0.25 A. What is its electric power?", "NEEDS_INPUT"),
      refused("A spring with a spring constant of 200 N/m is stretched by 0.3 m beyond the elastic limit. What force "
              "stretches it?",
              "OUT_OF_SCOPE"),
      refused("A spring with a spring constant of 200 N/m is stretched by 0.3 m beyond its elastic limit. What force "
              "stretches it?",
              "NEEDS_INPUT"),
      refused("A spring with a spring constant of 200 N/m is stretched by 0.3 m, past its limit. What force stretches "
              "it?",
              "NEEDS_INPUT"),
      refused("2 kg of ice melts with some heat loss. How much heat is needed?", "NEEDS_INPUT"),
      refused("How much heat is needed to melt 2 kg of ice with heat loss?", "NEEDS_INPUT"),
      answered("How much heat is needed to melt 2 kg of ice with no heat loss?", "melting_heat", R"({"m":"2 kg"})",
               "668000.0"),
      answered("A steady current of 2 A is switched on for 30 s. How much charge does it carry?", "charge_carried",
               R"({"I":"2 A","t":"30 s"})", "60.0"),
      answered("A force of 50 N acts along the direction of motion and moves a box 4 m. How much work is done?",
               "work_done", R"({"F":"50 N","d":"4 m"})", "200.0"),
  });
}

// Verbs that tell a physical story and change no value are known on any
// model, though this one's texts never write them; "cools" is a decrease,
// which an expansion does not read.
TEST(SecondModelQuestions, StoryWordsKnownOnAnyModel) {
  const std::string charge = R"({"I":"3 A","t":"20 s"})";
  expect_rows({
      answered("A current of 3 A flows for 20 s. What is the charge?", "charge_carried", charge, "60.0"),
      answered("A current of 3 A passes through a lamp for 20 s. What is the charge?", "charge_carried", charge,
               "60.0"),
      answered("A motor runs at 500 W for 60 s. How much work is done?", "mechanical_power",
               R"({"P":"500 W","t":"60 s"})", "30000.0"),
      answered("A force of 30 N pulls a box 5 m. How much work is done?", "work_done", R"({"F":"30 N","d":"5 m"})",
               "150.0"),
      answered("A force of 40 N pushes a box 3 m. What is the work done?", "work_done", R"({"F":"40 N","d":"3 m"})",
               "120.0"),
      answered("A 2 m steel rod warms by 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("A 2 m steel rod heats up by 50 K. What is its expansion?", "linear_expansion", kSteelRod,
               kSteelRodExpansion),
      answered("A current of 2 A flows through a lamp at 12 V. What is its electric power?", "electric_power",
               R"({"V":"12 V","I":"2 A"})", "24.0"),
      refused("A 2 m steel rod cools by 50 K. What is its expansion?", "NEEDS_INPUT"),
  });
}

// A sign or a mark with nothing on one side of it may have lost a term:
// after a value it is refused, while one with no value on its left says
// nothing of any.
TEST(SecondModelQuestions, EveryMarkHasBothSides) {
  expect_rows({
      answered("A motor does 600 J of work in 20 s. What is its power? -", "mechanical_power",
               R"({"W":"600 J","t":"20 s"})", "30.0"),
      answered("A lamp draws 0.5 A at 12 V. What is its electric power? +", "electric_power",
               R"({"V":"12 V","I":"0.5 A"})", "6.0"),
      refused("What is the power of a motor that does 600 J of work in 20 s +", kRefused),
      refused("A 3 kg cart moves at 2 m/s *. What is its momentum?", kRefused),
      refused("What is the momentum of a 3 kg cart moving at 2 m/s -", kRefused),
  });
}

}  // namespace
}  // namespace qo
