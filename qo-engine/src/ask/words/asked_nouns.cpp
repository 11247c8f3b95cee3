// The nouns a question asks for; see asked_nouns.h.
#include "ask/words/asked_nouns.h"

#include "ask/tokens/lexicon.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"

namespace qo {

std::optional<AskedNoun> asked_noun(const std::vector<std::string>& head) {
  std::vector<std::string> words;
  for (const std::string& w : head) {
    std::string v = ask_irregular_singular(ask_normalize_word(w));
    if (!is_plain_word(v)) words.push_back(std::move(v));
  }
  if (words.empty()) return std::nullopt;
  AskedNoun noun{words.back(), {}};
  if (words.size() >= 2) noun.hyphened = words[words.size() - 2] + "-" + words.back();
  return noun;
}

namespace {

// Whether a value stands after the phrase ending before `end`, past the
// words that join a name to its value: "and width 5", "and width is 5"
// state a value, which is given, not asked.
bool value_follows(std::span<const Token> tokens, size_t end) {
  size_t k = end;
  // "and g(x) = x^3" defines g: what follows a name and its argument with
  // "=" is given.
  if (k + 2 < tokens.size() && is_one_char(tokens[k], '(') && is_one_char(tokens[k + 2], ')')) k += 3;
  if (k < tokens.size() && (is_one_char(tokens[k], '=') || is_one_char(tokens[k], ':'))) return true;
  while (k < tokens.size() && (word_has_class(tokens[k].lower, WordClass::ValueLink) || is_one_char(tokens[k], '=') ||
                               is_one_char(tokens[k], ':')))
    ++k;
  return k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List);
}

// The phrase of asked words read from `from`, and where it ends.
std::pair<std::vector<std::string>, size_t> asked_phrase_at(std::span<const Token> tokens, size_t from, size_t to) {
  size_t k = from;
  while (k < to && word_of_class(tokens[k], WordClass::AsksMore | WordClass::Function)) ++k;
  std::vector<std::string> head = read_content_words(tokens, k, to).head;
  size_t end = k;
  for (size_t words = 0; end < to && words < head.size(); ++end) {
    if (tokens[end].kind == TokenKind::Word && ask_remove_apostrophes(tokens[end].lower) == head[words]) ++words;
  }
  return {std::move(head), end};
}

// Where what the question verb at `v` asks ends: at the first mark that
// ends a sentence after it or the next question verb, or at the end of the
// question.
size_t sentence_end(std::span<const WordClasses> classes, const TokenEnds& ends, size_t v) {
  for (size_t k = v + 1; k < classes.size(); ++k) {
    if (classes[k].has(WordClass::QuestionVerb) || ends.clause(k)) return k;
  }
  return classes.size();
}

// Whether the question takes back what it asked before `end`: "how many
// seconds are in a day? just kidding: what is 86400 ...".
bool withdrawn(std::span<const Token> tokens, size_t end) {
  for (size_t k = end + 1; k < tokens.size() && k <= end + 3; ++k) {
    if (tokens[k].kind == TokenKind::Word && word_has_class(tokens[k].lower, WordClass::Retraction)) return true;
  }
  return false;
}

// Whether the "and" at `k` joins another asked noun to the asked phrase
// that ends at `head_end`: right after its head words ("the foci and
// eccentricity"), after a comma, or with "also" or a question verb after
// it ("..., and also its perimeter", "and what is the sum"), or after the
// last value ("with sides 3, 4 and 5 and the perimeter"). After the
// words of a phrase of "of" it is that phrase's: "the sum of the side and
// angle" asks for one sum.
bool asks_another(std::span<const Token> tokens, size_t k, size_t head_end) {
  if (k == head_end || (k > 0 && is_one_char(tokens[k - 1], ','))) return true;
  // After the last of the values ("sides 3, 4 and 5 metres and perimeter").
  if (k > 0 && (tokens[k - 1].kind == TokenKind::Number || ask_is_unit_word(tokens[k - 1].text))) return true;
  return word_of_class_at(tokens, k + 1, WordClass::AsksMore | WordClass::QuestionVerb);
}

}  // namespace

std::vector<AskedNoun> ask_further_asked_nouns(std::span<const Token> tokens, std::span<const WordClasses> classes,
                                               const TokenEnds& ends, std::pair<size_t, size_t> asked_clause) {
  std::vector<AskedNoun> nouns;
  auto add = [&](size_t from, size_t to) {
    // "... at 100 kPa and 300 K": a value after "and" is stated, not asked.
    if (from < to && tokens[from].kind == TokenKind::Number) return;
    auto [head, end] = asked_phrase_at(tokens, from, to);
    if (value_follows(tokens, end)) return;
    if (std::optional<AskedNoun> noun = asked_noun(head)) {
      noun->end = end;
      nouns.push_back(std::move(*noun));
    }
  };
  // The nouns joined by "and" to the phrase asked from `from`.
  auto add_joined = [&](size_t from, size_t end) {
    const size_t head_end = asked_phrase_at(tokens, from, end).second;
    for (size_t k = from; k < end; ++k) {
      if (classes[k].has(WordClass::ListJoin) && asks_another(tokens, k, head_end)) add(k + 1, end);
    }
  };
  const bool verb = asked_clause.first < tokens.size() && classes[asked_clause.first].has(WordClass::QuestionVerb);
  // Without a question verb the question asks from its first word: "area of
  // a triangle with sides 7, 8, 9, and the perimeter".
  if (!verb) add_joined(asked_clause.first, asked_clause.second);
  for (size_t v = 0; v < tokens.size(); ++v) {
    if (!classes[v].has(WordClass::QuestionVerb)) continue;
    const size_t end = v == asked_clause.first ? asked_clause.second : sentence_end(classes, ends, v);
    if (v != asked_clause.first && !withdrawn(tokens, end)) add(v + 1, end);
    add_joined(v + 1, end);
  }
  return nouns;
}

}  // namespace qo
