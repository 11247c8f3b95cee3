// The values of the figure documents' attributes and style, as the scene
// reader reads them: numbers and lengths, paints, transform lists, path
// data, the presentation properties an element passes down, the embedded
// face a font list resolves to, and a style sheet of class rules. Each
// reader refuses, with none or false, any value outside the part of SVG the
// figure painters write. Used by svg_scene.cpp alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/svg_scene.h"

namespace desk::svg {

// A finite plain number: optional sign, digits with an optional point and
// exponent.
std::optional<double> read_number(std::string_view text);
// Numbers separated by white space and/or one comma.
std::optional<std::vector<double>> read_number_list(std::string_view text);
// A transform list: translate, scale, rotate (about the origin) and matrix.
std::optional<SceneMatrix> read_transform(std::string_view text);
// Absolute M, L and Z with their numbers, appended to the shape's points and
// steps; a first command other than M, or any other command, refuses the
// path.
bool read_path(std::string_view data, SceneShape& shape);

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

// Whether `name` is one of the presentation properties the reader knows.
bool is_style_property(std::string_view name);
// Sets one property from its text; false when the value cannot be read.
bool apply_property(Style& style, std::string_view name, std::string_view value);
// The embedded face the family list and weight resolve to: the first
// family the font set knows decides, as the font matcher does; none when
// no family is known.
std::optional<SceneFace> resolve_face(std::string_view families, int weight);

// One rule of a style sheet: its class selectors and its declarations.
struct CssRule {
  std::vector<std::string> classes;
  std::vector<std::pair<std::string, std::string>> declarations;
};

// Rules of class selectors only; no comments, at-rules or other selectors.
std::optional<std::vector<CssRule>> read_style_sheet(std::string_view text);

}  // namespace desk::svg
