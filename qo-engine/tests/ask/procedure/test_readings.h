// What the tests of a procedure reading's steps share: a pack of their own,
// one capability's reading of a question over it, read alone, and the parts
// of the reading they compare.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/question_facts.h"
#include "ask/procedure/reading.h"
#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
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

// The reading of the question by the procedure at `procedure` in the pack's
// procedures, which the index was built from: the question's facts are read
// for this one reading, as the entry reads them once for all.
inline Reading read_procedure(const AskIndex& index, const Pack& pack, size_t procedure,
                              std::span<const Token> tokens) {
  QuestionTokens tokens_read = read_question_tokens({tokens.begin(), tokens.end()});
  const std::vector<WrittenExpr> written = read_written_expressions(tokens_read.tokens);
  const QuestionDocument read(std::move(tokens_read), written);
  return read_procedure_written(index, pack, procedure, read_question_facts(index, read, written));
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
