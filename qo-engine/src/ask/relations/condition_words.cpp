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
#include <cstdint>

#include "ask/index/condition_texts.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool holds_tag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The first two bytes of a word, or its one.
uint16_t opening(std::string_view word) {
  if (word.empty()) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(word[0]) << 8 |
                               (word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0));
}

// The openings of the words the question's words are compared with by
// their forms: the phrase-bound words' normal forms and the nouns and
// verbs of the assumptions read; sorted.
std::vector<uint16_t> compared_openings(const RelationTerms& terms, const AskIndex& index, size_t relations) {
  std::vector<uint16_t> openings;
  openings.reserve(terms.bound_words.size() + 2 * relations);
  for (const PhraseWord& bound : terms.bound_words) openings.push_back(opening(bound.normal));
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedHeld& held : index.relation(r).assumed_held) {
      openings.push_back(opening(held.noun));
      openings.push_back(opening(held.word));
    }
  }
  std::sort(openings.begin(), openings.end());
  return openings;
}

// Every form of a word opens as the word or its normal form does
// (WordForms), and a normal form opens as its word does but for a letter
// outside ASCII, which it may name ("σ" is "sigma"). A word that opens as
// no word compared with them then has none of them among its forms, which
// are not made (its `word` left empty): most words of a question are such.
std::vector<WordForms> forms_of(std::span<const std::string_view> words, const std::vector<uint16_t>& compared) {
  const auto is_compared = [&](std::string_view text) {
    return std::binary_search(compared.begin(), compared.end(), opening(text));
  };
  std::vector<WordForms> forms(words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    const std::string_view word = words[k];
    const bool ascii = word.empty() || static_cast<unsigned char>(word.front()) < 0x80;
    if (ascii && !is_compared(word)) continue;
    std::string normal = ask_normalize_word(word);
    if (is_compared(word) || is_compared(normal)) forms[k] = ask_word_forms(word, std::move(normal));
  }
  return forms;
}

bool has_form(const WordForms& forms, std::string_view form) {
  if (forms.word.empty()) return false;
  const uint16_t opens = opening(form);
  return (opens == opening(forms.word) || opens == opening(forms.normal)) && ask_is_word_form(forms, form);
}

// Whether the question's word at `at` stands in a "context" or "implied"
// phrase as the question writes it: "moon" of "on the moon" does, "moon's"
// of "on the moon's surface" and "accelerated" do not.
bool inside_a_phrase(const QuestionTokens& question, size_t at, const TermTables& tables) {
  const auto covers = [&](const auto& term) { return phrase_covers(term.words, question.words, at); };
  return std::any_of(tables.context.begin(), tables.context.end(), covers) ||
         std::any_of(tables.implied.begin(), tables.implied.end(), covers);
}

size_t token_of_word(const QuestionTokens& question, size_t word) {
  const auto next = std::upper_bound(question.words_from.begin(), question.words_from.end(), word);
  return static_cast<size_t>(next - question.words_from.begin()) - 1;
}

void read_words_apart(const QuestionTokens& question, const RelationTerms& terms, std::span<const WordForms> forms,
                      ConditionWords& out) {
  for (size_t k = 0; k < forms.size(); ++k) {
    if (forms[k].word.empty()) continue;
    for (const PhraseWord& bound : terms.bound_words) {
      if (has_form(forms[k], bound.normal) && !inside_a_phrase(question, k, terms.tables))
        out.apart.push_back({question.tokens[token_of_word(question, k)].text, &bound});
    }
  }
}

// What may stand between a noun and the verb it is the subject or the
// object of, but an article: "its speed is changing", "its speed does
// change", "changes its speed".
constexpr WordClasses kBetweenNounAndVerb =
    WordClass::PossessivePronoun | WordClass::Auxiliary | WordClass::ChangeLink | WordClass::Modal;

// Whether the question's word at `k` may stand between a noun and its
// verb: an article, a word of those classes, or a possessive, whose "s"
// `words` has taken off ("changes the car's speed").
bool stands_between(const QuestionTokens& question, std::span<const std::string_view> words, size_t k) {
  return question.word_is_article(k) || question.word_written_as(k, kBetweenNounAndVerb) ||
         words[k].size() < question.words[k].size();
}

