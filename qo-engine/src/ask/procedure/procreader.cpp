// The procedure reader: one question read against one procedure, step by
// step on one working state. Nearly all of its judgement goes into doubts,
// which keep a reading from being answered without changing its score; the
// reader score measures only how well the asked words fit the asked output.
#include <algorithm>
#include <cmath>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

void collect_inputs(ProcedureRead& r) {
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    const InputSpec& input = r.procedure.inputs[k];
    if (auto it = r.placed.find(input.symbol); it != r.placed.end()) {
      r.reading.inputs.push_back({input.symbol, it->second});
    } else if (input.required) {
      r.reading.needs.push_back(input.symbol);
    } else if (input.type != "choice") {
      note_optional_input(r, k);
    }
  }
}

}  // namespace

const InputTexts& input_texts(const ProcedureRead& r, size_t input) { return r.record.inputs[input]; }

bool is_list_input(const InputSpec& input) {
  return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}

bool is_number_input(const InputSpec& input) {
  return input.type == "number" || input.type == "integer" || input.type.empty();
}

const QuantityKind* dimensioned_kind(const Pack& pack, const InputSpec& input) {
  auto it = pack.kinds.find(input.kind);
  if (it == pack.kinds.end() || dim_is_dimensionless(it->second.dim)) return nullptr;
  return &it->second;
}

bool word_is_significant(const AskIndex& index, const std::string& word) {
  const float n = static_cast<float>(index.entries().size());
  const float threshold = index.entries().empty() ? 0.0f : std::log(1.0f + n / 15.0f);
  auto it = index.idf().find(word);
  return it != index.idf().end() && it->second >= threshold;
}

bool fits_integer_input(double value) {
  return std::isfinite(value) && value == std::ceil(value) && std::fabs(value) <= 9007199254740992.0;
}

std::string_view angle_unit_word(std::string_view text) {
  // The degree sign is read as the word it stands for ("deg").
  return lexicon_form(text == "\u00b0" ? "deg" : text, WordClass::AngleUnit);
}

namespace {

bool meaning_names(const InputTexts& input, std::string_view word) {
  const std::vector<std::string>& words = input.meaning_words;
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

bool unit_named_by_meaning(const InputTexts& input, const UnitSpan& unit) {
  std::string_view word = angle_unit_word(unit.text);
  return !word.empty() && meaning_names(input, word);
}

bool angle_unit_contradicts(const InputTexts& input, std::string_view unit) {
  return angle_word_contradicts(input, angle_unit_word(unit));
}

bool angle_word_contradicts(const InputTexts& input, std::string_view word) {
  if (word.empty() || meaning_names(input, word)) return false;
  return meaning_names(input, word == "degree" ? "radian" : "degree");
}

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

void read_word_classes(QuestionFacts& q) {
  for (const Token& t : q.tokens) {
    std::vector<WordPart>& parts = q.word_parts.emplace_back();
    if (t.kind != TokenKind::Word) {
      q.word_classes.emplace_back();
      q.unit_words.push_back(false);
      q.function_words.push_back(false);
      q.normal_words.emplace_back();
      continue;
    }
    WordPart whole = read_word_part(ask_remove_apostrophes(t.lower));
    q.word_classes.push_back(whole.classes);
    q.unit_words.push_back(ask_is_unit_word(t.text));
    q.function_words.push_back(whole.function_word);
    q.normal_words.push_back(whole.normal);
    // A word with no dash is its one part.
    if (t.lower.find('-') == std::string::npos) {
      parts.push_back(std::move(whole));
      continue;
    }
    for (std::string_view part : ask_split_dashes(t.lower))
      parts.push_back(read_word_part(ask_remove_apostrophes(part)));
  }
}

void read_written_or_unit(QuestionFacts& q) {
  q.written_or_unit.assign(q.tokens.size(), false);
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
  for (const StatedNumber& n : q.numbers) {
    for (size_t i = n.position + 1; i < n.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
}

}  // namespace

QuestionFacts read_question_facts(const AskIndex& index, std::span<const Token> tokens,
                                  const std::vector<WrittenExpr>& written) {
  const std::pair<size_t, size_t> asked_clause = read_asked_clause(tokens);
  const std::optional<size_t> task_verb = ask_task_verb(tokens);
  QuestionFacts q{tokens,
                  written,
                  ask_question_words(tokens),
                  {},
                  {},
                  {},
                  {},
                  {},
                  asked_clause,
                  false,
                  read_asked_words(tokens, asked_clause),
                  {},
                  {},
                  task_verb,
                  {},
                  asks_main_result(tokens, written, asked_clause, task_verb),
                  false,
                  false,
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  nullptr,
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {}};
  auto [start, end] = q.asked_clause;
  q.question_verb =
      start < tokens.size() && tokens[start].kind == TokenKind::Word && is_question_verb(tokens[start].lower);
  q.given_words = ask_question_words(tokens.first(q.question_verb ? start : 0));
  for (const std::string& word : q.words) q.normalized_words.insert(ask_normalize_word(word));
  if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return is_one_char(t, '%'); }))
    q.normalized_words.insert("percent");
  sort_long_words(q);
  q.asked_phrase = ask_asked_phrase(q.asked_words);
  if (!q.asked_words.empty()) q.asked_content = read_content_words(tokens, start + (q.question_verb ? 1 : 0), end);
  q.asks_plural = asks_plural(q.asked_words);
  q.asks_length = asks_for_length(tokens, q.asked_clause);
  q.numbers = stated_numbers(tokens);
  read_word_classes(q);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word) q.token_words.push_back(q.normal_words[i]);
  }
  for (size_t i : ask_talk_before_task(tokens, written)) {
    if (q.word_classes[i].has(WordClass::TalkBeforeTask)) q.talk_words.push_back(i);
  }
  read_written_or_unit(q);
  q.ledger_marks = read_ledger_marks(q);
  q.further_asked = ask_further_asked_nouns(tokens, q.asked_clause);
  q.asked_unit = question_asked_unit(tokens, q.asked_clause);
  q.angles_asked = question_angles_asked(tokens);
  q.asked_form = question_asked_form_words(tokens);
  const auto column = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Word && ask_normalize_word(t.lower) == "column";
  });
  if (column != tokens.end()) q.column_word = static_cast<size_t>(column - tokens.begin());
  q.angle_asked = question_angle_asked(tokens);
  read_telling_words(index, q);
  q.open_expression = ask_open_expression(tokens, written);
  q.asked_writing = ask_asked_writing(tokens, written);
  return q;
}

