// The working state of one procedure reading, shared by the reader's steps
// (placing values, finding the asked output, the notes). It lives for one
// call of `read_procedure` and is dropped when the reading is returned.
#pragma once

#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/asked_writing.h"
#include "ask/words/value_context.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"

namespace qo {

// A list the question states: a list token, or a run of numbers.
struct StatedList {
  size_t position = 0;
  Json value;
};

// The scale of each base dimension a unit measures, in base units: "cm"
// measures length by 0.01, "years" and "per year" measure time by the
// seconds of a year. 0 where it measures none; NaN where its text does not
// say (a derived unit with a factor of its own).
struct UnitScales {
  std::array<double, kDimCount> of{};
  std::string text;  // as written
  size_t words = 0;  // the tokens of the words that name it ("months", "per year"); 0 for a unit
  // Two units joined by "per" ("metres per second", "m per s"): a unit of
  // its own, which neither of them measures alone.
  bool per = false;
  // The tokens [first, second) of the words that name it as a rate's
  // period ("annually", "per year", "a year", the "quarterly" of "a
  // quarterly rate of 3%"); empty for a unit.
  std::pair<size_t, size_t> period{};
  bool measures_any() const;
};

// A number the question states, with what stands around it: read once per
// question, whichever procedure places it.
struct StatedNumber {
  size_t position = 0;
  std::optional<UnitSpan> unit;
  bool percent = false;
  std::vector<ContextWord> context;
  std::string follower;  // the word right after the number and its unit, normalised
  // The angle unit its unit or, without a unit, the word after it names:
  // "degree", "radian" or empty.
  std::string_view angle_unit;
  // Its unit, or the words of time, rate or angle after it ("15 months",
  // "3% per year", "60 degrees").
  UnitScales scales;
  // Whether the words after it state it through another value ("3 more
  // than the width", "4 times its width"): it is then no value of an input.
  // And the noun of "4 times the width", normalised, which states it through
  // another value only where that noun names an input ("4 times the matrix"
  // multiplies).
  bool relative = false;
  std::string times_the;
  // Whether the words beside it make it one part of the value written ("5
  // pi", "5 over 6", "pi over 6"): the number alone is no value of an input.
  bool partial = false;
  // The position just past it and what writes its unit: "%", a unit, or
  // the words of time, rate or angle after it.
  size_t end = 0;
  ValueKind kind = ValueKind::Unsaid;  // what its unit or the noun naming it says it is
};

// A noun asked, normalised, with the word before it joined to it as a
// hyphened noun is written ("y intercepts" is the y-intercept), or empty.
struct AskedNoun {
  std::string noun;
  std::string hyphened;
};
// Every noun a question asks for besides the one its asked clause opens
// with: each joined to an asked phrase by "and" and each asked by an
// earlier question verb (target.cpp).
std::vector<AskedNoun> ask_further_asked_nouns(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);

// Where any reading's ledger may find a word unread away from the values,
// found once for the question (ledger_clauses.cpp): each reading asks only
// of these places whether it read them.
struct LedgerMarks {
  // A condition word ("if", "unless", "must") and the clause it stands in.
  struct Condition {
    size_t word = 0;
    size_t begin = 0;
    size_t end = 0;
  };
  std::vector<Condition> conditions;
  // The words that change a value wherever they stand, the task verb apart.
  std::vector<size_t> changing_words;
  // An operation or a relation applied to what follows it, with its word
  // as the lexicon has it ("roots" is "root"), in question order.
  std::vector<std::pair<size_t, std::string>> applied_words;
  // A noun asked of itself ("the modulus of the modulus of ..."): where it
  // is first written, and the noun normalised.
  std::vector<std::pair<size_t, std::string>> nouns_of_themselves;
  // A number written in words that counts what a capability reads ("four
  // times yearly", "six years").
  std::optional<size_t> counting_number_word;
  // A kind of figure written before its noun ("right triangle"): the kind
  // and the noun.
  std::vector<std::pair<size_t, size_t>> figure_kinds;
  // The units written as words of two or more letters that are no order,
  // function or stop word.
  std::vector<size_t> unit_words;
  std::vector<size_t> power_signs;  // every "^"
  bool takes_back = false;          // a sentence says it takes back what was said ("just kidding")
};

// What a question's tokens say whatever procedure reads them: its words, its
// asked clause and asked words, its task and its stated numbers. Read once
// per question and shared by every procedure reading of it, so that a
// reading re-reads only what depends on its procedure.
struct QuestionFacts {
  std::span<const Token> tokens;
  const std::vector<WrittenExpr>& written;  // the expressions the question writes
  std::vector<std::string> words;           // ask_question_words
  std::vector<std::string> given_words;     // the words before an asked clause that opens with a question verb
  std::vector<std::string> token_words;     // every word token, apostrophes removed, normalised
  WordSet normalized_words;                 // the question's words normalised, "percent" for a '%'
  // The normalised words at least a stem long (kStemLength), sorted by
  // their first stem's bytes read as one number, and those numbers: only
  // such words can share a stem.
  std::vector<std::string> long_words;
  std::vector<uint32_t> long_word_heads;
  std::pair<size_t, size_t> asked_clause;
  bool question_verb = false;            // the asked clause opens with a question verb
  std::vector<std::string> asked_words;  // read_asked_words
  std::string asked_phrase;
  ContentWords asked_content;  // the content words of the asked clause after its verb, when it asks
  std::optional<size_t> task_verb;
  // The words of talk before the task ("u" of "can u find 8^(2/3)"), which
  // the ledger passes over beside a value.
  std::vector<size_t> talk_words;
  bool asks_main_result = false;
  bool asks_plural = false;
  bool asks_length = false;           // the asked clause asks how long, far, tall or high something is
  std::vector<StatedNumber> numbers;  // every number that is no exponent, in order
  // Per token, asked of every token by every reading's ledger: the classes
  // the lexicon gives its word, as written or as normalised (none for a
  // token that is no word), and whether it is a unit the unit table reads.
  std::vector<WordClasses> word_classes;
  std::vector<bool> unit_words;
  // Per token, whether it is inside an expression the question writes or
  // is the unit of a stated number: what the ledger reads apart from the
  // words away from the values.
  std::vector<bool> written_or_unit;
  // The nouns asked besides the one the asked clause opens with (target.cpp).
  std::vector<AskedNoun> further_asked;
  UnitScales asked_unit;  // the unit the asked clause asks the result in, if any
  // Two angle units the question asks the result in after "in" or "to",
  // which differ ("convert 60 degrees to radians in degrees"): it asks for
  // two answers, whichever one a capability gives. Empty when it names one.
  std::vector<std::string> angles_asked;
  // The first angle unit the question asks the result in: after "in",
  // "into" or "to", or "how many"; none when it names none.
  UnitScales angle_asked;
  // The words every reading checks its procedure's words against: the
  // question's upper-case words that the index knows, normalised, in order;
  // and per token of the asked clause, its normalised parts that tell what
  // is asked (upper-case, operation or significant words), in order.
  std::vector<std::string> known_upper_case;
  std::vector<std::vector<std::string>> telling_parts;
  // The shapes' readings of the written expressions, kept for the question
  // by its reader; none when a procedure is read on its own.
  ShapeReadings* shape_readings = nullptr;
  // What the question asks of an expression with no relation and no value
  // of its letters, if it asks so.
  std::optional<OpenExpressionAsk> open_expression;
  AskedWriting asked_writing;  // the letter the result is solved for and the form asked
  // The words of the form a value is asked to be written in ("write 4500
  // in scientific notation"), each long enough and no stop word.
  std::vector<std::string> asked_form;
  // Per word token, the parts of its word between dashes (none for a
  // token that is no word): every reading's ledger reads them.
  std::vector<std::vector<WordPart>> word_parts;
  // The first word that names a column ("columns (4, 7) and (2, 6)"), if any.
  std::optional<size_t> column_word;
  // Per token, its word with apostrophes removed, normalised ("" for a
  // token that is no word), and whether that is a function word: what the
  // ledger's scans beside each value of each reading pass over.
  std::vector<std::string> normal_words;
  std::vector<bool> function_words;
  LedgerMarks ledger_marks;
  // Where the story's subject is named (ask_story_subjects), which no
  // reading reads; found by the question's reader, none when a procedure
  // is read on its own.
  std::vector<size_t> story_subjects = {};
};

// The base dimensions that the unit words after a number measure.
inline constexpr size_t kLengthBase = 1;
inline constexpr size_t kAngleBase = 7;

// The kind a stated number's unit or naming noun says: "angle C = 70",
// "30°", "side b = 8".
ValueKind stated_value_kind(std::span<const Token> tokens, const StatedNumber& n);

// The numbers the tokens state, each with its unit, its context words and
// the word after it.
std::vector<StatedNumber> stated_numbers(std::span<const Token> tokens);
// The stated number at `position`, or none (an exponent is no stated
// number).
const StatedNumber* stated_number_at(const QuestionFacts& question, size_t position);
// Whether an asked noun is written in the plural ("the roots"): the question
// then asks for every output the noun names.
bool asks_plural(const std::vector<std::string>& asked_words);
// Whether the question says the word or a word of its stem: whether
// word_set_find_stem finds it among the question's normalised words.
bool question_says_stem(const QuestionFacts& question, const std::string& word);
QuestionFacts read_question_facts(const AskIndex& index, std::span<const Token> tokens,
                                  const std::vector<WrittenExpr>& written);
// Fills the question's known upper-case words and telling parts.
void read_telling_words(const AskIndex& index, QuestionFacts& question);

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
  bool documented_ask = false;              // it asks with the nouns of the procedure's documented questions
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

// The unit written after a stated number, read from its unit or from the
// words of time, rate or angle after it, with a second unit "per" joins to
// it.
UnitScales stated_unit_scales(std::span<const Token> tokens, const StatedNumber& n);
// Whether the token at `i` is a "per" right after a stated number's unit,
// rate, percentage or sum of money, or before a unit, that joins no unit to
// it ("6 years per dollar", "2% per year per gram", "2% per gram"): it says
// per what the value is, which no reading reads.
bool per_joins_nothing(const QuestionFacts& question, size_t i);
// The unit the asked clause asks the result in ("in m", "how many months").
UnitScales question_asked_unit(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);
std::vector<std::string> question_angles_asked(std::span<const Token> tokens);
// The words of the form a value is asked to be written in, each long
// enough and no stop word (target.cpp).
std::vector<std::string> question_asked_form_words(std::span<const Token> tokens);
UnitScales question_angle_asked(std::span<const Token> tokens);
// Records that the input's value was read from the number at `position`.
void note_placed_number(ProcedureRead& r, const std::string& symbol, size_t position);

// The steps, in the order read_procedure runs them.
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
std::optional<std::string> ask_meaning_change(std::span<const Token> tokens);
// The wordings of the model's "meaning_changes" table the question writes:
// per term that finds one, in the table's order, the word its doubt names.
struct MeaningChangeFound {
  const MeaningChangeTerm* term;
  std::string word;
};
std::vector<MeaningChangeFound> ask_model_meaning_changes(std::span<const MeaningChangeTerm> table,
                                                          std::span<const Token> tokens);
// Whether a term of the table doubts the readings of the capability `key`.
bool meaning_change_applies(const MeaningChangeTerm& term, std::string_view key);
// A word of the question that no lexicon class, text of the pack, unit or
// read expression accounts for, with its position; a letter alone counts
// as known only as a read expression's letter, a unit or a point's name.
struct UnknownWord {
  size_t position = 0;
  std::string text;
};
std::vector<UnknownWord> ask_unknown_words(const AskIndex& index, std::span<const Token> tokens,
                                           const std::vector<WrittenExpr>& written,
                                           std::span<const size_t> story_subjects);
// The positions of the story's subject: a word of two or more letters, the
// first a capital, that no table knows, that opens a sentence and is
// followed at once by a story verb ("Tom invests", "Ann has"); none where
// two different names open sentences so, as a story has one subject.
std::vector<size_t> ask_story_subjects(const AskIndex& index, std::span<const Token> tokens);
// Whether the word is a symbol of the capability `key` (a procedure or a
// relation): "find b" names the side b of a triangle.
bool capability_names_word(const Pack& pack, const AskIndex& index, std::string_view key, const Token& word);
// The word by which a question keeps to the real numbers ("over the
// reals"), and whether a procedure's results may be complex numbers.
std::optional<std::string> ask_real_restriction(std::span<const Token> tokens);
bool procedure_may_give_complex(const Procedure& procedure);
// The word after a percentage that the procedure's name uses: in "new 100
// percent change" the sign may belong to the result the name says ("Percent
// change") rather than to the number before it.
std::optional<std::string> percent_naming_result(std::span<const Token> tokens, const Procedure& procedure);

// read_procedure over what the question's tokens say, read once for all the
// procedures a question is read by.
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
