// Layout of formula trees into boxes of paint items: the dispatch over node
// kinds, text runs, rows, scripts and primes, fractions, radicals and spaces.
// Every dimension is a fixed fraction of the font size; the toolkit only
// measures text widths and the baseline of a font. Pure apart from reading
// the installed fonts; nothing is cached.
#include "qo/base/ascii.h"
#include "typesetter/formula_tree.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "render/theme.h"
#include "typesetter/layout.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Code points that raise a run's ascent, on top of the uppercase letters and digits that is_tall
// tests for itself. A character missing here is treated as x-height, so a run made only of such
// characters gets the low ascent.
constexpr std::u32string_view tall_chars = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
// Code points that reach below the baseline. Brackets stand in both lists, while the comma and
// semicolon are deep but not tall.
constexpr std::u32string_view deep_chars = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";
// These get the tighter gap in operator_gap and lose it in unary position. The minus here is
// U+2212, so an ASCII hyphen is spaced like a relation such as "=".
constexpr std::u32string_view binary_operators = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";
constexpr std::u32string_view primes = U"′″‴";

// The match is exact. An unknown name leaves typeset_text_run without a font, which gives a run of
// zero width that is skipped when painting.
std::optional<FontFamily> family_by_name(std::string_view name) {
  if (name == "prose") return FontFamily::Proportional;
  if (name == "math") return FontFamily::Math;
  if (name == "math-it") return FontFamily::MathIt;
  if (name == "math-bf") return FontFamily::MathBf;
  if (name == "bold") return FontFamily::Bold;
  return std::nullopt;
}

bool is_tall(char32_t c) { return qo::char_is_uppercase(c) || qo::is_ascii_digit(c) || tall_chars.contains(c); }
bool is_deep(char32_t c) { return deep_chars.contains(c); }

// The one character of `text`, or none when it has zero or several.
std::optional<char32_t> only_char(std::string_view text) {
  // Counts code points rather than bytes, so "−", three bytes in UTF-8, is still one character.
  std::u32string chars = qo::text_to_chars(text);
  if (chars.size() != 1) return std::nullopt;
  return chars[0];
}

bool is_binary_operator(std::string_view text) {
  std::optional<char32_t> c = only_char(text);
  return c && binary_operators.contains(*c);
}

// A function name set upright: two or more letters.
bool is_word(std::string_view text) {
  std::u32string chars = qo::text_to_chars(text);
  // A lone letter is a symbol, not a word: "ln" qualifies, "x" does not, and a digit anywhere
  // disqualifies the text.
  if (chars.size() < 2) return false;
  for (char32_t c : chars)
    if (!qo::char_is_alphabetic(c)) return false;
  return true;
}

// Takes exactly one prime character. "″" passes as a single code point, but two "′" in one text do
// not.
bool is_prime_node(const FormulaNode& node) {
  if (node_kind(node) != "r") return false;
  std::optional<char32_t> c = only_char(node_text(node));
  return c && primes.contains(*c);
}

// The classes after which an upright word keeps its distance.
bool spaces_words(std::string_view cls) {
  // "r" is left out on purpose of the test: a bracket after a word is kind "r", so "sin(" stays
  // tight. It also means that a gap after one word and a gap before the next are never added
  // together.
  for (std::string_view w : {"close", "^_", "^", "_", "a", "d", "f", "g", "i", "k", "n", "q"})
    if (cls == w) return true;
  return false;
}

// True where an operator has no left operand: at the start of a row, after an opening bracket, or
// after a node of kind "o", "p" or "s". The minus in "(−b" then gets no gap.
bool unary_position(std::string_view cls) {
  return cls.empty() || cls == "open" || cls == "o" || cls == "p" || cls == "s";
}

// The class a row remembers of a child for the spacing of the next one.
std::string_view child_class(std::string_view kind, std::string_view text) {
  // The size is in bytes, which suffices because the brackets told apart here are ASCII. The
  // result views either a literal or the node's own kind text, so it must not outlive the node.
  if (kind != "r" || text.size() != 1) return kind;
  if (text == ")" || text == "]" || text == "}") return "close";
  if (text == "(" || text == "[" || text == "{") return "open";
  return "r";
}

