// The quantities a question names; see named_quantities.h.
//
// A label was read only where it names the asked quantity and beside a
// value it places, so a quantity written without a value was read by no
// rule: "a car with a constant acceleration drives at 20 m/s for 30 s" was
// answered by distance at constant speed, "a stone dropped with an initial
// velocity" by a fall from rest. Every label the question writes is found
// here once, with what stands around it; a relation reading then asks of
// each whether it reads it. Which quantities a label names is the pack's
// (its kinds and roles); where a label stands is the question's.
#include "ask/relations/named_quantities.h"

#include <algorithm>

#include "ask/question/word_phrases.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/value_context.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// The longest label whose words start at the question's word `at`, the
// first in label order of those as long; none where no label does.
const LabelEntry* longest_label_at(const RelationTerms& terms, std::span<const std::string> words, size_t at) {
  const auto starting = terms.labels_by_first_word.find(words[at]);
  if (starting == terms.labels_by_first_word.end()) return nullptr;
  const LabelEntry* longest = nullptr;
  for (size_t l : starting->second) {
    const LabelEntry& label = terms.labels[l];
    const size_t n = label.words.size();
    if (at + n > words.size() || (longest != nullptr && n <= longest->words.size())) continue;
    if (std::equal(label.words.begin(), label.words.end(), words.begin() + static_cast<std::ptrdiff_t>(at)))
      longest = &label;
  }
  return longest;
}

// Whether the label at the tokens [first, last] is the verb that opens its
// sentence: the sentence's first word with its object or its particle right
// after it ("Heat a 2 m steel rod", "Heat 2 kg of water", "Work out").
bool opens_as_verb(const QuestionTokens& question, size_t first, size_t last, std::string_view last_word) {
  if (first > 0 && !question.ends.clause(first - 1)) return false;
  const size_t next = last + 1;
  if (question.is_number(next) || question.is_article(next)) return true;
  if (question.written_as(next, WordClass::PossessivePronoun)) return true;
  return question.is_word(next) && !lexicon_classes(std::string(last_word) + " " + question.tokens[next].lower).empty();
}

// The question's words [begin, end) around a stated value.
struct WordRange {
  size_t begin;
  size_t end;
};

WordRange range_of(std::span<const std::string> words, std::span<const std::string> part) {
  if (part.empty()) return {0, 0};
  const auto begin = static_cast<size_t>(part.data() - words.data());
  return {begin, begin + part.size()};
}

bool overlaps(WordRange range, const NamedQuantity& named) {
  return range.begin < named.end && named.begin < range.end;
}

// Whether the label stands in the words around the value: those read to
// place it, or those its role reads as naming it, past the values and
// "of"s between ("the temperature of 2 kg of water by 5 K") or after it ("a
// 10 K temperature rise").
bool stands_around(const QuestionTokens& question, const ValueSpan& value, const ValueRole& role,
                   const NamedQuantity& named) {
  const auto [first, last] =
      value_context_span(question.tokens, question.ends, value.begin, value.end - value.begin - 1);
  if (overlaps({question.words_from[first], question.words_from[last]}, named)) return true;
  if (overlaps(range_of(question.words, role.measures), named)) return true;
  return std::any_of(role.naming.begin(), role.naming.end(), [&](std::span<const std::string> naming) {
    return overlaps(range_of(question.words, naming), named);
  });
}

DimVector value_dimension(const QuestionTokens& question, const ValueSpan& value) {
  const UnitSpan* unit = question.units_after.at(value.begin);
  return unit != nullptr ? unit->unit.dim : DimVector{};
}

// Each value's place among `values` in the labels of its dimension that
// stand around it.
void add_values_around(const QuestionTokens& question, const Pack& pack, std::span<const ValueSpan> values,
                       std::span<const ValueRole> roles, std::vector<NamedQuantity>& named) {
  std::vector<const QuantityKind*> kinds;
  for (const NamedQuantity& quantity : named) kinds.push_back(pack_kind(pack, quantity.label->kind));
  for (size_t v = 0; v < values.size() && v < roles.size(); ++v) {
    const DimVector dimension = value_dimension(question, values[v]);
    for (size_t n = 0; n < named.size(); ++n) {
      if (kinds[n] == nullptr || !dim_equal(kinds[n]->dim, dimension)) continue;
      if (stands_around(question, values[v], roles[v], named[n])) named[n].values.push_back(v);
    }
  }
}

bool inside_set_aside(std::span<const AssumedAwayWritten> assumed_away, std::span<const std::string> words,
                      size_t begin, size_t end) {
  return std::any_of(assumed_away.begin(), assumed_away.end(), [&](const AssumedAwayWritten& written) {
    return inside_phrase(written.away->words, words, begin, end);
  });
}

bool has_kind(const Relation& relation, const std::string& kind) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                     [&](const RelationSymbol& symbol) { return symbol.kind == kind; });
}

bool names_symbol(const NamedQuantity& named, const RelationSymbol& symbol) {
  return label_names_symbol(named.label->kind, named.role != nullptr ? *named.role : named.label->role, symbol);
}

bool names_quantity_of(const NamedQuantity& named, const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                     [&](const RelationSymbol& symbol) { return names_symbol(named, symbol); });
}

// Whether the reading places a value the label stands around in another
// quantity of the label's kind than it names. One of another kind of the
// same dimension is the value roles' to read ("the temperature of 2 kg of
// water by 5 K" is a change).
bool places_its_value_elsewhere(const NamedQuantity& named, const Relation& relation,
                                std::span<const std::string* const> filled) {
  return std::any_of(named.values.begin(), named.values.end(), [&](size_t v) {
    if (v >= filled.size() || filled[v] == nullptr) return false;
    const RelationSymbol* symbol = relation_symbol(relation, *filled[v]);
    return symbol != nullptr && symbol->kind == named.label->kind && !names_symbol(named, *symbol);
  });
}

