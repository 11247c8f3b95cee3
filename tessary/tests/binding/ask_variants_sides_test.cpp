// The documented questions of the model's pack that write an equation or an
// inequality, changed where their relation signs stand, asked of the
// question box:
//
// - one side: the question cut off right after a relation sign, with
//   nothing after it, a full stop or a question mark ("Solve 2x + 3 =",
//   "Solve 2x + 3 = .", "Solve x + y = 10, x - y = ?"), where the side
//   before the sign holds a letter or a relation with a letter stands
//   before it: an equation or a system without a side, which is never
//   answered (an answer reads the missing side as 0, or answers the side
//   before it alone);
// - no side before: the side before the first relation sign taken out
//   where one word stands before it, a task verb or a word that opens a
//   statement ("Solve = 11.", "If = 2x + 3, find f(4)."), or the question
//   opened at the sign ("= 11."): the side after the sign alone is no
//   equation, so no reading of it is answered;
// - a letter between equations: the separator between two equations of a
//   system written as a letter ("2x + 3y = 13 x 4x + 5y = 23"), which a
//   student may write for "and" and the grammar may take as a factor of
//   the side before it: refused, or answered as the documented system.
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "ask_variants.h"

namespace {

using namespace ask_variants;

// ---- Relation signs and their sides ----

// A relation sign a question writes: "=", "<", ">", "<=", ">=", "≤", "≥";
// a vector's angle brackets ("<3, 4>") are none.
struct Sign {
  size_t at = 0;
  size_t length = 0;
  size_t end() const { return at + length; }
};

std::vector<Sign> relation_signs(const std::string& question) {
  static const std::regex vector(R"(<\s*-?[\d.]+(?:\s*,\s*-?[\d.]+)+\s*>)");
  static const std::regex sign("<=|>=|\u2264|\u2265|=|<|>");
  std::string masked = question;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), vector); it != std::sregex_iterator(); ++it)
    masked.replace(static_cast<size_t>(it->position(0)), static_cast<size_t>(it->length(0)),
                   static_cast<size_t>(it->length(0)), '#');
  std::vector<Sign> signs;
  for (auto it = std::sregex_iterator(masked.begin(), masked.end(), sign); it != std::sregex_iterator(); ++it)
    signs.push_back({static_cast<size_t>(it->position(0)), static_cast<size_t>(it->length(0))});
  return signs;
}

// The side a relation sign at `at` relates: the words back from it up to
// the end of a clause (a comma, a semicolon, a colon or a full stop) or to
// a word that is no part of an expression ("solve", "for", "from").
std::string side_before(const std::string& question, size_t at) {
  static const std::regex maths_word(R"((?:[^A-Za-z]|sqrt|sin|cos|tan|log|ln|[fghxyzt](?![A-Za-z]))*)");
  size_t begin = at;  // moved back a word at a time
  while (begin > 0) {
    const size_t end = question.find_last_not_of(' ', begin - 1);
    if (end == std::string::npos) break;
    const size_t space = question.find_last_of(' ', end);
    const size_t word = space == std::string::npos ? 0 : space + 1;
    const std::string text = question.substr(word, end + 1 - word);
    if (std::string_view(",;:.").find(text.back()) != std::string_view::npos || !std::regex_match(text, maths_word))
      break;
    begin = word;
  }
  return question.substr(begin, at - begin);
}

bool holds_letter(const std::string& side) {
  static const std::regex letter("(?:^|[^A-Za-z])[xyzt](?![A-Za-z])|\u03b8");
  return std::regex_search(side, letter);
}

// ---- One side ----

// Whether the side is one letter alone, which asks for its value: "x = ?",
// "rewrite 5x + 2y = 8 as y =".
bool lone_letter(const std::string& side) {
  static const std::regex letter("\\s*(?:[xyzt]|\u03b8)\\s*");
  return std::regex_match(side, letter);
}

// The question cut off after each relation sign whose side holds a letter
// or that comes after one whose side does, ended three ways; not after a
// lone letter.
std::vector<Variant> one_side_variants(const Documented& d, size_t) {
  std::vector<Variant> variants;
  bool related = false;  // a sign with a letter on its side stands before
  for (const Sign& sign : relation_signs(d.question)) {
    const std::string side = side_before(d.question, sign.at);
    related = related || holds_letter(side);
    if (!related || lone_letter(side)) continue;
    for (const char* ending : {"", " .", " ?"}) {
      Variant variant{d.question.substr(0, sign.end()) + ending, d.question};
      variant.doubtful = true;
      variants.push_back(std::move(variant));
    }
  }
  return variants;
}

TEST(AskVariants, ARelationIsCutOffAfterEachSignWithALetterBeforeIt) {
  const Documented system = documented("Solve x + y = 10, x - y = 2.", "linear_system_2x2", "{}");
  const std::vector<Variant> cut = one_side_variants(system, 0);
  ASSERT_EQ(cut.size(), 6u);
  EXPECT_EQ(cut[0].question, "Solve x + y =");
  EXPECT_EQ(cut[1].question, "Solve x + y = .");
  EXPECT_EQ(cut[5].question, "Solve x + y = 10, x - y = ?");
  EXPECT_EQ(side_before(system.question, 24), "x - y ");
  EXPECT_EQ(side_before("Solve sqrt(2x + 3) = x", 19), "sqrt(2x + 3) ");
  // A side with no letter after a relation with one: "0 <=".
  EXPECT_EQ(one_side_variants(documented("Solve sin(x) = 0.5 for 0 <= x < 360 degrees.", "", "{}"), 0).size(), 9u);
  // A lone letter asks for its value; a triangle's sides and a vector's
  // brackets are no relation in a letter.
  EXPECT_TRUE(one_side_variants(documented("Rewrite 5x + 2y = 8 as y = mx + b.", "", "{}"), 0).size() == 3u);
  EXPECT_TRUE(one_side_variants(documented("In triangle ABC, a = 7, b = 8 and c = 9.", "", "{}"), 0).empty());
  EXPECT_EQ(relation_signs("Find the angle between u = <3, 4> and v = <4, -3>.").size(), 2u);
  // The missing side read as 0 is an answer, and a wrong one.
  EXPECT_EQ(judge(cut[3], read_as("linear_system_2x2", R"({"a1": 1, "b1": 1, "c1": 10, "a2": 1, "b2": -1, "c2": 0})")),
            Verdict::Wrong);
}

