// Prefix plots and prefix tables over the fixture pack's word capabilities:
// the spread of prefix lengths, their labels, and when a figure is declined.
#include "figures/prefix_plot.h"

#include <gtest/gtest.h>

#include "figures/family_pack.h"
#include "figures/figure_text.h"
#include "figures/xml.h"
#include "qo/base/text.h"

namespace qo {
namespace {

using figfamily::solve;

// Checks how a word is cut into growing prefixes and how an output is plotted over them, as a line
// for one word or a table for two. The tests solve a fixture capability first, then hand the
// solved context and its run budget to the plot functions, which rerun the capability on shorter
// words. Run counts and the texts received show that the full input is not run again.
TEST(Prefix, LengthsSpreadFromOneToTheWhole) {
  struct Case {
    uint64_t n;
    uint64_t k;
    std::vector<uint64_t> lengths;
  };
  const Case cases[] = {
      {5, 40, {1, 2, 3, 4, 5}}, {10, 4, {1, 4, 7, 10}}, {10, 1, {10}}, {10, 0, {10}}, {0, 3, {}},
      {3, 2, {1, 3}},           {7, 3, {1, 4, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(fig_prefix_lengths(c.n, c.k), c.lengths) << c.n << " " << c.k;

  // The 40 lengths are spread by whole-number division over 99 gaps: i = 1 gives 99 / 39 + 1 = 3,
  // and i = 39 gives exactly 100, so the full word closes the list.
  std::vector<uint64_t> hundred = fig_prefix_lengths(100, 40);
  ASSERT_EQ(hundred.size(), 40u);
  for (uint64_t i = 0; i < 40; ++i) EXPECT_EQ(hundred[i], i * 99 / 39 + 1);
}

// Six characters of a prefix fit in a label. A longer one keeps its last four behind two dots, so
// the 8 letters of "encipher" become "..pher", while "enciph" stays whole.
TEST(Prefix, LabelsShowTheLastLetters) {
  std::u32string word = text_to_chars("encipher");
  EXPECT_EQ(fig_prefix_row_labels({1, 6, 8}, word), (std::vector<std::string>{"e", "enciph", "..pher"}));
  EXPECT_EQ(fig_prefix_column_labels({6}, text_to_chars("cipher")), (std::vector<std::string>{"cipher"}));
}

// Score of "encipher": e5 n14 c3 i9 p16 h8 e5 r18, growing to 78.
TEST(Prefix, SeriesOverGrowingPrefixes) {
  auto s = solve("word_score", R"({"word": "encipher"})");
  ASSERT_TRUE(s);
  OutputKey key{"score", {}};
  std::string y_title = fig_axis_title(s->ctx.outputs, key);
  auto figure = plot_prefix_series(s->budget, s->ctx, key, y_title, {"word", "encipher"});
  ASSERT_TRUE(figure);
  // Eight points need seven runs, since the score of the full word is already in the context.
  EXPECT_EQ(s->budget.runs, 7u);
  EXPECT_EQ(figfamily::received_texts(), (std::vector<std::string>{"word:e", "word:en", "word:enc", "word:enci",
                                                                   "word:encip", "word:enciph", "word:enciphe"}));
  EXPECT_EQ(figure->title, "Score of the word for growing prefixes of word");
  EXPECT_EQ(figure->caption,
            "Score of the word for the first 1, 2, ... letters of word; the last point is your full input (score = "
            "78).");
  EXPECT_NE(figure->body.find(">Length of the prefix of word</text>"), std::string::npos);
  EXPECT_NE(figure->body.find(">your full input</text>"), std::string::npos);
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

TEST(Prefix, SeriesDeclined) {
  auto flat = solve("overlap", R"({"a": "aaaa", "b": "bbbb"})");
  ASSERT_TRUE(flat);
  OutputKey key{"common", {}};
  // Cutting b keeps "common" at the length of a: a flat line.
  EXPECT_FALSE(plot_prefix_series(flat->budget, flat->ctx, key, "Common", {"b", "bbbb"}));

  auto s = solve("word_score", R"({"word": "encipher"})");
  ASSERT_TRUE(s);
  // A 0 in place of the key's empty second part does not match the plain number "score", so there
  // is nothing to plot.
  EXPECT_FALSE(plot_prefix_series(s->budget, s->ctx, {"score", 0}, "Score", {"word", "encipher"}));
  auto tiny = solve("word_score", R"({"word": "encipher"})", 1);
  ASSERT_TRUE(tiny);
  EXPECT_FALSE(plot_prefix_series(tiny->budget, tiny->ctx, {"score", {}}, "Score", {"word", "encipher"}));
}

TEST(Prefix, TableOfTwoWords) {
  auto s = solve("overlap", R"({"a": "painter", "b": "network"})", 9);
  ASSERT_TRUE(s);
  OutputKey key{"common", {}};
  std::string y_title = fig_axis_title(s->ctx.outputs, key);
  auto figure = plot_prefix_table(s->budget, s->ctx, key, y_title, {"a", "painter"}, {"b", "network"});
  ASSERT_TRUE(figure);
  // Seven letters give the lengths 1, 4 and 7 on each side, so the table has 9 cells, and the
  // bottom-right one is taken from the solved input.
  EXPECT_EQ(s->budget.runs, 8u);
  EXPECT_EQ(figure->title, "Letters in common for the prefixes of a and b");
  EXPECT_EQ(figure->caption,
            "Each cell: letters in common for the first letters of a (row, its last letters shown) and of b "
            "(column); the bottom-right cell is your full input.");
  for (const char* label : {">p<", ">pain<", ">..nter<", ">n<", ">netw<", ">..work<"}) {
    EXPECT_NE(figure->body.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(figxml::check_body(figure->body), "");

  // One less than the 9 cells is too little even though only 8 runs are needed. The refusal comes
  // before the first call, so no runs are spent on a table that can't be finished.
  auto eight = solve("overlap", R"({"a": "painter", "b": "network"})", 8);
  ASSERT_TRUE(eight);
  EXPECT_FALSE(plot_prefix_table(eight->budget, eight->ctx, key, y_title, {"a", "painter"}, {"b", "network"}));
  EXPECT_EQ(figfamily::call_count(), 0u);
}

}  // namespace
}  // namespace qo