// An operator inside a row: its gaps depend on its neighbour on the left.
float operator_gap(std::string_view text, std::string_view cls, FormulaStyle style) {
  // The gap goes on both sides of the operator. At size 21 a relation gets 0.28 × 21 = 5.88 and a
  // binary operator 4.62; in a script of size 14.91 the latter falls to 0.22 × 14.91 × 0.6 ≈ 1.97.
  float factor = 0.28f;
  if (is_binary_operator(text)) factor = unary_position(cls) ? 0.0f : 0.22f;
  float gap = factor * style.size;
  // The display flag keeps full gaps on a line that was shrunk below its base size; the size test
  // keeps them for ordinary text that is not display.
  bool full = style.size >= 0.99f * style.base_size || style.display;
  return full ? gap : gap * 0.6f;
}

bool hides_bar(const FormulaNode& node) {
  const FormulaNode* flag = node_arg(node, 2);
  // Starts at 1 so that a missing, non-numeric or unreadable flag leaves the bar drawn; just a
  // third argument equal to 0 hides it.
  int64_t value = 1;
  return flag && flag->is_number() && flag->number_as_i64(value) && value == 0;
}

}  // namespace

// ---- shared helpers ----

bool is_formula_node(const FormulaNode& node) {
  return node.is_array() && !node.items().empty() && node.items()[0].is_string();
}

// The view points into the node's own text, so the node must stay alive and unchanged while it is
// used.
std::string_view node_kind(const FormulaNode& node) {
  return is_formula_node(node) ? std::string_view(node.items()[0].text()) : std::string_view();
}

const FormulaNode* node_arg(const FormulaNode& node, size_t index) {
  // Item 0 is the kind, so argument i is item i + 1. In ["^", base, sup] there are three items:
  // index 1 gives sup, and index 2 is past the end.
  if (!is_formula_node(node) || index + 1 >= node.items().size()) return nullptr;
  return &node.items()[index + 1];
}

std::string_view node_text(const FormulaNode& node, size_t index) {
  const FormulaNode* arg = node_arg(node, index);
  return arg && arg->is_string() ? std::string_view(arg->text()) : std::string_view();
}

FormulaStyle script_style(FormulaStyle style) {
  // From 21 the levels are 14.91, then about 10.59, then the floor of 10.5, so the floor first
  // takes hold at the third level.
  return {std::fmax(0.71f * style.size, 0.5f * style.base_size), style.base_size, false};
}

FormulaBox blank_box(float width) {
  FormulaBox box;
  box.width = width;
  return box;
}

// ---- the public constructions ----

void typeset_place(FormulaBox& parent, FormulaBox child, float dx, float dy) {
  // Coordinates have the baseline at 0 with y growing downwards, so a negative dy raises the
  // child. The child's items are moved in and its ascent and descent merged, but the parent's
  // width is left alone: each caller sets it.
  const ImVec2 d(dx, dy);
  auto shift = [&d](ImVec2 p) { return ImVec2(p.x + d.x, p.y + d.y); };
  for (FormulaItem& item : child.items) {
    // A new shape added to the variant needs its own branch here. Without one the code still
    // compiles, and the shape stays at its old place while the rest of the box moves.
    std::visit(
        [&](auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, FormulaText>) shape.pos = shift(shape.pos);
          if constexpr (std::is_same_v<T, FormulaRect>) {
            shape.min = shift(shape.min);
            shape.max = shift(shape.max);
          }
          if constexpr (std::is_same_v<T, FormulaPolyline>)
            for (ImVec2& p : shape.points) p = shift(p);
          if constexpr (std::is_same_v<T, FormulaDisc> || std::is_same_v<T, FormulaRing>)
            shape.centre = shift(shape.centre);
        },
        item);
    parent.items.push_back(std::move(item));
  }
  // A child with ascent 10 and descent 3 placed at dy = -6 needs ascent 16 and descent -3. The
  // parent grows when that exceeds what it has and never shrinks.
  if (child.ascent - dy > parent.ascent) parent.ascent = child.ascent - dy;
  if (child.descent + dy > parent.descent) parent.descent = child.descent + dy;
}

FormulaBox typeset_text_run(std::string_view text, std::string_view family, float size, ImU32 colour) {
  std::optional<FontFamily> named = family_by_name(family);
  ImFont* font = named ? app_font(*named, size) : nullptr;
  FormulaBox box;
  float baseline = 0.93f * size;
  if (font) {
    box.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    // The font's ascent is given at its own loaded size and is scaled to the size asked for.
    if (!text.empty()) baseline = font->Ascent * size / font->FontSize;
  }
  // Text is drawn from its top left corner, so lifting it by the baseline puts the box's y = 0 on
  // the baseline.
  box.items.push_back(FormulaText{font, size, colour, std::string(text), ImVec2(0, -baseline)});
  std::u32string chars = qo::text_to_chars(text);
  bool tall = false, deep = false;
  for (char32_t c : chars) {
    tall = tall || is_tall(c);
    deep = deep || is_deep(c);
  }
  // Heights come from character classes, not glyph outlines, and one tall or deep character
  // decides for the whole run. At size 21 "x" gets 11.34 above and 0.42 below, "(" gets 15.54 and
  // 4.62.
  box.ascent = (tall ? 0.74f : 0.54f) * size;
  box.descent = (deep ? 0.22f : 0.02f) * size;
  return box;
}

