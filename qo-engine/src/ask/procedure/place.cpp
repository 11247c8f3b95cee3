// Placing the values a question states without guessing: explicit
// assignments ("x = 3", "rel: less"), lists ("[1, 2, 3]", or "4, 8, 15 and
// 16" for a procedure that takes a list) and the words of a choice. A value
// that does not fit its input becomes a doubt or stays free for the number
// placer; it is never forced in.
#include <algorithm>

#include "ask/doubts/doubts.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/value_context.h"
#include "ask/words/value_kinds.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool ends_assignment(std::span<const Token> tokens, size_t i) {
  if (i >= tokens.size()) return true;
  const Token& t = tokens[i];
  return (t.text.size() == 1 && std::string_view(".,;!?").find(t.text[0]) != std::string_view::npos) ||
         word_has_class(t.lower, WordClass::ListJoin);
}

// The input an assignment names: the symbol as written first, so that "A"
// reaches A and not a where both are declared; then the word in lower case,
// so that "X" still reaches x, unless the capability's symbols use both
// cases of a letter: in a triangle "C = 60" names the angle C, never the
// side c, whether or not C is an input.
std::optional<size_t> assigned_input(const ProcedureRead& r, const Token& word) {
  const std::vector<InputSpec>& inputs = r.procedure.inputs;
  for (const std::string* wanted : {&word.text, &word.lower}) {
    if (wanted == &word.lower && r.record.letters_keep_case) break;
    for (size_t k = 0; k < inputs.size(); ++k) {
      if (inputs[k].symbol == *wanted) return k;
    }
  }
  return std::nullopt;
}

void place_assigned(ProcedureRead& r, const InputSpec& input, size_t i, InputValue value) {
  if (r.placed.contains(input.symbol)) r.reading.doubts.push_back(doubt(DoubtId::GivenTwice, {input.symbol}));
  r.placed.insert_or_assign(input.symbol, std::move(value));
  consume_tokens(r, ReadRule::Assignment, i, i + 3);
}

void assign_number(ProcedureRead& r, size_t position, size_t i) {
  const InputSpec& input = r.procedure.inputs[position];
  const InputTexts& texts = input_texts(r, position);
  const size_t v = i + 2;
  if (const StatedNumber* n = stated_number_at(r.question, v); n && !value_fits_kind(n->kind, texts.kind)) {
    r.reading.doubts.push_back(doubt(DoubtId::ValueOfOtherKind, {input.symbol, input.meaning, r.tokens[v].text,
                                                                 std::string(value_kind_name(n->kind))}));
    return;
  }
  std::optional<UnitSpan> unit = read_unit_after(r.tokens, v);
  if (const QuantityKind* kind = dimensioned_kind(r.pack, input)) {
    if (!unit || !dim_equal(unit->unit.dim, kind->dim)) {
      r.reading.doubts.push_back(doubt(DoubtId::NeedsUnitOfKind, {input.symbol}));
      return;
    }
    consume_tokens(r, ReadRule::ValueUnit, v + 1, v + 1 + unit->tokens);
    place_assigned(r, input, i, r.tokens[v].text + " " + unit->text);
    return;
  }
  if (unit && angle_unit_contradicts(texts, unit->text)) {
    r.reading.doubts.push_back(doubt(DoubtId::UnitContradictsMeaning, {input.symbol, input.meaning, unit->text}));
    return;
  }
  if (unit && !dim_is_dimensionless(unit->unit.dim) && !unit_named_by_meaning(texts, *unit)) {
    r.reading.doubts.push_back(doubt(DoubtId::UnitOnPureNumber, {input.symbol}));
    return;
  }
  if (unit && unit_named_by_meaning(texts, *unit)) consume_tokens(r, ReadRule::ValueUnit, v + 1, v + 1 + unit->tokens);
  // "r = 3%" keeps its 3 where the input's meaning is in percent, as "3% per
  // year" does: only an input of a decimal rate takes it as 0.03.
  const bool percent = v + 1 < r.tokens.size() && is_one_char(r.tokens[v + 1], '%');
  if (percent) consume_tokens(r, ReadRule::Percent, v + 1, v + 2);
  const bool in_percent = input.meaning.find("percent") != std::string::npos;
  place_assigned(r, input, i, percent && !in_percent ? r.tokens[v].value / 100 : r.tokens[v].value);
  note_placed_number(r, input.symbol, v);
}

