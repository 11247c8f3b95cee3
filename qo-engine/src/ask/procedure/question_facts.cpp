// What a question's tokens say whatever procedure reads them, read once
// per question (question_facts.h). The facts the steps find are read by
// the steps' own functions; what is made here is what only the facts need:
// the question's words sorted for the stem test, and the tokens every
// reading's ledger reads apart.
#include <algorithm>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/question_facts.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// The first stem's length of bytes of a word at least that long, most
// significant first: words that begin alike have equal heads.
static_assert(kStemLength <= sizeof(uint32_t), "a stem's bytes fit a word head");
uint32_t word_head(std::string_view word) {
  uint32_t head = 0;
  for (size_t i = 0; i < kStemLength; ++i) head = head << 8 | static_cast<unsigned char>(word[i]);
  return head;
}

void sort_long_words(QuestionFacts& q) {
  for (const std::string& w : q.normalized_words) {
    if (w.size() >= kStemLength) q.long_words.push_back(w);
  }
  std::sort(q.long_words.begin(), q.long_words.end(),
            [](const std::string& a, const std::string& b) { return word_head(a) < word_head(b); });
  for (const std::string& w : q.long_words) q.long_word_heads.push_back(word_head(w));
}

}  // namespace

bool question_says_stem(const QuestionFacts& question, const std::string& word) {
  // Two different words share a stem only when both are at least a stem
  // long and begin with the same stem, and a word equals only a word that
  // begins as it does: a word that long is compared with those alone.
  if (word.size() < kStemLength) return question.normalized_words.contains(word);
  const uint32_t head = word_head(word);
  const auto& heads = question.long_word_heads;
  for (auto h = std::lower_bound(heads.begin(), heads.end(), head); h != heads.end() && *h == head; ++h) {
    if (same_word_stem(question.long_words[static_cast<size_t>(h - heads.begin())], word)) return true;
  }
  return false;
}

namespace {

void read_written_or_unit(QuestionFacts& q) {
  q.written_or_unit.assign(q.tokens.size(), false);
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
  for (const StatedNumber& n : q.numbers) {
    for (size_t i = n.position + 1; i < n.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
}

void read_lists(QuestionFacts& q) {
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind != TokenKind::List) continue;
    std::optional<Json> list = ask_parse_list(q.tokens[i].text);
    q.list_values.emplace_back(i, list ? std::make_shared<const Json>(std::move(*list)) : nullptr);
  }
}

// The words the written expressions write, and per token whether its text
// is one of them; sorted, so that a long expression is not searched once
// for every token.
void read_expression_words(QuestionFacts& q) {
  std::vector<std::string_view> words;
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) {
      if (q.tokens[i].kind == TokenKind::Word) words.push_back(q.tokens[i].text);
    }
  }
  q.expression_words.assign(q.tokens.size(), false);
  if (words.empty()) return;
  std::sort(words.begin(), words.end());
  for (size_t i = 0; i < q.tokens.size(); ++i)
    q.expression_words[i] = std::binary_search(words.begin(), words.end(), std::string_view(q.tokens[i].text));
}

}  // namespace

QuestionFacts read_question_facts(const AskIndex& index, const QuestionDocument& read,
                                  const std::vector<WrittenExpr>& written) {
  const std::span<const Token> tokens = read.tokens;
  const std::pair<size_t, size_t> asked_clause = read.asked_clause;
  const std::optional<size_t> task_verb = ask_task_verb(tokens);
  QuestionFacts q{.read = read,
                  .tokens = tokens,
                  .written = written,
                  .asked_clause = asked_clause,
                  .asked_words = read_asked_words(tokens, asked_clause),
                  .task_verb = task_verb,
                  .asks_main_result = asks_main_result(tokens, written, asked_clause, task_verb)};
  auto [start, end] = q.asked_clause;
  q.question_verb =
      start < tokens.size() && tokens[start].kind == TokenKind::Word && is_question_verb(tokens[start].lower);
  q.given_words = read.words_of(0, q.question_verb ? start : 0);
  for (const std::string& word : read.words) q.normalized_words.insert(ask_normalize_word(word));
  if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return is_one_char(t, '%'); }))
    q.normalized_words.insert("percent");
  sort_long_words(q);
  q.asked_phrase = ask_asked_phrase(q.asked_words);
  if (!q.asked_words.empty()) q.asked_content = read_content_words(tokens, start + (q.question_verb ? 1 : 0), end);
  q.asks_plural = asks_plural(q.asked_words);
  q.asks_length = asks_for_length(tokens, q.asked_clause);
  q.numbers = stated_numbers(read);
  read_lists(q);
  read_written_or_unit(q);
  read_expression_words(q);
  q.ledger_marks = read_ledger_marks(q);
  q.words_to_read = read_words_to_read_keys(q);
  q.asked_unit = question_asked_unit(tokens, q.asked_clause);
  q.unit_named_otherwise = question_unit_named_otherwise(tokens, q.asked_unit);
  q.units_asked = question_units_asked(tokens);
  q.asked_form = question_asked_form_words(tokens);
  q.counted_noun = question_counted_noun(read);
  const auto column = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Word && ask_normalize_word(t.lower) == "column";
  });
  if (column != tokens.end()) q.column_word = static_cast<size_t>(column - tokens.begin());
  q.angle_asked = question_angle_asked(tokens);
  read_telling_words(index, q);
  q.open_expression = ask_open_expression(tokens, written, asked_clause);
  q.asked_writing = ask_asked_writing(tokens, written);
  return q;
}

}  // namespace qo
