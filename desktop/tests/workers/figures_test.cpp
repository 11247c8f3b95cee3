// Reading the engine's figure list back into figures with their images.
#include <gtest/gtest.h>

#include "workers/compute.h"

namespace desk {
namespace {

// Single quotes around the attributes let this text stand inside a JSON string unescaped; a double
// quote would end the "svg" value early in the lists built below.
const char* const square_svg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='52' height='34'><rect width='52' height='34' "
    "fill='#18a874'/></svg>";

TEST(FigureList, EveryElementBecomesAFigureInOrder) {
  // The space and newline after the closing bracket must not spoil the list, whereas other text
  // after it, as in "[] x" further down, leaves no figures at all.
  const std::string list = std::string("[{\"slug\":\"a\",\"title\":\"A\",\"svg\":\"") + square_svg +
                           "\",\"caption\":\"first\"},"
                           "{\"slug\":\"b\",\"title\":7,\"svg\":\"not svg\"},"
                           "\"not an object\"] \n";
  const std::vector<FigureImage> figures = compute_read_figures(list, false, 2.0f);
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[0].slug, "a");
  EXPECT_EQ(figures[0].title, "A");
  EXPECT_EQ(figures[0].caption, "first");
  ASSERT_NE(figures[0].image, nullptr);
  // The SVG's own 52 by 34 times the scale 2 gives 104 by 68.
  EXPECT_EQ(figures[0].image->width, 104u) << "drawn at the scale asked for";
  EXPECT_EQ(figures[0].image->height, 68u);

  EXPECT_EQ(figures[1].slug, "b");
  EXPECT_EQ(figures[1].title, "") << "a title that is not a text";
  EXPECT_EQ(figures[1].caption, "") << "a missing caption";
  EXPECT_EQ(figures[1].image, nullptr) << "kept, without an image";

  // An element that is no object still takes its place, with empty texts, so positions match the
  // list.
  EXPECT_EQ(figures[2].slug, "");
  EXPECT_EQ(figures[2].svg, "");
  EXPECT_EQ(figures[2].image, nullptr);
}

// Only the figures asked for are drawn; the others come with their texts
// and are marked not drawn yet (scale 0), unlike one that failed.
TEST(FigureList, OnlyTheFiguresAskedForAreDrawn) {
  const std::string figure = std::string("{\"slug\":\"a\",\"svg\":\"") + square_svg + "\"}";
  const std::string broken = "{\"slug\":\"b\",\"svg\":\"not svg\"}";
  const std::string list = "[" + figure + "," + figure + "," + broken + "," + broken + "]";
  // Bit i of the mask stands for figure i: 0b0110 draws 1 and 2 and leaves 0 and 3, so the good
  // and the broken SVG are each met both drawn and undrawn.
  const std::vector<FigureImage> figures = compute_read_figures(list, true, 1.0f, 0b0110);
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures[0].image, nullptr);
  EXPECT_EQ(figures[0].scale, 0.0) << "not drawn yet";
  EXPECT_EQ(figures[0].svg, square_svg);
  ASSERT_NE(figures[1].image, nullptr);
  EXPECT_EQ(figures[1].scale, 1.0);
  EXPECT_TRUE(figures[1].dark);
  EXPECT_EQ(figures[2].image, nullptr);
  EXPECT_EQ(figures[2].scale, 1.0) << "drawn and failed";
  // The same broken text as figure 2, but with its bit clear no drawing was tried, so no failure
  // is recorded.
  EXPECT_EQ(figures[3].scale, 0.0);
}

TEST(FigureList, TextsThatAreNotAListGiveNoFigures) {
  // The last text is a JSON string that merely contains brackets.
  for (const char* text : {"", "[", "{}", "[] x", "null", "\"[]\""})
    EXPECT_TRUE(compute_read_figures(text, true, 1.0f).empty()) << text;
}

}  // namespace
}  // namespace desk
