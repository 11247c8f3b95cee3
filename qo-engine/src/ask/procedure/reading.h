// What the procedure reader (procreader.h), which makes a reading of a
// question by one capability (the reading is question/reading.h), asks of
// the capability's outputs: the output a symbol names, and the output the
// question asks for (asked_output.cpp).
//
// A reading works on the tokens of one question and on the shared,
// read-only index and pack; nothing keeps state between calls and nothing
// fails: whatever a question holds becomes a need, a doubt, an unplaced
// value or, in the end, an outcome code with a sentence.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/question/reading.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"

namespace qo {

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

}  // namespace qo
