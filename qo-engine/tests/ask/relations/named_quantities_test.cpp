// A quantity the question names by a label, with or without a value, is
// read by the relation reading or leaves it in doubt: it names a quantity
// of the relation (a "plain" label of any role of its kind, any other of
// its own role), stands in a phrase the reading applies or in the words an
// assumption sets aside, or, of a kind the relation lacks, stands around a
// value of its dimension the reading places. Anything else is a quantity
// the answer would ignore: "a car with a constant acceleration" answered
// at a constant speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

std::vector<std::string> labels_found(const std::string& question, const std::shared_ptr<const Pack>& pack) {
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  const QuestionAnalysis a = analyse_question(*pack, *ask_index_get(pack), read);
  std::vector<std::string> texts;
  for (const NamedQuantity& named : a.facts.named) texts.push_back(named.text);
  return texts;
}

// Each label is the longest phrase at its place, as written; the verb that
// opens a sentence with its object or particle after it is none.
TEST(NamedQuantities, FoundWhereTheQuestionWritesThem) {
  struct Case {
    std::string question;
    std::vector<std::string> labels;
  };
  const std::vector<Case> first = {
      {"A car drives at an Initial speed of 20 m/s. How far does it travel?", {"Initial speed"}},
      {"What is the temperature change of 2 kg of water?", {"temperature change"}},
      // Of the labels that begin with one word, the longest written there.
      {"The temperature of the water and its temperature change.", {"temperature", "temperature change"}},
      {"A kinetic-energy of 4 J and a mass of 2 kg.", {"kinetic-energy", "mass"}},
      {"Heat a 2 kg block. Heat 2 kg of water. Heat flows in.", {"Heat"}},
      {"Time a car. Time is short; time it.", {"Time", "time"}},
      {"speed", {"speed"}},
  };
  for (const Case& c : first) EXPECT_EQ(labels_found(c.question, relations_pack()), c.labels) << c.question;
  const std::vector<Case> second = {
      {"Work out the work done by a force of 50 N.", {"work done", "force"}},
      {"What is the specific latent heat of ice?", {"specific latent heat"}},
  };
  for (const Case& c : second) EXPECT_EQ(labels_found(c.question, second_relations_pack()), c.labels) << c.question;
}

TEST(NamedQuantities, ReadByTheRelation) {
  expect_answered({
      // A "plain" label names every role of its kind; another names its own.
      {"What is the kinetic energy of a 3 kg object moving at a speed of 4 m/s?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A cart starts at an initial speed of 2 m/s and accelerates at 3 m/s^2 for 4 s. What is its final speed?",
       R"("accelerated_motion")", R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", "14.0"},
      // A temperature, no kind of the heating, says what the 5 K placed into
      // its temperature change is.
      {"How much heat is needed to raise the temperature of 2 kg of water by 5 K?", R"("heating")",
       R"({"m":"2 kg","dT":"5 K"})", "41860.0"},
      {"How much heat is needed to raise the temperature of 2 kg of water 5 K?", R"("heating")",
       R"({"m":"2 kg","dT":"5 K"})", "41860.0"},
      // Set aside by the fall's assumption, or by another relation's, whose
      // own rule reads the words.
      {"A stone is dropped and falls for 3 s with no air resistance. What height does it fall?", R"("free_fall")",
       R"({"t":"3 s"})", "44.145"},
      {"A 3 kg object moves at 4 m/s with air resistance. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      // A verb, and a heating the reading takes no temperature from.
      {"Time a 3 kg object that moves at 4 m/s. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A 3 kg object moves at 4 m/s as heat flows in. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A 3 kg ball has a kinetic energy of 24 J. What is its speed?", R"("kinetic_energy")",
       R"({"E":"24 J","m":"3 kg"})", "4.0"},
  });
  expect_answered({{"A current of 2 A is switched on for 30 s. How much charge does it carry in that time?",
                    R"("charge_carried")", R"({"I":"2 A","t":"30 s"})", "60.0"}},
                  second_relations_pack());
}

TEST(NamedQuantities, NotReadByTheRelation) {
  const std::string unread = "named_quantity_unread";
  expect_refused({
      {"A car with a constant acceleration drives at 20 m/s for 30 s. How far does it travel?",
       R"({"v":"20 m/s","t":"30 s"})", unread, "acceleration"},
      {"A car drives at 20 m/s for 30 s with a constant acceleration. What distance does it cover?",
       R"({"v":"20 m/s","t":"30 s"})", unread, "acceleration"},
      {"A stone is dropped with an initial velocity and falls for 3 s. How far does it fall?", R"({"t":"3 s"})", unread,
       "initial velocity"},
      {"A 2 kg body is pushed by a net force of 10 N at a constant speed. What is its acceleration?",
       R"({"F":"10 N","m":"2 kg"})", unread, "speed"},
      // Of the speed's kind in a role the constant speed lacks: no value
      // beside it makes it the constant speed.
      {"A car drives at an initial speed of 20 m/s for 30 s. How far does it travel?", R"({"v":"20 m/s","t":"30 s"})",
       unread, "initial speed"},
      // Energy of another role than the kinetic energy the value would
      // fill: by its own label, or by a word that only the elastic energy's
      // description writes before the plain "energy".
      {"A 3 kg ball has 24 J of heat. What is its speed?", R"({"E":"24 J","m":"3 kg"})", unread, "heat"},
      {"A 3 kg ball has 24 J of potential energy. What is its speed?", R"({"E":"24 J","m":"3 kg"})", unread,
       "potential energy"},
      {"A 3 kg ball has a potential energy of 24 J. What is its speed?", R"({"E":"24 J","m":"3 kg"})", unread,
       "potential energy"},
  });
  expect_refused({{"A wave has a frequency of 5 Hz and a wavelength of 2 m and carries momentum. What is its speed?",
                   R"({"f":"5 Hz","lam":"2 m"})", unread, "momentum"}},
                 second_relations_pack());
}

// The first model with one more wording that implies the gravity, whose
// phrase writes a label the weight lacks.
std::shared_ptr<const Pack> pack_with_gravity_wording() {
  Json pack = *json_parse(relations_pack_text());
  Json* implied = pack.find("terms")->find("implied");
  implied->push(*json_parse(R"({"phrase": "on a planet of low density", "kind": "acceleration",
                                "role": "gravity", "value": 3.7, "unit": "m/s^2"})"));
  return relation_model_load(json_write(pack), "mechanica with a wording of low density");
}

TEST(NamedQuantities, ReadInAPhraseTheReadingApplies) {
  const std::shared_ptr<const Pack> pack = pack_with_gravity_wording();
  expect_answered({{"What is the weight of a 70 kg astronaut on a planet of low density?", R"("weight")",
                    R"({"m":"70 kg","g":"3.7 m/s^2"})", "259.0"}},
                  pack);
  // The phrase applied by no reading leaves its label unread.
  expect_refused({{"A 3 kg object moves at 4 m/s on a planet of low density. What is its kinetic energy?",
                   R"({"m":"3 kg","v":"4 m/s"})", "named_quantity_unread", "density"}},
                 pack);
}

}  // namespace
}  // namespace qo