// "hypotenuse a = 13" to a procedure whose a is a leg and whose hypotenuse
// is a result: the noun before the symbol names a result, not the input the
// symbol reaches, and the question then uses the symbol another way.
bool noun_before_names_a_result(const ProcedureRead& r, size_t i, size_t position) {
  if (i == 0 || r.tokens[i - 1].kind != TokenKind::Word) return false;
  const std::string noun = ask_normalize_word(ask_remove_apostrophes(r.tokens[i - 1].lower));
  const std::vector<std::string>& input_words = input_texts(r, position).meaning_words;
  if (std::find(input_words.begin(), input_words.end(), noun) != input_words.end()) return false;
  return std::any_of(r.record.outputs.begin(), r.record.outputs.end(),
                     [&](const OutputTexts& output) { return output.head_word == noun; });
}

void read_assignment(ProcedureRead& r, size_t i) {
  const Token& name = r.tokens[i];
  const Token& value = r.tokens[i + 2];
  const std::optional<size_t> position = assigned_input(r, name);
  if (!position) {
    if (r.index.is_input_symbol(name.lower) && (value.kind == TokenKind::Number || value.kind == TokenKind::List)) {
      consume_tokens(r, ReadRule::Assignment, i + 2, i + 3);
      r.reading.unplaced.push_back({i + 2, UnplacedCause::OtherCapabilitySymbol});
    }
    return;
  }
  if (noun_before_names_a_result(r, i, *position)) {
    r.reading.doubts.push_back(
        doubt(DoubtId::WordBeforeNamesResult, {name.text, r.procedure.inputs[*position].meaning}));
    return;
  }
  const InputSpec* input = &r.procedure.inputs[*position];
  if (value.kind == TokenKind::Word && (input->type == "choice" || input->type == "text")) {
    if (ends_assignment(r.tokens, i + 3)) {
      place_assigned(r, *input, i, value.text);
    } else {
      r.reading.doubts.push_back(doubt(DoubtId::AssignmentNotRead, {input->symbol}));
    }
  } else if (value.kind == TokenKind::Number && is_number_input(*input)) {
    assign_number(r, *position, i);
  } else if (value.kind == TokenKind::List && !is_number_input(*input)) {
    if (auto list = ask_parse_list(value.text)) place_assigned(r, *input, i, *list);
  }
}

bool takes_depth(const InputSpec& input, size_t depth) { return depth == (input.type == "vector" ? 1u : 2u); }

// A run of at least 3 numbers joined by commas and at most one "and".
size_t read_number_run(ProcedureRead& r, size_t first) {
  std::vector<size_t> run = {first};
  size_t p = first;
  while (run.size() < 2000) {
    size_t j = p + 1;
    const bool comma = j < r.tokens.size() && is_one_char(r.tokens[j], ',');
    if (comma) ++j;
    const bool and_word = j < r.tokens.size() && word_has_class(r.tokens[j].lower, WordClass::ListJoin);
    if (and_word) {
      ++j;
      if (j + 1 < r.tokens.size() && is_one_char(r.tokens[j + 1], ',')) break;
    }
    if ((!comma && !and_word) || j >= r.tokens.size()) break;
    if (r.tokens[j].kind != TokenKind::Number || r.used[j]) break;
    run.push_back(j);
    p = j;
    if (and_word) break;
  }
  if (run.size() < 3) return run.back() + 1;
  // Only the numbers are consumed; the run is read whole, its commas and
  // "and" with it, in one mark.
  Json values = Json::array();
  for (size_t k : run) {
    r.used[k] = true;
    values.push(Json::number(r.tokens[k].value));
  }
  r.reading.marks.add(ReadRule::ListRun, first, run.back() + 1);
  r.lists.push_back({first, std::make_shared<const Json>(std::move(values))});
  return run.back() + 1;
}

// The positions of the inputs of a class that no step placed yet.
std::vector<size_t> unplaced_inputs(const ProcedureRead& r, bool (*of_class)(const InputSpec&)) {
  std::vector<size_t> inputs;
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    const InputSpec& input = r.procedure.inputs[k];
    if (of_class(input) && !r.placed.contains(input.symbol)) inputs.push_back(k);
  }
  return inputs;
}

