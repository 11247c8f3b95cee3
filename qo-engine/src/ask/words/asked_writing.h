// How a question asks its result to be written (asked_writing.cpp): the
// letter it is solved for ("solve 3x + 2y = 8 for x", "x in terms of y",
// "in the form x = ...") and the name of the form ("standard" of "in
// standard form"); and whether a letter names a value written after it
// ("r: 5") rather than asks for one ("solve for y: 2x + 3 = 11").
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {

struct AskedWriting {
  // The letter the result is solved for, among two or more letters the
  // expressions leave without a value; empty when the question names none.
  std::string solved_for;
  // "in terms of y" with no letter named before it: the result is written
  // in a letter, and which one it is solved for is not said.
  bool in_terms_of_only = false;
  // The words before "form", each part of a hyphened word apart and
  // normalised, joined by spaces: "slope intercept" of "in slope-intercept
  // form"; empty when the question names no form so.
  std::string form_name;
  // The positions of the letters the question asks for by name, outside
  // its expressions: after "for" or "find" ("solve for y: 2x + 3 = 11",
  // "solve 3x - 4 = 11 for m"), after "what is" ("what is y when ..."),
  // before "= ?" or "is what" ("y = ? solve 2x + 3 = 11"), and each listed
  // after one ("find x and y", "find x, y, z").
  std::vector<size_t> asked_letters;
};

AskedWriting ask_asked_writing(std::span<const Token> tokens, const std::vector<WrittenExpr>& written);

// Whether the letter at `i` names the value written after it: anything
// after "=" ("v = <-2, -2>", "y = 2x + 1"), and after ":" a number, a list
// or a point ("r: 5", "A: (1, 2)"). After ":" an expression is no value of
// the letter: "solve for y: 2x + 3 = 11" asks for y.
bool letter_names_value_after(std::span<const Token> tokens, size_t i, const std::vector<WrittenExpr>& written);

}  // namespace qo
