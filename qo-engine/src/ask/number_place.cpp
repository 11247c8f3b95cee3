// Placing the stated numbers that no assignment or list took: each number is
// read with its unit, matched to the number inputs it can go into by the
// words around it, and placed only where it clearly wins. A number that no
// input clearly takes is counted unread, so the reading is not answered.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ask/procreader.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Collects the number tokens no earlier step used, scores each against the number inputs still
// open, and places the clear winners in `r.placed`. Rows of the score matrix follow the numbers
// and columns follow the open inputs, so the index pairs of an assignment lead back to both. One
// leftover number may still go to one leftover required input. Earlier steps must have filled
// `r.used` and `r.placed` first, and what stays unassigned adds to the unread count.
struct FreeNumber {
  size_t position = 0;
  std::optional<UnitSpan> unit;
  bool percent = false;
  std::vector<ContextWord> context;
};

bool is_plain(const FreeNumber& n) { return !n.unit || dim_is_dimensionless(n.unit->unit.dim); }

std::vector<FreeNumber> free_numbers(const ProcedureRead& r) {
  std::vector<FreeNumber> numbers;
  for (size_t p = 0; p < r.tokens.size(); ++p) {
    if (r.tokens[p].kind != TokenKind::Number || r.used[p]) continue;
    // An exponent, as the 2 of "x^2", belongs to its expression: it is neither placed nor counted
    // unread.
    if (p > 0 && is_one_char(r.tokens[p - 1], '^')) continue;
    FreeNumber n{p, read_unit_after(r.tokens, p), p + 1 < r.tokens.size() && is_one_char(r.tokens[p + 1], '%'), {}};
    // The percent sign or the unit's tokens are passed over, so the context is read from the words
    // around the whole quantity.
    const size_t unit_tokens = n.percent ? 1 : (n.unit ? n.unit->tokens : 0);
    n.context = value_context_words(r.tokens, p, unit_tokens);
    numbers.push_back(std::move(n));
  }
  return numbers;
}

// An input with a dimension takes only a number whose unit has that dimension; any other takes
// only a plain number. An integer input also refuses a percentage, which would become a fraction:
// 50% is 0.5.
bool compatible(const ProcedureRead& r, const FreeNumber& n, const InputSpec& input) {
  const QuantityKind* kind = dimensioned_kind(r.pack, input);
  const bool unit_fits = kind ? n.unit && dim_equal(n.unit->unit.dim, kind->dim) : is_plain(n);
  if (!unit_fits) return false;
  return input.type != "integer" || (fits_integer_input(r.tokens[n.position].value) && !n.percent);
}

// True as well when the meaning has no index words, since nothing then tells the input apart.
bool generic_meaning(const InputSpec& input) {
  for (const std::string& word : index_words(input.meaning)) {
    if (!is_data_noun(word) && text_length(word) >= 2) return false;
  }
  return true;
}

bool context_names_an_output(const ProcedureRead& r, const FreeNumber& n) {
  for (const OutputSpec& output : r.procedure.outputs) {
    if (context_match_score(n.context, word_set_from(index_words(output.meaning)), r.index.idf) > 0.0f) return true;
  }
  return false;
}

bool row_all_zero(const std::vector<float>& row) {
  return std::all_of(row.begin(), row.end(), [](float s) { return s == 0.0f; });
}

// The one leftover number into the one leftover required input, when that
// input's meaning is generic ("the number", "x") and no output claims it.
void place_leftover(const ProcedureRead& r, const std::vector<FreeNumber>& numbers,
                    const std::vector<const InputSpec*>& inputs, const ScoreMatrix& scores, Assignment& a) {
  // With two numbers left, nothing would say which one belongs to the input.
  if (a.unassigned_rows.size() != 1) return;
  std::vector<size_t> required;
  for (size_t c : a.unassigned_columns) {
    // Optional inputs left open do not block the placement; only required ones are counted.
    if (inputs[c]->required) required.push_back(c);
  }
  const size_t row = a.unassigned_rows[0];
  // A number that scored on some input but did not clearly win stays unread; only one whose words
  // matched nothing goes on.
  if (required.size() != 1 || !row_all_zero(scores[row])) return;
  const InputSpec& input = *inputs[required[0]];
  const FreeNumber& n = numbers[row];
  if (dimensioned_kind(r.pack, input)) return;
  // A zero score can also mean that compatible() refused the pair, so the whole-number fit and the
  // unit are tested again here.
  if (input.type == "integer" && !fits_integer_input(r.tokens[n.position].value)) return;
  if (!is_plain(n) || !generic_meaning(input) || context_names_an_output(r, n)) return;
  a.pairs.emplace_back(row, required[0]);
  // Emptied so that place_numbers does not count the number as unread.
  a.unassigned_rows.clear();
}

void note_result_words(ProcedureRead& r, const FreeNumber& n, const InputSpec& input, const WordSet& input_words) {
  const float s = context_match_score(n.context, input_words, r.index.idf);
  for (const OutputSpec& output : r.procedure.outputs) {
    // A tie raises no doubt: only an output that matches the words better than the chosen input
    // does. The number is placed either way, with one doubt at most.
    if (s < context_match_score(n.context, output_word_set(output), r.index.idf)) {
      r.reading.doubts.push_back("the words before " + r.tokens[n.position].text + " describe a result, not " +
                                 input.symbol);
      return;
    }
  }
}

InputValue number_value(const ProcedureRead& r, const FreeNumber& n, const InputSpec& input) {
  const Token& t = r.tokens[n.position];
  // The unit is present here: compatible() demands one for an input with a dimension, and
  // place_leftover() takes no such input.
  if (dimensioned_kind(r.pack, input)) return t.text + " " + n.unit->text;
  // "25%" becomes 0.25, but stays 25 for an input whose meaning says "percent".
  if (n.percent && input.meaning.find("percent") == std::string::npos) return t.value / 100;
  if (input.type == "integer") return static_cast<int64_t>(std::trunc(t.value));
  return t.value;
}

}  // namespace

void place_numbers(ProcedureRead& r) {
  std::vector<FreeNumber> numbers = free_numbers(r);
  std::vector<const InputSpec*> inputs;
  for (const InputSpec& input : r.procedure.inputs) {
    if (is_number_input(input) && !r.placed.contains(input.symbol)) inputs.push_back(&input);
  }
  std::vector<WordSet> words;
  for (const InputSpec* input : inputs) words.push_back(input_word_set(*input));
  ScoreMatrix scores;
  for (const FreeNumber& n : numbers) {
    std::vector<float> row(inputs.size(), 0.0f);
    for (size_t k = 0; k < inputs.size(); ++k) {
      // A pair that does not fit keeps its 0, the same score as a pair whose words share nothing.
      if (compatible(r, n, *inputs[k])) row[k] = context_match_score(n.context, words[k], r.index.idf);
    }
    scores.push_back(std::move(row));
  }
  Assignment a = assign_by_margin(scores, 1.5f);
  place_leftover(r, numbers, inputs, scores, a);
  for (auto [row, column] : a.pairs) note_result_words(r, numbers[row], *inputs[column], words[column]);
  for (auto [row, column] : a.pairs)
    r.placed.insert_or_assign(inputs[column]->symbol, number_value(r, numbers[row], *inputs[column]));
  r.reading.unread += a.unassigned_rows.size();
}

}  // namespace qo
