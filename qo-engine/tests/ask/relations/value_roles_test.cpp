// A value placed into a quantity whose kind is a difference, a temperature
// change or a spring's extension, is read as a change only where its words
// say so: "by" or "through" before it, a change word beside it or naming
// it, the quantity's own label, description or symbol naming it, or a verb
// that heats or stretches right before it or before the body it acts on. A
// temperature a body is at, starts from or is brought to, or a length a
// spring is stretched to, is a state, which leaves every reading that takes
// it for the change in doubt; a value of any other kind is read as before,
// a change among them but where a label of the model names the quantity's
// own difference (a gas's temperature beside a temperature change).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/pack/pack.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// What the words say of the question's last value, the temperature.
struct Role {
  bool change;
  bool named;
  std::string assigned = {};
};

Role last_role(const std::string& question) {
  const std::shared_ptr<const Pack> pack = relations_pack();
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  const QuestionAnalysis a = analyse_question(*pack, *ask_index_get(pack), read);
  EXPECT_FALSE(a.facts.roles.empty()) << question;
  if (a.facts.roles.empty()) return {false, false};
  const ValueRole& role = a.facts.roles.back();
  return {role.change, role.named, std::string(role.assigned)};
}

TEST(ValueRoles, TheWordsAroundAValueSayWhetherItIsAChange) {
  struct Case {
    const char* question;
    bool change;
    bool named;
  };
  const Case cases[] = {
      // A change, whatever quantity the value fills.
      {"How much heat warms 2 kg of water by 10 K?", true, false},
      {"A 2 m rod is heated through 50 K.", true, true},
      {"2 kg of water has a temperature rise of 10 K.", true, true},
      {"The temperature of 2 kg of water is raised 10 \u00b0C.", true, true},
      {"The temperature of 2 kg of water rises 10 K.", true, true},
      {"The temperature change of 2 kg of water is 10 K.", true, true},
      {"The change in temperature of 2 kg of water is 10 K.", true, true},
      {"How much heat does 2 kg of water need for a 10 K rise?", true, false},
      {"How much heat is needed to warm 2 kg of water 10 K?", true, true},
      {"How much heat is needed to warm up 2 kg of water 10 K?", true, true},
      {"Heat a 2 m steel rod 50 K.", true, true},
      {"How much heat is needed to raise the temperature of 2 kg of water 5 K?", true, true},
      {"2 kg of water is heated 10 K.", true, true},
      // Named, by the quantity only where a reading's own label,
      // description or symbol is the name.
      {"The temperature of 2 kg of water is 40 \u00b0C.", false, true},
      // A state: what stands between the value and its words names none.
      {"How much heat is needed to warm up 2 kg of water to 40 \u00b0C?", false, false},
      {"How much heat is needed to warm up 2 kg of water from 20 \u00b0C?", false, false},
      {"How much heat is needed to warm 2 kg of water at 10 \u00b0C?", false, false},
      {"The temperature of 2 kg of water rises to 40 \u00b0C.", false, false},
      {"How much heat is needed to raise the temperature of 2 kg of water to 40 \u00b0C?", false, false},
      {"How much heat warms 2 kg of water, 10 K?", false, false},
      // A state: a word close before the value says what the quantity is
      // then.
      {"2 kg of water is now 20 \u00b0C.", false, false},
      {"How much heat is needed to heat 2 kg of water to reach 40 \u00b0C?", false, false},
      {"2 kg of water is heated now 50 K.", false, false},
      {"2 kg of water is heated, reaching 50 K.", false, false},
      // A state: no verb acts on the body before the value, but a noun
      // that may be one.
      {"What heat gets 2 kg of water 40 \u00b0C?", false, true},
      {"What heat change makes 2 kg of water 40 \u00b0C?", false, true},
      // A state: the value says what the word after it is.
      {"How much heat does a kettle of 20 \u00b0C water need?", false, false},
      {"How much heat gives 2 kg of water a temperature change of the 20 \u00b0C water?", false, false},
      {"How much heat is needed to warm 2 kg of water in a 20 \u00b0C room?", false, false},
  };
  for (const Case& c : cases) {
    const Role role = last_role(c.question);
    EXPECT_EQ(role.change, c.change) << c.question;
    EXPECT_EQ(role.named, c.named) << c.question;
  }
}

