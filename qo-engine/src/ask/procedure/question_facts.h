// What a question's tokens say whatever procedure reads them
// (`QuestionFacts`): its words, its asked clause, its task, the numbers it
// states with their units and the places any reading's ledger looks at.
// Read once per question by `read_question_facts` (question_facts.cpp) and
// shared by every procedure reading of it; the steps that find each fact
// live with the step that reads it (number_place.cpp, stated_units.cpp,
// target.cpp, notes.cpp, ledger_clauses.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/index/asked_output.h"
#include "ask/index/index.h"
#include "ask/ledger/away.h"
#include "ask/ledger/condition.h"
#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/asked_nouns.h"
#include "ask/words/asked_writing.h"
#include "ask/words/value_context.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"

namespace qo {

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
  const UnitSpan* unit = nullptr;  // the question's, read with its tokens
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

// Where any reading's ledger may find a word unread away from the values,
// found once for the question (ledger_clauses.cpp): each reading asks only
// of these places whether it read them.
struct LedgerMarks {
  // The condition words ("if", "unless", "must") with the clauses they
  // stand in, and the words that change a value wherever they stand, the
  // task verb apart, as the question's ledger finds them.
  std::vector<ConditionClause> conditions;
  std::vector<ChangingWord> changing_words;
  // Per token, a "per" after a stated number's unit that joins nothing to
  // it ("2% per gram").
  std::vector<bool> pers_joining_nothing;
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

// A word every reading must read (words_to_read.h), with the texts a
// capability may write it in: the keys of it beside each neighbour
// (neighbour_key), and whether it is a "per" right after a noun of the
// asked clause, which asks for another quantity than the noun's.
struct WordToRead {
  size_t token = 0;
  std::string key_before;  // with the token before it; empty for none
  std::string key_after;
  bool per_after_asked_noun = false;
};

// A word of the asked span that the pack's texts write and no lexicon class
// reads as talk, filler or a plain word: a reading reads it only as a word
// of what it gives ("the second share", "how far apart"), else it picks
// another part of what is asked ("how far apart vertically", "the
// x-coordinates of ..."). `forms` are the forms the texts may write it in
// (word_part_forms); `after_noun`, whether it follows the asked noun, where
// it may name the story's thing ("the distance between the points").
struct AskedSpanWord {
  size_t token = 0;
  std::vector<std::string> forms;
  bool after_noun = false;
};

// An asked content word (of QuestionFacts::asked_content) as every reading
// weighs it: normalised, with the tokens that write it, and whether it is
// a letter the written expressions hold.
struct AskedContentWord {
  std::string normal;
  std::vector<size_t> tokens;
  bool expression_letter = false;
};

// What a question's tokens say whatever procedure reads them: its words, its
// asked clause and asked words, its task and its stated numbers. Read once
// per question and shared by every procedure reading of it, so that a
// reading re-reads only what depends on its procedure.
struct QuestionFacts {
  // The question read into its document: its tokens with the facts of
  // their words and its words, and what both routes read of them, read once
  // for every reader of the question.
  const QuestionDocument& read;
  std::span<const Token> tokens;
  const std::vector<WrittenExpr>& written;        // the expressions the question writes
  std::span<const std::string> given_words = {};  // the words before an asked clause that opens with a question verb
  WordSet normalized_words = {};                  // the question's words normalised, "percent" for a '%'
  // The normalised words at least a stem long (kStemLength), sorted by
  // their first stem's bytes read as one number, and those numbers: only
  // such words can share a stem.
  std::vector<std::string> long_words = {};
  std::vector<uint32_t> long_word_heads = {};
  std::pair<size_t, size_t> asked_clause;
  bool question_verb = false;            // the asked clause opens with a question verb
  std::vector<std::string> asked_words;  // read_asked_words
  std::string asked_phrase = {};
  // The content words of the asked span (the asked clause, or the task's
  // clause it asks through), where a word of it may name an output.
  ContentWords asked_content = {};
  // Its head words and its qualifiers, each as every reading weighs it.
  std::vector<AskedContentWord> asked_head = {};
  std::vector<AskedContentWord> asked_qualifiers = {};
  std::optional<size_t> task_verb;
  bool asks_main_result = false;
  // Whether the task sets what is asked: a task verb, and no question verb
  // in a later sentence ("Solve ... What is the second root?"). What
  // follows the task verb names the task's object, form or unit ("solve the
  // triangle") more often than a result.
  bool asked_by_task = false;
  // The tokens past the verb that asks (read_asked_span).
  std::pair<size_t, size_t> asked_span = {};
  // The asked words that may name an output: those after the verb that
  // opens the asked clause, and the letter of a vertex after an angle's
  // noun ("the angle at C"). A letter the written expressions hold names an
  // output only as its symbol ("find y" of a system; never the y of "solve
  // 3x + 2y = 8 for y" for a slope).
  NamingWords naming = {};
  std::vector<std::string> expression_letters = {};  // the letters the written expressions hold, lower case, sorted
  std::vector<AskedSpanWord> asked_span_words = {};
  // The letters of the asked span outside the written expressions that
  // name no value written after them ("a" of "between sides a and b", never
  // the k of "rate k = 0.08").
  std::vector<size_t> asked_letters = {};
  bool asks_plural = false;
  bool asks_length = false;                // the asked clause asks how long, far, tall or high something is
  std::vector<StatedNumber> numbers = {};  // every number that is no exponent, in order
  // Each list token with the list of numbers it writes, none where it
  // writes none, in order: each list is read once for all the readings
  // ("[1] [1] [1] ...").
  std::vector<std::pair<size_t, std::shared_ptr<const Json>>> list_values = {};
  // Per token, whether it is inside an expression the question writes or
  // is the unit of a stated number: what the ledger reads apart from the
  // words away from the values.
  std::vector<bool> written_or_unit = {};
  // Per token, whether a written expression writes a word of its text: "x"
  // in "for what x is |2x + 5| > 9", which names the expression's letter.
  std::vector<bool> expression_words = {};
  UnitScales asked_unit = {};  // the unit the asked clause asks the result in, if any
  // The first unit named apart from the values, after "in" or as a rate's
  // period, that is not the asked unit's; none where no unit is asked.
  std::optional<UnitScales> unit_named_otherwise = {};
  // Two units the question asks the result in, in any of its sentences,
  // that differ: after "in", "into" or "to", or after "how many", with no
  // number between ("convert 60 degrees to radians in degrees", "Convert 3
  // radians to degrees. How many radians is it?"): it asks for two answers,
  // whichever one a capability gives. Empty when it names one.
  std::vector<std::string> units_asked = {};
  // The first angle unit the question asks the result in: after "in",
  // "into" or "to", or "how many"; none when it names none.
  UnitScales angle_asked = {};
  // The words every reading checks its procedure's words against: the
  // question's upper-case words that the index knows, normalised, in order;
  // and per token of the asked clause, its normalised parts that tell what
  // is asked (upper-case, operation or significant words), in order, none
  // of a word that asks how much of what the question names ("many" in
  // "how many radians").
  std::vector<std::string> known_upper_case = {};
  std::vector<std::vector<std::string>> telling_parts = {};
  // The shapes' readings of the written expressions, kept for the question
  // by its reader; none when a procedure is read on its own.
  ShapeReadings* shape_readings = nullptr;
  // What the question asks of an expression with no relation and no value
  // of its letters, if it asks so.
  std::optional<OpenExpressionAsk> open_expression = {};
  AskedWriting asked_writing = {};  // the letter the result is solved for and the form asked
  // The words of the form a value is asked to be written in ("write 4500
  // in scientific notation"), each long enough and no stop word.
  std::vector<std::string> asked_form = {};
  bool asks_form = false;  // a verb asks for a form, whatever words name it ("express 15 degrees in terms of pi")
  // What "how many" counts when it counts what an equation or inequality
  // has ("solutions"), if it does.
  std::optional<std::string> counted_noun = {};
  // The first word that names a column ("columns (4, 7) and (2, 6)"), if any.
  std::optional<size_t> column_word = {};
  LedgerMarks ledger_marks = {};
  std::vector<WordToRead> words_to_read = {};  // read_words_to_read_keys
  // Where the story's subject is named (ask_story_subjects), which no
  // reading reads; found by the question's reader, none when a procedure
  // is read on its own.
  std::vector<size_t> story_subjects = {};

