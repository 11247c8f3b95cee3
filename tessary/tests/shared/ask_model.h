// What the tests that put questions to the model share: the embedded pack
// as the question reader takes it, and a text member of an outcome.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

}  // namespace ask_model
