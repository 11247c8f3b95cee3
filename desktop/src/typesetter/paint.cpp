// Painting laid-out formulas through the toolkit's draw list, measuring a
// tree for the self-test, and the page's two formula widgets: the
// capability formula (broken into lines and shrunk when too wide, or its
// plain-text equation when the tree is unsound) and one condition. Nothing
// is kept between frames: every frame lays out and paints anew.
#include <cfloat>
#include <charconv>
#include <cmath>

#include "render/theme.h"
#include "display/display_data.h"
#include "typesetter/formula_tree.h"
#include "typesetter/layout.h"

namespace desk {
namespace {

constexpr float formula_size = 21.0f;
constexpr float condition_size = 15.5f;
// Three quarters of the condition size, the smallest a condition is shrunk to; what is still too
// wide is clipped by show_box.
constexpr float condition_least = 11.625f;
constexpr float least_shrink = 0.7f;
// Lower limit for the width formulas are fitted to, so a nearly closed column cannot drive the
// shrink factor towards zero.
constexpr float least_avail = 80.0f;
constexpr float clip_margin = 2.0f;

ImVec2 offset(ImVec2 p, ImVec2 by) { return ImVec2(p.x + by.x, p.y + by.y); }

// The shortest decimal text that reads back to `x`.
std::string float_text(float x) {
  if (std::isnan(x)) return "NaN";
  // Catches negative zero as well, so it reads "0" and not "-0".
  if (x == 0) return "0";
  // Fixed notation of the largest float takes 39 digits, which fits; the "?" covers an error
  // return.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Allocates one line of `box` in the page's layout and paints it when
// visible, clipped to the line grown by the clip margin. `lead` is the
// space above the ascent; `extra` the line's height beyond the box.
void show_box(const FormulaBox& box, float avail, float lead, float extra, ImU32 colour) {
  // The width is capped so that an oversized formula does not widen the page; what sticks out is
  // clipped.
  const ImVec2 size(std::fmin(box.width, avail), box.ascent + box.descent + extra);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max = offset(min, size);
  // Dummy moves the cursor, so the position is read before it. It also runs for lines out of view,
  // which keeps the scroll height independent of what is visible.
  ImGui::Dummy(size);
  if (!ImGui::IsRectVisible(min, max)) return;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  // The final argument intersects with the current clip, so the margin cannot reach outside the
  // window's own area.
  painter.PushClipRect(offset(min, ImVec2(-clip_margin, -clip_margin)), offset(max, ImVec2(clip_margin, clip_margin)),
                       true);
  // The origin is the baseline. With lead 2 and extra 4 there are 2 pixels above the box and 2
  // below.
  typeset_paint(painter, box.items, colour, ImVec2(min.x, min.y + lead + box.ascent));
  painter.PopClipRect();
}

// The words of a text, each with the spaces that follow it: the places
// where a line may wrap.
std::vector<std::string_view> wrap_words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    size_t end = text.find(' ');
    // "a  b" gives "a  " and "b", and a leading space forms a word of its own. At least one
    // character is taken per turn, so the loop ends. The words are views into the text.
    end = end == std::string_view::npos ? text.size() : text.find_first_not_of(' ', end);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// The plain-text equation: ordinary text centred on its line, superscripts
// at its top and subscripts at its bottom, wrapped between words.
void show_plain_equation(const std::vector<EqPiece>& eq, ImU32 colour) {
  constexpr float line_height = 20.0f;
  const float avail = ImGui::GetContentRegionAvail().x;
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  ImFont* font = app_font(FontFamily::Proportional, line_height);
  float x = 0, y = 0, widest = 0;
  for (const EqPiece& piece : eq) {
    const float size = piece.script == 1 || piece.script == 2 ? 13.2f : line_height;
    // Script 1 sits at the top of the line, script 2 is lowered by 20 - 13.2 = 6.8, and full-size
    // text has no drop.
    const float drop = piece.script == 1 ? 0.0f : piece.script == 2 ? line_height - size : (line_height - size) / 2;
    for (std::string_view word : wrap_words(piece.text)) {
      const char* begin = word.data();
      const char* end = begin + word.size();
      const float width = font ? font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x : 0.0f;
      // The test on x lets a word wider than the line stay at the line's start instead of leaving
      // an empty line before it.
      if (x > 0 && x + width > avail) {
        x = 0;
        y += line_height;
      }
      if (font) painter.AddText(font, size, offset(origin, ImVec2(x, y + drop)), colour, begin, end);
      x += width;
      widest = std::fmax(widest, x);
    }
  }
  ImGui::Dummy(ImVec2(widest, y + line_height));
}

FormulaNode row_node(std::vector<FormulaNode> children) {
  return qo::Json::array({qo::Json::string("g"), qo::Json::array(std::move(children))});
}

bool is_line_break(const FormulaNode& node) {
  double em = 0;
  const FormulaNode* arg = node_arg(node, 0);
  // A space node of about one em or more marks a place to break; 0.99 leaves room for rounding.
  // Narrower spaces stay inside their segment.
  return node_kind(node) == "s" && arg && arg->number_as_f64(em) && std::isfinite(em) && em >= 0.99;
}

}  // namespace

// Text carries its own colour from layout, while the other shapes take the one passed here. Items
// are painted in order, later ones on top.
void typeset_paint(ImDrawList& painter, const std::vector<FormulaItem>& items, ImU32 colour, ImVec2 origin) {
  for (const FormulaItem& item : items) {
    if (const auto* text = std::get_if<FormulaText>(&item)) {
      if (!text->font) continue;
      const char* begin = text->text.data();
      painter.AddText(text->font, text->size, offset(origin, text->pos), text->colour, begin,
                      begin + text->text.size());
    } else if (const auto* rect = std::get_if<FormulaRect>(&item)) {
      painter.AddRectFilled(offset(origin, rect->min), offset(origin, rect->max), colour);
    } else if (const auto* line = std::get_if<FormulaPolyline>(&item)) {
      if (line->width <= 0 || line->points.size() < 2) continue;
      std::vector<ImVec2> points;
      for (ImVec2 p : line->points) points.push_back(offset(origin, p));
      painter.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, line->width);
    } else if (const auto* disc = std::get_if<FormulaDisc>(&item)) {
      painter.AddCircleFilled(offset(origin, disc->centre), disc->radius, colour);
    } else if (const auto* ring = std::get_if<FormulaRing>(&item)) {
      // Zero segments lets ImGui choose the number from the radius.
      painter.AddCircle(offset(origin, ring->centre), ring->radius, colour, 0, ring->width);
    }
  }
}

std::expected<FormulaMetrics, std::string> typeset_measure(const FormulaNode& tree, float size) {
  if (std::optional<std::string> fault = typeset_validate(tree)) return std::unexpected(*fault);
  // Colours do not affect the measures, so any will do.
  const FormulaContext ctx{IM_COL32_WHITE, IM_COL32_WHITE};
  const FormulaBox box = typeset_node(ctx, tree, {size, size, true});
  // The finite tests are needed beside the comparison, because NaN <= 0 is false.
  if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || box.width <= 0 || !std::isfinite(box.descent))
    return std::unexpected("empty or not finite: " + float_text(box.width) + " x " + float_text(box.ascent) + "+" +
                           float_text(box.descent));
  return FormulaMetrics{box.width, box.ascent, box.descent};
}

