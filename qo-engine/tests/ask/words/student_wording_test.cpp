// Questions as students word them, read against a small pack whose
// capabilities document their questions: equations and expressions however
// they are spaced, percent written as a word, operations written as words,
// numbers whose neighbours rule out an input, a sibling that cannot read the
// question, and a question whose operation no capability covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ask/tokens/tokens.h"
#include "ask/words/student_words.h"
#include "ask/words/words.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

const char* const kStudentPack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "linear_root", "name": "Root of a linear equation", "primary": "x", "topic": "algebra", "keywords": ["solve"],
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x (not 0)"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "constant term on the left"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "right-hand side"}],
   "outputs": [{"symbol": "x", "meaning": "the root", "expr": {"s": "c"}}]},
  {"key": "quadratic_roots", "name": "Roots of a quadratic equation", "primary": "x1", "topic": "algebra",
   "keywords": ["solve"],
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x^2 (not 0)"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "coefficient of x"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "constant term"}],
   "outputs": [{"symbol": "x1", "meaning": "the roots", "expr": {"s": "a"}}]},
  {"key": "percent_of_number", "name": "Percent of a number", "primary": "part", "topic": "arithmetic",
   "inputs": [{"symbol": "p", "kind": "number", "type": "number", "meaning": "the percent"},
              {"symbol": "x", "kind": "number", "type": "number", "meaning": "the number"}],
   "outputs": [{"symbol": "part", "meaning": "p percent of x", "expr": {"s": "x"}}]},
  {"key": "compound_interest", "name": "Compound interest", "primary": "A", "topic": "finance",
   "questions": ["$5000 is invested at 5% interest compounded quarterly for 6 years. How much is in the account?"],
   "inputs": [{"symbol": "P", "kind": "number", "type": "number", "meaning": "the principal (the amount invested)"},
              {"symbol": "r", "kind": "number", "type": "number",
               "meaning": "the annual interest rate as a decimal (0.05 for 5%)"},
              {"symbol": "n", "kind": "number", "type": "number",
               "meaning": "compounding periods per year (1 yearly, 4 quarterly, 12 monthly)"},
              {"symbol": "t", "kind": "number", "type": "number", "meaning": "the time in years"}],
   "outputs": [{"symbol": "A", "meaning": "the amount after t years", "expr": {"s": "P"}}]},
  {"key": "right_triangle_legs", "name": "Right triangle from its two legs", "primary": "c", "topic": "trigonometry",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "the leg opposite angle A"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "the leg opposite angle B"}],
   "outputs": [{"symbol": "c", "meaning": "the hypotenuse", "expr": {"s": "a"}}]},
  {"key": "right_triangle_leg_hypotenuse", "name": "Right triangle from a leg and the hypotenuse", "primary": "b",
   "topic": "trigonometry",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "the known leg"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "the hypotenuse (longer than the leg)"}],
   "outputs": [{"symbol": "b", "meaning": "the other leg", "expr": {"s": "a"}}]},
  {"key": "quad_real", "name": "Quadratic equation: real roots", "primary": "x1", "topic": "algebra",
   "inputs": [{"symbol": "p", "kind": "number", "type": "number", "meaning": "coefficient p"},
              {"symbol": "q", "kind": "number", "type": "number", "meaning": "coefficient q"}],
   "outputs": [{"symbol": "x1", "meaning": "the root", "expr": {"s": "p"}}]},
  {"key": "quad_complex", "name": "Quadratic equation: complex roots", "primary": "z", "topic": "algebra",
   "inputs": [{"symbol": "p", "kind": "number", "type": "number", "meaning": "coefficient p"},
              {"symbol": "q", "kind": "number", "type": "number", "meaning": "coefficient q"}],
   "outputs": [{"symbol": "z", "meaning": "the root", "expr": {"s": "p"}}]}],
 "forms": [
  {"q": "Solve 2x + 3 = 11.", "outcome": "SOLVED", "key": "linear_root", "inputs": {"a": 2, "b": 3, "c": 11},
   "checks": [{"q": "Solve 5x + 3 = 11.", "inputs": {"a": 5, "b": 3, "c": 11}},
              {"q": "Solve 2x + 4 = 11.", "inputs": {"a": 2, "b": 4, "c": 11}},
              {"q": "Solve 2x + 3 = 12.", "inputs": {"a": 2, "b": 3, "c": 12}}]},
  {"q": "Solve 2x^2 + 3x - 2 = 0.", "outcome": "SOLVED", "key": "quadratic_roots", "inputs": {"a": 2, "b": 3, "c": -2},
   "checks": [{"q": "Solve 5x^2 + 3x - 2 = 0.", "inputs": {"a": 5, "b": 3, "c": -2}},
              {"q": "Solve 2x^2 + 7x - 2 = 0.", "inputs": {"a": 2, "b": 7, "c": -2}},
              {"q": "Solve 2x^2 + 3x - 9 = 0.", "inputs": {"a": 2, "b": 3, "c": -9}}]},
  {"q": "What is 15% of 80?", "outcome": "SOLVED", "key": "percent_of_number", "inputs": {"p": 15, "x": 80},
   "checks": [{"q": "What is 20% of 80?", "inputs": {"p": 20, "x": 80}},
              {"q": "What is 15% of 90?", "inputs": {"p": 15, "x": 90}}]},
  {"q": "$5000 is invested at 5% interest compounded quarterly for 6 years. How much is in the account?",
   "outcome": "SOLVED", "key": "compound_interest", "inputs": {"P": 5000, "r": 0.05, "n": 4, "t": 6},
   "checks": [{"q": "$6000 is invested at 5% interest compounded quarterly for 6 years. How much is in the account?",
               "inputs": {"P": 6000, "r": 0.05, "n": 4, "t": 6}},
              {"q": "$5000 is invested at 5% interest compounded quarterly for 9 years. How much is in the account?",
               "inputs": {"P": 5000, "r": 0.05, "n": 4, "t": 9}}]}]
})pack";

