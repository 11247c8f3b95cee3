// Numbers of 400 digits in every place a number can stand in a question,
// asked of the model's pack and of the relation test model: each question
// gets an outcome with its code and a message, and none is solved from a
// number other than the one written. Most of these numbers have no double:
// one too large would be infinite and one too small zero, so a question
// holding one may not be solved; 400 zeros are 0, and 400 zeros before ".1"
// are 0.1.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "binding/model.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relations_pack.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;

struct NumberShape {
  std::string name;
  std::string text;
  bool is_double;  // whether the nearest double is the value written
};

std::vector<NumberShape> long_numbers() {
  std::string digits;
  for (int i = 0; i < 40; ++i) digits += "1234567890";
  return {
      {"400 digits", digits, false},
      {"1 and 400 zeros", "1" + std::string(400, '0'), false},
      {"400 zeros", std::string(400, '0'), true},
      {"400 nines", std::string(400, '9'), false},
      {"a fraction of 400 digits", "0." + std::string(399, '0') + "1", false},
      {"a 400-digit exponent", "1e" + std::string(400, '1'), false},
      {"a 400-digit negative exponent", "1e-" + std::string(400, '1'), false},
      {"400 zeros, a point and a 1", std::string(400, '0') + ".1", true},
  };
}

// Documented questions with one number replaced by "#".
constexpr std::string_view kPlaces[] = {
    // A logarithm's base written into its word, and its argument.
    "Find log_#(81).",
    "what is log_# of 8",
    "Evaluate log base # of 32.",
    "Evaluate log base 2 of #.",
    // Exponents.
    "Solve 2^(3x - 1) = #.",
    "Use De Moivre's theorem to compute (1 + i)^#.",
    "Factor x^# - 9.",
    "Solve x^# = 12.",
    // Before a unit, a percent sign or word, degrees.
    "What is #% of 80?",
    "What is 15% of #?",
    "What is # percent of 80?",
    "Convert # degrees to radians.",
    "Convert the polar point (4, # degrees) to rectangular coordinates.",
    "A # kg object moves at 4 m/s. What is its kinetic energy?",
    "A 3 kg object moves at # m/s. What is its kinetic energy?",
    "A spring with k = # N/m stores 4 J. What is its extension?",
    "A cart starts at 2 m/s and accelerates at # m/s^2 for 4 s. What is its final speed?",
    "How much heat warms 2 kg of water by # K?",
    // Lists and pairs.
    "Find the distance between (#, 2) and (4, 6).",
    "Find the distance between the points (1, 2, 3) and (4, #, 6) in space.",
    "Find the mean of [1, #, 3].",
    // Assignments, fractions, ordinals, equations.
    "Solve the quadratic with a = #, b = -5, c = 6.",
    "Compute #/4 + 5/6.",
    "Compute 3/4 + 5/#.",
    "Find the #th term of the arithmetic sequence with a1 = 5 and d = 3.",
    "Solve #x - 4 = 6.",
    "Solve 2x - 4 = #.",
    "Round 3.14159 to # decimal places.",
    "Round # to 2 decimal places.",
    "Compute C(#, 3).",
    // Matrix entries.
    "Find the determinant of [[#, 2], [3, 4]].",
    "Find the determinant of the matrix with rows (#, 8) and (4, 6).",
};

std::string with_number(std::string_view place, const std::string& number) {
  std::string question(place);
  question.replace(question.find('#'), 1, number);
  return question;
}

TEST(AskLongNumber, EveryPlaceGetsAnOutcomeAndNoneIsSolvedFromAnotherNumber) {
  const std::shared_ptr<const qo::Pack> packs[] = {model_pack(), qo::relations_pack()};
  const std::set<std::string> outcomes = {"SOLVED",       "NEEDS_INPUT", "INVALID_INPUT",      "INTERNAL_ERROR",
                                          "OUT_OF_SCOPE", "AMBIGUOUS",   "UNRECOGNIZED_FORMAT"};
  for (const NumberShape& number : long_numbers()) {
    for (std::string_view place : kPlaces) {
      const std::string question = with_number(place, number.text);
      for (const auto& pack : packs) {
        SCOPED_TRACE(number.name + " in \"" + std::string(place) + "\" of " + pack->model);
        const qo::Json outcome = qo::read_question(pack, question);
        const std::string code = text_member(outcome, "outcome");
        EXPECT_TRUE(outcomes.contains(code)) << qo::json_write(outcome);
        EXPECT_NE(text_member(outcome, "message"), "");
        if (!number.is_double) {
          EXPECT_NE(code, "SOLVED") << qo::json_write(outcome);
        }
      }
    }
  }
}

}  // namespace