// "=" or ":" assigns the value to the word before it, which names a
// quantity only where it is that quantity's symbol.
TEST(ValueRoles, AnAssignedValueNamesItsWord) {
  EXPECT_EQ(last_role("2 kg of water is heated, dT = 10 K.").assigned, "dT");
  EXPECT_EQ(last_role("2 kg of water is heated, dT: 10 K.").assigned, "dT");
  EXPECT_EQ(last_role("The temperature change of 2 kg of water is 10 K.").assigned, "");
}

// A verb that changes a length or a size, in each of its forms, says that
// the value right after it, or after the body it acts on, is how much it
// changed, and so does one that raises a body; a verb that changes
// neither, or lowers the body, says nothing of the value.
TEST(ValueRoles, AVerbThatChangesALengthMakesTheValueAfterItAChange) {
  const char* const forms[] = {"stretch",    "stretches",   "stretched", "stretching", "compress", "compresses",
                               "compressed", "compressing", "extend",    "extends",    "extended", "extending",
                               "expand",     "expands",     "expanded",  "expanding",  "contract", "contracts",
                               "contracted", "contracting", "shrink",    "shrinks",    "shrank",   "shrunk",
                               "shrinking",  "squeeze",     "squeezes",  "squeezed",   "squeezing"};
  for (const char* form : forms) {
    const std::string verb = form;
    EXPECT_TRUE(last_role("A 2 m rod " + verb + " 0.1 m.").change) << verb;
    EXPECT_TRUE(last_role("A force " + verb + " a spring 0.1 m.").change) << verb;
    EXPECT_FALSE(last_role("A 2 m rod " + verb + " to 0.1 m.").change) << verb;
  }
  for (const char* verb : {"lifted", "raised", "hoisted"}) {
    EXPECT_TRUE(last_role(std::string("A box is ") + verb + " 0.1 m.").change) << verb;
    EXPECT_FALSE(last_role(std::string("A box is ") + verb + " to 0.1 m.").change) << verb;
  }
  for (const char* verb : {"pulled", "moved", "lowered"}) {
    EXPECT_FALSE(last_role(std::string("A spring is ") + verb + " 0.1 m.").change) << verb;
  }
}

// Refused first for the role the value is read in, whose message quotes
// the value and the quantity it is read as.
struct RoleRefused {
  std::string question;
  std::string quoted;  // the value as written
  std::string quantity;
};

