// A condition read whole, on both relation models: the words of a wording
// the model writes only whole ("on the moon", "from the mains") written
// apart from it, or in another form ("accelerated" of "accelerates"), the
// words an assumption sets aside ("air resistance is neglected", "no heat
// loss") written without it, and words that contradict what an assumption
// says holds ("whose mass changes", "non-ohmic"), doubt the readings they
// would change; written whole, or where the reading reads none of them,
// they change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ask/index/condition_texts.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/condition_words.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

const PhraseWord* bound(const std::shared_ptr<const Pack>& pack, const std::string& word) {
  const std::vector<PhraseWord>& words = ask_index_get(pack)->relation_terms().bound_words;
  auto found = std::find_if(words.begin(), words.end(), [&](const PhraseWord& w) { return w.word == word; });
  return found == words.end() ? nullptr : &*found;
}

// A word of a phrase may doubt only where no other text of the model writes
// it outside the phrases: the weight's example writes "moon" only in "on
// the moon" and free fall's name "rest" only in "from rest", while free
// fall's example writes "falls" alone and kinetic energy's assumption
// "speeds". A function or stop word never doubts.
TEST(ConditionWords, APhraseWordDoubtsWhereNoOtherTextWritesIt) {
  struct Case {
    std::shared_ptr<const Pack> pack;
    std::string word;
    bool doubts;
  };
  const std::vector<Case> cases = {
      {relations_pack(), "moon", true},         {relations_pack(), "rest", true},
      {relations_pack(), "freely", true},       {relations_pack(), "falls", false},
      {relations_pack(), "speeds", false},      {relations_pack(), "on", false},
      {relations_pack(), "the", false},         {relations_pack(), "from", false},
      {relations_pack(), "up", false},          {second_relations_pack(), "mars", true},
      {second_relations_pack(), "mains", true}, {second_relations_pack(), "elastic", true},
      {second_relations_pack(), "limit", true}, {second_relations_pack(), "the", false},
  };
  for (const Case& c : cases) EXPECT_EQ(bound(c.pack, c.word) != nullptr, c.doubts) << c.word;
}

// "rest" belongs to every phrase that holds it, "from rest" of both tables
// and "at rest": written apart, it tells of any of them.
TEST(ConditionWords, APhraseWordKnowsEveryPhraseThatHoldsIt) {
  const std::shared_ptr<const Pack> pack = relations_pack();
  const TermTables& tables = ask_index_get(pack)->relation_terms().tables;
  const PhraseWord* rest = bound(pack, "rest");
  ASSERT_NE(rest, nullptr);
  std::vector<std::string> phrases;
  for (size_t k : rest->contexts) phrases.push_back(tables.context[k].phrase);
  for (size_t k : rest->implied) phrases.push_back(tables.implied[k].phrase);
  EXPECT_EQ(phrases, (std::vector<std::string>{"from rest", "at rest", "from rest"}));
}

// An assumption sets aside the words after "no" or "without" (up to a
// function word), or those before "neglected" or "ignored" past the links
// to it; one that sets nothing aside says what holds.
TEST(ConditionWords, AnAssumptionSetsAsideTheWordsItNegates) {
  struct Case {
    std::string assumption;
    std::string set_aside;  // joined by spaces; empty for none
  };
  const std::vector<Case> cases = {
      {"no heat loss", "heat loss"},
      {"no phase change", "phase change"},
      {"air resistance is neglected", "air resistance"},
      {"the air resistance can be ignored", "air resistance"},
      {"without friction", "friction"},
      {"ignoring the air resistance", "air resistance"},
      {"no heat loss to the surroundings", "heat loss"},
      {"friction is negligible", "friction"},
      {"the resistor is ohmic", ""},
      {"the speed does not change", ""},
      {"speeds far below the speed of light", ""},
      {"the body is already at its melting point", ""},
      {"no", ""},
  };
  for (const Case& c : cases) {
    const std::optional<AssumedAway> away = assumption_set_aside(c.assumption);
    EXPECT_EQ(away ? join_texts(away->words, " ") : "", c.set_aside) << c.assumption;
  }
}

