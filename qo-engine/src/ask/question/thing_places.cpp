// Where a question's story may name a thing; see thing_places.h.
#include "ask/question/thing_places.h"

#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// A mark or a word that joins one thing to the next: "water and oil",
// "water or oil", "water with salt", "water, then oil".
bool joins_things(const QuestionTokens& q, size_t i) {
  // Indexes the tokens directly, so the caller must keep `i` below the token count.
  return is_one_char(q.tokens[i], ',') || q.written_as(i, WordClass::Joining | WordClass::Together);
}

// An article, a link or "of": where a thing may be named away from the
// values.
constexpr WordClasses kNamesThingAfter = WordClass::Article | WordClass::ChangeLink | WordClass::OfWhat;

}  // namespace

size_t thing_noun(const StoryPhrases& phrases, const ThingPhrase& phrase) {
  // For "warm oil" the modifier "warm" is stepped over and "oil" is returned; the bound on `noun +
  // 1` keeps the last word as the noun even when it too reads as a modifier.
  size_t noun = phrase.first;
  while (noun + 1 < phrase.end && phrases.is_thing_modifier(noun)) ++noun;
  return noun;
}

size_t noun_run_end(const QuestionTokens& q, size_t from) {
  // No bound is checked here because the predicate is false past the last token; with no noun at
  // `from`, `from` itself comes back.
  size_t end = from;
  while (q.is_noun_word(end)) ++end;
  return end;
}

size_t thing_run_begin(const QuestionTokens& q, size_t end) {
  size_t begin = end;
  while (begin > 0 && q.is_thing_word(begin - 1)) --begin;
  return begin;
}

size_t things_joined_end(const QuestionTokens& q, size_t from) {
  size_t end = from;
  while (end < q.tokens.size() && joins_things(q, end)) ++end;
  return end;
}

StoryClauses::StoryClauses(const QuestionTokens& q) {
  clauses_.reserve(q.tokens.size() + 1);
  places_.reserve(q.tokens.size());
  StoryClause clause;
  // Runs one step past the last token so that the final clause is closed too. With "it is oil. The
  // car", the clauses are [0, 3) and [4, 6), and their places are [0, 1) and [1, 2) of the one
  // shared list. Two end marks in a row, or one at the very end, give an empty clause.
  for (size_t i = 0; i <= q.tokens.size(); ++i) {
    if (i < q.tokens.size() && !q.ends.clause(i)) {
      if (q.written_as(i, kNamesThingAfter)) places_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    clause.end = i;
    clause.places_end = static_cast<uint32_t>(places_.size());
    clauses_.push_back(clause);
    clause.begin = i + 1;
    clause.places_begin = clause.places_end;
  }
}

std::optional<size_t> after_possessive(const QuestionTokens& q, size_t i) {
  const Token& t = q.tokens[i];
  if (t.kind != TokenKind::Word) return {};
  const std::string_view of = without_possessive(t.lower);
  // The plural's apostrophe is a token of its own, and counts only when no space parts it from a
  // word in "s".
  const bool apostrophe_after = i + 1 < q.tokens.size() && is_one_char(q.tokens[i + 1], '\'') &&
                                q.tokens[i + 1].space_before == 0 && t.lower.ends_with('s');
  if (of.size() == t.lower.size() && !apostrophe_after) return {};
  if (lexicon_classes(of).has(WordClass::Function)) return {};
  // "ball's" is one token, so the next is `i + 1`; "balls" and its apostrophe are two, so it is `i
  // + 2`, which may equal the token count.
  return of.size() != t.lower.size() ? i + 1 : i + 2;
}

std::vector<size_t> possessive_places(const QuestionTokens& q) {
  std::vector<size_t> places;
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    if (after_possessive(q, i) || q.written_as(i, WordClass::PossessivePronoun)) places.push_back(i);
  }
  return places;
}

std::vector<size_t> ing_forms_before_head(const StoryPhrases& phrases, const ThingPhrase& phrase) {
  const QuestionTokens& q = phrases.question();
  const size_t head = phrases.thing_head(phrase);
  std::vector<size_t> forms;
  // The head may stand across a value, so tokens without parts can come up here and are passed
  // over.
  for (size_t k = phrase.first; k < head; ++k) {
    const std::span<const WordPart> parts = q.parts(k);
    if (!parts.empty() && is_ing_verb_form(parts.back().written)) forms.push_back(k);
  }
  return forms;
}

std::vector<size_t> modifiers_naming_it(const QuestionTokens& q, size_t first, size_t noun) {
  std::vector<size_t> naming;
  for (size_t k = first; k < noun; ++k) {
    const std::string& word = q.token_words[k].written;
    // "cooling" and "lowered" are kept, "rising" and "heats" are not; the "s" is judged by the
    // last letter alone.
    if (word.ends_with("ing") ? !is_ing_verb_form(word) : !word.ends_with('s')) naming.push_back(k);
  }
  return naming;
}

}  // namespace qo
