// A story that heats or cools its body, on the first relation model: the
// gas's room temperature is no longer assumed once the story warms, cools or
// heats it, whatever word tells it; a relation that reads a change of
// temperature ("warm 2 kg of water by 10 °C") takes no temperature at a
// default, and answers as before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/question/question_document.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/temperature_change.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"
#include "relation_outcomes.h"

namespace qo {
namespace {

TEST(TemperatureChange, TheWordThatHeatsOrCoolsIsFoundByItsRole) {
  struct Case {
    std::string question;
    std::optional<std::string> word;
  };
  const std::vector<Case> cases = {
      {"2 mol of gas is warmed in 0.05 m^3.", "warmed"},
      {"Warm oil fills a tank.", "Warm"},
      {"The gas cools, then it is heated.", "cools"},
      {"It is chilled to 5 °C.", "chilled"},
      {"The gas heats up.", "heats"},
      {"How much heat flows in?", "heat"},
      {"A car drives at 20 m/s for 30 s.", std::nullopt},
      {"The warmest room is 300 K.", std::nullopt},
  };
  for (const Case& c : cases) {
    const QuestionDocument question(read_question_tokens(ask_tokenize(c.question)));
    EXPECT_EQ(read_temperature_change(question.story()).word, c.word) << c.question;
  }
}

// Only a temperature the body stands at counts: a change of temperature is
// no state of it, and a default of another dimension is no temperature.
TEST(TemperatureChange, OnlyATemperatureTakenAtItsDefaultDoubts) {
  Pack pack;
  pack.kinds["temperature"] = {"temperature", "K", base_dimension(kTemperatureDim), false};
  pack.kinds["temperature_difference"] = {"temperature_difference", "K", base_dimension(kTemperatureDim), true};
  pack.kinds["time"] = {"time", "s", base_dimension(kTimeDim), false};
  const auto with_default = [](const std::string& name, const std::string& kind) {
    return RelationSymbol{name, kind, "plain", "any", "", SymbolDefault{20, "K", std::nullopt, {}, {}}};
  };
  const RelationSymbol room = with_default("T", "temperature");
  const RelationSymbol rise = with_default("dT", "temperature_difference");
  const RelationSymbol wait = with_default("t", "time");
  const RelationSymbol unknown = with_default("X", "no_such_kind");
  const std::optional<std::string> warmed = "warmed";
  struct Case {
    std::vector<const RelationSymbol*> defaulted;
    std::optional<std::string> word;
    std::optional<std::string> doubted;  // the symbol the doubt names
  };
  const std::vector<Case> cases = {
      {{&room}, warmed, "T"},
      {{&wait, &room}, warmed, "T"},
      {{&room}, std::nullopt, std::nullopt},
      {{}, warmed, std::nullopt},
      {{&rise}, warmed, std::nullopt},
      {{&wait}, warmed, std::nullopt},
      {{&unknown}, warmed, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Doubt> doubt = temperature_default_doubt({c.word, {}}, pack, c.defaulted);
    ASSERT_EQ(doubt.has_value(), c.doubted.has_value()) << c.defaulted.size();
    if (!doubt) continue;
    EXPECT_EQ(doubt->id, DoubtId::TemperatureDefaultChanged);
    EXPECT_EQ(doubt->args, (std::vector<std::string>{*c.word, *c.doubted}));
  }
}

TEST(TemperatureChange, AGasHeatedOrCooledIsNotAtRoomTemperature) {
  const std::string gas = R"({"V":"0.05 m^3","n":"2 mol"})";
  const std::string changed = "temperature_default_changed";
  expect_refused({
      // A cooling is a decrease the ideal gas writes nowhere, which is
      // doubted first.
      {"2 mol of gas is cooled. It fills 0.05 m^3. What is the pressure?", gas, "word_unmentioned", "cooled"},
      {"2 mol of gas fill 0.05 m^3 and are chilled. What is the pressure?", gas, changed, "chilled"},
      {"2 mol of gas fill 0.05 m^3. What is the pressure after it is warmed?", gas, changed, "warmed"},
      {"2 mol of gas fill 0.05 m^3. The gas warms up. What is the pressure?", gas, changed, "warms"},
      {"2 mol of gas fill 0.05 m^3 as heat flows in. What is the pressure?", gas, changed, "heat"},
      {"2 mol of gas fill 0.05 m^3 while cooling. What is the pressure?", gas, "word_unmentioned", "cooling"},
      // The model's own wording cancels the default: the temperature is
      // needed, and no default is taken to doubt.
      {"2 mol of gas is heated in 0.05 m^3. What is the pressure?", gas, R"(needs: ["T"])"},
  });
  expect_answered({
      {"2 mol of gas fill 0.05 m^3. What is the pressure?", R"("ideal_gas")", gas, "97495.388658668"},
      {"2 mol of gas is heated to 400 K in 0.05 m^3. What is the pressure?", R"("ideal_gas")",
       R"({"V":"0.05 m^3","n":"2 mol","T":"400 K"})", "133031.401888"},
      {"How much heat is needed to warm 2 kg of water by 10 \u00b0C?", R"("heating")",
       "{\"m\":\"2 kg\",\"dT\":\"10 \u00b0C\"}", "83720.0"},
      {"How much heat is needed to heat 2 kg of water by 10 K?", R"("heating")", R"({"m":"2 kg","dT":"10 K"})",
       "83720.0"},
  });
}

// A temperature the story states before it heats or cools the body is
// where the change starts: the gas's pressure after it is another. Only the
// temperature a change is said to end at, after the word that changes it,
// is the body's then.
TEST(TemperatureChange, ATemperatureBeforeTheChangeIsNotTheBodysAfterIt) {
  const std::string before = "temperature_before_change";
  const std::string at_300 = R"({"V":"0.05 m^3","n":"2 mol","T":"300 K"})";
  expect_refused({
      {"2 mol of gas at 300 K is warmed in 0.05 m^3. What is the pressure?", at_300, before, "300 K"},
      {"2 mol of gas at 300 K is heated in 0.05 m^3. What is the pressure?", at_300, before, "300 K"},
      {"2 mol of gas at 300 K is in 0.05 m^3. It is then heated. What is the pressure?", at_300, before, "300 K"},
      {"2 mol of gas at 300 K fill 0.05 m^3 and are chilled. What is the pressure?", at_300, before, "300 K"},
      // "to" before the change word says nothing of where the change ends.
      {"2 mol of gas brought to 300 K is warmed in 0.05 m^3. What is the pressure?", at_300, before, "300 K"},
  });
  expect_answered({
      {"2 mol of gas in 0.05 m^3 is warmed to 300 K. What is the pressure?", R"("ideal_gas")", at_300, "99773.551416"},
      {"2 mol of gas at 300 K is in 0.05 m^3. What is the pressure?", R"("ideal_gas")", at_300, "99773.551416"},
  });
}

}  // namespace
}  // namespace qo
