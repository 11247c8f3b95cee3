// Placing the stated numbers that no assignment or list took: each number is
// read with its unit, matched to the number inputs it can go into by the
// words around it, and placed only where it clearly wins. A number that no
// input clearly takes is left unplaced, so the reading is not answered.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ranges>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/value_context.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"

namespace qo {

namespace {

using FreeNumber = StatedNumber;

// Whether an input's meaning shows its values as percentages ("the
// percentage p", "in percent", "0.05 for 5%").
bool takes_percentage(const InputSpec& input) {
  return input.meaning.find('%') != std::string::npos || input.meaning.find("percent") != std::string::npos;
}

bool is_plain(const FreeNumber& n) { return !n.unit || dim_is_dimensionless(n.unit->unit.dim); }

size_t unit_length(const FreeNumber& n) { return n.percent ? 1 : (n.unit ? n.unit->tokens : 0); }

// The reading applies the number placed with what writes its unit: its
// "%", its unit, or the words of time, rate or angle after it; and a word
// right before it that says it is a period ("halves every 3 years").
void mark_placed_number(ProcedureRead& r, const FreeNumber& n) {
  r.reading.marks.add(ReadRule::PlacedNumber, n.position, std::max(n.end, n.position + 1));
  const bool time = n.scales.of[kTimeDim] != 0 && n.scales.period.first == n.scales.period.second;
  if (n.position > 0 && time && r.question.read.written_as(n.position - 1, WordClass::PerTime))
    r.reading.marks.add(ReadRule::ValueLead, n.position - 1, n.position);
}

// "3 more than", "7 less than", "4 times its width", "3 times as long": the
// words after the number (and its unit) that state a value through another.
// "4 times a year" counts how often and "3 times [[1, 2], [3, 4]]"
// multiplies: neither compares.
bool states_through_another(std::span<const Token> tokens, size_t after) {
  auto word = [&](size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word ? tokens[i].lower : ""; };
  const std::string first = word(after), second = word(after + 1);
  auto comparative = [](const std::string& w) { return word_has_class(w, WordClass::Comparative); };
  auto than = [](const std::string& w) { return word_has_class(w, WordClass::ComparedWith); };
  if (first == "times")
    return word_has_class(second, WordClass::OfAnother) || (comparative(second) && than(word(after + 2)));
  return comparative(first) && than(second);
}

bool is_pi(const Token& t) { return t.kind == TokenKind::Word && t.lower == "pi"; }

// "5 pi", "5 over 6", "pi over 6", "3 over 4 pi": words that write a multiple
// of pi or a fraction around the number. "1000 over 5 years" spans a time:
// a number with a unit after "over" is no denominator.
bool part_of_written_value(std::span<const Token> tokens, size_t position, size_t after) {
  auto is_over = [&](size_t i) {
    return i < tokens.size() && lexicon_form(tokens[i].lower, WordClass::WritesMark) == "/";
  };
  auto is_number = [&](size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Number; };
  auto pi_at = [&](size_t i) { return i < tokens.size() && is_pi(tokens[i]); };
  if (pi_at(after)) return true;
  if (is_over(after) && (pi_at(after + 1) || (is_number(after + 1) && !read_unit_after(tokens, after + 1))))
    return true;
  if (position < 2 || !is_over(position - 1)) return false;
  return (pi_at(position - 2) || is_number(position - 2)) && !read_unit_after(tokens, position);
}

bool times_an_input(const ProcedureRead& r, const FreeNumber& n) {
  if (n.times_the.empty()) return false;
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    if (is_number_input(r.procedure.inputs[k]) && input_texts(r, k).words.contains(n.times_the)) return true;
  }
  return false;
}

// The positions of the question's equations and inequalities: each
// expression is asked once whether it states one, not once for each number
// it holds ("5 = 5 = ... = 5").
std::vector<bool> relation_positions(const ProcedureRead& r) {
  std::vector<bool> inside(r.tokens.size(), false);
  for (const WrittenExpr& e : r.written) {
    if (!expr_states_relation(e)) continue;
    for (size_t k = e.begin; k < e.end && k < inside.size(); ++k) inside[k] = true;
  }
  return inside;
}

// Why a stated number is no free number, if it is none.
std::optional<UnplacedCause> not_free(const ProcedureRead& r, const FreeNumber& n,
                                      const std::vector<bool>& inside_relation) {
  if (n.relative || times_an_input(r, n)) return UnplacedCause::StatedThroughAnother;
  if (n.partial) return UnplacedCause::PartOfWrittenValue;
  if (inside_relation[n.position]) return UnplacedCause::InsideRelation;
  return std::nullopt;
}

// The stated numbers that no earlier step took. A number of an equation or
// an inequality that no shape of the procedure read is no free number: its
// place in the expression says what it is, and the words around it do not.
// Nor is a number stated through another ("3 more than the width"). Both
// are left unplaced.
std::vector<const FreeNumber*> free_numbers(ProcedureRead& r) {
  std::vector<const FreeNumber*> numbers;
  const std::vector<bool> inside_relation = relation_positions(r);
  for (const FreeNumber& n : r.question.numbers) {
    if (r.used[n.position]) continue;
    if (const std::optional<UnplacedCause> cause = not_free(r, n, inside_relation)) {
      r.reading.unplaced.push_back({n.position, *cause});
      continue;
    }
    numbers.push_back(&n);
  }
  return numbers;
}

// Whether the procedure's documented questions write a unit of the same kind
// after this pure-number input's value: "15 cm long" is a length as "12.5 m
// long" is.
bool unit_documented(const ProcedureRead& r, const FreeNumber& n, size_t input) {
  const std::vector<DimVector>& units = input_texts(r, input).documented_units;
  return std::any_of(units.begin(), units.end(),
                     [&](const DimVector& dim) { return dim_equal(dim, n.unit->unit.dim); });
}

// "the first term a1": an input that is one place of a sequence takes no
// other place ("the 6th term").
bool names_an_ordinal(const ProcedureRead& r, size_t input) {
  const std::vector<std::string>& words = input_texts(r, input).meaning.plain;
  return std::any_of(words.begin(), words.end(), [](const std::string& w) { return is_ordinal_word(w); });
}

// "the 6th term" is a place in an order of terms: it goes only into an
// input whose meaning names what it counts ("the term number n"), never
// one that is a place of its own ("the first term a1") or another number
// ("the power of x" of a binomial, for "the 3rd term of (x + 2)^7").
bool ordinal_fits(const ProcedureRead& r, const FreeNumber& n, size_t input) {
  if (names_an_ordinal(r, input)) return false;
  return n.follower.empty() || input_texts(r, input).words.contains(n.follower);
}

// The words of the capability's name when the question writes that name
// ("compound interest 1000 at 5%"): they name the question, not a number
// near them. Empty when the question does not write the whole name.
std::vector<std::string> written_name_words(const ProcedureRead& r) {
  const std::vector<std::string>& name = r.record.name_words;
  if (name.size() < 2) return {};
  // The words the question writes, normalised, in order, its marks left
  // out.
  auto words = std::views::iota(size_t{0}, r.tokens.size()) |
               std::views::filter([&](size_t i) { return r.tokens[i].kind == TokenKind::Word; }) |
               std::views::transform([&](size_t i) -> const std::string& { return r.question.word(i).normal; });
  if (std::ranges::search(words, name).empty()) return {};
  return name;
}

std::vector<ContextWord> without_words(const std::vector<ContextWord>& context, const std::vector<std::string>& words) {
  std::vector<ContextWord> out;
  for (const ContextWord& c : context) {
    if (std::find(words.begin(), words.end(), c.word) == words.end()) out.push_back(c);
  }
  return out;
}

// Whether the number's unit fits the input: the input's kind, or for a
// pure-number input no unit, a unit its meaning names or one its
// documented questions write. A unit joined to another by "per" ("8 m per
// s") is none of these: its own unit measures only the first.
bool unit_fits(const ProcedureRead& r, const FreeNumber& n, size_t position, const QuantityKind* kind) {
  if (n.scales.per && n.unit) return false;
  if (kind) return n.unit && dim_equal(n.unit->unit.dim, kind->dim);
  return is_plain(n) || unit_named_by_meaning(input_texts(r, position), *n.unit) || unit_documented(r, n, position);
}

// A number goes only into an input that can hold it: its unit fits the
// input's kind, a whole number for an integer input; and its neighbours do
// not contradict the input's words. When the question writes a percentage
// and some input takes percentages, percentages go into those inputs and
// other numbers into the others; "10 years" is no count per year, nor "10
// years per gram" a time.
// `kind` is the input's dimensioned_kind, found once per input by the
// caller, which asks this of every number.
bool compatible(const ProcedureRead& r, const FreeNumber& n, size_t position, const QuantityKind* kind,
                bool percentages) {
  const InputSpec& input = r.procedure.inputs[position];
  if (!unit_fits(r, n, position, kind) || angle_word_contradicts(input_texts(r, position), n.angle_unit)) return false;
  if (!value_fits_kind(n.kind, input_texts(r, position).kind)) return false;
  if (compound_unit_as_time(r, n, position)) return false;
  if (percentages && takes_percentage(input) != n.percent) return false;
  if (is_ordinal_number(r.tokens[n.position]) && !ordinal_fits(r, n, position)) return false;
  if (!n.follower.empty()) {
    const std::vector<std::string>& per = input_texts(r, position).meaning.per;
    if (std::find(per.begin(), per.end(), n.follower) != per.end()) return false;
  }
  return input.type != "integer" || (fits_integer_input(r.tokens[n.position].value) && !n.percent);
}

bool generic_meaning(const InputTexts& input) {
  for (const std::string& word : input.meaning_words) {
    if (!is_data_noun(word) && text_length(word) >= 2) return false;
  }
  return true;
}

bool context_names_an_output(const ProcedureRead& r, const FreeNumber& n) {
  for (const OutputTexts& output : r.record.outputs) {
    if (context_match_score(n.context, word_set_from(output.meaning_words), r.index.idf()) > 0.0f) return true;
  }
  return false;
}

bool row_all_zero(const std::vector<float>& row) {
  return std::all_of(row.begin(), row.end(), [](float s) { return s == 0.0f; });
}

// The one leftover number into the one leftover required input, when that
// input's meaning is generic ("the number", "x") and no output claims it.
void place_leftover(const ProcedureRead& r, const std::vector<const FreeNumber*>& numbers,
                    const std::vector<size_t>& inputs, const ScoreMatrix& scores, Assignment& a) {
  if (a.unassigned_rows.size() != 1) return;
  std::vector<size_t> required;
  for (size_t c : a.unassigned_columns) {
    if (r.procedure.inputs[inputs[c]].required) required.push_back(c);
  }
  const size_t row = a.unassigned_rows[0];
  if (required.size() != 1 || !row_all_zero(scores[row])) return;
  const size_t position = inputs[required[0]];
  const InputSpec& input = r.procedure.inputs[position];
  const FreeNumber& n = *numbers[row];
  if (dimensioned_kind(r.pack, input)) return;
  if (input.type == "integer" && !fits_integer_input(r.tokens[n.position].value)) return;
  if (!is_plain(n) || !generic_meaning(input_texts(r, position)) || context_names_an_output(r, n)) return;
  a.pairs.emplace_back(row, required[0]);
  a.unassigned_rows.clear();
}

// The last number, a percentage, into the last input, one that takes
// percentages: the sign says what the number is.
void place_percentage(const ProcedureRead& r, const std::vector<const FreeNumber*>& numbers,
                      const std::vector<size_t>& inputs, Assignment& a) {
  if (a.unassigned_rows.size() != 1 || a.unassigned_columns.size() != 1) return;
  const size_t row = a.unassigned_rows[0], column = a.unassigned_columns[0];
  if (!numbers[row]->percent || !takes_percentage(r.procedure.inputs[inputs[column]])) return;
  a.pairs.emplace_back(row, column);
  a.unassigned_rows.clear();
  a.unassigned_columns.clear();
}

// Only a number stated before the question asks ("The area is 12. Find the
// length.") can be described as a result: inside the asked clause the words
// before it are the question ("how many radians is 60 degrees").
void note_result_words(ProcedureRead& r, const FreeNumber& n, const InputSpec& input, const WordSet& input_words) {
  if (!r.question.question_verb || n.position > r.question.asked_clause.first) return;
  const float s = context_match_score(n.context, input_words, r.index.idf());
  for (const OutputTexts& output : r.record.outputs) {
    if (s < context_match_score(n.context, output.words, r.index.idf())) {
      r.reading.doubts.push_back(doubt(DoubtId::WordsDescribeResult, {r.tokens[n.position].text, input.symbol}));
      return;
    }
  }
}

// Whether a token stands between a letter and the number it names: "is"
// in "angle B is 30", "=", ":".
bool links_letter(const Token& t) {
  return is_one_char(t, '=') || is_one_char(t, ':') || word_has_class(t.lower, WordClass::LetterLink);
}

// "angle B is 30" placed into the angle A of a procedure whose B is a
// result: the letter before the number names that result, not the input.
void note_result_letter(ProcedureRead& r, const FreeNumber& n, const InputSpec& input) {
  size_t i = n.position;
  while (i > 0 && links_letter(r.tokens[i - 1])) --i;
  if (i == 0 || r.tokens[i - 1].kind != TokenKind::Word || r.tokens[i - 1].text.size() != 1) return;
  const std::string& letter = r.tokens[i - 1].text;
  if (letter == input.symbol) return;
  const bool names_result = std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                                        [&](const OutputSpec& output) { return output.symbol == letter; });
  if (names_result) r.reading.doubts.push_back(doubt(DoubtId::LetterNamesResult, {letter, input.symbol}));
}