// The position of the noun next to the verb at `verb`, after it or before
// it, past only the words that may stand between them.
std::optional<size_t> noun_next_to(const QuestionTokens& question, std::span<const std::string_view> words,
                                   std::span<const WordForms> forms, size_t verb, const std::string& noun) {
  for (size_t k = verb + 1; k < words.size(); ++k) {
    if (has_form(forms[k], noun)) return k;
    if (!stands_between(question, words, k)) break;
  }
  for (size_t k = verb; k-- > 0;) {
    if (has_form(forms[k], noun)) return k;
    if (!stands_between(question, words, k)) break;
  }
  return std::nullopt;
}

// The tokens that hold the words [first, last], as written.
std::string written_words(const QuestionTokens& question, size_t first, size_t last) {
  std::string text;
  for (size_t i = token_of_word(question, first); i <= token_of_word(question, last); ++i)
    text += (text.empty() ? "" : " ") + question.tokens[i].text;
  return text;
}

// "whose mass changes", "changing mass", "changes its speed" of "the mass
// does not change".
std::optional<std::string> change_written(const QuestionTokens& question, std::span<const std::string_view> words,
                                          std::span<const WordForms> forms, const AssumedHeld& held) {
  for (size_t k = 0; k < words.size(); ++k) {
    if (!has_form(forms[k], held.word)) continue;
    if (const std::optional<size_t> noun = noun_next_to(question, words, forms, k, held.noun))
      return written_words(question, std::min(k, *noun), std::max(k, *noun));
  }
  return std::nullopt;
}

bool is_negating_prefix(std::string_view text) { return word_has_class(text, WordClass::NegatingPrefix); }

// Whether the words [begin, end) of one token write the adjective with a
// negating prefix: in one word ("unsteady", "nonuniform") or before a
// dash ("non-ohmic").
bool negates_adjective(const QuestionTokens& question, std::span<const std::string_view> words, size_t begin,
                       size_t end, std::string_view adjective) {
  for (size_t k = begin; k < end; ++k) {
    const std::string_view word = words[k];
    if (word.size() > adjective.size() && word.ends_with(adjective) &&
        is_negating_prefix(word.substr(0, word.size() - adjective.size())))
      return true;
    if (k + 1 < end && words[k + 1] == adjective && question.word_written_as(k, WordClass::NegatingPrefix)) return true;
  }
  return false;
}

// "non-ohmic" of "the resistor is ohmic".
std::optional<std::string> negated_adjective_written(const QuestionTokens& question,
                                                     std::span<const std::string_view> words, const AssumedHeld& held) {
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    if (negates_adjective(question, words, question.words_from[i], question.words_from[i + 1], held.word))
      return question.tokens[i].text;
  }
  return std::nullopt;
}

void read_assumptions_contradicted(const QuestionTokens& question, const AskIndex& index, size_t relations,
                                   std::span<const std::string_view> words, std::span<const WordForms> forms,
                                   ConditionWords& out) {
  for (size_t r = 0; r < relations; ++r) {
    for (const AssumedHeld& held : index.relation(r).assumed_held) {
      std::optional<std::string> text = held.shape == AssumedHeld::Shape::Unchanging
                                            ? change_written(question, words, forms, held)
                                            : negated_adjective_written(question, words, held);
      if (text) out.contradicted.push_back({r, &held, std::move(*text)});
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
        out.assumed_away.push_back({r, &away, join_texts(away.words, " "), question.setting_aside(s, s + n)});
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
  const bool assumed = any_relation_holds(index, relations, &RelationRecord::assumed_away);
  const bool held = any_relation_holds(index, relations, &RelationRecord::assumed_held);
  if (!bound && !assumed && !held) return out;
  const std::vector<std::string_view> words = question.words_without_possessives();
  const std::vector<WordForms> forms =
      bound || held ? forms_of(words, compared_openings(terms, index, relations)) : std::vector<WordForms>();
  if (bound) read_words_apart(question, terms, forms, out);
  if (assumed) read_assumed_away(question, index, relations, words, out);
  if (held) read_assumptions_contradicted(question, index, relations, words, forms, out);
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

void condition_words_read(const StoryInput& input, StoryFacts& facts) {
  facts.conditions = read_condition_words(input.doc, input.index, input.pack.relations.size());
}

void condition_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                           std::vector<Doubt>& doubts) {
  const ConditionWords& words = analysis.facts.conditions;
  add_doubt(word_apart_doubt(words, *analysis.terms, placement.relation, analysis.situations, placement.unfilled),
            doubts);
  add_doubt(assumed_away_doubt(words, placement.position), doubts);
  add_doubt(assumption_contradicted_doubt(words, placement.position), doubts);
}

}  // namespace qo
