// The asked clause of a question: from its last question verb to the end of
// that sentence, and the asked words at its head. Only the last verb counts,
// so "Find the speed. Then compute the time." asks for the time.
#include <algorithm>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool is_statement_opener(std::string_view word) { return word_has_class(word, WordClass::StatementOpener); }

bool is_verb_token(const Token& token) { return token.kind == TokenKind::Word && is_question_verb(token.lower); }

bool is_task_verb_token(const Token& token) { return token.kind == TokenKind::Word && is_task_verb(token.lower); }

// A word that names what is asked: not a stop word, a data noun, a task
// verb nor an operation ("divided by").
bool names_a_quantity(const std::string& word) {
  const std::string v = ask_normalize_word(word);
  return !word_has_class(v, WordClass::StopWord | WordClass::DataNoun | WordClass::TaskVerb) &&
         expr_operation_bit(v) == 0;
}

// A question verb, or "what's", which asks as "what" does.
bool is_asking_verb_token(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  return is_question_verb(token.lower) || word_has_class(token.lower, WordClass::WhatIs);
}

// Whether the asked clause opens at `i`: a question verb, or a verb that
// wants, which asks for what follows it where it opens a sentence ("Need
// the distance between (0, 0) and (3, 4)."), as it does a task told of one
// who needs it ("Omar needs the distance ...").
bool opens_asked_clause(std::span<const Token> tokens, size_t i) {
  if (is_verb_token(tokens[i])) return true;
  return (i == 0 || ends_clause(tokens, i - 1)) && word_of_class(tokens[i], WordClass::Wants);
}

}  // namespace

std::pair<size_t, size_t> read_asked_clause(std::span<const Token> tokens) {
  if (tokens.empty()) return {0, 0};
  size_t start = 0;
  for (size_t i = tokens.size(); i-- > 0;) {
    if (opens_asked_clause(tokens, i)) {
      start = i;
      break;
    }
  }
  return {start, next_clause_end(tokens, start + 1)};
}

// "how long is the hypotenuse": the asked words follow "how", the measure
// and the verb; none when the question asks otherwise.
std::optional<size_t> after_how_measure(std::span<const Token> tokens, size_t start, size_t end) {
  if (start + 3 >= end || !word_has_class(tokens[start].lower, WordClass::AsksHow)) return std::nullopt;
  if (!word_has_class(tokens[start + 1].lower, WordClass::HowSize) ||
      !word_has_class(tokens[start + 2].lower, WordClass::HowSizeLink))
    return std::nullopt;
  return start + 3;
}

bool asks_for_length(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause) {
  const auto [start, end] = asked_clause;
  if (start + 1 >= end || !word_has_class(tokens[start].lower, WordClass::AsksHow)) return false;
  if (word_has_class(tokens[start + 1].lower, WordClass::DistanceAsked)) return true;
  return start + 2 < end && word_has_class(tokens[start + 1].lower, WordClass::HowLength) &&
         word_has_class(tokens[start + 2].lower, WordClass::HowLengthLink);
}

std::vector<std::string> read_asked_words(std::span<const Token> tokens) {
  return read_asked_words(tokens, read_asked_clause(tokens));
}

std::vector<std::string> read_asked_words(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause) {
  auto [start, end] = asked_clause;
  // "how far" asks for a distance, whatever it names after.
  if (start + 1 < end && word_has_class(tokens[start].lower, WordClass::AsksHow) &&
      word_has_class(tokens[start + 1].lower, WordClass::DistanceAsked))
    return {"distance"};
  if (auto after = after_how_measure(tokens, start, end)) return read_content_words(tokens, *after, end).head;
  if (start < tokens.size() && opens_asked_clause(tokens, start))
    return read_content_words(tokens, start + 1, end).head;
  if (tokens.empty() || tokens[0].kind != TokenKind::Word) return {};
  if (is_statement_opener(tokens[0].lower)) return {};
  return read_content_words(tokens, 0, end).head;
}

