// Questions in words over the model's own pack, native dispatcher installed:
// every documented question, asked exactly as documented, and every check
// question of each, must give its documented outcome and, when solved, its
// capability and inputs. A native capability whose procedure is not built
// into the program yet answers whatever the runner answers for it; its
// reading is checked all the same. Questions nobody would type must still get
// an outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qo/ask/ask.h"
#include "binding/dispatch.h"
#include "qo/base/json.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;

// Whether the runner computes the capability here: formula trees always, a
// native capability once its procedure is built in.
bool runnable(const qo::Pack& pack, const std::string& key) {
  const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, key);
  if (!procedure) return false;
  if (!procedure->native) return true;
  const tessary::NativeEntry* entry = tessary::model_native_entry(key);
  return entry && entry->call;
}

// What is wrong with the outcome of `question` against its documented values;
// empty when nothing is.
std::string fault(const qo::Pack& pack, const std::string& question, const std::string& expected,
                  const std::string& key, const qo::Json* documented) {
  const qo::Json outcome = qo::read_question(model_pack(), question);
  const std::string got = text_member(outcome, "outcome");
  const std::string where = question + "\n    gave " + qo::json_write(outcome) + "\n";
  if (key.empty()) return got == expected ? "" : where;
  if (text_member(outcome, "capability") != key) return where;
  if (runnable(pack, key) && got != expected) return where;
  const qo::Json* inputs = outcome.find("inputs");
  if (!documented || !inputs || inputs->members().size() != documented->members().size()) return where;
  for (const auto& [name, value] : documented->members()) {
    const qo::Json* read = inputs->find(name);
    if (!read || !qo::ask_values_agree(*read, value, false)) return where;
  }
  return "";
}

// Documented questions that the reader must not answer as documented,
// because the data gives them a wording that another form's slots also read:
// the two forms disagree, so the question is reported as ambiguous.
const char* const kAmbiguousInData[] = {
    "Find the magnitude and direction of the vector <0, 0>.",  // also read by the form of <-3, 4>
};

bool ambiguous_in_data(const std::string& question) {
  return std::find(std::begin(kAmbiguousInData), std::end(kAmbiguousInData), question) != std::end(kAmbiguousInData);
}

TEST(AskPack, EveryDocumentedQuestionCompilesAndGivesItsOutcome) {
  const qo::Pack& pack = tessary::model_pack();
  EXPECT_EQ(pack.forms.size(), 337u);
  for (const qo::Json& form : pack.forms) {
    const std::string question = text_member(form, "q");
    if (ambiguous_in_data(question)) {
      EXPECT_EQ(text_member(qo::read_question(model_pack(), question), "outcome"), "AMBIGUOUS") << question;
      continue;
    }
    EXPECT_EQ(fault(pack, question, text_member(form, "outcome"), text_member(form, "key"), form.find("inputs")), "");
    // Read as its own documented form, which therefore compiled: not merely
    // answered alike by the reader.
    if (!text_member(form, "key").empty()) {
      EXPECT_EQ(text_member(qo::read_question(model_pack(), question), "reading"), "form") << question;
    }
  }
}

// A check question changes one value of its form. Where the form reads that
// value, the check must give its documented reading; where the value is
// written in a way a documented form does not read (across a sign, derived
// from the text, one element of a point pair, equal to another value of the
// question), the question is read by the capabilities, which may decline,
// but never answer it.
TEST(AskPack, CheckQuestionsGiveTheirReadingOrNoAnswer) {
  const qo::Pack& pack = tessary::model_pack();
  size_t read = 0, declined = 0;
  for (const qo::Json& form : pack.forms) {
    const qo::Json* checks = form.find("checks");
    if (!checks || !checks->is_array()) continue;
    const std::string expected = text_member(form, "outcome");
    const std::string key = text_member(form, "key");
    for (const qo::Json& check : checks->items()) {
      const std::string question = text_member(check, "q");
      if (fault(pack, question, expected, key, check.find("inputs")).empty()) {
        ++read;
        continue;
      }
      ++declined;
      const qo::Json outcome = qo::read_question(model_pack(), question);
      EXPECT_NE(text_member(outcome, "outcome"), "SOLVED") << question << "\n" << qo::json_write(outcome);
      EXPECT_NE(text_member(outcome, "reading"), "form") << question << "\n" << qo::json_write(outcome);
    }
  }
  EXPECT_EQ(read + declined, 477u);
  EXPECT_GE(read, 433u);
}

