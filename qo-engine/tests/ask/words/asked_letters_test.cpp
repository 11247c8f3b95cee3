// What a letter and a word of chat are to a question: a letter before "="
// or ":" names the value after it only where that value is one, a letter
// after "for", "find" or "what is", or before "= ?" or "is what", is asked,
// and "u", "b4" or "sum1" are
// talk only before the question's first value, with a verb after them that
// sets the task.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/asked_writing.h"

namespace qo {
namespace {

using Words = std::vector<std::string>;

// The texts of the tokens at the positions.
Words texts_at(const std::vector<Token>& tokens, const std::vector<size_t>& positions) {
  Words texts;
  for (size_t i : positions) texts.push_back(tokens[i].text);
  return texts;
}

// The position of the first word written `word`.
size_t position_of(const std::vector<Token>& tokens, std::string_view word) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].text == word) return i;
  }
  ADD_FAILURE() << "no token " << word;
  return tokens.size();
}

TEST(AskedLetters, ALetterNamesTheValueAfterItOnlyWhereThatIsAValue) {
  struct Case {
    const char* text;
    const char* letter;
    bool names;
  } cases[] = {
      {"the radius r: 5", "r", true},
      {"the radius r: -5 cm", "r", true},
      {"the midpoint of A: (1, 2) and B: (3, 4)", "A", true},
      {"the angle between u = <3, 4> and v = <4, -3>", "u", true},
      {"y = 2x + 1", "y", true},
      {"Solve for y: 2x + 3 = 11.", "y", false},
      {"Solve for x: x^2 - 5x + 6 = 0", "x", false},
      {"Solve for y 2x + 3 = 11", "y", false},
      {"r:", "r", false},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.text);
    const std::vector<WrittenExpr> written = read_written_expressions(tokens);
    EXPECT_EQ(letter_names_value_after(tokens, position_of(tokens, c.letter), written), c.names) << c.text;
  }
}

TEST(AskedLetters, ALetterAfterForFindOrWhatIsOrBeforeEqualsWhatIsAsked) {
  struct Case {
    const char* text;
    Words asked;
  } cases[] = {
      {"Solve for y: 2x + 3 = 11.", {"y"}},
      {"Solve for a: 2x + 3 = 11", {"a"}},
      {"Solve for m. 3x - 4 = 11", {"m"}},
      {"Solve for y 2x + 3 = 11", {"y"}},
      {"Solve 3x - 4 = 11 for m", {"m"}},
      {"What is y when 2x + 3 = 11?", {"y"}},
      {"what's y if 2x + 3 = 11", {"y"}},
      {"whats y if 2x + 3 = 11", {"y"}},
      {"what are x and y when x + y = 10 and x - y = 2", {"x", "y"}},
      {"find x and y: 5x - 3y = 1; 2x + y = 7", {"x", "y"}},
      {"find x, y, and z: x + y + z = 6; x - y = 0; 2x + z = 5", {"x", "y", "z"}},
      {"find x in x^2 - 5x + 6", {"x"}},
      {"find a and b if a + b = 5 and a - b = 1", {"a", "b"}},
      // Before "= ?", "= what" or "is what", at the start too.
      {"u = ? solve 2x + 3 = 11", {"u"}},
      {"Y = ? solve 2x + 3 = 11", {"Y"}},
      {"y is what? solve 2x + 3 = 11", {"y"}},
      {"2x + 3 = 11, x = what?", {"x"}},
      {"f(x) = 2x + 3, find f", {"f"}},
      {"'f(x) = 2x + 3, find f'", {"f"}},
      // An article, a letter given a value, a function's name and a letter
      // written in the expression are none.
      {"use heron's formula for a triangle with side lengths 6, 10, 12", {}},
      {"find a number whose square is 49", {}},
      {"Evaluate 2x + 1 for x = 3", {}},
      {"Evaluate f(4) for f(x) = x^2", {}},
      {"Solve x^2 = 4", {}},
      {"u = <3, 4>, find |u|", {}},
      {"y = 2x + 1, what is y when x = 3", {"y"}},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.text);
    const AskedWriting asked = ask_asked_writing(tokens, read_written_expressions(tokens));
    EXPECT_EQ(texts_at(tokens, asked.asked_letters), c.asked) << c.text;
  }
}

TEST(TalkBeforeTask, IsTalkOnlyBeforeTheFirstValueWithAVerbAfterIt) {
  struct Case {
    const char* text;
    Words talk;
    std::optional<size_t> task_verb;
  } cases[] = {
      {"can u find 8^(2/3)", {"u"}, std::nullopt},
      {"how do u factor x^2 + 5x + 6", {"u"}, 3},
      {"sum1 pls help: solve 9x + 5 = -31", {"sum1"}, 4},
      {"b4 class can u find the distance between (-2, -1) and (10, -10)", {"b4", "u"}, std::nullopt},
      // Only the chat before the last verb ahead of the first value: the
      // second "u" has no verb after it.
      {"u can u find u 8^(2/3)", {"u", "u"}, std::nullopt},
      {"pls solve x^2 - 5x + 6 = 0", {}, 1},
      {"kindly solve x^2 - 5x + 6 = 0", {}, 1},
      {"how do you factor x^2 + 5x + 6", {}, 3},
      // After the first value, inside an expression, or with no verb after
      // it, a word of chat is no talk.
      {"solve 9x + u = -31", {}, 0},
      {"find 8^(2/3) u", {}, std::nullopt},
      {"8^(2/3) can u find", {}, std::nullopt},
      {"solve u 9x + 5 = -31", {}, 0},
      {"ur 9x + 5 = -31", {}, std::nullopt},
      {"find the angle between u = <3, 4> and v = <4, -3>", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.text);
    const std::vector<WrittenExpr> written = read_written_expressions(tokens);
    EXPECT_EQ(texts_at(tokens, ask_talk_before_task(tokens, written)), c.talk) << c.text;
    EXPECT_EQ(ask_task_verb(tokens), c.task_verb) << c.text;
  }
}

}  // namespace
}  // namespace qo
