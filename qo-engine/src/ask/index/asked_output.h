// Which output of a procedure a question asks for (asked_output.cpp): read
// of the procedure's record, by a procedure's reading of a question and by
// the index of its documented questions.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index/index.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"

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
// An asked word as every procedure's reading compares it with its outputs,
// read once for all (read_naming_words): lower case as asked, normalised,
// the normal form's other spelling (empty for none), whether it is a noun
// rather than a plain word, whether it is a part of the hyphened word
// before it, and whether a written expression holds it as a letter, which
// names an output only as its symbol ("find y" of a system).
struct NamingWord {
  std::string written;
  std::string normal;
  std::string other;
  bool noun = false;
  bool part = false;
  bool expression_letter = false;
  // The noun the word names the result by ("ordered": "permutation"), or
  // empty.
  std::string result_noun = {};
};
// The asked words in order, each hyphened one followed by its parts, and
// whether the asked clause writes an ordinal number ("the 6th term" asks
// for the n-th one).
struct NamingWords {
  std::vector<NamingWord> words;
  bool ordinal = false;
};
// `expression_letters` are the letters the written expressions hold, lower
// case and sorted.
NamingWords read_naming_words(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                              const std::vector<std::string>& asked_words,
                              std::span<const std::string> expression_letters = {});
// Whether the word is an output's symbol, in either case ("find r and
// theta" of a conversion to polar coordinates).
bool names_an_output(const Procedure& procedure, std::string_view word);

// What the asked words name of the outputs: the output asked, with the
// other outputs that are parts of what its noun names ("the centre" of a
// circle: h, then k); or none, and the outputs its noun names alike as
// their own noun ("the roots": the first and the second root).
// `by_name_only` reads only an output the key noun names by its meaning's
// head or its symbol: what follows a task verb ("solve the equation")
// names the task's object more often than a result. Outputs are given by
// their positions among the procedure's.
struct AskedOutputs {
  std::optional<std::string> target;
  std::vector<size_t> parts;
  std::vector<size_t> alike;
};
AskedOutputs read_asked_outputs(const Procedure& procedure, const ProcedureRecord& record,
                                std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                const NamingWords& naming, bool by_name_only);

}  // namespace qo
