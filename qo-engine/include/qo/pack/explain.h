// Explanation templates and the display text of answer values.
//
// A capability's explanation is English text with placeholders such as
// "{out:result}" or "{in:p}", filled from an answer object whose "inputs" and
// "outputs" map each symbol to {"value": ..., "unit": ...}. A template with
// one placeholder that cannot be filled yields nothing at all, never half a
// sentence. Pure functions: no state, no locks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qo/base/json.h"

namespace qo {

// The filled template, or none when a placeholder cannot be filled.
std::optional<std::string> expand_template(std::string_view template_text, const Json& answer);

// The display text of one answer value: "yes"/"no", integers as written,
// other numbers to 6 significant digits, texts unquoted, lists and objects
// element by element, {"re", "im"} as "3 - 4i". None for null, or for a
// container holding a value without text.
std::optional<std::string> value_text(const Json& value);

}  // namespace qo
