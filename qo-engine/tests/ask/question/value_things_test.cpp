// The places each stated value's thing may be named, as the document reads
// them over the story's phrases: the value's own phrase, what stands after
// it, and its clause back to the verb's subject. The document knows no
// quantity, so a quantity's phrase ("a mass of") is a place the relation
// route passes over.
#include "ask/question/value_things.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/question/question_document.h"
#include "ask/question/story_phrases.h"
#include "story_of.h"

namespace qo {
namespace {

// Each place of the value whose number is written `number`, as written,
// joined by " | ".
std::string places_of(const QuestionDocument& doc, const std::string& number) {
  const StoryPhrases& phrases = doc.story();
  const size_t token = token_at(doc, number);
  std::string places;
  for (size_t v = 0; v < phrases.values().size(); ++v) {
    if (phrases.values()[v].begin != token) continue;
    for (const ValueThing& place : things_of_value(phrases.value_things(), v))
      places += (places.empty() ? "" : " | ") + written(doc, place.first, place.end);
  }
  return places;
}

TEST(ValueThings, AValuesThingIsNamedByItsPhraseOrItsClause) {
  struct Case {
    const char* question;
    const char* number;
    const char* places;
  };
  const Case cases[] = {
      {"A 1200 kg satellite orbits the Earth.", "1200", "satellite"},
      {"2 kg of salt water is heated.", "2", "salt water"},
      {"A heavy rock of 3 kg falls.", "3", "heavy rock"},
      {"A sound from a car moving at 20 m/s travels for 3 s.", "20", "car"},
      {"A sound travels at 1500 m/s for 0.4 s.", "1500", "sound"},
      // After a preposition, a value before it is said of what that value
      // is said of.
      {"A sound travels at 1500 m/s for 0.4 s.", "0.4", "sound"},
      {"The speed of sound is 330 m/s.", "330", "sound"},
      {"A 2 kg body at rest is 3 m above the ground.", "3", ""},
      {"The satellite has a mass of 1200 kg.", "1200", "mass | satellite"},
      {"The cell's emf is 1.2 V.", "1.2", "cell's emf"},
      {"The mass of the planet is 6e24 kg.", "6e24", "planet"},
      {"A cell has an internal resistance of 1 ohm, with 1.2 V across the cell.", "1.2", "cell"},
      {"A current of 2 A flows through a 5 ohm resistor.", "2", "current"},
      {"2 A flows through a 5 ohm resistor.", "2", ""},
      {"It draws 2 A across a 5 ohm resistor.", "2", "resistor"},
      {"A 3 kg object moves at 4 m/s through water.", "4", "object"},
      {"A cell with an emf of 6 V drives a current.", "6", "emf | cell"},
      {"A satellite with m = 1200 kg orbits.", "1200", "satellite"},
      {"A block of 2 kg has a volume of 0.001 m^3.", "0.001", "volume | block"},
      {"A lamp draws 0.5 A at 12 V.", "0.5", "lamp"},
      {"A lamp draws 0.5 A at 12 V.", "12", "lamp"},
      // Where a value stands: no thing.
      {"A 3 kg object moves at 4 m/s on the moon.", "4", "object"},
      {"At 100 kPa and 300 K, what is the volume of 2 mol of gas?", "100", ""},
      {"A current of 2 A is switched on for 30 s.", "30", ""},
  };
  for (const Case& c : cases) {
    const QuestionDocument doc = story_of(c.question);
    EXPECT_EQ(places_of(doc, c.number), c.places) << c.question << " (" << c.number << ")";
  }
}

}  // namespace
}  // namespace qo
