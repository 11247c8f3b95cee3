// The examples of both relation models that place a value into a quantity
// whose kind is a difference (a temperature change, a spring's extension, a
// rod's expansion), with the word before that value changed, and a value in
// kelvin written in degrees Celsius too (a difference takes no offset, so
// either is the same change):
//
// - a word that makes the value a state ("to", "from", "at", "to reach",
//   "now", "reaching", "starting from", "until it is"): the body ends at,
//   starts from or is at that value, and how much it changed is not said.
//   The question is never answered, and every such refusal holds the doubt
//   that the value may be a state;
// - a word that says a change ("by", "through", or none after the verb
//   that heats or stretches, or after the body it acts on): the story is
//   the example's, and the question is answered as the example is, with the
//   same inputs and answer, or refused as it is.
//
// And the examples that place a value into a quantity of no difference
// kind while the model has a difference of its dimension (a height lifted,
// a distance moved, beside an extension), with "by" or "through" written
// before the value: a change fills such a quantity as well as a state does,
// and the question is answered as the example is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/base/text.h"
#include "qo/pack/pack.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

const char* const kStateWords[] = {"to", "from", "at", "to reach", "now", "reaching", "starting from", "until it is"};
const char* const kChangeWords[] = {"by", "through", ""};
const char* const kChangeOpeners[] = {"by", "through"};

// An example with the value one of its quantities takes, and the words
// before it.
struct Base {
  std::shared_ptr<const Pack> pack;
  std::string example;
  std::string symbol;        // the quantity the value fills
  size_t word_at = 0;        // where the words a variant writes before the value begin
  size_t value_at = 0;       // where the value begins
  std::string value = {};    // as the example writes it: "10 K"
  std::string celsius = {};  // of a value in kelvin, the same change in degrees Celsius: "10 °C"
  AskReport report = {};     // the example's
};

const QuantityKind* kind_of(const Pack& pack, const RelationSymbol& symbol) {
  auto kind = pack.kinds.find(symbol.kind);
  return kind == pack.kinds.end() ? nullptr : &kind->second;
}

bool is_difference(const Pack& pack, const RelationSymbol& symbol) {
  const QuantityKind* kind = kind_of(pack, symbol);
  return kind != nullptr && kind->difference;
}

// A quantity of no difference kind, of the dimension of a difference of the
// model: a change and a state of it may be written alike.
bool beside_a_difference(const Pack& pack, const RelationSymbol& symbol) {
  const QuantityKind* kind = kind_of(pack, symbol);
  if (kind == nullptr || kind->difference) return false;
  return std::any_of(pack.kinds.begin(), pack.kinds.end(),
                     [&](const auto& other) { return other.second.difference && other.second.dim == kind->dim; });
}

std::string input_of(const AskReport& report, const std::string& symbol) {
  const Json* inputs = report.outcome.find("inputs");
  const Json* value = inputs == nullptr ? nullptr : inputs->find(symbol);
  return value != nullptr && value->is_string() ? value->text() : "";
}

// The word of the example that ends right before `at`.
std::string_view word_before(const std::string& example, size_t at) {
  const size_t begin = example.rfind(' ', at - 2) + 1;
  return std::string_view(example).substr(begin, at - 1 - begin);
}

// Each example of the model whose reading places a value with its unit
// into a quantity `takes` accepts; `replaced` says whether a variant writes
// its words in place of the word before the value or before the value
// itself, which only a word that is no function word ("lifted 3 m", not "a
// 2 m rod") leaves a sentence.
template <typename Takes>
std::vector<Base> bases_of(const std::shared_ptr<const Pack>& pack, Takes takes, bool replaced) {
  std::vector<Base> bases;
  for (const Relation& relation : pack->relations) {
    for (const RelationSymbol& symbol : relation.symbols) {
      if (!takes(*pack, symbol)) continue;
      for (const std::string& example : relation.examples) {
        Base base{pack, example, symbol.name};
        base.report = read_question_report(pack, example);
        base.value = input_of(base.report, symbol.name);
        base.value_at = example.find(base.value);
        if (base.value.find(' ') == std::string::npos || base.value_at == std::string::npos || base.value_at < 2)
          continue;
        const std::string_view before = word_before(example, base.value_at);
        if (!replaced && word_has_class(text_lower(before), WordClass::Function)) continue;
        base.word_at = replaced ? base.value_at - 1 - before.size() : base.value_at;
        if (base.value.ends_with(" K")) base.celsius = base.value.substr(0, base.value.size() - 1) + "\u00b0C";
        bases.push_back(std::move(base));
      }
    }
  }
  return bases;
}

template <typename Takes>
std::vector<Base> bases_of_both_models(Takes takes, bool replaced) {
  std::vector<Base> bases = bases_of(relations_pack(), takes, replaced);
  const std::vector<Base> second = bases_of(second_relations_pack(), takes, replaced);
  bases.insert(bases.end(), second.begin(), second.end());
  return bases;
}

std::string worded(const Base& base, std::string_view words, const std::string& value) {
  std::string wording = words.empty() ? "" : std::string(words) + " ";
  return base.example.substr(0, base.word_at) + wording + value +
         base.example.substr(base.value_at + base.value.size());
}

std::vector<std::string> values_of(const Base& base) {
  if (base.celsius.empty()) return {base.value};
  return {base.value, base.celsius};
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

void print_counts(const char* words, const Counts& counts) {
  std::printf("%-9s %9zu %9zu %8zu\n", words, counts.variants, counts.answered, counts.refused);
}

TEST(ValueRoleVariants, AStateForADifferenceIsRefusedAndAChangeReadAsTheExampleIs) {
  const std::vector<Base> bases = bases_of_both_models(is_difference, true);
  // The heating of the first model; the extension and the expansion's
  // temperature rise of the second.
  const auto of_model = [&](const std::shared_ptr<const Pack>& pack) {
    return std::count_if(bases.begin(), bases.end(), [&](const Base& base) { return base.pack == pack; });
  };
  EXPECT_GT(of_model(relations_pack()), 0);
  EXPECT_GT(of_model(second_relations_pack()), 0);
  EXPECT_TRUE(std::any_of(bases.begin(), bases.end(), [](const Base& base) { return base.celsius.empty(); }))
      << "no difference but a temperature's is placed by an example";
  Counts states, changes;
  for (const Base& base : bases) {
    for (const std::string& value : values_of(base)) {
      for (const char* words : kStateWords) expect_state_refused(base, worded(base, words, value), states);
      for (const char* words : kChangeWords) expect_as_example(base, worded(base, words, value), value, changes);
    }
  }
  std::printf("%-9s %9s %9s %8s\n", "words", "variants", "answered", "refused");
  print_counts("state", states);
  print_counts("change", changes);
}

TEST(ValueRoleVariants, AChangeOfAQuantityOfNoDifferenceIsReadAsTheExampleIs) {
  const std::vector<Base> bases = bases_of_both_models(beside_a_difference, false);
  // The height lifted and the distance moved of the second model.
  EXPECT_FALSE(bases.empty());
  Counts changes;
  for (const Base& base : bases) {
    for (const char* words : kChangeOpeners)
      expect_as_example(base, worded(base, words, base.value), base.value, changes);
  }
  std::printf("%-9s %9s %9s %8s\n", "words", "variants", "answered", "refused");
  print_counts("change", changes);
}

}  // namespace
}  // namespace qo
