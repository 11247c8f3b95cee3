// Each example of both relation models retold with the words of a thing's
// number. Where they make the thing several ("two such carts", "the carts",
// "their momentum", "both") or name another thing by a possessive ("the
// ball's momentum"), the question is refused; where they count one or name
// the one thing again ("each 3 kg cart", "the cart's momentum", "Two 3 kg
// carts ... the momentum of each"), it is answered as the example is, with
// the same values and the same answer.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_subject.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// An example in its parts: the question up to the asked label, the label
// ("kinetic energy" of "What is its kinetic energy?"), and the thing the
// story tells of ("object"). The article before its first value, if any.
struct Example {
  std::string text;
  std::string before_label;  // "A 3 kg object moves at 4 m/s. What is "
  std::string label;         // empty where the asked sentence is no "What is its/the ...?"
  std::string thing;         // empty where the story names none by one word
  std::optional<size_t> article;
};

std::string plural_of(const std::string& noun) {
  if (noun.ends_with('s') || noun.ends_with('x')) return noun + "es";
  if (noun.ends_with('y')) return noun.substr(0, noun.size() - 1) + "ies";
  return noun + "s";
}

// The noun the story names its thing by, if one word names it.
std::string thing_of(const std::string& question, const std::shared_ptr<const Pack>& pack) {
  const AskIndex& index = *ask_index_get(pack);
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  const QuestionAnalysis a =
      analyse_question(*pack, index, read, ask_story_subjects(read.tokens, KnownToNoTable{index}));
  for (const StoryThing& thing : a.facts.things) {
    if (thing.refers || thing.words.size() != 1) continue;
    return thing.words.front();
  }
  return "";
}

Example example_of(const std::string& text, const std::shared_ptr<const Pack>& pack) {
  Example e{text, {}, {}, thing_of(text, pack), std::nullopt};
  for (const char* asks : {"What is its ", "What is the "}) {
    const size_t at = text.rfind(asks);
    if (at == std::string::npos || !text.ends_with('?')) continue;
    const std::string label =
        text.substr(at + std::string(asks).size(), text.size() - 1 - at - std::string(asks).size());
    if (label.find(' ') != std::string::npos && label.find(" of ") != std::string::npos) continue;
    e.before_label = text.substr(0, at) + "What is ";
    e.label = label;
  }
  for (size_t k = 0; k + 2 < text.size(); ++k) {
    const bool starts_word = k == 0 || text[k - 1] == ' ';
    if (starts_word && (text[k] == 'A' || text[k] == 'a') && text[k + 1] == ' ' && std::isdigit(text[k + 2])) {
      e.article = k;
      break;
    }
  }
  return e;
}

// The example with its asked label's sentence ending so: "their kinetic
// energy?", "the kinetic energy of both?".
std::string asked_as(const Example& e, const std::string& before, const std::string& after) {
  return e.before_label + before + e.label + after + "?";
}

// The example with the article before its first value replaced; the
// replacement's first letter capitalised where the article opens the
// question.
std::string counted(const Example& e, std::string count, const std::string& text) {
  if (*e.article == 0) count[0] = static_cast<char>(std::toupper(count[0]));
  return text.substr(0, *e.article) + count + text.substr(*e.article + 1);
}

struct Variants {
  std::vector<std::string> changing;
  std::vector<std::string> unchanged;
};

Variants variants_of(const Example& e) {
  Variants v;
  const std::string other = e.thing == "ball" ? "cart" : "ball";
  if (!e.label.empty()) {
    for (const char* before : {"their "}) v.changing.push_back(asked_as(e, before, ""));
    for (const char* after : {" of both", " of the two", " of five of them", " of them all"})
      v.changing.push_back(asked_as(e, "the ", after));
  }
  if (!e.label.empty() && !e.thing.empty()) {
    v.changing.push_back(asked_as(e, "the " + other + "'s ", ""));
    v.changing.push_back(asked_as(e, "the ", " of its " + other));
    for (const std::string& after :
         {" of two such " + plural_of(e.thing), " of the " + plural_of(e.thing), " of both " + plural_of(e.thing),
          " of a pair of " + plural_of(e.thing), " of one of the " + plural_of(e.thing)})
      v.changing.push_back(asked_as(e, "the ", after));
    v.unchanged.push_back(asked_as(e, "the " + e.thing + "'s ", ""));
    v.unchanged.push_back(asked_as(e, "the ", " of the " + e.thing));
    for (const char* one : {" of one ", " of each ", " of a single "})
      v.unchanged.push_back(asked_as(e, "the ", one + e.thing));
  }
  if (e.article) {
    for (const char* count : {"two", "both", "a pair of", "ten", "a team of four"})
      v.changing.push_back(counted(e, count, e.text));
    for (const char* one : {"one", "each", "a single"}) v.unchanged.push_back(counted(e, one, e.text));
  }
  if (e.article && !e.label.empty()) {
    // Where the count opens the story, what it tells is each one's ("Two 3
    // kg carts move at 2 m/s"); where it comes after another value, that
    // value may be of them all ("A current of 2 A flows through two 5 ohm
    // resistors").
    std::vector<std::string>& of_one = *e.article == 0 ? v.unchanged : v.changing;
    of_one.push_back(counted(e, "two", asked_as(e, "the ", " of each")));
    of_one.push_back(counted(e, "two", asked_as(e, "the ", " of one of them")));
    v.changing.push_back(counted(e, "two", asked_as(e, "their ", "")));
  }
  return v;
}

std::string answer_value(const AskReport& report) {
  const Json* answer = report.outcome.find("answer");
  return answer == nullptr ? "<absent>" : member(*answer, "value");
}

struct Tally {
  size_t variants = 0;
  size_t answered = 0;
  size_t refused = 0;
};

void expect_variants(const std::shared_ptr<const Pack>& pack, Tally& tally) {
  for (const Relation& relation : pack->relations) {
    for (const std::string& text : relation.examples) {
      // An example the reader does not answer ("A spring ... stores 4 J", whose
      // extension has two signs) has no answer to keep.
      const AskReport example = read_question_report(pack, text);
      if (member(example.outcome, "outcome") != R"("SOLVED")") continue;
      const Variants v = variants_of(example_of(text, pack));
      for (const std::string& question : v.changing) {
        const AskReport report = read_question_report(pack, question);
        EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << question;
        ++tally.variants;
        ++tally.refused;
      }
      for (const std::string& question : v.unchanged) {
        const AskReport report = read_question_report(pack, question);
        EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << question << ": " << joined(report.doubts);
        EXPECT_EQ(member(report.outcome, "inputs"), member(example.outcome, "inputs")) << question;
        EXPECT_EQ(answer_value(report), answer_value(example)) << question;
        ++tally.variants;
        ++tally.answered;
      }
    }
  }
}

TEST(ThingNumberVariants, EachExampleToldOfSeveralThingsIsRefusedAndOfOneIsAnswered) {
  Tally tally;
  expect_variants(relations_pack(), tally);
  expect_variants(second_relations_pack(), tally);
  std::cout << "thing number variants: " << tally.variants << ", answered " << tally.answered << ", refused "
            << tally.refused << "\n";
}

}  // namespace
}  // namespace qo
