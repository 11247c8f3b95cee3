// The working state of one procedure reading, shared by the reader's steps
// (placing values, finding the asked output, the notes). It lives for one
// call of `read_procedure` and is dropped when the reading is returned.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/expression.h"
#include "qo/ask/reader.h"

namespace qo {

// A list the question states: a list token, or a run of numbers.
struct StatedList {
  size_t position = 0;
  Json value;
};

struct ProcedureRead {
  const AskIndex& index;
  const Pack& pack;
  const Procedure& procedure;
  std::span<const Token> tokens;
  std::vector<bool> used;                              // per token: consumed by a step
  std::unordered_map<std::string, InputValue> placed;  // by input symbol
  std::vector<StatedList> lists;
  std::vector<WrittenExpr> written;  // the expressions the question writes
  bool main_result = false;          // the question asks for this procedure's main result
  bool documented_ask = false;       // it asks with the nouns of the procedure's documented questions
  WordSet question_words;            // normalised
  WordSet asked_words;
  Reading reading;
};

bool is_list_input(const InputSpec& input);
bool is_number_input(const InputSpec& input);
// The input's kind when the pack knows it and it has a dimension.
const QuantityKind* dimensioned_kind(const Pack& pack, const InputSpec& input);
WordSet output_word_set(const OutputSpec& output);
bool word_is_significant(const AskIndex& index, const std::string& word);
// A stated number that an integer input can take: whole, and within the
// range a double holds exactly, so that no value saturates on the way in.
bool fits_integer_input(double value);
bool is_one_char(const Token& token, char c);
// Whether a pure-number input's meaning names the unit written after a
// number: "the angle in degrees" takes "30°" and "30 degrees" as 30.
bool unit_named_by_meaning(const InputSpec& input, const UnitSpan& unit);
// Whether the meaning names the other angle unit than the unit or word after
// a number: "60 degrees" is no value of "the angle in radians".
bool angle_unit_contradicts(const InputSpec& input, std::string_view unit);

// The steps, in the order read_procedure runs them.
void place_expressions(ProcedureRead& r);
void place_assignments(ProcedureRead& r);
void find_stated_lists(ProcedureRead& r);
void place_lists(ProcedureRead& r);
void place_named_values(ProcedureRead& r);
void place_numbers(ProcedureRead& r);
void place_choices(ProcedureRead& r);
void note_optional_input(ProcedureRead& r, const InputSpec& input);
void read_target(ProcedureRead& r);
void note_unmentioned_words(ProcedureRead& r);
void note_sibling_words(ProcedureRead& r);
void check_asked_words(ProcedureRead& r);

}  // namespace qo
