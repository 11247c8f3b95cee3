// What the tests and benchmarks that put questions to a model share: the
// embedded pack as the question reader takes it, a text member of an
// outcome, and a relation model's examples.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/model.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace ask_model {

// The embedded pack lives as long as the program: the pointer owns nothing.
inline std::shared_ptr<const qo::Pack> model_pack() {
  return std::shared_ptr<const qo::Pack>(std::shared_ptr<const qo::Pack>(), &tessary::model_pack());
}

// The member's text, or "" when the outcome has no such text.
inline std::string text_member(const qo::Json& object, std::string_view name) {
  const std::string* text = object.find_string(name);
  return text ? *text : std::string();
}

// Every example of every relation of the pack, in order.
inline std::vector<std::string> relation_examples(const qo::Pack& pack) {
  std::vector<std::string> questions;
  for (const qo::Relation& relation : pack.relations)
    questions.insert(questions.end(), relation.examples.begin(), relation.examples.end());
  return questions;
}

}  // namespace ask_model
