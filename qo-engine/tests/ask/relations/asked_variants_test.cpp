// Every example of the three relation test models, its asked clause changed
// so that it asks for something else than the example does: a word that
// picks part of the asked quantity ("its horizontal kinetic energy"), the
// answer asked in a unit of another dimension ("... in kg"), or a second
// quantity the story does not state ("..., and also its momentum"). Each
// such variant is refused, or answered with another quantity than the
// example's: never with the example's value under the new words. Asked in a
// unit of its own quantity, an example keeps its answer and shows it in
// that unit too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

using PackOf = std::shared_ptr<const Pack> (*)();
constexpr PackOf kModels[] = {relations_pack, second_relations_pack, third_relations_pack};

// Words that pick a part of a quantity, which no relation here gives.
constexpr const char* kPartWords[] = {"horizontal", "maximum"};

// Units of several dimensions: the first of another dimension than an
// example's answer is the one it is asked in.
constexpr const char* kOtherUnits[] = {"kg", "s", "A", "mol"};

bool solved(const AskReport& report) { return member(report.outcome, "outcome") == R"("SOLVED")"; }

// An example answered today, with the quantity it asks for.
struct Example {
  std::shared_ptr<const Pack> pack;
  std::string question;
  AskReport before;
  const RelationSymbol* target;
  const QuantityKind* kind;
};

std::optional<Example> example_of(const std::shared_ptr<const Pack>& pack, const Relation& relation,
                                  const std::string& question) {
  AskReport before = read_question_report(pack, question);
  if (!solved(before)) return std::nullopt;
  const std::string target = member(before.outcome, "target");
  const RelationSymbol* symbol = relation_symbol(relation, target.substr(1, target.size() - 2));
  if (symbol == nullptr) return std::nullopt;
  return Example{pack, question, std::move(before), symbol, pack_kind(*pack, symbol->kind)};
}

// The question with `words` written before its closing mark.
std::string before_mark(const std::string& question, const std::string& words) {
  return question.substr(0, question.size() - 1) + words + question.substr(question.size() - 1);
}

// The longest label of the asked quantity that the last sentence writes,
// and where; none where it writes none ("How far does the sound go?").
std::optional<size_t> asked_label_at(const Example& e) {
  const std::string lower = text_lower(e.question);
  const size_t sentence = lower.rfind(". ") == std::string::npos ? 0 : lower.rfind(". ");
  std::optional<size_t> at;
  size_t longest = 0;
  for (const auto& [phrase, label] : e.pack->labels) {
    if (label.kind != e.target->kind || label.role != e.target->role) continue;
    const size_t found = lower.find(" " + phrase, sentence);
    if (found == std::string::npos || phrase.size() <= longest) continue;
    longest = phrase.size();
    at = found + 1;
  }
  return at;
}

// A label of a quantity the reading does not read from the story: one of
// the relation's it holds at a default or needs, else one of a kind the
// relation has none of.
std::optional<std::string> unstated_label(const Example& e, const Relation& relation) {
  const Json* inputs = e.before.outcome.find("inputs");
  auto stated = [&](const RelationSymbol& s) { return inputs->find(s.name) != nullptr; };
  std::vector<std::string> phrases;
  for (const auto& [phrase, label] : e.pack->labels) phrases.push_back(phrase);
  std::sort(phrases.begin(), phrases.end());
  for (const RelationSymbol& symbol : relation.symbols) {
    if (&symbol == e.target || stated(symbol)) continue;
    for (const std::string& phrase : phrases) {
      const Label& label = e.pack->labels.at(phrase);
      if (label.kind == symbol.kind && label.role == symbol.role) return phrase;
    }
  }
  for (const std::string& phrase : phrases) {
    const std::string& kind = e.pack->labels.at(phrase).kind;
    const bool of_relation = std::any_of(relation.symbols.begin(), relation.symbols.end(),
                                         [&](const RelationSymbol& s) { return s.kind == kind; });
    if (!of_relation) return phrase;
  }
  return std::nullopt;
}