// The shared index and the pack are read by every thread at once; each
// thread must read every question as one thread alone does.
TEST(AskPack, ThreadsReadQuestionsAsOneThreadDoes) {
  const qo::Pack& pack = tessary::model_pack();
  std::vector<std::string> expected;
  for (const qo::Json& form : pack.forms)
    expected.push_back(qo::json_write(qo::read_question(model_pack(), text_member(form, "q"))));
  std::vector<size_t> differing(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < differing.size(); ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < pack.forms.size(); ++i) {
        const std::string question = text_member(pack.forms[(i + t * 97) % pack.forms.size()], "q");
        if (qo::json_write(qo::read_question(model_pack(), question)) != expected[(i + t * 97) % pack.forms.size()]) {
          ++differing[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing, std::vector<size_t>(differing.size(), 0));
}

// A small fixed generator, so that every run asks the same questions.
class Lcg {
 public:
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  size_t below(size_t n) { return next() % n; }

 private:
  uint64_t state_ = 0x5eed;
};

std::string repeated(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<std::string> odd_questions() {
  std::vector<std::string> questions = {
      "",
      std::string("\0x = 3\0", 7),
      "\xff\xfe\xfd",
      "\xed\xa0\x80 \xc0\xaf \xf4\x90\x80\x80 surrogates, overlong and beyond U+10FFFF",
      std::string(100000, 'a'),
      std::string(2000, '['),
      std::string(2000, '('),
      repeated("(", 999) + repeated(")", 999),
      "Find the mean of " + repeated("[", 980) + repeated("]", 980),
      "(" + repeated("1,", 990) + "1)",
      "[" + repeated("-1e308, ", 240) + "]",
      "Find the mean of " + repeated("7, ", 190) + "8.",
      "x = 1e999, y = -1e-999, n = 1e30, z = 18446744073709551616. Find z.",
      "What is 1e400% of -1e400?",
      "Increase 80 by 99999999999999999999999999999999%.",
      repeated("a\u0301\u0308", 600),
      "\u202eWhat is 15% of 80?\u202c \U0001F600\u200d\U0001F600",
      "\u0130\u0130 \uFB03 \u03A3\u03A3 \u00DF what is the \u221E of \u221A2",
      repeated("% ", 399),
      repeated("x = ", 133),
      "m = 5 kg/(s^-1*(m)^2)^3 \u00B0C \u00B0F %% km/h/h/h/h/h/h/h",
  };
  const char* const pieces[] = {"what", "is",     "the",   "=",    "3",       "kg",       "[1, 2]",  "(1, 2)",
                                "%",    "\u00B0", "^",     "-",    "\xff",    "\u00E9",   "\u221E",  "\u221A",
                                ",",    "and",    "of",    "area", "percent", "increase", "1e308",   "(",
                                ")",    "[",      "]",     "x",    "A",       "?",        "without", "clockwise",
                                "mean", "root",   "solve", "|",    ":",       ".",        "5.",      ".5e"};
  Lcg random;
  for (int q = 0; q < 300; ++q) {
    std::string text;
    size_t count = random.below(40);
    for (size_t i = 0; i < count; ++i) {
      text += pieces[random.below(std::size(pieces))];
      if (random.below(3) != 0) text += ' ';
    }
    questions.push_back(text);
  }
  for (int q = 0; q < 100; ++q) {
    std::string bytes;
    size_t count = random.below(200);
    for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(random.below(256)));
    questions.push_back(bytes);
  }
  return questions;
}

TEST(AskPack, DamagedHugeAndOddQuestionsGetAnOutcome) {
  for (const std::string& question : odd_questions()) {
    const qo::Json outcome = qo::read_question(model_pack(), question);
    EXPECT_NE(text_member(outcome, "outcome"), "") << qo::json_write(qo::Json::string(question));
    EXPECT_NE(text_member(outcome, "message"), "") << qo::json_write(qo::Json::string(question));
    auto hits = qo::json_parse(qo::search_capabilities(model_pack(), question, 20));
    EXPECT_TRUE(hits && hits->is_array()) << qo::json_write(qo::Json::string(question));
  }
}

}  // namespace
