// The relation reader's second stage: one relation read from the shared
// analysis of the question. It chooses the asked quantity, places every
// stated value into a given by its dimension and the words around it, fills
// givens that a wording implies, and lists what is still needed and what
// keeps the reading from being complete, a word that changes a value it does
// not apply among it. It places texts ("3 kg") and leaves their units to the
// runner.
#include <algorithm>
#include <unordered_map>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/question/reading.h"
#include "ask/question/value_things.h"
#include "ask/relations/asked_words.h"
#include "ask/relations/condition_words.h"
#include "ask/relations/named_quantities.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/value_context.h"
#include "ask/words/words.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr float kAssignmentMargin = 1.25f;
constexpr float kOnlyGivenOfItsDimension = 1.0f;

// The position of the quantity the label names; several are told apart by
// the asked words their descriptions share, and a tie names none.
std::optional<size_t> find_target(const Relation& relation, const RelationRecord& record, const QuestionAnalysis& a) {
  std::vector<size_t> matching;
  for (size_t k = 0; k < relation.symbols.size(); ++k) {
    const RelationSymbol& symbol = relation.symbols[k];
    if (label_names_symbol(*a.label.kind, *a.label.role, symbol)) matching.push_back(k);
  }
  if (matching.empty()) return std::nullopt;
  if (matching.size() == 1) return matching.front();
  std::vector<std::pair<size_t, size_t>> counted;
  for (size_t k : matching) counted.emplace_back(word_set_overlap(record.description_words[k], a.asked_set), k);
  std::stable_sort(counted.begin(), counted.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  if (counted[0].first == 0 || counted[0].first == counted[1].first) return std::nullopt;
  return counted[0].second;
}

std::string with_spaces(std::string_view text) { return text_replace(text, "_", " "); }

struct Given {
  const RelationSymbol* symbol;
  WordSet words;
  const SymbolOwner* owner;  // whose quantity its description says it is
};

std::vector<Given> givens_of(const Relation& relation, const RelationRecord& record, const RelationSymbol& target,
                             const std::vector<LabelEntry>& labels) {
  std::vector<Given> givens;
  for (size_t k = 0; k < relation.symbols.size(); ++k) {
    const RelationSymbol& symbol = relation.symbols[k];
    if (symbol.name == target.name) continue;
    WordSet words = record.description_words[k];
    for (const LabelEntry& label : labels) {
      if (label.kind == symbol.kind && label.role == symbol.role) word_set_extend(words, label.index_words);
    }
    givens.push_back({&symbol, std::move(words), &record.owners[k]});
  }
  return givens;
}

bool holds_any(std::span<const std::string> thing, std::span<const std::string> words) {
  return std::any_of(thing.begin(), thing.end(), [&](const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  });
}

bool named_by(std::span<const std::string> thing, const WordSet& words) {
  return std::any_of(thing.begin(), thing.end(), [&](const std::string& word) { return words.contains(word); });
}

// Whether the words around the value name one of the given's role words;
// its symbol only as written, in its own case ("M = 6e24 kg" names the
// central body's mass, "m = 1200 kg" a satellite's).
bool names_role(const StatedValue& value, const Given& given, const QuestionDocument& doc) {
  const std::string symbol = text_lower(given.symbol->name);
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& c) {
    if (c.word == symbol) return value_context_writes(doc, value.tokens, given.symbol->name);
    return word_set_find_stem(given.owner->role_words, c.word) != nullptr;
  });
}

// Whether the question says the stated value is the given's. A value of a
// thing the given's description names besides its owner is never its ("a
// 1200 kg satellite" of the mass of the body the satellite orbits). A given
// with a default and a role of its own takes a value only where the
// question says so, as the value displaces the default the model would
// take, and being the only given of its dimension says nothing: the words
// around the value name one of its role words ("the cell's emf is 1.2 V",
// not "1.2 V across the cell"); where it has no role word but its symbol,
// the value's thing is its owner ("a sound travels at 1500 m/s", not "a car
// moving at 20 m/s"); and where its owner is one a clause about another
// thing names ("the body the satellite orbits"), the owner is no thing of
// the story, and the value's thing, if it has one, is one a role word
// names ("a planet of mass 6e24 kg", where a label names the central body
// a planet).
bool said_of(const StatedValue& value, const Given& given, const QuestionDocument& doc) {
  const SymbolOwner& owner = *given.owner;
  if (holds_any(value.thing, owner.others)) return false;
  if (!given.symbol->default_value || given.symbol->role == "plain") return true;
  const bool role_named = names_role(value, given, doc);
  if (!owner.others.empty()) return role_named && (value.thing.empty() || named_by(value.thing, owner.role_words));
  if (owner.role_named_apart) return role_named;
  const bool of_owner = std::find(value.thing.begin(), value.thing.end(), owner.owner) != value.thing.end();
  return of_owner || (value.thing.empty() && role_named);
}

// The scores of each stated value against each given of its dimension,
// and per value the only given of its dimension where the question does
// not say the value is that given's (said_of), which it scores nothing.
struct Scores {
  ScoreMatrix matrix;
  std::vector<std::optional<size_t>> unsaid;
};

