// Rasterising of figure SVG documents into RGBA images, for the light or the
// dark theme, with cairo.
//
// Before the document reaches the rasteriser its coordinate attributes are
// rewritten so that the huge numbers of figures drawn for extreme inputs
// cannot reach it, and in the dark theme three greys of the figure palette
// become lighter ones. A document in the part of SVG the figure painters
// write is read into shapes and drawn directly; any other goes to librsvg.
// Text is set only in the embedded DejaVu faces, read from memory; nothing
// is read from or written to the disk. Runs on worker threads; after its
// one-time set-up it locks to take and return pixel buffers, which are
// reused from figures no longer shown, and to make text's outlines, or a
// whole document librsvg draws, under the font lock (font_lock.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

// width × height pixels (each 1 to 4096), rows top to bottom, each pixel
// R, G, B, A in straight (not premultiplied) alpha.
struct FigureRaster {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

struct SvgScene;

// A figure document as the rasteriser reads it for one theme: its scene
// when the scene painter can draw it; else the rewritten (and, for the dark
// theme, recoloured) text, which goes to librsvg.
struct PreparedSvg {
  std::string text;
  std::shared_ptr<const SvgScene> scene;
};

// One figure as the desktop keeps it: its four texts and its image, shared
// between the page and a re-render worker; no image when it could not be
// drawn. `prepared` keeps the document as read for the light (0) and the
// dark (1) theme once a theme has been drawn, so that a theme switch
// repaints from it. `scale` and `dark` say how the image was drawn, so
// that the page can tell a figure drawn for another size or theme; a
// figure whose `scale` is 0 has not been drawn yet (it was off screen).
struct FigureImage {
  std::string slug;
  std::string title;
  std::string svg;
  std::string caption;
  std::shared_ptr<const FigureRaster> image;
  std::array<std::shared_ptr<const PreparedSvg>, 2> prepared{};
  double scale = 0;
  bool dark = false;
};

inline constexpr uint32_t raster_max_side = 4096;

// A set of figures by their place in a list: bit i for figure i.
using FigureMask = uint32_t;
inline constexpr FigureMask all_figures = ~FigureMask{0};
// Whether figure `index` is in `mask` (a figure past the mask's bits always
// is).
inline bool figure_on_screen(FigureMask mask, size_t index) { return index >= 32 || ((mask >> index) & 1) != 0; }

// The figure's raster at `scale`, recoloured for the dark theme when `dark`
// is set; none for an empty text, a document the parser rejects or a canvas
// the rasteriser refuses. Its pixel buffer returns to the rasteriser when
// the last holder drops it.
std::shared_ptr<const FigureRaster> compute_render_svg(std::string_view svg, bool dark, double scale);

// The figure's raster in the theme `dark` at `scale`, as compute_render_svg
// gives it, from the figure's document as read for that theme, which it
// reads and keeps with the figure the first time the theme is drawn; a
// redraw in a theme already drawn reads no SVG text again. The figure's
// `svg` stays as it is.
void figure_render(FigureImage& figure, bool dark, double scale);

// The one-time set-up of librsvg's fonts (the embedded DejaVu Sans, Sans
// Bold and Sans Mono, no system fonts). Called by the first document that
// librsvg draws.
void compute_svg_options();

// Cairo's premultiplied native-endian ARGB words, `count` of them, turned
// into straight RGBA bytes in place: alpha 255 and 0 keep their colour (0
// gives 0, 0, 0, 0); otherwise each channel c becomes c ÷ (alpha ÷ 255) +
// 0.5, truncated and limited to 255, computed exactly in integers.
void raster_straighten(uint8_t* pixels, size_t count);

// The document with its coordinate attributes (d, x, y, r, cx, cy, x1, y1,
// x2, y2, rx, ry, width, height, points, each written after a space)
// rewritten: an all-line path with a number beyond ±3000 is clipped to the
// box −4000..4520 × −4000..4340, every other coordinate number limited to
// ±100000.
std::string svg_rewrite_coordinates(std::string_view svg);
// The three figure greys replaced by their dark-theme counterparts.
std::string svg_dark_recolour(std::string_view svg);
// Every number of `text` whose magnitude exceeds 100000 limited to ±100000
// (an infinite one becomes 0); everything else copied unchanged.
std::string svg_clamp_numbers(std::string_view text);

// One command of an absolute all-line path: M or L with its numbers.
struct PathCommand {
  char letter = 'M';
  std::vector<double> numbers;
};
// The path's line segments clipped to the box, as new path data.
std::string svg_clip_path(const std::vector<PathCommand>& commands);
// Fixed notation with two decimals, trailing zeros and point removed:
// 12.0 → "12", 12.346 → "12.35", -0.001 → "-0".
std::string svg_format_number(double x);

}  // namespace desk