std::shared_ptr<const Pack> student_pack() {
  static const std::shared_ptr<const Pack> pack = [] {
    auto loaded = pack_load(kStudentPack);
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error());
    return std::make_shared<const Pack>(loaded ? std::move(*loaded) : Pack{});
  }();
  return pack;
}

std::string text_member(const Json& outcome, std::string_view name) {
  const std::string* text = outcome.find_string(name);
  return text ? *text : std::string();
}

std::string inputs_of(const Json& outcome) {
  const Json* inputs = outcome.find("inputs");
  return inputs ? json_write(*inputs) : std::string();
}

// Whether the outcome's inputs are the expected ones, numbers compared as
// numbers (a documented question gives 2 where a reading gives 2.0).
bool inputs_are(const Json& outcome, std::string_view expected) {
  const Json* inputs = outcome.find("inputs");
  const auto want = json_parse(expected);
  if (!inputs || !want || inputs->members().size() != want->members().size()) return false;
  for (const auto& [name, value] : want->members()) {
    const Json* got = inputs->find(name);
    if (!got || !ask_values_agree(*got, value, false)) return false;
  }
  return true;
}

struct Expected {
  const char* question;
  const char* capability;
  const char* inputs;
};

// Each question is answered by the capability with the inputs.
void expect_answers(std::span<const Expected> cases) {
  for (const Expected& c : cases) {
    const Json outcome = read_question(student_pack(), c.question);
    EXPECT_EQ(text_member(outcome, "outcome"), "SOLVED") << c.question << "\n" << json_write(outcome);
    EXPECT_EQ(text_member(outcome, "capability"), c.capability) << c.question;
    EXPECT_TRUE(inputs_are(outcome, c.inputs)) << c.question << "\n" << inputs_of(outcome);
  }
}

TEST(StudentWording, EquationsReadAlikeHoweverTheyAreSpacedOrOrdered) {
  const Expected cases[] = {
      {"solve 2x+3=11", "linear_root", R"({"a":2.0,"b":3.0,"c":11.0})"},
      {"Solve 2x + 3 = 11", "linear_root", R"({"a":2.0,"b":3.0,"c":11.0})"},
      {"solve 2x +3= 11", "linear_root", R"({"a":2.0,"b":3.0,"c":11.0})"},
      {"solve 3 + 2x = 11", "linear_root", R"({"a":2.0,"b":3.0,"c":11.0})"},
      {"solve 2x-4=6", "linear_root", R"({"a":2.0,"b":-4.0,"c":6.0})"},
      {"solve x + 3 = 11", "linear_root", R"({"a":1.0,"b":3.0,"c":11.0})"},
      {"roots of 2x^2+3x-2", "quadratic_roots", R"({"a":2.0,"b":3.0,"c":-2.0})"},
      {"solve x^2 - 5x + 6 = 0", "quadratic_roots", R"({"a":1.0,"b":-5.0,"c":6.0})"},
  };
  expect_answers(cases);
}

