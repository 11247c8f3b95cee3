// The story rules of the relation route, one table (story_rules.cpp runs
// it): each row a rule's name, the facts it keeps and the rows whose facts
// it reads, the kinds of phrase it applies, the doubts it may raise, a read
// over the question's document that keeps what it finds among the story's
// facts (`StoryFacts`, once per question) and a check per relation reading
// (once per relation) that adds its doubts and marks the words to read it
// applies or doubts. The rows stand in the order of their reads, each after
// the rows whose facts it reads, which a test holds them to; their checks
// run in the order `checked` gives, the order in which a reading's doubts
// are reported. A rule's read and check live in the rule's own file; a new
// rule is a row here, its facts below, and its doubts in doubts.h and
// doubts.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/ledger/beside.h"
#include "ask/relations/asked_words.h"
#include "ask/relations/change_words.h"
#include "ask/relations/condition_words.h"
#include "ask/relations/named_quantities.h"
#include "ask/relations/relation_ledger.h"
#include "ask/relations/story_rule.h"
#include "ask/relations/story_things.h"
#include "ask/relations/temperature_change.h"
#include "ask/relations/thing_counts.h"
#include "ask/relations/thing_kinds.h"
#include "ask/relations/thing_verbs.h"
#include "ask/relations/value_roles.h"

