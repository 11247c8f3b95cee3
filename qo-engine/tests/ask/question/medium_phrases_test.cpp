// The stuff a question puts its thing in or sends it through: the nouns
// after the lead and an article, never a unit, a number or a noun of
// another class.
#include "ask/question/medium_phrases.h"

#include <gtest/gtest.h>

#include <string>

#include "story_of.h"

namespace qo {
namespace {

std::string media_of(const std::string& question) {
  std::string seen;
  for (const MediumPhrase& medium : read_medium_phrases(story_of(question))) {
    seen += (seen.empty() ? "" : "; ") + medium.text + " =";
    for (const std::string& word : medium.words) seen += " " + word;
  }
  return seen;
}

TEST(MediumPhrases, TheStuffAfterItsLead) {
  struct Case {
    const char* question;
    const char* media;
  };
  const Case cases[] = {
      {"A block is fully immersed in oil. What is the buoyant force on it?", "in oil = oil"},
      {"A sound travels through the sea water for 3 s.", "through the sea water = sea water"},
      {"A block sinks into a beaker of oil.", "into a beaker = beaker"},
      {"A sound travels for 3 s. How far does it go in km?", ""},
      {"A cart moves 12 m in 3 s.", ""},
      {"A cell in series with a lamp drives a current.", ""},
      {"How much energy does it use in total?", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(media_of(c.question), c.media) << c.question;
}

}  // namespace
}  // namespace qo
