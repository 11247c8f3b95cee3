// The asked clause of a question, its asked words and its task verb
// (asked_clause.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {

// From the last question verb (or the start) to the first ".?!;" after it.
std::pair<size_t, size_t> read_asked_clause(std::span<const Token> tokens);
std::vector<std::string> read_asked_words(std::span<const Token> tokens);
// The same, with the tokens' asked clause already read.
std::vector<std::string> read_asked_words(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);
// The position of the task verb the question opens with ("solve 2x + 3 =
// 11", "how do I factor x^2 - 9", "pls solve ..."), or none.
std::optional<size_t> ask_task_verb(std::span<const Token> tokens);
// The positions of the words of talk before the task, in order ("u" of
// "can u find 8^(2/3)", "sum1" of "sum1 pls help: solve 9x + 5 = -31"): a
// word of chat before the question's first value or expression, with a task
// or question verb after it and before that value. Elsewhere it is no word
// the reader knows: "solve 9x + u = -31", "find 8^(2/3) u".
std::vector<size_t> ask_talk_before_task(std::span<const Token> tokens, const std::vector<WrittenExpr>& written);
// The nouns of asked words, normalised, without stop words and data nouns,
// sorted and joined by spaces: "the rational roots" gives "rational root".
std::string ask_asked_phrase(const std::vector<std::string>& asked);

// Whether the asked clause asks for a length: "how far", "how long is",
// "how tall are" (not "how long does it take").
bool asks_for_length(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause);

// The asked noun of a question that asks it of an expression it writes:
// "derivative" in "what is the derivative of x^2", "integrate" in
// "integrate 3x^2 dx"; none when the asked clause writes no expression.
std::optional<std::string> ask_operation_noun(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                              std::pair<size_t, size_t> asked_clause);

// Whether the question asks for its capability's main result rather than a
// quantity it names: a task ("solve 2x + 3 = 11", "factor x^2 - 9"), a
// question verb with no asked noun ("what is 2/3 + 1/4?"), or expressions
// alone ("(4 + 3i) + (2 - 5i)"), of its asked clause and its task verb
// as read.
bool asks_main_result(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                      std::pair<size_t, size_t> asked_clause, std::optional<size_t> task_verb);

// Whether the token is a mark that states a relation: "=", "<" or ">".
bool is_relation_mark(const Token& token);
// An expression asked about with no relation and no value of its letters:
// "evaluate 2^x - 8", "what is x^2 - 5x + 6?", "factor x^2 - 9", "find x in
// x^2 - 5x + 6". The words that ask, as the lexicon writes them: the verb
// first, then each operation the question names ("divided by": "divide");
// and a letter of the expression.
struct OpenExpressionAsk {
  std::vector<std::string> verbs;
  std::string letter;
};
// None when the question writes a relation or an "=", its expressions hold
// no letter ("i" is the imaginary unit), no verb asks, or the asked clause
// (read_asked_clause) names a quantity besides the expression's letters.
std::optional<OpenExpressionAsk> ask_open_expression(std::span<const Token> tokens,
                                                     const std::vector<WrittenExpr>& written,
                                                     std::pair<size_t, size_t> asked_clause);

}  // namespace qo
