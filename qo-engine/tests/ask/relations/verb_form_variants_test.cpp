// One story, told in every form of its verb and of the verbs the lexicon
// gives the same sense and direction ("heats", "warms up", "is heated",
// "Heat ..."), reads the same on both relation models: one outcome for every
// form, the value the story means wherever it is answered, and never another
// value. A phrase of the model's term tables is matched as written, so a form
// that writes a phrase whose tag the relation requires, or leaves out one it
// cannot do without, tells another story ("A stone drops" is not "is
// dropped"): those forms are held to one outcome of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// A verb's principal parts, and whether its story's thing does it (active:
// "heats", "heated", "is heating"), has it done to it (passive: "is heated",
// "was heated", and as a task, "Heat 2 kg of water ...") or both.
struct Verb {
  std::string_view base;
  std::string_view third;
  std::string_view past;
  std::string_view participle;
  std::string_view ing;
  bool active = true;
  bool passive = true;
};

constexpr Verb kHeat{"heat", "heats", "heated", "heated", "heating"};
constexpr Verb kWarm{"warm", "warms", "warmed", "warmed", "warming"};
constexpr Verb kMelt{"melt", "melts", "melted", "melted", "melting"};
constexpr Verb kDrop{"drop", "drops", "dropped", "dropped", "dropping"};
constexpr Verb kGo{"go", "goes", "went", "gone", "going", true, false};
constexpr Verb kSlide{"slide", "slides", "slid", "slid", "sliding", true, false};
constexpr Verb kMove{"move", "moves", "moved", "moved", "moving"};
constexpr Verb kFall{"fall", "falls", "fell", "fallen", "falling", true, false};
constexpr Verb kRise{"rise", "rises", "rose", "risen", "rising", true, false};
constexpr Verb kLower{"lower", "lowers", "lowered", "lowered", "lowering", false, true};
constexpr Verb kLift{"lift", "lifts", "lifted", "lifted", "lifting", false, true};
constexpr Verb kRaise{"raise", "raises", "raised", "raised", "raising", false, true};
constexpr Verb kSwitch{"switch", "switches", "switched", "switched", "switching"};
constexpr Verb kTurn{"turn", "turns", "turned", "turned", "turning"};
constexpr Verb kDraw{"draw", "draws", "drew", "drawn", "drawing", true, false};
constexpr Verb kDrive{"drive", "drives", "drove", "driven", "driving", true, false};
constexpr Verb kTravel{"travel", "travels", "travelled", "travelled", "travelling", true, false};

// A verb with the particle it is read with, if any: "heat up", "go down".
struct ToldVerb {
  Verb verb;
  std::string_view particle = {};
};

// The verbs of one sense and direction.
using Sense = std::vector<ToldVerb>;

const Sense kHeating = {{kHeat}, {kWarm}, {kHeat, "up"}, {kWarm, "up"}};
const Sense kMelting = {{kMelt}};
const Sense kDropping = {{kDrop}};
const Sense kLowering = {{kLower}, {kGo, "down"}, {kMove, "down"}, {kSlide, "down"}, {kFall}, {kDrop}};
const Sense kLifting = {{kLift}, {kRaise}, {kRise}, {kGo, "up"}, {kMove, "up"}};
const Sense kSwitchingOn = {{kSwitch, "on"}, {kTurn, "on"}};
const Sense kSwitchingOff = {{kSwitch, "off"}, {kTurn, "off"}};
const Sense kDrawing = {{kDraw}};
const Sense kDriving = {{kDrive}, {kTravel}, {kMove}};

// The value a story means on a model, and the relation that gives it.
struct Meant {
  std::string relation;
  double value;
};

// A story: the thing, the verb's sense, and the words after the verb. A
// story that says no more than the verb after its thing can also be set as
// a task ("Heat 2 kg of water by 10 K."); where the words after the verb
// tell more of the thing ("... and melts"), it cannot.
struct Story {
  std::string thing;
  const Sense* sense;
  std::string rest;
  std::optional<Meant> on_first = std::nullopt;
  std::optional<Meant> on_second = std::nullopt;
  bool as_a_task = true;
};

