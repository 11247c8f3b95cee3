// One reading of a question by one capability, the procedure reader that
// makes it (procreader.cpp) and the asked output it reads
// (asked_output.cpp).
//
// A reading works on the tokens of one question and on the shared,
// read-only index and pack; nothing keeps state between calls and nothing
// fails: whatever a question holds becomes a need, a doubt, an unplaced
// value or, in the end, an outcome code with a sentence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"

namespace qo {

// What one capability (`key`) reads in a question: its inputs, the inputs
// it still needs, its doubts, the output asked for, and the stated values
// it could not place, each with why.
struct Reading {
  std::string key;
  std::vector<NamedInput> inputs;
  std::vector<std::string> needs;
  std::vector<Doubt> doubts;
  std::optional<std::string> target;
  std::vector<Unplaced> unplaced;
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

// The reading of the question by the procedure at `procedure` in the pack's
// procedures, which the index was built from.
Reading read_procedure(const AskIndex& index, const Pack& pack, size_t procedure, std::span<const Token> tokens);

}  // namespace qo
