// Questions in words over the embedded pack: every documented question,
// asked exactly as documented, and every check question of each, must give
// its documented outcome and, when solved, its capability and inputs. A
// native capability can only be run once the model's dispatcher answers it;
// until then its outcome is not checked, its reading still is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "askread.h"
#include "embed.h"
#include "json.h"
#include "pack.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace {

std::shared_ptr<const qo::Pack> embedded_pack() {
  static const std::shared_ptr<const qo::Pack> pack = [] {
    auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
    EXPECT_TRUE(loaded.has_value()) << loaded.error();
    return std::make_shared<const qo::Pack>(loaded ? std::move(*loaded) : qo::Pack{});
  }();
  return pack;
}

std::string text_member(const qo::Json& object, std::string_view name) {
  const std::string* text = object.find_string(name);
  return text ? *text : std::string();
}

bool runnable(const qo::Pack& pack, const std::string& key) {
  const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, key);
  return procedure && (!procedure->native || pack.native);
}

// What is wrong with the outcome of `question` against its documented values;
// empty when nothing is.
std::string fault(const qo::Pack& pack, const std::string& question, const std::string& expected, const std::string& key,
                  const qo::Json* documented) {
  const qo::Json outcome = qo::read_question(embedded_pack(), question);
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

TEST(AskPack, EveryDocumentedQuestionGivesItsOutcome) {
  const qo::Pack& pack = *embedded_pack();
  size_t asked = 0;
  for (const qo::Json& form : pack.forms) {
    const std::string question = text_member(form, "q");
    ++asked;
    if (ambiguous_in_data(question)) {
      EXPECT_EQ(text_member(qo::read_question(embedded_pack(), question), "outcome"), "AMBIGUOUS") << question;
      continue;
    }
    std::string f = fault(pack, question, text_member(form, "outcome"), text_member(form, "key"), form.find("inputs"));
    EXPECT_EQ(f, "");
  }
  EXPECT_EQ(asked, 337u);
}

// A check question changes one value of its form. Where the form reads that
// value, the check must give its documented reading; where the value is
// written in a way a documented form does not read (across a sign, derived
// from the text, one element of a point pair), the question is read by the
// capabilities, which may decline, but never answer it with other values.
TEST(AskPack, CheckQuestionsGiveTheirReadingOrNoAnswer) {
  const qo::Pack& pack = *embedded_pack();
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
      const qo::Json outcome = qo::read_question(embedded_pack(), question);
      EXPECT_NE(text_member(outcome, "outcome"), "SOLVED") << question << "\n" << qo::json_write(outcome);
    }
  }
  EXPECT_EQ(read + declined, 477u);
  EXPECT_GE(read, 430u);
}

}  // namespace
