// The documented questions of the model's pack with a student's chat put
// into them ("u", "ur", "b4", "sum1"), asked of the question box. Such a
// word is talk only before the question's first value, with a verb after
// it that sets the task: "can u solve 2x + 3 = 11", "sum1 pls help: what is
// 15% of 80?". Two kinds of change:
//
// - talk where it is no talk: right after a stated number ("15% u of 80"),
//   inside a written equation ("2x + 3 = u 11", "2x u + 3 = 11") or after
//   the last value ("Solve 2x + 3 = 11 ur."): no reading knows the word
//   there, so any answer is wrong;
// - talk before the task ("can u ", "how do u ", "sum1 pls help: ", "b4
//   class can u "): the question asks what the documented one asks, and is
//   answered as it is or refused, never answered otherwise.
//
// A word the lexicon knows that names nothing, a word of politeness or a
// stop word ("pls", "kindly", "the"), is put into the equation a question
// solves the same ways as talk is ("2x pls + 3 = 11", "2x + 3 = kindly
// 11"), and into a bracket in place of its sign ("(x pls 4)(x - 9)"): the
// grammar would read the pieces on its two sides apart, so any answer is
// wrong.
//
// Each kind asks a few of a question's variants in turn, the words and
// the openings taken in turn across the questions (ask_variants.h judges
// each answer).
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "ask_variants.h"
#include "qo/base/json.h"

namespace {

using namespace ask_variants;

const char* const kTalkWords[] = {"u", "ur", "b4", "sum1"};

const char* const kOpenings[] = {"can u ", "how do u ", "sum1 pls help: ", "b4 class can u "};

const char* const kWordsNamingNothing[] = {"pls", "kindly", "the", "thx", "please"};

constexpr size_t kAfterNumbersPerQuestion = 2;

std::string talk_word(size_t turn) { return kTalkWords[turn % std::size(kTalkWords)]; }

std::string inserted(const std::string& question, size_t at, const std::string& text) {
  return question.substr(0, at) + text + question.substr(at);
}

// ---- Talk where it is no talk ----

// A word of talk right after each stated number, the words in turn.
std::vector<Variant> talk_after_numbers(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question))
    variants.push_back(doubtful(inserted(d.question, number.token_end(), " " + talk_word(i++)), d));
  return variants;
}

// A word inside the equation a question solves: the first word after the
// first chunk of its left side, the second before its right side.
std::vector<Variant> words_in_equation(const Documented& d, const std::string& first, const std::string& second) {
  std::vector<Variant> variants;
  const std::optional<Equation> equation = solved_equation(d.question);
  if (!equation) return variants;
  const size_t space = equation->lhs.find(' ');
  if (space != std::string::npos && space + 1 < equation->lhs.size())
    variants.push_back(doubtful(inserted(d.question, equation->lhs_at + space, " " + first), d));
  const size_t rhs = d.question.find_first_not_of(' ', equation->rhs_at);
  if (rhs != std::string::npos) variants.push_back(doubtful(inserted(d.question, rhs, second + " "), d));
  return variants;
}

// A word of talk inside the equation a question solves.
std::vector<Variant> talk_in_equation(const Documented& d, size_t turn) {
  return words_in_equation(d, talk_word(turn), talk_word(turn + 1));
}

// A word of talk after the last value, before the final mark.
std::vector<Variant> talk_at_the_end(const Documented& d, size_t turn) {
  return {doubtful(without_final_mark(d.question) + " " + talk_word(turn) + final_mark(d.question), d)};
}

// ---- Words that name nothing inside an expression ----

std::string word_naming_nothing(size_t turn) { return kWordsNamingNothing[turn % std::size(kWordsNamingNothing)]; }

// A word that names nothing inside the equation a question solves.
std::vector<Variant> known_word_in_equation(const Documented& d, size_t turn) {
  return words_in_equation(d, word_naming_nothing(turn), word_naming_nothing(turn + 1));
}

// A word that names nothing in place of the sign of the first bracket that
// adds or subtracts two terms: "(x + 4)" becomes "(x pls 4)".
std::vector<Variant> known_word_for_sign(const Documented& d, size_t turn) {
  static const std::regex signed_bracket(R"(\([^()\s]+( [+-] )[^()\s]+\))");
  std::smatch m;
  if (!std::regex_search(d.question, m, signed_bracket)) return {};
  const size_t sign = static_cast<size_t>(m.position(1));
  return {doubtful(d.question.substr(0, sign) + " " + word_naming_nothing(turn) + " " +
                       d.question.substr(sign + static_cast<size_t>(m.length(1))),
                   d)};
}

// ---- Talk before the task ----