// Recurses through the tree by kind. A value that is not a node, or has an unknown kind, becomes
// an empty box, so a malformed part leaves a blank rather than stopping the layout.
FormulaBox typeset_node(const FormulaContext& ctx, const FormulaNode& node, FormulaStyle style) {
  if (!is_formula_node(node)) return {};
  const std::string_view kind = node_kind(node);
  const std::string_view text = node_text(node);
  const float s = style.size;
  // Stands in for missing arguments. It has to live as long as this call, since arg returns
  // references to it.
  const FormulaNode null_node;
  auto arg = [&](size_t i) -> const FormulaNode& {
    const FormulaNode* a = node_arg(node, i);
    return a ? *a : null_node;
  };
  // Treats an explicit null like a missing argument, so ["q", x, null] is a radical without an
  // index.
  auto present = [&](size_t i) -> const FormulaNode* {
    const FormulaNode* a = node_arg(node, i);
    return a && !a->is_null() ? a : nullptr;
  };
  if (kind == "n" || kind == "o" || kind == "p" || kind == "r")
    return typeset_text_run(text, "math", s, ctx.math_colour);
  if (kind == "k") return typeset_text_run(text, "math-bf", s, ctx.math_colour);
  if (kind == "i") {
    FormulaBox box = typeset_text_run(text, "math-it", s, ctx.math_colour);
    // Marks a single italic letter, after which typeset_scripts leaves more room for a prime or
    // superscript.
    box.italic_letter = only_char(text).has_value();
    return box;
  }
  if (kind == "t") return typeset_text_run(text, "prose", 0.94f * s, ctx.prose_colour);
  if (kind == "s") {
    double em = 0;
    // The argument is a width in em. Text, a missing argument or a non-finite number gives zero
    // width, which keeps NaN out of every sum along the row.
    bool finite = arg(0).number_as_f64(em) && std::isfinite(em);
    return blank_box(finite ? static_cast<float>(em) * s : 0.0f);
  }
  if (kind == "g") {
    // Static so that the expression below yields a reference to a lasting vector; the row receives
    // a span and must not look into a temporary.
    static const std::vector<FormulaNode> no_children;
    return typeset_row(ctx, arg(0).is_array() ? arg(0).items() : no_children, style);
  }
  if (kind == "^") return typeset_scripts(ctx, arg(0), nullptr, present(1), style);
  if (kind == "_") return typeset_scripts(ctx, arg(0), present(1), nullptr, style);
  // Despite the order of signs in the kind, the subscript is argument 1 and the superscript
  // argument 2.
  if (kind == "^_") return typeset_scripts(ctx, arg(0), present(1), present(2), style);
  if (kind == "f") return typeset_fraction(ctx, arg(0), arg(1), !hides_bar(node), style);
  if (kind == "q") return typeset_radical(ctx, arg(0), present(1), style);
  if (kind == "a") return typeset_accent(ctx, text, arg(1), style);
  if (kind == "L") return typeset_big_operator(ctx, text, present(1), present(2), style);
  if (kind == "d")
    return typeset_fences(ctx.math_colour, text, node_text(node, 1), s, typeset_node(ctx, arg(2), style));
  if (kind == "m") {
    std::string_view align = arg(3).is_string() ? std::string_view(arg(3).text()) : std::string_view("c");
    // The matrix receives the two sizes instead of the style, so the display flag ends here.
    return typeset_matrix(ctx, arg(0), node_text(node, 1), node_text(node, 2), s, style.base_size, align);
  }
  return {};
}