// Splits the top-level row at its wide spaces: [a, 1 em, b] becomes two rows, and the space itself
// is dropped. A tree that is no row is returned whole as one segment.
std::vector<FormulaNode> typeset_segments(const FormulaNode& root) {
  const FormulaNode* children = node_arg(root, 0);
  if (node_kind(root) != "g" || !children || !children->is_array()) return {root};
  std::vector<FormulaNode> segments;
  std::vector<FormulaNode> current;
  for (const FormulaNode& child : children->items()) {
    // A break with nothing before it is kept as an ordinary child, so a leading space stays at the
    // start of its segment and no empty segment arises.
    if (is_line_break(child) && !current.empty()) {
      segments.push_back(row_node(std::move(current)));
      current.clear();
      continue;
    }
    current.push_back(child);
  }
  if (!current.empty()) segments.push_back(row_node(std::move(current)));
  return segments;
}

// Greedy filling with a gap of size between neighbours. Widths 100, 60 and 50 with size 21 and
// avail 200 give 100 + 21 + 60 = 181 on the first line; adding 21 + 50 exceeds 200, so the third
// starts a new one.
std::vector<std::vector<size_t>> typeset_fill_lines(std::span<const float> widths, float size, float avail) {
  std::vector<std::vector<size_t>> lines(1);
  float used = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    // An empty line accepts any segment, so one wider than avail gets a line of its own.
    if (!lines.back().empty() && size + used + widths[i] > avail) {
      lines.emplace_back();
      used = 0;
    }
    if (!lines.back().empty()) used += size;
    used += widths[i];
    lines.back().push_back(i);
  }
  return lines;
}

