// Copies of a request's inputs with one value replaced, written the way the
// user wrote that input (a quantity with its unit, a whole number, one
// element of a list or matrix, a number inside a text), so that the runner
// reads every replaced value exactly like a value typed into the form. Also
// the walk over the text inputs that figures over letters can use. Nothing
// here runs a capability or fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/figures/data.h"

namespace qo {

// The text x is written as for the varied input.
std::string fig_number_text(const VariedInput& input, double x);
std::vector<NamedInput> fig_inputs_with_number(const std::vector<NamedInput>& inputs, const VariedInput& input,
                                               double x);
std::vector<NamedInput> fig_inputs_with_text(const std::vector<NamedInput>& inputs, std::string_view name,
                                             std::string_view text);

struct TextInputWalk {
  const FigureContext* ctx = nullptr;
  size_t position = 0;
  size_t allowed = 0;
};
// The next (name, text) of a text input holding 3 to 400 letters and blanks.
std::optional<std::pair<std::string, std::string>> fig_next_text_input(TextInputWalk& walk);

}  // namespace qo
