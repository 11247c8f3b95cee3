// What learning the expression shapes works on (shape_documented.cpp): the
// documented questions of one capability, each read once, the groups of
// those written alike, which the learner (shape_learn.cpp) makes shapes of,
// and where the capability's inputs' meanings put them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/shape_slots.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"

namespace qo {

// A documented value of an input, read once for every place it is compared
// with.
struct DocumentedValue {
  const Json* json = nullptr;      // none when the documented question does not give the input
  std::optional<double> number;    // a number's value
  std::string spaceless;           // a text, its spaces removed
  std::string lower;               // a text, in lower case
  std::optional<NumberList> list;  // an array of numbers and arrays of numbers
};

// Whether what a locator read is the documented value: the same text
// whatever its spaces, or numbers that agree.
bool documented_agrees(const LocatedValue& got, const DocumentedValue& value);
// Whether a number read is the documented number; a number that is not
// finite is none.
bool documented_number_agrees(double got, const DocumentedValue& value);

// One documented question of a capability, read once: its expressions side
// by side, and its inputs.
struct DocumentedQuestion {
  std::span<const Token> tokens;  // as the index read them, for the build alone
  std::vector<WrittenExpr> exprs;
  ExprDifferences none;  // no difference per expression: they are read side by side
  std::vector<ExprOutline> outlines;
  ExprContents contents;                // points into `exprs`, whose elements stay where they are
  std::vector<DocumentedValue> values;  // per input of the procedure
  const Json* inputs = nullptr;

  ShapedExprs side_by_side() const { return {exprs, none}; }
};

// The documented questions of the forms, and of their checks, that give
// their inputs, their tokens read in `texts`.
std::vector<DocumentedQuestion> documented_questions(const std::vector<const Json*>& forms, const Procedure& procedure,
                                                     const PackTexts& texts);

// Documented questions that write their expressions alike, whatever the
// sums in `free` (whose structure differs as an input read from them whole
// differs) hold.
struct DocumentedGroup {
  std::vector<const DocumentedQuestion*> members;
  ExprPathSet free;
};

// The documented questions with expressions, in groups of those written
// alike, in the order of their first members.
std::vector<DocumentedGroup> group_alike(const std::vector<const DocumentedQuestion*>& questions);

// Where an input's meaning puts it: the coefficient of the monomial it
// names ("coefficient of x^2", "constant term"), the number after x in
// "x - r1", or the coefficients of a polynomial.
struct MeaningPlace {
  std::optional<std::string> monomial;
  std::optional<double> sign_after_x;  // the sign x writes it with
  bool coefficients = false;           // a list input whose meaning names coefficients
};

// A procedure as its learners read it: where each input's meaning puts it,
// read once for every group they learn from.
struct ProcedureToLearn {
  const Procedure& procedure;
  std::vector<MeaningPlace> meanings;  // per input
};
ProcedureToLearn procedure_to_learn(const Procedure& procedure, const PackTexts& texts);

// The shapes of the pack's documented questions, in procedure order.
std::vector<ExprShape> learn_expression_shapes(const Pack& pack, const PackTexts& texts);

}  // namespace qo