Scores score_table(const QuestionAnalysis& a, const std::vector<Given>& givens, const Pack& pack,
                   const AskIndex& index) {
  Scores scores{ScoreMatrix(a.stated.size(), std::vector<float>(givens.size(), 0.0f)),
                std::vector<std::optional<size_t>>(a.stated.size())};
  if (a.stated.empty() || givens.empty() || pack.kinds.empty()) return scores;
  // The dimension of each given's kind, none where the pack has no such kind.
  std::vector<const DimVector*> given_dims;
  for (const Given& g : givens) {
    const QuantityKind* kind = pack_kind(pack, g.symbol->kind);
    given_dims.push_back(kind != nullptr ? &kind->dim : nullptr);
  }
  for (size_t r = 0; r < a.stated.size(); ++r) {
    const DimVector& dimension = a.stated[r].dimension;
    const auto same_dimension = [&](const DimVector* dim) { return dim != nullptr && dim_equal(*dim, dimension); };
    const auto alike = std::count_if(given_dims.begin(), given_dims.end(), same_dimension);
    for (size_t c = 0; c < givens.size(); ++c) {
      if (!same_dimension(given_dims[c])) continue;
      if (!said_of(a.stated[r], givens[c], *a.doc)) {
        if (alike == 1) scores.unsaid[r] = c;
        continue;
      }
      float score = context_match_score(a.stated[r].context, givens[c].words, index.idf());
      if (alike == 1) score += kOnlyGivenOfItsDimension;
      scores.matrix[r][c] = score;
    }
  }
  return scores;
}

// Of a value no given takes, the doubt that it is said of another thing
// than the only given of its dimension, where it is: the value, its thing
// or else the first word read around it, and the given. None where the value
// fills no given for another reason, which leaves the relation unread.
std::optional<Doubt> said_of_other_doubt(const StatedValue& value, std::optional<size_t> unsaid,
                                         const std::vector<Given>& givens) {
  if (!unsaid) return std::nullopt;
  std::string of = value.thing_written;
  if (of.empty()) of = value.context.empty() ? "story" : value.context.front().word;
  return doubt(DoubtId::ValueSaidOfOther, {value.text, of, givens[*unsaid].symbol->desc});
}

using Placed = std::unordered_map<std::string, InputValue>;

using AppliedPhrases = std::vector<const std::vector<std::string>*>;

// The reading applies the term's words wherever the question writes them.
void mark_written(const WrittenTerm& written, ReadRule rule, ReadMarks& marks) {
  for (const auto& [first, end] : written.places) marks.add(rule, first, end);
}

// A wording that implies a value fills the first matching given still
// empty, and the reading applies its words.
void place_implied(const QuestionAnalysis& a, const std::vector<Given>& givens, Placed& placed, AppliedPhrases& applied,
                   ReadMarks& marks) {
  for (const WrittenTerm& written : a.implied) {
    const ImpliedTerm& term = a.terms->tables.implied[written.term];
    for (const Given& given : givens) {
      const RelationSymbol& symbol = *given.symbol;
      if (!implied_fits(term, symbol) || placed.contains(symbol.name)) continue;
      placed.emplace(symbol.name, InputValue(float_repr(term.value) + " " + term.unit));
      applied.push_back(&term.words);
      mark_written(written, ReadRule::ImpliedValue, marks);
      break;
    }
  }
}

// The reading applies the words of a wording that states a situation its
// relation reads: "dropped" of a free fall.
void add_situation_words(const QuestionAnalysis& a, const Relation& relation, AppliedPhrases& applied,
                         ReadMarks& marks) {
  for (const WrittenTerm& written : a.contexts) {
    const ContextTerm& term = a.terms->tables.context[written.term];
    if (!relation_reads_situation(relation, term.tag)) continue;
    applied.push_back(&term.words);
    mark_written(written, ReadRule::Situation, marks);
  }
}

// What every reading of a relation reads alike: each stated value with its
// unit, which it places or is none, and the words of the asked label.
void mark_placed_values(const QuestionAnalysis& a, ReadMarks& marks) {
  for (const StatedValue& value : a.stated) marks.add(ReadRule::StatedValue, value.tokens.begin, value.tokens.end);
  for (const auto& [first, end] : a.label_tokens) marks.add(ReadRule::Target, first, end);
}

// A default stands in unless a situation cancels it, or the story is of
// another body than the one it is for: water's specific heat is no oil's,
// nor a water bottle's. A name the story is told of may be that body
// ("Mercury has a mass of 2 kg"), which no table says: a default for one
// body is not taken there.
bool default_applies(const RelationSymbol& symbol, const QuestionAnalysis& a, const RelationRecord& record) {
  if (!symbol.default_value) return false;
  const auto& unless = symbol.default_value->unless;
  if (std::any_of(unless.begin(), unless.end(), [&](const std::string& tag) { return a.situations.contains(tag); }))
    return false;
  const std::vector<std::string>& body = symbol.default_value->body;
  return body.empty() || (!a.names_subject && things_are_body(a.facts.things, body, record));
}

