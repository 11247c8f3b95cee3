// Every relation example of both relation models, with a story that heats
// or cools its body written into it: where the relation takes its body's
// temperature at a default (the gas at room temperature), the question is
// refused; where it takes none (a heating by 10 K, a speed, a force), the
// same words change nothing and it is answered as before, with the same
// relation, inputs and answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// Words that heat or cool, each placed where it tells of the body. A
// cooling is a decrease, which the relations that take no temperature read
// as they read any other ("while it cools" of a speed): unchecked there.
std::vector<Wording> heated_or_cooled(const std::vector<std::string>& changed) {
  return {
      {"as it is warmed", changed},
      {"and is warmed up", changed},
      {"during heating", changed},
      {"as it heats up", changed},
      {"and then warms", changed},
      {"as heat flows in", changed},
      {"as it is cooled", changed, Expect::Unchecked},
      {"while it cools", changed, Expect::Unchecked},
      {"and is chilled", changed, Expect::Unchecked},
      {"while cooling", changed, Expect::Unchecked},
  };
}

TEST(TemperatureChangeVariants, TheFirstModel) {
  const Tally tally = read_variants(relations_pack(), heated_or_cooled({"ideal_gas"}));
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

// The second model takes no temperature at a default: its heating and
// expansion read a change of temperature, and every other relation none.
// "while it" before a verb of the ice's melting leaves its body untold, and
// its default untaken, by another rule.
TEST(TemperatureChangeVariants, TheSecondModel) {
  std::vector<Wording> wordings = heated_or_cooled({});
  wordings.push_back({"while it warms", {"melting_heat"}, Expect::AsBefore, Expect::Unchecked});
  const Tally tally = read_variants(second_relations_pack(), wordings);
  EXPECT_EQ(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

}  // namespace
}  // namespace qo