// Lists into list inputs by the words before them; true when all were placed.
bool place_lists_by_context(ProcedureRead& r, const std::vector<size_t>& inputs) {
  std::vector<const WordSet*> words;
  for (size_t input : inputs) words.push_back(&input_texts(r, input).words);
  ScoreMatrix scores;
  bool any_score = false;
  for (const StatedList& list : r.lists) {
    std::vector<ContextWord> context = value_context_words(r.tokens, r.question.read.ends, list.position, 0);
    std::vector<float> row(inputs.size(), 0.0f);
    for (size_t k = 0; k < inputs.size() && list.value->is_array(); ++k) {
      if (takes_depth(r.procedure.inputs[inputs[k]], ask_list_depth(*list.value)))
        row[k] = context_match_score(context, *words[k], r.index.idf());
      any_score = any_score || row[k] > 0.0f;
    }
    scores.push_back(std::move(row));
  }
  Assignment assignment = assign_by_margin(scores, 1.25f);
  if (!assignment.unassigned_rows.empty()) {
    if (any_score) r.reading.doubts.push_back(doubt(DoubtId::ListsNotTold));
    return false;
  }
  for (auto [row, column] : assignment.pairs)
    r.placed.insert_or_assign(r.procedure.inputs[inputs[column]].symbol, *r.lists[row].value);
  return true;
}

void place_lists_in_order(ProcedureRead& r, const std::vector<size_t>& inputs) {
  auto input = [&](size_t c) -> const InputSpec& { return r.procedure.inputs[inputs[c]]; };
  size_t c = 0;
  for (const StatedList& list : r.lists) {
    const size_t depth = ask_list_depth(*list.value);
    while (c < inputs.size() && !takes_depth(input(c), depth) && !input(c).required) ++c;
    if (c < inputs.size() && takes_depth(input(c), depth)) {
      r.placed.insert_or_assign(input(c).symbol, *list.value);
      ++c;
    } else {
      r.reading.unplaced.push_back({list.position, UnplacedCause::ListLeftOver});
    }
  }
}