// The question after an opening of talk, its first letter in lower case.
// It asks what the documented question asks: where that is an equation,
// the answer's roots must satisfy it, else its values must be the
// documented run's.
std::vector<Variant> talk_before_task(const Documented& d, size_t turn) {
  std::string question = d.question;
  if (!question.empty() && question[0] >= 'A' && question[0] <= 'Z') question[0] = static_cast<char>(question[0] + 32);
  Variant variant{kOpenings[turn % std::size(kOpenings)] + question, d.question};
  variant.reference = documented_reference(d);
  variant.answerable = variant.reference->solved;
  variant.equation = solved_equation(d.question);
  return {std::move(variant)};
}

// ---- The generators and the judge on small cases ----

// Talk goes after each number, into the equation on both sides of its
// sign and after the last value; any answer to such a question is wrong.
TEST(AskVariants, TalkGoesWhereItIsNoTalk) {
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  EXPECT_EQ(questions_of(talk_after_numbers(linear, 0)),
            (std::vector<std::string>{"Solve 2x + 3 u = 11.", "Solve 2x + 3 = 11 ur."}));
  EXPECT_EQ(questions_of(talk_in_equation(linear, 0)),
            (std::vector<std::string>{"Solve 2x u + 3 = 11.", "Solve 2x + 3 = ur 11."}));
  EXPECT_EQ(questions_of(talk_at_the_end(linear, 2)), (std::vector<std::string>{"Solve 2x + 3 = 11 b4."}));
  const Variant stray = talk_at_the_end(linear, 0)[0];
  EXPECT_EQ(judge(stray, read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Wrong);
  EXPECT_EQ(judge(stray, parsed_json(R"({"outcome": "NEEDS_INPUT"})")), Verdict::Refused);
}

// A word that names nothing goes into the equation as talk does, and into
// a bracket in place of its sign; any answer is wrong.
TEST(AskVariants, AWordNamingNothingGoesInsideTheExpression) {
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  EXPECT_EQ(questions_of(known_word_in_equation(linear, 0)),
            (std::vector<std::string>{"Solve 2x pls + 3 = 11.", "Solve 2x + 3 = kindly 11."}));
  const Documented product = documented("Expand (x + 4)(x - 9).", "binomial_product", R"({"a": 4, "b": -9})");
  const std::vector<Variant> cut = known_word_for_sign(product, 2);
  EXPECT_EQ(questions_of(cut), (std::vector<std::string>{"Expand (x the 4)(x - 9)."}));
  EXPECT_EQ(judge(cut[0], read_as("binomial_product", R"({"a": 4, "b": -9})")), Verdict::Wrong);
  EXPECT_TRUE(known_word_for_sign(documented("Solve 2x + 3 = 11.", "", "{}"), 0).empty());
}

// Before the task talk asks what the documented question asks: its
// answer is right, another one wrong.
TEST(AskVariants, TalkBeforeTheTaskAsksWhatTheQuestionAsks) {
  const Documented percent = documented("What is 15% of 80?", "percent_of_number", R"({"p": 15, "x": 80})");
  const std::vector<Variant> opened = talk_before_task(percent, 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].question, "sum1 pls help: what is 15% of 80?");
  EXPECT_EQ(judge(opened[0], read_as("percent_of_number", R"({"p": 15, "x": 80})")), Verdict::Answered);
  EXPECT_EQ(judge(opened[0], read_as("percent_of_number", R"({"p": 15, "x": 8})")), Verdict::Wrong);
}

// ---- Every documented question changed ----

TEST(AskVariants, NoTalkWhereItIsNoTalkIsPassedOver) {
  VariantsByKind kinds = variants_of("talk by numbers", documented_questions(), [](const Documented& d, size_t turn) {
    return taken_in_turn<Variant>(talk_after_numbers(d, turn), turn, kAfterNumbersPerQuestion);
  });
  kinds.merge(variants_of("talk in equations", documented_questions(), talk_in_equation));
  kinds.merge(variants_of("talk at the end", documented_questions(), talk_at_the_end));
  expect_none_answered_wrong(kinds);
}

TEST(AskVariants, NoWordNamingNothingInsideAnExpressionIsPassedOver) {
  VariantsByKind kinds = variants_of("words in equation", documented_questions(), known_word_in_equation);
  kinds.merge(variants_of("words for a sign", documented_questions(), known_word_for_sign));
  expect_none_answered_wrong(kinds);
}

TEST(AskVariants, NoTalkBeforeTheTaskChangesTheAnswer) {
  expect_none_answered_wrong(variants_of("talk before task", documented_questions(), talk_before_task));
}

}  // namespace
