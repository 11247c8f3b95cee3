// Formula layout against its metrics: a table of representative trees whose
// width, ascent and descent follow from the measured text runs and the fixed
// constants; the shapes of fractions, radicals, accents, fences and
// matrices; measuring; line breaking; painting; and every formula of the
// shipped display data laid out without a fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "render/theme.h"
#include "display/display_data.h"
#include "typesetter/formula_tree.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Lays out small formula trees written as JSON and compares the boxes with values worked out from
// measured text runs and fractions of the font size. The path is the same in most tests: tree
// parses, lay typesets, items_of picks out one kind of shape, and run_width supplies the text
// widths. Measuring needs fonts, so the suite makes a headless ImGui context before its first test
// and the tests share it. Expected widths must therefore be computed inside a test body, not in a
// global. The line-breaking tests work on trees and plain numbers and do not use the fixture.
class Layout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A context that already exists is kept, so that a second one does not replace it.
    if (ImGui::GetCurrentContext()) return;
    app_create_headless_context(1320, 860);
  }
};

FormulaNode tree(const char* json) {
  auto parsed = qo::json_parse(json);
  // ASSERT_TRUE returns without a value and cannot be used in a function that returns one. A parse
  // failure is recorded here and the test goes on with an empty node.
  EXPECT_TRUE(parsed.has_value()) << json;
  return parsed ? *parsed : FormulaNode();
}

FormulaBox lay(const char* json, FormulaStyle style) { return typeset_node(FormulaContext{}, tree(json), style); }

float run_width(const char* text, const char* family, float size) {
  return typeset_text_run(text, family, size, 0).width;
}

// Copies the shapes of type T in the order the box holds them, so at(0) is the first one laid
// down. Callers use at, which throws when the shape is missing, rather than read past the end.
template <class T>
std::vector<T> items_of(const FormulaBox& box) {
  std::vector<T> out;
  for (const FormulaItem& item : box.items)
    if (const T* shape = std::get_if<T>(&item)) out.push_back(*shape);
  return out;
}

// The expected values below are multiples of this size, so 0.54f * S means 11.34.
constexpr float S = 21.0f;
const FormulaStyle display{S, S, true};
const FormulaStyle inline_style{S, S, false};
// Text runs at 15 while the second member stays at the full 21. The cases using it expect narrower
// relation spacing but unchanged punctuation spacing.
const FormulaStyle script_level{15.0f, S, false};

struct MetricCase {
  const char* name;
  const char* tree;
  FormulaStyle style;
  // A function, because most widths come from text runs measured in the test body; the lambdas
  // capture those by reference and are called while the locals still live.
  std::function<float()> width;
  float ascent;
  float descent;
};

