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
// phrase would change, and so does another form of it ("accelerated" of
// "accelerates"), which the known-word test knows by that phrase alone.
// The words an assumption sets aside tell of a story the relation does not
// read where nothing sets them aside beside them; words that say otherwise
// of what it says holds ("whose mass changes" of "the mass does not
// change", "non-ohmic" of "the resistor is ohmic") tell of a story it
// rules out.
#include "ask/relations/condition_words.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ask/question/word_forms.h"
#include "ask/question/word_phrases.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool holds_tag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The words the question's words are compared with by their forms: the
// phrase-bound words' normal forms and the nouns and verbs of the
// assumptions read.
std::vector<std::string_view> compared_words(const RelationTerms& terms, const AskIndex& index, size_t relations) {
  std::vector<std::string_view> compared;
  compared.reserve(terms.bound_words.size() + 2 * relations);
  for (const PhraseWord& bound : terms.bound_words) compared.push_back(bound.normal);
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedHeld& held : index.relation(r).assumed_held) {
      compared.push_back(held.noun);
      compared.push_back(held.word);
    }
  }
  return compared;
}

// Whether the question's word at `at` stands in a "context" or "implied"
// phrase as the question writes it: "moon" of "on the moon" does, "moon's"
// of "on the moon's surface" and "accelerated" do not.
bool inside_a_phrase(const QuestionTokens& question, size_t at, const TermTables& tables) {
  const auto covers = [&](const auto& term) { return phrase_covers(term.words, question.words, at); };
  return std::any_of(tables.context.begin(), tables.context.end(), covers) ||
         std::any_of(tables.implied.begin(), tables.implied.end(), covers);
}

void read_words_apart(const QuestionTokens& question, const RelationTerms& terms, const ComparedWords& words,
                      ConditionWords& out) {
  for (size_t k : words.formed()) {
    for (const PhraseWord& bound : terms.bound_words) {
      if (words.has_form(k, bound.normal) && !inside_a_phrase(question, k, terms.tables))
        out.apart.push_back({question.tokens[question.token_of_word(k)].text, &bound});
    }
  }
}

// "whose mass changes", "changing mass", "changes its speed" of "the mass
// does not change".
std::optional<std::string> change_written(const QuestionTokens& question, const ComparedWords& words,
                                          const AssumedHeld& held) {
  for (size_t k : words.formed()) {
    if (!words.has_form(k, held.word)) continue;
    if (const std::optional<size_t> noun = words.noun_next_to(k, held.noun))
      return words_written(question, std::min(k, *noun), std::max(k, *noun));
  }
  return std::nullopt;
}

// "non-ohmic" of "the resistor is ohmic".
std::optional<std::string> negated_adjective_written(const QuestionTokens& question, const ComparedWords& words,
                                                     const AssumedHeld& held) {
  const std::optional<size_t> token = words.negated(held.word);
  if (!token) return std::nullopt;
  return question.tokens[*token].text;
}

void read_assumptions_contradicted(const QuestionTokens& question, const AskIndex& index, size_t relations,
                                   const ComparedWords& words, ConditionWords& out) {
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedHeld& held : index.relation(r).assumed_held) {
      std::optional<std::string> text = held.shape == AssumedHeld::Shape::Unchanging
                                            ? change_written(question, words, held)
                                            : negated_adjective_written(question, words, held);
      if (text) out.contradicted.push_back({r, &held, std::move(*text)});
    }
  }
}

void read_assumed_away(const QuestionTokens& question, const AskIndex& index, size_t relations,
                       const ComparedWords& words, ConditionWords& out) {
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedAway& away : index.relation(r).assumed_away) {
      for (size_t s : words.starts_of(away.words)) {
        const size_t end = s + away.words.size();
        out.assumed_away.push_back({r,
                                    &away,
                                    join_texts(away.words, " "),
                                    question.setting_aside(s, end),
                                    {question.token_of_word(s), question.token_of_word(end - 1) + 1}});
      }
    }
  }
}

// Whether any relation's record holds anything in the list `member`.
template <typename List>
bool any_relation_holds(const AskIndex& index, size_t relations, List RelationRecord::*member) {
  for (size_t r = 0; r < relations; ++r) {
    if (!(index.relation(r).*member).empty()) return true;
  }
  return false;
}

// Whether a situation the relation reads would change the reading: the
// question does not state it.
bool situation_changes(const ContextTerm& term, const Relation& relation, const WordSet& situations) {
  return relation_reads_situation(relation, term.tag) && !situations.contains(term.tag);
}

// Whether an implied value would change the reading: it fills one of the
// givens still empty.
bool implied_changes(const ImpliedTerm& term, std::span<const RelationSymbol* const> unfilled) {
  const auto fits = [&](const RelationSymbol* symbol) { return implied_fits(term, *symbol); };
  return std::isfinite(term.value) && std::any_of(unfilled.begin(), unfilled.end(), fits);
}

// Whether the phrase's situation or implied value would change the reading.
std::optional<std::string> changing_phrase(const PhraseWord& word, const RelationTerms& terms, const Relation& relation,
                                           const WordSet& situations, std::span<const RelationSymbol* const> unfilled) {
  for (size_t k : word.contexts) {
    const ContextTerm& term = terms.tables.context[k];
    if (situation_changes(term, relation, situations)) return term.phrase;
  }
  for (size_t k : word.implied) {
    const ImpliedTerm& term = terms.tables.implied[k];
    if (implied_changes(term, unfilled)) return term.phrase;
  }
  return std::nullopt;
}

}  // namespace

