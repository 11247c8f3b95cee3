// The question reader's second half: reading a question against one
// capability, ranking the readings, and `read_question`, the ask entry.
//
// Everything here works on the tokens of one question and on the shared,
// read-only index and pack; nothing keeps state between calls and nothing
// fails: whatever a question holds becomes a need, a doubt, an unread count or
// an outcome code with a sentence. Word sets are hash sets, so nothing that is
// written out depends on their order: they are only probed and counted.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/pack/runner.h"

namespace qo {

// ---- Word tables and content words ----

bool is_question_verb(std::string_view word);
bool is_task_verb(std::string_view word);

bool is_data_noun(std::string_view word);
bool is_operation_word(std::string_view word);
bool is_relation_word(std::string_view word);
// A word that carries no value of its own ("the", "of", "is", "find"): what
// stands beyond it beside a value is what says what the value is.
bool is_function_word(std::string_view word);
// "third", "last"; "thousandths", "quarters"; "decays", "falls".
bool is_ordinal_word(std::string_view word);
bool is_fraction_word(std::string_view word);
bool is_decrease_word(std::string_view word);
// A number written as an ordinal: "6th", "21st".
bool is_ordinal_number(const Token& token);

// The noun phrase read from `from`: its head words (at most 8) and the words
// of the phrase that qualifies it (at most 6), lower case, apostrophes removed.
struct ContentWords {
  std::vector<std::string> head;
  std::vector<std::string> qualifiers;
};
ContentWords read_content_words(std::span<const Token> tokens, size_t from, size_t to);
// The head words of the noun phrase that opens a text (an output's meaning,
// a procedure's name), not normalised.
std::vector<std::string> text_head_words(std::string_view text);

WordSet word_set_from(std::vector<std::string>&& words);
WordSet word_set_from(std::span<const std::string> words);
// The other spelling of a word spelt two ways ("center" and "centre"), or
// the word itself.
std::string ask_other_spelling(std::string_view word);
// The bytes two different words must begin with alike to share a stem: a
// word shorter than this shares a stem with itself alone.
inline constexpr size_t kStemLength = 4;
// Whether two words are one word with another ending: "invest" and
// "invested", "continuous" and "continuously", "decrease" and "decreased"
// (the shorter of at least 5 characters, at most 3 more in the longer).
bool same_word_stem(std::string_view a, std::string_view b);
// The word of the set that is `word`, or has its stem; none when none is.
const std::string* word_set_find_stem(const WordSet& set, const std::string& word);
size_t word_set_overlap(const WordSet& a, const WordSet& b);
// The meaning without its remarks in parentheses: "the hypotenuse (longer
// than the leg)" names the hypotenuse, not a leg. A parenthesis that names
// the input again ("the principal (the amount invested)") is kept.
std::string ask_meaning_without_remarks(std::string_view meaning);
// The words of an identifier-like text: "angle_deg" gives angle, deg.
std::vector<std::string> symbol_words(std::string_view text);
// Each word token's lower text split at '-', apostrophes removed, in order.
std::vector<std::string> ask_question_words(std::span<const Token> tokens);
// The non-empty parts of a symbol between '_' characters, each normalised as
// written (not lower-cased).
std::vector<std::string> ask_symbol_parts(std::string_view symbol);

// ---- The asked clause and the asked output ----

// From the last question verb (or the start) to the first ".?!;" after it.
std::pair<size_t, size_t> read_asked_clause(std::span<const Token> tokens);
std::vector<std::string> read_asked_words(std::span<const Token> tokens);
// The same, with the tokens' asked clause already read.
std::vector<std::string> read_asked_words(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);
// The position of the task verb the question opens with ("solve 2x + 3 =
// 11", "how do I factor x^2 - 9"), or none.
std::optional<size_t> ask_task_verb(std::span<const Token> tokens);
// The nouns of asked words, normalised, without stop words and data nouns,
// sorted and joined by spaces: "the rational roots" gives "rational root".
std::string ask_asked_phrase(const std::vector<std::string>& asked);
// The first output of the procedure whose symbol is `symbol`, or none; and
// its position in the outputs.
const OutputSpec* procedure_output(const Procedure& procedure, std::string_view symbol);
std::optional<size_t> output_position(const Procedure& procedure, std::string_view symbol);
// The symbol of the output of the procedure that the question asks for,
// when one is singled out; `record` is the procedure's, in the index or on
// its own (ask_procedure_record).
std::optional<std::string> read_asked_output(const Procedure& procedure, const ProcedureRecord& record,
                                             std::span<const Token> tokens);
// The same, with the tokens' asked clause and asked words already read
// (`read_asked_clause`, `read_asked_words`).
std::optional<std::string> read_asked_output(const Procedure& procedure, const ProcedureRecord& record,
                                             std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                             const std::vector<std::string>& asked_words);

// ---- Value context and assignment by margin ----

struct ContextWord {
  std::string word;
  float weight = 0;
};
using IdfMap = std::unordered_map<std::string, float>;

// The words near the value at `position` whose unit takes `unit_tokens`
// tokens after it: before it nearest first, then after it nearest first.
std::vector<ContextWord> value_context_words(std::span<const Token> tokens, size_t position, size_t unit_tokens);
float context_match_score(const std::vector<ContextWord>& context, const WordSet& words, const IdfMap& idf);

struct Assignment {
  std::vector<std::pair<size_t, size_t>> pairs;  // (row, column), in the order accepted
  std::vector<size_t> unassigned_rows;
  std::vector<size_t> unassigned_columns;
};
using ScoreMatrix = std::vector<std::vector<float>>;
Assignment assign_by_margin(const ScoreMatrix& scores, float margin);

// ---- Readings ----

struct Reading {
  std::string key;
  std::vector<NamedInput> inputs;
  std::vector<std::string> needs;
  std::vector<std::string> doubts;
  std::optional<std::string> target;
  size_t unread = 0;
  float score = 0;
  float reader_score = 0;
  // How the values were read: 3 or more from a written expression shaped as
  // a documented one, each number in its place (3 and the number of numbers
  // the shape fixes: "x^2 + bx + c" says more than "ax^2 + bx + c"); 2 from
  // one read whole (a text, a value); 1 from one rewritten to a documented
  // shape ("P" as "P = 0"); 0 from the words around the numbers.
  uint8_t written = 0;
  // The sibling whose words the question does not tell from this
  // capability's (a doubt names it), or empty.
  std::string told_from{};
};

bool reading_complete(const Reading& reading);
// Readings that place every stated value first, and among them those read
// from a written expression; then score descending, then key ascending by
// bytes; stable.
void sort_readings(std::vector<Reading>& readings);
// The complete readings after `best` (an index into the ranked readings) that
// rival it: close in score, or asking for the same target and not far behind.
std::vector<size_t> ask_rivals(const Pack& pack, const std::vector<Reading>& readings, size_t best);
std::optional<std::vector<std::string>> target_meaning_words(const Pack& pack, const Reading& reading);

// ---- The procedure reader ----

// The reading of the question by the procedure at `procedure` in the pack's
// procedures, which the index was built from.
Reading read_procedure(const AskIndex& index, const Pack& pack, size_t procedure, std::span<const Token> tokens);

// ---- The ask outcome ----

Json base_outcome(std::string_view code, std::string_view message);
// Runs the capability when the reading is complete.
Json reading_outcome(const Pack& pack, const Reading& reading, std::string_view reading_kind,
                     std::vector<Json> alternatives);
std::vector<Json> alternatives_json(const Pack& pack, const std::vector<std::string>& keys);
// (display name, "procedure" or "formula"); both empty for an unknown key.
std::pair<std::string, std::string> capability_label(const Pack& pack, std::string_view key);
std::optional<Json> outcome_remove_answer(Json& outcome);
// A run's outcome as the "answer" member writes it, its texts and values
// moved in.
Json ask_answer_json(Outcome outcome);

// ---- The entry ----

// The ask outcome of a question in words. Never fails; text that is not
// UTF-8 is read with U+FFFD in place of what does not decode.
Json read_question(const std::shared_ptr<const Pack>& pack, std::string_view question);

}  // namespace qo
