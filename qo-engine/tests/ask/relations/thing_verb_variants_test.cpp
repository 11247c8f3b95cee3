// Every relation example of both relation models that names its thing
// after an article or a value, retold with a word before the thing's noun.
// A verb's form in "-ing" that neither the lexicon reads as a story's verb
// nor the relation's examples write ("a braking car") tells a story the
// relation does not read: the question is refused, and by that rule. A
// story's verb ("a running man"), one the relation's own examples write ("an
// accelerating cart" of a relation that accelerates) and an adjective, a
// word no table knows among them ("a blorfy car"), change nothing: the
// question is answered as the example is, with the same relation, inputs and
// answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_subject.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "relation_outcomes.h"
#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// An ordinary English verb in "-ing" and the verb it is a form of.
struct Verb {
  std::string_view word;
  std::string_view base;
};

constexpr Verb kVerbs[] = {
    {"braking", "brake"},     {"skidding", "skid"},   {"spinning", "spin"},
    {"vibrating", "vibrate"}, {"melting", "melt"},    {"accelerating", "accelerate"},
    {"sleeping", "sleep"},    {"tumbling", "tumble"}, {"humming", "hum"},
    {"leaking", "leak"},      {"running", "run"},     {"flowing", "flow"},
    {"glowing", "glow"},      {"swinging", "swing"},  {"rolling", "roll"},
    {"driving", "drive"},
};

// Words before a noun that tell no story of a verb: adjectives, the first
// one that no table knows.
constexpr std::string_view kAdjectives[] = {"blorfy", "red", "wooden", "tired"};

// Whether the lexicon holds the verb as a story's or a physical story's.
bool lexicon_reads(const Verb& verb) {
  return lexicon_classes(verb.base).has(WordClass::Story | WordClass::StoryVerb | WordClass::PhysicalVerb);
}

// Whether a word is the verb in one of its forms: the verb, a final "e"
// dropped, with an ending of its inflection, its last consonant doubled
// before "-ed" and "-ing" ("skidded", "humming").
bool is_form_of(std::string_view word, std::string_view verb) {
  const std::string_view stem = verb.ends_with('e') ? verb.substr(0, verb.size() - 1) : verb;
  if (!word.starts_with(stem)) return false;
  const std::string_view ending = word.substr(stem.size());
  for (std::string_view inflection : {"", "e", "s", "es", "d", "ed", "ing"}) {
    if (ending == inflection) return true;
  }
  const std::string doubled(1, stem.back());
  return ending == doubled + "ed" || ending == doubled + "ing";
}

// Whether an example of the relation writes the verb in some form.
bool examples_write(const Relation& relation, const Verb& verb) {
  return std::any_of(relation.examples.begin(), relation.examples.end(), [&](const std::string& example) {
    const std::vector<Token> tokens = ask_tokenize(example);
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return is_form_of(t.lower, verb.base); });
  });
}

bool opens_with_vowel(std::string_view word) {
  return std::string_view("aeiou").find(word.front()) != std::string_view::npos;
}

// The question as its tokens write it, `word` before the token at `at` (none
// where `at` is past the last), "a" before it written "an" where it opens
// with a vowel.
std::string with_word_before(std::span<const Token> tokens, size_t at, std::string_view word) {
  std::string text;
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (k > 0 && tokens[k].space_before) text += ' ';
    if (k == at) text.append(word).append(" ");
    text += tokens[k].text;
    if (k + 1 == at && tokens[k].lower == "a" && opens_with_vowel(word)) text += 'n';
  }
  return text;
}

// The first word of the first thing the example names after an article or
// a value ("a car", "a 3 kg object", "2 mol of gas"), if it names one so.
std::optional<size_t> thing_after_article_or_value(const std::shared_ptr<const Pack>& pack,
                                                   const QuestionDocument& read) {
  const AskIndex& index = *ask_index_get(pack);
  const QuestionAnalysis a =
      analyse_question(*pack, index, read, ask_story_subjects(read.tokens, KnownToNoTable{index}));
  auto after_value = [&](size_t begin) {
    return std::any_of(a.stated.begin(), a.stated.end(), [&](const StatedValue& v) {
      return v.tokens.end == begin || (v.tokens.end + 1 == begin && read.tokens[v.tokens.end].lower == "of");
    });
  };
  for (const StoryThing& thing : a.facts.things) {
    if (thing.refers || thing.begin == 0) continue;
    if (word_of_class(read.tokens[thing.begin - 1], WordClass::Article) || after_value(thing.begin)) return thing.begin;
  }
  return std::nullopt;
}

bool doubts_with(const AskReport& report, std::string_view id) {
  return std::find(report.doubts.begin(), report.doubts.end(), id) != report.doubts.end();
}

// A word that tells no story the relation does not read: answered as the
// example is where a word no table knows is at that place, and elsewhere
// (after "of", before a body a default is for: "2 kg of water") read by the
// other rules as before, never refused by this one.
void expect_read(const AskReport& before, const std::shared_ptr<const Pack>& pack, const std::string& question,
                 bool place_holds_a_word, Tally& tally) {
  const AskReport report = read_question_report(pack, question);
  EXPECT_FALSE(doubts_with(report, "thing_verb_unread")) << question;
  if (place_holds_a_word) {
    expect_as_before(before, report, question);
    ++tally.answered;
    return;
  }
  if (solved(report)) expect_as_before(before, report, question);
  ++tally.unchecked;
}

void expect_variants(const std::shared_ptr<const Pack>& pack, Tally& tally) {
  for (const Relation& relation : pack->relations) {
    for (const std::string& example : relation.examples) {
      const AskReport before = read_question_report(pack, example);
      if (!solved(before)) continue;
      const QuestionDocument read(read_question_tokens(ask_tokenize(example)));
      const std::optional<size_t> at = thing_after_article_or_value(pack, read);
      if (!at) continue;
      ASSERT_EQ(with_word_before(read.tokens, read.tokens.size(), ""), example);
      const bool place_holds_a_word =
          solved(read_question_report(pack, with_word_before(read.tokens, *at, kAdjectives[0])));
      for (const Verb& verb : kVerbs) {
        const std::string question = with_word_before(read.tokens, *at, verb.word);
        ++tally.variants;
        if (lexicon_reads(verb) || examples_write(relation, verb)) {
          expect_read(before, pack, question, place_holds_a_word, tally);
          continue;
        }
        const AskReport report = read_question_report(pack, question);
        EXPECT_FALSE(solved(report)) << question << ": " << member(report.outcome, "inputs");
        // The reading of the relation doubts it, where a situation the
        // words set ("accelerating") leaves the relation any reading.
        if (member(report.outcome, "capability") == "\"" + relation.key + "\"") {
          EXPECT_TRUE(doubts_with(report, "thing_verb_unread")) << question << ": " << joined(report.doubts);
        }
        ++tally.refused;
      }
      for (std::string_view adjective : kAdjectives) {
        ++tally.variants;
        expect_read(before, pack, with_word_before(read.tokens, *at, adjective), place_holds_a_word, tally);
      }
    }
  }
}

TEST(ThingVerbVariants, AVerbBeforeTheNounIsReadWhereTheLexiconOrTheRelationReadsIt) {
  Tally tally;
  expect_variants(relations_pack(), tally);
  expect_variants(second_relations_pack(), tally);
  std::printf("%zu variants: %zu answered as before, %zu refused, %zu read by other rules\n", tally.variants,
              tally.answered, tally.refused, tally.unchecked);
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

}  // namespace
}  // namespace qo
