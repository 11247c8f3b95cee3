// Each example of the three relation models retold with a second thing that
// holds a value of the dimension of one of the relation's quantities ("beside
// a 7 kg cart", "from a car moving at 7 m/s"), or with one of its values
// moved into another thing's phrase ("A object moves at 4 m/s beside a 3 kg
// cart"). Each variant is refused, or answered with the values the
// example gives its quantities: never with the other thing's value, in a
// given of its own or in one a default would fill.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

// The phrases of a second thing that holds the value "{}", one of each
// shape a value's thing is read in.
const char* const kSecondThings[] = {
    "beside a {} cart", "from a car moving at {}", "with {} across a lamp", "near a cart of {}", "beside {} of sand",
};

std::string filled(std::string pattern, const std::string& value) {
  return pattern.replace(pattern.find("{}"), 2, value);
}

// The values an answer places, each as its JSON text.
std::vector<std::string> placed_values(const AskReport& report) {
  std::vector<std::string> values;
  const Json* inputs = report.outcome.find("inputs");
  if (inputs == nullptr) return values;
  for (const Json::Member& member : inputs->members()) values.push_back(json_write(member.second));
  return values;
}

bool places(const AskReport& report, const std::string& value) {
  const std::vector<std::string> values = placed_values(report);
  return std::find(values.begin(), values.end(), json_write(Json::string(value))) != values.end();
}

struct Tally {
  size_t variants = 0;
  size_t answered = 0;
};

// A variant answered must place the example's values, as they were.
void expect_own_values(const AskReport& before, const AskReport& report, const std::string& question, Tally& tally) {
  ++tally.variants;
  if (!solved(report)) return;
  ++tally.answered;
  EXPECT_EQ(member(report.outcome, "inputs"), member(before.outcome, "inputs")) << question;
  EXPECT_EQ(member(report.outcome, "capability"), member(before.outcome, "capability")) << question;
}

// A value of each quantity's kind, in its unit, held by a second thing.
void second_thing_variants(const std::shared_ptr<const Pack>& pack, const Relation& relation,
                           const std::string& example, const AskReport& before, Tally& tally) {
  for (const RelationSymbol& symbol : relation.symbols) {
    const QuantityKind* kind = pack_kind(*pack, symbol.kind);
    if (kind == nullptr || kind->unit == "1") continue;
    const std::string value = "7 " + kind->unit;
    for (const char* pattern : kSecondThings) {
      const std::string question = with_words(example, filled(pattern, value));
      const AskReport report = read_question_report(pack, question);
      EXPECT_FALSE(solved(report) && places(report, value)) << question << ": " << member(report.outcome, "inputs");
      expect_own_values(before, report, question, tally);
    }
  }
}

// Each value the example places, taken from its place and given to a cart.
void moved_value_variants(const std::shared_ptr<const Pack>& pack, const std::string& example, const AskReport& before,
                          Tally& tally) {
  const Json* inputs = before.outcome.find("inputs");
  for (const Json::Member& input : inputs->members()) {
    const std::string value = input.second.text();
    const size_t at = example.find(value + " ");
    if (value.empty() || at == std::string::npos || example.find(value, at + 1) != std::string::npos) continue;
    const std::string without = example.substr(0, at) + example.substr(at + value.size() + 1);
    const std::string question = with_words(without, "beside a " + value + " cart");
    const AskReport report = read_question_report(pack, question);
    ++tally.variants;
    if (!solved(report)) continue;
    ++tally.answered;
    EXPECT_FALSE(places(report, value)) << question << ": " << member(report.outcome, "inputs");
  }
}

void read_owner_variants(const std::shared_ptr<const Pack>& pack) {
  Tally tally;
  for (const Relation& relation : pack->relations) {
    for (const std::string& example : relation.examples) {
      const AskReport before = read_question_report(pack, example);
      if (!solved(before)) continue;
      second_thing_variants(pack, relation, example, before, tally);
      moved_value_variants(pack, example, before, tally);
    }
  }
  std::printf("%zu variants, %zu answered with the example's values\n", tally.variants, tally.answered);
  EXPECT_GT(tally.variants, 0u);
}

TEST(ValueOwnerVariants, TheFirstModel) { read_owner_variants(relations_pack()); }
TEST(ValueOwnerVariants, TheSecondModel) { read_owner_variants(second_relations_pack()); }
TEST(ValueOwnerVariants, TheThirdModel) { read_owner_variants(third_relations_pack()); }

}  // namespace
}  // namespace qo
