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
  // Of a quantity with a default and a role of its own (gravity), the words
  // that name the role apart from the kind ("gravity", "gravitational", its
  // symbol "g"): a stated value of the kind fills it only where the words
  // around the value say so. "a body accelerating at 3 m/s^2" states the
  // body's acceleration, no gravity.
  WordSet role_words = {};
};

// The given's words without those of its kind's plain labels, and its
// symbol: what names its role apart from its kind.
WordSet role_words_of(const RelationSymbol& symbol, WordSet words, const std::vector<LabelEntry>& labels) {
  for (const LabelEntry& label : labels) {
    if (label.kind != symbol.kind || label.role != "plain") continue;
    for (const std::string& word : label.index_words) words.erase(word);
  }
  words.insert(text_lower(symbol.name));
  return words;
}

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
    Given given{&symbol, std::move(words)};
    if (symbol.default_value && symbol.role != "plain") given.role_words = role_words_of(symbol, given.words, labels);
    givens.push_back(std::move(given));
  }
  return givens;
}

// Whether every stated value placed into a quantity with a role of its own
// and a default is said to be of that role by the words around it.
bool roles_stated(const QuestionAnalysis& a, const std::vector<Given>& givens, const Assignment& assignment,
                  const AskIndex& index) {
  return std::all_of(assignment.pairs.begin(), assignment.pairs.end(), [&](const auto& pair) {
    const WordSet& role = givens[pair.second].role_words;
    return role.empty() || context_match_score(a.stated[pair.first].context, role, index.idf()) > 0;
  });
}

ScoreMatrix score_table(const QuestionAnalysis& a, const std::vector<Given>& givens, const Pack& pack,
                        const AskIndex& index) {
  ScoreMatrix scores(a.stated.size(), std::vector<float>(givens.size(), 0.0f));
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
      float score = context_match_score(a.stated[r].context, givens[c].words, index.idf());
      if (alike == 1) score += kOnlyGivenOfItsDimension;
      scores[r][c] = score;
    }
  }
  return scores;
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
  const Assignment assignment = assign_by_margin(score_table(a, givens, pack, index), kAssignmentMargin);
  if (!assignment.unassigned_rows.empty() || !roles_stated(a, givens, assignment, index)) return std::nullopt;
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