void expect_role_refused(const std::vector<RoleRefused>& cases, const std::shared_ptr<const Pack>& pack,
                         const std::string& id, const std::string& role) {
  for (const RoleRefused& c : cases) {
    const AskReport report = read_question_report(pack, c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << c.question;
    EXPECT_EQ(why_refused(report), id) << c.question;
    const std::string message = member(report.outcome, "message");
    EXPECT_NE(message.find("'" + c.quoted + "' may be a " + role + ", not the " + c.quantity), std::string::npos)
        << c.question << ": " << message;
  }
}

void expect_state_refused(const std::vector<RoleRefused>& cases, const std::shared_ptr<const Pack>& pack) {
  expect_role_refused(cases, pack, "state_read_as_change", "state");
}

const std::string kWaterBy10 = R"({"m":"2 kg","dT":"10 K"})";
const std::string kWaterHeat = "83720.0";  // 2 kg * 4186 J/(kg*K) * 10 K

TEST(ValueRoles, TheHeatingReadsAChangeAndNoState) {
  expect_state_refused(
      {
          {"How much heat is needed to warm up 2 kg of water to 40 \u00b0C?", "40 \u00b0C", "temperature change"},
          {"How much heat is needed to warm up 2 kg of water from 20 \u00b0C?", "20 \u00b0C", "temperature change"},
          {"How much heat is needed to warm 2 kg of water at 10 \u00b0C?", "10 \u00b0C", "temperature change"},
          {"2 kg of water is now 20 \u00b0C. How much heat is needed?", "20 \u00b0C", "temperature change"},
          {"How much heat is needed to heat 2 kg of water to reach 40 \u00b0C?", "40 \u00b0C", "temperature change"},
          {"The temperature of 2 kg of water is 40 \u00b0C. How much heat is needed?", "40 \u00b0C",
           "temperature change"},
          {"The temperature of 2 kg of water rises to 40 \u00b0C. How much heat is needed?", "40 \u00b0C",
           "temperature change"},
          {"How much heat is needed to raise the temperature of 2 kg of water to 40 \u00b0C?", "40 \u00b0C",
           "temperature change"},
          // "dt" is no symbol of the heating: its "dT" is written so.
          {"2 kg of water is heated, dt = 10 K. How much heat is needed?", "10 K", "temperature change"},
          // A change of no temperature.
          {"How much heat gives 2 kg of water a 10 K water rise?", "10 K", "temperature change"},
      },
      relations_pack());
  expect_answered(
      {
          {"How much heat is needed to warm 2 kg of water by 10 K?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat is needed to warm 2 kg of water 10 K?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat is needed to raise 2 kg of water 10 K?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat is needed to raise the temperature of 2 kg of water 10 K?", R"("heating")", kWaterBy10,
           kWaterHeat},
          {"The temperature change of 2 kg of water is 10 K. How much heat is needed?", R"("heating")", kWaterBy10,
           kWaterHeat},
          {"The change in temperature of 2 kg of water is 10 K. How much heat is needed?", R"("heating")", kWaterBy10,
           kWaterHeat},
          {"2 kg of water has a temperature rise of 10 K. How much heat is needed?", R"("heating")", kWaterBy10,
           kWaterHeat},
          {"2 kg of water is heated, dT = 10 K. How much heat is needed?", R"("heating")", kWaterBy10, kWaterHeat},
          {"2 kg of water is heated 10 K. How much heat is needed?", R"("heating")", kWaterBy10, kWaterHeat},
          // What the value measures: the quantity's label, or the label of
          // a temperature and a change word.
          {"How much heat gives 2 kg of water a 10 K temperature change?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat gives 2 kg of water a 10 K temperature rise?", R"("heating")", kWaterBy10, kWaterHeat},
          // "up" says which way the change goes, after a verb the heating's
          // example writes before its change.
          {"2 kg of water is warmed up by 10 K. How much heat is needed?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat is needed to warm up 2 kg of water through 10 K?", R"("heating")", kWaterBy10, kWaterHeat},
          {"How much heat is needed to warm 2 kg of water by 10 \u00b0C?", R"("heating")",
           "{\"m\":\"2 kg\",\"dT\":\"10 \u00b0C\"}", kWaterHeat},
          // A temperature of no difference is a state wherever it stands.
          {"What is the pressure of 1 mol of gas in a volume of 22.4 L at 0 \u00b0C?", R"("ideal_gas")",
           "{\"V\":\"22.4 L\",\"n\":\"1 mol\",\"T\":\"0 \u00b0C\"}", "101388.19036190627"},
      },
      relations_pack());
}

// The gas's temperature is one it is at: a change of temperature the
// words state is the model's temperature change, never the gas's.
TEST(ValueRoles, AChangeIsNoTemperatureABodyIsAt) {
  const std::string quantity = "absolute temperature of the gas";
  expect_role_refused(
      {
          {"What is the pressure of 1 mol of gas in 22.4 L heated by 300 K?", "300 K", quantity},
          {"1 mol of gas in 22.4 L is heated through 300 K. What is the pressure?", "300 K", quantity},
          {"1 mol of gas in 22.4 L has a temperature rise of 300 K. What is the pressure?", "300 K", quantity},
          {"What is the pressure of 1 mol of gas in 22.4 L at a temperature change of 300 K?", "300 K", quantity},
      },
      relations_pack(), "change_read_as_state", "change");
  const std::string gas = R"({"V":"22.4 L","n":"1 mol","T":"300 K"})";
  const std::string pressure = "111354.41006250001";  // 1 mol * 8.314462618 J/(mol*K) * 300 K / 0.0224 m^3
  expect_answered(
      {
          {"What is the pressure of 1 mol of gas in 22.4 L at 300 K?", R"("ideal_gas")", gas, pressure},
          {"1 mol of gas in 22.4 L is heated to 300 K. What is the pressure?", R"("ideal_gas")", gas, pressure},
          {"The temperature of 1 mol of gas in 22.4 L is 300 K. What is the pressure?", R"("ideal_gas")", gas,
           pressure},
      },
      relations_pack());
}

// A heat capacity's relation whose difference is named by a label and a
// description that say no change: "temperature gap", "temperature
// span". A label of another kind ("temperature") names no difference.
std::shared_ptr<const Pack> heat_capacity_model() {
  auto pack = pack_load(R"({"kinds": {"energy": {"dim": ["1", "2", "-2"], "unit": "J"},
      "heat_capacity": {"dim": ["1", "2", "-2", "0", "-1"], "unit": "J/K"},
      "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
      "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true}},
    "labels": {"heat": ["energy", "plain"], "heat capacity": ["heat_capacity", "plain"],
               "temperature": ["temperature", "plain"],
               "temperature gap": ["temperature_difference", "plain"]},
    "relations": [{"key": "heat_capacity", "name": "Heat and heat capacity", "equation": "Q = C*dT", "lhs": "Q",
      "dimensions_consistent": true, "order": ["Q", "C", "dT"],
      "examples": ["A body of heat capacity 500 J/K takes a temperature span of 10 K. How much heat does it take?"],
      "symbols": {"Q": {"kind": "energy", "desc": "heat taken"},
                  "C": {"kind": "heat_capacity", "sign": "positive", "desc": "heat capacity of the body"},
                  "dT": {"kind": "temperature_difference", "desc": "temperature span"}},
      "residual_terms": [{"s": "Q"}, {"*": [{"n": -1}, {"s": "C"}, {"s": "dT"}]}], "residual_bounded": [],
      "forms": {"Q": [{"form": {"*": [{"s": "C"}, {"s": "dT"}]}, "terms": [], "bounded_terms": []}],
                "C": [{"form": {"*": [{"s": "Q"}, {"^": [{"s": "dT"}, {"n": -1}]}]}, "terms": [],
                       "bounded_terms": []}],
                "dT": [{"form": {"*": [{"s": "Q"}, {"^": [{"s": "C"}, {"n": -1}]}]}, "terms": [],
                        "bounded_terms": []}]}}]})");
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

TEST(ValueRoles, AQuantitysOwnLabelDescriptionOrSymbolNamesItsValue) {
  const std::string inputs = R"({"C":"500 J/K","dT":"10 K"})";
  expect_answered(
      {
          {"A body has a heat capacity of 500 J/K and a temperature gap of 10 K. How much heat does it take?",
           R"("heat_capacity")", inputs, "5000.0"},
          {"A body has a heat capacity of 500 J/K and a temperature span of 10 K. How much heat does it take?",
           R"("heat_capacity")", inputs, "5000.0"},
          {"A body has a heat capacity of 500 J/K and dT = 10 K. How much heat does it take?", R"("heat_capacity")",
           inputs, "5000.0"},
      },
      heat_capacity_model());
  expect_state_refused(
      {
          {"A body has a heat capacity of 500 J/K and a temperature of 10 K. How much heat does it take?", "10 K",
           "temperature span"},
      },
      heat_capacity_model());
}

const std::string kSteelRod = R"({"L0":"2 m","dT":"50 K"})";
const std::string kSteelRodExpansion = "0.0012000000000000001";  // 0.000012 1/K * 2 m * 50 K

TEST(ValueRoles, TheExpansionReadsAChangeAndNoState) {
  expect_state_refused(
      {
          {"A 2 m steel rod is heated to 70 \u00b0C. What is its expansion?", "70 \u00b0C", "temperature rise"},
          {"A 2 m steel rod is heated from 20 \u00b0C. What is its expansion?", "20 \u00b0C", "temperature rise"},
          {"A 2 m steel rod at 10 \u00b0C is heated. What is its expansion?", "10 \u00b0C", "temperature rise"},
          {"A 2 m steel rod is now 40 \u00b0C. What is its expansion?", "40 \u00b0C", "temperature rise"},
          {"A 2 m steel rod is heated to reach 40 \u00b0C. What is its expansion?", "40 \u00b0C", "temperature rise"},
          {"A 2 m steel rod has a temperature rise to 70 \u00b0C. What is its expansion?", "70 \u00b0C",
           "temperature rise"},
          {"What is the expansion of a 2 m steel rod with a 50 K temperature?", "50 K", "temperature rise"},
      },
      second_relations_pack());
  expect_answered(
      {
          {"A 2 m steel rod has a temperature rise of 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
          {"A 2 m steel rod is heated through 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
          {"A 2 m steel rod is heated, dT = 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
          {"Heat a 2 m steel rod 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod, kSteelRodExpansion},
          {"The temperature change of a 2 m steel rod is 50 K. What is its expansion?", R"("linear_expansion")",
           kSteelRod, kSteelRodExpansion},
          {"The temperature rise of a 2 m steel rod is 50 K. What is its expansion?", R"("linear_expansion")",
           kSteelRod, kSteelRodExpansion},
          {"A 2 m steel rod gets a 50 K rise in temperature. What is its expansion?", R"("linear_expansion")",
           kSteelRod, kSteelRodExpansion},
          {"A 2 m steel rod heats up by 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
          {"What is the expansion of a 2 m steel rod with a 50 K temperature rise?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
          {"A 2 m steel rod is heated up through 50 K. What is its expansion?", R"("linear_expansion")", kSteelRod,
           kSteelRodExpansion},
      },
      second_relations_pack());
}

const std::string kSpring = R"({"k":"200 N/m","x":"0.1 m"})";
const std::string kSpringForce = R"({"F":"20 N","x":"0.1 m"})";

// A spring's extension is a change as a temperature change is: the length
// it is stretched to is none.
TEST(ValueRoles, TheExtensionReadsAChangeAndNoState) {
  const std::string quantity = "extension of the spring";
  expect_state_refused(
      {
          {"A spring with a spring constant of 200 N/m is stretched to 0.1 m. What force stretches it?", "0.1 m",
           quantity},
          {"A spring with a spring constant of 200 N/m is stretched from 0.1 m. What force stretches it?", "0.1 m",
           quantity},
          {"A spring with a spring constant of 200 N/m is 0.1 m long. What force stretches it?", "0.1 m", quantity},
          {"A force of 20 N stretches a spring to 0.1 m. What is the spring constant?", "0.1 m", quantity},
      },
      second_relations_pack());
  expect_state_refused(
      {{"A spring with k = 200 N/m has an extension to 0.1 m. What is its elastic energy?", "0.1 m", quantity}},
      relations_pack());
  expect_answered(
      {
          {"A spring with a spring constant of 200 N/m is stretched by 0.1 m. What force stretches it?",
           R"("hookes_law")", kSpring, "20.0"},
          {"A spring with a spring constant of 200 N/m is stretched 0.1 m. What force stretches it?", R"("hookes_law")",
           kSpring, "20.0"},
          {"A spring with a spring constant of 200 N/m is stretched 10 cm. What force stretches it?", R"("hookes_law")",
           R"({"k":"200 N/m","x":"10 cm"})", "20.0"},
          {"A spring with a spring constant of 200 N/m stretches 0.1 m. What force stretches it?", R"("hookes_law")",
           kSpring, "20.0"},
          {"A force of 20 N stretches a spring 0.1 m. What is the spring constant?", R"("hookes_law")", kSpringForce,
           "200.0"},
          {"A force of 20 N gives a spring an extension of 0.1 m. What is the spring constant?", R"("hookes_law")",
           kSpringForce, "200.0"},
          {"A force of 20 N gives a spring a 0.1 m extension. What is the spring constant?", R"("hookes_law")",
           kSpringForce, "200.0"},
          {"A force of 20 N stretches a spring, x = 0.1 m. What is the spring constant?", R"("hookes_law")",
           kSpringForce, "200.0"},
      },
      second_relations_pack());
  expect_answered(
      {
          {"A spring with k = 200 N/m has an extension of 0.1 m. What is its elastic energy?", R"("elastic_energy")",
           kSpring, "1.0000000000000002"},
          {"A spring with k = 200 N/m has x = 0.1 m. What is its elastic energy?", R"("elastic_energy")", kSpring,
           "1.0000000000000002"},
      },
      relations_pack());
}

// A height lifted and a distance moved are no change of the model's
// difference of their dimension, a spring's extension: "by" and "through"
// say how far, as a state does.
TEST(ValueRoles, ALengthThatIsNoChangeKeepsItsReading) {
  const std::string box = R"({"m":"2 kg","h":"3 m"})";
  const std::string lifted = "58.86";  // 2 kg * 9.81 m/s^2 * 3 m
  const std::string moved = R"({"F":"50 N","d":"4 m"})";
  expect_answered(
      {
          {"A 2 kg box is lifted by 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A 2 kg box is lifted through 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A 2 kg box is raised 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A 2 kg box is raised by 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A 2 kg box rises by 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A 2 kg box is lifted to 3 m. What is its potential energy?", R"("potential_energy")", box, lifted},
          {"A force of 50 N moves a box by 4 m. How much work is done?", R"("work_done")", moved, "200.0"},
          {"A force of 50 N moves a box through 4 m. How much work is done?", R"("work_done")", moved, "200.0"},
      },
      second_relations_pack());
}

// A lift's work, whose distance is a length of no difference kind, in a
// model whose difference of length has the one label given: a change fills
// the distance unless that label names it, by a word of its own that is no
// change word and no function word.
std::shared_ptr<const Pack> lift_model(const std::string& difference_label) {
  auto pack = pack_load(R"({"kinds": {"energy": {"dim": ["1", "2", "-2"], "unit": "J"},
      "force": {"dim": ["1", "1", "-2"], "unit": "N"}, "length": {"dim": ["0", "1"], "unit": "m"},
      "length_difference": {"dim": ["0", "1"], "unit": "m", "difference": true}},
    "labels": {"work": ["energy", "plain"], "force": ["force", "plain"], "distance": ["length", "plain"],
               ")" + difference_label +
                        R"(": ["length_difference", "plain"]},
    "relations": [{"key": "lift_work", "name": "Work to lift a load", "equation": "W = F*d", "lhs": "W",
      "dimensions_consistent": true, "order": ["W", "F", "d"],
      "examples": ["A force of 50 N lifts a load 4 m. How much work is done?"],
      "symbols": {"W": {"kind": "energy", "desc": "work done"}, "F": {"kind": "force", "desc": "force on the load"},
                  "d": {"kind": "length", "desc": "distance the load is lifted"}},
      "residual_terms": [{"s": "W"}, {"*": [{"n": -1}, {"s": "F"}, {"s": "d"}]}], "residual_bounded": [],
      "forms": {"W": [{"form": {"*": [{"s": "F"}, {"s": "d"}]}, "terms": [], "bounded_terms": []}]}}]})");
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

TEST(ValueRoles, AChangeIsAStateOnlyOfTheQuantityTheDifferencesLabelNames) {
  const std::string question = "A force of 50 N lifts a load by 4 m. How much work is done?";
  struct Case {
    std::string label;
    bool names_distance;
  };
  const Case cases[] = {
      {"distance change", true}, {"change in distance", true},
      {"distance gap", true},    {"change in the distance", true},
      {"stretch", false},        {"change of the stretch", false},
      {"rise", false},
  };
  for (const Case& c : cases) {
    const AskReport report = read_question_report(lift_model(c.label), question);
    if (c.names_distance) {
      EXPECT_EQ(why_refused(report), "change_read_as_state") << c.label;
      continue;
    }
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.label << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "inputs"), R"({"F":"50 N","d":"4 m"})") << c.label;
  }
}

}  // namespace
}  // namespace qo