TEST(StudentWording, PercentWrittenAsAWordIsTheSign) {
  const Expected cases[] = {
      {"What is 15% of 80?", "percent_of_number", R"({"p":15,"x":80})"},
      {"what is 15 percent of 80", "percent_of_number", R"({"p":15.0,"x":80.0})"},
      {"what is 15 per cent of 80?", "percent_of_number", R"({"p":15.0,"x":80.0})"},
  };
  expect_answers(cases);
}

TEST(StudentWording, ANumberGoesOnlyWhereItsNeighboursAgree) {
  const Expected cases[] = {
      {"$1000 is invested at 5% interest compounded yearly for 10 years. How much is in the account?",
       "compound_interest", R"({"P":1000.0,"r":0.05,"n":1.0,"t":10.0})"},
      {"$800 is invested at 2% interest compounded monthly for 3 years. How much is in the account?",
       "compound_interest", R"({"P":800.0,"r":0.02,"n":12.0,"t":3.0})"},
      {"find the hypotenuse of a right triangle with legs 5 and 12", "right_triangle_legs", R"({"a":5.0,"b":12.0})"},
      {"a right triangle has a hypotenuse of 10 and a leg of 6, find the other leg", "right_triangle_leg_hypotenuse",
       R"({"a":6.0,"c":10.0})"},
  };
  expect_answers(cases);
  // The words of the capability's name describe none of the numbers: 1000
  // is no count of compoundings, and 10 years is no rate.
  const Json named = read_question(student_pack(), "compound interest 1000 at 5% for 10 years");
  EXPECT_NE(text_member(named, "outcome"), "SOLVED");
  EXPECT_EQ(inputs_of(named), R"({"t":10.0})");
}

// A number spoken with its part is answered by its whole value, and two
// values joined by "and" stay two; where the part may be a value of its own
// ("3, 4 and a half"), or counts parts that the reading would drop ("3
// halves") or periods that are no time ("a ratio of 3 quarters"), or a
// second part is no fraction ("10 years and a month"), nothing is answered.
TEST(StudentWording, ASpokenNumberIsReadWholeOrNotAtAll) {
  const Expected answered[] = {
      {"find the hypotenuse of a right triangle with legs 3 and 4", "right_triangle_legs", R"({"a":3,"b":4})"},
      {"find the hypotenuse of a right triangle with legs 6 and a quarter and 4", "right_triangle_legs",
       R"({"a":6.25,"b":4})"},
      {"find the hypotenuse of a right triangle with legs 6 point five and 4", "right_triangle_legs",
       R"({"a":6.5,"b":4})"},
      {"find the hypotenuse of a right triangle with legs 4 and three quarters and 3", "right_triangle_legs",
       R"({"a":4.75,"b":3})"},
      {"solve 2x + 3 = 11 and a half", "linear_root", R"({"a":2,"b":3,"c":11.5})"},
      {"solve 2x - 3 and a half = 11", "linear_root", R"({"a":2,"b":-3.5,"c":11})"},
      {"$1000 is invested at 5% interest compounded yearly for 10 years and a half. How much is in the account?",
       "compound_interest", R"({"P":1000,"r":0.05,"n":1,"t":10.5})"},
      {"$1000 is invested at 5% interest compounded yearly for 10 and a quarter years. How much is in the account?",
       "compound_interest", R"({"P":1000,"r":0.05,"n":1,"t":10.25})"},
  };
  expect_answers(answered);
  const char* const refused[] = {
      "find the hypotenuse of a right triangle with legs 3, 4 and a half",
      "find the hypotenuse of a right triangle with legs 3 and 4 and a half",
      "find the hypotenuse of a right triangle with legs 3 halves and 4",
      "find the hypotenuse of a right triangle with legs 3 quarters and 4",
      "find the hypotenuse of a right triangle with legs 6 point 5 point 2 and 4",
      "$1000 is invested at 5% interest compounded yearly for 10 years and a month. How much is in the account?",
      "$1000 is invested at 5% interest compounded yearly for 10 months and a quarter. How much is in the account?",
  };
  for (const char* question : refused) {
    const Json outcome = read_question(student_pack(), question);
    EXPECT_EQ(outcome.find("answer"), nullptr) << question << "\n" << json_write(outcome);
  }
}