namespace qo {

// What the rules read of the story, once per question, by row.
struct StoryFacts {
  // Things: what the story's quantities are of, the possessives that name
  // one ("cart" of "the cart's momentum"), and two it names apart.
  std::vector<StoryThing> things;
  WordSet thing_possessives;
  std::optional<Doubt> things_untold;
  // The words the things' phrases read: what leads a thing's words ("some
  // oil"), the verbs' forms that modify its noun ("a cooling fan"), and a
  // particle that opens a thing's phrase or a value ("on the way to Mars",
  // "on a 2 kg body").
  std::vector<std::pair<size_t, size_t>> thing_words_read;
  std::optional<Doubt> thing_counted;  // thing counts: the question makes the thing several
  // Thing counts: the word that does, with what leads it ("all the balls").
  std::pair<size_t, size_t> thing_counted_at = {0, 0};
  std::vector<size_t> counting_words;  // thing counts: "each" of "each 2 kg cart", read where none makes it several
  std::vector<ThingVerb> thing_verbs;  // thing verbs: "braking" of "a braking car", which no class reads
  std::vector<ThingKind> thing_kinds;  // thing kinds: "conical" of "a 2 m conical pendulum"
  std::vector<std::string> leftover;   // asked words: those no label, possessive or data noun accounts for, sorted
  std::vector<FurtherAsked> further_asked;  // second asked: nouns asked besides the first, "... and its momentum"
  std::vector<size_t> asked_of_thing;       // asked words: "on" of "the force on it", "What voltage is it on?"
  std::optional<AskedUnit> asked_unit;      // asked unit: "kJ" of "its kinetic energy in kJ"
  std::optional<size_t> asked_unit_unread;  // asked unit: "years" of "in light years"
  // The ledger: the words that change a value, and what stands beside the
  // values, which the value roles read.
  std::vector<RelationLedgerWord> ledger;
  LedgerBeside beside;
  std::vector<ValueRole> roles;          // value roles: per stated value, what its words say of its role
  TemperatureChange temperature_change;  // what a word that heats or cools says: "warmed"
  ConditionWords conditions;             // a condition's words written apart from it
  std::vector<NamedQuantity> named;      // named quantities: those its labels name, where they stand
  std::vector<ChangeWord> change_words;  // words of change: "rises", "is heated", "heats up"
};

namespace story_doubts {
inline constexpr auto kThings = std::to_array({DoubtId::ThingsUntold});
inline constexpr auto kThingCounts = std::to_array({DoubtId::ThingCounted, DoubtId::ThingPlural, DoubtId::PluralAsked});
inline constexpr auto kThingVerbs = std::to_array({DoubtId::ThingVerbUnread});
inline constexpr auto kThingKinds = std::to_array({DoubtId::ThingKindUnread});
inline constexpr auto kAskedWords = std::to_array({DoubtId::RelationAskedWord});
inline constexpr auto kSecondAsked = std::to_array({DoubtId::AskedNotGiven});
inline constexpr auto kAskedUnit = std::to_array({DoubtId::AskedUnitOtherDimension, DoubtId::UnitNotRead});
inline constexpr auto kLedger =
    std::to_array({DoubtId::ChangingWordBesideValue, DoubtId::MarkBesideValue, DoubtId::WordBesideValue,
                   DoubtId::LetterAfterNumber, DoubtId::WordUnmentioned, DoubtId::ConditionNotRead});
inline constexpr auto kValueRoles = std::to_array({DoubtId::StateReadAsChange, DoubtId::ChangeReadAsState});
inline constexpr auto kTemperatureChange =
    std::to_array({DoubtId::TemperatureDefaultChanged, DoubtId::TemperatureBeforeChange});
inline constexpr auto kConditions = std::to_array(
    {DoubtId::PhraseWordApart, DoubtId::PhraseWordNear, DoubtId::AssumedAwayWritten, DoubtId::AssumptionContradicted});
inline constexpr auto kNamedQuantities = std::to_array({DoubtId::NamedQuantityUnread});
// The words of change a relation's texts tell raise no doubt: a word no
// rule reads is the last question step's to doubt.
inline constexpr std::array<DoubtId, 0> kChangeWords = {};
}  // namespace story_doubts

namespace story_reads {
inline constexpr std::array<StoryRow, 0> kNone = {};
inline constexpr auto kThings = std::to_array({StoryRow::Things});
inline constexpr auto kLedger = std::to_array({StoryRow::Ledger});
inline constexpr auto kRolesAndConditions = std::to_array({StoryRow::ValueRoles, StoryRow::Conditions});
inline constexpr auto kNamedQuantities = std::to_array({StoryRow::NamedQuantities});
}  // namespace story_reads

namespace story_applies {
inline constexpr PhraseKinds kNone = {};
inline constexpr PhraseKinds kThing = PhraseKind::Thing;
inline constexpr PhraseKinds kVerb = PhraseKind::Verb;
inline constexpr PhraseKinds kVerbOrThing = PhraseKind::Verb | PhraseKind::Thing;
inline constexpr PhraseKinds kAsked = PhraseKind::Asked;
}  // namespace story_applies

// Things are read first: the counts, the verbs and the kinds before a
// thing's noun and the words asked read them. The value roles read what the
// ledger finds beside each value, the named quantities read the roles and
// the conditions, and a second quantity asked is judged by the label that
// names it. The asked words and the asked unit read the asked clause. A
// thing's phrase reads its leads, its modifiers and the
// particle that opens it; a verb phrase is read by the relation's examples
// (the ledger, the words of change), by the value it says the change of
// (the value roles), or, of heating and cooling, by the temperature it
// leaves as the reading takes it, which reads a modifier that heats or
// cools too.
inline constexpr auto kStoryRules = std::to_array<StoryRule>({
    {"things", StoryRow::Things, story_reads::kNone, story_applies::kThing, story_doubts::kThings, 5, story_things_read,
     story_things_check},
    {"thing counts", StoryRow::ThingCounts, story_reads::kThings, story_applies::kThing, story_doubts::kThingCounts, 6,
     thing_counts_read, thing_counts_check},
    {"thing verbs", StoryRow::ThingVerbs, story_reads::kThings, story_applies::kThing, story_doubts::kThingVerbs, 7,
     thing_verbs_read, thing_verbs_check},
    {"thing kinds", StoryRow::ThingKinds, story_reads::kThings, story_applies::kThing, story_doubts::kThingKinds, 12,
     thing_kinds_read, thing_kinds_check},
    {"asked words", StoryRow::AskedWords, story_reads::kThings, story_applies::kAsked, story_doubts::kAskedWords, 0,
     asked_words_read, asked_words_check},
    {"asked unit", StoryRow::AskedUnit, story_reads::kNone, story_applies::kAsked, story_doubts::kAskedUnit, 2,
     asked_unit_read, asked_unit_check},
    {"ledger", StoryRow::Ledger, story_reads::kNone, story_applies::kVerb, story_doubts::kLedger, 3,
     relation_ledger_read, relation_ledger_check},
    {"value roles", StoryRow::ValueRoles, story_reads::kLedger, story_applies::kVerb, story_doubts::kValueRoles, 4,
     value_roles_read, value_roles_check},
    {"temperature change", StoryRow::TemperatureChange, story_reads::kNone, story_applies::kVerbOrThing,
     story_doubts::kTemperatureChange, 9, temperature_change_read, temperature_change_check},
    {"conditions", StoryRow::Conditions, story_reads::kNone, story_applies::kNone, story_doubts::kConditions, 8,
     condition_words_read, condition_words_check},
    {"named quantities", StoryRow::NamedQuantities, story_reads::kRolesAndConditions, story_applies::kNone,
     story_doubts::kNamedQuantities, 10, named_quantities_read, named_quantities_check},
    {"second asked", StoryRow::SecondAsked, story_reads::kNamedQuantities, story_applies::kNone,
     story_doubts::kSecondAsked, 1, second_asked_read, second_asked_check},
    {"words of change", StoryRow::ChangeWords, story_reads::kNone, story_applies::kVerb, story_doubts::kChangeWords, 11,
     change_words_read, change_words_check},
});

// Whether each row of `rules` keeps facts of its own and reads only the
// facts of rows that stand before it.
constexpr bool rows_read_what_stands_before(std::span<const StoryRule> rules) {
  for (size_t row = 0; row < rules.size(); ++row) {
    const std::span<const StoryRule> before = rules.first(row);
    const auto keeps = [&](StoryRow facts) {
      return std::any_of(before.begin(), before.end(), [&](const StoryRule& rule) { return rule.row == facts; });
    };
    if (keeps(rules[row].row) || !std::all_of(rules[row].reads.begin(), rules[row].reads.end(), keeps)) return false;
  }
  return true;
}
static_assert(rows_read_what_stands_before(kStoryRules), "each story rule stands after the rows whose facts it reads");

// Reads every row of the table, in its order.
StoryFacts read_story_facts(const StoryInput& input);

// Adds to `doubts` every row's doubts on the reading, in the order of the
// rows' checks.
void check_story_facts(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts);

}  // namespace qo
