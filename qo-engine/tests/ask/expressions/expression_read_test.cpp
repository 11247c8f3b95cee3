// The expressions a question writes, read where its tokens are: a word of
// variables joined by hyphens ("x-y") is read as their difference, and each
// expression's span is counted in the question's own tokens whether or not a
// word of it was split, so that a reading marks the tokens it used. A
// structure that fails to read from a token is not read again from it, so
// however a question is written its expressions take a few steps of the
// grammar a token; a budget of steps spent reads no further expression.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

TEST(WrittenExpressions, HyphenedVariablesAreADifferenceAndSpansAreTheQuestionsTokens) {
  struct Case {
    const char* question;
    std::vector<std::pair<size_t, size_t>> spans;
    size_t first_side_terms;  // of the first expression's left side
  };
  const Case cases[] = {
      {"solve x-y=2 and 2x+y=7", {{1, 4}, {5, 11}}, 2},
      {"solve 2x+y=7 and x-y=2", {{1, 7}, {8, 11}}, 2},
      {"x-y+z = 3, 2x - 3 = 1", {{0, 5}, {6, 12}}, 3},
      // Words that are no variables stay words, and no expression.
      {"the well-known x-ray 2x = 4", {{3, 7}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<WrittenExpr> written = read_written_expressions(ask_tokenize(c.question));
    std::vector<std::pair<size_t, size_t>> spans;
    for (const WrittenExpr& e : written) spans.emplace_back(e.begin, e.end);
    EXPECT_EQ(spans, c.spans) << c.question;
    ASSERT_FALSE(written.empty()) << c.question;
    EXPECT_EQ(written[0].sides[0].terms.size(), c.first_side_terms) << c.question;
  }
}

std::string text_of(const ExprSum& sum);

// A factor as its kind's name, its name and its arguments: "abs(x + -1)".
std::string text_of(const ExprFactor& f) {
  static constexpr const char* kKinds[] = {"",    "const", "deg",   "group", "abs",  "root", "func",
                                           "log", "pow",   "recip", "call",  "frac", "list", "interval"};
  if (f.kind == ExprFactor::Kind::Var) return f.power == 1 ? f.name : f.name + "^" + std::to_string(f.power);
  std::string out = std::string(kKinds[static_cast<int>(f.kind)]) + f.name + "(";
  for (size_t i = 0; i < f.args.size(); ++i) out += (i > 0 ? "; " : "") + text_of(f.args[i]);
  return out + ")";
}

std::string text_of(const ExprSum& sum) {
  std::string out;
  for (const ExprTerm& t : sum.terms) {
    if (!out.empty()) out += " + ";
    char coef[32];
    std::snprintf(coef, sizeof coef, "%g", t.coef);
    if (t.factors.empty() || t.coef != 1.0) out += coef;
    for (const ExprFactor& f : t.factors) out += text_of(f);
  }
  return out;
}

// The expressions a text writes, " | " between them.
std::string read_as_text(const std::string& text, ExprSteps* steps = nullptr) {
  std::string out;
  for (const WrittenExpr& e : read_written_expressions(ask_tokenize(text), {}, steps)) {
    if (!out.empty()) out += " | ";
    for (size_t i = 0; i < e.sides.size(); ++i)
      out += (i > 0 ? " " + e.relations[i - 1] + " " : "") + text_of(e.sides[i]);
  }
  return out;
}

// Where a structure fails to close, what follows its opening is read again,
// as something else or from the next token; the expressions are the same
// whether the failure is remembered or found again.
TEST(WrittenExpressions, WhatAStructureThatFailedLeavesIsReadAsBefore) {
  struct Case {
    const char* text;
    const char* expressions;
  };
  const Case cases[] = {
      {"solve |3x-2| < 10", "abs(3x + -2) < 10"},
      {"||x| - 1| = 2", "abs(abs(x) + -1) = 2"},
      {"|x - |y|| = 3", "abs(x + -1abs(y)) = 3"},
      {"x^|2| + 1", "pow(x; abs(2)) + 1"},
      // A bar or a root that never closes is passed over.
      {"|x + 1 = 3", "x + 1 = 3"},
      {"sqrt(x + 1 = 3", "x + 1 = 3"},
      {"(|x - 1| + 2", "abs(x + -1) + 2"},
      {"g(f(2)) and f^-1(9)", "callg(callf(2)) | callf^-1(9)"},
      {"log base 2 of (3x + 1) = 5", "log(2; 3x + 1) = 5"},
      {"the interval [1, 5) and the vector <3, 4>", "interval[)(1; 5) | list(3; 4)"},
      {"(x + 1)/(x - 2) = 3", "group(x + 1)recip(group(x + -2)) = 3"},
      {"e^(2x) = 7", "pow(conste(); group(2x)) = 7"},
      // A power ends at the bars that do not close: what follows is read
      // from the token after them.
      {"Solve x^9^9^||9^9^9^9^9^||9^9^9 = 1",
       "pow(x; pow(9; 9)) | pow(9; pow(9; pow(9; pow(9; 9)))) | pow(9; pow(9; 9)) = 1"},
      {"what is x^||9^9^||9^9", "pow(9; 9) | pow(9; 9)"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_as_text(c.text), c.expressions) << c.text;
}

// A number in degrees is written with the degree sign or a word for it, and
// reads alike either way.
TEST(WrittenExpressions, ADegreeSignOrWordAfterANumberWritesDegrees) {
  struct Case {
    const char* text;
    const char* expressions;
  };
  const Case cases[] = {
      {"sin 30\u00b0", "funcsin(30deg\u00b0())"},          {"sin 30 degrees", "funcsin(30deg\u00b0())"},
      {"cos(60\u00b0) + 1", "funccos(60deg\u00b0()) + 1"}, {"cos(60 deg) + 1", "funccos(60deg\u00b0()) + 1"},
      {"tan 45 \u00b0 = 1", "functan(45deg\u00b0()) = 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_as_text(c.text), c.expressions) << c.text;
}

// The longest text of `head`, `unit` repeated and `tail` that a question may
// be: 2,000 characters and 399 tokens.
std::string as_long_as_a_question(const std::string& head, const std::string& unit, const std::string& tail = "") {
  std::string fits = head + tail;
  for (std::string body = unit;; body += unit) {
    const std::string text = head + body + tail;
    if (text.size() > 2000 || ask_tokenize(text).size() > 399) return fits;
    fits = text;
  }
}

// Each "^|" of the tower tried the bar again from every power around it,
// which read all that follows again: twice the work for every group.
TEST(WrittenExpressions, AStructureThatFailsToCloseIsNotReadAgain) {
  struct Case {
    const char* head;
    const char* unit;
    const char* tail;
  };
  const Case cases[] = {
      {"Solve x", "^9^9^||9^9^9", " = 1"},
      {"what is x", "^||9^9", ""},
      {"what is ", "(", "x"},
      {"what is ", "(|", ""},
      {"what is ", "([|<x", ""},
      {"what is ", "sin(", ""},
      {"what is ", "log ", ""},
      {"what is ", "f(g(", ""},
      {"what is x", "^(x", ""},
      {"find the mean of (", "1, ", ""},
  };
  for (const Case& c : cases) {
    const std::string text = as_long_as_a_question(c.head, c.unit, c.tail);
    ExprSteps steps;
    read_written_expressions(ask_tokenize(text), {}, &steps);
    EXPECT_FALSE(steps.spent) << text;
    EXPECT_LE(steps.taken, 3 * ask_tokenize(text).size()) << text;
  }
}

// A budget spent gives up the expression being read and reads none after
// it; the expressions read before it stay.
TEST(WrittenExpressions, ASpentBudgetReadsNoFurtherExpression) {
  struct Case {
    std::string text;
    const char* expressions;
    bool spent;
  };
  const std::string tower = as_long_as_a_question("x", "^9^9^||9^9^9");
  const Case cases[] = {
      {"Solve " + tower + " = 1", "", true},
      {"2x + 3 = 11 and " + tower.substr(0, 600) + " and 3x = 2", "2x + 3 = 11", true},
      {"2x + 3 = 11 and |x - 1| < 4", "2x + 3 = 11 | abs(x + -1) < 4", false},
  };
  for (const Case& c : cases) {
    ExprSteps steps{.per_token = 0};  // the steps every question has, and no more
    EXPECT_EQ(read_as_text(c.text, &steps), c.expressions) << c.text;
    EXPECT_EQ(steps.spent, c.spent) << c.text;
  }
}

// A factor written close after a divisor may be the divisor's or the
// quotient's: "x/2x" is x/(2x) to most students and (x/2)x to the grammar.
// Over a number alone ("1/2x") it is the number's part of what follows,
// and a space or a sign before it says where the divisor ends.
TEST(WrittenExpressions, AFactorWrittenCloseAfterADivisorOfLettersIsReadTwoWays) {
  struct Case {
    const char* question;
    bool unsaid;
  };
  const Case cases[] = {
      {"If f(x) = x/2x, find f(5)", true},
      {"If f(x) = x^2/2x, find f(4)", true},
      {"If f(x) = (x + 1)/2(x - 1), find f(3)", true},
      {"f(x) = x/3x and g(x) = x + 1", true},
      {"f(x) = 1/2x, find f(4)", false},
      {"f(x) = 3x/4, find f(4)", false},
      {"If f(x) = x/2 x, find f(4)", false},
      {"Simplify (x - 1)/(x + 5) * (x + 3)/(x - 2)", false},
      {"Solve (3x + 5)/(x^2 - x - 2) = 1", false},
  };
  for (const Case& c : cases) {
    const std::vector<WrittenExpr> written = read_written_expressions(ask_tokenize(c.question));
    const bool unsaid =
        std::any_of(written.begin(), written.end(), [](const WrittenExpr& e) { return e.division_unsaid; });
    EXPECT_EQ(unsaid, c.unsaid) << c.question;
  }
}

}  // namespace
}  // namespace qo
