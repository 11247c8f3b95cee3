// The figure document: wrapping, numbering, escaping and the style sheet.
#include "qo/figures/svg.h"

#include <gtest/gtest.h>

#include "figures/canvas.h"
#include "figures/xml.h"

namespace qo {
namespace {

// Checks the step that turns a painted title, body and caption into a finished SVG document, and
// the text and number helpers behind it. A test pushes painted figures into a list through
// svg_push_figure, which numbers them, fills in ids, escapes title and caption, and fits the texts
// on the canvas. The stored SVG is then compared as text or searched for parts. Helpers from
// figxml and figcanvas report malformed markup and texts that overlap or leave the canvas.
PaintedFigure painted(std::string title, std::string body, std::string caption) {
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

TEST(FigureDocument, WholeDocumentIsExactAndWellFormed) {
  std::vector<Figure> figures;
  // The first argument is added to the end of the caption as it stands, which is why it begins
  // with a space. The same joined text becomes the description in the document.
  svg_push_figure(" Your inputs: a = 1.", "k", figures, painted("T", "<rect x=\"1\"/>", "C."));
  ASSERT_EQ(figures.size(), 1u);
  const std::string expected =
      "<svg class=\"qop\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"qor-k-1-t\" "
      "aria-describedby=\"qor-k-1-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, "
      "sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
      std::string(svg_style_sheet()) +
      "</style><title id=\"qor-k-1-t\">T</title><desc id=\"qor-k-1-d\">C. Your inputs: a = 1.</desc>"
      "<rect x=\"1\"/></svg>";
  EXPECT_EQ(figures[0].svg, expected);
  EXPECT_EQ(figures[0].caption, "C. Your inputs: a = 1.");
  EXPECT_EQ(figures[0].slug, "k-live-1");
  EXPECT_EQ(figxml::check_document(figures[0].svg), "");
}

// The order of the rules matters as well as their text. The shared rule for c2, c3 and c4 sets a
// width of 2.4, and the later .qop-c4 rule brings it down to 1.8; in the reverse order the shared
// width would win. Eight-digit colours carry their opacity in the last two digits, so 99 is 60
// percent and 40 about 25 percent.
TEST(FigureDocument, StyleSheetHasThirtyRulesAndExactGreys) {
  // Selector and declarations of every rule, in order.
  const std::pair<const char*, const char*> rules[] = {
      {".qop-g", "stroke:#8a879455;stroke-width:1"},
      {".qop-f", "fill:none;stroke:#8a8794"},
      {".qop-t", "fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px"},
      {".qop-l", "fill:#7f7c8a;font-size:15px;font-weight:600"},
      {".qop-c", "fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round"},
      {".qop-c2,.qop-c3,.qop-c4", "fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round"},
      {".qop-c2", "stroke:#18a874"},
      {".qop-c3", "stroke:#7a5cf0"},
      {".qop-c4", "stroke:#8a8794;stroke-width:1.8"},
      {".qop-m", "fill:#18a874;stroke:#8a8794;stroke-width:1"},
      {".qop-mt", "fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600"},
      {".qop-d", "fill:#e0306f"},
      {".qop-d2", "fill:#18a874"},
      {".qop-d3", "fill:#7a5cf0"},
      {".qop-d4", "fill:#8a8794"},
      {".qop-b", "fill:#e0306f99"},
      {".qop-b2", "fill:#18a87499"},
      {".qop-b3", "fill:#7a5cf099"},
      {".qop-b4", "fill:#8a879473"},
      {".qop-s", "fill:#e0306f40"},
      {".qop-s2", "fill:#18a87440"},
      {".qop-s3", "fill:#7a5cf040"},
      {".qop-s4", "fill:#8a879440"},
      {".qop-bt", "fill:#7f7c8a;font-size:13px;font-weight:600"},
      {".qop-lt", "fill:#7f7c8a;font-size:13px"},
      {".qop-k", "fill:none;stroke:#8a8794;stroke-width:2"},
      {".qop-vt", "fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px"},
      {".qop-hp", "fill:#e0306f"},
      {".qop-hn", "fill:#7a5cf0"},
      {".qop-ht", "fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace"},
  };
  std::string expected;
  // The rules are joined with no spaces or line breaks, so added whitespace in the sheet also
  // fails the comparison.
  for (const auto& [selector, declarations] : rules) expected += std::string(selector) + "{" + declarations + "}";
  std::string_view sheet = svg_style_sheet();
  EXPECT_EQ(sheet, expected);
  EXPECT_EQ(sheet.size(), 1230u);
  // The dark theme swaps these greys by their exact text.
  for (std::string_view grey : {"#85828f", "#7f7c8a", "#8a8794"}) {
    EXPECT_NE(sheet.find(grey), std::string_view::npos) << grey;
  }
}

TEST(FigureDocument, NumbersFiguresAndRefusesTheFifth) {
  std::vector<Figure> figures;
  // A painter that declined gives no figure. Nothing is added and no number is used up.
  svg_push_figure("", "abs-linear-inequality", figures, std::nullopt);
  EXPECT_TRUE(figures.empty());
  // Six figures are offered and four are kept. Later ones are dropped without disturbing the list,
  // so the last title is t3.
  for (int i = 0; i < 6; ++i) {
    svg_push_figure("", "abs-linear-inequality", figures,
                    painted("t" + std::to_string(i), "<clipPath id=\"CLIPID\"/><g clip-path=\"url(#CLIPID)\"/>", ""));
  }
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures[3].title, "t3");
  // Numbers start at 1, so index 1 carries the number 2. The key and number are part of each id,
  // which keeps the title, description and clip path of one figure apart from those of its
  // neighbours in the same page.
  const Figure& second = figures[1];
  EXPECT_EQ(second.slug, "abs-linear-inequality-live-2");
  for (std::string_view part :
       {"aria-labelledby=\"qor-abs-linear-inequality-2-t\"", "<title id=\"qor-abs-linear-inequality-2-t\">",
        "<desc id=\"qor-abs-linear-inequality-2-d\">", "<clipPath id=\"qor-abs-linear-inequality-2-k\"/>",
        "clip-path=\"url(#qor-abs-linear-inequality-2-k)\""}) {
    EXPECT_NE(second.svg.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(second.svg.find("CLIPID"), std::string::npos);
}

// Escaping turns the quotes of the user's text into &quot; but leaves url(#CLIPID) as it is. The
// marker can therefore be told from user text only by its quoted attribute, and replacing the bare
// word would change what the user wrote.
TEST(FigureDocument, ClipMarkerInUserTextIsNotReplaced) {
  std::vector<Figure> figures;
  std::string body = "<clipPath id=\"CLIPID\"><rect/></clipPath><g clip-path=\"url(#CLIPID)\"><text>" +
                     svg_escape("CLIPID url(#CLIPID) id=\"CLIPID\"") + "</text></g>";
  svg_push_figure("", "k", figures, painted("CLIPID", body, ""));
  const std::string& svg = figures[0].svg;
  EXPECT_NE(svg.find("<text>CLIPID url(#CLIPID) id=&quot;CLIPID&quot;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<clipPath id=\"qor-k-1-k\">"), std::string::npos);
  EXPECT_NE(svg.find("<title id=\"qor-k-1-t\">CLIPID</title>"), std::string::npos);
}

TEST(FigureDocument, TitleEscapedInDocumentButKeptPlainInFigure) {
  std::vector<Figure> figures;
  svg_push_figure("", "k", figures, painted("a < b & \"c\" 'd'", "", "x > y"));
  // The figure keeps title and caption as plain text, since escaping belongs to the SVG alone.
  // Escaping the stored copy too would show the reader "&lt;" if it were escaped again on output.
  // The apostrophe needs no escape in element text.
  EXPECT_EQ(figures[0].title, "a < b & \"c\" 'd'");
  EXPECT_NE(figures[0].svg.find(">a &lt; b &amp; &quot;c&quot; 'd'</title>"), std::string::npos);
  EXPECT_NE(figures[0].svg.find(">x &gt; y</desc>"), std::string::npos);
  EXPECT_EQ(figures[0].caption, "x > y");
}

// Texts a painter placed partly off the canvas are moved back onto it, and
// a text wider than the canvas is shortened with "..."; numbers are moved,
// never cut.
TEST(FigureDocument, TextsAreFittedOntoTheCanvas) {
  const std::string long_answer = "solutions = [22.5, 112.5, 202.5, 292.5, 382.5, 472.5, 562.5, 652.5, 742.5]";
  struct Case {
    std::string element;
    std::string kept;  // a text the fitted document still holds
  };
  // The rows leave the 520 by 340 canvas on different sides. Ten digits centred on x = 505 have
  // only 15 to their right, and a text with its baseline at y = 5 sticks out at the top. The
  // turned text runs along the height, so its 60 letters are cut to fit 340. In the last row the
  // cut must leave the escaped characters whole.
  const Case cases[] = {
      {"<text class=\"qop-mt\" x=\"96\" y=\"20\">" + long_answer + "</text>", "solutions = [22.5, 112.5,"},
      {"<text class=\"qop-lt\" x=\"-60\" y=\"37\">two complex conjugate roots</text>", ">two complex conjugate roots<"},
      {"<text class=\"qop-mt\" x=\"470\" y=\"90\">-0.5 + 1.3229i</text>", ">-0.5 + 1.3229i<"},
      {"<text class=\"qop-t\" x=\"505\" y=\"298\" text-anchor=\"middle\">1000000000</text>", ">1000000000<"},
      {"<text class=\"qop-mt\" x=\"96\" y=\"5\">a</text>", ">a<"},
      {"<text class=\"qop-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
           std::string(60, 'y') + "</text>",
       "yyy..."},
      {"<text class=\"qop-t\" x=\"100\" y=\"298\">&lt;&amp;" + std::string(80, '9') + "</text>", "&lt;&amp;999"},
  };
  for (const Case& c : cases) {
    std::vector<Figure> figures;
    svg_push_figure("", "k", figures, painted("T", c.element, "C"));
    ASSERT_EQ(figures.size(), 1u);
    const std::string& svg = figures[0].svg;
    // The helper returns the offending texts, so comparing with an empty list prints them when the
    // check fails.
    EXPECT_EQ(figcanvas::texts_off_canvas(svg), std::vector<std::string>{}) << c.element;
    EXPECT_NE(svg.find(c.kept), std::string::npos) << svg;
    EXPECT_EQ(figxml::check_document(svg), "") << c.element;
  }
}

// A marker text placed on the answer line moves to a free line; a tick
// label that runs into its neighbour is left out; other texts stay put.
TEST(FigureDocument, TextsAreKeptOffEachOther) {
  const std::string answer = "<text class=\"qop-mt\" x=\"96\" y=\"20\">modulus = 1</text>";
  // Its baseline is 2 below that of the answer, so the two would be painted over each other.
  const std::string marker = "<text class=\"qop-mt\" x=\"100\" y=\"22\">modulus = 1 at b = 0</text>";
  // The centres at 200 and 230 are too close for seven characters each, and the second label gives
  // way. The third, at 300, has room once that one is gone.
  const std::string ticks =
      "<text class=\"qop-t\" x=\"200\" y=\"298\" text-anchor=\"middle\">1.2e+05</text>"
      "<text class=\"qop-t\" x=\"230\" y=\"298\" text-anchor=\"middle\">1.4e+05</text>"
      "<text class=\"qop-t\" x=\"300\" y=\"298\" text-anchor=\"middle\">1.6e+05</text>";
  std::vector<Figure> figures;
  svg_push_figure("", "k", figures, painted("T", answer + marker + ticks, "C"));
  const std::string& svg = figures[0].svg;
  EXPECT_EQ(figcanvas::texts_overlapping(svg), std::vector<std::string>{});
  // Searching for the whole element, position included, proves that the answer was not moved.
  EXPECT_NE(svg.find(answer), std::string::npos);
  EXPECT_NE(svg.find(">modulus = 1 at b = 0<"), std::string::npos);
  EXPECT_EQ(svg.find(">1.4e+05<"), std::string::npos);
  EXPECT_NE(svg.find(">1.6e+05<"), std::string::npos);
}

// A wide tick value beside the y axis title, which is turned a quarter and
// painted after the ticks: the title stays and the tick label under it is
// left out, wherever it stood in the document; its neighbours stay.
TEST(FigureDocument, TickLabelsUnderAnAxisTitleAreLeftOut) {
  // The middle label ends at x = 90 and is wide enough to reach the title near x = 16, at almost
  // the same height as the title's centre, 161. The other two are about 55 away from it
  // vertically.
  const std::string ticks =
      "<text class=\"qop-t\" x=\"90\" y=\"218.8\" text-anchor=\"end\">-1.4e+100</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"159\" x2=\"504\" y2=\"159\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"163.6\" text-anchor=\"end\">-1.2e+100</text>"
      "<text class=\"qop-t\" x=\"90\" y=\"108.5\" text-anchor=\"end\">-1e+100</text>";
  const std::string title =
      "<text class=\"qop-l\" transform=\"translate(16,161.0) rotate(-90)\" "
      "text-anchor=\"middle\">x1</text>";
  std::vector<Figure> figures;
  svg_push_figure("", "k", figures, painted("T", ticks + title, "C"));
  const std::string& svg = figures[0].svg;
  EXPECT_EQ(figcanvas::texts_overlapping(svg), std::vector<std::string>{});
  EXPECT_NE(svg.find(title), std::string::npos);
  EXPECT_EQ(svg.find(">-1.2e+100<"), std::string::npos);
  // The grid line now stands directly before the next tick label. Only the text is removed, and
  // the line it named stays.
  EXPECT_NE(svg.find("y2=\"159\"/><text class=\"qop-t\" x=\"90\" y=\"108.5\""), std::string::npos);
  EXPECT_NE(svg.find(">-1.4e+100<"), std::string::npos);
}

TEST(SvgEscape, EscapesMarkupAndMakesTextWellFormed) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // An ampersand is escaped even where it already starts an entity, so "&amp;" is shown as typed.
  // Characters that XML does not allow, and broken UTF-8 bytes, become U+FFFD, while tab, line
  // feed, carriage return and 0x7F pass. The length 9 is needed because the zero byte would end
  // the literal early, and the expected text is split so that "be" is not read as part of the hex
  // escape.
  const Case cases[] = {
      {"plain", "plain"},
      {"&amp;", "&amp;amp;"},
      {"<a href=\"x\">'</a>", "&lt;a href=&quot;x&quot;&gt;'&lt;/a&gt;"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {std::string("nul\0bell\a", 9),
       "nul\xEF\xBF\xBD"
       "bell\xEF\xBF\xBD"},
      {"\x7F", "\x7F"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"bad \xC3 byte", "bad \xEF\xBF\xBD byte"},
      {"é ≤ 𝑥", "é ≤ 𝑥"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(svg_escape(c.input), c.expected) << c.input;
    EXPECT_EQ(figxml::check_body(svg_escape(c.input)), "") << c.input;
  }
}

// Only an exact tie goes to the even digit: 0.25 gives 0.2. The doubles nearest 0.35 and 0.05 lie
// just below and just above the tie, giving 0.3 and 0.1. A small negative keeps its sign, and 1e20
// is written out without an exponent.
TEST(SvgNumbers, OneDecimalRoundsTiesToEvenWithoutLocale) {
  struct Case {
    double x;
    const char* expected;
  };
  // Expected texts are C's "%.1f".
  const Case cases[] = {{96, "96.0"},  {-3.5, "-3.5"},  {161, "161.0"},
                        {0.25, "0.2"}, {0.35, "0.3"},   {0.05, "0.1"},
                        {2.45, "2.5"}, {-0.04, "-0.0"}, {1e20, "100000000000000000000.0"}};
  for (const Case& c : cases) EXPECT_EQ(svg_num1(c.x), c.expected) << c.x;
  // The double nearest 2.675 is slightly smaller, so it rounds down and not up to 2.68.
  EXPECT_EQ(svg_fixed(2.675, 2), "2.67");
  EXPECT_FALSE(svg_all_finite({1.0, std::nan("")}));
  EXPECT_TRUE(svg_all_finite({1.0, -2.0}));
}

}  // namespace
}  // namespace qo