InputValue number_value(const ProcedureRead& r, const FreeNumber& n, const InputSpec& input) {
  const Token& t = r.tokens[n.position];
  if (dimensioned_kind(r.pack, input)) return t.text + " " + n.unit->text;
  if (n.percent && input.meaning.find("percent") == std::string::npos) return t.value / 100;
  if (input.type == "integer") return static_cast<int64_t>(std::trunc(t.value));
  return t.value;
}

// ---- Runs of numbers into alike inputs ----

// Number inputs with alike meanings, in declaration order, none of them
// placed yet; at least two, the required ones first. A family one of whose
// members a value is already given for is no family a run can fill: "the
// ratio 3:5" after "a = 7" is not the rest of a ratio 7:3:5.
std::vector<std::vector<size_t>> alike_families(const ProcedureRead& r) {
  auto by_value = [](const std::vector<std::string>* a, const std::vector<std::string>* b) { return *a < *b; };
  std::map<const std::vector<std::string>*, std::vector<size_t>, decltype(by_value)> by_words(by_value);
  const std::vector<InputSpec>& inputs = r.procedure.inputs;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (is_number_input(inputs[k])) by_words[&input_texts(r, k).alike_words].push_back(k);
  }
  std::vector<std::vector<size_t>> families;
  for (auto& [words, family] : by_words) {
    const bool required_first = std::is_sorted(
        family.begin(), family.end(), [&](size_t a, size_t b) { return inputs[a].required && !inputs[b].required; });
    const bool unplaced = std::none_of(family.begin(), family.end(),
                                       [&](size_t input) { return r.placed.contains(inputs[input].symbol); });
    if (!words->empty() && family.size() >= 2 && required_first && unplaced) families.push_back(std::move(family));
  }
  return families;
}