// Each model's relations set aside what their assumptions say, read from
// the pack's texts: the first model's fall and heating, the second's
// melting.
TEST(ConditionWords, EachModelsAssumptionsAreReadFromItsTexts) {
  const auto set_aside = [](const std::shared_ptr<const Pack>& pack) {
    const std::shared_ptr<const AskIndex> index = ask_index_get(pack);
    std::vector<std::string> read;
    for (size_t r = 0; r < pack->relations.size(); ++r) {
      for (const AssumedAway& away : index->relation(r).assumed_away)
        read.push_back(pack->relations[r].key + ": " + join_texts(away.words, " "));
    }
    return read;
  };
  EXPECT_EQ(set_aside(relations_pack()),
            (std::vector<std::string>{"free_fall: air resistance", "heating: phase change"}));
  EXPECT_EQ(set_aside(second_relations_pack()), (std::vector<std::string>{"melting_heat: heat loss"}));
}

// An assumption says what holds in one of two shapes the reader reads a
// question against: a noun that does not change, or an adjective of a
// noun; each word as its normal form, the noun by its head. Any other
// shape, and one that sets something aside, says nothing of the kind.
TEST(ConditionWords, AnAssumptionSaysWhatHolds) {
  struct Case {
    std::string assumption;
    std::string held;  // "unchanging: noun verb" or "adjective: noun adjective"; empty for none
  };
  const std::vector<Case> cases = {
      {"the mass does not change", "unchanging: mass change"},
      {"its speed will not change", "unchanging: speed change"},
      {"The net force does not change.", "unchanging: force change"},
      {"the masses do not change", "unchanging: masse change"},
      {"the resistor is ohmic", "adjective: resistor ohmic"},
      {"The gas is ideal.", "adjective: gas ideal"},
      {"the current is steady", "adjective: current steady"},
      {"the mass does change", ""},
      {"the speed is not constant", ""},
      {"air resistance is neglected", ""},
      {"friction is negligible", ""},
      {"no heat loss", ""},
      {"the body is near the surface", ""},
      {"the extension is proportional to the force", ""},
      {"speeds far below the speed of light", ""},
      {"the spring obeys Hooke's law", ""},
      {"is ohmic", ""},
  };
  for (const Case& c : cases) {
    const std::optional<AssumedHeld> held = assumption_held(c.assumption);
    std::string read;
    if (held) {
      read = held->shape == AssumedHeld::Shape::Unchanging ? "unchanging: " : "adjective: ";
      read += held->noun + " " + held->word;
      EXPECT_EQ(held->assumption, c.assumption);
    }
    EXPECT_EQ(read, c.held) << c.assumption;
  }
}

TEST(ConditionWords, EachModelsHeldAssumptionsAreReadFromItsTexts) {
  const auto held = [](const std::shared_ptr<const Pack>& pack) {
    const std::shared_ptr<const AskIndex> index = ask_index_get(pack);
    std::vector<std::string> read;
    for (size_t r = 0; r < pack->relations.size(); ++r) {
      for (const AssumedHeld& h : index->relation(r).assumed_held)
        read.push_back(pack->relations[r].key + ": " + h.noun + " " + h.word);
    }
    return read;
  };
  EXPECT_EQ(held(relations_pack()),
            (std::vector<std::string>{"ohms_law: resistor ohmic", "density: material uniform",
                                      "uniform_motion: speed change", "accelerated_motion: acceleration change",
                                      "newtons_second_law: mass change", "ideal_gas: gas ideal"}));
  EXPECT_EQ(held(second_relations_pack()),
            (std::vector<std::string>{"mechanical_power: power constant", "electric_power: current steady",
                                      "charge_carried: current steady", "wave_speed: medium uniform"}));
}

// The stuff a default is held for is what follows "is" plainly, or what a
// word of a medium leads to; an article, a number or neither names none.
TEST(ConditionWords, ADefaultsAssumptionNamesTheStuffItIsHeldFor) {
  struct Case {
    std::string assumption;
    std::vector<std::string> medium;
  };
  const std::vector<Case> cases = {
      {"the fluid is fresh water", {"fresh", "water"}}, {"the sound travels through air at room temperature", {"air"}},
      {"the wave moves in the sea", {"sea"}},           {"the fuel is petrol", {"petrol"}},
      {"the cell is a standard 1.5 V cell", {}},        {"standard gravity at the Earth's surface", {}},
      {"the satellite orbits the Earth", {}},           {"room temperature (20 °C)", {}},
  };
  for (const Case& c : cases) {
    const WordSet medium = assumption_medium(ask_tokenize(c.assumption));
    std::vector<std::string> read(medium.begin(), medium.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, c.medium) << c.assumption;
  }
}

