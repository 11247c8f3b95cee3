// How the question entry reads a student's wording before the readers see
// it: signs written as words ("15 percent", "3/4 plus 5/6", "add 3/4 and
// 5/6"), numbers written with separators or as ordinals, and "what's". Each
// gives a new token list; the tokenizer's own tokens are never changed.
#pragma once

#include <span>
#include <vector>

#include "ask/tokens/tokens.h"

namespace qo {

// "15 percent" and "15 per cent" read as "15%". Applied before the
// documented questions are matched, as the sign itself is.
std::vector<Token> percent_words_as_signs(std::vector<Token> tokens);

// A sign written apart from its number where nothing stands before it to
// subtract from ("d = - 3", "round - 3.14159"), or written as a word there
// ("minus 13 = 2x + 3y", "b = negative 5"), is the number's, "6,020,000" is one number, "8th" the number 8 written
// as an ordinal (its text keeps the suffix), "what's" is "what is", a composition is the calls it makes ("(g ∘ f)(x)"
// and "g of f of x" are "g(f(x))"), and an operation written in words between two operands is its sign: "add 3/4 and
// 5/6" is "3/4 + 5/6", "subtract 5/12 from 3/4" is "3/4 - 5/12", "5/6 divided by 2/3" is "5/6 / 2/3". Applied after the
// documented questions are matched.
std::vector<Token> tokens_as_read(std::vector<Token> tokens);

}  // namespace qo