// A label of a quantity the story states, which asked beside the
// example's asks for nothing the answer does not hold.
std::optional<std::string> stated_label(const Example& e, const Relation& relation) {
  const Json* inputs = e.before.outcome.find("inputs");
  for (const RelationSymbol& symbol : relation.symbols) {
    if (inputs->find(symbol.name) == nullptr) continue;
    std::optional<std::string> shortest;
    for (const auto& [phrase, label] : e.pack->labels) {
      if (label.kind != symbol.kind || label.role != symbol.role) continue;
      if (!shortest || phrase.size() < shortest->size() || (phrase.size() == shortest->size() && phrase < *shortest))
        shortest = phrase;
    }
    if (shortest) return shortest;
  }
  return std::nullopt;
}

std::optional<std::string> unit_of_other_dimension(const Example& e) {
  for (const char* unit : kOtherUnits) {
    if (parse_quantity(unit)->dim != e.kind->dim) return unit;
  }
  return std::nullopt;
}

struct Tally {
  size_t variants = 0;
  size_t refused = 0;
  size_t answered_otherwise = 0;
  size_t shown_in_unit = 0;
  size_t kept = 0;
};

// Refused, or answered with another quantity than the example's.
void expect_not_the_example(const Example& e, const std::string& question, Tally& tally) {
  const AskReport report = read_question_report(e.pack, question);
  ++tally.variants;
  if (!solved(report)) {
    ++tally.refused;
    return;
  }
  ++tally.answered_otherwise;
  EXPECT_NE(member(report.outcome, "target"), member(e.before.outcome, "target"))
      << question << ": answered as '" << e.question << "' is";
}

void expect_read_as_example(const Example& e, const std::string& question, const AskReport& report) {
  ASSERT_TRUE(solved(report)) << question << ": " << joined(report.doubts);
  for (const char* key : {"capability", "inputs", "target"})
    EXPECT_EQ(member(report.outcome, key), member(e.before.outcome, key)) << question;
}

// Asked beside a quantity the story states, the example keeps its answer.
void expect_as_before(const Example& e, const std::string& question, Tally& tally) {
  ++tally.variants;
  ++tally.kept;
  expect_read_as_example(e, question, read_question_report(e.pack, question));
}

// Asked in the unit of its quantity's kind, the example keeps its answer,
// shown in that unit beside it.
void expect_shown_in_own_unit(const Example& e, Tally& tally) {
  const std::string question = before_mark(e.question, " in " + e.kind->unit);
  const AskReport report = read_question_report(e.pack, question);
  ++tally.variants;
  ++tally.shown_in_unit;
  expect_read_as_example(e, question, report);
  if (!solved(report)) return;
  EXPECT_EQ(member(report.outcome, "unit_asked"), json_write(Json::string(e.kind->unit))) << question;
  const Json& answer = *report.outcome.find("answer");
  EXPECT_EQ(member(answer, "value"), member(*e.before.outcome.find("answer"), "value")) << question;
  const Json* shown = answer.find("in_unit_asked");
  ASSERT_NE(shown, nullptr) << question;
  EXPECT_EQ(member(*shown, "value"), member(answer, "value")) << question;
}

TEST(AskedVariants, AskingForSomethingElseNeverGetsTheExamplesAnswer) {
  Tally tally;
  for (PackOf model : kModels) {
    const std::shared_ptr<const Pack> pack = model();
    for (const Relation& relation : pack->relations) {
      for (const std::string& question : relation.examples) {
        const std::optional<Example> e = example_of(pack, relation, question);
        if (!e) continue;
        if (const std::optional<size_t> label = asked_label_at(*e)) {
          for (const char* word : kPartWords) {
            std::string variant = e->question;
            variant.insert(*label, std::string(word) + " ");
            expect_not_the_example(*e, variant, tally);
          }
        }
        if (const std::optional<std::string> unit = unit_of_other_dimension(*e))
          expect_not_the_example(*e, before_mark(e->question, " in " + *unit), tally);
        if (const std::optional<std::string> label = unstated_label(*e, relation))
          expect_not_the_example(*e, before_mark(e->question, ", and also its " + *label), tally);
        if (const std::optional<std::string> label = stated_label(*e, relation))
          expect_as_before(*e, before_mark(e->question, ", and also its " + *label), tally);
        expect_shown_in_own_unit(*e, tally);
      }
    }
  }
  std::printf("%zu variants: %zu refused, %zu answered with another quantity, %zu kept, %zu shown in their own unit\n",
              tally.variants, tally.refused, tally.answered_otherwise, tally.kept, tally.shown_in_unit);
}

}  // namespace
}  // namespace qo