// A word that names a value of an input given by an assignment as well
// gives the input twice, and a question that does so is not answered.
TEST(StudentWording, AValueAssignedAndNamedByAWordIsGivenTwice) {
  const Json outcome = read_question(
      student_pack(),
      "$5000 is invested at 5% interest compounded quarterly for 6 years, n = 12. How much is in the account?");
  EXPECT_EQ(outcome.find("answer"), nullptr) << json_write(outcome);
  EXPECT_NE(text_member(outcome, "message").find("n is given twice"), std::string::npos) << json_write(outcome);
  const Json agreeing = read_question(
      student_pack(),
      "$5000 is invested at 5% interest compounded quarterly for 6 years, n = 4. How much is in the account?");
  EXPECT_EQ(text_member(agreeing, "message").find("given twice"), std::string::npos) << json_write(agreeing);
}

TEST(StudentWording, SiblingsStayUntoldWhenBothReadTheQuestion) {
  // Each quadratic reads p and q; the question says neither "real" nor
  // "complex", so neither is answered.
  const Json outcome = read_question(student_pack(), "p = 1 and q = -4, find the root");
  EXPECT_NE(text_member(outcome, "outcome"), "SOLVED") << json_write(outcome);
  EXPECT_NE(text_member(outcome, "message").find("which tells this capability from"), std::string::npos);
}

// An operation no capability covers is never answered; a capability that
// reads such a question still offers its reading, incomplete, as the
// decision between readings has it. (Only a question that nothing reads is
// refused as not covered: see the relation route's tests.)
TEST(StudentWording, AnOperationNoCapabilityCoversIsNotAnswered) {
  for (const char* question : {"what is the derivative of x^2", "differentiate 3x^2 + 2x", "find the limit of 1/x"}) {
    const Json outcome = read_question(student_pack(), question);
    EXPECT_EQ(outcome.find("answer"), nullptr) << question << "\n" << json_write(outcome);
    EXPECT_EQ(text_member(outcome, "message").find("is not an operation any capability of this model covers"),
              std::string::npos)
        << question;
  }
}

std::string joined(const std::vector<Token>& tokens) {
  std::string text;
  for (const Token& t : tokens) text += (text.empty() || !t.space_before ? "" : " ") + t.text;
  return text;
}