// The description's words and the parts of the kind and the role between
// '_' characters, normalised.
WordSet target_words(const RelationSymbol& target, const WordSet& description) {
  WordSet own = description;
  const auto add = [&own](std::string part) { own.insert(std::move(part)); };
  ask_each_symbol_part(target.kind, add);
  ask_each_symbol_part(target.role, add);
  return own;
}

// The givens the reading has no value for, and of those the ones taken at
// their default; it needs the others.
struct Unfilled {
  std::vector<const RelationSymbol*> all;
  std::vector<const RelationSymbol*> defaulted;
};

Unfilled unfilled_givens(const std::vector<Given>& givens, const Placed& placed, const QuestionAnalysis& a,
                         const RelationRecord& record, Reading& reading) {
  Unfilled unfilled;
  for (const Given& given : givens) {
    const RelationSymbol& symbol = *given.symbol;
    if (placed.contains(symbol.name)) continue;
    unfilled.all.push_back(&symbol);
    if (default_applies(symbol, a, record))
      unfilled.defaulted.push_back(&symbol);
    else
      reading.needs.push_back(symbol.name);
  }
  return unfilled;
}

// The words of the givens the stated values fill, and per stated value the
// name of the quantity it fills, or null.
WordSet stated_words(const std::vector<Given>& givens, const Assignment& assignment) {
  WordSet stated;
  for (const auto& [row, column] : assignment.pairs)
    stated.insert(givens[column].words.begin(), givens[column].words.end());
  return stated;
}

std::vector<const std::string*> filled_quantities(const std::vector<Given>& givens, const Assignment& assignment,
                                                  size_t stated) {
  std::vector<const std::string*> filled(stated, nullptr);
  for (const auto& [row, column] : assignment.pairs) filled[row] = &givens[column].symbol->name;
  return filled;
}

// The unit the answer is asked in, where the reading shows it in that unit
// too: a unit of the target's own.
std::optional<std::string> unit_shown(const QuestionAnalysis& a, const Pack& pack, const RelationSymbol& target) {
  const std::optional<AskedUnit>& asked = a.facts.asked_unit;
  if (!asked || !asked_unit_measures(*asked, pack, target)) return std::nullopt;
  return asked->text;
}

}  // namespace

std::optional<Reading> read_relation(size_t position, float score, const QuestionAnalysis& a, const Pack& pack,
                                     const AskIndex& index) {
  const Relation& relation = pack.relations[position];
  const RelationRecord& record = index.relation(position);
  const std::optional<size_t> target_position = find_target(relation, record, a);
  if (!target_position) return std::nullopt;
  const RelationSymbol& target = relation.symbols[*target_position];
  Reading reading;
  reading.key = relation.key;
  reading.target = target.name;
  reading.score = score;
  for (const std::string& tag : relation.requires_) {
    if (!a.situations.contains(tag)) reading.doubts.push_back(doubt(DoubtId::SituationUnstated, {with_spaces(tag)}));
  }
  for (const std::string& tag : relation.excludes) {
    if (a.situations.contains(tag)) return std::nullopt;
  }
  const std::vector<Given> givens = givens_of(relation, record, target, *a.labels);
  const Scores scores = score_table(a, givens, pack, index);
  const Assignment assignment = assign_by_margin(scores.matrix, kAssignmentMargin);
  for (size_t row : assignment.unassigned_rows) {
    std::optional<Doubt> unsaid = said_of_other_doubt(a.stated[row], scores.unsaid[row], givens);
    if (!unsaid) return std::nullopt;
    reading.doubts.push_back(std::move(*unsaid));
  }
  Placed placed;
  for (const auto& [row, column] : assignment.pairs)
    placed.emplace(givens[column].symbol->name, InputValue(a.stated[row].text));
  AppliedPhrases applied;
  mark_placed_values(a, reading.marks);
  place_implied(a, givens, placed, applied, reading.marks);
  add_situation_words(a, relation, applied, reading.marks);
  apply_assumed_away(a.facts.conditions, *a.doc, position, applied, reading.marks);
  const Unfilled unfilled = unfilled_givens(givens, placed, a, record, reading);
  for (const RelationSymbol& symbol : relation.symbols) {
    auto value = placed.find(symbol.name);
    if (value != placed.end()) reading.inputs.push_back({symbol.name, value->second});
  }
  reading.doubts.insert(reading.doubts.end(), a.remarks.begin(), a.remarks.end());
  const WordSet own = target_words(target, record.description_words[*target_position]);
  const WordSet stated = stated_words(givens, assignment);
  const std::vector<const std::string*> filled = filled_quantities(givens, assignment, a.stated.size());
  check_story_facts(a,
                    {pack, position, relation, record, target, own, stated, filled, unfilled.all, unfilled.defaulted,
                     applied, reading.marks},
                    reading.doubts);
  reading.unit_asked = unit_shown(a, pack, target);
  return reading;
}

}  // namespace qo