Reading read_procedure(const AskIndex& index, const Pack& pack, size_t procedure, std::span<const Token> tokens) {
  const std::vector<WrittenExpr> written = read_written_expressions(tokens);
  return read_procedure_written(index, pack, procedure, read_question_facts(index, tokens, written));
}

namespace {

// What a written expression asks ("what is 3/4 + 1/2?") is the main result
// only of a procedure that reads that expression; a task ("solve ...",
// "round ...") is the main result of any.
void read_main_result(ProcedureRead& r) {
  r.main_result = r.question.asks_main_result && (r.question.task_verb || r.reading.written > 0);
}

using ReadStep = void (*)(ProcedureRead&);

// The steps of a procedure reading, in order.
constexpr ReadStep kReadSteps[] = {place_expressions,
                                   read_main_result,
                                   place_assignments,
                                   find_stated_lists,
                                   place_lists,
                                   place_named_values,
                                   place_framed_numbers,
                                   place_numbers,
                                   keep_units_agreeing,
                                   check_rates_written,
                                   check_money_points,
                                   place_choices,
                                   collect_inputs,
                                   read_target,
                                   check_open_expression,
                                   check_asked_unit,
                                   note_unmentioned_words,
                                   note_conversion_direction,
                                   note_matrix_columns,
                                   note_sibling_words,
                                   check_asked_words,
                                   note_unread_neighbours};

ProcedureRead start_reading(const AskIndex& index, const Pack& pack, size_t procedure, const QuestionFacts& question) {
  ProcedureRead r{index,
                  pack,
                  procedure,
                  pack.procedures[procedure],
                  index.procedure(procedure),
                  question,
                  question.tokens,
                  std::vector<bool>(question.tokens.size(), false),
                  {},
                  {},
                  question.written,
                  false,
                  false,
                  question.normalized_words,
                  {},
                  {},
                  {},
                  {},
                  {}};
  r.reading.key = r.procedure.key;
  return r;
}

}  // namespace

bool incomplete_of_its_own(const Reading& reading) {
  return !reading.needs.empty() || !reading.unplaced.empty() ||
         std::any_of(reading.doubts.begin(), reading.doubts.end(),
                     [](const Doubt& d) { return d.id != DoubtId::SiblingUntold; });
}

Reading read_procedure_written(const AskIndex& index, const Pack& pack, size_t procedure,
                               const QuestionFacts& question) {
  ProcedureRead r = start_reading(index, pack, procedure, question);
  for (ReadStep step : kReadSteps) step(r);
  return std::move(r.reading);
}

// No step takes back a need, an unplaced value or a doubt, and the one doubt
// that names the sibling a reading cannot be told from comes with that
// sibling: a reading incomplete of its own after one step stays so to its
// end, and the steps after it need not run.
bool reads_incomplete_of_its_own(const AskIndex& index, const Pack& pack, size_t procedure,
                                 const QuestionFacts& question) {
  ProcedureRead r = start_reading(index, pack, procedure, question);
  for (ReadStep step : kReadSteps) {
    step(r);
    if (incomplete_of_its_own(r.reading)) return true;
  }
  return false;
}

}  // namespace qo
