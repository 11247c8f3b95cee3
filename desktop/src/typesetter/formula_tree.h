// Formula trees: the typeset form of a capability's equations and
// conditions, held as JSON arrays in the display data.
//
// A node is an array whose first element is its kind ("g" row, "i" "k" "n"
// "o" "p" "r" "t" texts, "s" space, "^" "_" "^_" scripts, "f" fraction, "d"
// delimiters, "a" accent, "L" big operator, "q" radical, "m" matrix) and
// whose other elements are its arguments.
//
// This module owns the format and its validation, the layout of a sound tree
// into a box of paint items (sizes computed from the font size with fixed
// constants; the toolkit only measures text), and the painting of those
// items and the two widgets of the capability page. Layout assumes a tree
// that passed validation; the widgets never lay out one that did not. Layout
// and painting run on the UI thread, after the window installed its fonts.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <imgui.h>

#include "qo/base/json.h"

namespace desk {

struct CapData;
struct Palette;

using FormulaNode = qo::Json;

// None when the tree is sound, else the first fault found, walking depth
// first with arguments left to right.
std::optional<std::string> typeset_validate(const FormulaNode& node);

// ---- layout ----

struct FormulaStyle {
  float size = 0;        // the size of the text at this level
  float base_size = 0;   // the size at the formula's root
  bool display = false;  // the root of a capability formula: larger operators and fractions
};

struct FormulaContext {
  ImU32 math_colour = IM_COL32_WHITE;   // every text but prose
  ImU32 prose_colour = IM_COL32_WHITE;  // "t" runs
};

// Paint items in the coordinates of their box: x to the right, y down,
// baseline at y = 0. Shapes take the painter's colour; text keeps its own.
struct FormulaText {
  ImFont* font = nullptr;  // nullptr when no font was installed
  float size = 0;
  ImU32 colour = 0;
  std::string text;
  ImVec2 pos;  // top-left corner
};
struct FormulaRect {
  ImVec2 min, max;
};
struct FormulaPolyline {
  std::vector<ImVec2> points;
  float width = 0;
};
struct FormulaDisc {
  ImVec2 centre;
  float radius = 0;
};
struct FormulaRing {
  ImVec2 centre;
  float radius = 0;
  float width = 0;
};
using FormulaItem = std::variant<FormulaText, FormulaRect, FormulaPolyline, FormulaDisc, FormulaRing>;

struct FormulaBox {
  std::vector<FormulaItem> items;  // paint order
  float width = 0;
  float ascent = 0;            // above the baseline
  float descent = 0;           // below the baseline
  bool italic_letter = false;  // a lone italic letter: scripts and accents sit further right
};

// One node and, recursively, its arguments. A value that is not a node, or
// a node of an unknown kind, gives the empty box.
FormulaBox typeset_node(const FormulaContext& ctx, const FormulaNode& node, FormulaStyle style);
// Moves `child`'s items into `parent` shifted by (dx, dy) and grows the
// parent's ascent and descent to hold them; never touches its width.
void typeset_place(FormulaBox& parent, FormulaBox child, float dx, float dy);
// A text run in a named family ("prose", "math", "math-it", "math-bf") with
// its ascent and descent estimated from the characters it holds.
FormulaBox typeset_text_run(std::string_view text, std::string_view family, float size, ImU32 colour);
FormulaBox typeset_row(const FormulaContext& ctx, std::span<const FormulaNode> children, FormulaStyle style);
FormulaBox typeset_scripts(const FormulaContext& ctx, const FormulaNode& base, const FormulaNode* sub,
                           const FormulaNode* sup, FormulaStyle style);
FormulaBox typeset_fraction(const FormulaContext& ctx, const FormulaNode& num, const FormulaNode& den, bool bar,
                            FormulaStyle style);
FormulaBox typeset_radical(const FormulaContext& ctx, const FormulaNode& radicand, const FormulaNode* index,
                           FormulaStyle style);
FormulaBox typeset_big_operator(const FormulaContext& ctx, std::string_view symbol, const FormulaNode* lower,
                                const FormulaNode* upper, FormulaStyle style);
FormulaBox typeset_accent(const FormulaContext& ctx, std::string_view accent, const FormulaNode& body,
                          FormulaStyle style);
// `body` is already laid out at the current style.
FormulaBox typeset_fences(ImU32 colour, std::string_view open, std::string_view close, float size, FormulaBox body);
// A delimiter stretched to the target ascent and descent, drawn as strokes;
// a text that has no stretched form is set as text.
FormulaBox typeset_delimiter(ImU32 colour, std::string_view text, float ascent, float descent, float size);
FormulaBox typeset_matrix(const FormulaContext& ctx, const FormulaNode& rows, std::string_view open,
                          std::string_view close, float size, float base_size, std::string_view align);

// ---- painting and display ----

// One shape per item, in item order, shifted by `origin`.
void typeset_paint(ImDrawList& painter, const std::vector<FormulaItem>& items, ImU32 colour, ImVec2 origin);

struct FormulaMetrics {
  float width = 0;
  float ascent = 0;
  float descent = 0;
};
// The size of a tree set in display style at `size`, or the validation
// text, or "empty or not finite: {w} x {a}+{d}".
std::expected<FormulaMetrics, std::string> typeset_measure(const FormulaNode& tree, float size);

// The capability's formula across the available width: broken at its wide
// spaces and shrunk when too wide, or its plain-text equation when the tree
// is absent or unsound.
void typeset_formula_widget(const CapData& cap, const Palette& palette);
// One condition: a bullet, then its formula when given (already validated
// by the caller), else its text.
void typeset_condition_widget(ImU32 formula_colour, ImU32 bullet_colour, const FormulaNode* formula,
                              const qo::Json& text);

// The segments of a too-wide formula: its root row cut at spaces of at
// least 0.99 em (which are dropped, unless leading a segment); a root that
// is not a row is one segment. Exposed for the line-breaking tests.
std::vector<FormulaNode> typeset_segments(const FormulaNode& root);
// Greedy lines over segment widths: the indices of the segments of each
// line, a 1-em joint (of `size`) between neighbours.
std::vector<std::vector<size_t>> typeset_fill_lines(std::span<const float> widths, float size, float avail);

}  // namespace desk