std::optional<std::string> ask_operation_noun(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                              std::pair<size_t, size_t> asked_clause) {
  auto [start, end] = asked_clause;
  WordSet inside;
  for (const WrittenExpr& e : written) {
    if (e.end - e.begin < 2 || e.begin < start || e.begin >= end) continue;
    for (size_t i = e.begin; i < e.end; ++i) {
      if (tokens[i].kind == TokenKind::Word) inside.insert(ask_remove_apostrophes(tokens[i].lower));
    }
    if (inside.empty()) inside.insert("");
  }
  const bool asks = start < tokens.size() && (is_asking_verb_token(tokens[start]) || ask_task_verb(tokens) == start);
  const bool values = asks && std::any_of(tokens.begin() + start, tokens.begin() + end,
                                          [](const Token& t) { return t.kind == TokenKind::Number; });
  if (inside.empty() && !values) return std::nullopt;
  std::vector<std::string> head = read_asked_words(tokens, asked_clause);
  std::erase_if(head, [&](const std::string& w) { return inside.contains(w); });
  if (head.empty()) return std::nullopt;
  const std::string& noun = head.back();
  if (text_length(noun) < 3 || !names_a_quantity(noun) || word_has_class(noun, WordClass::WhatIs) ||
      is_statement_opener(noun))
    return std::nullopt;
  return noun;
}

std::string ask_asked_phrase(const std::vector<std::string>& asked) {
  std::vector<std::string> nouns;
  for (const std::string& word : asked) {
    std::string v = ask_normalize_word(word);
    if (!is_plain_word(v)) nouns.push_back(std::move(v));
  }
  std::sort(nouns.begin(), nouns.end());
  dedup_strings(nouns);
  return join_texts(nouns, " ");
}

namespace {

bool is_talk_word(const Token& token) {
  return token.kind == TokenKind::Word && word_has_class(token.lower, WordClass::TalkBeforeTask);
}

// A word of politeness or of talk, which a task verb may follow: "pls",
// "kindly", "u".
bool opens_a_task(const Token& token) {
  return token.kind == TokenKind::Word &&
         word_has_class(token.lower, WordClass::Politeness | WordClass::TalkBeforeTask);
}

// Where the words that open a question before its task verb end: "how do
// I", "how do you" or "how do u", then the words of politeness and talk
// ("pls", "sum1").
size_t task_opening_end(std::span<const Token> tokens) {
  size_t at = 0;
  if (tokens.size() > 3 && word_has_class(tokens[0].lower, WordClass::AsksHow) && tokens[1].lower == "do" &&
      (word_has_class(tokens[2].lower, WordClass::Asker) || is_talk_word(tokens[2])))
    at = 3;
  while (at < tokens.size() && opens_a_task(tokens[at])) ++at;
  return at;
}

// Where the question's first value or expression stands, or its end.
size_t first_value(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  size_t first = tokens.size();
  for (const WrittenExpr& e : written) {
    if (e.begin < e.end) first = std::min(first, e.begin);
  }
  for (size_t k = 0; k < first; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return k;
  }
  return first;
}

}  // namespace

// A word of chat is talk when a verb follows it before the first value: it
// stands before the last verb ahead of that value. The question is measured
// once, not once for each such word ("u u u ... solve x = 1").
std::vector<size_t> ask_talk_before_task(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  const size_t value = first_value(tokens, written);
  size_t last_verb = 0;
  for (size_t k = 0; k < value; ++k) {
    if (is_verb_token(tokens[k]) || is_task_verb_token(tokens[k])) last_verb = k;
  }
  std::vector<size_t> talk;
  for (size_t i = 0; i < last_verb; ++i) {
    if (is_talk_word(tokens[i])) talk.push_back(i);
  }
  return talk;
}

// The task verb that sets the question's task: its first word ("solve 2x + 3
// = 11"), the first word after "how do I" or "how do you" and the words of
// politeness or talk ("how do I factor x^2 - 9", "pls solve ..."), or else
// the first word of its last clause when no question verb follows ("given A
// = 40°, B = 45° and a = 20, solve the triangle") or the verb after "to"
// ("use the quadratic formula to solve ..."); none otherwise.
std::optional<size_t> ask_task_verb(std::span<const Token> tokens) {
  auto task_verb_at = [&](size_t i) { return i < tokens.size() && is_task_verb_token(tokens[i]); };
  const size_t at = task_opening_end(tokens);
  if (task_verb_at(at)) return at;
  for (size_t i = tokens.size(); i-- > 1;) {
    if (is_verb_token(tokens[i])) return std::nullopt;
    if (!task_verb_at(i)) continue;
    if (ends_context(tokens, i - 1) || is_one_char(tokens[i - 1], ':') || tokens[i - 1].lower == "to") return i;
  }
  return std::nullopt;
}

