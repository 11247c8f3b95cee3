// Every relation example of a relation model with words written into its
// story, each read against the example as the reader answers it today:
// refused where the words change the story, answered as before (the same
// relation, inputs and answer) where they change nothing. The variant
// tests of the relation route's rules share it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"

namespace qo {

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
  // The keys whose example the words are unchecked in, whatever the rest
  // say: one whose words after its thing other rules read.
  std::vector<std::string> unchecked = {};
};

inline Wording kept_by(std::string words, std::vector<std::string> keys) {
  return {std::move(words), std::move(keys), Expect::Unchecked, Expect::AsBefore};
}

// The example with the words after its first sentence's last word, or
// before its question mark where it is one sentence: "A car drives at 20
// m/s for 30 s on the way to the moon. What distance does it cover?".
inline std::string with_words(const std::string& example, const std::string& words) {
  const size_t stop = example.find(". ");
  if (stop != std::string::npos) return example.substr(0, stop) + " " + words + example.substr(stop);
  return example.substr(0, example.size() - 1) + " " + words + example.substr(example.size() - 1);
}

inline Expect expected(const Wording& wording, const std::string& key) {
  if (std::find(wording.unchecked.begin(), wording.unchecked.end(), key) != wording.unchecked.end())
    return Expect::Unchecked;
  const bool changed = std::find(wording.changed.begin(), wording.changed.end(), key) != wording.changed.end();
  return changed ? wording.on_changed : wording.elsewhere;
}

struct Tally {
  size_t variants = 0;
  size_t answered = 0;
  size_t refused = 0;
  size_t unchecked = 0;
};

inline bool solved(const AskReport& report) { return member(report.outcome, "outcome") == R"("SOLVED")"; }

inline void expect_as_before(const AskReport& before, const AskReport& report, const std::string& question) {
  EXPECT_TRUE(solved(report)) << question << ": " << joined(report.doubts);
  for (const char* key : {"capability", "inputs"})
    EXPECT_EQ(member(report.outcome, key), member(before.outcome, key)) << question;
  const Json* was = before.outcome.find("answer");
  const Json* is = report.outcome.find("answer");
  EXPECT_EQ(is == nullptr ? "<absent>" : member(*is, "value"), member(*was, "value")) << question;
}

inline Tally read_variants(const std::shared_ptr<const Pack>& pack, const std::vector<Wording>& wordings) {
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

}  // namespace qo