TEST(ConditionWords, APossessiveIsComparedWithoutItsS) {
  const auto compared = [](const std::string& text) {
    const QuestionTokens read = read_question_tokens(ask_tokenize(text));
    const std::vector<std::string_view> words = read.words_without_possessives();
    return join_texts({words.begin(), words.end()}, " ");
  };
  EXPECT_EQ(compared("on the Moon's surface"), "on the moon surface");
  EXPECT_EQ(compared("the astronauts' suits"), "the astronauts suits");
  EXPECT_EQ(compared("Mars's half-full moon's"), "mars half full moon");
}

// Where the question writes what an assumption sets aside, and whether it
// sets it aside too: with the word that does, which the reading reads.
TEST(ConditionWords, TheQuestionSetsAsideWhatAnAssumptionDoesOrNot) {
  struct Case {
    std::string question;
    std::vector<std::string> written;  // each as "words" or "words / the word that sets them aside"
  };
  const std::vector<Case> cases = {
      {"A stone falls with air resistance.", {"air resistance"}},
      {"A stone falls against air resistance.", {"air resistance"}},
      {"A stone falls with no air resistance.", {"air resistance / no"}},
      {"A stone falls, ignoring the air resistance.", {"air resistance / ignoring"}},
      {"A stone falls; air resistance is neglected.", {"air resistance / neglected"}},
      {"A stone falls; air resistance can be neglected.", {"air resistance / neglected"}},
      {"A stone falls; air resistance is not neglected.", {"air resistance"}},
      {"A stone falls through the air.", {}},
      {"It warms with a phase change and no air resistance.", {"air resistance / no", "phase change"}},
  };
  const std::shared_ptr<const Pack> pack = relations_pack();
  const std::shared_ptr<const AskIndex> index = ask_index_get(pack);
  for (const Case& c : cases) {
    const QuestionTokens question = read_question_tokens(ask_tokenize(c.question));
    std::vector<std::string> written;
    for (const AssumedAwayWritten& w : read_condition_words(question, *index, pack->relations.size()).assumed_away)
      written.push_back(w.text + (w.setting_aside ? " / " + question.words[*w.setting_aside] : ""));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.written) << c.question;
  }
}

const std::string kAstronaut = R"({"m":"70 kg"})";
const std::string kFall = R"({"t":"3 s"})";