// Whether nothing, a comma, a colon, "and" or ", and" stands between two
// numbers: "sides 5 6 and 7" lists three sides as "5, 6 and 7" does.
bool joined(std::span<const Token> tokens, size_t from, size_t to) {
  if (to == from) return true;
  if (to < from || to - from > 2) return false;
  if (to - from == 1)
    return is_one_char(tokens[from], ',') || is_one_char(tokens[from], ':') ||
           word_has_class(tokens[from].lower, WordClass::ListJoin);
  return is_one_char(tokens[from], ',') && word_has_class(tokens[from + 1].lower, WordClass::ListJoin);
}

// Runs of numbers joined by commas, colons, "and" or nothing: "sides 7, 8 and 9",
// "the ratio 5:3", "legs 8 and 15".
std::vector<std::vector<size_t>> number_runs(const ProcedureRead& r, const std::vector<const FreeNumber*>& numbers) {
  std::vector<std::vector<size_t>> runs;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const bool continues =
        i > 0 && joined(r.tokens, numbers[i - 1]->position + 1 + unit_length(*numbers[i - 1]), numbers[i]->position);
    if (continues) {
      runs.back().push_back(i);
    } else {
      runs.push_back({i});
    }
  }
  std::erase_if(runs, [](const std::vector<size_t>& run) { return run.size() < 2; });
  return runs;
}

