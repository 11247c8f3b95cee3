// Inputs with one value replaced.
#include "qo/base/ascii.h"
#include "figures/inputs.h"

#include <algorithm>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMinWordChars = 3;
constexpr size_t kMaxWordChars = 400;

// The separator is chosen before each element: a list joins with commas, a matrix starts a new row
// with a semicolon when i is a multiple of the column count. With 2 columns, i = 2 gets "; " while
// i = 1 and i = 3 get a blank. An index past the end leaves the elements as they were.
std::string elements_text(const VariedInput& in, double x) {
  std::vector<double> elements = in.elements;
  if (in.index < elements.size()) elements[in.index] = x;
  // Zero stands for a plain list here, so a matrix that reports zero columns is read as having
  // one, which also keeps i % columns defined.
  uint64_t columns = in.columns ? (*in.columns == 0 ? 1 : *in.columns) : 0;
  std::string out;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += columns == 0 ? ", " : (i % columns == 0 ? "; " : " ");
    out += float_repr(elements[i]);
  }
  return out;
}

bool is_word_char(char32_t c) {
  if (is_ascii_letter(c) || c == ' ') return true;
  return c >= 0xAA && char_is_alphabetic(c);
}

bool is_word_text(std::string_view text) {
  std::u32string chars = text_to_chars(text);
  if (chars.size() < kMinWordChars || chars.size() > kMaxWordChars) return false;
  for (char32_t c : chars) {
    if (!is_word_char(c)) return false;
  }
  return true;
}

// Works on a copy, so the caller's inputs stay untouched; a name that matches nothing gives back
// an equal list.
std::vector<NamedInput> with_value(const std::vector<NamedInput>& inputs, std::string_view name,
                                   const std::string& text) {
  std::vector<NamedInput> out = inputs;
  for (NamedInput& in : out) {
    if (in.name == name) in.value = text;
  }
  return out;
}

}  // namespace

std::string fig_number_text(const VariedInput& in, double x) {
  if (in.text) {
    std::string_view whole = in.text->text;
    // The end is clamped to the text first and the start to that end, so neither substr call can
    // start past the text and throw.
    size_t end = std::min(in.text->end, whole.size());
    size_t start = std::min(in.text->start, end);
    return std::string(whole.substr(0, start)) + i64_to_text(fig_round_to_i64(x)) + std::string(whole.substr(end));
  }
  if (in.element) return elements_text(in, x);
  if (in.integer) return i64_to_text(fig_round_to_i64(x));
  if (in.value_unit.empty()) return float_repr(x);
  return float_repr(x) + " " + in.value_unit;
}

std::vector<NamedInput> fig_inputs_with_number(const std::vector<NamedInput>& inputs, const VariedInput& input,
                                               double x) {
  return with_value(inputs, input.name, fig_number_text(input, x));
}

std::vector<NamedInput> fig_inputs_with_text(const std::vector<NamedInput>& inputs, std::string_view name,
                                             std::string_view text) {
  return with_value(inputs, name, std::string(text));
}

std::optional<std::pair<std::string, std::string>> fig_next_text_input(TextInputWalk& walk) {
  // Each call spends one unit of allowed, even if it finds nothing, while position carries over so
  // that the next call resumes after the input returned last.
  if (walk.allowed == 0 || !walk.ctx) return std::nullopt;
  --walk.allowed;
  const std::vector<NamedInput>& inputs = walk.ctx->inputs;
  while (walk.position < inputs.size()) {
    const NamedInput& in = inputs[walk.position++];
    const InputDecl* decl = fig_find_decl(walk.ctx->input_specs, in.name);
    if (!decl || decl->type != "text") continue;
    auto text = fig_value_short_text(in.value);
    if (!text || !is_word_text(*text)) continue;
    return std::pair{in.name, *text};
  }
  return std::nullopt;
}

}  // namespace qo