std::string with_particle(std::string_view verb, std::string_view particle) {
  std::string text(verb);
  if (!particle.empty()) text.append(" ").append(particle);
  return text;
}

std::string lowered_first(std::string text) {
  text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
  return text;
}

std::string raised_first(std::string text) {
  text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  return text;
}

// The story told in each form of each verb of its sense.
std::vector<std::string> told(const Story& story) {
  std::vector<std::string> questions;
  auto said = [&](std::string_view words) { questions.push_back(story.thing + " " + std::string(words) + story.rest); };
  for (const auto& [verb, particle] : *story.sense) {
    if (verb.active) {
      for (std::string_view form : {verb.third, verb.past}) said(with_particle(form, particle));
      said("is " + with_particle(verb.ing, particle));
    }
    if (!verb.passive) continue;
    said("is " + with_particle(verb.participle, particle));
    said("was " + with_particle(verb.participle, particle));
    if (story.as_a_task) {
      questions.push_back(raised_first(with_particle(verb.base, particle)) + " " + lowered_first(story.thing) +
                          story.rest);
    }
  }
  return questions;
}

// The tags of the model's "context" phrases the question writes, each
// phrase matched word for word as written.
std::set<std::string> tags_written(const Pack& pack, const std::string& question) {
  std::set<std::string> tags;
  const Json* context = pack.terms.is_null() ? nullptr : pack.terms.find("context");
  if (context == nullptr) return tags;
  const std::vector<Token> words = ask_tokenize(question);
  for (const Json& term : context->items()) {
    const std::vector<Token> phrase = ask_tokenize(*term.find_string("phrase"));
    for (size_t k = 0; k + phrase.size() <= words.size(); ++k) {
      if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<ptrdiff_t>(k),
                     [](const Token& a, const Token& b) { return a.lower == b.lower; })) {
        tags.insert(*term.find_string("tag"));
        break;
      }
    }
  }
  return tags;
}

// Whether the form tells another story to the relation than the story's
// others by a phrase it writes as written: a tag the relation requires left
// out, or one it excludes written.
bool set_apart(const Relation& relation, const std::set<std::string>& tags) {
  const bool lacks = std::any_of(relation.requires_.begin(), relation.requires_.end(),
                                 [&](const std::string& tag) { return !tags.contains(tag); });
  const bool writes = std::any_of(relation.excludes.begin(), relation.excludes.end(),
                                  [&](const std::string& tag) { return tags.contains(tag); });
  return lacks || writes;
}

double answered_value(const AskReport& report) { return std::stod(member(*report.outcome.find("answer"), "value")); }

// What a form gave: its outcome, and its value or why it was refused.
std::string outcome_of(const AskReport& report) {
  const std::string code = member(report.outcome, "outcome");
  if (solved(report)) return code + " " + member(*report.outcome.find("answer"), "value");
  return code + " " + why_refused(report);
}

// The outcome of each form of a group, for a message that shows the split.
struct Group {
  std::vector<std::string> questions;
  std::vector<std::string> outcomes;
  std::set<std::string> codes;

  std::string table() const {
    std::string text;
    for (size_t k = 0; k < questions.size(); ++k) text += "\n  " + outcomes[k] + "  <- " + questions[k];
    return text;
  }
};

