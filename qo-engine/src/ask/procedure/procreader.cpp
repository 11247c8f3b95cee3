// The procedure reader: one question read against one procedure, step by
// step on one working state. Nearly all of its judgement goes into doubts,
// which keep a reading from being answered without changing its score; the
// reader score measures only how well the asked words fit the asked output.
#include <algorithm>
#include <cmath>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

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

void consume_tokens(ProcedureRead& r, ReadRule rule, size_t first, size_t end) {
  end = std::min(end, r.used.size());
  if (first >= end) return;
  std::fill(r.used.begin() + static_cast<std::ptrdiff_t>(first), r.used.begin() + static_cast<std::ptrdiff_t>(end),
            true);
  r.reading.marks.add(rule, first, end);
}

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
                                   read_words_as_texts_write,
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
                  {},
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