bool asks_main_result(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                      std::pair<size_t, size_t> asked_clause, std::optional<size_t> task_verb) {
  if (task_verb) return true;
  std::vector<bool> inside(tokens.size(), false);
  std::vector<std::string> variables;
  for (const WrittenExpr& e : written) {
    for (size_t i = e.begin; i < e.end; ++i) {
      inside[i] = true;
      if (tokens[i].kind == TokenKind::Word) variables.push_back(tokens[i].lower);
    }
  }
  auto [start, end] = asked_clause;
  const bool verb = start < tokens.size() && is_asking_verb_token(tokens[start]);
  for (size_t i = verb ? start + 1 : 0; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word || inside[i]) continue;
    const std::string w = ask_remove_apostrophes(tokens[i].lower);
    const bool variable = std::find(variables.begin(), variables.end(), w) != variables.end();
    if (!verb || (names_a_quantity(w) && !variable)) return false;
  }
  return verb || !written.empty();
}

bool is_relation_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text.size() == 1 &&
         std::string_view("=<>").find(token.text[0]) != std::string_view::npos;
}

namespace {

// The letters of the expressions, none when one of them states a relation
// or a definition.
std::vector<std::string> open_letters(const std::vector<WrittenExpr>& written) {
  std::vector<std::string> letters;
  for (const WrittenExpr& e : written) {
    if (!e.relations.empty() || !e.defines.empty()) return {};
    for (const ExprSum& side : e.sides) expr_add_letters(side, letters);
  }
  return letters;
}

// The verb that asks: the question verb the asked clause opens with, else
// the task verb.
std::optional<size_t> asking_verb(std::span<const Token> tokens, std::pair<size_t, size_t> clause) {
  if (clause.first < tokens.size() && is_asking_verb_token(tokens[clause.first])) return clause.first;
  return ask_task_verb(tokens);
}

// Whether a word of the asked clause after the verb, outside the
// expressions, names a quantity other than one of their letters: "the
// roots" in "find the roots of x^2 - 9" asks for them, "x" in "find x in
// x^2 - 9" for the letter's value.
bool names_other_quantity(std::span<const Token> tokens, size_t from, size_t to,
                          const std::vector<WrittenExpr>& written, const std::vector<std::string>& letters) {
  auto inside = [&](size_t i) {
    return std::any_of(written.begin(), written.end(), [i](const WrittenExpr& e) { return e.begin <= i && i < e.end; });
  };
  for (size_t i = from; i < to && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || inside(i)) continue;
    const std::string w = ask_remove_apostrophes(tokens[i].lower);
    if (std::find(letters.begin(), letters.end(), w) == letters.end() && names_a_quantity(w)) return true;
  }
  return false;
}

}  // namespace

std::optional<OpenExpressionAsk> ask_open_expression(std::span<const Token> tokens,
                                                     const std::vector<WrittenExpr>& written,
                                                     std::pair<size_t, size_t> asked_clause) {
  if (std::any_of(tokens.begin(), tokens.end(), is_relation_mark)) return std::nullopt;
  const std::vector<std::string> letters = open_letters(written);
  if (letters.empty()) return std::nullopt;
  const std::optional<size_t> verb = asking_verb(tokens, asked_clause);
  if (!verb || names_other_quantity(tokens, *verb + 1, asked_clause.second, written, letters)) return std::nullopt;
  // "what's" asks as "what" does.
  const std::string& written_verb = tokens[*verb].lower;
  OpenExpressionAsk asked{{word_has_class(written_verb, WordClass::WhatIs) ? "what" : written_verb}, letters[0]};
  for (const Token& t : tokens) {
    const std::string_view operation = t.kind == TokenKind::Word ? lexicon_form(t.lower, WordClass::Arithmetic) : "";
    if (!operation.empty()) asked.verbs.emplace_back(operation);
  }
  return asked;
}

}  // namespace qo
