// Every relation example of both relation models, with a condition's words
// written into its story: where they change the story (a word of a wording
// the model writes only whole, written apart from it; the words an
// assumption sets aside, said plainly; a liquid a free fall goes through),
// the question is refused; where they change nothing (the wording whole,
// the assumption whole, one word of it alone, a relation that reads none of
// it), it is answered as before, with the same relation, inputs and answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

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
                                                          // "some" leads a phrase no other relation reads.
                                                          {"with some air resistance", fall, Expect::Refused},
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
                                                 {"with some heat loss", melting, Expect::Refused},
                                                 {"from the mains", {}},
                                                 kept_by("with no heat loss", melting),
                                                 kept_by("without heat loss", melting),
                                             });
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

}  // namespace
}  // namespace qo
