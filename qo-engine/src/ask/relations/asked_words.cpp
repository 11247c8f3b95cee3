// What a relation reading reads of the words that ask; see asked_words.h.
#include "ask/relations/asked_words.h"

#include <algorithm>

#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/words/words.h"

namespace qo {

namespace {

bool names_story_thing(std::span<const StoryThing> things, size_t i) {
  return std::any_of(things.begin(), things.end(), [&](const StoryThing& thing) { return thing.noun == i; });
}

// Whether the word to read at `i` is a preposition of the asked clause
// that says what the quantity is asked of, the story's thing: before a
// pronoun for it ("the buoyant force on it"), or where it ends the clause
// after that pronoun or the thing ("What voltage is it on?", "What voltage
// is the bulb on?"). A particle of no preposition ("off", "up") says how a
// thing stands or moves, which no relation reads there.
bool asks_of_thing(const QuestionDocument& doc, std::span<const StoryThing> things, size_t i) {
  const auto [first, end] = doc.asked_clause;
  if (i <= first || i >= end || !doc.written_as(i, WordClass::Particle) || !doc.written_as(i, WordClass::Function))
    return false;
  if (doc.written_as(i + 1, WordClass::ThingPronoun)) return true;
  return i + 1 == end && (doc.written_as(i - 1, WordClass::ThingPronoun) || names_story_thing(things, i - 1));
}

// Whether a stated value follows the noun's phrase, right after it or
// after the one word that joins them: "... and accelerates at 3 m/s^2"
// tells the story, it asks nothing.
bool tells_value(const QuestionDocument& doc, const AskedNoun& noun) {
  const StoryPhrases& story = doc.story();
  return story.value_at(noun.end) != nullptr || (doc.written_as(noun.end, WordClass::Function) &&
                                                 !doc.is_article(noun.end) && story.value_at(noun.end + 1) != nullptr);
}

// The label the question names the quantity at `word` by, where one
// covers it ("latent heat", "heat of combustion"), or null.
const NamedQuantity* named_at(std::span<const NamedQuantity> named, size_t word) {
  const auto found = std::find_if(named.begin(), named.end(), [&](const NamedQuantity& quantity) {
    return quantity.begin <= word && word < quantity.end;
  });
  return found == named.end() ? nullptr : &*found;
}

// Whether the reading gives the quantity a label names: it is the target,
// or a value of the story fills it.
bool label_given(const LabelEntry& label, const RelationPlacement& placement) {
  if (label_names_symbol(label.kind, label.role, placement.target)) return true;
  return std::any_of(placement.filled.begin(), placement.filled.end(), [&](const std::string* name) {
    const RelationSymbol* symbol = name == nullptr ? nullptr : relation_symbol(placement.relation, *name);
    return symbol != nullptr && label_names_symbol(label.kind, label.role, *symbol);
  });
}

}  // namespace

// The asked words no word of the asked label and no possessive naming the
// story's thing accounts for, and that ask for more than data ("value",
// "amount"); and the prepositions that say what is asked of the thing.
void asked_words_read(const StoryInput& input, StoryFacts& facts) {
  const QuestionAnalysis& a = input.analysis;
  WordSet label_words;
  for (const std::string& word : a.label.words) label_words.insert(ask_normalize_word(word));
  for (const std::string& word : a.asked_set) {
    if (!label_words.contains(word) && !facts.thing_possessives.contains(word) && !is_data_noun(word))
      facts.leftover.push_back(word);
  }
  std::sort(facts.leftover.begin(), facts.leftover.end());
  for (size_t i : input.doc.words_to_read()) {
    if (asks_of_thing(input.doc, facts.things, i)) facts.asked_of_thing.push_back(i);
  }
}

void asked_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  for (size_t i : analysis.facts.asked_of_thing) placement.marks.add(ReadRule::AskedOfThing, i, i + 1);
  for (const std::string& word : analysis.facts.leftover) {
    if (placement.target_words.contains(word)) continue;
    doubts.push_back(doubt(DoubtId::RelationAskedWord, {word, placement.target.desc}));
    return;
  }
}

void second_asked_read(const StoryInput& input, StoryFacts& facts) {
  for (const AskedNoun& noun : input.doc.further_asked) {
    if (noun.end > 0 && !tells_value(input.doc, noun))
      facts.further_asked.push_back({noun.noun, input.doc.words_from[noun.end - 1]});
  }
}

// A relation gives its one target: a second quantity asked ("its kinetic
// energy and its momentum", "its pressure and temperature") is given only
// where the story states it ("its kinetic energy and its speed"), never
// where the relation holds it at its default, whatever its texts write. A
// quantity named by a label is the label's ("its latent heat" is no heat
// the relation gives); one no label names, by the noun's words.
void second_asked_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts) {
  for (const FurtherAsked& asked : analysis.facts.further_asked) {
    if (const NamedQuantity* named = named_at(analysis.facts.named, asked.word)) {
      if (label_given(*named->label, placement)) continue;
      doubts.push_back(doubt(DoubtId::AskedNotGiven, {named->text}));
      return;
    }
    if (placement.target_words.contains(asked.noun) || placement.stated_words.contains(asked.noun)) continue;
    doubts.push_back(doubt(DoubtId::AskedNotGiven, {asked.noun}));
    return;
  }
}

void asked_unit_read(const StoryInput& input, StoryFacts& facts) {
  facts.asked_unit = read_asked_unit(input.doc, input.doc.asked_clause);
  facts.asked_unit_unread = unit_asked_unread(input.doc, facts.asked_unit);
}

bool asked_unit_measures(const AskedUnit& asked, const Pack& pack, const RelationSymbol& target) {
  const QuantityKind* kind = pack_kind(pack, target.kind);
  return kind != nullptr && kind->dim == asked.unit.dim;
}

// A unit of another quantity than the one the relation gives ("its kinetic
// energy in newtons") asks for another quantity; one of its own is read. A
// unit asked that is not read whole ("in light years") is none the answer
// can be written in.
void asked_unit_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                      std::vector<Doubt>& doubts) {
  if (const std::optional<size_t> unread = analysis.facts.asked_unit_unread) {
    doubts.push_back(doubt(DoubtId::UnitNotRead, {analysis.doc->tokens[*unread].text}));
    return;
  }
  const std::optional<AskedUnit>& asked = analysis.facts.asked_unit;
  if (!asked) return;
  if (!asked_unit_measures(*asked, placement.pack, placement.target)) {
    doubts.push_back(doubt(DoubtId::AskedUnitOtherDimension, {asked->written, placement.target.desc}));
    return;
  }
  placement.marks.add(ReadRule::AskedUnit, asked->opener, asked->end);
}

}  // namespace qo
