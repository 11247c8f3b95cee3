// The figure documents the engine's painters write, read into a list of
// shapes that can be drawn without an SVG library.
//
// The reader knows only the small part of SVG those documents use: a root
// `svg` with its size, one style sheet of class rules, `title` and `desc`,
// `line`, `rect`, `circle`, `path` (absolute M, L and Z), `text` (plain
// characters, no child elements), `clipPath` made of rectangles and `g`
// groups that clip. It reads them with the cascade SVG gives them: a class
// rule beats a presentation attribute, which beats what the parent passes
// down. Anything else, malformed XML included, makes it refuse the whole
// document, and the caller hands the document to the full SVG library
// instead; so the reader never has to be right about what it does not
// know. It allocates only its result and never touches fonts or pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

// A colour with straight alpha, each channel 0..1.
struct SceneColour {
  double r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const SceneColour&, const SceneColour&) = default;
};

enum class SceneJoin : uint8_t { Miter, Round, Bevel };
enum class SceneCap : uint8_t { Butt, Round, Square };
enum class SceneAnchor : uint8_t { Start, Middle, End };
// The embedded faces a figure text can be set in.
enum class SceneFace : uint8_t { Sans, SansBold, Mono };

// The 2-D affine matrix [a c e; b d f; 0 0 1], as SVG and cairo write it.
struct SceneMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  friend bool operator==(const SceneMatrix&, const SceneMatrix&) = default;
};

enum class SceneKind : uint8_t { Line, Rect, Circle, Path, Text };

// One drawn element with its computed paint. `points` holds, by kind:
// line x1 y1 x2 y2; rect x y width height; circle cx cy r; path the (x, y)
// pairs; text its anchor point x y.
struct SceneShape {
  SceneKind kind = SceneKind::Line;
  std::vector<double> points;
  // Path only: one entry per pair, 'M' where a sub-path starts, 'L' for a
  // line to it; 'Z' entries (with no pair) close the current sub-path.
  std::string path_steps;
  std::optional<SceneColour> fill;
  std::optional<SceneColour> stroke;
  double stroke_width = 1;
  SceneJoin join = SceneJoin::Miter;
  SceneCap cap = SceneCap::Butt;
  std::vector<double> dashes;  // empty for a solid stroke
  int clip = -1;               // index into SvgScene::clips, or none
  SceneMatrix transform;
  // Text only: the characters as drawn (white space already collapsed).
  std::u32string text;
  SceneFace face = SceneFace::Sans;
  double font_size = 12;
  SceneAnchor anchor = SceneAnchor::Start;
};

// A clip region: the union of rectangles x, y, width, height.
struct SceneClip {
  std::vector<std::array<double, 4>> rects;
};

struct SvgScene {
  double width = 0;
  double height = 0;
  std::vector<SceneClip> clips;
  std::vector<SceneShape> shapes;
};

// The scene of a document, or none when the document uses anything the
// reader does not know or is not well-formed.
std::optional<SvgScene> svg_scene_read(std::string_view svg);

}  // namespace desk
