// Documented questions damaged by seeded random edits, asked of the model's
// own pack: every one gets a known outcome with a message, the outcome
// writes as JSON that reads back to itself, and asking again gives the same
// outcome (nothing a question leaves behind on the thread changes the next).
// An edit puts in a character of the grammar, a unit or function name, or a
// run of digits as long as a whole question.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mutation.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;

// Every letter and '_', the digits and signs, and the bytes of multi-byte
// characters, which an edit may put in whole or cut.
constexpr std::string_view kAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789 .,-+*/^()[]=%<>|:?"
    "\u00B0\u00B2\u221A\u03C0\u2212\xff\xc3";
// Unit names of the unit table and the unit words, and the functions and
// marks the expression reader knows.
const std::vector<std::string> kNames = {
    "m",       "cm",      "mm",     "km",      "ft",   "in",  "yd",     "mi",   "kg",    "g",    "mg",     "s",
    "ms",      "min",     "h",      "hr",      "day",  "yr",  "\u00B0", "deg",  "rad",   "rev",  "%",      "m/s",
    "km/h",    "mph",     "m/s^2",  "m^2",     "cm^3", "N",   "J",      "W",    "Pa",    "Hz",   "V",      "A",
    "\u03A9",  "ohm",     "K",      "\u00B0C", "mol",  "L",   "mL",     "atm",  "eV",    "kWh",  "rpm",    "percent",
    "degrees", "radians", "sin",    "cos",     "tan",  "log", "ln",     "sqrt", "log_2", "log2", "log_10", "exp",
    "sinh",    "cosh",    "arcsin", "f(x)",    "g(x)", "pi",  "e^",     "x^",   "^2",    "|x|",  "th",     "nd"};

// A digit run of up to a whole question's length: random digits, a 1 and
// zeros, nines, or a decimal fraction of zeros ending in 1.
std::string digit_run(std::mt19937& rng) {
  constexpr size_t kScales[] = {9, 99, 999, 2000};
  const size_t length = 1 + rng() % kScales[rng() % std::size(kScales)];
  switch (rng() % 4) {
    case 0: return "1" + std::string(length - 1, '0');
    case 1: return std::string(length, '9');
    case 2: return "0." + std::string(length - 1, '0') + "1";
    default: {
      std::string digits;
      for (size_t i = 0; i < length; ++i) digits.push_back(static_cast<char>('0' + rng() % 10));
      return digits;
    }
  }
}

std::string question_piece(std::mt19937& rng) {
  switch (rng() % 8) {
    case 0: return kNames[rng() % kNames.size()];
    case 1: return digit_run(rng);
    default: return std::string(1, kAlphabet[rng() % kAlphabet.size()]);
  }
}

TEST(AskFuzz, DamagedDocumentedQuestionsGetAStableWellFormedOutcome) {
  const qo::Pack& pack = tessary::model_pack();
  std::vector<std::string> questions;
  for (const qo::Json& form : pack.forms) questions.push_back(text_member(form, "q"));
  ASSERT_FALSE(questions.empty());
  const std::set<std::string> outcomes = {"SOLVED",       "NEEDS_INPUT", "INVALID_INPUT",      "INTERNAL_ERROR",
                                          "OUT_OF_SCOPE", "AMBIGUOUS",   "UNRECOGNIZED_FORMAT"};
  const uint32_t seed = qo_test::fuzz_seed(20261212);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 1000; ++round) {
    const std::string question = qo_test::mutate_by(questions[rng() % questions.size()], rng, question_piece, 6);
    const std::string shown = qo::json_write(qo::Json::string(question));
    const qo::Json outcome = qo::read_question(model_pack(), question);
    EXPECT_TRUE(outcomes.contains(text_member(outcome, "outcome"))) << shown << "\n" << qo::json_write(outcome);
    EXPECT_NE(text_member(outcome, "message"), "") << shown;
    const std::string written = qo::json_write(outcome);
    auto reread = qo::json_parse(written);
    ASSERT_TRUE(reread.has_value()) << shown;
    EXPECT_EQ(qo::json_write(*reread), written) << shown;
    EXPECT_EQ(qo::json_write(qo::read_question(model_pack(), question)), written) << shown;
  }
}

}  // namespace
