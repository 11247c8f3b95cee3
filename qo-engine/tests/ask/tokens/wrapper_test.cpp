// The formatting around a whole question is taken off, layer by layer, and
// nothing else: the same marks inside the question, an entity that writes
// a character ("&minus;", "&pi;"), a mark at an end that the term before it
// may take ("x&sup2;", "f'"), a number at the start that is the question's
// own, and a wrapper with nothing inside stay as written.
#include "ask/tokens/wrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/tokens.h"
#include "qo/base/text.h"

namespace qo {
namespace {

// The tokens' texts, a space where one stood before a token.
std::string joined(const std::vector<Token>& tokens) {
  std::string text;
  for (const Token& t : tokens) text += (text.empty() || !t.space_before ? "" : " ") + t.text;
  return text;
}

std::string unwrapped(std::string_view question) { return joined(ask_unwrapped(ask_tokenize(question))); }

TEST(Wrapper, TheFormattingAroundTheWholeQuestionIsTakenOff) {
  struct Case {
    const char* question;
    const char* read;
  } cases[] = {
      {"**What is 20% of 150?**", "What is 20% of 150?"},
      {"**What is 20% of 150**?", "What is 20% of 150?"},
      {"*Find 2*3.*", "Find 2*3."},
      {"_What is 20% of 150?_", "What is 20% of 150?"},
      {"__What is 20% of 150__", "What is 20% of 150"},
      {"`What is 20% of 150`", "What is 20% of 150"},
      {"\"What is 20% of 150?\"", "What is 20% of 150?"},
      {"\u201cWhat is 20% of 150?\u201d", "What is 20% of 150?"},
      {"'What is 20% of 150?'", "What is 20% of 150?"},
      {"Q3. A population of 800 grows.", "A population of 800 grows."},
      {"q12: Find 5!", "Find 5!"},
      {"Question 3: Find 5!", "Find 5!"},
      {"3) Find 5!", "Find 5!"},
      {"1. Find 5!", "Find 5!"},
      {"<p>What is 20% of 150?</p>", "What is 20% of 150?"},
      {"What is 20% of 150?</p>", "What is 20% of 150?"},
      {"What is 20% of 150?&nbsp;", "What is 20% of 150?"},
      {"&nbsp;What is 20% of 150? &ensp;", "What is 20% of 150?"},
      {"&thinsp;What is 20% of 150?&emsp;", "What is 20% of 150?"},
      {"What is 25% of 60&nbsp;", "What is 25% of 60"},
      {"<p>**Q3. Find 5!**</p>", "Find 5!"},
  };
  for (const Case& c : cases) EXPECT_EQ(unwrapped(c.question), c.read) << c.question;
}

TEST(Wrapper, MarksThatMayBeTheQuestionsOwnStay) {
  const char* const kept[] = {
      // The same marks inside the question, or at one end only.
      "Solve x&sup2; - 8x + 12 = 0.",
      "What is **20% of 150?",
      "*What is 20% of 150?**",
      "What is 20% of 150**",
      // A bar writes an absolute value.
      "|2x - 3|",
      // An entity that writes a character is the question's at either end:
      // a sign, a constant, a root, a fraction, a power, a mark.
      "&minus;3x + 6 = 0",
      "&radic;(x + 1) = 3, solve for x",
      "&pi;x = 6, solve for x",
      "&frac12;x + 3 = 7",
      "Convert to degrees: 2 &pi;",
      "What is 15% of 80 &sup2;",
      "What is 20% of 150? &amp;",
      "&lt;3, 4&gt;",
      // A term may take what is written close after it: a power, a
      // prime, feet or inches, a tag of an element opened inside.
      "Solve 4 = x&sup2;",
      "'f(x) = x^2, find f'",
      "'f(x) = 2x + 3, find f'?",
      "'Find g(2)'",
      "\"a side of 8\"",
      "Solve 4 = x<sup>2</sup>",
      // Numbers that are the question's: a decimal, a number before no
      // word, a bracket opened before it.
      "1.5 is what percent of 6?",
      "1. 5 is what percent of 6?",
      "(3) Find 5!",
      "3:5 is what ratio",
      // A wrapper around nothing.
      "**",
      "Q3.",
      // A tag that opens at the end wraps nothing: the question is cut
      // short there.
      "Evaluate log 8<sub>",
      "_ _",
      "__ __?",
  };
  for (const char* question : kept) EXPECT_EQ(unwrapped(question), joined(ask_tokenize(question))) << question;
}

// What a wrapper leaves is read as if typed at the start of the question:
// a sign written close before a number belongs to it, and a word the
// underscore opened is read for what it is.
TEST(Wrapper, WhatIsLeftIsReadAsTheStartOfAQuestion) {
  struct Case {
    const char* question;
    TokenKind kind;
    const char* text;
    double value;
  } cases[] = {
      {"**-5 + 3i**", TokenKind::Number, "-5", -5},
      {"*+.5 of 8*", TokenKind::Number, "+.5", 0.5},
      {"_18 is 40% of what number?_", TokenKind::Number, "18", 18},
      {"__Find 5!__", TokenKind::Word, "Find", std::nan("")},
      {"Q3. - 5 + 3i", TokenKind::Symbol, "-", std::nan("")},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_unwrapped(ask_tokenize(c.question));
    ASSERT_FALSE(tokens.empty()) << c.question;
    const Token& first = tokens.front();
    EXPECT_EQ(first.kind, c.kind) << c.question;
    EXPECT_EQ(first.text, c.text) << c.question;
    EXPECT_EQ(first.lower, text_lower(c.text)) << c.question;
    EXPECT_TRUE(first.value == c.value || (std::isnan(first.value) && std::isnan(c.value))) << c.question;
    EXPECT_EQ(first.space_before, 1) << c.question;
  }
}

}  // namespace
}  // namespace qo