ConditionWords read_condition_words(const QuestionTokens& question, const AskIndex& index, size_t relations) {
  ConditionWords out;
  const RelationTerms& terms = index.relation_terms();
  const bool bound = !terms.bound_words.empty();
  const bool assumed = any_relation_holds(index, relations, &RelationRecord::assumed_away);
  const bool held = any_relation_holds(index, relations, &RelationRecord::assumed_held);
  if (!bound && !assumed && !held) return out;
  const ComparedWords words(question,
                            bound || held ? compared_words(terms, index, relations) : std::vector<std::string_view>());
  if (bound) read_words_apart(question, terms, words, out);
  if (assumed) read_assumed_away(question, index, relations, words, out);
  if (held) read_assumptions_contradicted(question, index, relations, words, out);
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

std::optional<Doubt> assumption_contradicted_doubt(const ConditionWords& words, size_t relation) {
  for (const AssumptionContradicted& contradicted : words.contradicted) {
    if (contradicted.relation == relation)
      return doubt(DoubtId::AssumptionContradicted, {contradicted.text, contradicted.held->assumption});
  }
  return std::nullopt;
}

void apply_assumed_away(const ConditionWords& words, const QuestionTokens& question, size_t relation,
                        std::vector<const std::vector<std::string>*>& applied, ReadMarks& marks) {
  for (const AssumedAwayWritten& written : words.assumed_away) {
    if (written.relation != relation || !written.setting_aside) continue;
    applied.push_back(&written.away->words);
    marks.add(ReadRule::AssumedAway, written.tokens.first, written.tokens.second);
    const size_t word = question.token_of_word(*written.setting_aside);
    marks.add(ReadRule::AssumedAway, word, word + 1);
  }
}

bool sets_aside_assumed(std::span<const AssumedAwayWritten> written, size_t relation, size_t word) {
  return std::any_of(written.begin(), written.end(),
                     [&](const AssumedAwayWritten& w) { return w.relation == relation && w.setting_aside == word; });
}

// Each story word written in a situation's phrase in place of its word one
// letter off, with the phrase's other words in their places. A word the
// model's texts write is that word, no other mistyped: only the others are
// weighed.
void read_words_near(const QuestionDocument& doc, const TermTables& tables, const WordSet& pack_words,
                     ConditionWords& out) {
  for (size_t token : doc.story().unwritten_story_words(pack_words)) {
    const size_t k = doc.words_from[token];
    const auto add = [&](const std::vector<std::string>& words, const std::string& phrase,
                         std::optional<size_t> context, std::optional<size_t> implied) {
      if (const std::optional<size_t> p = phrase_near_at(doc.words, words, k))
        out.near.push_back({doc.tokens[token].text, words[*p], &phrase, context, implied});
    };
    for (size_t t = 0; t < tables.context.size(); ++t) add(tables.context[t].words, tables.context[t].phrase, t, {});
    for (size_t t = 0; t < tables.implied.size(); ++t) add(tables.implied[t].words, tables.implied[t].phrase, {}, t);
  }
}

// The doubt on the first word near a phrase whose situation the relation
// reads and the question does not state, or whose implied value would fill
// one of `unfilled`.
std::optional<Doubt> word_near_doubt(const ConditionWords& words, const RelationTerms& terms, const Relation& relation,
                                     const WordSet& situations, std::span<const RelationSymbol* const> unfilled) {
  for (const WordNear& near : words.near) {
    const bool changes = near.context ? situation_changes(terms.tables.context[*near.context], relation, situations)
                                      : implied_changes(terms.tables.implied[*near.implied], unfilled);
    if (changes) return doubt(DoubtId::PhraseWordNear, {near.text, near.meant, *near.phrase});
  }
  return std::nullopt;
}

namespace {

bool takes_default(const RelationPlacement& placement, const std::string& symbol) {
  return std::any_of(placement.defaulted.begin(), placement.defaulted.end(),
                     [&](const RelationSymbol* given) { return given->name == symbol; });
}

}  // namespace

std::optional<Doubt> medium_contradicted_doubt(const ConditionWords& words, const RelationPlacement& placement) {
  const RelationRecord& record = placement.record;
  for (const DefaultMedium& held : record.default_media) {
    if (!takes_default(placement, held.symbol)) continue;
    const auto held_for = [&](const std::string& word) {
      return held.words.contains(word) || record.own_words.contains(word);
    };
    for (const MediumPhrase& medium : words.media) {
      if (!std::all_of(medium.words.begin(), medium.words.end(), held_for))
        return doubt(DoubtId::AssumptionContradicted, {medium.text, held.assumption});
    }
  }
  return std::nullopt;
}

void condition_words_read(const StoryInput& input, StoryFacts& facts) {
  const size_t relations = input.pack.relations.size();
  facts.conditions = read_condition_words(input.doc, input.index, relations);
  read_words_near(input.doc, input.analysis.terms->tables, input.index.pack_words(), facts.conditions);
  if (any_relation_holds(input.index, relations, &RelationRecord::default_media))
    facts.conditions.media = read_medium_phrases(input.doc);
}

void condition_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                           std::vector<Doubt>& doubts) {
  const ConditionWords& words = analysis.facts.conditions;
  add_doubt(word_apart_doubt(words, *analysis.terms, placement.relation, analysis.situations, placement.unfilled),
            doubts);
  add_doubt(word_near_doubt(words, *analysis.terms, placement.relation, analysis.situations, placement.unfilled),
            doubts);
  add_doubt(assumed_away_doubt(words, placement.position), doubts);
  add_doubt(assumption_contradicted_doubt(words, placement.position), doubts);
  add_doubt(medium_contradicted_doubt(words, placement), doubts);
}

}  // namespace qo