// "2:3:4" writes the terms of a ratio: only inputs that are terms of a ratio
// take them, not three sides or three angles.
bool written_as_ratio(const ProcedureRead& r, const FreeNumber& first) {
  const size_t after = first.position + 1 + unit_length(first);
  return after < r.tokens.size() && is_one_char(r.tokens[after], ':');
}

bool takes_a_ratio(const ProcedureRead& r, const std::vector<size_t>& family) {
  const std::vector<std::string>& words = input_texts(r, family[0]).alike_words;
  return std::find(words.begin(), words.end(), "ratio") != words.end();
}

// Whether the words before a run describe an output better than the family
// it would fill: "the angles of a triangle are in the ratio 2:3:4" states
// angles, which a procedure of three sides computes, not its sides. As for
// one number, only a run stated before the question asks can be described
// as a result ("find the area of a triangle with sides 2, 3 and 4").
bool words_name_a_result(const ProcedureRead& r, const FreeNumber& first, size_t input) {
  if (!r.question.question_verb || first.position > r.question.asked_clause.first) return false;
  const float s = context_match_score(first.context, input_texts(r, input).number_words, r.index.idf());
  return std::any_of(r.record.outputs.begin(), r.record.outputs.end(), [&](const OutputTexts& output) {
    return context_match_score(first.context, output.words, r.index.idf()) > s;
  });
}

