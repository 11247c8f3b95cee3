// The values of the figure documents' attributes and style (see
// svg_style.h).
#include "render/svg_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "render/svg_xml.h"

namespace desk::svg {
namespace {

// A number with an optional "px".
std::optional<double> read_length(std::string_view text) {
  // Only "px" is taken off, so "1.5px" and "1.5" both give 1.5; any other unit stays in the text
  // handed to read_number().
  text = trim_spaces(text);
  if (text.ends_with("px")) text.remove_suffix(2);
  return read_number(text);
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<SceneColour> read_hex_colour(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  const size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Up to four digits means one per channel, otherwise two; n / per is then 3 or 4 channels.
  const size_t per = n <= 4 ? 1 : 2;
  // Alpha starts at 1 and keeps that value when the text gives only three channels.
  std::array<double, 4> channels{0, 0, 0, 1};
  for (size_t i = 0; i < n / per; ++i) {
    int value = 0;
    for (size_t k = 0; k < per; ++k) {
      const int digit = qo::ascii_hex_value(text[i * per + k]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // A single digit stands for itself doubled, and d * 16 + d is d * 17. So "#f80" gives 255, 136
    // and 0, stored as 1, about 0.533 and 0.
    if (per == 1) value *= 17;
    channels[i] = value / 255.0;
  }
  return SceneColour{channels[0], channels[1], channels[2], channels[3]};
}

// A paint: "none" (no colour) or a colour.
std::optional<std::optional<SceneColour>> read_paint(std::string_view text) {
  text = trim_spaces(text);
  // The result has two levels: an outer none means unreadable, an inner none means no paint. This
  // returns the inner one, so "none" is a valid value. Named colours and rgb() end as unreadable.
  if (text == "none") return std::optional<SceneColour>();
  if (std::optional<SceneColour> colour = read_hex_colour(text)) return colour;
  return std::nullopt;
}

// ---- Transforms ------------------------------------------------------------

SceneMatrix multiply(const SceneMatrix& m, const SceneMatrix& n) {
  // The product m n, which applies `n` to a point first and `m` second.
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// The number of values is checked before any is indexed. A single value means no vertical shift
// for translate and the same factor both ways for scale; rotate with a centre, and the skews, are
// refused.
std::optional<SceneMatrix> transform_step(std::string_view name, const std::vector<double>& v) {
  if (name == "translate" && (v.size() == 1 || v.size() == 2))
    return SceneMatrix{1, 0, 0, 1, v[0], v.size() == 2 ? v[1] : 0};
  if (name == "scale" && (v.size() == 1 || v.size() == 2))
    return SceneMatrix{v[0], 0, 0, v.size() == 2 ? v[1] : v[0], 0, 0};
  if (name == "matrix" && v.size() == 6) return SceneMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (name == "rotate" && v.size() == 1) {
    const double radians = v[0] * std::numbers::pi / 180.0;
    // For 90 degrees this is about [0 -1; 1 0], taking (1, 0) to (0, 1), which is clockwise on a
    // canvas whose y runs down.
    return SceneMatrix{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
  }
  return std::nullopt;
}

// Must agree with the names apply_property() handles: styled() and the style sheet reader ask this
// list first, so a property missing here is refused before it gets there, and one missing there
// refuses each document that applies it.
constexpr std::array<std::string_view, 11> style_properties = {
    "fill",        "stroke",    "fill-opacity", "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-dasharray",
    "font-family", "font-size", "font-weight",  "text-anchor"};

std::optional<std::vector<double>> read_dashes(std::string_view text) {
  text = trim_spaces(text);
  if (text == "none") return std::vector<double>();
  std::optional<std::vector<double>> dashes = read_number_list(text);
  // Solid is written "none"; a blank value is refused instead of being read as solid.
  if (!dashes || dashes->empty()) return std::nullopt;
  if (std::any_of(dashes->begin(), dashes->end(), [](double d) { return d < 0; })) return std::nullopt;
  // SVG draws a pattern of zeros only as a solid line, which an empty list stands for. A mixed
  // pattern such as "0 4" is kept.
  if (std::all_of(dashes->begin(), dashes->end(), [](double d) { return d == 0; })) return std::vector<double>();
  return dashes;
}

std::optional<int> read_weight(std::string_view text) {
  text = trim_spaces(text);
  if (text == "normal") return 400;
  if (text == "bold") return 700;
  const std::optional<double> number = read_number(text);
  // Whole numbers from 1 to 1000 pass, which also keeps the cast below in range. The relative
  // words "bolder" and "lighter" are not resolved against the parent but refused.
  if (!number || *number < 1 || *number > 1000 || *number != std::floor(*number)) return std::nullopt;
  return static_cast<int>(*number);
}

// Compares whole words, case included, and gives none for a word the table lacks.
template <typename Enum, size_t N>
std::optional<Enum> read_keyword(std::string_view text, const std::array<std::pair<std::string_view, Enum>, N>& words) {
  text = trim_spaces(text);
  for (const auto& [word, value] : words)
    if (text == word) return value;
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, SceneJoin>, 3> join_words = {
    {{"miter", SceneJoin::Miter}, {"round", SceneJoin::Round}, {"bevel", SceneJoin::Bevel}}};
constexpr std::array<std::pair<std::string_view, SceneCap>, 3> cap_words = {
    {{"butt", SceneCap::Butt}, {"round", SceneCap::Round}, {"square", SceneCap::Square}}};
constexpr std::array<std::pair<std::string_view, SceneAnchor>, 3> anchor_words = {
    {{"start", SceneAnchor::Start}, {"middle", SceneAnchor::Middle}, {"end", SceneAnchor::End}}};

// ---- The style sheet ---------------------------------------------------------

bool is_ident_char(char c) { return qo::is_ascii_alnum(c) || c == '-' || c == '_'; }

// ".a,.b" into the class names.
std::optional<std::vector<std::string>> read_selectors(std::string_view text) {
  std::vector<std::string> classes;
  size_t at = 0;
  // The `<=` gives the text after a last comma its own turn: for ".a," the second round sees an
  // empty selector and refuses. An empty text is refused the same way.
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view selector = trim_spaces(text.substr(at, comma - at));
    // Takes a dot and at least one name character, nothing else, so element names, ".a .b" and
    // ".a:hover" are refused. The size test also guards front().
    if (selector.size() < 2 || selector.front() != '.' ||
        !std::all_of(selector.begin() + 1, selector.end(), is_ident_char))
      return std::nullopt;
    classes.emplace_back(selector.substr(1));
    at = comma + 1;
  }
  return classes;
}

std::optional<std::vector<std::pair<std::string, std::string>>> read_declarations(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> declarations;
  size_t at = 0;
  while (at < text.size()) {
    size_t semicolon = text.find(';', at);
    if (semicolon == std::string_view::npos) semicolon = text.size();
    const std::string_view declaration = trim_spaces(text.substr(at, semicolon - at));
    at = semicolon + 1;
    // Lets a trailing or doubled semicolon pass.
    if (declaration.empty()) continue;
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim_spaces(declaration.substr(0, colon));
    const std::string_view value = trim_spaces(declaration.substr(colon + 1));
    // "!important" would break the plain rule that later declarations win, so any exclamation mark
    // refuses the sheet.
    if (!is_style_property(name) || value.find('!') != std::string_view::npos) return std::nullopt;
    // The value is kept as text and read by apply_property() only when a rule matches an element,
    // so a bad value in a rule that matches nothing refuses nothing.
    declarations.emplace_back(name, value);
  }
  return declarations;
}

}  // namespace

// ---- Numbers and transforms --------------------------------------------------

std::optional<double> read_number(std::string_view text) {
  // The plus sign is taken off here, and a second sign after it is refused; otherwise "+-3" would
  // pass as -3.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  }
  double value = 0;
  // Only finite values get through, so the range checks of the callers need not think of
  // infinities or NaN.
  if (!qo::decimal_text_to_double(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::vector<double>> read_number_list(std::string_view text) {
  // A blank text gives an empty list, not a failure, and the callers judge the count. Unlike in
  // read_path(), a minus sign does not start a new number here.
  std::vector<double> numbers;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (is_xml_space(text[at]) || text[at] == ',')) ++at;
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && !is_xml_space(text[end]) && text[end] != ',') ++end;
    const std::optional<double> number = read_number(text.substr(at, end - at));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    at = end;
  }
  return numbers;
}

std::optional<SceneMatrix> read_transform(std::string_view text) {
  // Starts as the identity, which is also the result for a blank text.
  SceneMatrix matrix;
  size_t at = 0;
  for (;;) {
    while (at < text.size() && (is_xml_space(text[at]) || text[at] == ',')) ++at;
    if (at == text.size()) return matrix;
    const size_t open = text.find('(', at);
    const size_t close = text.find(')', at);
    // With the brackets in order, the length close - open - 1 below cannot wrap around.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const std::string_view name = trim_spaces(text.substr(at, open - at));
    const std::optional<std::vector<double>> values = read_number_list(text.substr(open + 1, close - open - 1));
    if (!values) return std::nullopt;
    const std::optional<SceneMatrix> step = transform_step(name, *values);
    if (!step) return std::nullopt;
    // Each step goes on the right, so the last one written acts on a point first. "translate(10,0)
    // scale(2)" gives a = 2 and e = 10, which takes x = 3 to 16.
    matrix = multiply(matrix, *step);
    at = close + 1;
  }
}

// ---- Path data -------------------------------------------------------------

bool read_path(std::string_view data, SceneShape& shape) {
  // The command whose numbers are being gathered in `pending`, 0 before the first. Numbers become
  // points only when the next command or the end of the data flushes them. On failure the shape
  // may be partly filled, and the caller has to drop it.
  char command = 0;
  std::vector<double> pending;
  size_t at = 0;
  auto flush_pairs = [&]() {
    if (pending.size() % 2 != 0) return false;
    for (size_t i = 0; i < pending.size(); i += 2) {
      // Further pairs after an M are lines, as SVG has it: "M0,0 10,0 10,10" gives the steps MLL
      // and three points.
      shape.path_steps.push_back(command == 'M' && i == 0 ? 'M' : 'L');
      shape.points.push_back(pending[i]);
      shape.points.push_back(pending[i + 1]);
    }
    // An M or L needs at least one pair; a Z has none, and its flush adds nothing.
    if (command != 'Z' && pending.empty()) return false;
    pending.clear();
    return true;
  };
  while (at < data.size()) {
    const char c = data[at];
    if (is_xml_space(c) || c == ',') {
      ++at;
      continue;
    }
    if (c == 'M' || c == 'L' || c == 'Z') {
      // The flush reads `command`, so it must run before the new letter replaces it. It also puts
      // the lines before a Z that closes them.
      if (command != 0 && !flush_pairs()) return false;
      if (command == 0 && c != 'M') return false;
      command = c;
      if (c == 'Z') shape.path_steps.push_back('Z');
      ++at;
      continue;
    }
    // Numbers need an M or L to belong to; after a Z a new command must come first.
    if (command == 0 || command == 'Z') return false;
    // Starting one past `at` keeps a leading minus from ending its own number, and makes sure the
    // loop moves on.
    size_t end = at + 1;
    // A minus starts the next number unless it follows an exponent letter: "10-5" is 10 and -5,
    // while "1e-3" is one number.
    while (end < data.size() && !is_xml_space(data[end]) && data[end] != ',' && data[end] != 'M' && data[end] != 'L' &&
           data[end] != 'Z' && !(data[end] == '-' && data[end - 1] != 'e' && data[end - 1] != 'E'))
      ++end;
    const std::optional<double> number = read_number(data.substr(at, end - at));
    if (!number) return false;
    pending.push_back(*number);
    at = end;
  }
  // The last command has no successor to flush it. Data without any command is refused.
  return command != 0 && flush_pairs();
}

// ---- Style -----------------------------------------------------------------

bool is_style_property(std::string_view name) {
  return std::find(style_properties.begin(), style_properties.end(), name) != style_properties.end();
}

bool apply_property(Style& style, std::string_view name, std::string_view value) {
  // Leaves the field as it was when the value is unreadable. For paints `*read` is itself an
  // optional, so "none" clears an inherited colour.
  auto assign = [](auto& field, auto read) {
    if (!read) return false;
    field = *read;
    return true;
  };
  if (name == "fill") return assign(style.fill, read_paint(value));
  if (name == "stroke") return assign(style.stroke, read_paint(value));
  if (name == "fill-opacity") {
    const std::optional<double> opacity = read_number(trim_spaces(value));
    // Out-of-range opacities are clamped, so 1.5 counts as 1, and only an unreadable one refuses.
    return assign(style.fill_opacity, opacity ? std::optional(std::clamp(*opacity, 0.0, 1.0)) : std::nullopt);
  }
  if (name == "stroke-width") {
    const std::optional<double> width = read_length(value);
    return assign(style.stroke_width, width && *width >= 0 ? width : std::nullopt);
  }
  if (name == "stroke-linejoin") return assign(style.join, read_keyword(value, join_words));
  if (name == "stroke-linecap") return assign(style.cap, read_keyword(value, cap_words));
  if (name == "stroke-dasharray") return assign(style.dashes, read_dashes(value));
  // Stored as written and not checked here; resolve_face() looks at it when a text is drawn.
  if (name == "font-family") return assign(style.font_family, std::optional(std::string(trim_spaces(value))));
  if (name == "font-size") {
    const std::optional<double> size = read_length(value);
    // Unlike a stroke width, a font size of 0 is refused.
    return assign(style.font_size, size && *size > 0 ? size : std::nullopt);
  }
  if (name == "font-weight") return assign(style.font_weight, read_weight(value));
  if (name == "text-anchor") return assign(style.anchor, read_keyword(value, anchor_words));
  return false;
}

std::optional<SceneFace> resolve_face(std::string_view families, int weight) {
  size_t at = 0;
  // The first known family wins and unknown ones are passed over: "Foo, sans-serif" at weight 700
  // gives SansBold. An empty list is tried as one empty name and ends with none.
  while (at <= families.size()) {
    size_t comma = families.find(',', at);
    if (comma == std::string_view::npos) comma = families.size();
    std::string_view name = trim_spaces(families.substr(at, comma - at));
    // The size test keeps a lone quote mark from being taken as both the opening and the closing
    // one.
    if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
      name = name.substr(1, name.size() - 2);
    const std::string lower = qo::text_lower(name);
    if (lower == "monospace" || lower == "dejavu sans mono") return SceneFace::Mono;
    if (lower == "sans-serif" || lower == "serif" || lower == "system-ui" || lower == "dejavu sans")
      return weight >= 600 ? SceneFace::SansBold : SceneFace::Sans;
    at = comma + 1;
  }
  return std::nullopt;
}

// ---- The style sheet ---------------------------------------------------------

std::optional<std::vector<CssRule>> read_style_sheet(std::string_view text) {
  // Comments and at-rules could hold braces of their own, so they are refused before the text is
  // cut at the braces below.
  if (text.find("/*") != std::string_view::npos || text.find('@') != std::string_view::npos) return std::nullopt;
  std::vector<CssRule> rules;
  size_t at = 0;
  for (;;) {
    while (at < text.size() && is_xml_space(text[at])) ++at;
    if (at == text.size()) return rules;
    const size_t open = text.find('{', at);
    const size_t close = text.find('}', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    std::optional<std::vector<std::string>> classes = read_selectors(text.substr(at, open - at));
    std::optional<std::vector<std::pair<std::string, std::string>>> declarations =
        read_declarations(text.substr(open + 1, close - open - 1));
    if (!classes || !declarations) return std::nullopt;
    // Rules stay in the order written, which styled() needs to let the later one win.
    // ".a,.b{fill:none}" becomes one rule with two classes and one declaration.
    rules.push_back({std::move(*classes), std::move(*declarations)});
    at = close + 1;
  }
}

}  // namespace desk::svg
