// A condition read whole; see condition_words.h.
//
// The relation reader finds a phrase of the term tables only whole, and
// reads an assumption of a relation not at all: "the weight of a 70 kg
// astronaut on the moon's surface" states no "on the moon" and was read
// with the Earth's gravity, "a car drives at 20 m/s for 30 s, starting from
// rest" dropped the 0 that "from rest" implies where no quantity takes it,
// and "a stone falls for 3 s with air resistance" was read as a fall that
// assumes none. A word of a phrase that no other text of the pack writes
// (index/condition_texts.cpp) tells of the phrase wherever it stands: apart
// from every phrase the question writes whole, it doubts each reading the
// phrase would change. The words an assumption sets aside tell of a story
// the relation does not read where nothing sets them aside beside them.
#include "ask/relations/condition_words.h"

#include <algorithm>
#include <cmath>

#include "ask/index/condition_texts.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool holds_tag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const PhraseWord* bound_word(const RelationTerms& terms, std::string_view word) {
  auto found = std::find_if(terms.bound_words.begin(), terms.bound_words.end(),
                            [&](const PhraseWord& bound) { return bound.word == word; });
  return found == terms.bound_words.end() ? nullptr : &*found;
}

// Whether the question's word at `at` is inside a phrase that holds its
// word, as the question writes it: "moon" of "on the moon" is, "moon's" of
// "on the moon's surface" is not.
bool inside_its_phrases(const QuestionTokens& question, size_t at, const PhraseWord& word, const RelationTerms& terms) {
  const auto covers = [&](const std::vector<std::string>& phrase) { return phrase_covers(phrase, question.words, at); };
  return std::any_of(word.contexts.begin(), word.contexts.end(),
                     [&](size_t k) { return covers(terms.tables.context[k].words); }) ||
         std::any_of(word.implied.begin(), word.implied.end(),
                     [&](size_t k) { return covers(terms.tables.implied[k].words); });
}

void read_words_apart(const QuestionTokens& question, const RelationTerms& terms,
                      std::span<const std::string_view> words, ConditionWords& out) {
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    for (size_t k = question.words_from[i]; k < question.words_from[i + 1]; ++k) {
      const PhraseWord* bound = bound_word(terms, words[k]);
      if (bound != nullptr && !inside_its_phrases(question, k, *bound, terms))
        out.apart.push_back({question.tokens[i].text, bound});
    }
  }
}

void read_assumed_away(const QuestionTokens& question, const AskIndex& index, size_t relations,
                       std::span<const std::string_view> words, ConditionWords& out) {
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedAway& away : index.relation(r).assumed_away) {
      const size_t n = away.words.size();
      for (size_t s = 0; s + n <= words.size(); ++s) {
        if (!std::equal(away.words.begin(), away.words.end(), words.begin() + static_cast<std::ptrdiff_t>(s))) continue;
        out.assumed_away.push_back(
            {r, &away, join_texts(away.words, " "), setting_aside(question.word_classes, s, s + n)});
      }
    }
  }
}

bool assumes_anything_away(const AskIndex& index, size_t relations) {
  for (size_t r = 0; r < relations; ++r) {
    if (!index.relation(r).assumed_away.empty()) return true;
  }
  return false;
}

// Whether the phrase's situation or implied value would change the reading.
std::optional<std::string> changing_phrase(const PhraseWord& word, const RelationTerms& terms, const Relation& relation,
                                           const WordSet& situations, std::span<const RelationSymbol* const> unfilled) {
  for (size_t k : word.contexts) {
    const ContextTerm& term = terms.tables.context[k];
    if (relation_reads_situation(relation, term.tag) && !situations.contains(term.tag)) return term.phrase;
  }
  for (size_t k : word.implied) {
    const ImpliedTerm& term = terms.tables.implied[k];
    const auto fits = [&](const RelationSymbol* symbol) { return implied_fits(term, *symbol); };
    if (std::isfinite(term.value) && std::any_of(unfilled.begin(), unfilled.end(), fits)) return term.phrase;
  }
  return std::nullopt;
}

}  // namespace

ConditionWords read_condition_words(const QuestionTokens& question, const AskIndex& index, size_t relations) {
  ConditionWords out;
  const RelationTerms& terms = index.relation_terms();
  const bool bound = !terms.bound_words.empty();
  const bool assumed = assumes_anything_away(index, relations);
  if (!bound && !assumed) return out;
  const std::vector<std::string_view> words = words_without_possessives(question);
  if (bound) read_words_apart(question, terms, words, out);
  if (assumed) read_assumed_away(question, index, relations, words, out);
  return out;
}

bool relation_reads_situation(const Relation& relation, const std::string& tag) {
  if (holds_tag(relation.requires_, tag) || holds_tag(relation.excludes, tag)) return true;
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const RelationSymbol& symbol) {
    return symbol.default_value && holds_tag(symbol.default_value->unless, tag);
  });
}

bool implied_fits(const ImpliedTerm& term, const RelationSymbol& symbol) {
  return symbol.kind == term.kind && symbol.role == term.role;
}

std::optional<Doubt> word_apart_doubt(const ConditionWords& words, const RelationTerms& terms, const Relation& relation,
                                      const WordSet& situations, std::span<const RelationSymbol* const> unfilled) {
  for (const WordApart& apart : words.apart) {
    if (auto phrase = changing_phrase(*apart.phrases, terms, relation, situations, unfilled))
      return doubt(DoubtId::PhraseWordApart, {apart.text, *phrase});
  }
  return std::nullopt;
}

std::optional<Doubt> assumed_away_doubt(const ConditionWords& words, size_t relation) {
  for (const AssumedAwayWritten& written : words.assumed_away) {
    if (written.relation == relation && !written.setting_aside)
      return doubt(DoubtId::AssumedAwayWritten, {written.text, written.away->assumption});
  }
  return std::nullopt;
}

void add_assumed_away_words(const ConditionWords& words, size_t relation,
                            std::vector<const std::vector<std::string>*>& applied) {
  for (const AssumedAwayWritten& written : words.assumed_away) {
    if (written.relation == relation && written.setting_aside) applied.push_back(&written.away->words);
  }
}

bool sets_aside_assumed(std::span<const AssumedAwayWritten> written, size_t relation, size_t word) {
  return std::any_of(written.begin(), written.end(),
                     [&](const AssumedAwayWritten& w) { return w.relation == relation && w.setting_aside == word; });
}

}  // namespace qo