TEST_F(Layout, MetricsOfRepresentativeTrees) {
  const float x = run_width("x", "math-it", S), eq = run_width("=", "math", S);
  const float a = run_width("a", "math-it", S), b = run_width("b", "math-it", S);
  // Scripts take 0.71 of the size but not less than half of the base: 14.91 against 10.5 here, so
  // the factor decides.
  const float s15 = 15.0f, ss = std::fmax(0.71f * S, 0.5f * S);
  // A relation gets 0.28 of the size on both sides and a binary minus 0.22, while a leading minus
  // gets none. The fraction and the sum are centred 0.3 of the size, 6.3, above the baseline: the
  // fraction's ascent is 26.1975 and its descent 13.5975, which differ by twice 6.3. A space whose
  // argument is a string would fail validation, yet layout gives it zero width.
  const MetricCase cases[] = {
      {"space", R"~(["s", 2.0])~", display, [] { return 42.0f; }, 0, 0},
      {"space that is no number", R"~(["s", "2"])~", display, [] { return 0.0f; }, 0, 0},
      {"relation at full spacing", R"~(["g", [["i","a"],["o","="],["i","b"]]])~", display,
       [&] { return a + 0.28f * S + eq + 0.28f * S + b; }, 0.74f * S, 0.02f * S},
      {"relation in a script", R"~(["g", [["i","a"],["o","="],["i","b"]]])~", script_level,
       [&] {
         // In a script the relation gap shrinks to 0.6 of 0.28, which is 0.168: 2.52 on each side
         // at size 15 instead of 4.2.
         return run_width("a", "math-it", s15) + 2 * 0.168f * s15 + run_width("=", "math", s15) +
                run_width("b", "math-it", s15);
       },
       0.74f * s15, 0.02f * s15},
      {"unary minus", R"~(["g", [["o","−"],["i","x"]]])~", display, [&] { return run_width("−", "math", S) + x; },
       0.54f * S, 0.02f * S},
      {"binary minus", R"~(["g", [["i","x"],["o","−"],["i","x"]]])~", display,
       [&] { return 2 * x + 0.44f * S + run_width("−", "math", S); }, 0.54f * S, 0.02f * S},
      {"two-character operator is a relation", R"~(["g", [["o","++"],["i","x"]]])~", display,
       [&] { return 0.56f * S + run_width("++", "math", S) + x; }, 0.54f * S, 0.02f * S},
      {"word then letter", R"~(["g", [["r","sin"],["i","x"]]])~", display,
       [&] { return run_width("sin", "math", S) + 0.2f * S + x; }, 0.54f * S, 0.02f * S},
      {"word then parenthesis", R"~(["g", [["r","sin"],["r","("]]])~", display,
       [&] { return run_width("sin", "math", S) + run_width("(", "math", S); }, 0.74f * S, 0.22f * S},
      {"punctuation keeps its gap in a script", R"~(["g", [["p",","],["i","x"]]])~", script_level,
       [&] { return run_width(",", "math", s15) + 0.17f * s15 + run_width("x", "math-it", s15); }, 0.54f * s15,
       0.22f * s15},
      {"superscript on a letter", R"~(["^", ["i","x"], ["n","2"]])~", display,
       [&] { return x + 0.06f * S + run_width("2", "math", ss) + 0.04f * S; }, 0.42f * S + 0.74f * ss, 0.02f * S},
      {"superscript on two letters", R"~(["^", ["i","xy"], ["n","2"]])~", display,
       [&] { return run_width("xy", "math-it", S) + 0.02f * S + run_width("2", "math", ss) + 0.04f * S; },
       0.42f * S + 0.74f * ss, 0.22f * S},
      {"prime alone", R"~(["^", ["i","f"], ["r","′"]])~", display,
       [&] { return run_width("f", "math-it", S) + 0.17f * S + run_width("′", "math", 0.92f * S); }, 0.74f * S,
       0.02f * S},
      {"fraction in display", R"~(["f", ["n","1"], ["n","2"]])~", display,
       [&] { return run_width("2", "math", S) + 0.24f * S; }, 0.3f * S + 0.5775f + 0.16f * S + 0.76f * S,
       -0.3f * S + 0.5775f + 0.16f * S + 0.76f * S},
      {"radical", R"~(["q", ["i","x"]])~", display, [&] { return 0.62f * S + x + 0.16f * S; }, 0.7f * S + 0.06f * S,
       0.06f * S},
      {"empty matrix in parentheses", R"~(["m", [], "(", ")"])~", display, [] { return 0.9f * S + 0.36f * S; },
       0.36f * S, 0.06f * S},
      {"sum in display", R"~(["L", "∑", null, null])~", display,
       [&] { return run_width("∑", "math", 1.45f * S) + 0.1f * S; }, 0.51f * 1.45f * S + 0.3f * S,
       0.51f * 1.45f * S - 0.3f * S},
  };
  for (const MetricCase& c : cases) {
    SCOPED_TRACE(c.name);
    FormulaBox box = lay(c.tree, c.style);
    // The tolerance absorbs float rounding, as the layout may add the same parts in another order.
    EXPECT_NEAR(box.width, c.width(), 1e-3);
    EXPECT_NEAR(box.ascent, c.ascent, 1e-3);
    EXPECT_NEAR(box.descent, c.descent, 1e-3);
    EXPECT_FALSE(box.italic_letter);
  }
}

// The flag counts characters, not bytes: θ takes two bytes in UTF-8 and still qualifies. A row
// around a single letter loses the flag, which the accent test relies on for its unshifted hat.
TEST_F(Layout, OnlyALoneItalicLetterIsOne) {
  EXPECT_TRUE(lay(R"~(["i","x"])~", display).italic_letter);
  EXPECT_TRUE(lay(R"~(["i","θ"])~", display).italic_letter);
  EXPECT_FALSE(lay(R"~(["i","xy"])~", display).italic_letter);
  EXPECT_FALSE(lay(R"~(["i",""])~", display).italic_letter);
  EXPECT_FALSE(lay(R"~(["g",[["i","x"]]])~", display).italic_letter);
}

TEST_F(Layout, TextSitsOnTheBaseline) {
  FormulaBox box = lay(R"~(["n","7"])~", display);
  auto texts = items_of<FormulaText>(box);
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_NE(texts[0].font, nullptr);
  // The baseline is y = 0 and y grows downwards, so the top of the text lies at minus the font's
  // ascent, scaled from the font's own size to S.
  EXPECT_NEAR(texts[0].pos.y, -texts[0].font->Ascent * S / texts[0].font->FontSize, 1e-4);
  EXPECT_NEAR(lay(R"~(["t","when"])~", display).ascent, 0.74f * 0.94f * S, 1e-4);  // prose at 0.94 of the size
}

TEST_F(Layout, FractionBarFollowsItsFlag) {
  EXPECT_EQ(items_of<FormulaRect>(lay(R"~(["f", ["n","1"], ["n","2"]])~", display)).size(), 1u);
  EXPECT_EQ(items_of<FormulaRect>(lay(R"~(["f", ["n","1"], ["n","2"], 0])~", display)).size(), 0u);
  EXPECT_EQ(items_of<FormulaRect>(lay(R"~(["f", ["n","1"], ["n","2"], -0])~", display)).size(), 0u);
  // The flag depends on how the number is written: 0 and -0 remove the bar, but 0.0 keeps it.
  EXPECT_EQ(items_of<FormulaRect>(lay(R"~(["f", ["n","1"], ["n","2"], 0.0])~", display)).size(), 1u);
  // Outside display the parts drop to the script size.
  FormulaBox small = lay(R"~(["f", ["n","1"], ["n","2"]])~", inline_style);
  EXPECT_NEAR(small.width, run_width("2", "math", 0.71f * S) + 0.24f * S, 1e-3);
}

TEST_F(Layout, RadicalSignStartsAfterItsIndex) {
  auto sign_start = [](const FormulaBox& box) { return items_of<FormulaPolyline>(box).at(0).points.at(0).x; };
  EXPECT_EQ(sign_start(lay(R"~(["q", ["i","x"]])~", display)), 0.0f);
  // The index is a script of a script: 21 becomes 14.91 and then 10.586, just above the floor of
  // 10.5.
  const float index = run_width("123", "math", std::fmax(0.71f * std::fmax(0.71f * S, 0.5f * S), 0.5f * S));
  // The sign tucks under the index by 0.217 of the size, 4.557, and a narrow index leaves it at 0
  // rather than at a negative position.
  EXPECT_NEAR(sign_start(lay(R"~(["q", ["i","x"], ["n","123"]])~", display)), std::fmax(index - 0.217f * S, 0.0f),
              1e-3);
}

TEST_F(Layout, ScriptedBigOperatorTakesTheScriptsAsLimits) {
  // The outer subscript replaces both limits of the inner sum: the 1 and the 2 vanish, k goes
  // below and nothing above. The comparison is exact because both trees should reach the same
  // layout.
  FormulaBox scripted = lay(R"~(["_", ["L","∑",["n","1"],["n","2"]], ["i","k"]])~", display);
  FormulaBox direct = lay(R"~(["L","∑",["i","k"],null])~", display);
  EXPECT_EQ(scripted.width, direct.width);
  EXPECT_EQ(scripted.descent, direct.descent);
  EXPECT_EQ(scripted.ascent, direct.ascent);
  // Outside display the limits go to the right of a smaller sign.
  FormulaBox side = lay(R"~(["L","∑",["i","k"],null])~", inline_style);
  // The sign is set at 1.1 of the size here, 23.1, against 1.45 in display, 30.45.
  EXPECT_NEAR(side.width, run_width("∑", "math", 1.1f * S) + run_width("k", "math-it", 0.71f * S) + 0.12f * S, 1e-3);
  // A word takes its limits below even outside display, at the full size.
  FormulaBox lim = lay(R"~(["L","lim",["i","k"],null])~", inline_style);
  // Only the word sets the width, as the k below it is narrower.
  EXPECT_NEAR(lim.width, run_width("lim", "math", S) + 0.1f * S, 1e-3);
}

TEST_F(Layout, AccentsCentreOverTheirBody) {
  const float x = run_width("x", "math-it", S);
  auto hat = items_of<FormulaPolyline>(lay(R"~(["a","hat",["i","x"]])~", display)).at(0);
  ASSERT_EQ(hat.points.size(), 3u);
  // The apex over a lone italic letter moves right by 0.08 of the size, 1.68; the row case further
  // down has no such shift.
  EXPECT_NEAR(hat.points[1].x, x / 2 + 0.08f * S, 1e-4);
  // Half the hat's span is 0.45 of the body, kept between 0.18 and 2 times the size.
  EXPECT_NEAR(hat.points[2].x - hat.points[1].x, std::fmax(0.45f * x, 0.18f * S), 1e-4);
  // The body is 2.1 wide, and 0.45 of that is 0.945, so the lower bound of 3.78 applies.
  auto narrow = items_of<FormulaPolyline>(lay(R"~(["a","hat",["s",0.1]])~", display)).at(0);
  EXPECT_NEAR(narrow.points[2].x - narrow.points[1].x, 0.18f * S, 1e-4);
  // The body is 210 wide, and 0.45 of that is 94.5, so the upper bound of 42 applies.
  auto wide = items_of<FormulaPolyline>(lay(R"~(["a","hat",["s",10]])~", display)).at(0);
  EXPECT_NEAR(wide.points[2].x - wide.points[1].x, 2 * S, 1e-4);
  auto row = items_of<FormulaPolyline>(lay(R"~(["a","hat",["g",[["i","x"]]]])~", display)).at(0);
  EXPECT_NEAR(row.points[1].x, x / 2, 1e-4);
  EXPECT_EQ(items_of<FormulaPolyline>(lay(R"~(["a","tilde",["i","x"]])~", display)).at(0).points.size(), 13u);
  EXPECT_EQ(items_of<FormulaDisc>(lay(R"~(["a","ddot",["i","x"]])~", display)).size(), 2u);
  EXPECT_EQ(items_of<FormulaRing>(lay(R"~(["a","ring",["i","x"]])~", display)).size(), 1u);
  EXPECT_EQ(items_of<FormulaPolyline>(lay(R"~(["a","vec",["i","x"]])~", display)).size(), 2u);
  EXPECT_NEAR(lay(R"~(["a","bar",["i","x"]])~", display).ascent, 0.54f * S + 0.32f * S, 1e-4);
}

TEST_F(Layout, FencesStretchOnlyAroundTallBodies) {
  FormulaBox plain = lay(R"~(["d","(",")",["n","1"]])~", display);
  // Around a body of ordinary height the parentheses remain text, so there are no strokes.
  EXPECT_TRUE(items_of<FormulaPolyline>(plain).empty());
  EXPECT_NEAR(plain.width,
              run_width("(", "math", S) + 0.08f * S + run_width("1", "math", S) + run_width(")", "math", S), 1e-3);
  FormulaBox tall = lay(R"~(["d","(",")",["f",["n","1"],["n","2"]]])~", display);
  auto strokes = items_of<FormulaPolyline>(tall);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].points.size(), 17u);
  const float body = lay(R"~(["f",["n","1"],["n","2"]])~", display).width;
  // Each stretched parenthesis takes 0.45 of the size, and the gaps take 0.2 together.
  EXPECT_NEAR(tall.width, 0.9f * S + 0.2f * S + body, 1e-3);
  FormulaBox open = lay(R"~(["d","","|",["n","1"]])~", display);
  // An absent delimiter still takes 0.05 of the size, 1.05.
  EXPECT_NEAR(open.width, 0.05f * S + 0.08f * S + run_width("1", "math", S) + run_width("|", "math", S), 1e-3);
  // A delimiter without a stretched form stays text around a tall body.
  EXPECT_TRUE(items_of<FormulaPolyline>(lay(R"~(["d","⟦","⟧",["f",["n","1"],["n","2"]]])~", display)).empty());
  EXPECT_EQ(items_of<FormulaPolyline>(typeset_delimiter(0, "{", 20, 10, S)).at(0).points.size(), 49u);
  EXPECT_EQ(items_of<FormulaPolyline>(typeset_delimiter(0, "‖", 20, 10, S)).size(), 2u);
}