void typeset_formula_widget(const CapData& cap, const Palette& palette) {
  const ImU32 colour = rgb_u32(palette.text);
  // Validation comes before layout; a missing tree or a reported fault selects the plain text.
  if (!cap.math || typeset_validate(*cap.math)) {
    show_plain_equation(cap.eq, colour);
    return;
  }
  const float avail = std::fmax(ImGui::GetContentRegionAvail().x, least_avail);
  const FormulaContext ctx{colour, colour};
  const FormulaStyle display{formula_size, formula_size, true};
  FormulaBox whole = typeset_node(ctx, *cap.math, display);
  if (whole.width <= avail) {
    show_box(whole, avail, 2, 4, colour);
    return;
  }
  const std::vector<FormulaNode> segments = typeset_segments(*cap.math);
  std::vector<float> widths;
  for (const FormulaNode& segment : segments) widths.push_back(typeset_node(ctx, segment, display).width);
  for (const std::vector<size_t>& indices : typeset_fill_lines(widths, formula_size, avail)) {
    std::vector<FormulaNode> items;
    for (size_t i : indices) {
      // One em at the formula size is the same gap that typeset_fill_lines counted between
      // segments.
      if (!items.empty()) items.push_back(qo::Json::array({qo::Json::string("s"), qo::Json::number_text("1.0")}));
      items.push_back(segments[i]);
    }
    const FormulaNode line = row_node(std::move(items));
    FormulaBox box = typeset_node(ctx, line, display);
    if (box.width > avail) {
      // Width 600 in 500 gives about 0.83 and size 17.5; width 1000 stops at 0.7, size 14.7, and
      // is clipped. The base size stays 21, so the floor for scripts does not shrink along.
      const float factor = std::fmax(avail / box.width, least_shrink);
      box = typeset_node(ctx, line, {factor * formula_size, formula_size, true});
    }
    show_box(box, avail, 2, 4, colour);
  }
}

void typeset_condition_widget(ImU32 formula_colour, ImU32 bullet_colour, const FormulaNode* formula,
                              const qo::Json& text) {
  ImGui::PushStyleColor(ImGuiCol_Text, bullet_colour);
  ImGui::TextUnformatted("•");
  ImGui::PopStyleColor();
  ImGui::SameLine();
  if (!formula) {
    const std::string label = text.is_string() ? text.text() : qo::json_write(text);
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    return;
  }
  // Measured after SameLine, so this is the width left beside the bullet.
  const float avail = std::fmax(ImGui::GetContentRegionAvail().x, least_avail);
  const FormulaContext ctx{formula_colour, formula_colour};
  FormulaBox box = typeset_node(ctx, *formula, {condition_size, condition_size, false});
  if (box.width > avail) {
    // A box 310 wide in 250 is set again at 12.5. Here the base size shrinks too, unlike in the
    // formula widget, so scripts keep their proportion.
    const float size = std::fmax(condition_size * avail / box.width, condition_least);
    box = typeset_node(ctx, *formula, {size, size, false});
  }
  show_box(box, avail, 1, 2, formula_colour);
}

}  // namespace desk