// "moon" apart from "on the moon" leaves the weight and the fall with the
// Earth's gravity in doubt, whichever way it is written; "on the moon"
// whole sets the moon's gravity, and said again apart changes nothing, as
// it changes nothing of a kinetic energy.
TEST(ConditionWords, TheMoonWrittenApartFromOnTheMoon) {
  expect_refused({
      {"What is the weight of a 70 kg astronaut on the moon's surface?", kAstronaut, "phrase_word_apart", "moon's"},
      {"What is the weight of a 70 kg astronaut on the Moon's surface?", kAstronaut, "phrase_word_apart", "Moon's"},
      {"What is the weight of a 70 kg astronaut on the surface of the moon?", kAstronaut, "phrase_word_apart"},
      {"What is the weight of a 70 kg astronaut on the way to the moon?", kAstronaut, "phrase_word_apart"},
      {"What is the weight of a 70 kg astronaut flying to the moon?", kAstronaut, "phrase_word_apart"},
      {"A stone is dropped on the Moon's surface and falls for 3 s. What height does it fall?", kFall,
       "phrase_word_apart"},
  });
  expect_answered({
      {"What is the weight of a 70 kg astronaut on the moon?", R"("weight")", R"({"m":"70 kg","g":"1.62 m/s^2"})",
       "113.4"},
      {"What is the weight of a 70 kg astronaut on the moon, on the moon's surface?", R"("weight")",
       R"({"m":"70 kg","g":"1.62 m/s^2"})", "113.4"},
      {"A 3 kg object moves at 4 m/s on the moon's surface. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
  });
}

// "rest" apart from "from rest" and "at rest" doubts where an initial speed
// is a given still empty or the motion is one of constant speed; a fall
// from rest reads neither.
TEST(ConditionWords, RestWrittenApartFromFromRest) {
  expect_refused({
      {"A car drives at 20 m/s for 30 s from complete rest. What distance does it cover?",
       R"({"v":"20 m/s","t":"30 s"})", "phrase_word_apart", "rest"},
      {"A car drives at 20 m/s for 30 s and then comes to rest. What distance does it cover?",
       R"({"v":"20 m/s","t":"30 s"})", "phrase_word_apart"},
      {"A cart accelerates from complete rest at 3 m/s^2 for 4 s. What is its final speed?",
       R"({"a":"3 m/s^2","t":"4 s"})", "phrase_word_apart"},
  });
  expect_answered({
      {"A stone is dropped from complete rest and falls for 3 s. What height does it fall?", R"("free_fall")", kFall,
       "44.145"},
      {"A stone at rest is dropped and falls for 3 s. What height does it fall?", R"("free_fall")", kFall, "44.145"},
      {"A cart accelerates from rest at 3 m/s^2 for 4 s. What is its final speed?", R"("accelerated_motion")",
       R"({"u":"0.0 m/s","a":"3 m/s^2","t":"4 s"})", "12.0"},
  });
}

// A start from rest, written whole, is an acceleration, which a motion at
// constant speed rules out: the 0 it implies is no longer dropped.
TEST(ConditionWords, AStartFromRestIsNoConstantSpeed) {
  for (const std::string question : {
           "A car drives at 20 m/s for 30 s, starting from rest. What distance does it cover?",
           "A car at rest drives at 20 m/s for 30 s. What distance does it cover?",
           "A car drives at 20 m/s for 30 s and accelerates. What distance does it cover?",
       }) {
    const AskReport report = read_question_report(relations_pack(), question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("OUT_OF_SCOPE")") << question;
  }
}

// The words free fall's assumption sets aside, written without it, doubt
// the fall; written with a word that sets them aside, or one word of them
// alone, they change nothing, nor do they of a relation that assumes
// nothing of them.
TEST(ConditionWords, AirResistanceSaidPlainlyOrSetAside) {
  expect_refused({
      {"A stone is dropped and falls for 3 s with air resistance. What height does it fall?", kFall,
       "assumed_away_written", "air resistance"},
      {"A stone is dropped and falls for 3 s against air resistance. What height does it fall?", kFall,
       "assumed_away_written"},
      {"A stone is dropped and falls for 3 s; air resistance is not neglected. What height does it fall?", kFall,
       "assumed_away_written"},
      {"2 kg of water is warmed by 10 K with a phase change. How much heat does it take?",
       R"({"m":"2 kg","dT":"10 K"})", "assumed_away_written", "phase change"},
  });
  const std::string fall = R"("free_fall")";
  expect_answered({
      {"A stone is dropped and falls for 3 s; air resistance is neglected. What height does it fall?", fall, kFall,
       "44.145"},
      {"A stone is dropped and falls for 3 s; air resistance can be neglected. What height does it fall?", fall, kFall,
       "44.145"},
      {"A stone is dropped and falls for 3 s with no air resistance. What height does it fall?", fall, kFall, "44.145"},
      {"A stone is dropped and falls for 3 s without air resistance. What height does it fall?", fall, kFall, "44.145"},
      {"A stone is dropped and falls for 3 s, ignoring air resistance. What height does it fall?", fall, kFall,
       "44.145"},
      {"A stone is dropped and falls for 3 s through the air. What height does it fall?", fall, kFall, "44.145"},
      {"2 kg of water is warmed by 10 K with no phase change. How much heat does it take?", R"("heating")",
       R"({"m":"2 kg","dT":"10 K"})", "83720.0"},
      {"A 3 kg object moves at 4 m/s with air resistance. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A current of 2 A flows through an ohmic 5 ohm resistor. What is the voltage?", R"("ohms_law")",
       R"({"I":"2 A","R":"5 ohm"})", "10.0"},
  });
}

// A fall through a liquid is no free fall, and neither is the fall of a
// body of liquid, which the model cannot tell apart: each is refused.
TEST(ConditionWords, AFallThroughOrOfALiquidIsNoFreeFall) {
  for (const std::string question : {
           "A stone is dropped and falls for 3 s through water. What height does it fall?",
           "A stone is dropped and falls for 3 s in water. What height does it fall?",
           "A stone is dropped into water and falls for 3 s. What height does it fall?",
           "A stone is dropped and falls for 3 s through oil. What height does it fall?",
           "A stone is dropped and falls for 3 s through a liquid. What height does it fall?",
           "A water balloon is dropped and falls for 3 s. What height does it fall?",
           "A can of oil is dropped and falls for 3 s. What height does it fall?",
       }) {
    const AskReport report = read_question_report(relations_pack(), question);
    EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << question;
    EXPECT_NE(member(report.outcome, "capability"), R"("free_fall")") << question;
  }
}

// A gas warmed or heated is at no room temperature: its temperature is
// needed, however the heating is worded. "heated" is the model's own
// wording, which cancels the default; the other words heat by their role.
TEST(ConditionWords, AWarmedGasNeedsItsTemperature) {
  const std::string gas = R"({"V":"0.05 m^3","n":"2 mol"})";
  const std::string changed = "temperature_default_changed";
  expect_refused({
      {"2 mol of gas is warmed in 0.05 m^3. What is the pressure?", gas, changed, "warmed"},
      {"2 mol of gas warms in 0.05 m^3. What is the pressure?", gas, changed},
      {"2 mol of gas is heated in 0.05 m^3. What is the pressure?", gas, R"(needs: ["T"])"},
      {"2 mol of warm gas fill 0.05 m^3. What is the pressure?", gas, changed},
      {"2 mol of gas fill 0.05 m^3 while warming. What is the pressure?", gas, changed},
      {"2 mol of gas fill 0.05 m^3 during heating. What is the pressure?", gas, changed},
  });
  expect_answered({{"2 mol of gas fill 0.05 m^3. What is the pressure?", R"("ideal_gas")", gas, "97495.388658668"}});
}

// The second model: "Mars" apart from "on Mars", "mains" apart from "from
// the mains" where a voltage is still needed, "elastic limit" apart from
// "beyond the elastic limit"; "heat loss" without what sets it aside.
TEST(ConditionWords, TheSecondModelsConditionsReadWhole) {
  const std::shared_ptr<const Pack> pack = second_relations_pack();
  const std::string box = R"({"m":"2 kg","h":"2 m"})";
  const std::string ice = R"({"m":"2 kg"})";
  expect_refused(
      {
          {"A 2 kg box is lifted 2 m on the surface of Mars. What is its potential energy?", box, "phrase_word_apart",
           "Mars"},
          {"A 2 kg box is lifted 2 m on the way to Mars. What is its potential energy?", box, "phrase_word_apart"},
          {"A mains lamp draws 0.25 A. What is its electric power?", R"({"I":"0.25 A"})", "phrase_word_apart", "mains"},
          {"A spring with a spring constant of 200 N/m is stretched by 0.3 m, past its limit. What force stretches "
           "it?",
           R"({"k":"200 N/m","x":"0.3 m"})", "phrase_word_apart", "limit"},
          {"How much heat is needed to melt 2 kg of ice with heat loss?", ice, "assumed_away_written", "heat loss"},
          {"2 kg of ice melts with some heat loss. How much heat is needed?", ice, "assumed_away_written"},
      },
      pack);
  const std::string melting = R"("melting_heat")";
  expect_answered(
      {
          {"A 2 kg box is lifted 2 m on Mars. What is its potential energy?", R"("potential_energy")",
           R"({"m":"2 kg","g":"3.71 m/s^2","h":"2 m"})", "14.84"},
          {"A 3 kg cart moves at 2 m/s on the way to Mars. What is its momentum?", R"("momentum")",
           R"({"m":"3 kg","v":"2 m/s"})", "6.0"},
          {"A mains lamp draws 0.5 A at 12 V. What is its electric power?", R"("electric_power")",
           R"({"V":"12 V","I":"0.5 A"})", "6.0"},
          {"How much heat is needed to melt 2 kg of ice with no heat loss?", melting, ice, "668000.0"},
          {"How much heat is needed to melt 2 kg of ice, ignoring heat loss?", melting, ice, "668000.0"},
          {"How much heat is needed to melt 2 kg of ice if heat loss is neglected?", melting, ice, "668000.0"},
          {"How much heat is needed to melt 2 kg of ice with negligible heat loss?", melting, ice, "668000.0"},
          {"A force of 50 N moves a box 4 m with heat loss. How much work is done?", R"("work_done")",
           R"({"F":"50 N","d":"4 m"})", "200.0"},
      },
      pack);
}

const std::string kDrive = R"({"v":"20 m/s","t":"30 s"})";

// A word whose forms hold that of a word the model writes only in its
// situation and implied phrases ("accelerated", "accelerate" of
// "accelerates"; "liquids" of "liquid"; "rests" of "at rest"; "limits" of
// "beyond the elastic limit") tells of the phrase as the word does: it
// doubts the readings the phrase would change, and leaves the others as
// they were.
TEST(ConditionWords, ASituationWordInAnotherForm) {
  expect_refused({
      {"A car drives at 20 m/s for 30 s and then accelerated. How far does it travel?", kDrive, "phrase_word_apart",
       "accelerated"},
      {"A car drives at 20 m/s for 30 s while it accelerate. How far does it travel?", kDrive, "phrase_word_apart"},
      {"A car rests for 30 s and then drives at 20 m/s. How far does it travel?", kDrive, "phrase_word_apart"},
      {"A stone is dropped and falls through liquids for 3 s. How far does it fall?", kFall, "phrase_word_apart",
       "liquids"},
  });
  expect_refused({{"A spring with a spring constant of 200 N/m is stretched by 0.3 m, past its limits. What force "
                   "stretches it?",
                   R"({"k":"200 N/m","x":"0.3 m"})", "phrase_word_apart", "limits"}},
                 second_relations_pack());
  expect_answered({
      {"A cart accelerated from rest at 3 m/s^2 for 4 s. What is its final speed?", R"("accelerated_motion")",
       R"({"u":"0.0 m/s","a":"3 m/s^2","t":"4 s"})", "12.0"},
      {"A 3 kg object moves at 4 m/s and then accelerated. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
  });
}

// "the mass does not change" is contradicted by its noun and a form of its
// verb side by side, as subject or object, past articles, possessives and
// auxiliaries; "the resistor is ohmic" by its adjective with a negating
// prefix. Said of another quantity, or with the adjective as the
// assumption has it, they change nothing; negated, they stay refused as a
// negation.
TEST(ConditionWords, AnAssumptionContradicted) {
  const std::string contradicted = "assumption_contradicted";
  expect_refused({
      {"A car drives at 20 m/s for 30 s with changing speed. How far does it travel?", kDrive, contradicted,
       "changing speed"},
      {"A car drives at 20 m/s for 30 s and its speed does change. How far does it travel?", kDrive, contradicted,
       "speed does change"},
      {"A car drives at 20 m/s for 30 s and then changes its speed. How far does it travel?", kDrive, contradicted,
       "changes its speed"},
      {"A car drives at 20 m/s for 30 s and its speed is changing. How far does it travel?", kDrive, contradicted},
      {"A car drives at 20 m/s for 30 s and changes the car's speed. How far does it travel?", kDrive, contradicted},
      {"A cart starts at 2 m/s and accelerates at 3 m/s^2 for 4 s with changing acceleration. What is its final "
       "speed?",
       R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", contradicted},
      {"A current of 2 A flows through a 5 ohm non-ohmic resistor. What is the voltage?", R"({"I":"2 A","R":"5 ohm"})",
       contradicted, "non-ohmic"},
      {"A current of 2 A flows through a 5 ohm nonohmic resistor. What is the voltage?", R"({"I":"2 A","R":"5 ohm"})",
       contradicted},
      {"A car drives at 20 m/s for 30 s and its speed does not change. How far does it travel?", kDrive, "negation"},
  });
  expect_refused({{"A motor does 600 J of work in 20 s at non-constant power. What is its power?",
                   R"({"W":"600 J","t":"20 s"})", contradicted, "non-constant"},
                  {"A wave has a frequency of 5 Hz and a wavelength of 2 m in a non-uniform medium. What is its speed?",
                   R"({"f":"5 Hz","lam":"2 m"})", contradicted}},
                 second_relations_pack());
  // Newton's second law refused leaves the weight's reading beside it.
  const AskReport body = read_question_report(
      relations_pack(), "A net force of 10 N acts on a 2 kg body whose mass changes. What is its acceleration?");
  EXPECT_NE(member(body.outcome, "outcome"), R"("SOLVED")");
  EXPECT_EQ(joined(body.doubts), contradicted);
  expect_answered({
      {"A current of 2 A flows through a 5 ohm ohmic resistor. What is the voltage?", R"("ohms_law")",
       R"({"I":"2 A","R":"5 ohm"})", "10.0"},
      {"A 3 kg object moves at 4 m/s and its speed changes. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A cart starts at 2 m/s and accelerates at 3 m/s^2 for 4 s, changing its speed. What is its final speed?",
       R"("accelerated_motion")", R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", "14.0"},
  });
  expect_answered({{"A wave has a frequency of 5 Hz and a wavelength of 2 m in a uniform medium. What is its speed?",
                    R"("wave_speed")", R"({"f":"5 Hz","lam":"2 m"})", "10.0"}},
                  second_relations_pack());
}

}  // namespace
}  // namespace qo
