// A verb's form in "-ing" before a thing's noun tells what the thing does,
// as the verb after the noun would: "A braking car drives at 20 m/s for 30
// s" is no constant speed. It is read where the lexicon holds the verb as a
// story's or a physical story's, or where the relation's own examples write
// it; otherwise the reading is refused. A thing's phrase runs from its first
// word to its head, the last word before its verb, and a word of "-ing" that
// is the head, or no verb's form, names the thing as any noun does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_subject.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_things.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// What the analysis of a question finds of its things: the values it
// states, the things it names and the verbs told of them.
struct Read {
  std::unique_ptr<const QuestionDocument> question;
  std::vector<StoryThing> things;
  std::vector<ThingVerb> verbs;
};

Read read_of(const std::string& question) {
  const std::shared_ptr<const Pack> pack = relations_pack();
  const AskIndex& index = *ask_index_get(pack);
  Read r{std::make_unique<const QuestionDocument>(read_question_tokens(ask_tokenize(question))), {}, {}};
  QuestionAnalysis analysis =
      analyse_question(*pack, index, *r.question, ask_story_subjects(r.question->tokens, KnownToNoTable{index}));
  r.things = std::move(analysis.facts.things);
  r.verbs = std::move(analysis.facts.thing_verbs);
  return r;
}

// Each thing's phrase, its tokens from its first word to its head.
std::vector<std::string> phrases_of(const std::string& question) {
  const Read r = read_of(question);
  const StoryPhrases& story = r.question->story();
  std::vector<std::string> phrases;
  for (const StoryThing& thing : r.things) {
    const std::optional<ThingPhrase> phrase = story.thing_phrase(thing.begin);
    if (!phrase) continue;
    std::string words;
    for (size_t k = phrase->first; k <= story.thing_head(*phrase); ++k)
      words += (words.empty() ? "" : " ") + r.question->tokens[k].text;
    phrases.push_back(words);
  }
  return phrases;
}

TEST(ThingVerbs, AThingsPhraseEndsAtItsHeadBeforeItsVerb) {
  struct Case {
    const char* question;
    std::vector<std::string> phrases;
  };
  const Case cases[] = {
      {"A red car drives at 20 m/s.", {"red car"}},
      {"A braking car drives at 20 m/s.", {"braking car"}},
      {"A flowing river flows at 3 m/s.", {"flowing river"}},
      {"2 kg of hot water is heated by 10 K.", {"hot water"}},
      {"A 2 m steel rod is heated by 50 K.", {"steel rod"}},
      // The value an article's phrase holds before its noun.
      {"A skidding 1000 kg car drives at 20 m/s.", {"skidding 1000 kg car"}},
      // After the noun a verb's form is no word before the head: the head
      // where the phrase ends with it.
      {"A car braking at 3 m/s^2 stops.", {"car braking"}},
  };
  for (const Case& c : cases) EXPECT_EQ(phrases_of(c.question), c.phrases) << c.question;
}

// Each verb read as told of a thing: the words the relations are asked
// of.
std::vector<std::string> verbs_of(const std::string& question) {
  std::vector<std::string> verbs;
  for (const ThingVerb& verb : read_of(question).verbs) verbs.push_back(verb.word);
  return verbs;
}

TEST(ThingVerbs, AVerbsFormBeforeTheHeadIsToldOfTheThing) {
  struct Case {
    const char* question;
    std::vector<std::string> verbs;
  };
  const Case cases[] = {
      {"A braking car drives at 20 m/s.", {"braking"}},
      {"The skidding car drives at 20 m/s.", {"skidding"}},
      {"A skidding 1000 kg car drives at 20 m/s.", {"skidding"}},
      {"A 3 kg fast-skidding ball moves at 4 m/s.", {"skidding"}},
      {"2 kg of boiling water is heated by 10 K.", {"boiling"}},
      {"A humming motor does 600 J of work in 20 s.", {"humming"}},
      // A noun of "-ing" the lexicon does not hold is read as the verb it
      // may be a form of: the rule's cost.
      {"A 2 kg bowling ball is lifted 3 m.", {"bowling"}},
      // The lexicon's story and physical story verbs, a doubled consonant
      // undone.
      {"A running man walks at 2 m/s.", {}},
      {"A 3 kg spinning top moves at 4 m/s.", {}},
      {"A flowing river moves at 3 m/s.", {}},
      // The head, after the noun or alone.
      {"A car braking at 3 m/s^2 stops.", {}},
      {"A 2 kg casing is lifted 3 m.", {}},
      // No verb's form: no vowel before "ing", a word the lexicon holds as
      // written.
      {"A 2 kg spring balance is lifted 3 m.", {}},
      {"A 2 kg string is lifted 3 m.", {}},
      {"A 2 kg building block is lifted 3 m.", {}},
      {"A 2 kg heating element is lifted 3 m.", {}},
      // An adjective, known or not.
      {"A blorfy red car drives at 20 m/s.", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(verbs_of(c.question), c.verbs) << c.question;
}

TEST(ThingVerbs, AVerbNoClassNorExampleReadsIsRefused) {
  const std::string moving = R"({"v":"20 m/s","t":"30 s"})";
  expect_refused({
      {"A braking car drives at 20 m/s for 30 s. How far does it travel?", moving, "thing_verb_unread", "braking"},
      {"The skidding car drives at 20 m/s for 30 s. How far does it travel?", moving, "thing_verb_unread", "skidding"},
      {"A skidding 1000 kg car moves at 20 m/s. What is its kinetic energy?", R"({"m":"1000 kg","v":"20 m/s"})",
       "thing_verb_unread", "skidding"},
      // The model writes "accelerates" in another relation's example only.
      {"A 3 kg accelerating object moves at 4 m/s. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "thing_verb_unread", "accelerating"},
      // After the noun it is no verb of the thing's phrase: a word no table
      // knows, as before.
      {"A car braking drives at 20 m/s for 30 s. How far does it travel?", moving, "word_unknown", "braking"},
  });
  expect_refused({{"An accelerating 3 kg cart moves at 2 m/s. What is its momentum?", R"({"m":"3 kg","v":"2 m/s"})",
                   "thing_verb_unread", "accelerating"}},
                 second_relations_pack());
}

TEST(ThingVerbs, AStoryVerbAVerbTheRelationWritesAndAnAdjectiveAreRead) {
  expect_answered({
      {"An accelerating cart starts at 2 m/s and accelerates at 3 m/s^2 for 4 s. What is its final speed?",
       R"("accelerated_motion")", R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", "14.0"},
      {"What is the weight of a 70 kg walking astronaut on the moon?", R"("weight")",
       R"({"m":"70 kg","g":"1.62 m/s^2"})", "113.4"},
      {"A blorfy car drives at 20 m/s for 30 s. How far does it travel?", R"("uniform_motion")",
       R"({"v":"20 m/s","t":"30 s"})", "600.0"},
  });
  expect_answered(
      {
          {"A spinning motor does 600 J of work in 20 s. What is its power?", R"("mechanical_power")",
           R"({"W":"600 J","t":"20 s"})", "30.0"},
          {"A 2 kg casing is lifted 3 m. What is its potential energy?", R"("potential_energy")",
           R"({"m":"2 kg","h":"3 m"})", "58.86"},
          {"A 2 kg spring is lifted 3 m. What is its potential energy?", R"("potential_energy")",
           R"({"m":"2 kg","h":"3 m"})", "58.86"},
      },
      second_relations_pack());
}

}  // namespace
}  // namespace qo