  // The facts of the word of the token at `i`, asked of every token by
  // every reading's ledger.
  const TokenWord& word(size_t i) const { return read.token_words[i]; }
  bool is_expression_letter(const std::string& word) const {
    return std::binary_search(expression_letters.begin(), expression_letters.end(), word);
  }
};

// The words every reading must read, with their keys (notes.cpp).
std::vector<WordToRead> read_words_to_read_keys(const QuestionFacts& question);

// The base dimensions that the unit words after a number measure.
inline constexpr size_t kLengthBase = 1;
inline constexpr size_t kAngleBase = 7;

// The kind a stated number's unit or naming noun says: "angle C = 70",
// "30°", "side b = 8".
ValueKind stated_value_kind(std::span<const Token> tokens, const StatedNumber& n);

// The numbers the question states (the document's), each with its unit,
// its percent sign, its context words and the word after it.
std::vector<StatedNumber> stated_numbers(const QuestionDocument& doc);
// The stated number at `position`, or none (an exponent is no stated
// number).
const StatedNumber* stated_number_at(const QuestionFacts& question, size_t position);
// Whether an asked noun is written in the plural ("the roots"): the question
// then asks for every output the noun names.
bool asks_plural(const std::vector<std::string>& asked_words);
// Whether the question says the word or a word of its stem: whether
// word_set_find_stem finds it among the question's normalised words.
bool question_says_stem(const QuestionFacts& question, const std::string& word);
QuestionFacts read_question_facts(const AskIndex& index, const QuestionDocument& doc,
                                  const std::vector<WrittenExpr>& written);
// Fills the question's known upper-case words and telling parts.
void read_telling_words(const AskIndex& index, QuestionFacts& question);

// The unit written after a stated number, read from its unit or from the
// words of time, rate or angle after it, with a second unit "per" joins to
// it.
UnitScales stated_unit_scales(std::span<const Token> tokens, const StatedNumber& n);
// The unit the asked clause asks the result in ("in m", "how many months").
UnitScales question_asked_unit(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);
std::vector<std::string> question_units_asked(std::span<const Token> tokens);
std::optional<UnitScales> question_unit_named_otherwise(std::span<const Token> tokens, const UnitScales& asked);
// The words of the form a value is asked to be written in, none where no
// verb asks for a form; and of them, those long enough and no stop word
// (target.cpp).
std::vector<std::string> question_form_words(std::span<const Token> tokens);
std::vector<std::string> asked_form_words(std::vector<std::string> form_words);
// What "how many" counts when it counts what an equation or inequality
// has: "solutions" in "how many solutions does 3x - 2 < 10 have"
// (target.cpp).
std::optional<std::string> question_counted_noun(const QuestionTokens& question);
UnitScales question_angle_asked(std::span<const Token> tokens);

}  // namespace qo
