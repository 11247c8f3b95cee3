// The figure document: one self-contained SVG text on a 520 x 340 canvas,
// styled by one embedded style sheet of `qop-` classes that carries the whole
// palette.
//
// Painters produce only the inner elements of a figure (a PaintedFigure);
// this module numbers the figure, gives it its element ids, wraps it into the
// document and appends it to a plan's list, which never holds more than four
// figures. It also owns the one escaper every text placed into markup passes
// through and the writer of coordinates. It never draws and never fails.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

// What a painter returns: plain title and caption (not escaped) and the SVG
// elements of the figure, in which the clip marker stands for the clip id.
struct PaintedFigure {
  std::string title;
  std::string body;
  std::string caption;
};

// One finished figure as the desktop program shows it.
struct Figure {
  std::string slug;
  std::string title;
  std::string svg;
  std::string caption;
};

// The marker painters write where the figure's clip-path id belongs. Only the
// clip path's definition and its url() reference are replaced, so a user text
// that happens to read like the marker is left alone.
inline constexpr std::string_view kClipMarkerDefinition = "<clipPath id=\"CLIPID\"";
inline constexpr std::string_view kClipMarkerReference = "clip-path=\"url(#CLIPID)\"";

inline constexpr size_t kMaxFigures = 4;

// The style sheet: 30 rules, 1230 bytes.
std::string_view svg_style_sheet();

// Escapes &, <, > and " (in this order of meaning; an existing entity is
// escaped again). So that any user text stays well-formed XML, characters
// XML forbids (controls other than tab, line feed and carriage return, and
// U+FFFE, U+FFFF) and ill-formed UTF-8 become U+FFFD.
std::string svg_escape(std::string_view text);

// A coordinate in fixed notation with one decimal, correctly rounded (ties to
// even), independent of the C locale: 96.0, -3.5, 161.0.
std::string svg_num1(double x);
// Fixed notation with `decimals` decimals (0 to 3).
std::string svg_fixed(double x, int decimals);

// Where a text is estimated to reach on the canvas: the estimate by which
// the document keeps texts on the canvas and off each other, from the
// average advance of the face of the style sheet's class `css`. `escaped` is
// the text as written into the document; `anchor` is its text-anchor ("",
// "middle" or "end") and (x, y) its anchor point on the baseline.
struct SvgTextExtent {
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};
SvgTextExtent svg_text_extent(std::string_view css, std::string_view anchor, double x, double y,
                              std::string_view escaped);

// True when every value is finite; elements with a NaN or infinite
// coordinate or size are left out rather than written as "nan".
bool svg_all_finite(std::initializer_list<double> values);

// Wraps `painted` into a document and appends it to `figures` as figure
// number figures.size() + 1. An absent painted figure, or a list that already
// holds four figures, adds nothing. `key` is the capability key with every
// "_" already turned into "-"; `suffix` is appended to the caption.
void svg_push_figure(std::string_view suffix, std::string_view key, std::vector<Figure>& figures,
                     std::optional<PaintedFigure> painted);

}  // namespace qo