// Whether a run fills a family an earlier run filled: "legs 3 and 4, or was
// it 5 and 12" gives the legs twice, and the second run must not take the
// place of the first. An input given a second, different value is doubted;
// the run is placed nowhere, so its numbers stay unplaced.
bool run_given_again(ProcedureRead& r, const std::vector<size_t>& family, const std::vector<const FreeNumber*>& numbers,
                     const std::vector<size_t>& run) {
  bool again = false;
  for (size_t k = 0; k < run.size(); ++k) {
    const InputSpec& input = r.procedure.inputs[family[k]];
    auto placed = r.placed.find(input.symbol);
    if (placed == r.placed.end()) continue;
    again = true;
    const InputValue value = number_value(r, *numbers[run[k]], input);
    if (!ask_values_agree(ask_input_to_json(placed->second), ask_input_to_json(value), false))
      r.reading.doubts.push_back(doubt(DoubtId::GivenTwice, {input.symbol}));
  }
  return again;
}

// A run of numbers as long as one family of alike inputs (not counting its
// optional members left over) fills that family in order: "a triangle with
// sides 7, 8 and 9" gives a 7, b 8 and c 9. A run that two families could
// take is left to the words.
void place_alike_runs(ProcedureRead& r, std::vector<const FreeNumber*>& numbers, std::vector<size_t>& inputs,
                      bool percentages) {
  const std::vector<std::vector<size_t>> runs = number_runs(r, numbers);
  if (runs.empty()) return;
  const std::vector<InputSpec>& specs = r.procedure.inputs;
  const std::vector<std::vector<size_t>> families = alike_families(r);
  std::vector<size_t> taken_numbers;
  for (const std::vector<size_t>& run : runs) {
    const std::vector<size_t>* fits = nullptr;
    size_t fitting = 0;
    for (const std::vector<size_t>& family : families) {
      if (family.size() < run.size() || (family.size() > run.size() && specs[family[run.size()]].required)) continue;
      if (words_name_a_result(r, *numbers[run[0]], family[0])) continue;
      if (written_as_ratio(r, *numbers[run[0]]) && !takes_a_ratio(r, family)) continue;
      bool all = true;
      for (size_t k = 0; k < run.size(); ++k)
        all =
            all && compatible(r, *numbers[run[k]], family[k], dimensioned_kind(r.pack, specs[family[k]]), percentages);
      if (!all) continue;
      fits = &family;
      ++fitting;
    }
    if (fitting != 1 || run_given_again(r, *fits, numbers, run)) continue;
    for (size_t k = 0; k < run.size(); ++k) {
      const InputSpec& input = specs[(*fits)[k]];
      r.placed.insert_or_assign(input.symbol, number_value(r, *numbers[run[k]], input));
      note_placed_number(r, input.symbol, numbers[run[k]]->position);
      mark_placed_number(r, *numbers[run[k]]);
      std::erase(inputs, (*fits)[k]);
      taken_numbers.push_back(run[k]);
    }
  }
  std::sort(taken_numbers.rbegin(), taken_numbers.rend());
  for (size_t i : taken_numbers) numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
}

