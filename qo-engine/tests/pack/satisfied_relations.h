// Relations given values that satisfy them: each quantity, left out, must
// come back from the others, so a form written or solved wrong in a pack
// shows as the value it gets wrong.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/pack/runner.h"

namespace qo {

struct Quantity {
  std::string name;
  std::string text;  // as a request writes it
  double value;      // in the unit of its kind
};

struct Satisfied {
  std::string key;
  std::vector<Quantity> quantities;
};

inline Outcome run_without(const Pack& pack, const Satisfied& relation, const Quantity& left_out) {
  std::vector<NamedInput> inputs;
  for (const Quantity& q : relation.quantities) {
    if (q.name != left_out.name) inputs.push_back({q.name, InputValue(q.text)});
  }
  return run(pack, relation.key, inputs, left_out.name);
}

inline void expect_each_quantity_from_the_others(const Pack& pack, const std::vector<Satisfied>& relations) {
  for (const Satisfied& relation : relations) {
    for (const Quantity& asked : relation.quantities) {
      const Outcome outcome = run_without(pack, relation, asked);
      ASSERT_EQ(outcome_code_text(outcome.code), "SOLVED")
          << relation.key << " for " << asked.name << ": " << outcome.message;
      ASSERT_TRUE(outcome.value.has_value()) << relation.key << " for " << asked.name;
      EXPECT_NEAR(*outcome.value, asked.value, 1e-12 * asked.value) << relation.key << " for " << asked.name;
    }
  }
}

}  // namespace qo