// Sets the children from left to right with x as the pen. The class of the previous child carries
// the spacing state, and a child that is no node is skipped without changing it.
FormulaBox typeset_row(const FormulaContext& ctx, std::span<const FormulaNode> children, FormulaStyle style) {
  const float s = style.size;
  FormulaBox row;
  float x = 0;
  std::string_view cls;  // of the previous child (a view into it); empty for none
  for (size_t i = 0; i < children.size(); ++i) {
    const FormulaNode& child = children[i];
    if (!is_formula_node(child)) continue;
    const std::string_view kind = node_kind(child);
    const std::string_view text = node_text(child);
    if (kind == "o") {
      const float gap = operator_gap(text, cls, style);
      x += gap;
      FormulaBox run = typeset_text_run(text, "math", s, ctx.math_colour);
      // Read the width before the move: typeset_place takes the box over, and the row still needs
      // the width to advance the pen.
      const float width = run.width;
      typeset_place(row, std::move(run), x, 0);
      x += width + gap;
      cls = "o";
      continue;
    }
    const bool word = kind == "r" && is_word(text);
    if (word && spaces_words(cls)) x += 0.2f * s;
    FormulaBox box = typeset_node(ctx, child, style);
    const float width = box.width;
    typeset_place(row, std::move(box), x, 0);
    x += width;
    // Kind "p" gets space after it alone: 0.17 × 21 = 3.57 at the full size.
    if (kind == "p") x += 0.17f * s;
    if (word && i + 1 < children.size() && is_formula_node(children[i + 1]) && spaces_words(node_kind(children[i + 1])))
      x += 0.2f * s;
    cls = child_class(kind, text);
  }
  row.width = x;
  return row;
}

// Sets the base, peels off a leading prime, then places what remains of the scripts at the same
// left edge, raised or lowered. A base of kind "L" hands both scripts to typeset_big_operator
// instead.
FormulaBox typeset_scripts(const FormulaContext& ctx, const FormulaNode& base, const FormulaNode* sub,
                           const FormulaNode* sup, FormulaStyle style) {
  if (node_kind(base) == "L") return typeset_big_operator(ctx, node_text(base), sub, sup, style);
  const float s = style.size;
  FormulaBox b = typeset_node(ctx, base, style);
  // Declared at this level because sup may point to it until the scripts are laid out further
  // down.
  FormulaNode rest;  // what remains of a superscript that began with a prime
  if (sup) {
    const FormulaNode* prime = nullptr;
    bool row_form = false;
    if (is_prime_node(*sup)) {
      prime = sup;
    } else if (node_kind(*sup) == "g" && node_arg(*sup, 0) && node_arg(*sup, 0)->is_array() &&
               !node_arg(*sup, 0)->items().empty() && is_prime_node(node_arg(*sup, 0)->items()[0])) {
      prime = &node_arg(*sup, 0)->items()[0];
      row_form = true;
    }
    if (prime) {
      FormulaBox mark = typeset_text_run(node_text(*prime), "math", 0.92f * s, ctx.math_colour);
      // An italic letter needs a wider step before the mark: 3.57 instead of 0.84 at size 21.
      const float x = b.width + (b.italic_letter ? 0.17f : 0.04f) * s;
      const float width = mark.width;
      typeset_place(b, std::move(mark), x, -0.06f * s);
      // The prime becomes part of the base, so the remaining scripts start to its right and the
      // slant allowance no longer applies.
      b.width = x + width;
      b.italic_letter = false;
      const std::vector<FormulaNode>* children = row_form ? &node_arg(*sup, 0)->items() : nullptr;
      // For x with the superscript row [′, 2], the mark is set against x and ["g", [2]] remains as
      // superscript. One prime is peeled; a second in the row is set as an ordinary script.
      if (children && children->size() > 1) {
        rest = qo::Json::array(
            {qo::Json::string("g"), qo::Json::array(std::vector<FormulaNode>(children->begin() + 1, children->end()))});
        sup = &rest;
      } else {
        sup = nullptr;
      }
      if (!sup && !sub) return b;
    }
  }
  const FormulaStyle script = script_style(style);
  const float k = b.italic_letter ? 0.06f : 0.02f;
  std::optional<FormulaBox> up, down;
  if (sup) up = typeset_node(ctx, *sup, script);
  if (sub) down = typeset_node(ctx, *sub, script);
  float v = 0, d = 0;
  // The superscript hangs from the base's top, rises at least 0.42 s, and keeps its bottom 0.25 s
  // above the baseline. For x² at size 21 the three terms are 5.04, 8.82 and about 5.55, so v =
  // 8.82.
  if (up) v = std::fmax(std::fmax(b.ascent - 0.3f * s, 0.42f * s), up->descent + 0.25f * s);
  // The last term keeps the subscript's top no higher than 0.55 s above the baseline.
  if (down) d = std::fmax(std::fmax(0.18f * s, b.descent + 0.06f * s), down->ascent - 0.55f * s);
  if (up && down) {
    d = std::fmax(d, 0.25f * s);
    // The space between the superscript's bottom and the subscript's top; if it is under 0.12 s
    // the subscript alone moves down. For x with digits in both places at size 21, d = 5.25 leaves
    // about 2.74, above the 2.52 needed.
    const float clearance = (v - up->descent) - (down->ascent - d);
    if (clearance < 0.12f * s) d += 0.12f * s - clearance;
  }
  float reach = 0;
  const float base_width = b.width;
  if (up) {
    reach = std::fmax(reach, k * s + up->width);
    typeset_place(b, std::move(*up), base_width + k * s, -v);
  }
  if (down) {
    reach = std::fmax(reach, 0.02f * s + down->width);
    typeset_place(b, std::move(*down), base_width + 0.02f * s, d);
  }
  b.width = base_width + reach + 0.04f * s;
  b.italic_letter = false;
  return b;
}

