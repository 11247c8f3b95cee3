// The working state of one procedure reading, shared by the reader's steps
// (placing values, finding the asked output, the notes). It lives for one
// call of `read_procedure_written` (or of `reads_incomplete_of_its_own`) and
// is dropped when the reading is returned.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/procedure/question_facts.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"

namespace qo {

// A list the question states: a list token, or a run of numbers. A list
// token's list is the one the question's facts read, shared by every
// reading.
struct StatedList {
  size_t position = 0;
  std::shared_ptr<const Json> value;
};

struct ProcedureRead {
  const AskIndex& index;
  const Pack& pack;
  size_t position;  // of the procedure in the pack's procedures
  const Procedure& procedure;
  const ProcedureRecord& record;  // the index's record of it
  const QuestionFacts& question;
  std::span<const Token> tokens;
  std::vector<bool> used;                              // per token: consumed by a step
  std::unordered_map<std::string, InputValue> placed;  // by input symbol
  std::vector<StatedList> lists;
  const std::vector<WrittenExpr>& written;  // the expressions the question writes
  bool main_result = false;                 // the question asks for this procedure's main result
  bool whole_result = false;                // the primary output is the target, standing for the whole result
  std::vector<size_t> parts_asked;          // the outputs asked with the target as parts of what it names
  const WordSet& question_words;            // normalised
  std::vector<std::string> asked_words;     // normalised, each once, the head words first
  // The inputs placed from a stated number, with the number's position, in
  // the order placed; and the units of those kept, in question order.
  std::vector<std::pair<std::string, size_t>> placed_numbers;
  std::vector<const UnitScales*> stated_units;
  std::vector<std::pair<size_t, size_t>> expression_spans;  // the tokens of the expressions a shape read
  Reading reading;
};

// The record of the procedure's input at `input` in its inputs.
const InputTexts& input_texts(const ProcedureRead& r, size_t input);
bool is_list_input(const InputSpec& input);
bool is_number_input(const InputSpec& input);
// The input's kind when the pack knows it and it has a dimension.
const QuantityKind* dimensioned_kind(const Pack& pack, const InputSpec& input);
bool word_is_significant(const AskIndex& index, const std::string& word);
// A stated number that an integer input can take: whole, and within the
// range a double holds exactly, so that no value saturates on the way in.
bool fits_integer_input(double value);
// Whether a pure-number input's meaning names the unit written after a
// number: "the angle in degrees" takes "30°" and "30 degrees" as 30.
bool unit_named_by_meaning(const InputTexts& input, const UnitSpan& unit);
// Whether the meaning names the other angle unit than the unit or word after
// a number: "60 degrees" is no value of "the angle in radians".
bool angle_unit_contradicts(const InputTexts& input, std::string_view unit);
// The angle unit a unit's text names, "degree" or "radian", or empty.
std::string_view angle_unit_word(std::string_view text);
// angle_unit_contradicts for the angle unit word of the text after a number.
bool angle_word_contradicts(const InputTexts& input, std::string_view word);

// Whether two readings give the same inputs, in the same order, with equal
// values.
bool same_inputs(const std::vector<NamedInput>& a, const std::vector<NamedInput>& b);

// Records that the input's value was read from the number at `position`.
void note_placed_number(ProcedureRead& r, const std::string& symbol, size_t position);
// Consumes the tokens [first, end), which later steps then stop at, and
// records that `rule` read them.
void consume_tokens(ProcedureRead& r, ReadRule rule, size_t first, size_t end);

// The steps, which read_procedure_written runs in the order of kReadSteps
// (procreader.cpp).
void place_expressions(ProcedureRead& r);
void place_assignments(ProcedureRead& r);
void find_stated_lists(ProcedureRead& r);
void place_lists(ProcedureRead& r);
void place_named_values(ProcedureRead& r);
// Places a number the question writes between the words a text of the
// capability writes around an input's symbol: "the first 12 terms" of "the
// sum of the first n terms".
void place_framed_numbers(ProcedureRead& r);
void place_numbers(ProcedureRead& r);
// Leaves unplaced each number whose unit disagrees with a unit placed
// before it or named by its input's meaning.
// A rate placed without its sign whose size says the other form than the
// input takes: "a growth rate of 0.05" into a rate in percent, "r = 5"
// into a decimal rate (stated_units.cpp).
void check_rates_written(ProcedureRead& r);
// A sum of money placed whose point may separate thousands: "divide 1.200
// € in the ratio 2:3" (stated_units.cpp). The documented questions take no
// such sum into a slot (form_match.cpp), and the relation route reads its
// values by the unit table, which holds no currency.
void check_money_points(ProcedureRead& r);
void keep_units_agreeing(ProcedureRead& r);
// Whether the input at `input` takes a time: its meaning names time, a unit
// or a rate of time ("elapsed time", "in years", "per year"), or its
// documented questions write a unit of time after its value ("after 10
// years").
bool input_takes_time(const ProcedureRead& r, size_t input);
// Whether the input is a rate, which a period follows ("3% per year", "5%
// annually", "0.35 per hour"): its meaning says per what ("compounding
// periods per year", "per unit time") or names its period ("the annual
// interest rate"). The principal of "$2000 annually" is none: a sum put in
// every year is no principal.
bool input_is_rate(const ProcedureRead& r, size_t input);
// Whether a value in a unit of two bases would go into an input that takes
// a time: "10 years per gram" measures a time and is none.
bool compound_unit_as_time(const ProcedureRead& r, const StatedNumber& n, size_t input);
void place_choices(ProcedureRead& r);
void note_optional_input(ProcedureRead& r, size_t input);
void read_target(ProcedureRead& r);
// Doubts an expression with no relation and no value of its letters asked
// with a verb this capability is not documented to be asked so with.
void check_open_expression(ProcedureRead& r);
// Doubts a result asked in another unit than the values are written in or
// the capability gives it in, and a number with no unit converted between
// angle units where the question asks the result in neither.
void check_asked_unit(ProcedureRead& r);
// Marks what the capability's texts write beside the same neighbour.
void read_words_as_texts_write(ProcedureRead& r);
void note_unmentioned_words(ProcedureRead& r);
void note_sibling_words(ProcedureRead& r);
// Doubts a conversion asked the other way from the capability's own.
void note_conversion_direction(ProcedureRead& r);
// Doubts a matrix given by its columns to a capability that reads rows.
void note_matrix_columns(ProcedureRead& r);
void check_asked_words(ProcedureRead& r);
// Doubts a word or a mark beside a value placed or an expression read that
// the reading does not account for.
void note_unread_neighbours(ProcedureRead& r);

// The first word that changes what the question asks in a way no reading
// of any model reads: a word that cuts a number short ("truncate"), a unit
// of temperature or of angle no reading takes ("fahrenheit",
// "revolutions"), a word that keeps answers to one sign ("positive"), a
// scale word left after a number ("2 dozen"), a rounding's direction
// ("round 2.71 up"), a value changed before the result is asked ("is
// doubled"), a result asked scaled ("in thousands"), a vector given by
// its ends ("the vector from (3, 4)") and a word that says whether a
// statement holds ("3x + 2 < 14 is false").
std::optional<std::string> ask_meaning_change(const QuestionTokens& question);
// The wordings of the model's "meaning_changes" table the question writes:
// per term that finds one, in the table's order, the word its doubt names.
struct MeaningChangeFound {
  const MeaningChangeTerm* term;
  std::string word;
};
std::vector<MeaningChangeFound> ask_model_meaning_changes(std::span<const MeaningChangeTerm> table,
                                                          const QuestionTokens& question);
// Whether a term of the table doubts the readings of the capability `key`.
bool meaning_change_applies(const MeaningChangeTerm& term, std::string_view key);
// A word of the question that no lexicon class, text of the pack, unit or
// read expression accounts for, with its position; a letter alone counts
// as known only as a read expression's letter, a unit or a point's name.
struct UnknownWord {
  size_t position = 0;
  std::string text;
};
std::vector<UnknownWord> ask_unknown_words(const AskIndex& index, const QuestionTokens& question,
                                           const std::vector<WrittenExpr>& written,
                                           std::span<const size_t> story_subjects);
// The index's test of whether a word is one that no table knows: by no
// class of the lexicon, as no unit as written, as no word of the pack's
// texts. The story's subject is a name so unknown, which the question's
// reader finds with this test: ask_story_subjects(tokens,
// KnownToNoTable{index}) (question/story_subject.h).
struct KnownToNoTable {
  const AskIndex& index;
  bool operator()(const Token& t) const;
};
// The question with each task told of the one who does it read as the task
// itself: the story's subject before a task or question verb in the third
// person, or a verb that wants, is taken away with the verb's inflection
// ("Omar factors x^2 + 5x + 6." is "Factor x^2 + 5x + 6.", "Omar works out
// ..." "Work out ..."). Not where the sentence tells what the subject got or
// claims ("and gets x = 6", "finds that", "says", "is 6"), where a later
// sentence asks, a question of its own ("What is x?") or about the subject
// ("Is he right?"), nor where two different names open sentences so.
std::vector<Token> ask_tasks_told_of_subject(const AskIndex& index, std::vector<Token> tokens);
// Whether the word is a symbol of the capability `key` (a procedure or a
// relation): "find b" names the side b of a triangle.
bool capability_names_word(const Pack& pack, const AskIndex& index, std::string_view key, const Token& word);
// The word by which a question keeps to the real numbers ("over the
// reals"), and whether a procedure's results may be complex numbers.
std::optional<std::string> ask_real_restriction(const QuestionTokens& question);
bool procedure_may_give_complex(const Procedure& procedure);
// The word after a percentage that the procedure's name uses: in "new 100
// percent change" the sign may belong to the result the name says ("Percent
// change") rather than to the number before it.
std::optional<std::string> percent_naming_result(std::span<const Token> tokens, const Procedure& procedure);

// The reading of the question by the procedure at `procedure` in the pack's
// procedures, which the index was built from, over what the question's
// tokens say, read once for all the procedures a question is read by: each
// step in turn on one working state.
Reading read_procedure_written(const AskIndex& index, const Pack& pack, size_t procedure,
                               const QuestionFacts& question);
// Whether the reading is incomplete for a reason of its own: a value it
// needs or cannot place, or a doubt other than the sibling it cannot tell
// from.
bool incomplete_of_its_own(const Reading& reading);
// Whether read_procedure_written's reading would be incomplete of its own,
// read no further than the first step that shows it.
bool reads_incomplete_of_its_own(const AskIndex& index, const Pack& pack, size_t procedure,
                                 const QuestionFacts& question);

}  // namespace qo
