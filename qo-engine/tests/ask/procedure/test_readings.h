// What the tests of a procedure reading's steps share: a pack of their own,
// one capability's reading of a question over it, and the parts of the
// reading they compare.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/tokens.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace qo {

// The pack a test writes, loaded (a load that fails is the test's failure).
inline std::shared_ptr<const Pack> load_test_pack(const char* text) {
  auto loaded = pack_load(text);
  EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error());
  return std::make_shared<const Pack>(loaded ? std::move(*loaded) : Pack{});
}

inline Reading read_capability(const std::shared_ptr<const Pack>& pack, std::string_view key,
                               std::string_view question) {
  const AskIndex& index = *ask_index_get(pack);
  return read_procedure(index, *pack, *index.procedure_position(key), ask_tokenize(question));
}

inline std::string read_inputs_json(const Reading& reading) {
  Json inputs = Json::object();
  for (const NamedInput& input : reading.inputs) inputs.set(input.name, ask_input_to_json(input.value));
  return json_write(inputs);
}

// The texts of the reading's doubts that `keep` keeps, in order.
template <class Keep>
std::vector<std::string> doubt_texts_kept(const Reading& reading, Keep keep) {
  std::vector<std::string> texts;
  for (const Doubt& d : reading.doubts) {
    if (keep(d)) texts.push_back(doubt_text(d));
  }
  return texts;
}

}  // namespace qo