FormulaBox typeset_fraction(const FormulaContext& ctx, const FormulaNode& num, const FormulaNode& den, bool bar,
                            FormulaStyle style) {
  const float s = style.size;
  // In display the parts keep the size but lose the display flag, so a fraction nested in them
  // shrinks: 21, 21, then 14.91.
  const FormulaStyle part{style.display ? s : script_style(style).size, style.base_size, false};
  FormulaBox n = typeset_node(ctx, num, part);
  FormulaBox dn = typeset_node(ctx, den, part);
  const float t = std::fmax(0.055f * s, 1.0f);
  const float h = t / 2;
  const float a = 0.3f * s;
  const float c = (style.display ? 0.16f : 0.1f) * s;
  const float p = 0.12f * s;
  const float w = std::fmax(n.width, dn.width) + 2 * p;
  FormulaBox box;
  // Both parts are measured from the bar, whose centre lies a above the baseline: the numerator's
  // bottom ends c above the bar's upper edge and the denominator's top c below its lower edge.
  // These are computed before the boxes are moved.
  const float nx = (w - n.width) / 2, ny = -(a + h + c + n.descent);
  const float dx = (w - dn.width) / 2, dy = -a + h + c + dn.ascent;
  typeset_place(box, std::move(n), nx, ny);
  typeset_place(box, std::move(dn), dx, dy);
  // A hidden bar changes nothing else: the gap between the parts stays.
  if (bar)
    box.items.emplace_back(std::in_place_type<FormulaRect>, ImVec2(0.06f * s, -a - h), ImVec2(w - 0.06f * s, -a + h));
  box.width = w;
  return box;
}

FormulaBox typeset_radical(const FormulaContext& ctx, const FormulaNode& radicand, const FormulaNode* index,
                           FormulaStyle style) {
  const float s = style.size;
  FormulaBox r = typeset_node(ctx, radicand, style);
  const float h = 0.62f * s;
  const float top = r.ascent + 0.16f * s;
  const float foot = r.descent + 0.04f * s;
  FormulaBox box;
  float lead = 0;
  if (index) {
    const FormulaStyle twice = script_style(script_style(style));
    FormulaBox i = typeset_node(ctx, *index, twice);
    // The index may overlap the first 0.35 h of the sign, and just the excess pushes the sign
    // right. At size 21 that is about 4.56, so an index 8 wide gives a lead of 3.44 and one 4 wide
    // gives none.
    lead = std::fmax(i.width - 0.35f * h, 0.0f);
    const float raise = 0.1f * s + 0.15f * top + i.descent;
    typeset_place(box, std::move(i), 0, -raise);
  }
  const float stroke = std::fmax(0.06f * s, 1.0f);
  const float l = lead;
  // One stroke draws the hook, the descent to the foot, the rise and the line over the radicand.
  // It reads r.width, so it must come before r is moved.
  box.items.push_back(
      FormulaPolyline{{ImVec2(l, -0.3f * top), ImVec2(l + 0.18f * h, -0.4f * top), ImVec2(l + 0.48f * h, foot),
                       ImVec2(l + h, -top), ImVec2(l + h + r.width + 0.1f * s, -top)},
                      stroke});
  const float width = l + h + r.width + 0.16f * s;
  typeset_place(box, std::move(r), l + h + 0.05f * s, 0);
  box.width = width;
  // The stroke was added straight to the items, bypassing typeset_place, so its extent has to be
  // counted by hand.
  box.ascent = std::fmax(box.ascent, top + stroke);
  box.descent = std::fmax(box.descent, foot);
  return box;
}

}  // namespace desk