bool written_in(const std::vector<std::string>& phrase, std::span<const std::string> words) {
  if (phrase.empty()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

// Whether a word beside the one at `i` is a word of the input's meaning:
// "compounded" beside "annually" for "compounding periods per year".
bool beside_meaning_word(const ProcedureRead& r, size_t input, size_t i) {
  const std::vector<std::string>& meaning = input_texts(r, input).meaning_words;
  auto of_meaning = [&](size_t k) {
    return k < r.tokens.size() && std::any_of(meaning.begin(), meaning.end(), [&](const std::string& w) {
             return same_word_stem(w, r.question.word(k).normal);
           });
  };
  return (i > 0 && of_meaning(i - 1)) || of_meaning(i + 1);
}

// Whether the question's word at `i` is the word the input's meaning names
// a value by, or a rate word of the same period written beside a word of
// that meaning: "compounded annually" names what "1 yearly" names, while
// "invested annually" says how often money is put in, and "5% annually"
// is the rate's period.
bool names_as(const ProcedureRead& r, size_t input, size_t i, const std::string& normal, const std::string& name) {
  if (normal == name) return true;
  if (i > 0 && (r.tokens[i - 1].kind == TokenKind::Number || is_one_char(r.tokens[i - 1], '%'))) return false;
  const std::string_view period = lexicon_form(r.tokens[i].lower, WordClass::Rate);
  return !period.empty() && period == lexicon_form(name, WordClass::Rate) && beside_meaning_word(r, input, i);
}

// The value one word of the question names for the input, with the word's
// position; a doubt and no value when its words name two values.
std::optional<std::pair<double, size_t>> named_value(ProcedureRead& r, size_t input) {
  const std::vector<NamedValue>& named = input_texts(r, input).meaning.named;
  std::optional<std::pair<double, size_t>> found;
  for (size_t i = 0; i < r.tokens.size() && !named.empty(); ++i) {
    if (r.tokens[i].kind != TokenKind::Word || r.used[i]) continue;
    const std::string word = ask_normalize_word(ask_remove_apostrophes(r.tokens[i].lower));
    const std::string next = i + 1 < r.tokens.size() ? ask_normalize_word(r.tokens[i + 1].lower) : std::string();
    for (const auto& [name, v, name_next] : named) {
      if (!names_as(r, input, i, word, name) || (!name_next.empty() && next != name_next)) continue;
      if (found && found->first != v) {
        r.reading.doubts.push_back(doubt(DoubtId::SeveralValuesWritten, {r.procedure.inputs[input].symbol}));
        return std::nullopt;
      }
      found = std::pair{v, i};
    }
  }
  return found;
}

InputValue named_input_value(const InputSpec& input, double value) {
  if (input.type == "integer") return static_cast<int64_t>(value);
  return value;
}

// A word that names a value of an input an assignment already set says it
// again: when the two differ, the question gives the input twice.
void place_named_value(ProcedureRead& r, size_t position) {
  const std::optional<std::pair<double, size_t>> named = named_value(r, position);
  if (!named) return;
  const InputSpec& input = r.procedure.inputs[position];
  const InputValue value = named_input_value(input, named->first);
  auto placed = r.placed.find(input.symbol);
  if (placed == r.placed.end()) {
    consume_tokens(r, ReadRule::NamedValue, named->second, named->second + 1);
    r.placed.emplace(input.symbol, value);
  } else if (!ask_values_agree(ask_input_to_json(placed->second), ask_input_to_json(value), false)) {
    r.reading.doubts.push_back(doubt(DoubtId::GivenTwice, {input.symbol}));
  }
}

std::vector<const std::string*> written_choices(const ProcedureRead& r, size_t input,
                                                std::span<const std::string> words) {
  const std::vector<std::vector<std::string>>& choice_words = input_texts(r, input).choice_words;
  const std::vector<std::string>& choices = r.procedure.inputs[input].choices;
  std::vector<const std::string*> written;
  for (size_t c = 0; c < choices.size(); ++c) {
    if (written_in(choice_words[c], words)) written.push_back(&choices[c]);
  }
  return written;
}

// The list the list token at `i` writes, as the question's facts read it;
// none where it writes no list of numbers.
const std::shared_ptr<const Json>& list_written_at(const QuestionFacts& question, size_t i) {
  const auto& lists = question.list_values;
  const auto at = std::lower_bound(lists.begin(), lists.end(), i, [](const auto& l, size_t p) { return l.first < p; });
  return at->second;
}

// Whether the tokens write at least two lists in parentheses: points.
bool writes_pairs(std::span<const Token> tokens) {
  return std::count_if(tokens.begin(), tokens.end(),
                       [](const Token& t) { return t.kind == TokenKind::List && t.text.starts_with("("); }) >= 2;
}

}  // namespace

void place_named_values(ProcedureRead& r) {
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    if (is_number_input(r.procedure.inputs[k])) place_named_value(r, k);
  }
}

namespace {

// The one unplaced number input whose frame is the two words; none where no
// input or two have it.
std::optional<size_t> framed_input(const ProcedureRead& r, const std::string& before, const std::string& after) {
  std::optional<size_t> framed;
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    const InputSpec& input = r.procedure.inputs[k];
    if (!is_number_input(input) || r.placed.contains(input.symbol)) continue;
    const auto& frames = input_texts(r, k).frames;
    if (std::find(frames.begin(), frames.end(), std::pair{before, after}) == frames.end()) continue;
    if (framed) return std::nullopt;
    framed = k;
  }
  return framed;
}

}  // namespace

// "the first term is 10 ... the sum of the first 12 terms": the words
// around 12 are those the capability writes around n, and "first" before it
// says where the count starts, not that 12 is the first term.
void place_framed_numbers(ProcedureRead& r) {
  for (size_t p = 1; p + 1 < r.tokens.size(); ++p) {
    if (r.tokens[p].kind != TokenKind::Number || r.used[p - 1] || r.used[p] || r.used[p + 1]) continue;
    const std::string& before = r.question.word(p - 1).normal;
    const std::string& after = r.question.word(p + 1).normal;
    if (before.empty() || after.empty()) continue;
    const std::optional<size_t> input = framed_input(r, before, after);
    if (!input) continue;
    const InputSpec& spec = r.procedure.inputs[*input];
    r.placed.emplace(spec.symbol, named_input_value(spec, r.tokens[p].value));
    note_placed_number(r, spec.symbol, p);
    consume_tokens(r, ReadRule::FramedNumber, p - 1, p + 2);
  }
}

