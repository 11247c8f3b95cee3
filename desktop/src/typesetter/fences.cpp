// The constructions that draw shapes of their own around laid-out parts:
// big operators with limits, accents, fenced bodies, delimiters stretched as
// strokes, and matrix and cases blocks. Dimensions are fixed fractions of
// the size; only text runs ask the fonts.
#include <cmath>
#include <numbers>

#include "typesetter/formula_tree.h"
#include "typesetter/layout.h"
#include "qo/base/text.h"

namespace desk {
namespace {

constexpr std::u32string_view integrals = U"∫∬∭∮∯";

// The symbol must be exactly one character long, so a word that merely contains an integral sign
// is no integral.
bool is_integral(std::string_view symbol) {
  std::u32string chars = qo::text_to_chars(symbol);
  return chars.size() == 1 && integrals.contains(chars[0]);
}

// Limits above and below the symbol, centred on the widest of the three.
FormulaBox limits_above_below(FormulaBox symbol, std::optional<FormulaBox> lower, std::optional<FormulaBox> upper,
                              float s) {
  // The sizes are read first because the boxes are moved from below.
  const float sw = symbol.width, sa = symbol.ascent, sd = symbol.descent;
  const float lw = lower ? lower->width : 0.0f, uw = upper ? upper->width : 0.0f;
  // With widths of 10 for the symbol, 20 for the lower limit and 6 for the upper, w is 20 and the
  // three start at x 5, 0 and 7.
  const float w = std::fmax(std::fmax(sw, lw), uw);
  FormulaBox box;
  typeset_place(box, std::move(symbol), (w - sw) / 2, 0);
  if (upper) {
    // This is the baseline of the upper limit: its descent ends 0.12 s above the symbol's top.
    // With s = 10, a symbol ascent of 8 and a limit descent of 2, y is -11.2 and the limit's
    // bottom lies at -9.2.
    const float y = -(sa + 0.12f * s + upper->descent);
    typeset_place(box, std::move(*upper), (w - uw) / 2, y);
  }
  if (lower) {
    const float y = sd + 0.12f * s + lower->ascent;
    typeset_place(box, std::move(*lower), (w - lw) / 2, y);
  }
  // typeset_place never sets the width, so it must be set here; the extra 0.1 s is space on the
  // right only.
  box.width = w + 0.1f * s;
  return box;
}

// Limits at the symbol's right; an integral's lower limit tucks under it.
FormulaBox limits_at_right(FormulaBox symbol, std::optional<FormulaBox> lower, std::optional<FormulaBox> upper,
                           bool integral, float s) {
  const float sw = symbol.width, sa = symbol.ascent, sd = symbol.descent;
  float reach = 0;
  FormulaBox box;
  typeset_place(box, std::move(symbol), 0, 0);
  if (upper) {
    reach = std::fmax(reach, upper->width);
    // The baseline sits 0.35 s below the symbol's top, raised by the limit's descent but by no
    // more than 0.1 s, so a deep limit does not climb away from the symbol.
    const float y = -(sa - 0.35f * s + std::fmin(upper->descent, 0.1f * s));
    typeset_place(box, std::move(*upper), integral ? sw : sw + 0.04f * s, y);
  }
  if (lower) {
    reach = std::fmax(reach, lower->width);
    const float y = sd - 0.1f * s + 0.5f * lower->ascent;
    typeset_place(box, std::move(*lower), integral ? sw - 0.18f * s : sw, y);
  }
  // The wider limit decides the width. The 0.04 s shift of an upper limit is not counted in reach
  // and comes out of the 0.12 s of trailing space.
  box.width = sw + reach + 0.12f * s;
  return box;
}

// A vertical stroke at `x` (a fraction of the width) from top to bottom.
FormulaPolyline bar_at(float x, float w, float top, float bottom, float stroke) {
  return {{ImVec2(x * w, top), ImVec2(x * w, bottom)}, stroke};
}

// The x of a brace at distance u from its middle (0) to its tips (1), as a
// fraction of the width: flat at 0.45, easing out to the tips and in to the point.
float brace_profile(float u) {
  // A smoothstep scaled to 0.37, level at both ends, so the curve joins the flat part without a
  // kink. The tips reach 0.45 + 0.37 = 0.82 and the point 0.45 - 0.37 = 0.08; at u = 0.91, halfway
  // along the outer curve, x is 0.45 + 0.185 = 0.635.
  auto ease = [](float v) { return 0.37f * v * v * (3 - 2 * v); };
  if (u > 0.82f) return 0.45f + ease((u - 0.82f) / 0.18f);
  if (u < 0.18f) return 0.45f - ease((0.18f - u) / 0.18f);
  return 0.45f;
}

// The strokes of a stretched delimiter, or nothing for a text that has no
// stretched form.
std::optional<std::vector<FormulaPolyline>> delimiter_strokes(std::string_view text, float w, float a, float d,
                                                              float stroke) {
  // y grows downwards, so the top is negative. For a = 8 and d = 4 the stroke runs from -8 to 4
  // and its middle is -2, not the baseline.
  const float top = -a, bottom = d, mid = (d - a) / 2;
  auto line = [&](std::initializer_list<ImVec2> points) {
    return std::vector<FormulaPolyline>{FormulaPolyline{std::vector<ImVec2>(points), stroke}};
  };
  auto at = [w](float fx, float y) { return ImVec2(fx * w, y); };
  if (text == "(" || text == ")") {
    std::vector<ImVec2> points;
    // Half a sine wave over 17 points: "(" starts and ends at 0.7 w and reaches 0.25 w in the
    // middle, and ")" mirrors it from 0.3 w to 0.75 w.
    for (int j = 0; j <= 16; ++j) {
      const float t = static_cast<float>(j) / 16;
      const float bulge = 0.45f * w * std::sin(std::numbers::pi_v<float> * t);
      points.emplace_back(text == "(" ? 0.7f * w - bulge : 0.3f * w + bulge, top + t * (a + d));
    }
    return std::vector<FormulaPolyline>{{std::move(points), stroke}};
  }
  if (text == "{" || text == "}") {
    std::vector<ImVec2> points;
    for (int j = 0; j <= 48; ++j) {
      const float y = top + (static_cast<float>(j) / 48) * (a + d);
      // The distance from the middle is scaled by half the height; the clamp keeps rounding at the
      // tips from pushing it past 1. A closing brace uses the mirrored fraction 1 - f.
      const float f = brace_profile(std::fmin(std::fabs(y - mid) / ((a + d) / 2), 1.0f));
      points.emplace_back((text == "{" ? f : 1 - f) * w, y);
    }
    return std::vector<FormulaPolyline>{{std::move(points), stroke}};
  }
  if (text == "[") return line({at(0.8f, top), at(0.35f, top), at(0.35f, bottom), at(0.8f, bottom)});
  if (text == "]") return line({at(0.2f, top), at(0.65f, top), at(0.65f, bottom), at(0.2f, bottom)});
  if (text == "⌈") return line({at(0.8f, top), at(0.35f, top), at(0.35f, bottom)});
  if (text == "⌊") return line({at(0.35f, top), at(0.35f, bottom), at(0.8f, bottom)});
  if (text == "⌉") return line({at(0.2f, top), at(0.65f, top), at(0.65f, bottom)});
  if (text == "⌋") return line({at(0.65f, top), at(0.65f, bottom), at(0.2f, bottom)});
  if (text == "⟨") return line({at(0.8f, top), at(0.25f, mid), at(0.8f, bottom)});
  if (text == "⟩") return line({at(0.2f, top), at(0.75f, mid), at(0.2f, bottom)});
  if (text == "|") return std::vector<FormulaPolyline>{bar_at(0.5f, w, top, bottom, stroke)};
  if (text == "‖")
    return std::vector<FormulaPolyline>{bar_at(0.35f, w, top, bottom, stroke), bar_at(0.65f, w, top, bottom, stroke)};
  // typeset_delimiter takes this as the sign to set the text with the font instead.
  return std::nullopt;
}

// The accent's shapes over a body centred at cx, with the accent's base
// line at -hb (above the body), half width hw and stroke sw.
std::vector<FormulaItem> accent_shapes(std::string_view accent, float cx, float hb, float hw, float sw, float s) {
  if (accent == "hat")
    return {FormulaPolyline{{ImVec2(cx - hw, -hb), ImVec2(cx, -hb - 0.16f * s), ImVec2(cx + hw, -hb)}, sw}};
  // The bar is a filled rectangle that grows upwards from the accent's base line, so its thickness
  // never eats into the gap above the body.
  if (accent == "bar") return {FormulaRect{ImVec2(cx - hw, -hb - sw), ImVec2(cx + hw, -hb)}};
  if (accent == "vec") {
    // The shaft runs 0.08 s above the base line and the head spreads 0.08 s to each side, so the
    // lower barb ends exactly on the base line.
    const float y = -hb - 0.08f * s, tip = cx + hw, back = cx + hw - 0.12f * s;
    return {FormulaPolyline{{ImVec2(cx - hw, y), ImVec2(tip, y)}, sw},
            FormulaPolyline{{ImVec2(back, y - 0.08f * s), ImVec2(tip, y), ImVec2(back, y + 0.08f * s)}, sw}};
  }
  const float dot_y = -hb - 0.06f * s, dot_r = 0.055f * s;
  if (accent == "dot") return {FormulaDisc{ImVec2(cx, dot_y), dot_r}};
  if (accent == "ddot")
    return {FormulaDisc{ImVec2(cx - 0.12f * s, dot_y), dot_r}, FormulaDisc{ImVec2(cx + 0.12f * s, dot_y), dot_r}};
  if (accent == "ring") return {FormulaRing{ImVec2(cx, -hb - 0.09f * s), 0.08f * s, 0.8f * sw}};
  // Any other accent is a tilde: one wave that rises first.
  std::vector<ImVec2> wave;
  // One full sine period in 13 points. Subtracting the sine makes the first half rise, as y points
  // down: the crest at j = 3 is 0.14 s above the base line and the trough at j = 9 is 0.02 s above
  // it.
  for (int j = 0; j <= 12; ++j) {
    const float t = static_cast<float>(j) / 12;
    wave.emplace_back(cx - hw + t * 2 * hw, -hb - 0.08f * s - 0.06f * s * std::sin(2 * std::numbers::pi_v<float> * t));
  }
  return {FormulaPolyline{std::move(wave), sw}};
}

// Where each cell of a matrix starts within its column and where each
// column starts, by the block's alignment.
struct ColumnPlan {
  // One entry for each column, with the gaps before it included; width has no gap after the last
  // column.
  std::vector<float> starts;
  float width = 0;
};

// For widths 10, 20, 5 and s = 10, "l" gives starts 0, 20, 50 and width 55. "rl" puts a gap only
// after even columns, which gives 0, 20, 40 and 45. Any other alignment uses gaps of 8, which
// gives 0, 18, 46 and 51.
ColumnPlan plan_columns(const std::vector<float>& widths, std::string_view align, float s) {
  ColumnPlan plan;
  float x = 0;
  for (size_t k = 0; k < widths.size(); ++k) {
    plan.starts.push_back(x);
    x += widths[k];
    if (k + 1 == widths.size()) break;
    if (align == "l")
      x += s;
    else if (align == "rl")
      x += k % 2 == 0 ? s : 0.0f;
    else
      x += 0.8f * s;
  }
  plan.width = x;
  return plan;
}

// Under "rl" even columns are set flush right and odd ones flush left, so the two cells of a pair
// face each other across the gap that plan_columns puts between them. Any alignment other than "l"
// and "rl" centres the cell.
float cell_shift(float column_width, float cell_width, size_t k, std::string_view align) {
  if (align == "l") return 0;
  if (align == "rl") return k % 2 == 0 ? column_width - cell_width : 0.0f;
  return (column_width - cell_width) / 2;
}

// Parts set side by side on the baseline, with gaps between them.
struct Strip {
  // x is the right end of what has been added so far. The box's own width stays unset until
  // done(), which moves the box out, so the strip is finished after that call.
  FormulaBox box;
  float x = 0;
  void add(FormulaBox part) {
    const float width = part.width;
    typeset_place(box, std::move(part), x, 0);
    x += width;
  }
  void gap(float width) { x += width; }
  FormulaBox done() {
    box.width = x;
    return std::move(box);
  }
};

}  // namespace

FormulaBox typeset_big_operator(const FormulaContext& ctx, std::string_view symbol, const FormulaNode* lower,
                                const FormulaNode* upper, FormulaStyle style) {
  const float s = style.size;
  const FormulaStyle script = script_style(style);
  std::optional<FormulaBox> low, up;
  if (lower) low = typeset_node(ctx, *lower, script);
  if (upper) up = typeset_node(ctx, *upper, script);
  // An operator of two or more characters, such as "lim", is set as a word at the normal size,
  // with its limits above and below even outside display style.
  if (qo::text_length(symbol) >= 2) {
    FormulaBox word = typeset_text_run(symbol, "math", s, ctx.math_colour);
    return limits_above_below(std::move(word), std::move(low), std::move(up), s);
  }
  const bool integral = is_integral(symbol);
  const float f = style.display ? (integral ? 1.75f : 1.45f) : (integral ? 1.25f : 1.1f);
  FormulaBox run = typeset_text_run(symbol, "math", s * f, ctx.math_colour);
  // The symbol's height is taken from fixed fractions of the enlarged size, separately for
  // integrals, not from the text run's estimate.
  const float a = (integral ? 0.93f : 0.77f) * s * f;
  const float d = (integral ? 0.26f : 0.25f) * s * f;
  // Shifts the symbol so that its middle lies 0.3 s above the baseline. For a display sum with s =
  // 10, a is 11.165 and d is 3.625, so dy is 0.77; the ascent becomes 10.395 and the descent
  // 4.395, and half their difference is 3.
  const float dy = (a - d) / 2 - 0.3f * s;
  FormulaBox sign;
  sign.width = run.width;
  typeset_place(sign, std::move(run), 0, dy);
  // Replaces the extents that typeset_place derived from the run; the limits are placed from these
  // values.
  sign.ascent = a - dy;
  sign.descent = d + dy;
  // Integrals keep their limits at the right even in display style.
  if (style.display && !integral) return limits_above_below(std::move(sign), std::move(low), std::move(up), s);
  return limits_at_right(std::move(sign), std::move(low), std::move(up), integral, s);
}

FormulaBox typeset_accent(const FormulaContext& ctx, std::string_view accent, const FormulaNode& body,
                          FormulaStyle style) {
  const float s = style.size;
  FormulaBox box = typeset_node(ctx, body, style);
  // The top of a lone italic letter leans right, so the accent's centre moves with it.
  const float shift = box.italic_letter ? 0.08f * s : 0.0f;
  const float hb = box.ascent + 0.1f * s;
  const float cx = box.width / 2 + shift;
  const float sw = std::fmax(0.05f * s, 1.0f);
  // Half width follows the body between 0.18 s and 2 s. With s = 10, a body 2 wide gets 1.8, so
  // the accent sticks out on both sides while the box keeps its width; a body 100 wide gets 20.
  const float hw = std::fmin(std::fmax(0.45f * box.width, 0.18f * s), 2 * s);
  for (FormulaItem& item : accent_shapes(accent, cx, hb, hw, sw, s)) box.items.push_back(std::move(item));
  // The shapes were appended without typeset_place, which would have grown the ascent, so room for
  // them is reserved here. An outer accent then stacks above this one.
  box.ascent = std::fmax(box.ascent, hb + 0.22f * s);
  // The result is no longer a lone letter; leaving the flag set would shift outer scripts and
  // accents a second time.
  box.italic_letter = false;
  return box;
}

FormulaBox typeset_fences(ImU32 colour, std::string_view open, std::string_view close, float size, FormulaBox body) {
  const float s = size;
  const float a = body.ascent, d = body.descent;
  // With s = 10, a body of 7 + 2 keeps delimiters from the font, while one of 9 + 5 exceeds 11.5
  // and gets strokes with ascent 9.8 and descent 5.8.
  const bool tall = a + d > 1.15f * s;
  // The minimum extents matter for a tall body that lies mostly on one side of the baseline: the
  // delimiter still covers an ordinary line on the other side.
  const float ta = std::fmax(a, 0.74f * s) + 0.08f * s;
  const float td = std::fmax(d, 0.22f * s) + 0.08f * s;
  auto delimiter = [&](std::string_view text) {
    if (text.empty()) return blank_box(0.05f * s);
    if (tall) return typeset_delimiter(colour, text, ta, td, s);
    return typeset_text_run(text, "math", s, colour);
  };
  const float gap = (tall ? 0.1f : 0.04f) * s;
  Strip strip;
  strip.add(delimiter(open));
  strip.gap(gap);
  strip.add(std::move(body));
  strip.gap(gap);
  strip.add(delimiter(close));
  return strip.done();
}

FormulaBox typeset_delimiter(ImU32 colour, std::string_view text, float ascent, float descent, float size) {
  const float w = 0.45f * size;
  // The lower bound keeps strokes visible at small sizes.
  const float stroke = std::fmax(0.075f * size, 1.3f);
  auto strokes = delimiter_strokes(text, w, ascent, descent, stroke);
  // The fallback ignores the requested ascent and descent, so the result may be shorter than the
  // body it encloses.
  if (!strokes) return typeset_text_run(text, "math", size, colour);
  FormulaBox box;
  for (FormulaPolyline& line : *strokes) box.items.push_back(std::move(line));
  box.width = w;
  box.ascent = ascent;
  box.descent = descent;
  return box;
}

FormulaBox typeset_matrix(const FormulaContext& ctx, const FormulaNode& rows, std::string_view open,
                          std::string_view close, float size, float base_size, std::string_view align) {
  const float s = size;
  // Cells are never in display style, so operators inside them take their smaller forms with
  // limits at the right.
  const FormulaStyle cell_style{s, base_size, false};
  std::vector<std::vector<FormulaBox>> cells;
  if (rows.is_array())
    for (const FormulaNode& row : rows.items()) {
      // The row is added before its type is checked, so a row that is not an array still counts as
      // an empty line of the block.
      std::vector<FormulaBox>& laid = cells.emplace_back();
      if (!row.is_array()) continue;
      for (const FormulaNode& cell : row.items()) laid.push_back(typeset_node(ctx, cell, cell_style));
    }
  std::vector<float> column_widths;
  std::vector<float> ascents, descents;
  float height = 0;
  for (size_t r = 0; r < cells.size(); ++r) {
    // Every row is at least this high, even when it is empty or holds only small cells.
    float a = 0.7f * s, d = 0.2f * s;
    for (size_t k = 0; k < cells[r].size(); ++k) {
      // Rows may differ in length. As k rises by one, a single push is enough, and the list ends
      // up as long as the longest row, which keeps the lookups by k below in range.
      if (k == column_widths.size()) column_widths.push_back(0);
      column_widths[k] = std::fmax(column_widths[k], cells[r][k].width);
      a = std::fmax(a, cells[r][k].ascent);
      d = std::fmax(d, cells[r][k].descent);
    }
    ascents.push_back(a);
    descents.push_back(d);
    height += a + d + (r > 0 ? 0.28f * s : 0.0f);
  }
  // Centres the block 0.3 s above the baseline, like the big operators. Two rows of minimum height
  // at s = 10 make height 20.8 and top 13.4, with baselines at -6.4 and 5.4 and the bottom at 7.4.
  const float top = 0.3f * s + height / 2;
  const ColumnPlan plan = plan_columns(column_widths, align, s);
  FormulaBox inner;
  float above = 0;  // the rows before this one, with their gaps
  for (size_t r = 0; r < cells.size(); ++r) {
    const float baseline = -top + above + ascents[r];
    for (size_t k = 0; k < cells[r].size(); ++k) {
      const float x = plan.starts[k] + cell_shift(column_widths[k], cells[r][k].width, k, align);
      typeset_place(inner, std::move(cells[r][k]), x, baseline);
    }
    above += ascents[r] + descents[r] + 0.28f * s;
  }
  inner.width = plan.width;
  // Placed cells may be smaller than the minimum row height, so the block's full extent is
  // enforced here.
  inner.ascent = std::fmax(inner.ascent, top);
  inner.descent = std::fmax(inner.descent, height - top);
  // A block without delimiters gets no side gaps. With only one delimiter, as for cases, both gaps
  // stay.
  if (open.empty() && close.empty()) return inner;
  const float ta = inner.ascent + 0.06f * s, td = inner.descent + 0.06f * s;
  Strip strip;
  if (!open.empty()) strip.add(typeset_delimiter(ctx.math_colour, open, ta, td, s));
  strip.gap(0.18f * s);
  strip.add(std::move(inner));
  strip.gap(0.18f * s);
  if (!close.empty()) strip.add(typeset_delimiter(ctx.math_colour, close, ta, td, s));
  return strip.done();
}

}  // namespace desk