bool is_letter(const Token& t) { return t.kind == TokenKind::Word && t.text.size() == 1; }

// The kind the unit or the unit words after a number measure: an angle or a
// length alone, or a unit of two bases ("m/s" and "metres per second" are
// speeds).
ValueKind unit_kind(const StatedNumber& n) {
  const auto& of = n.scales.of;
  const auto bases = std::count_if(of.begin(), of.end(), [](double scale) { return scale != 0; });
  if (n.scales.per || bases > 1) return ValueKind::CompoundUnit;
  if (bases == 0) return n.angle_unit.empty() ? ValueKind::Unsaid : ValueKind::Angle;
  if (of[kAngleBase] != 0) return ValueKind::Angle;
  return of[kLengthBase] != 0 ? ValueKind::Length : ValueKind::Unsaid;
}

}  // namespace

ValueKind stated_value_kind(std::span<const Token> tokens, const StatedNumber& n) {
  if (n.percent) return ValueKind::Percentage;
  if (written_as_money(tokens, n.position)) return ValueKind::Money;
  if (const ValueKind kind = unit_kind(n); kind != ValueKind::Unsaid) return kind;
  // The noun that names it, before the joining words and the letter that
  // name it: "angle C = 70", "side b is 8", "the angle at B is 40", "the
  // hypotenuse is 10"; never a noun of another clause ("angle C if a = 4").
  auto is_join = [](const Token& t) {
    return is_one_char(t, '=') || is_one_char(t, ':') || word_has_class(t.lower, WordClass::NounLink);
  };
  size_t i = n.position;
  while (i > 0 && is_join(tokens[i - 1])) --i;
  if (i > 0 && is_letter(tokens[i - 1])) {
    --i;
    if (i > 0 && word_has_class(tokens[i - 1].lower, WordClass::VertexLead)) --i;
  }
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return ValueKind::Unsaid;
  return noun_value_kind(ask_normalize_word(ask_remove_apostrophes(tokens[i - 1].lower)));
}

std::vector<StatedNumber> stated_numbers(const QuestionDocument& doc) {
  const std::span<const Token> tokens = doc.tokens;
  std::vector<StatedNumber> numbers;
  numbers.reserve(doc.numbers.size());
  for (const QuestionNumber& stated : doc.numbers) {
    const size_t p = stated.position;
    StatedNumber n{p, stated.unit, stated.percent, {}, {}, {}, {}, false, {}};
    // A percent sign is the value's unit whatever the unit table reads
    // after the number ("3%/year").
    const size_t unit_tokens = unit_length(n);
    n.context = doc.number_context(stated, unit_tokens);
    const size_t next = p + unit_tokens + 1;
    if (next < tokens.size() && tokens[next].kind == TokenKind::Word)
      n.follower = ask_normalize_word(ask_remove_apostrophes(tokens[next].lower));
    n.angle_unit = angle_unit_word(n.unit ? std::string_view(n.unit->text) : std::string_view(n.follower));
    n.scales = stated_unit_scales(tokens, n);
    n.end = next + n.scales.words;
    n.kind = stated_value_kind(tokens, n);
    n.relative = states_through_another(tokens, next);
    n.partial = part_of_written_value(tokens, p, next);
    if (next + 2 < tokens.size() && tokens[next].lower == "times" && tokens[next + 1].lower == "the" &&
        tokens[next + 2].kind == TokenKind::Word)
      n.times_the = ask_normalize_word(tokens[next + 2].lower);
    numbers.push_back(std::move(n));
  }
  return numbers;
}

