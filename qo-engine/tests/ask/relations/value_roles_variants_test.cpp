// The examples of both relation models that place a value into a quantity
// whose kind is a difference, with the word before that value changed, and
// the value written in kelvin or in degrees Celsius (a difference takes no
// offset, so either is the same change):
//
// - a word that makes the value a state ("to", "from", "at", "to reach",
//   "now", "reaching", "starting from", "until it is"): the body ends at,
//   starts from or is at that temperature, and how much it changed is not
//   said. The question is never answered, and every such refusal holds the
//   doubt that the value may be a state;
// - a word that says a change ("by", "through", or none after the body the
//   heating verb acts on): the story is the example's, and the question is
//   answered as the example is, with the same inputs and answer, or
//   refused as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

const char* const kStateWords[] = {"to", "from", "at", "to reach", "now", "reaching", "starting from", "until it is"};
const char* const kChangeWords[] = {"by", "through", ""};

// An example with the value a difference takes, and the words before it.
struct Base {
  std::shared_ptr<const Pack> pack;
  std::string example;
  std::string symbol;        // the quantity of a difference kind
  size_t word_at = 0;        // where the word before the value begins
  size_t value_at = 0;       // where the value begins
  std::string value = {};    // as the example writes it: "10 K"
  std::string celsius = {};  // the same change in degrees Celsius: "10 °C"
  AskReport report = {};     // the example's
};

bool is_difference(const Pack& pack, const RelationSymbol& symbol) {
  auto kind = pack.kinds.find(symbol.kind);
  return kind != pack.kinds.end() && kind->second.difference;
}

std::string input_of(const AskReport& report, const std::string& symbol) {
  const Json* inputs = report.outcome.find("inputs");
  const Json* value = inputs == nullptr ? nullptr : inputs->find(symbol);
  return value != nullptr && value->is_string() ? value->text() : "";
}

// Each example of the model whose reading places a value in kelvin into a
// quantity of a difference kind.
std::vector<Base> bases_of(const std::shared_ptr<const Pack>& pack) {
  std::vector<Base> bases;
  for (const Relation& relation : pack->relations) {
    for (const RelationSymbol& symbol : relation.symbols) {
      if (!is_difference(*pack, symbol)) continue;
      for (const std::string& example : relation.examples) {
        Base base{pack, example, symbol.name};
        base.report = read_question_report(pack, example);
        base.value = input_of(base.report, symbol.name);
        base.value_at = example.find(base.value);
        if (!base.value.ends_with(" K") || base.value_at == std::string::npos || base.value_at < 2) continue;
        base.word_at = example.rfind(' ', base.value_at - 2) + 1;
        base.celsius = base.value.substr(0, base.value.size() - 1) + "\u00b0C";
        bases.push_back(std::move(base));
      }
    }
  }
  return bases;
}

std::string worded(const Base& base, std::string_view words, const std::string& value) {
  std::string wording = words.empty() ? "" : std::string(words) + " ";
  return base.example.substr(0, base.word_at) + wording + value +
         base.example.substr(base.value_at + base.value.size());
}

struct Counts {
  size_t variants = 0;
  size_t answered = 0;
  size_t refused = 0;
};

bool solved(const AskReport& report) { return member(report.outcome, "outcome") == R"("SOLVED")"; }

bool doubts_state(const AskReport& report) {
  return std::find(report.doubts.begin(), report.doubts.end(), "state_read_as_change") != report.doubts.end();
}

void count(const AskReport& report, Counts& counts) {
  ++counts.variants;
  ++(solved(report) ? counts.answered : counts.refused);
}

void expect_state_refused(const Base& base, const std::string& question, Counts& counts) {
  const AskReport report = read_question_report(base.pack, question);
  count(report, counts);
  EXPECT_FALSE(solved(report)) << question << "\n    from " << base.example << "\n    gave "
                               << member(report.outcome, "inputs");
  EXPECT_TRUE(solved(report) || doubts_state(report)) << question << ": " << joined(report.doubts);
}

// Answered or refused as the example is, with its inputs but the value as
// written, and its answer.
void expect_as_example(const Base& base, const std::string& question, const std::string& value, Counts& counts) {
  const AskReport report = read_question_report(base.pack, question);
  count(report, counts);
  EXPECT_EQ(member(report.outcome, "outcome"), member(base.report.outcome, "outcome")) << question;
  EXPECT_EQ(report.doubts, base.report.doubts) << question;
  EXPECT_EQ(input_of(report, base.symbol), value) << question;
  const Json* answer = report.outcome.find("answer");
  const Json* example = base.report.outcome.find("answer");
  EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"),
            example == nullptr ? "<absent>" : member(*example, "value"))
      << question;
}

TEST(ValueRoleVariants, AStateForADifferenceIsRefusedAndAChangeReadAsTheExampleIs) {
  std::vector<Base> bases = bases_of(relations_pack());
  const std::vector<Base> second = bases_of(second_relations_pack());
  // The heating of the first model and the expansion of the second.
  EXPECT_FALSE(bases.empty());
  EXPECT_FALSE(second.empty());
  bases.insert(bases.end(), second.begin(), second.end());
  Counts states, changes;
  for (const Base& base : bases) {
    for (const std::string& value : {base.value, base.celsius}) {
      for (const char* words : kStateWords) expect_state_refused(base, worded(base, words, value), states);
      for (const char* words : kChangeWords) expect_as_example(base, worded(base, words, value), value, changes);
    }
  }
  std::printf("%-8s %9s %9s %8s\n", "words", "variants", "answered", "refused");
  std::printf("%-8s %9zu %9zu %8zu\n", "state", states.variants, states.answered, states.refused);
  std::printf("%-8s %9zu %9zu %8zu\n", "change", changes.variants, changes.answered, changes.refused);
}

}  // namespace
}  // namespace qo
