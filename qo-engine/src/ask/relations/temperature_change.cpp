// A story that heats or cools its body; see temperature_change.h.
//
// A default that cancels itself by a situation does so only where the
// model writes the situation's phrase: the ideal gas's room temperature is
// set aside by "heated" and was taken for "2 mol of gas is warmed", "the
// gas is chilled" or "during heating", which tell the same story in words
// the model does not list. Heating and cooling are read by their role, as
// the lexicon gives it, on any model: no model has to write every verb of
// them.
#include "ask/relations/temperature_change.h"

#include <algorithm>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

bool is_temperature(const Pack& pack, const std::string& kind) {
  const QuantityKind* found = pack_kind(pack, kind);
  return found != nullptr && !found->difference && found->dim == base_dimension(kTemperatureDim);
}

// Whether the value is where the change at `word` leaves the body: after
// it, right after a word that says so ("to 400 K", "now 400 K").
bool after_the_change(const QuestionTokens& question, size_t word, const ValueSpan& value) {
  if (value.begin <= word + 1) return false;
  return question.written_as(value.begin - 1, WordClass::ChangeEnd | WordClass::State);
}

}  // namespace

TemperatureChange read_temperature_change(const StoryPhrases& phrases) {
  const QuestionTokens& question = phrases.question();
  const std::optional<size_t> at = question.first_written_as(WordClass::HeatsOrCools);
  if (!at) return {};
  TemperatureChange change{question.tokens[*at].text, {}};
  for (const ValueSpan& value : phrases.values()) {
    const bool after = after_the_change(question, *at, value);
    change.before.push_back(after ? std::string() : tokens_written(question.tokens, value.begin, value.end));
  }
  return change;
}

std::optional<Doubt> temperature_default_doubt(const TemperatureChange& change, const Pack& pack,
                                               std::span<const RelationSymbol* const> defaulted) {
  if (!change.word) return std::nullopt;
  for (const RelationSymbol* symbol : defaulted) {
    if (!is_temperature(pack, symbol->kind)) continue;
    return doubt(DoubtId::TemperatureDefaultChanged, {*change.word, symbol->name});
  }
  return std::nullopt;
}

std::optional<Doubt> temperature_before_doubt(const TemperatureChange& change, const Pack& pack,
                                              const Relation& relation, std::span<const std::string* const> filled) {
  for (size_t row = 0; row < change.before.size() && row < filled.size(); ++row) {
    if (change.before[row].empty() || filled[row] == nullptr) continue;
    const RelationSymbol* symbol = relation_symbol(relation, *filled[row]);
    if (symbol == nullptr || !is_temperature(pack, symbol->kind)) continue;
    return doubt(DoubtId::TemperatureBeforeChange, {change.before[row], *change.word, symbol->name});
  }
  return std::nullopt;
}

void temperature_change_read(const StoryInput& input, StoryFacts& facts) {
  const QuestionDocument& doc = input.doc;
  facts.temperature_change = read_temperature_change(doc.story());
  for (size_t i : doc.words_to_read()) {
    if (!doc.token_words[i].classes.has(WordClass::HeatsOrCools) || doc.written_as(i, WordClass::Particle)) continue;
    facts.temperature_change.words.push_back(i);
  }
}

namespace {

bool of_temperature(const Pack& pack, const RelationSymbol& symbol) {
  const QuantityKind* kind = pack_kind(pack, symbol.kind);
  return kind != nullptr && kind->dim == base_dimension(kTemperatureDim);
}

// Whether the reading places a stated value into a temperature or a change
// of one: a word that heats or cools a thing's noun ("heating oil", "2 kg
// of cooled water") says what the thing is, which such a reading reads of
// it and no other does.
bool places_temperature(const RelationPlacement& placement) {
  return std::any_of(placement.filled.begin(), placement.filled.end(), [&](const std::string* name) {
    const RelationSymbol* symbol = name != nullptr ? relation_symbol(placement.relation, *name) : nullptr;
    return symbol != nullptr && of_temperature(placement.pack, *symbol);
  });
}

}  // namespace

void temperature_change_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                              std::vector<Doubt>& doubts) {
  const TemperatureChange& change = analysis.facts.temperature_change;
  const WordOwners& owners = analysis.doc->word_owners();
  std::optional<Doubt> on_default = temperature_default_doubt(change, placement.pack, placement.defaulted);
  std::optional<Doubt> on_before =
      temperature_before_doubt(change, placement.pack, placement.relation, placement.filled);
  const bool doubted = on_default || on_before;
  const bool placed = !change.words.empty() && places_temperature(placement);
  for (size_t word : change.words) {
    if (doubted) {
      owners.doubt(placement.marks, ReadRule::TemperatureChange, word);
    } else if (placed || !owners.owned_by(word, PhraseKind::Thing)) {
      owners.apply(placement.marks, ReadRule::TemperatureChange, word);
    }
  }
  add_doubt(std::move(on_default), doubts);
  add_doubt(std::move(on_before), doubts);
}

}  // namespace qo
