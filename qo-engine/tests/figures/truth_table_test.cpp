// Truth tables and Karnaugh maps over the fixture pack's logic capabilities:
// the assignment path (one text input holds 'p = 1, q = 0'), the formula
// path (text inputs hold formulas), the layouts and the budget rules.
#include "figures/truth_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "figures/family_pack.h"
#include "figures/xml.h"

namespace qo {
namespace {

using figfamily::solve;

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One row of the two-variable table: the bits, then the value cell; `top`
// is the cell's top edge and `ty` the baseline of the row's texts.
std::vector<std::string> row_shapes(const char* top, const char* ty, const char* p, const char* q, const char* css,
                                    const char* value) {
  auto bit = [&](const char* x, const char* text) {
    return std::string("text.qop-t ") + x + "," + ty + " middle '" + text + "' size 14";
  };
  return {bit("188", p), bit("260", q), std::string("rect.") + css + " 299," + top + " 66x22",
          std::string("text.qop-bt 332,") + ty + " middle '" + value + "' size 14"};
}

// Two variables and one column: rows of 24 units from y 124, cells 72 wide
// from x 152; the user's row 2 (p = 1, q = 0) ringed.
TEST(TruthTable, AssignmentOfTwoVariables) {
  auto s = solve("vote", R"({"values": "p = 1, q = 0"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(s->budget.runs, 3u);
  EXPECT_EQ(figfamily::received_texts(),
            (std::vector<std::string>{"values:p = 0, q = 0", "values:p = 0, q = 1", "values:p = 1, q = 1"}));
  EXPECT_EQ(figure->title, "Truth table: holds for every value of p, q");
  EXPECT_EQ(figure->caption,
            "Whether most are true for each of the 4 assignments of 0 and 1 to p, q, each computed with that "
            "assignment as values and your other inputs as entered; 1 of 4 give a nonzero value. Ringed row: your "
            "values (p = 1, q = 0) gives holds = 0.");
  std::vector<std::string> expected = {
      "text.qop-mt 96,20 start 'holds = no;  yes = 1'",
      "text.qop-bt 188,141.3 middle 'p' size 14",
      "text.qop-bt 260,141.3 middle 'q' size 14",
      "text.qop-bt 332,141.3 middle 'holds' size 14",
      "line.qop-g 296,124 296,244",
      "line.qop-g 152,148 368,148",
  };
  auto add = [&](std::vector<std::string> shapes) { expected.insert(expected.end(), shapes.begin(), shapes.end()); };
  add(row_shapes("149", "165.3", "0", "0", "qop-b4", "0"));
  add(row_shapes("173", "189.3", "0", "1", "qop-b4", "0"));
  add(row_shapes("197", "213.3", "1", "0", "qop-b4", "0"));
  expected.push_back("rect.qop-k 150,196 220x24");
  add(row_shapes("221", "237.3", "1", "1", "qop-b", "1"));
  EXPECT_EQ(figxml::shapes(figure->body), expected);
  // The ring encloses the user's row, from the first bit to the value cell.
  std::vector<figxml::Element> elements = figxml::body_elements(figure->body);
  const figxml::Element ring = figxml::select(elements, "rect", "qop-k").at(0);
  const figxml::Element cell = figxml::select(elements, "rect", "qop-b4").at(2);
  EXPECT_LT(ring.num("y"), cell.num("y"));
  EXPECT_GT(ring.num("y") + ring.num("height"), cell.num("y") + cell.num("height"));
  EXPECT_LT(ring.num("x"), 188 - 10);
  EXPECT_GT(ring.num("x") + ring.num("width"), cell.num("x") + cell.num("width"));
}

// The truth words are written back as the user wrote them, and the user's
// own row is never rerun.
TEST(TruthTable, AssignmentKeepsTheUsersWriting) {
  auto s = solve("vote", R"({"values": "P = True, Q = F"})");
  ASSERT_TRUE(s);
  ASSERT_TRUE(plot_truth_table(s->budget, s->ctx));
  EXPECT_EQ(figfamily::received_texts(),
            (std::vector<std::string>{"values:P = False, Q = F", "values:P = False, Q = T", "values:P = True, Q = T"}));
}

// Five variables: 4 rows (a b) by 8 columns (c d e) in Gray order; the cell
// of assignment r holds row r's value, the user's cell (10110 = 22) ringed.
TEST(TruthTable, FiveVariablesMakeAKarnaughMap) {
  auto s = solve("weigh", R"({"values": "a=1, b=0, c=1, d=1, e=0"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(s->budget.runs, 31u);
  const std::string& body = figure->body;
  EXPECT_EQ(figxml::check_body(body), "");
  EXPECT_NE(figure->caption.find(" (cells ordered as a Karnaugh map)"), std::string::npos);
  EXPECT_NE(figure->caption.find("Ringed cell: your values (a=1, b=0, c=1, d=1, e=0) gives probability = 0.5333."),
            std::string::npos)
      << figure->caption;
  EXPECT_TRUE(
      figxml::has_run(figxml::shapes(body), {"text.qop-l 310,48 middle 'c d e'", "text.qop-l 80,68 end 'a b'"}));
  // The column labels left to right and the row labels top down, in Gray
  // order.
  std::vector<figxml::Element> elements = figxml::body_elements(body);
  auto labels_along = [&](std::string_view anchor, std::string_view axis, size_t width) {
    std::vector<std::pair<double, std::string>> found;
    for (const figxml::Element& e : figxml::select(elements, "text")) {
      if (e.attr("text-anchor") == anchor && e.text.size() == width && e.text.find_first_not_of("01") == e.text.npos)
        found.emplace_back(e.num(axis), e.text);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& [at, text] : found) out.push_back(text);
    return out;
  };
  EXPECT_EQ(labels_along("middle", "x", 3),
            (std::vector<std::string>{"000", "001", "011", "010", "110", "111", "101", "100"}));
  EXPECT_EQ(labels_along("end", "y", 2), (std::vector<std::string>{"00", "01", "11", "10"}));
  std::vector<std::string> shapes = figxml::shapes(body);
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b4 ") + figxml::count(shapes, "rect.qop-b "), 32u);
  // All false (index 0) at the top left; all true (index 31) at Gray row 10
  // (third) and Gray column 111 (sixth); the ring 2 units round the user's
  // cell 10110, Gray row 10 (fourth) and column 110 (fifth).
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b4 120,74 45.5x45.5"), 1u);
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b 357.5,169 45.5x45.5"), 1u);
  EXPECT_EQ(figxml::count(shapes, "rect.qop-k 308,214.5 49.5x49.5"), 1u);
  EXPECT_NE(body.find("font-size=\"14\">1</text>"), std::string::npos);
}

TEST(TruthTable, SixVariablesMakeAnEightByEightMap) {
  auto s = solve("weigh", R"({"values": "a=1, b=0, c=1, d=1, e=0, f=1"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(count_of(figure->body, "width=\"28.0\" height=\"28.0\"/>"), 64u);
  EXPECT_EQ(count_of(figure->body, "font-size=\"12\""), 64u);
  EXPECT_NE(figure->body.find(">a b c</text>"), std::string::npos);
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

// Four variables fill the height exactly: rows of 300/17, cells 72 wide from
// x 80, a font size written in full, long names cut to the cell.
TEST(TruthTable, FourVariablesFillTheHeight) {
  auto s = solve("weigh", R"({"values": "a=1, b=0, c=1, d=0"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_NE(figure->body.find("<text class=\"qop-bt\" x=\"116.0\" y=\"46.7\" text-anchor=\"middle\" "
                              "font-size=\"12.705882352941178\">a</text>"),
            std::string::npos)
      << figure->body.substr(0, 400);
  EXPECT_NE(figure->body.find(">probabi...</text>"), std::string::npos);
  EXPECT_EQ(count_of(figure->body, "<text class=\"qop-t\""), 64u);
}

TEST(TruthTable, ZeroIsGreyAndEveryOtherValueColoured) {
  std::vector<TruthColumn> columns = {{"v", {{true, 0}, {true, -1.5}}}};
  std::string body = plot_truth_rows({"x"}, columns, false, 0, "");
  EXPECT_NE(body.find("<rect class=\"qop-b4\""), std::string::npos);
  EXPECT_NE(body.find("<rect class=\"qop-b\""), std::string::npos);
  EXPECT_NE(body.find(">-1.5</text>"), std::string::npos);
  EXPECT_EQ(body.find("qop-k"), std::string::npos);
  EXPECT_EQ(body.find("qop-mt"), std::string::npos);
}

// A refused run leaves a dash; a table needs two values besides nothing.
TEST(TruthTable, RefusedRunsLeaveDashesOrNoFigure) {
  auto one = solve("vote", R"({"values": "z = 0"})");
  ASSERT_TRUE(one);
  EXPECT_FALSE(plot_truth_table(one->budget, one->ctx));  // only the user's row has a value

  auto two = solve("vote", R"({"values": "z = 0, p = 1"})");
  ASSERT_TRUE(two);
  auto figure = plot_truth_table(two->budget, two->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(count_of(figure->body, ">-</text>"), 2u);
}

TEST(TruthTable, BudgetMustPayForTheWholeTable) {
  auto short_budget = solve("vote", R"({"values": "p = 1, q = 0"})", 2);
  ASSERT_TRUE(short_budget);
  EXPECT_FALSE(plot_truth_table(short_budget->budget, short_budget->ctx));
  EXPECT_EQ(figfamily::call_count(), 0u);

  auto formula = solve("satisfy", R"({"f": "p and q"})", 4);  // 4 rows need 5 runs
  ASSERT_TRUE(formula);
  EXPECT_FALSE(plot_truth_table(formula->budget, formula->ctx));
  EXPECT_EQ(figfamily::call_count(), 0u);
}

// One formula that decides the answer gets its own column and no answer
// column; the capability's model is ringed.
TEST(TruthTable, OneFormulaGetsItsOwnColumn) {
  auto s = solve("satisfy", R"({"f": "p and q"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(s->budget.runs, 6u);  // the trial, the influence test, 4 rows
  EXPECT_EQ(figure->title, "Truth table of f over p, q");
  EXPECT_EQ(figure->caption,
            "Every assignment of true (1) and false (0) to p, q (4 rows), each computed with the variables of f "
            "replaced by those values. Column f: the formula's value in that row; 1 of 4 rows make it true. Ringed: "
            "model (p = 1, q = 1).");
  EXPECT_NE(figure->body.find(">f</text>"), std::string::npos);
  EXPECT_EQ(figure->body.find(">satisfiable</text>"), std::string::npos);
  EXPECT_EQ(count_of(figure->body, "<rect class=\"qop-k\""), 1u);
  EXPECT_EQ(figfamily::received_texts().front(), "f:1");
  EXPECT_EQ(figfamily::received_texts().back(), "f:1 and 1");
}

TEST(TruthTable, TwoFormulasAndTheAnswer) {
  auto s = solve("equivalent", R"({"f": "p -> q", "g": "q or r"})");
  ASSERT_TRUE(s);
  auto figure = plot_truth_table(s->budget, s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(s->budget.runs, 1u + 2u + 3u * 8u);
  EXPECT_EQ(figure->title, "Truth table of f and g over p, q, r");
  EXPECT_NE(figure->caption.find(" replaced by those values. Columns f, g: each formula's value in that row; column "
                                 "equivalent (whether they agree everywhere): the answer for that row's values "
                                 "alone; 6 of 8 rows give true."),
            std::string::npos)
      << figure->caption;
  EXPECT_EQ(count_of(figure->body, "text-anchor=\"middle\" font-size=\"14\">-</text>"), 0u);
  EXPECT_EQ(figure->body.find("qop-k"), std::string::npos);  // no output gives an assignment
}

TEST(TruthTable, FormulasDeclinedBySize) {
  auto seven = solve("equivalent", R"({"f": "a and b and c and d", "g": "e or f or h"})");
  ASSERT_TRUE(seven);
  EXPECT_FALSE(plot_truth_table(seven->budget, seven->ctx));
  EXPECT_EQ(figfamily::call_count(), 0u);
}

TEST(TruthTable, RingOnlyFromAnAssignmentOfTheVariables) {
  struct Case {
    const char* model;
    const char* ring;  // the caption's end, or empty for no ring
  };
  const Case cases[] = {
      {R"({"p": true, "q": 0})", " Ringed: model (p = 1, q = 0)."},
      {R"({"q": 2})", " Ringed: model (p = 0, q = 1)."},
      {R"({"p": true, "x": 1})", ""},
      {R"({"p": "yes"})", ""},
      {R"({})", ""},
  };
  for (const Case& c : cases) {
    auto s = solve("satisfy", R"({"f": "p and q"})");
    ASSERT_TRUE(s);
    for (FigureOutput& o : s->ctx.outputs) {
      if (o.name == "model") o.value = *json_parse(c.model);
    }
    auto figure = plot_truth_table(s->budget, s->ctx);
    ASSERT_TRUE(figure) << c.model;
    if (*c.ring) {
      EXPECT_TRUE(figure->caption.ends_with(c.ring)) << figure->caption;
      EXPECT_EQ(count_of(figure->body, "<rect class=\"qop-k\""), 1u);
    } else {
      EXPECT_EQ(figure->caption.find("Ringed"), std::string::npos) << c.model;
      EXPECT_EQ(figure->body.find("qop-k"), std::string::npos) << c.model;
    }
  }
}

TEST(TruthTable, GrayDigits) {
  EXPECT_EQ(fig_gray_digits(0, 2), "00");
  EXPECT_EQ(fig_gray_digits(2, 2), "10");
  EXPECT_EQ(fig_gray_digits(5, 3), "101");
  EXPECT_EQ(fig_gray_digits(1, 0), "");
}

}  // namespace
}  // namespace qo
