// Genotype charts over the fixture pack's cross: which inputs are genotypes,
// the three genotypes of a gene, the bar chart over the last genotype input,
// the grid over the first gene of the first two, and the budget rules.
#include "figures/genotype.h"

#include <gtest/gtest.h>

#include "figures/family_pack.h"
#include "figures/xml.h"

namespace qo {
namespace {

using figfamily::decl;
using figfamily::solve;

// The value texts above the bars, in order.
std::vector<std::string> bar_values(const std::string& body) {
  // The opening string stops before the tag's closing bracket, so a tag matches whatever
  // attributes follow the class. From each match the text runs from the next > to the next <.
  std::vector<std::string> out;
  const std::string open = "<text class=\"qop-bt\"";
  for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
    size_t start = body.find('>', at) + 1;
    out.push_back(body.substr(start, body.find('<', start) - start));
  }
  return out;
}

// The categories under the bars whose bar is highlighted.
std::vector<std::string> highlighted(const std::string& body) {
  // Relies on paint order: the category under a bar is the first qop-t text after that bar's rect.
  // The closing quote in the search string keeps out other classes that start with qop-b.
  std::vector<std::string> out;
  const std::string bar = "<rect class=\"qop-b\"";
  for (size_t at = body.find(bar); at != std::string::npos; at = body.find(bar, at + 1)) {
    size_t label = body.find("<text class=\"qop-t\"", at);
    size_t start = body.find('>', label) + 1;
    out.push_back(body.substr(start, body.find('<', start) - start));
  }
  return out;
}

// Each case runs one declared input through the search on its own, so a rejection can only come
// from that input's type or text.
TEST(Genotype, WhichInputsAreGenotypes) {
  struct Case {
    const char* type;
    InputValue value;
    const char* text;  // empty: not a genotype
  };
  // Outer blanks are trimmed, and either case may come first in a pair, as in bB. Refused are an
  // inner blank, a pair of two different letters (AB), an odd letter count (Aab), nine genes where
  // eight still pass, bytes outside ASCII, input types other than text, and a value that holds no
  // text.
  const Case cases[] = {
      {"text", std::string(" AaBb "), "AaBb"},
      {"text", std::string("aabB"), "aabB"},
      {"text", std::string("Aa Bb"), ""},
      {"text", std::string("AB"), ""},
      {"text", std::string("Aab"), ""},
      {"text", std::string("AaBbCcDdEeFfGgHhIi"), ""},
      {"text", std::string("A\xC3\xA1"), ""},
      {"choice", std::string("AaBb"), ""},
      {"number", std::string("AaBb"), ""},
      {"text", Json(), ""},
      {"text", std::string("AaBbCcDdEeFfGgHh"), "AaBbCcDdEeFfGgHh"},
  };
  for (const Case& c : cases) {
    FigureContext ctx;
    ctx.input_specs = {decl("g", c.type)};
    ctx.inputs = {{"g", c.value}};
    auto found = fig_genotype_inputs(ctx);
    if (!*c.text) {
      EXPECT_TRUE(found.empty()) << c.type << " " << fig_value_short_text(c.value).value_or("(none)");
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.text;
    EXPECT_EQ(found[0].text, c.text);
    // Two letters make one gene, so AaBb must give 2 genes and the sixteen-letter text 8.
    EXPECT_EQ(found[0].genes.size(), std::string(c.text).size() / 2);
  }
  // A gene is named by its lower-case letter whichever allele was entered first. The gene index in
  // the next check counts from zero, so index 1 replaces Bb and leaves Aa alone.
  EXPECT_EQ(fig_gene_letters({{'A', 'a'}, {'b', 'B'}}), "ab");
  EXPECT_EQ(fig_genotype_with_gene({{'A', 'a'}, {'B', 'b'}}, 1, "bb"), "Aabb");
}

TEST(Genotype, ThreeGenotypesOfAGene) {
  using Three = std::array<std::string, 3>;
  EXPECT_EQ(fig_gene_genotypes('A', 'A'), (Three{"AA", "Aa", "aa"}));
  // The mixed genotype keeps the order the user typed, so an entered aA finds itself among the
  // three. A gene entered with two equal letters has no such order and gets the capital first.
  EXPECT_EQ(fig_gene_genotypes('a', 'A'), (Three{"AA", "aA", "aa"}));
  EXPECT_EQ(fig_gene_genotypes('a', 'a'), (Three{"AA", "Aa", "aa"}));
  EXPECT_EQ(fig_gene_genotypes('A', 'a'), (Three{"AA", "Aa", "aa"}));
}

// p1 = AaBb, p2 = aaBb: the chance of both dominant traits is
// (1 - 1/2 r_a) (1 - 1/2 r_b), r the recessive share of p2's gene.
TEST(Genotype, BarChartAndGrid) {
  auto s = solve("cross", R"({"p1": "AaBb", "p2": "aaBb"})");
  ASSERT_TRUE(s);
  std::vector<PaintedFigure> figures = plot_genotypes(s->budget, s->ctx);
  ASSERT_EQ(figures.size(), 2u);
  // Genotypes equal to the entered ones are not run again. The bars need 2 genes x 3 genotypes
  // less the 2 entered ones, which is 4 runs, and the grid needs 3 x 3 cells less the entered one,
  // which is 8.
  EXPECT_EQ(s->budget.runs, 4u + 8u);

  const PaintedFigure& bars = figures[0];
  EXPECT_EQ(bars.title, "Probability of the dominant phenotype for each genotype of each gene of p2");
  EXPECT_EQ(bars.caption,
            "Each bar: probability of the dominant phenotype with one gene of p2 changed to the genotype under it, "
            "every other gene and input as you entered them. Highlighted: your p2 = aaBb, which gives dominant = "
            "0.375.");
  // The first three bars vary gene a with r_b = 1/2: 1 x 0.75, 0.75 x 0.75 and 0.5 x 0.75. The
  // last three vary gene b with r_a = 1: 0.5 x 1, 0.5 x 0.75 and 0.5 x 0.5.
  EXPECT_EQ(bar_values(bars.body), (std::vector<std::string>{"0.75", "0.5625", "0.375", "0.5", "0.375", "0.25"}));
  // One bar per gene is highlighted, and both show 0.375 because each stands for the unchanged
  // input.
  EXPECT_EQ(highlighted(bars.body), (std::vector<std::string>{"aa", "Bb"}));
  EXPECT_NE(bars.body.find(">Genotype of one gene of p2</text>"), std::string::npos);
  EXPECT_EQ(figxml::check_body(bars.body), "");

  const PaintedFigure& grid = figures[1];
  EXPECT_EQ(grid.title, "Probability of the dominant phenotype for every genotype of the first gene of p1 and p2");
  EXPECT_EQ(grid.caption,
            "Each cell: probability of the dominant phenotype with the first gene of p1 (row) and of p2 (column) "
            "as labelled, every other gene and input as you entered them (your p1 = AaBb, p2 = aaBb; dominant = "
            "0.375).");
  for (const char* label : {">p1 AA<", ">p1 Aa<", ">p1 aa<", ">p2 AA<", ">p2 aa<"}) {
    EXPECT_NE(grid.body.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(figxml::check_body(grid.body), "");
}

TEST(Genotype, TheEnteredGenotypeIsHighlighted) {
  struct Case {
    const char* p2;
    std::vector<std::string> highlighted;
  };
  // The entered genotype is found in each of the three places: first (AA), middle (Aa in the typed
  // order aA) and last (aa, bb).
  const Case cases[] = {{"AABb", {"AA", "Bb"}}, {"aABb", {"aA", "Bb"}}, {"aabb", {"aa", "bb"}}};
  for (const Case& c : cases) {
    auto s = solve("cross", std::string(R"({"p1": "AaBb", "p2": ")") + c.p2 + "\"}");
    ASSERT_TRUE(s) << c.p2;
    auto figures = plot_genotypes(s->budget, s->ctx);
    ASSERT_FALSE(figures.empty()) << c.p2;
    EXPECT_EQ(highlighted(figures[0].body), c.highlighted) << c.p2;
  }
}

TEST(Genotype, NoChartsWithoutTwoGenotypesOfTheSameGenes) {
  auto one = solve("cross", R"({"p1": "AaBb", "p2": "aaBb"})");
  ASSERT_TRUE(one);
  // Retyping the second input after solving leaves its text intact, so only the declared type
  // takes it out and a single genotype remains.
  one->ctx.input_specs[1].type = "choice";
  EXPECT_TRUE(plot_genotypes(one->budget, one->ctx).empty());

  auto differ = solve("cross", R"({"p1": "AaBb", "p2": "aaBb"})");
  ASSERT_TRUE(differ);
  // Both texts are valid genotypes here, but their gene letters are ab and ac, so the two inputs
  // cannot be crossed gene by gene.
  differ->ctx.inputs[1].value = std::string("AaCc");
  EXPECT_TRUE(plot_genotypes(differ->budget, differ->ctx).empty());
  EXPECT_EQ(figfamily::call_count(), 0u);
}

TEST(Genotype, BudgetDecidesWhichFiguresAreMade) {
  // Four runs are just enough for the bars, and nothing is left for the eight of the grid.
  auto exact = solve("cross", R"({"p1": "AaBb", "p2": "aaBb"})", 4);
  ASSERT_TRUE(exact);
  auto bars_only = plot_genotypes(exact->budget, exact->ctx);
  ASSERT_EQ(bars_only.size(), 1u);
  EXPECT_NE(bars_only[0].title.find("each gene of p2"), std::string::npos);

  // Five genes need 5 x 2 = 10 runs for the bars, one more than allowed, while the grid varies
  // only the first genes and still costs 8.
  auto five_genes = solve("cross", R"({"p1": "AaBbCcDdEe", "p2": "aaBbCcDdEe"})", 9);
  ASSERT_TRUE(five_genes);
  auto grid_only = plot_genotypes(five_genes->budget, five_genes->ctx);
  ASSERT_EQ(grid_only.size(), 1u);
  EXPECT_NE(grid_only[0].title.find("first gene of p1 and p2"), std::string::npos);
  // The bar chart that did not fit used no runs, so it took nothing from the grid.
  EXPECT_EQ(five_genes->budget.runs, 8u);
}

TEST(Genotype, ThirdGenotypeIsTheOneBarred) {
  // With two inputs the last one is also the second; a third shows that the bars and the grid
  // choose their inputs separately.
  auto s = solve("cross", R"({"p1": "AaBb", "p2": "aaBb", "p3": "AABB"})");
  ASSERT_TRUE(s);
  auto figures = plot_genotypes(s->budget, s->ctx);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_TRUE(figures[0].title.ends_with("each gene of p3"));
  EXPECT_TRUE(figures[1].title.ends_with("of p1 and p2"));
}

TEST(Genotype, WithoutABaseValueTheCaptionsSayNothing) {
  auto s = solve("cross", R"({"p1": "AaBb", "p2": "aaBb"})");
  ASSERT_TRUE(s);
  // Clearing the solved answer does not stop either figure. The captions leave the place of the
  // value blank, and no bar is highlighted.
  s->ctx.outputs[0].value = Json();
  auto figures = plot_genotypes(s->budget, s->ctx);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_TRUE(figures[0].caption.ends_with("which gives dominant = .")) << figures[0].caption;
  EXPECT_TRUE(figures[1].caption.ends_with("; dominant = ).")) << figures[1].caption;
  EXPECT_TRUE(highlighted(figures[0].body).empty());
}

}  // namespace
}  // namespace qo