void expect_one_story(const std::shared_ptr<const Pack>& pack, const Story& story, const std::optional<Meant>& meant) {
  const Relation* relation = meant ? pack_find_procedure(pack->relations, meant->relation) : nullptr;
  ASSERT_TRUE(!meant || relation != nullptr) << meant->relation;
  Group kept;
  Group apart;
  for (const std::string& question : told(story)) {
    const AskReport report = read_question_report(pack, question);
    if (solved(report)) {
      EXPECT_TRUE(meant.has_value()) << pack->model << ": " << question << " -> " << outcome_of(report);
      if (meant) {
        EXPECT_NEAR(answered_value(report), meant->value, 1e-9 * std::abs(meant->value)) << question;
      }
    }
    Group& group = relation != nullptr && set_apart(*relation, tags_written(*pack, question)) ? apart : kept;
    group.questions.push_back(question);
    group.outcomes.push_back(outcome_of(report));
    group.codes.insert(member(report.outcome, "outcome"));
  }
  const std::string name = pack->model + ": " + story.thing + " ..." + story.rest;
  EXPECT_EQ(kept.codes.size(), 1u) << name << kept.table();
  if (meant) {
    EXPECT_TRUE(kept.codes.contains(R"("SOLVED")")) << name << kept.table();
  }
  EXPECT_LE(apart.codes.size(), 1u) << name << apart.table();
}

constexpr double kWaterHeat = 83720.0;
constexpr double kSteelRodExpansion = 0.0012;
constexpr double kIceMeltingHeat = 668000.0;

const Story kStories[] = {
    // A body the model's default is for, and bodies it is not for.
    {"2 kg of water", &kHeating, " by 10 K. How much heat does it take?", Meant{"heating", kWaterHeat}},
    {"2 kg of oil", &kHeating, " by 10 K. How much heat does it take?"},
    {"2 kg of milk", &kHeating, " by 10 K. How much heat does it take?"},
    {"2 kg of salt water", &kHeating, " by 10 K. How much heat does it take?"},
    {"The oil", &kHeating, " by 10 K. Its mass is 2 kg. How much heat does it take?"},
    {"2 kg of oil", &kHeating, " by 10 K. How much heat does the oil take?"},
    {"Cool water of 2 kg", &kHeating, " by 10 K. How much heat does it take?"},
    {"Cooled water of 2 kg", &kHeating, " by 10 K. How much heat does it take?"},
    {"2 m of wire", &kHeating, " by 50 K. What is its expansion?"},
    {"2 m of glass", &kHeating, " by 50 K. What is its expansion?"},
    {"The wire", &kHeating, " by 50 K. Its length is 2 m. What is its expansion?"},
    {"A 2 m steel rod", &kHeating, " by 50 K. What is its expansion?", std::nullopt,
     Meant{"linear_expansion", kSteelRodExpansion}},
    {"2 kg of oil", &kHeating, " and melts. How much heat does it take?", std::nullopt, std::nullopt, false},
    {"2 kg of ice", &kMelting, ". How much heat does it take?", std::nullopt, Meant{"melting_heat", kIceMeltingHeat}},
    // A fall from rest is told by "dropped" as the first model's term
    // table writes it.
    {"A stone", &kDropping, " and falls for 3 s. What height does it fall?", Meant{"free_fall", 44.145}, std::nullopt,
     false},
    // Lowered is no height the box is lifted.
    {"A 2 kg box", &kLowering, " 3 m. What is its potential energy?"},
    {"A 2 kg box", &kLifting, " 3 m. What is its potential energy?", std::nullopt, Meant{"potential_energy", 58.86}},
    {"A current of 2 A", &kSwitchingOn, " for 30 s. How much charge does it carry?", std::nullopt,
     Meant{"charge_carried", 60.0}},
    // A current switched off carries none of the charge it would on.
    {"A current of 2 A", &kSwitchingOff, " for 30 s. How much charge does it carry?"},
    {"A cooling fan", &kDrawing, " 0.5 A at 12 V. What is its power?", std::nullopt, Meant{"electric_power", 6.0}},
    // A unit names no time the story tells.
    {"A car", &kDriving, " at 20 m/s and takes a minute. How far does it travel?"},
    {"A car", &kDriving, " at 20 m/s. How far has it gone an hour after 30 s?"},
};

TEST(VerbFormVariants, OneStoryHasOneOutcomeInEveryFormOfItsVerb) {
  for (const Story& story : kStories) {
    expect_one_story(relations_pack(), story, story.on_first);
    expect_one_story(second_relations_pack(), story, story.on_second);
  }
}

}  // namespace
}  // namespace qo
