// Every relation example of both relation models, with a condition's words
// written into its story: where they change the story (a word of a wording
// the model writes only whole, written apart from it; the words an
// assumption sets aside, said plainly; a liquid a free fall goes through),
// the question is refused; where they change nothing (the wording whole,
// the assumption whole, one word of it alone, a relation that reads none of
// it), it is answered as before, with the same relation, inputs and answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

enum class Expect { Refused, AsBefore, Unchecked };

// The words, and what they do to each relation's example: `Refused` on the
// keys of `changed`, `elsewhere` on the others.
struct Wording {
  std::string words;
  std::vector<std::string> changed;
  Expect elsewhere = Expect::AsBefore;
  // With `AsBefore` here, the words change nothing on the keys of `changed`
  // either (an assumption set aside), and are unchecked elsewhere.
  Expect on_changed = Expect::Refused;
};

Wording kept_by(std::string words, std::vector<std::string> keys) {
  return {std::move(words), std::move(keys), Expect::Unchecked, Expect::AsBefore};
}

// The example with the words after its first sentence's last word, or
// before its question mark where it is one sentence: "A car drives at 20
// m/s for 30 s on the way to the moon. What distance does it cover?".
std::string with_words(const std::string& example, const std::string& words) {
  const size_t stop = example.find(". ");
  if (stop != std::string::npos) return example.substr(0, stop) + " " + words + example.substr(stop);
  return example.substr(0, example.size() - 1) + " " + words + example.substr(example.size() - 1);
}

Expect expected(const Wording& wording, const std::string& key) {
  const bool changed = std::find(wording.changed.begin(), wording.changed.end(), key) != wording.changed.end();
  return changed ? wording.on_changed : wording.elsewhere;
}

struct Tally {
  size_t variants = 0;
  size_t answered = 0;
  size_t refused = 0;
  size_t unchecked = 0;
};

bool solved(const AskReport& report) { return member(report.outcome, "outcome") == R"("SOLVED")"; }

void expect_as_before(const AskReport& before, const AskReport& report, const std::string& question) {
  EXPECT_TRUE(solved(report)) << question << ": " << joined(report.doubts);
  for (const char* key : {"capability", "inputs"})
    EXPECT_EQ(member(report.outcome, key), member(before.outcome, key)) << question;
  const Json* was = before.outcome.find("answer");
  const Json* is = report.outcome.find("answer");
  EXPECT_EQ(is == nullptr ? "<absent>" : member(*is, "value"), member(*was, "value")) << question;
}

Tally read_variants(const std::shared_ptr<const Pack>& pack, const std::vector<Wording>& wordings) {
  Tally tally;
  for (const Relation& relation : pack->relations) {
    for (const std::string& example : relation.examples) {
      const AskReport before = read_question_report(pack, example);
      // An example the reader does not answer today has nothing to keep.
      if (!solved(before)) continue;
      for (const Wording& wording : wordings) {
        const std::string question = with_words(example, wording.words);
        const AskReport report = read_question_report(pack, question);
        ++tally.variants;
        switch (expected(wording, relation.key)) {
          case Expect::Refused:
            EXPECT_FALSE(solved(report)) << question << ": " << member(report.outcome, "inputs");
            ++tally.refused;
            break;
          case Expect::AsBefore:
            expect_as_before(before, report, question);
            ++tally.answered;
            break;
          case Expect::Unchecked:
            // Refused for another reason today ("not" of any other
            // relation, a word the model does not write): never solved
            // otherwise than before.
            if (solved(report)) expect_as_before(before, report, question);
            ++tally.unchecked;
            break;
        }
      }
    }
  }
  std::printf("%zu variants: %zu answered as before, %zu refused, %zu read by other rules\n", tally.variants,
              tally.answered, tally.refused, tally.unchecked);
  return tally;
}

TEST(ConditionWordsVariants, TheFirstModel) {
  const std::vector<std::string> fall = {"free_fall"};
  const std::vector<std::string> constant_speed = {"uniform_motion"};
  const Tally tally = read_variants(relations_pack(), {
                                                          {"on the moon's surface", fall},
                                                          {"on the Moon's surface", fall},
                                                          {"on the surface of the moon", fall},
                                                          {"on the way to the moon", fall},
                                                          {"flying to the moon", fall},
                                                          {"from complete rest", constant_speed},
                                                          {"to rest", constant_speed},
                                                          {"from rest", constant_speed},
                                                          {"at rest", constant_speed},
                                                          {"with air resistance", fall},
                                                          {"with some air resistance", fall},
                                                          {"with a phase change", {"heating"}},
                                                          {"through water", fall},
                                                          {"in oil", fall},
                                                          {"through a liquid", fall},
                                                          {"through the air", {}},
                                                          {"; air resistance is neglected", {}},
                                                          kept_by("with no air resistance", fall),
                                                          kept_by("without air resistance", fall),
                                                          kept_by("ignoring air resistance", fall),
                                                      });
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

TEST(ConditionWordsVariants, TheSecondModel) {
  const std::vector<std::string> lifted = {"potential_energy"};
  const std::vector<std::string> melting = {"melting_heat"};
  const Tally tally =
      read_variants(second_relations_pack(), {
                                                 {"on the surface of Mars", lifted},
                                                 {"on the way to Mars", lifted},
                                                 {"on Mars's surface", lifted, Expect::Unchecked},
                                                 {"beyond its elastic limit", {"hookes_law"}, Expect::Unchecked},
                                                 {"with heat loss", melting},
                                                 {"with some heat loss", melting},
                                                 {"from the mains", {}},
                                                 kept_by("with no heat loss", melting),
                                                 kept_by("without heat loss", melting),
                                             });
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

}  // namespace
}  // namespace qo
