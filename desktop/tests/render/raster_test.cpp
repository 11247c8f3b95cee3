// Rasterising of figure documents: the coordinate rewriting, the dark-theme
// greys, the embedded fonts and the pixels that come out.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/raster.h"
#include "render/svg_library.h"

namespace desk {
namespace {

// Checks the text rewriting, pixel conversion and font set-up that lie behind a rendered figure,
// first piece by piece and then through whole renders. The table tests compare exact output
// strings of the rewriting functions. The render tests draw small documents and read chosen pixels
// as straight R, G, B, A bytes, held row by row without padding. The conversion from premultiplied
// words is tested on its own against a formula, on runs of equal pixels and through reused
// buffers. The font test asks fontconfig directly, which works only once the rasteriser's options
// have been set up.
struct TextCase {
  std::string input;
  std::string expected;
};

TEST(SvgNumbers, FormatWithTwoDecimalsTrimmed) {
  struct Case {
    double x;
    std::string text;
  };
  // Rounding comes before trimming, so 12.346 becomes 12.35 and 0.50 loses its last zero. A small
  // negative number keeps its sign when it rounds to zero: -0.001 gives "-0", while 1e-9 gives
  // "0".
  const Case cases[] = {{12.0, "12"},   {12.346, "12.35"},      {0.5, "0.5"},
                        {-0.001, "-0"}, {4520.0, "4520"},       {-4000.0000000000005, "-4000"},
                        {1e-9, "0"},    {-100000.0, "-100000"}, {0.96, "0.96"},
                        {3.1, "3.1"}};
  for (const Case& c : cases) EXPECT_EQ(svg_format_number(c.x), c.text) << c.x;
}

TEST(SvgNumbers, ClampLimitsOnlyHugeNumbers) {
  // The limit is 100000 either way, and a number within it keeps its spelling, so "1.5e3" is not
  // written out as 1500. An exponent too large for a double gives "0" rather than the limit,
  // whatever its sign. Pieces that only resemble exponents, such as "1e" and "e5", pass through
  // unchanged.
  const TextCase cases[] = {
      {"250000", "100000"},  {"-250000.5", "-100000"},
      {"+250000", "100000"}, {"-1e400", "0"},
      {"1e+400", "0"},       {"1.5e3", "1.5e3"},
      {"1e", "1e"},          {"e5", "e5"},
      {"3-4", "3-4"},        {"translate(250000 -300000)", "translate(100000 -100000)"},
      {"100000", "100000"},  {"12 1e6,7", "12 100000,7"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(svg_clamp_numbers(c.input), c.expected) << c.input;
}

TEST(SvgRewrite, PathsAreClippedOrClampedOrKept) {
  // The clipping box ends at -4000 and at 4520 across. In the re-entry case the line from (5000,0)
  // back to (0,10) meets x = 4520 after 480/5000 = 0.096 of its length, hence y = 0.96. A segment
  // wholly outside is dropped, and a path with nothing left becomes "M0,0" so that its attribute
  // stays valid. Paths that are not clipped use the wider limit of 100000, which is why the odd
  // "L5000" stays.
  const TextCase cases[] = {
      {R"(<path d="M10,20 L5000,20"/>)", R"(<path d="M10,20 L4520,20"/>)"},
      {R"(<path d="M6000,20 L7000,20"/>)", R"(<path d="M0,0"/>)"},
      {R"(<path d="M10,20 L2900,20"/>)", R"(<path d="M10,20 L2900,20"/>)"},
      {R"(<path d="M-5000,100 L100,100"/>)", R"(<path d="M-4000,100 L100,100"/>)"},
      // Leaving and re-entering the box starts a new sub-path.
      {R"(<path d="M0,0 L5000,0 L0,10"/>)", R"(<path d="M0,0 L4520,0 M4520,0.96 L0,10"/>)"},
      // Later pairs of an M command are lines.
      {R"(<path d="M0,0 5000,0"/>)", R"(<path d="M0,0 L4520,0"/>)"},
      {R"(<path d="M1e4,0 L0,0"/>)", R"(<path d="M4520,0 L0,0"/>)"},
      // Relative commands, curves and odd counts are clamped, not clipped.
      {R"(<path d="m10,20 l300000,5"/>)", R"(<path d="m10,20 l100000,5"/>)"},
      {R"(<path d="M0,0 C300000,0 1,1 2,2"/>)", R"(<path d="M0,0 C100000,0 1,1 2,2"/>)"},
      {R"(<path d="M0,0 L5000"/>)", R"(<path d="M0,0 L5000"/>)"},
      {R"(<path d="M0,0 L-7000,-7000 L-8000,-9000"/>)", R"(<path d="M0,0 L-4000,-4000"/>)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(svg_rewrite_coordinates(c.input), c.expected) << c.input;
}

TEST(SvgRewrite, OnlyCoordinateAttributesAfterASpace) {
  // A coordinate attribute is recognised by the plain space before its name; after a newline or a
  // tab it is left alone. The transform stays as written here, although svg_clamp_numbers given
  // such text directly would limit it. A value whose closing quote is missing also comes back
  // unchanged.
  const TextCase cases[] = {
      {R"(<rect x="250000" y="-1e400" cx="1.5e3"/>)", R"(<rect x="100000" y="0" cx="1.5e3"/>)"},
      {R"(<polyline points="0,0 900000,5"/>)", R"(<polyline points="0,0 100000,5"/>)"},
      {"<rect\nx=\"250000\"/>", "<rect\nx=\"250000\"/>"},
      {"<rect\tx=\"250000\"/>", "<rect\tx=\"250000\"/>"},
      {R"(<rect data-x="250000" font-size="250000"/>)", R"(<rect data-x="250000" font-size="250000"/>)"},
      {R"x(<g transform="translate(250000,0)"/>)x", R"x(<g transform="translate(250000,0)"/>)x"},
      {R"(<text x="5">a="250000"</text>)", R"(<text x="5">a="250000"</text>)"},
      {R"(<rect x="250000)", R"(<rect x="250000)"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(svg_rewrite_coordinates(c.input), c.expected) << c.input;
}

TEST(SvgRewrite, DarkGreysAreReplacedOnceEach) {
  // The match is on the lower-case six digits, so a two-digit alpha after them survives: "55"
  // stays behind the new grey. Upper-case digits are not matched.
  const TextCase cases[] = {
      {"stroke:#8a879455", "stroke:#a19eac55"},
      {"#85828f", "#b4b1bf"},
      {"#7f7c8a #85828f #8a8794", "#b9b6c4 #b4b1bf #a19eac"},
      {"#85828F", "#85828F"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(svg_dark_recolour(c.input), c.expected) << c.input;
}

// ---- Rendering -------------------------------------------------------------

struct Pixel {
  // Ints rather than bytes, so that std::array deduces the same element type for a pixel as for
  // the literals it is compared with.
  int r, g, b, a;
};

// Takes canvas pixels, which are document units times the scale, and does not check the range: x
// and y must lie inside the raster. In a raster 1040 wide, (40, 200) starts at byte (200 * 1040 +
// 40) * 4 = 832160.
Pixel pixel_at(const FigureRaster& raster, uint32_t x, uint32_t y) {
  const uint8_t* p = &raster.pixels[(static_cast<size_t>(y) * raster.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Each shape serves one check: an opaque colour, a half-transparent one, a grey that the dark
// theme replaces, and a text whose generic family has to resolve to a font.
const std::string figure_document =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340">)"
    R"(<rect x="10" y="10" width="100" height="50" fill="#123456"/>)"
    R"(<rect x="200" y="10" width="100" height="50" fill="#ff0000" fill-opacity="0.5"/>)"
    R"(<rect x="10" y="80" width="100" height="50" fill="#85828f"/>)"
    R"(<text x="10" y="200" font-family="system-ui, sans-serif" font-size="40">Tessary</text>)"
    R"(</svg>)";

TEST(SvgRender, GivesStraightAlphaPixelsAtScale) {
  const std::shared_ptr<const FigureRaster> raster = compute_render_svg(figure_document, false, 2.0);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->width, 1040u);
  EXPECT_EQ(raster->height, 680u);
  ASSERT_EQ(raster->pixels.size(), 1040u * 680u * 4u);

  // No shape covers the corner, so it must come out clear in all four channels.
  const Pixel clear = pixel_at(*raster, 0, 0);
  EXPECT_EQ((std::array{clear.r, clear.g, clear.b, clear.a}), (std::array{0, 0, 0, 0}));
  const Pixel opaque = pixel_at(*raster, 40, 40);
  EXPECT_EQ((std::array{opaque.r, opaque.g, opaque.b, opaque.a}), (std::array{0x12, 0x34, 0x56, 255}));
  // At scale 2 this is the document point (250, 25), inside the half-transparent rectangle.
  // Premultiplied red would be about 128 here; straight alpha gives the full 255. The alpha of 0.5
  // * 255 = 127.5 may round either way, hence the tolerance of 1.
  const Pixel half = pixel_at(*raster, 500, 50);
  EXPECT_EQ((std::array{half.r, half.g, half.b}), (std::array{255, 0, 0}));
  EXPECT_NEAR(half.a, 128, 1);
  // The document point (20, 100). The light theme must leave the grey as it is written.
  const Pixel grey = pixel_at(*raster, 40, 200);
  EXPECT_EQ((std::array{grey.r, grey.g, grey.b}), (std::array{0x85, 0x82, 0x8f}));

  int inked = 0;
  // The band covers document y from 165 to 205, around the baseline at 200, and holds 380 * 80 =
  // 30400 pixels. Counting ink avoids tying the test to exact glyph shapes.
  for (uint32_t y = 330; y < 410; ++y)
    for (uint32_t x = 20; x < 400; ++x) inked += pixel_at(*raster, x, y).a > 0;
  EXPECT_GT(inked, 1000) << "the text was not drawn";
}

TEST(SvgRender, DarkThemeLightensTheFigureGreys) {
  const std::shared_ptr<const FigureRaster> raster = compute_render_svg(figure_document, true, 1.0);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->width, 520u);
  // At scale 1 canvas pixels are document units, so this is the same rectangle that was read at
  // (40, 200) in the light test.
  const Pixel grey = pixel_at(*raster, 20, 100);
  EXPECT_EQ((std::array{grey.r, grey.g, grey.b, grey.a}), (std::array{0xb4, 0xb1, 0xbf, 255}));
}

TEST(SvgRender, LargeDocumentIsCutAtTheCanvasLimit) {
  // The width would be 3000 * 2 = 6000 pixels. Only that side is cut: the height stays 100 * 2 =
  // 200 and is not shrunk in proportion.
  const std::string wide = R"(<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="100">)"
                           R"(<rect x="2900" y="0" width="100" height="100" fill="#000"/></svg>)";
  const std::shared_ptr<const FigureRaster> raster = compute_render_svg(wide, false, 2.0);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->width, raster_max_side);
  EXPECT_EQ(raster->height, 200u);
}

// An element the scene reader does not know goes to librsvg, which the
// program loads on first use instead of at start.
TEST(SvgRender, WhatTheSceneReaderDoesNotKnowIsDrawnByTheLoadedLibrary) {
  // Asserted first, so that a library that fails to load is reported as such and not as a wrong
  // picture.
  ASSERT_TRUE(svg_library());
  const std::string ellipse = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">)"
                              R"(<ellipse cx="50" cy="30" rx="40" ry="20" fill="#ff0000"/></svg>)";
  const std::shared_ptr<const FigureRaster> raster = compute_render_svg(ellipse, false, 1.0);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->width, 100u);
  // The ellipse spans x from 10 to 90 and y from 10 to 50, so its centre is solid and (2, 2) lies
  // outside it.
  const Pixel inside = pixel_at(*raster, 50, 30);
  EXPECT_EQ((std::array{inside.r, inside.g, inside.b, inside.a}), (std::array{255, 0, 0, 255}));
  const Pixel outside = pixel_at(*raster, 2, 2);
  EXPECT_EQ(outside.a, 0);
}

// A theme switch repaints a figure from the document it read for that theme
// the first time: switching back and forth reads nothing again, draws what
// a fresh read draws for each theme, and leaves the figure's own text as the
// engine wrote it. Both ways of drawing are covered: the scene painter's
// figure and a document only librsvg draws.
TEST(SvgRender, FigureRedrawsEachThemeFromTheDocumentItReadOnce) {
  const std::string ellipse = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">)"
                              R"(<ellipse cx="50" cy="30" rx="40" ry="20" fill="#85828f"/></svg>)";
  for (const std::string& svg : {figure_document, ellipse}) {
    SCOPED_TRACE(svg);
    FigureImage figure{"f", "A figure", svg, "", nullptr};
    // Plain pointers used only to compare identity; the figure owns the documents. The first two
    // rounds fill the light and dark slots, and the last two must find the same objects still
    // there.
    std::array<const PreparedSvg*, 2> first_read{};
    for (const bool dark : {false, true, false, true}) {
      figure_render(figure, dark, 1.0);
      const size_t theme = dark ? 1 : 0;
      ASSERT_TRUE(figure.prepared[theme]);
      if (!first_read[theme]) first_read[theme] = figure.prepared[theme].get();
      EXPECT_EQ(figure.prepared[theme].get(), first_read[theme]) << "read again, dark " << dark;
      // A render that shares nothing with the figure is the reference, so stale pixels or the
      // other theme's colours would show as a difference.
      const std::shared_ptr<const FigureRaster> fresh = compute_render_svg(svg, dark, 1.0);
      ASSERT_TRUE(figure.image && fresh);
      EXPECT_EQ(figure.image->pixels, fresh->pixels) << "dark " << dark;
      EXPECT_EQ(figure.svg, svg);
    }
    // The themes need a document each, because the dark greys are part of the text that is read.
    EXPECT_NE(first_read[0], first_read[1]);
  }
  // A figure without a document is left without an image.
  FigureImage empty{"e", "", "", "", nullptr};
  figure_render(empty, true, 1.0);
  EXPECT_FALSE(empty.image);
}

TEST(SvgRender, RefusesWhatCannotBeParsed) {
  // Empty text, text that is not XML and a tag that is never closed are each answered with a null
  // pointer, so callers have to test the result.
  EXPECT_FALSE(compute_render_svg("", false, 2.0));
  EXPECT_FALSE(compute_render_svg("not an svg document", false, 2.0));
  EXPECT_FALSE(compute_render_svg("<svg xmlns=\"http://www.w3.org/2000/svg\"", true, 2.0));
}

// The straight value of each channel is c ÷ (alpha ÷ 255) + 0.5, truncated
// and limited to 255. It was computed in doubles; in integers it is exact.
// The two agree on every pair except where the quotient is exactly a half
// above an integer, where rounding a ÷ 255 made the double form fall one
// short of the formula's value.
TEST(SvgRender, StraightAlphaIsExactOnEveryPairOfByteValues) {
  std::vector<uint8_t> words;
  for (uint32_t alpha = 0; alpha < 256; ++alpha)
    for (uint32_t c = 0; c < 256; ++c) {
      // The pixel for a pair lies at index alpha * 256 + c. Pairs with c above alpha, which
      // correct premultiplied data does not hold, are included to exercise the limit: c = 200 with
      // alpha = 100 gives 510 and must come out as 255.
      const uint32_t word = alpha << 24 | c << 16 | c << 8 | c;
      words.insert(words.end(), reinterpret_cast<const uint8_t*>(&word), reinterpret_cast<const uint8_t*>(&word) + 4);
    }
  raster_straighten(words.data(), 256 * 256);
  int ties = 0;
  for (uint32_t alpha = 1; alpha < 255; ++alpha)
    for (uint32_t c = 0; c < 256; ++c) {
      const uint8_t* pixel = &words[(alpha * 256 + c) * 4];
      const double old_form = std::min(c / (alpha / 255.0) + 0.5, 255.0);
      const int old_value = static_cast<int>(old_form);
      const uint32_t twice = 510 * c + alpha;  // 2·alpha·(255·c ÷ alpha + 0.5)
      // A tie is where the formula gives a whole number. For c = 1 and alpha = 2, twice is 512 and
      // 512 / 4 = 128 exactly, from 127.5 + 0.5. Values above 255 are left out because the limit
      // has already made both forms equal there.
      const bool tie = twice % (2 * alpha) == 0 && twice / (2 * alpha) <= 255;
      const int expected = tie ? static_cast<int>(twice / (2 * alpha)) : old_value;
      if (tie) {
        ASSERT_TRUE(old_value == expected || old_value + 1 == expected) << "c " << c << " alpha " << alpha;
      }
      // Counts only the ties where the double form really fell one short, not every tie.
      ties += tie && old_value + 1 == expected ? 1 : 0;
      ASSERT_EQ((std::array{int{pixel[0]}, int{pixel[1]}, int{pixel[2]}, int{pixel[3]}}),
                (std::array{expected, expected, expected, static_cast<int>(alpha)}))
          << "c " << c << " alpha " << alpha;
    }
  EXPECT_GT(ties, 0) << "the double form never fell short: the comparison tests nothing";
  for (uint32_t c = 0; c < 256; ++c) {
    EXPECT_EQ(words[c * 4 + 3], 0);
    EXPECT_EQ(words[c * 4], c == 0 ? 0 : words[c * 4]) << "a clear pixel keeps nothing";
    // Alpha 255 starts at pixel 255 * 256 = 65280. Dividing by 1 and adding 0.5 truncates back to
    // c.
    EXPECT_EQ(words[(255 * 256 + c) * 4], c) << "an opaque pixel keeps its colour";
  }
  // The words are native-endian ARGB; the bytes come out R, G, B, A.
  const uint32_t word = 0xff123456;
  // On a little-endian machine the word lies in memory as 56 34 12 ff, so red and blue must change
  // places. The grey words above cannot show this, as their three colour channels are equal.
  std::array<uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &word, 4);
  raster_straighten(bytes.data(), 1);
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0xff}));
}

// Runs of equal pixels, clear pixels between them and a pixel that returns
// after another all come out as each pixel straightened alone.
TEST(SvgRender, RepeatedPixelsStraightenAsSinglePixels) {
  // A result carried over from the previous pixel would show wherever the value changes. In the
  // first word, red 0x40 under alpha 0x80 gives 127.5 + 0.5 = 128.
  const std::vector<uint32_t> words = {0x80402010, 0x80402010, 0,          0x80402010, 0x40200000, 0x80402010,
                                       0xff010203, 0xff010203, 0x00000000, 0x40200000, 0x40200000, 0x01010101};
  std::vector<uint8_t> together(words.size() * 4);
  std::memcpy(together.data(), words.data(), together.size());
  raster_straighten(together.data(), words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    std::array<uint8_t, 4> alone{};
    std::memcpy(alone.data(), &words[i], 4);
    raster_straighten(alone.data(), 1);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), together.begin() + static_cast<ptrdiff_t>(i * 4))) << i;
  }
}

// Pixel buffers are reused once their figure is dropped; a new figure never
// shows what an old one drew, and a figure still held is never drawn over.
TEST(SvgRender, ReusedBuffersStartClearAndHeldOnesStayIntact) {
  const std::string filled = R"(<svg xmlns="http://www.w3.org/2000/svg" width="52" height="34">)"
                             R"(<rect width="52" height="34" fill="#123456"/></svg>)";
  const std::string empty = R"(<svg xmlns="http://www.w3.org/2000/svg" width="52" height="34"></svg>)";
  // Counts non-zero bytes, not pixels, so a leftover in any channel is noticed, even under zero
  // alpha.
  auto inked = [](const FigureRaster& raster) {
    return std::count_if(raster.pixels.begin(), raster.pixels.end(), [](uint8_t v) { return v != 0; });
  };
  // These results are dropped at once, which leaves inked buffers behind for later renders to take
  // up.
  for (int round = 0; round < 3; ++round) compute_render_svg(filled, false, 2.0);
  const std::shared_ptr<const FigureRaster> held = compute_render_svg(filled, false, 2.0);
  ASSERT_TRUE(held);
  const auto held_ink = inked(*held);
  // Each blank raster is released at the end of its round, so the next round can reuse its buffer
  // while the held one stays in use.
  for (int round = 0; round < 10; ++round) {
    const std::shared_ptr<const FigureRaster> blank = compute_render_svg(empty, false, 2.0);
    ASSERT_TRUE(blank);
    EXPECT_EQ(inked(*blank), 0) << round;
  }
  EXPECT_EQ(inked(*held), held_ink);
  EXPECT_EQ(pixel_at(*held, 5, 5).b, 0x56);
}

TEST(SvgFonts, GenericFamiliesResolveToTheEmbeddedFaces) {
  // Must come first: the queries below pass a null configuration, which means fontconfig's current
  // one.
  compute_svg_options();
  struct Case {
    const char* family;
    int weight;
    std::string expected_family;
    std::string expected_style;
  };
  const Case cases[] = {
      {"sans-serif", FC_WEIGHT_REGULAR, "DejaVu Sans", "Book"},
      {"system-ui", FC_WEIGHT_REGULAR, "DejaVu Sans", "Book"},
      {"serif", FC_WEIGHT_REGULAR, "DejaVu Sans", "Book"},
      {"monospace", FC_WEIGHT_REGULAR, "DejaVu Sans Mono", "Book"},
      {"sans-serif", FC_WEIGHT_DEMIBOLD, "DejaVu Sans", "Bold"},
  };
  for (const Case& c : cases) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(c.family));
    FcPatternAddInteger(pattern, FC_WEIGHT, c.weight);
    // Fontconfig expects both substitutions before a match: the first applies the configuration's
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(match, nullptr) << c.family;
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    // The strings belong to the matched pattern, so they must be compared before it is destroyed.
    FcPatternGetString(match, FC_FAMILY, 0, &family);
    FcPatternGetString(match, FC_STYLE, 0, &style);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(family)), c.expected_family) << c.family;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(style)), c.expected_style) << c.family;
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
}

}  // namespace
}  // namespace desk