void place_assignments(ProcedureRead& r) {
  for (size_t i = 0; i + 2 < r.tokens.size(); ++i) {
    if (r.tokens[i].kind != TokenKind::Word || r.used[i] || r.used[i + 2]) continue;
    if (!is_one_char(r.tokens[i + 1], '=') && !is_one_char(r.tokens[i + 1], ':')) continue;
    read_assignment(r, i);
  }
}

void find_stated_lists(ProcedureRead& r) {
  const bool has_list_input = std::any_of(r.procedure.inputs.begin(), r.procedure.inputs.end(), is_list_input);
  std::optional<bool> pairs;  // whether the question writes pairs, counted at its first list in brackets
  for (size_t i = 0; i < r.tokens.size();) {
    const Token& t = r.tokens[i];
    if ((t.kind != TokenKind::List && !(t.kind == TokenKind::Number && has_list_input)) || r.used[i]) {
      ++i;
      continue;
    }
    if (t.kind == TokenKind::Number) {
      i = read_number_run(r, i);
      continue;
    }
    if (t.text.starts_with("(")) {
      if (!pairs) pairs = writes_pairs(r.tokens);
      if (*pairs) r.reading.doubts.push_back(doubt(DoubtId::PairsReadByForm));
    }
    if (const std::shared_ptr<const Json>& list = list_written_at(r.question, i)) {
      r.lists.push_back({i, list});
    } else {
      r.reading.doubts.push_back(doubt(DoubtId::ListNotOfNumbers));
    }
    consume_tokens(r, ReadRule::ListValue, i, i + 1);
    ++i;
  }
}

void place_lists(ProcedureRead& r) {
  std::vector<size_t> inputs = unplaced_inputs(r, is_list_input);
  if (r.lists.size() >= 2 && inputs.size() >= 2 && place_lists_by_context(r, inputs)) return;
  place_lists_in_order(r, inputs);
}

bool names_an_output(const ProcedureRead& r, const std::string& choice) {
  return std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                     [&](const auto& output) { return output.symbol == choice; });
}

// A choice an expression or an assignment placed that the words name
// otherwise: "on [0, 2pi) in degrees" places radians from the interval and
// asks in degrees, and either alone would give a result in the wrong unit. A
// choice that is also a result ("sin(t) = 4/5 ..., find cos(t)") is asked.
void doubt_choices_written_otherwise(ProcedureRead& r) {
  const std::vector<InputSpec>& inputs = r.procedure.inputs;
  for (size_t input = 0; input < inputs.size(); ++input) {
    auto placed = r.placed.find(inputs[input].symbol);
    if (inputs[input].type != "choice" || placed == r.placed.end()) continue;
    const std::string* value = std::get_if<std::string>(&placed->second);
    for (const std::string* written : written_choices(r, input, r.question.read.words)) {
      if (value && *written != *value && !names_an_output(r, *written)) {
        r.reading.doubts.push_back(doubt(DoubtId::ChoiceWrittenOtherwise, {inputs[input].symbol, *value, *written}));
        return;
      }
    }
  }
}

// A value written in the asked clause of a question with a verb names what
// is asked ("find the opposite side"), not what is given: when values are
// written both there and before it, the one before it counts. A value that
// is also a result, written only where the question asks, is what is asked:
// "the side next to it is 10, find the opposite side" gives no side.
void place_choices(ProcedureRead& r) {
  const std::span<const std::string> words = r.question.read.words;
  const bool verb = r.question.question_verb;
  const std::span<const std::string> given = r.question.given_words;
  for (size_t input : unplaced_inputs(r, [](const InputSpec& i) { return i.type == "choice"; })) {
    const std::string& symbol = r.procedure.inputs[input].symbol;
    std::vector<const std::string*> written = written_choices(r, input, words);
    if (written.size() > 1 && verb && written_choices(r, input, given).size() == 1)
      written = written_choices(r, input, given);
    if (written.size() == 1 && verb && written_choices(r, input, given).empty() && names_an_output(r, *written[0])) {
      r.reading.doubts.push_back(doubt(DoubtId::ChoiceIsAsked, {*written[0], symbol}));
      continue;
    }
    if (written.size() == 1) r.placed.insert_or_assign(symbol, *written[0]);
    if (written.size() > 1) r.reading.doubts.push_back(doubt(DoubtId::SeveralValuesWritten, {symbol}));
  }
  doubt_choices_written_otherwise(r);
}

}  // namespace qo