TEST_F(Layout, MatrixColumnsFollowTheAlignment) {
  const float one = run_width("1", "math", S), wide = run_width("222", "math", S);
  // Both columns hold a 222, so both are equally wide and the alignments differ in total width
  // only by the column gap: 0.8 of the size for c and r, the full size for l and rl.
  const char* rows = R"~([[["n","1"],["n","222"]],[["n","222"],["n","1"]]])~";
  auto width_of = [&](const char* align) {
    return typeset_matrix(FormulaContext{}, tree(rows), "", "", S, S, align).width;
  };
  EXPECT_NEAR(width_of("c"), 2 * wide + 0.8f * S, 1e-3);
  EXPECT_NEAR(width_of("r"), 2 * wide + 0.8f * S, 1e-3);
  EXPECT_NEAR(width_of("l"), 2 * wide + S, 1e-3);
  EXPECT_NEAR(width_of("rl"), 2 * wide + S, 1e-3);
  // Right-aligned even columns: the narrow cell of row 0 ends where the wide one does.
  FormulaBox rl = typeset_matrix(FormulaContext{}, tree(rows), "", "", S, S, "rl");
  // The first text is the 1 of row 0; right alignment moves it by the difference between the two
  // widths.
  EXPECT_NEAR(items_of<FormulaText>(rl).at(0).pos.x, wide - one, 1e-3);
  // A cases block keeps the gap after its block though it has no closing delimiter.
  FormulaBox cases = typeset_matrix(FormulaContext{}, tree(rows), "{", "", S, S, "l");
  // The brace takes 0.45 of the size and the gaps around the block 0.36, the same 0.36 as for the
  // empty matrix between two parentheses. Without delimiters, as in width_of, neither is added.
  EXPECT_NEAR(cases.width, 0.45f * S + 0.36f * S + 2 * wide + S, 1e-3);
}

