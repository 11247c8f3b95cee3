// Points and vectors in the plane: the scatter form over a two-column matrix
// input, the vector form over two-entry vectors, and the JSON matrix reader.
#include "figures/points.h"

#include <gtest/gtest.h>

#include "figures/xml.h"

namespace qo {
namespace {

// Dereferences the parse result without a check, so the text handed in has to be valid JSON. A
// malformed literal in a test is undefined behaviour here, not a failed expectation.
Json parse(std::string_view text) { return *json_parse(text); }

// Fills FigureOutput by position, with the unit ahead of an empty third field and the value last.
// The value is JSON text, so a string entry needs its own escaped quotes.
FigureOutput output(std::string name, std::string value, std::string unit = "") {
  return FigureOutput{std::move(name), std::move(unit), "", parse(value)};
}

// Symbol and type are stored twice, in the nested spec and in the declaration itself. The spec
// copies have to come first, because the moves below leave the parameters without their text.
InputDecl decl(std::string symbol, std::string type, std::string unit = "") {
  InputDecl d;
  d.spec.symbol = symbol;
  d.spec.type = type;
  d.symbol = std::move(symbol);
  d.type = std::move(type);
  d.unit = std::move(unit);
  return d;
}

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// is found twice in "aaa".
size_t occurrences(const std::string& body, std::string_view part) {
  size_t n = 0;
  for (size_t at = body.find(part); at != std::string::npos; at = body.find(part, at + 1)) ++n;
  return n;
}

// Builds a two-column matrix as input text, row i being [i, i % 3]: two rows give "[[0, 0], [1,
// 1]]". The first column differs in every row, so no two points coincide however many are asked
// for.
std::string matrix_text(size_t rows) {
  std::string text = "[";
  for (size_t i = 0; i < rows; ++i) text += (i ? ", [" : "[") + std::to_string(i) + ", " + std::to_string(i % 3) + "]";
  return text + "]";
}

TEST(PointsVectorForm, AnswersInColourInputsInGreyFromTheOrigin) {
  FigureContext ctx;
  ctx.answer = "u = [3, 4]";
  ctx.input_specs = {decl("a", "vector"), decl("q", "vector", "m")};
  // Input vectors are plain comma-separated text, while the outputs below are JSON lists. Both
  // kinds must end up in the same drawing.
  ctx.inputs = {{"a", std::string("1, 2")}, {"q", std::string("50, 50")}};
  // Two entries must stay out of the figure: q, which has the unit m where the drawn vectors have
  // none, and t, which has three entries. The zero vector z has no direction to draw but is still
  // named in the caption.
  ctx.outputs = {output("u", "[3, 4]"), output("v<1>", "[-1, 2]"), output("z", "[0, 0]"), output("t", "[1, 2, 3]")};
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The vectors in the plane");
  // The shapes checked below use one scale for both axes, about 50.4 units per step. The tips and
  // the origin span -1..3 across and 0..4 up, so (1, 2) falls on the plot's centre 300,161. The
  // origin is then at 300 - 50.4 = 249.6 and 161 + 100.9 = 261.9.
  EXPECT_EQ(fig->caption,
            "Each vector drawn from the origin: a = (1, 2), u = (3, 4), v<1> = (-1, 2) (answers drawn bold). "
            "Zero (not drawn): z.");
  // Each vector an arrow from the origin with its name and coordinates at
  // the tip: the input in grey, the answers in colours of their own.
  EXPECT_TRUE(figxml::has_run(figxml::shapes(fig->body), {
                                                             "line.qop-c4 249.6,261.9 300,161",
                                                             "circle.qop-d4 300,161 r4.5",
                                                             "text.qop-bt 307,154 start 'a (1, 2)'",
                                                             "line.qop-c2 249.6,261.9 400.9,60.1",
                                                             "circle.qop-d2 400.9,60.1 r4.5",
                                                             "text.qop-bt 407.9,53.1 start 'u (3, 4)'",
                                                             "line.qop-c3 249.6,261.9 199.1,161",
                                                             "circle.qop-d3 199.1,161 r4.5",
                                                             "text.qop-bt 206.1,154 start 'v<1> (-1, 2)'",
                                                         }));
  EXPECT_TRUE(contains(fig->body, ">First entry</text>"));
  // Unlike the scatter form, this one needs no clip group: the window is fitted around the origin
  // and the tips, so no arrow leaves it.
  EXPECT_FALSE(contains(fig->body, "clip-path"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(PointsVectorForm, DeclinesWithoutTwoNonZeroVectorsOrAnAnswer) {
  FigureContext ctx;
  // Negative zero counts as zero, so v is a zero vector and u alone is too few.
  ctx.outputs = {output("u", "[3, 4]"), output("v", "[-0.0, 0]")};
  EXPECT_FALSE(plot_points(ctx));

  // Two drawable vectors are not enough when both are inputs: at least one has to come from the
  // outputs.
  FigureContext inputs_only;
  inputs_only.input_specs = {decl("a", "vector"), decl("b", "vector")};
  inputs_only.inputs = {{"a", std::string("1, 2")}, {"b", std::string("3, 4")}};
  EXPECT_FALSE(plot_points(inputs_only));

  // These two outputs would be drawn by themselves; the input of type edges is what makes the form
  // decline.
  FigureContext graph;
  graph.input_specs = {decl("g", "edges")};
  graph.inputs = {{"g", std::string("A-B 1")}};
  graph.outputs = {output("u", "[3, 4]"), output("v", "[1, 2]")};
  EXPECT_FALSE(plot_points(graph));

  FigureContext matrix_output;
  matrix_output.outputs = {output("m", "[[1, 2], [3, 4]]")};
  EXPECT_FALSE(plot_points(matrix_output));
}

// Seven candidates, all non-zero and without a unit, so that the cap alone decides. v6 and v7 are
// dropped without a word in the caption, and the count of tip circles confirms that five arrows
// were painted.
TEST(PointsVectorForm, KeepsTheFirstFiveVectors) {
  FigureContext ctx;
  for (int i = 1; i <= 7; ++i) {
    ctx.outputs.push_back(output("v" + std::to_string(i), "[" + std::to_string(i) + ", 1]"));
  }
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->caption,
            "Each vector drawn from the origin: v1 = (1, 1), v2 = (2, 1), v3 = (3, 1), v4 = (4, 1), v5 = (5, 1) "
            "(answers drawn bold).");
  EXPECT_EQ(occurrences(fig->body, "r=\"4.5\""), 5u);
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(PointsScatterForm, GroupsStarAndSeparatingLine) {
  FigureContext ctx;
  ctx.answer = "y = [1, -1, 1]";
  // Both w and s are two-entry vectors. With the number b present, w becomes the normal of the
  // dashed line, and s is drawn as the star.
  ctx.input_specs = {decl("m", "matrix"), decl("w", "vector"), decl("b", "number"), decl("s", "vector")};
  ctx.inputs = {{"m", std::string("[[0, 0], [2, 0], [0, 1]]")},
                {"w", std::string("1, -1")},
                {"b", 0.5},
                {"s", std::string("1, 1")}};
  ctx.outputs = {output("y", "[1, -1, 1]")};
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The points of m in the plane");
  EXPECT_EQ(fig->caption,
            "The 3 rows of m as points (first column across, second up), coloured by y. Star: s = (1, 1). "
            "Line: where w.x + b = 0.");
  // The points, the star and the dashed line are clipped to the plot.
  std::vector<figxml::Element> elements = figxml::body_elements(fig->body);
  // One step is about 100.9 units on both axes, with x = 1 at 300 and y = 0.5 at 161. The line is
  // y = x + 0.5, drawn from the left edge to the right one: x = -1.02 gives y = -0.52, which is
  // 264.1, and x = 3.02 gives y = 3.52, which is -143.9, far above the frame. Colours follow the
  // order in which group values first appear, so 1 gets qop-d and -1 gets qop-d2.
  EXPECT_TRUE(figxml::has_run(figxml::shapes(fig->body), {
                                                             "clipPath",
                                                             "rect 90,38 420x246",
                                                             "g",
                                                             "line.qop-c4 96,264.1 504,-143.9",
                                                             "circle.qop-d 199.1,211.4 r5",
                                                             "circle.qop-d2 400.9,211.4 r5",
                                                             "circle.qop-d 199.1,110.6 r5",
                                                             "path.qop-m M300,101.6 L308,116.6 L292,107.6 "
                                                             "L308,107.6 L292,116.6 Z",
                                                         }));
  // The vector form paints grey input arrows with the same class, so the dash pattern is what
  // marks this as the separating line.
  EXPECT_EQ(figxml::select(elements, "line", "qop-c4").at(0).attr("stroke-dasharray"), "6 4");
  // The line is where w.x + b = 0: (0, 0) and (2, 0), where w.x + b is
  // positive, lie on one side of it, (0, 1) on the other.
  const figxml::Element line = figxml::select(elements, "line", "qop-c4").at(0);
  // Takes the sign of the cross product of the line's direction and the vector from its start to
  // the dot. For the dot at 199.1,211.4 that is 408 * (-52.7) + 408 * 103.1, which is positive;
  // for 199.1,110.6 it is negative. SVG's y axis points down, which flips the sign for both sides
  // alike, so results may be compared with each other but not read as above or below.
  auto side = [&](const figxml::Element& dot) {
    double dx = line.num("x2") - line.num("x1");
    double dy = line.num("y2") - line.num("y1");
    return dx * (dot.num("cy") - line.num("y1")) - dy * (dot.num("cx") - line.num("x1")) > 0;
  };
  std::vector<figxml::Element> ones = figxml::select(elements, "circle", "qop-d");
  ASSERT_EQ(ones.size(), 2u);
  EXPECT_EQ(side(ones[0]), side(figxml::select(elements, "circle", "qop-d2").at(0)));
  EXPECT_NE(side(ones[0]), side(ones[1]));
  EXPECT_TRUE(contains(fig->body, ">y 1</text>") && contains(fig->body, ">y -1</text>"));
  EXPECT_TRUE(contains(fig->body, ">First column</text>") && contains(fig->body, ">Second column</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");

  // The inputs are changed by position: index 1 is w and index 2 is b. With the second entry of w
  // at zero the line equation cannot be solved for y, so the upright case needs its own handling.
  ctx.inputs[1].value = std::string("2, 0");
  ctx.inputs[2].value = 4.0;
  auto vertical = plot_points(ctx);
  ASSERT_TRUE(vertical);
  // 2x + 4 = 0 is the upright line at x = -2, left of the plot.
  EXPECT_EQ(figxml::count(figxml::shapes(vertical->body), "line.qop-c4 -2.6,278 -2.6,44"), 1u);

  // Removes the value of b but leaves its declaration. Without b there is no line, and w must not
  // turn into a second star, so the caption still names s alone.
  ctx.inputs.erase(ctx.inputs.begin() + 2);
  auto without_b = plot_points(ctx);
  ASSERT_TRUE(without_b);
  EXPECT_FALSE(contains(without_b->body, "stroke-dasharray"));
  EXPECT_EQ(without_b->caption,
            "The 3 rows of m as points (first column across, second up), coloured by y. Star: s = (1, 1).");
}

TEST(PointsScatterForm, WhichMatricesAreDrawn) {
  FigureContext ctx;
  // q is declared but has no value in the first four cases, which must not keep m from being
  // drawn.
  ctx.input_specs = {decl("m", "matrix"), decl("q", "matrix")};
  // The row limits are tried from both sides: 2 and 401 rows are declined, while 400 are drawn
  // here and 3 in the test above. The three-column matrix has enough rows, so its width is what
  // rules it out.
  ctx.inputs = {{"m", std::string(matrix_text(2))}};
  EXPECT_FALSE(plot_points(ctx));
  ctx.inputs = {{"m", std::string(matrix_text(401))}};
  EXPECT_FALSE(plot_points(ctx));
  ctx.inputs = {{"m", std::string("[[1, 2, 3], [4, 5, 6], [7, 8, 9]]")}};
  EXPECT_FALSE(plot_points(ctx));
  ctx.inputs = {{"m", std::string(matrix_text(400))}};
  auto largest = plot_points(ctx);
  ASSERT_TRUE(largest);
  EXPECT_EQ(occurrences(largest->body, "r=\"5\""), 400u);
  EXPECT_FALSE(contains(largest->caption, "coloured"));

  // Further two-column matrices become squares, outputs ahead of inputs. The minimum row count of
  // the main matrix does not hold for them, as c has two rows; the three-column output is passed
  // over. That leaves 2 + 5 = 7 squares.
  ctx.inputs = {{"m", std::string(matrix_text(5))}, {"q", std::string(matrix_text(5))}};
  ctx.outputs = {output("c", "[[1, 1], [2, 2]]"), output("wide", "[[1, 1, 1]]")};
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(
      fig->caption,
      "The 5 rows of m as points (first column across, second up). Squares: c (2 points). Squares: q (5 points).");
  EXPECT_EQ(occurrences(fig->body, "class=\"qop-k\""), 7u);
  EXPECT_EQ(figxml::check_body(fig->body), "");

  // An extra matrix of 25 rows is left out of the figure, although a main matrix may have up to
  // 400.
  ctx.inputs[1].value = std::string(matrix_text(25));
  auto long_second = plot_points(ctx);
  ASSERT_TRUE(long_second);
  EXPECT_EQ(long_second->caption, "The 5 rows of m as points (first column across, second up). Squares: c (2 points).");
}

TEST(PointsScatterForm, FiveGroupsCycleColoursWithoutLegend) {
  FigureContext ctx;
  ctx.input_specs = {decl("m", "matrix"), decl("g", "vector")};
  ctx.inputs = {{"m", std::string(matrix_text(5))}, {"g", std::string("1, 2, 3, 4, 5")}};
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->caption, "The 5 rows of m as points (first column across, second up), coloured by g.");
  // Five groups but two dots in the first colour: the palette is shorter than the number of groups
  // and starts over. A legend would then be ambiguous, and none is written.
  EXPECT_EQ(occurrences(fig->body, "<circle class=\"qop-d\" "), 2u);
  EXPECT_FALSE(contains(fig->body, ">g 1</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");

  ctx.inputs[1].value = std::string("1, 2, 2, 1, 1");
  auto two = plot_points(ctx);
  ASSERT_TRUE(two);
  EXPECT_TRUE(contains(two->body, ">g 1</text>") && contains(two->body, ">g 2</text>"));

  // An output of matching length takes precedence over the input g as the source of the groups.
  // Text and numbers may be mixed; the label "a<" has to be escaped in the body, and 1e999, too
  // large for a double, appears as the group 0.
  ctx.outputs = {output("k", "[\"a<\", 1e999, \"a<\", 2, 2]")};
  auto labelled = plot_points(ctx);
  ASSERT_TRUE(labelled);
  EXPECT_TRUE(contains(labelled->body, ">k a&lt;</text>") && contains(labelled->body, ">k 0</text>"));
  EXPECT_TRUE(contains(labelled->caption, ", coloured by k."));
  EXPECT_EQ(figxml::check_body(labelled->body), "");
}

TEST(PointsPlane, DegenerateAndHugeWindowsWriteOnlyFiniteCoordinates) {
  FigureContext ctx;
  ctx.input_specs = {decl("m", "matrix")};
  // Three equal points span no width or height, so a scale computed from the bare extent would
  // divide by zero.
  ctx.inputs = {{"m", std::string("[[0, 0], [0, 0], [0, 0]]")}};
  auto fig = plot_points(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(figxml::check_body(fig->body), "");
  // The first matrix spans 2e300, which still fits a double. The second spans 3.4e308, beyond the
  // largest double of about 1.8e308, so a plain high minus low becomes infinite.
  for (const char* rows : {"[[1e300, -1e300], [-1e300, 1e300], [0, 0]]", "[[1.7e308, 0], [-1.7e308, 0], [0, 1]]"}) {
    ctx.inputs = {{"m", std::string(rows)}};
    auto huge = plot_points(ctx);
    ASSERT_TRUE(huge) << rows;
    EXPECT_EQ(figxml::check_body(huge->body), "") << rows;
  }
  FigureContext vectors;
  // The same overflow through the vector form, whose window is fitted to the tips.
  vectors.outputs = {output("u", "[1.7e308, 1]"), output("v", "[-1.7e308, 1]")};
  auto arrows = plot_points(vectors);
  ASSERT_TRUE(arrows);
  EXPECT_EQ(figxml::check_body(arrows->body), "");
}

TEST(FigMatrixRows, ReadsOnlyRectangularNumberLists) {
  auto rows = fig_matrix_rows(parse("[[1, 2], [3, 4]]"));
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
  // Refused in turn: rows of unequal length, no rows, a row without entries, a string in place of
  // a number, and a flat list.
  EXPECT_FALSE(fig_matrix_rows(parse("[[1, 2], [3]]")));
  EXPECT_FALSE(fig_matrix_rows(parse("[]")));
  EXPECT_FALSE(fig_matrix_rows(parse("[[]]")));
  EXPECT_FALSE(fig_matrix_rows(parse("[[1, \"2\"]]")));
  EXPECT_FALSE(fig_matrix_rows(parse("[1, 2]")));
  // The loop adds 40 rows to the first one, and 41 are too many. The same count is tried for
  // columns below. Matrix inputs are not held to this limit, since 400 rows of input text are
  // drawn above.
  std::string long_list = "[[1]";
  for (int i = 0; i < 40; ++i) long_list += ", [1]";
  EXPECT_FALSE(fig_matrix_rows(parse(long_list + "]")));
  std::string wide_row = "[[1";
  for (int i = 0; i < 40; ++i) wide_row += ", 1";
  EXPECT_FALSE(fig_matrix_rows(parse(wide_row + "]]")));
}

}  // namespace
}  // namespace qo