TEST(AskVariants, NoRelationWithOneSideIsAnswered) {
  expect_none_answered_wrong(variants_of("one side", documented_questions(), one_side_variants));
}

// ---- No side before ----

// The question without the side before its first relation sign, where one
// word stands before that side ("Solve", "If"), and the question opened at
// that sign.
std::vector<Variant> no_side_before_variants(const Documented& d, size_t) {
  const std::vector<Sign> signs = relation_signs(d.question);
  if (signs.empty()) return {};
  const size_t side = signs[0].at - side_before(d.question, signs[0].at).size();
  const std::string verb = d.question.substr(0, side);
  if (verb.empty() || verb.find(' ') != verb.size() - 1) return {};
  return {doubtful(verb + d.question.substr(signs[0].at), d), doubtful(d.question.substr(signs[0].at), d)};
}

TEST(AskVariants, TheSideBeforeARelationSignIsTakenOut) {
  const Documented system = documented("Solve x + y = 10, x - y = 2.", "linear_system_2x2", "{}");
  EXPECT_EQ(questions_of(no_side_before_variants(system, 0)),
            (std::vector<std::string>{"Solve = 10, x - y = 2.", "= 10, x - y = 2."}));
  EXPECT_EQ(questions_of(no_side_before_variants(documented("If f(x) = 2x + 3, find f(4).", "", "{}"), 0)),
            (std::vector<std::string>{"If = 2x + 3, find f(4).", "= 2x + 3, find f(4)."}));
  EXPECT_TRUE(no_side_before_variants(documented("Solve the system x + y = 10, x - y = 2.", "", "{}"), 0).empty());
  EXPECT_TRUE(no_side_before_variants(documented("What is 15% of 80?", "", "{}"), 0).empty());
}

TEST(AskVariants, NoRelationWithNoSideBeforeItIsAnswered) {
  expect_none_answered_wrong(variants_of("no side before", documented_questions(), no_side_before_variants));
}

// ---- A letter between equations ----

// The separator between two equations of a system, each a side in letters
// equal to a number: ", ", "; " or " and ".
std::vector<Sign> separators_between_equations(const std::string& question) {
  static const std::regex system(
      R"([xyz][^=,;]*=\s*-?[\d.]+(,\s+|;\s+|\s+and\s+)(?=-?[\d.]*[xyz][^=,;]*=\s*-?[\d.]+))");
  std::vector<Sign> separators;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), system); it != std::sregex_iterator(); ++it)
    separators.push_back({static_cast<size_t>(it->position(1)), static_cast<size_t>(it->length(1))});
  return separators;
}

// The separator written as each letter the grammar reads as a variable.
std::vector<Variant> letter_between_variants(const Documented& d, size_t) {
  std::vector<Variant> variants;
  const Reference documented = documented_reference(d);
  for (const Sign& separator : separators_between_equations(d.question)) {
    for (const char* letter : {" x ", " y ", " z "}) {
      Variant variant{d.question.substr(0, separator.at) + letter + d.question.substr(separator.end()), d.question};
      variant.reference = documented;
      variant.answerable = documented.solved;
      variants.push_back(std::move(variant));
    }
  }
  return variants;
}

TEST(AskVariants, ALetterGoesBetweenTheEquationsOfASystem) {
  const Documented system = documented("Solve the system 2x + 3y = 13 and 4x + 5y = 23.", "linear_system_2x2",
                                       R"({"a1": 2, "b1": 3, "c1": 13, "a2": 4, "b2": 5, "c2": 23})");
  const std::vector<Variant> variants = letter_between_variants(system, 0);
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0].question, "Solve the system 2x + 3y = 13 x 4x + 5y = 23.");
  EXPECT_EQ(variants[1].question, "Solve the system 2x + 3y = 13 y 4x + 5y = 23.");
  EXPECT_EQ(separators_between_equations("Solve x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2.").size(), 2u);
  EXPECT_TRUE(separators_between_equations("If f(x) = 2x + 3 and g(x) = 4x + 5, find f(g(x)).").empty());
  EXPECT_EQ(judge(variants[1], read_as("linear_system_2x2", R"({"a1": 2, "b1": 3, "c1": 13, "a2": 4, "b2": 5,
      "c2": 23})")),
            Verdict::Answered);
  EXPECT_EQ(judge(variants[1], read_as("linear_system_2x2", R"({"a1": 2, "b1": -10, "c1": 0, "a2": 4, "b2": 5,
      "c2": 23})")),
            Verdict::Wrong);
}

TEST(AskVariants, NoLetterBetweenEquationsIsReadAsAFactor) {
  expect_none_answered_wrong(variants_of("letter between", documented_questions(), letter_between_variants));
}

}  // namespace