TEST(StudentWording, WordsReadAsTheSignsAndNumbersTheyStandFor) {
  struct Case {
    const char* question;
    const char* read;
  };
  const Case cases[] = {
      {"add 3/4 and 5/6", "3/4 + 5/6"},
      {"subtract 5/12 from 3/4", "3/4 - 5/12"},
      {"what is 5/6 divided by 2/3", "what is (5/6) / (2/3)"},
      {"multiply (1+2i) by (3-i)", "(1+2i) * (3-i)"},
      {"divide 5+5i by 1+2i", "(5+5i) / (1+2i)"},
      {"subtract 2-4i from 5+i", "(5+i) - (2-4i)"},
      // Complex operands stay two numbers: unwrapped, "7-4i + -2+9i" read as one.
      {"add 7-4i and -2+9i", "(7-4i) + (-2+9i)"},
      {"what's 7 times 8", "what is 7 * 8"},
      {"Whats 7 times 8", "What is 7 * 8"},
      // No operand on one side, or no verb opening the task: left as written.
      {"compounded 4 times per year", "compounded 4 times per year"},
      {"divide 120 in the ratio 3:5", "divide 120 in the ratio 3:5"},
      {"find x, then add 2 and 3 to it", "find x, then add 2 and 3 to it"},
      {"a population of 6,020,000 in the 8th year", "a population of 6020000 in the 8th year"},
      // A power of ten written as a word moves the point; other scale words stay.
      {"a population of 1.2 million", "a population of 1200000"},
      {"0.25 thousand and 3 hundred", "250 and 300"},
      {"2 dozen and 3 millions", "2 dozen and 3 millions"},
      // A fraction written close after a division written apart divides as
      // one number; written all close, the chain is read as written.
      {"3/4 \u00f7 9/16", "3/4 / (9/16)"},
      {"what is 6 \u00f7 2/3", "what is 6 / (2/3)"},
      {"3/4\u00f79/16", "3/4 / (9/16)"},
      {"1/2 / 1/4", "1/2 / (1/4)"},
      {"1/2/1/4", "1/2/1/4"},
      {"(1/2) \u00f7 (1/4)", "(1/2) / (1/4)"},
      // A minus written apart is the sign of the number after it where
      // nothing stands before it to subtract from; else it subtracts, or
      // dashes between clauses.
      {"d = - 3 and n = 10", "d = -3 and n = 10"},
      {"round - 3.14159", "round -3.14159"},
      {"the slope - 0.5", "the slope -0.5"},
      {"- 4 and (- 2", "-4 and (-2"},
      {"x - 3 = 5 and 5 - 3", "x - 3 = 5 and 5 - 3"},
      {"pi - 3", "pi - 3"},
      {"legs 7 and 24 - how long", "legs 7 and 24 - how long"},
      // A sign written as a word there is the same sign: a side of an
      // equation begins with it as with the mark. "negative" signs a number
      // that stands alone; before a sum it may negate the whole sum.
      {"solve minus 13 = 2x + 3y and minus 23 = 4x + 5y", "solve -13 = 2x + 3y and -23 = 4x + 5y"},
      {"2x + 3y = minus 13, b = negative 5.", "2x + 3y = -13, b = -5."},
      {"solve minus x + 3 = 5 and plus (x - 1) = 2", "solve - x + 3 = 5 and + (x - 1) = 2"},
      {"round negative 3.14159 to 2 places", "round -3.14159 to 2 places"},
      {"negative 3/4 + 5/8 and negative 2 squared", "negative 3/4 + 5/8 and negative 2 squared"},
      {"for negative x and 5 minus 3", "for negative x and 5 - 3"},
      // A number spoken with its part is one number, its unit kept after
      // it, and a fraction spoken alone is the fraction a student writes;
      // a part of another value ("of"), a part that may be a quarter of a
      // year or of the value's unit, a part alone that may count periods,
      // an ordinal before a noun, a second point, a part after a number
      // that may be an item of a list, and a fraction whose bar a sign
      // beside it would split are left as written.
      {"for 6 years and a quarter.", "for 6.25 years."},
      {"6 and three quarters years or -2 and one-half", "6.75 years or -2.5"},
      {"6 and 3 quarters or 1 and a third", "6.75 or 1.3333333333333333"},
      {"6 point five and 0 point 2 5", "6.5 and 0.25"},
      {"ratio two thirds and three-fifths", "ratio 2/3 and 3/5"},
      {"6 months and a quarter", "6 months and a quarter"},
      {"two thirds of 900 and a third of 900", "two thirds of 900 and a third of 900"},
      {"ratio three quarters and a half", "ratio three quarters and a half"},
      {"sides 6 and a third side", "sides 6 and a third side"},
      {"6 point 5 point 2", "6 point 5 point 2"},
      {"legs 3, 4 and a half", "legs 3, 4 and a half"},
      {"legs 3 and 4 and two thirds", "legs 3 and 4 and two thirds"},
      {"1 - two thirds", "1 - 2/3"},
      {"5/two thirds, 2^two thirds, two thirds^2", "5/two thirds, 2^two thirds, two thirds^2"},
      // A square matrix given by its columns is the matrix of the rows they
      // make; columns of no square matrix, a matrix that names rows too, or
      // columns of no matrix are left as written.
      {"the matrix with columns (4, 7) and (2, 6)", "the matrix with rows (4, 2) and (7, 6)"},
      {"Columns: [1, 2, 3], [4, 5, 6], and [7, 8, 9.5] of a matrix",
       "Rows: [1, 4, 7], [2, 5, 8], and [3, 6, 9.5] of a matrix"},
      {"the matrix with columns (1, 2, 3) and (4, 5, 6)", "the matrix with columns (1, 2, 3) and (4, 5, 6)"},
      {"the matrix with row (4, 7) and columns (2, 6) and (1, 1)",
       "the matrix with row (4, 7) and columns (2, 6) and (1, 1)"},
      {"the points in columns (4, 7) and (2, 6)", "the points in columns (4, 7) and (2, 6)"},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(tokens_as_read(ask_tokenize(c.question))), c.read) << c.question;
  const std::vector<Token> numbers = tokens_as_read(ask_tokenize("6,020,000 and the 8th"));
  EXPECT_EQ(numbers[0].value, 6020000.0);
  EXPECT_EQ(numbers[3].value, 8.0);
  EXPECT_TRUE(is_ordinal_number(numbers[3]));
  EXPECT_FALSE(is_ordinal_number(numbers[0]));

  EXPECT_EQ(joined(percent_words_as_signs(ask_tokenize("15 percent of 80 and 5 per cent"))), "15 % of 80 and 5 %");
  EXPECT_EQ(joined(percent_words_as_signs(ask_tokenize("the percent change"))), "the percent change");
}