bool reads_named(const NamedQuantity& named, const Relation& relation, std::span<const std::string> words,
                 std::span<const std::vector<std::string>* const> applied, std::span<const std::string* const> filled) {
  if (places_its_value_elsewhere(named, relation, filled)) return false;
  if (named.set_aside || named.heats_or_cools || names_quantity_of(named, relation)) return true;
  const auto in_applied = [&](const std::vector<std::string>* phrase) {
    return inside_phrase(*phrase, words, named.begin, named.end);
  };
  if (std::any_of(applied.begin(), applied.end(), in_applied)) return true;
  if (has_kind(relation, named.label->kind)) return false;
  return std::any_of(named.values.begin(), named.values.end(),
                     [&](size_t v) { return v < filled.size() && filled[v] != nullptr; });
}

// The labels the question writes, each the longest at its place, but a
// sentence's opening verb.
std::vector<NamedQuantity> labels_written(const QuestionTokens& question, const RelationTerms& terms) {
  std::vector<NamedQuantity> named;
  const std::span<const std::string> words = question.words;
  const auto label_at = [&](size_t k) { return longest_label_at(terms, words, k); };
  read_phrases_written(question, label_at, [&](const LabelEntry& label, const PhrasePlace& at) {
    if (at.begin != question.words_from[at.first] || !opens_as_verb(question, at.first, at.last, words[at.end - 1]))
      named.push_back({&label, tokens_written(question.tokens, at.first, at.last + 1), at.begin, at.end});
  });
  return named;
}

// The role a word names among the pack's quantities of `kind` with a role
// of their own: the one role whose quantities' descriptions write it; none
// where quantities of two roles do. None for a symbol's letter, which names
// no role in running words.
const std::string* role_described_by(const Pack& pack, const AskIndex& index, const std::string& kind,
                                     const std::string& word) {
  const std::string* described = nullptr;
  for (size_t r = 0; r < pack.relations.size(); ++r) {
    const std::vector<RelationSymbol>& symbols = pack.relations[r].symbols;
    for (size_t k = 0; k < symbols.size(); ++k) {
      const RelationSymbol& symbol = symbols[k];
      if (symbol.kind != kind || symbol.role == "plain" || word == text_lower(symbol.name)) continue;
      if (!index.relation(r).owners[k].role_words.contains(word)) continue;
      if (described != nullptr && *described != symbol.role) return nullptr;
      described = &symbol.role;
    }
  }
  return described;
}

// The role a word right before a plain label names, where it stands in the
// label's phrase: "potential" of "24 J of potential energy".
void read_roles_before(const QuestionTokens& question, const Pack& pack, const AskIndex& index,
                       std::vector<NamedQuantity>& named) {
  for (NamedQuantity& quantity : named) {
    if (quantity.label->role != "plain" || quantity.begin == 0) continue;
    const size_t before = quantity.begin - 1;
    const size_t token = question.token_of_word(before);
    if (token + 1 != question.token_of_word(quantity.begin) || !question.is_thing_word(token)) continue;
    quantity.role = role_described_by(pack, index, quantity.label->kind, question.words[before]);
    if (quantity.role != nullptr) quantity.text = question.tokens[token].text + " " + quantity.text;
  }
}

}  // namespace

std::vector<NamedQuantity> read_named_quantities(const StoryPhrases& phrases, const Pack& pack, const AskIndex& index,
                                                 const RelationTerms& terms, std::span<const ValueRole> roles,
                                                 std::span<const AssumedAwayWritten> assumed_away) {
  const QuestionTokens& question = phrases.question();
  std::vector<NamedQuantity> named = labels_written(question, terms);
  if (named.empty()) return named;
  for (NamedQuantity& quantity : named) {
    quantity.set_aside = inside_set_aside(assumed_away, question.words, quantity.begin, quantity.end);
    quantity.heats_or_cools = std::all_of(question.word_classes.begin() + static_cast<std::ptrdiff_t>(quantity.begin),
                                          question.word_classes.begin() + static_cast<std::ptrdiff_t>(quantity.end),
                                          [](WordClasses c) { return c.has(WordClass::HeatsOrCools); });
  }
  add_values_around(question, pack, phrases.values(), roles, named);
  read_roles_before(question, pack, index, named);
  return named;
}

bool label_names_symbol(const std::string& kind, const std::string& role, const RelationSymbol& symbol) {
  return symbol.kind == kind && (role == "plain" || symbol.role == role);
}

std::optional<Doubt> named_quantity_doubt(std::span<const NamedQuantity> named, const Relation& relation,
                                          std::span<const std::string> words,
                                          std::span<const std::vector<std::string>* const> applied,
                                          std::span<const std::string* const> filled) {
  for (const NamedQuantity& quantity : named) {
    if (!reads_named(quantity, relation, words, applied, filled))
      return doubt(DoubtId::NamedQuantityUnread, {quantity.text, relation.name});
  }
  return std::nullopt;
}

void named_quantities_read(const StoryInput& input, StoryFacts& facts) {
  facts.named = read_named_quantities(input.doc.story(), input.pack, input.index, *input.analysis.terms, facts.roles,
                                      facts.conditions.assumed_away);
}

void named_quantities_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                            std::vector<Doubt>& doubts) {
  add_doubt(named_quantity_doubt(analysis.facts.named, placement.relation, analysis.question_words, placement.applied,
                                 placement.filled),
            doubts);
}

}  // namespace qo
