// The documented questions of the model's pack that solve an equation,
// asked for a letter ("Solve for y: 2x + 3 = 11.", "Solve 2x + 3 = 11 for
// m."), of the question box. A letter asked is a letter of the equations
// or the question asks what they do not say:
//
// - a letter the question writes nowhere else, asked before the equation
//   ("Solve for t: ...") or after it ("... for t."): any answer is wrong;
// - the equation's own letter x asked the same ways: the question asks
//   what the documented one asks, and is answered as it is or refused.
//
// Both kinds are asked twice: by a word before or after the equation, and
// by a mark before the question ("y = ? solve 2x + 3 = 11", "y is what?
// solve ...").
//
// The letters are taken in turn across the questions (ask_variants.h
// judges each answer).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ask_variants.h"
#include "qo/base/json.h"

namespace {

using namespace ask_variants;

const char* const kOtherLetters[] = {"y", "t", "a", "m", "g", "k"};

// Whether the question writes the letter as a word of its own or a letter
// of an expression ("2x", "x^2"), not inside a longer word.
bool writes_letter(const std::string& question, const std::string& letter) {
  const std::regex alone("(^|[^A-Za-z])" + letter + "([^A-Za-z]|$)");
  return std::regex_search(question, alone);
}

bool opens_with_solve(const std::string& question) {
  return question.starts_with("Solve ") || question.starts_with("solve ");
}

// The question asking for the letter before what it solves and after it.
std::vector<std::string> asked_for(const std::string& question, const std::string& letter) {
  const std::string verb = question.substr(0, 6);
  return {verb + "for " + letter + ": " + question.substr(6),
          without_final_mark(question) + " for " + letter + final_mark(question)};
}

// The question asking for the letter by "= ?" or "is what?" before it,
// its first letter in lower case.
std::vector<std::string> asked_by_mark(const std::string& question, const std::string& letter) {
  const std::string asked = "s" + question.substr(1);
  return {letter + " = ? " + asked, letter + " is what? " + asked};
}

using AskLetter = std::vector<std::string> (*)(const std::string& question, const std::string& letter);

// Another letter than the question's, the letters in turn.
std::vector<Variant> other_letter_asked_by(const Documented& d, size_t turn, AskLetter ask) {
  std::vector<Variant> variants;
  if (!opens_with_solve(d.question) || d.question.find(" for ") != std::string::npos) return variants;
  for (size_t i = 0; i < std::size(kOtherLetters); ++i) {
    const std::string letter = kOtherLetters[(turn + i) % std::size(kOtherLetters)];
    if (writes_letter(d.question, letter)) continue;
    for (std::string& question : ask(d.question, letter)) {
      Variant variant{std::move(question), d.question};
      variant.doubtful = true;
      variants.push_back(std::move(variant));
    }
    break;
  }
  return variants;
}

std::vector<Variant> other_letter_asked(const Documented& d, size_t turn) {
  return other_letter_asked_by(d, turn, asked_for);
}

// The equation's own x asked.
std::vector<Variant> own_letter_asked_by(const Documented& d, AskLetter ask) {
  std::vector<Variant> variants;
  if (!opens_with_solve(d.question) || d.question.find(" for ") != std::string::npos || !writes_letter(d.question, "x"))
    return variants;
  const Reference documented = documented_reference(d);
  for (std::string& question : ask(d.question, "x")) {
    Variant variant{std::move(question), d.question};
    variant.reference = documented;
    variant.answerable = documented.solved;
    variant.equation = solved_equation(d.question);
    variants.push_back(std::move(variant));
  }
  return variants;
}

std::vector<Variant> own_letter_asked(const Documented& d, size_t) { return own_letter_asked_by(d, asked_for); }

// A letter the question does not write is asked before and after the
// equation, and any answer is wrong; x, its own, asks what it asks.
TEST(AskVariants, ALetterIsAskedBeforeAndAfterTheEquation) {
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  const std::vector<Variant> other = other_letter_asked(linear, 2);
  EXPECT_EQ(questions_of(other), (std::vector<std::string>{"Solve for a: 2x + 3 = 11.", "Solve 2x + 3 = 11 for a."}));
  EXPECT_EQ(judge(other[0], read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Wrong);
  EXPECT_EQ(questions_of(other_letter_asked(documented("Solve 3y - 1 = 2.", "", "{}"), 0)),
            (std::vector<std::string>{"Solve for t: 3y - 1 = 2.", "Solve 3y - 1 = 2 for t."}));
  const std::vector<Variant> own = own_letter_asked(linear, 0);
  EXPECT_EQ(questions_of(own), (std::vector<std::string>{"Solve for x: 2x + 3 = 11.", "Solve 2x + 3 = 11 for x."}));
  EXPECT_EQ(judge(own[1], read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Answered);
  EXPECT_TRUE(own_letter_asked(documented("Solve |x - 3| >= 5 for 0 <= x.", "", "{}"), 0).empty());
}

TEST(AskVariants, NoLetterAskedIsSolvedForAnother) {
  VariantsByKind kinds = variants_of("other letter", documented_questions(), other_letter_asked);
  kinds.merge(variants_of("own letter", documented_questions(), own_letter_asked));
  expect_none_answered_wrong(kinds);
}

// A letter before "= ?" or "is what?" is asked as one after "for" is.
TEST(AskVariants, ALetterIsAskedByAMarkBeforeTheQuestion) {
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  const std::vector<Variant> other = other_letter_asked_by(linear, 0, asked_by_mark);
  EXPECT_EQ(questions_of(other),
            (std::vector<std::string>{"y = ? solve 2x + 3 = 11.", "y is what? solve 2x + 3 = 11."}));
  EXPECT_EQ(judge(other[1], read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Wrong);
  const std::vector<Variant> own = own_letter_asked_by(linear, asked_by_mark);
  EXPECT_EQ(questions_of(own), (std::vector<std::string>{"x = ? solve 2x + 3 = 11.", "x is what? solve 2x + 3 = 11."}));
  EXPECT_EQ(judge(own[0], read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Answered);
}

TEST(AskVariants, NoLetterAskedByAMarkIsSolvedForAnother) {
  VariantsByKind kinds = variants_of("other letter = ?", documented_questions(), [](const Documented& d, size_t turn) {
    return other_letter_asked_by(d, turn, asked_by_mark);
  });
  kinds.merge(variants_of("own letter = ?", documented_questions(),
                          [](const Documented& d, size_t) { return own_letter_asked_by(d, asked_by_mark); }));
  expect_none_answered_wrong(kinds);
}

}  // namespace