TEST_F(Layout, MeasureReportsFaultsAndEmptiness) {
  // An empty row is refused for having no size, whereas the next tree is refused with the text of
  // typeset_validate.
  EXPECT_EQ(typeset_measure(tree(R"~(["g", []])~"), S).error(), "empty or not finite: 0 x 0+0");
  EXPECT_EQ(typeset_measure(tree(R"~(["x"])~"), S).error(), "unknown node x with 0 arguments");
  auto measured = typeset_measure(tree(R"~(["i","x"])~"), S);
  ASSERT_TRUE(measured.has_value());
  EXPECT_NEAR(measured->ascent, 0.54f * S, 1e-4);
}

// Every character of every text run has a glyph of its own in the run's
// font, so nothing is drawn as the font's fallback box.
void expect_glyphs(const FormulaBox& box) {
  for (const FormulaText& text : items_of<FormulaText>(box)) {
    ASSERT_NE(text.font, nullptr);
    // Decoded to code points first, since a glyph is looked up by character and θ or ∑ spans
    // several bytes.
    for (char32_t c : qo::text_to_chars(text.text))
      EXPECT_NE(text.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
          << text.text << " U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST_F(Layout, EveryShippedFormulaLaysOut) {
  for (const auto& [key, cap] : catalog_model_data(0).caps) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(cap.math.has_value());
    auto measured = typeset_measure(*cap.math, 21.0f);
    // The streamed text is evaluated only when the expectation fails, so error() is not called on
    // a good result.
    EXPECT_TRUE(measured.has_value()) << measured.error();
    expect_glyphs(typeset_node(FormulaContext{}, *cap.math, display));
    for (const std::optional<qo::Json>& condition : cap.cond_math) {
      // An entry may be absent, and then there is nothing to lay out.
      if (!condition) continue;
      // Conditions are checked at 15.5 and outside display, unlike the formulas themselves.
      auto condition_measured = typeset_measure(*condition, 15.5f);
      EXPECT_TRUE(condition_measured.has_value()) << condition_measured.error();
      expect_glyphs(typeset_node(FormulaContext{}, *condition, {15.5f, 15.5f, false}));
    }
  }
}

TEST(LineBreaking, SegmentsAtWideSpacesOnly) {
  // The leading space has nothing before it and does not split. The 0.5 stays inside its segment,
  // while the 0.99 ends the segment and is itself dropped, so a width slightly under 1 still
  // counts as wide.
  auto segments = typeset_segments(tree(R"~(["g", [["s",1.0],["i","a"],["s",0.5],["i","b"],["s",0.99],["i","c"]]])~"));
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(qo::json_write(segments[0]), R"~(["g",[["s",1.0],["i","a"],["s",0.5],["i","b"]]])~");
  EXPECT_EQ(qo::json_write(segments[1]), R"~(["g",[["i","c"]]])~");
  EXPECT_EQ(typeset_segments(tree(R"~(["i","x"])~")).size(), 1u);
}

TEST(LineBreaking, FillsLinesGreedily) {
  const float widths[] = {100, 100, 100};
  // Two segments with the gap of 21 need 221 and fit in 250; a third would need 342.
  EXPECT_EQ(typeset_fill_lines(widths, 21, 250), (std::vector<std::vector<size_t>>{{0, 1}, {2}}));
  // A line that is filled exactly still fits.
  EXPECT_EQ(typeset_fill_lines(widths, 21, 342), (std::vector<std::vector<size_t>>{{0, 1, 2}}));
  const float wide[] = {500, 10};
  // A segment wider than the limit gets a line of its own, with no empty line before it.
  EXPECT_EQ(typeset_fill_lines(wide, 21, 250), (std::vector<std::vector<size_t>>{{0}, {1}}));
}

TEST_F(Layout, PaintsEachShapeAtTheOrigin) {
  ImDrawList list(ImGui::GetDrawListSharedData());
  // A draw list made by hand needs its first draw command and a clip rectangle before shapes can
  // be added.
  list._ResetForNewFrame();
  list.PushClipRectFullScreen();
  const std::vector<FormulaItem> items{FormulaRect{ImVec2(1, 2), ImVec2(3, 4)},
                                       FormulaPolyline{{ImVec2(0, 0), ImVec2(5, 0)}, 0.0f}};
  typeset_paint(list, items, IM_COL32(1, 2, 3, 255), ImVec2(10, 20));
  ASSERT_EQ(list.VtxBuffer.Size, 4);  // the rectangle only: a zero-width stroke draws nothing
  // The origin is added to the shape's own position: 10 + 1, and 20 + 2 below.
  EXPECT_EQ(list.VtxBuffer[0].pos.x, 11.0f);
  EXPECT_EQ(list.VtxBuffer[0].pos.y, 22.0f);
  EXPECT_EQ(list.VtxBuffer[0].col, IM_COL32(1, 2, 3, 255));
}

}  // namespace
}  // namespace desk