const StatedNumber* stated_number_at(const QuestionFacts& question, size_t position) {
  for (const StatedNumber& n : question.numbers) {
    if (n.position == position) return &n;
  }
  return nullptr;
}

void place_numbers(ProcedureRead& r) {
  std::vector<const FreeNumber*> numbers = free_numbers(r);
  if (numbers.empty()) return;
  const std::vector<InputSpec>& specs = r.procedure.inputs;
  std::vector<size_t> inputs;
  for (size_t k = 0; k < specs.size(); ++k) {
    if (is_number_input(specs[k]) && !r.placed.contains(specs[k].symbol)) inputs.push_back(k);
  }
  // With no input left to take them, every free number is unplaced.
  if (inputs.empty()) {
    for (const FreeNumber* n : numbers) r.reading.unplaced.push_back({n->position, UnplacedCause::NoInputLeft});
    return;
  }
  const bool percentages =
      std::any_of(numbers.begin(), numbers.end(), [](const FreeNumber* n) { return n->percent; }) &&
      std::any_of(inputs.begin(), inputs.end(), [&](size_t k) { return takes_percentage(specs[k]); });
  place_alike_runs(r, numbers, inputs, percentages);
  std::vector<const WordSet*> words;
  std::vector<const QuantityKind*> kinds;
  for (size_t input : inputs) {
    const InputTexts& texts = input_texts(r, input);
    words.push_back(specs[input].required ? &texts.number_words : &texts.own_words);
    kinds.push_back(dimensioned_kind(r.pack, specs[input]));
  }
  const std::vector<std::string> name_words = written_name_words(r);
  ScoreMatrix scores;
  scores.reserve(numbers.size());
  for (const FreeNumber* n : numbers) {
    // The number's own context, unless the question writes the capability's
    // name: only then is a copy without the name's words made.
    std::vector<ContextWord> kept;
    if (!name_words.empty()) kept = without_words(n->context, name_words);
    const std::vector<ContextWord>& context = name_words.empty() ? n->context : kept;
    std::vector<float> row(inputs.size(), 0.0f);
    // No words around a number, no score: the row stays zero.
    for (size_t k = 0; k < inputs.size() && !context.empty(); ++k) {
      if (compatible(r, *n, inputs[k], kinds[k], percentages))
        row[k] = context_match_score(context, *words[k], r.index.idf());
    }
    scores.push_back(std::move(row));
  }
  Assignment a = assign_by_margin(scores, 1.5f);
  if (percentages) place_percentage(r, numbers, inputs, a);
  place_leftover(r, numbers, inputs, scores, a);
  for (auto [row, column] : a.pairs) {
    note_result_words(r, *numbers[row], specs[inputs[column]], *words[column]);
    note_result_letter(r, *numbers[row], specs[inputs[column]]);
  }
  for (auto [row, column] : a.pairs) {
    const InputSpec& input = specs[inputs[column]];
    r.placed.insert_or_assign(input.symbol, number_value(r, *numbers[row], input));
    note_placed_number(r, input.symbol, numbers[row]->position);
    mark_placed_number(r, *numbers[row]);
  }
  for (size_t row : a.unassigned_rows)
    r.reading.unplaced.push_back({numbers[row]->position, UnplacedCause::NoInputFits});
}

}  // namespace qo