// Every word of a question has a role in its reading, or the question is
// not answered, and the report names the doubt: a word the reader knows
// nowhere, a letter after a number, a word that changes a value, dots
// after a number, a condition. Known words with no
// value of their own ("please"), the words of the pack and the name a
// story opens with leave the reading whole.
TEST(StudentWording, EveryWordOfTheQuestionHasARoleInItsReading) {
  const std::string in_account = " How much is in the account?";
  struct Case {
    std::string question;
    const char* doubt;  // none: answered
  };
  const Case cases[] = {
      {"$5000 is invested at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"please, $5000 is invested at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"solve 2x + 3 = 11 zork", "word_unknown"},
      {"Solve 2x + 3 = 11 for y.", "word_unknown"},
      {"$5000 is invested at 5 pct interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      {"$5k is invested at 5% interest compounded quarterly for 6 years." + in_account, "letter_after_number"},
      {"$5000 is invested at 5% interest compounded quarterly for over 6 years." + in_account,
       "changing_word_beside_value"},
      {"$5000 is invested at 5% interest compounded quarterly for 6 thousandths of years." + in_account,
       "changing_word_beside_value"},
      {"$5000 is invested at 5.55...% interest compounded quarterly for 6 years." + in_account, "dots_after_number"},
      {"$5000 is invested at 5% interest compounded quarterly for 6 years, unless it was different." + in_account,
       "condition_not_read"},
      // "p.a." says per year, as "annually" does; its letters apart are
      // letters after a number.
      {"$5000 is invested at 5% p.a. compounded quarterly for 6 years." + in_account, nullptr},
      {"$5000 is invested at 5% P.A. compounded quarterly for 6 years." + in_account, nullptr},
      {"$5000 is invested at 5% p. a. compounded quarterly for 6 years." + in_account, "letter_after_number"},
      // The name the story opens with says whom it is about; written
      // anywhere else, it is a word no table knows.
      {"Tom invests $5000 at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"Blorf invested $5000 at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"tom invests $5000 at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      {"Invest Tom $5000 at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      {"Then Tom invests $5000 at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      {"Tom $5000 is invested at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      {"Tom, $5000 is invested at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      // So is a name the lexicon knows only as a verb's past ("rose"),
      // which anywhere else is a verb to read.
      {"Rose invests $5000 at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"Rose has $5000 invested at 5% interest compounded quarterly for 6 years." + in_account, nullptr},
      {"Then Rose invests $5000 at 5% interest compounded quarterly for 6 years." + in_account, "word_unread"},
      // The one who does the task is the story's subject too; a verb said
      // with its particle is a story verb only with it.
      {"Omar solves 2x + 3 = 11. What is x?", nullptr},
      {"Omar works out 2x + 3 = 11. What is x?", nullptr},
      {"Omar works 2x + 3 = 11. What is x?", "word_unknown"},
      {"Omar out 2x + 3 = 11. What is x?", "word_unknown"},
      // A story has one subject: two names that open sentences are two
      // people, and neither is passed over; the same name twice is one.
      {"Tom invests $5000. Ann invests at 5% interest compounded quarterly for 6 years." + in_account, "word_unknown"},
      // "all" is read by no rule of the reading: a word that may say how
      // much of something is meant.
      {"Tom invests $5000 at 5% interest compounded quarterly for 6 years. Tom has it all." + in_account,
       "word_unread"},
      // A rate's period is the rate's; after a sum of money it is a sum
      // paid every period, which no reading reads.
      {"$5000 is invested at 5% annually compounded quarterly for 6 years." + in_account, nullptr},
      {"$5000 annually is invested at 5% interest compounded quarterly for 6 years." + in_account,
       "changing_word_beside_value"},
      {"$5000 is invested at 5% interest compounded quarterly for 6 years p.a." + in_account,
       "changing_word_beside_value"},
  };
  for (const Case& c : cases) {
    const AskReport report = read_question_report(student_pack(), c.question);
    if (!c.doubt) {
      EXPECT_EQ(text_member(report.outcome, "outcome"), "SOLVED") << c.question << "\n" << json_write(report.outcome);
      continue;
    }
    EXPECT_EQ(report.outcome.find("answer"), nullptr) << c.question;
    EXPECT_NE(std::find(report.doubts.begin(), report.doubts.end(), c.doubt), report.doubts.end())
        << c.question << "\n"
        << json_write(report.outcome);
  }
}

}  // namespace
}  // namespace qo
