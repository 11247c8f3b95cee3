// Reading the figure documents' part of SVG into shapes (see svg_scene.h).
//
// The reader is strict on purpose: every construct it does not know, and
// every XML fault, refuses the document, so that the full SVG library draws
// (or refuses) it exactly as before. A document it accepts is one the
// library accepts too.
#include "render/svg_scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace desk {
namespace {

constexpr std::string_view svg_namespace = "http://www.w3.org/2000/svg";

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_start(char c) { return qo::is_ascii_letter(c) || c == '_' || c == ':'; }

bool is_name_char(char c) { return is_name_start(c) || qo::is_ascii_digit(c) || c == '-' || c == '.'; }

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && is_xml_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_xml_space(text.back())) text.remove_suffix(1);
  return text;
}

// ---- Numbers, lengths, colours ---------------------------------------------

// A finite plain number: optional sign, digits with an optional point and
// exponent.
std::optional<double> read_number(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  }
  double value = 0;
  if (!qo::decimal_text_to_double(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A number with an optional "px".
std::optional<double> read_length(std::string_view text) {
  text = trim_spaces(text);
  if (text.ends_with("px")) text.remove_suffix(2);
  return read_number(text);
}

// Numbers separated by white space and/or one comma.
std::optional<std::vector<double>> read_number_list(std::string_view text) {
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

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<SceneColour> read_hex_colour(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  const size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const size_t per = n <= 4 ? 1 : 2;
  std::array<double, 4> channels{0, 0, 0, 1};
  for (size_t i = 0; i < n / per; ++i) {
    int value = 0;
    for (size_t k = 0; k < per; ++k) {
      const int digit = qo::ascii_hex_value(text[i * per + k]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    if (per == 1) value *= 17;
    channels[i] = value / 255.0;
  }
  return SceneColour{channels[0], channels[1], channels[2], channels[3]};
}

// A paint: "none" (no colour) or a colour.
std::optional<std::optional<SceneColour>> read_paint(std::string_view text) {
  text = trim_spaces(text);
  if (text == "none") return std::optional<SceneColour>();
  if (std::optional<SceneColour> colour = read_hex_colour(text)) return colour;
  return std::nullopt;
}

// ---- Transforms ------------------------------------------------------------

SceneMatrix multiply(const SceneMatrix& m, const SceneMatrix& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

std::optional<SceneMatrix> transform_step(std::string_view name, const std::vector<double>& v) {
  if (name == "translate" && (v.size() == 1 || v.size() == 2))
    return SceneMatrix{1, 0, 0, 1, v[0], v.size() == 2 ? v[1] : 0};
  if (name == "scale" && (v.size() == 1 || v.size() == 2))
    return SceneMatrix{v[0], 0, 0, v.size() == 2 ? v[1] : v[0], 0, 0};
  if (name == "matrix" && v.size() == 6) return SceneMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (name == "rotate" && v.size() == 1) {
    const double radians = v[0] * std::numbers::pi / 180.0;
    return SceneMatrix{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
  }
  return std::nullopt;
}

// A transform list: translate, scale, rotate (about the origin) and matrix.
std::optional<SceneMatrix> read_transform(std::string_view text) {
  SceneMatrix matrix;
  size_t at = 0;
  for (;;) {
    while (at < text.size() && (is_xml_space(text[at]) || text[at] == ',')) ++at;
    if (at == text.size()) return matrix;
    const size_t open = text.find('(', at);
    const size_t close = text.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const std::string_view name = trim_spaces(text.substr(at, open - at));
    const std::optional<std::vector<double>> values = read_number_list(text.substr(open + 1, close - open - 1));
    if (!values) return std::nullopt;
    const std::optional<SceneMatrix> step = transform_step(name, *values);
    if (!step) return std::nullopt;
    matrix = multiply(matrix, *step);
    at = close + 1;
  }
}

// ---- Path data -------------------------------------------------------------

// Absolute M, L and Z with their numbers; a first command other than M, or
// any other command, refuses the path.
bool read_path(std::string_view data, SceneShape& shape) {
  char command = 0;
  std::vector<double> pending;
  size_t at = 0;
  auto flush_pairs = [&]() {
    if (pending.size() % 2 != 0) return false;
    for (size_t i = 0; i < pending.size(); i += 2) {
      shape.path_steps.push_back(command == 'M' && i == 0 ? 'M' : 'L');
      shape.points.push_back(pending[i]);
      shape.points.push_back(pending[i + 1]);
    }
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
      if (command != 0 && !flush_pairs()) return false;
      if (command == 0 && c != 'M') return false;
      command = c;
      if (c == 'Z') shape.path_steps.push_back('Z');
      ++at;
      continue;
    }
    if (command == 0 || command == 'Z') return false;
    size_t end = at + 1;
    while (end < data.size() && !is_xml_space(data[end]) && data[end] != ',' && data[end] != 'M' && data[end] != 'L' &&
           data[end] != 'Z' && !(data[end] == '-' && data[end - 1] != 'e' && data[end - 1] != 'E'))
      ++end;
    const std::optional<double> number = read_number(data.substr(at, end - at));
    if (!number) return false;
    pending.push_back(*number);
    at = end;
  }
  return command != 0 && flush_pairs();
}

// ---- Style -----------------------------------------------------------------

// What an element passes down to its children, and what it is drawn with.
struct Style {
  std::optional<SceneColour> fill = SceneColour{};
  std::optional<SceneColour> stroke;
  double fill_opacity = 1;
  double stroke_width = 1;
  SceneJoin join = SceneJoin::Miter;
  SceneCap cap = SceneCap::Butt;
  std::vector<double> dashes;
  std::string font_family;
  double font_size = 12;
  int font_weight = 400;
  SceneAnchor anchor = SceneAnchor::Start;
};

constexpr std::array<std::string_view, 11> style_properties = {
    "fill",        "stroke",    "fill-opacity", "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-dasharray",
    "font-family", "font-size", "font-weight",  "text-anchor"};

bool is_style_property(std::string_view name) {
  return std::find(style_properties.begin(), style_properties.end(), name) != style_properties.end();
}

std::optional<std::vector<double>> read_dashes(std::string_view text) {
  text = trim_spaces(text);
  if (text == "none") return std::vector<double>();
  std::optional<std::vector<double>> dashes = read_number_list(text);
  if (!dashes || dashes->empty()) return std::nullopt;
  if (std::any_of(dashes->begin(), dashes->end(), [](double d) { return d < 0; })) return std::nullopt;
  if (std::all_of(dashes->begin(), dashes->end(), [](double d) { return d == 0; })) return std::vector<double>();
  return dashes;
}

std::optional<int> read_weight(std::string_view text) {
  text = trim_spaces(text);
  if (text == "normal") return 400;
  if (text == "bold") return 700;
  const std::optional<double> number = read_number(text);
  if (!number || *number < 1 || *number > 1000 || *number != std::floor(*number)) return std::nullopt;
  return static_cast<int>(*number);
}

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

// Sets one property from its text; false when the value cannot be read.
bool apply_property(Style& style, std::string_view name, std::string_view value) {
  auto assign = [](auto& field, auto read) {
    if (!read) return false;
    field = *read;
    return true;
  };
  if (name == "fill") return assign(style.fill, read_paint(value));
  if (name == "stroke") return assign(style.stroke, read_paint(value));
  if (name == "fill-opacity") {
    const std::optional<double> opacity = read_number(trim_spaces(value));
    return assign(style.fill_opacity, opacity ? std::optional(std::clamp(*opacity, 0.0, 1.0)) : std::nullopt);
  }
  if (name == "stroke-width") {
    const std::optional<double> width = read_length(value);
    return assign(style.stroke_width, width && *width >= 0 ? width : std::nullopt);
  }
  if (name == "stroke-linejoin") return assign(style.join, read_keyword(value, join_words));
  if (name == "stroke-linecap") return assign(style.cap, read_keyword(value, cap_words));
  if (name == "stroke-dasharray") return assign(style.dashes, read_dashes(value));
  if (name == "font-family") return assign(style.font_family, std::optional(std::string(trim_spaces(value))));
  if (name == "font-size") {
    const std::optional<double> size = read_length(value);
    return assign(style.font_size, size && *size > 0 ? size : std::nullopt);
  }
  if (name == "font-weight") return assign(style.font_weight, read_weight(value));
  if (name == "text-anchor") return assign(style.anchor, read_keyword(value, anchor_words));
  return false;
}

// The embedded face the family list and weight resolve to: the first
// family the font set knows decides, as the font matcher does; none when
// no family is known.
std::optional<SceneFace> resolve_face(std::string_view families, int weight) {
  size_t at = 0;
  while (at <= families.size()) {
    size_t comma = families.find(',', at);
    if (comma == std::string_view::npos) comma = families.size();
    std::string_view name = trim_spaces(families.substr(at, comma - at));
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

struct CssRule {
  std::vector<std::string> classes;
  std::vector<std::pair<std::string, std::string>> declarations;
};

bool is_ident_char(char c) { return qo::is_ascii_alnum(c) || c == '-' || c == '_'; }

// ".a,.b" into the class names.
std::optional<std::vector<std::string>> read_selectors(std::string_view text) {
  std::vector<std::string> classes;
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view selector = trim_spaces(text.substr(at, comma - at));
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
    if (declaration.empty()) continue;
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim_spaces(declaration.substr(0, colon));
    const std::string_view value = trim_spaces(declaration.substr(colon + 1));
    if (!is_style_property(name) || value.find('!') != std::string_view::npos) return std::nullopt;
    declarations.emplace_back(name, value);
  }
  return declarations;
}

// Rules of class selectors only; no comments, at-rules or other selectors.
std::optional<std::vector<CssRule>> read_style_sheet(std::string_view text) {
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
    rules.push_back({std::move(*classes), std::move(*declarations)});
    at = close + 1;
  }
}

// ---- XML -------------------------------------------------------------------

struct Element {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string>> attributes;
  bool empty = false;  // written <name .../>

  const std::string* find(std::string_view key) const {
    for (const auto& [attribute, value] : attributes)
      if (attribute == key) return &value;
    return nullptr;
  }
};

// A character XML allows in a document.
bool xml_char(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Character data or an attribute value with its references decoded; none
// for a bare "&", an unknown entity, a "<" or a character XML forbids.
std::optional<std::string> decode_text(std::string_view raw) {
  if (!qo::utf8_valid(raw)) return std::nullopt;
  std::string out;
  out.reserve(raw.size());
  size_t at = 0;
  while (at < raw.size()) {
    const char c = raw[at];
    if (c == '<') return std::nullopt;
    if (c != '&') {
      const size_t start = at;
      const char32_t code = qo::text_next_char(raw, at);
      if (!xml_char(code)) return std::nullopt;
      out.append(raw.substr(start, at - start));
      continue;
    }
    const size_t semicolon = raw.find(';', at);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view entity = raw.substr(at + 1, semicolon - at - 1);
    at = semicolon + 1;
    static const std::map<std::string_view, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (const auto it = named.find(entity); it != named.end()) {
      out.push_back(it->second);
      continue;
    }
    if (entity.size() < 2 || entity.front() != '#') return std::nullopt;
    const bool hex = entity[1] == 'x';
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t code = 0;
    for (char d : digits) {
      const int v = hex ? qo::ascii_hex_value(d) : (qo::is_ascii_digit(d) ? d - '0' : -1);
      if (v < 0) return std::nullopt;
      code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    }
    if (code == 0 || !xml_char(code)) return std::nullopt;
    qo::append_utf8(out, code);
  }
  return out;
}

class XmlCursor {
 public:
  explicit XmlCursor(std::string_view text) : text_(text) {}

  void skip_space() {
    while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
  }
  bool done() const { return at_ == text_.size(); }
  bool at_end_tag() const { return text_.substr(at_).starts_with("</"); }
  bool at_tag() const { return at_ < text_.size() && text_[at_] == '<'; }

  // The start tag here; none for anything else (comments, CDATA,
  // declarations and instructions included).
  std::optional<Element> start_tag() {
    if (!at_tag() || at_ + 1 >= text_.size() || !is_name_start(text_[at_ + 1])) return std::nullopt;
    ++at_;
    Element element;
    element.name = name();
    for (;;) {
      const size_t before = at_;
      skip_space();
      if (text_.substr(at_).starts_with("/>")) {
        at_ += 2;
        element.empty = true;
        return element;
      }
      if (text_.substr(at_).starts_with(">")) {
        ++at_;
        return element;
      }
      if (at_ == before || at_ == text_.size() || !is_name_start(text_[at_])) return std::nullopt;
      const std::string_view key = name();
      if (!text_.substr(at_).starts_with("=\"")) return std::nullopt;
      const size_t close = text_.find('"', at_ + 2);
      if (close == std::string_view::npos || element.find(key)) return std::nullopt;
      std::optional<std::string> value = decode_text(text_.substr(at_ + 2, close - at_ - 2));
      if (!value) return std::nullopt;
      // Attribute values are normalised: each white-space character reads
      // as a space.
      std::replace_if(value->begin(), value->end(), is_xml_space, ' ');
      element.attributes.emplace_back(key, std::move(*value));
      at_ = close + 1;
    }
  }

  // The end tag of `name` here.
  bool end_tag(std::string_view expected) {
    if (!at_end_tag()) return false;
    at_ += 2;
    if (name() != expected) return false;
    skip_space();
    if (at_ == text_.size() || text_[at_] != '>') return false;
    ++at_;
    return true;
  }

  // Character data up to the next tag, decoded.
  std::optional<std::string> characters() {
    const size_t next = text_.find('<', at_);
    const size_t end = next == std::string_view::npos ? text_.size() : next;
    const std::string_view raw = text_.substr(at_, end - at_);
    at_ = end;
    // Line ends are read as line feeds.
    std::optional<std::string> text = decode_text(raw);
    if (text) *text = qo::text_replace(qo::text_replace(*text, "\r\n", "\n"), "\r", "\n");
    return text;
  }

 private:
  std::string_view name() {
    const size_t start = at_;
    while (at_ < text_.size() && is_name_char(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  std::string_view text_;
  size_t at_ = 0;
};

// ---- The document ------------------------------------------------------------

// SVG's default white-space handling of a text's characters: line feeds
// dropped, tabs read as spaces, runs of spaces collapsed, both ends trimmed.
std::u32string collapse_white_space(std::string_view text) {
  std::u32string out;
  bool space = false;
  size_t at = 0;
  while (at < text.size()) {
    char32_t c = qo::text_next_char(text, at);
    if (c == '\n') continue;
    if (c == '\t') c = ' ';
    if (c == ' ' && (space || out.empty())) continue;
    space = c == ' ';
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool is_annotation_attribute(std::string_view name) {
  return name == "id" || name == "class" || name == "role" || name.starts_with("aria-");
}

// The attributes each element may carry besides the annotations and the
// style properties.
bool is_geometry_attribute(std::string_view element, std::string_view name) {
  auto among = [name](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (element == "svg") return among({"xmlns", "width", "height", "viewBox"});
  if (element == "line") return among({"x1", "y1", "x2", "y2", "transform"});
  if (element == "rect") return among({"x", "y", "width", "height", "transform"});
  if (element == "circle") return among({"cx", "cy", "r", "transform"});
  if (element == "path") return among({"d", "transform"});
  if (element == "text") return among({"x", "y", "transform"});
  if (element == "g") return among({"clip-path"});
  return false;
}

class SceneBuilder {
 public:
  explicit SceneBuilder(std::string_view text) : xml_(text) {}

  std::optional<SvgScene> build() {
    xml_.skip_space();
    std::optional<Element> root = xml_.start_tag();
    if (!root || root->name != "svg" || root->empty || !read_root(*root)) return std::nullopt;
    if (!children(*root, Style(base_style_), -1)) return std::nullopt;
    xml_.skip_space();
    if (!xml_.done()) return std::nullopt;
    return std::move(scene_);
  }

 private:
  bool read_root(const Element& root) {
    const std::string* ns = root.find("xmlns");
    const std::string* width = root.find("width");
    const std::string* height = root.find("height");
    if (!ns || *ns != svg_namespace || !width || !height) return false;
    const std::optional<double> w = read_number(trim_spaces(*width));
    const std::optional<double> h = read_number(trim_spaces(*height));
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    scene_.width = *w;
    scene_.height = *h;
    if (const std::string* classes = root.find("class")) root_classes_ = *classes;
    // A view box other than the canvas itself would scale the drawing.
    if (const std::string* box = root.find("viewBox")) {
      const std::optional<std::vector<double>> v = read_number_list(*box);
      if (!v || *v != std::vector<double>{0, 0, *w, *h}) return false;
    }
    return styled(root, base_style_);
  }

  // The element's style: inherited, then its presentation attributes, then
  // the class rules that match it, in the style sheet's order.
  bool styled(const Element& element, Style& style) const {
    for (const auto& [name, value] : element.attributes) {
      if (is_style_property(name)) {
        if (!apply_property(style, name, value)) return false;
      } else if (!is_annotation_attribute(name) && !is_geometry_attribute(element.name, name)) {
        return false;
      }
    }
    const std::string* classes = element.find("class");
    if (!classes) return true;
    const std::vector<std::string_view> names = class_names(*classes);
    for (const CssRule& rule : rules_) {
      if (!matches(rule, names)) continue;
      for (const auto& [name, value] : rule.declarations)
        if (!apply_property(style, name, value)) return false;
    }
    return true;
  }

  static bool matches(const CssRule& rule, const std::vector<std::string_view>& names) {
    return std::any_of(rule.classes.begin(), rule.classes.end(),
                       [&](const std::string& c) { return std::find(names.begin(), names.end(), c) != names.end(); });
  }

  static std::vector<std::string_view> class_names(std::string_view text) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && text[at] == ' ') ++at;
      const size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) names.push_back(text.substr(at, end - at));
      at = end;
    }
    return names;
  }

  // The content of a container (the root or a group) up to its end tag.
  bool children(const Element& parent, const Style& style, int clip) {
    for (;;) {
      xml_.skip_space();
      if (xml_.at_end_tag()) return xml_.end_tag(parent.name);
      std::optional<Element> child = xml_.start_tag();
      if (!child || !child_element(*child, style, clip)) return false;
    }
  }

  bool child_element(const Element& element, const Style& parent, int clip) {
    const std::string_view name = element.name;
    if (name == "title" || name == "desc") return skip_annotation(element);
    if (name == "style") return read_style(element);
    if (name == "clipPath") return read_clip_path(element);
    seen_drawing_ = true;
    Style style = parent;
    if (!styled(element, style)) return false;
    if (name == "g") return read_group(element, style, clip);
    if (name == "text") return read_text(element, style, clip);
    if (!element.empty && !xml_.end_tag(name)) return false;
    return read_shape(element, style, clip);
  }

  bool skip_annotation(const Element& element) {
    if (element.empty) return true;
    if (!xml_.characters() || !xml_.end_tag(element.name)) return false;
    return std::all_of(element.attributes.begin(), element.attributes.end(),
                       [](const auto& a) { return is_annotation_attribute(a.first); });
  }

  bool read_style(const Element& element) {
    if (seen_drawing_ || !rules_.empty() || !element.attributes.empty()) return false;
    if (element.empty) return true;
    std::optional<std::string> css = xml_.characters();
    if (!css || !xml_.end_tag("style")) return false;
    std::optional<std::vector<CssRule>> rules = read_style_sheet(*css);
    if (!rules) return false;
    rules_ = std::move(*rules);
    // The root was styled before the sheet was read; a rule for it would
    // have changed what it passes down.
    return std::none_of(rules_.begin(), rules_.end(),
                        [&](const CssRule& rule) { return matches(rule, class_names(root_classes_)); });
  }

  bool read_clip_path(const Element& element) {
    const std::string* id = element.find("id");
    if (!id || element.attributes.size() != 1 || element.empty) return false;
    SceneClip clip;
    for (;;) {
      xml_.skip_space();
      if (xml_.at_end_tag()) break;
      std::optional<Element> rect = xml_.start_tag();
      if (!rect || rect->name != "rect" || (!rect->empty && !xml_.end_tag("rect"))) return false;
      std::array<double, 4> box{};
      for (const auto& [name, value] : rect->attributes) {
        const size_t slot = name == "x" ? 0 : name == "y" ? 1 : name == "width" ? 2 : name == "height" ? 3 : 4;
        const std::optional<double> number = read_number(trim_spaces(value));
        if (slot == 4 || !number) return false;
        box[slot] = *number;
      }
      clip.rects.push_back(box);
    }
    if (!xml_.end_tag("clipPath")) return false;
    clip_ids_.push_back(*id);
    scene_.clips.push_back(std::move(clip));
    return true;
  }

  bool read_group(const Element& element, const Style& style, int clip) {
    if (const std::string* reference = element.find("clip-path")) {
      // One clip at a time: a clip inside a clipped group is not needed by
      // the figures.
      if (clip >= 0 || !reference->starts_with("url(#") || !reference->ends_with(")")) return false;
      const std::string_view id = std::string_view(*reference).substr(5, reference->size() - 6);
      const auto found = std::find(clip_ids_.begin(), clip_ids_.end(), id);
      if (found == clip_ids_.end()) return false;
      clip = static_cast<int>(found - clip_ids_.begin());
    }
    if (element.empty) return true;
    return children(element, style, clip);
  }

  static std::optional<double> attribute_number(const Element& element, std::string_view name) {
    const std::string* value = element.find(name);
    if (!value) return 0.0;
    return read_number(trim_spaces(*value));
  }

  // The numbers of the listed attributes (0 where absent).
  static bool read_points(const Element& element, std::initializer_list<std::string_view> names, SceneShape& shape) {
    for (std::string_view name : names) {
      const std::optional<double> value = attribute_number(element, name);
      if (!value) return false;
      shape.points.push_back(*value);
    }
    return true;
  }

  SceneShape shape_with(SceneKind kind, const Style& style, int clip) const {
    SceneShape shape;
    shape.kind = kind;
    shape.fill = style.fill;
    if (shape.fill) shape.fill->a *= style.fill_opacity;
    shape.stroke = style.stroke;
    shape.stroke_width = style.stroke_width;
    shape.join = style.join;
    shape.cap = style.cap;
    shape.dashes = style.dashes;
    shape.clip = clip;
    shape.face = SceneFace::Sans;
    shape.font_size = style.font_size;
    shape.anchor = style.anchor;
    return shape;
  }

  static bool read_own_transform(const Element& element, SceneShape& shape) {
    const std::string* text = element.find("transform");
    if (!text) return true;
    const std::optional<SceneMatrix> matrix = read_transform(*text);
    if (!matrix) return false;
    shape.transform = *matrix;
    return true;
  }

  bool read_shape(const Element& element, const Style& style, int clip) {
    const std::string_view name = element.name;
    SceneKind kind = SceneKind::Line;
    if (name == "rect")
      kind = SceneKind::Rect;
    else if (name == "circle")
      kind = SceneKind::Circle;
    else if (name == "path")
      kind = SceneKind::Path;
    else if (name != "line")
      return false;
    SceneShape shape = shape_with(kind, style, clip);
    if (!read_own_transform(element, shape)) return false;
    bool read = true;
    switch (kind) {
      case SceneKind::Line: read = read_points(element, {"x1", "y1", "x2", "y2"}, shape); break;
      case SceneKind::Rect: read = read_points(element, {"x", "y", "width", "height"}, shape); break;
      case SceneKind::Circle: read = read_points(element, {"cx", "cy", "r"}, shape); break;
      case SceneKind::Path: {
        const std::string* data = element.find("d");
        read = !data || read_path(*data, shape);
        break;
      }
      case SceneKind::Text: break;
    }
    if (!read) return false;
    scene_.shapes.push_back(std::move(shape));
    return true;
  }

  bool read_text(const Element& element, const Style& style, int clip) {
    std::string characters;
    if (!element.empty) {
      std::optional<std::string> content = xml_.characters();
      if (!content || !xml_.end_tag("text")) return false;
      characters = std::move(*content);
    }
    const std::optional<SceneFace> face = resolve_face(style.font_family, style.font_weight);
    // Text is drawn only filled; a stroked text is left to the library.
    if (!face || style.stroke) return false;
    SceneShape shape = shape_with(SceneKind::Text, style, clip);
    shape.face = *face;
    shape.text = collapse_white_space(characters);
    if (!read_own_transform(element, shape) || !read_points(element, {"x", "y"}, shape)) return false;
    scene_.shapes.push_back(std::move(shape));
    return true;
  }

  XmlCursor xml_;
  SvgScene scene_;
  Style base_style_;
  std::vector<CssRule> rules_;
  std::vector<std::string> clip_ids_;
  std::string root_classes_;
  bool seen_drawing_ = false;
};

}  // namespace

std::optional<SvgScene> svg_scene_read(std::string_view svg) { return SceneBuilder(svg).build(); }

}  // namespace desk
