// Reading figure documents into shapes: what the reader accepts, the style
// cascade it applies, and everything it must refuse so that the full SVG
// library handles it.
#include <gtest/gtest.h>

#include <string>

#include "render/svg_scene.h"

namespace desk {
namespace {

// Feeds small SVG strings to svg_scene_read and compares the scene that comes back with expected
// shapes, colours, text and clips. Most inputs are built by document(), which puts a body inside a
// 520 by 340 root that sets a sans-serif family and size 12, so a case that sets neither inherits
// both. root_extra lands inside the root's opening tag and must therefore begin with a space.
// Cases that should give a single shape go through only_shape(), and the last test lists input
// that must give no scene.
std::string document(const std::string& body, const std::string& root_extra = "") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340")" + root_extra +
         R"( font-family="system-ui, sans-serif" font-size="12">)" + body + "</svg>";
}

// A wrong count is recorded as a non-fatal failure and a default shape is returned, so callers go
// on comparing without touching an empty optional. The shape is returned by value because some
// callers pass a temporary scene.
SceneShape only_shape(const std::optional<SvgScene>& scene) {
  if (!scene || scene->shapes.size() != 1) {
    ADD_FAILURE() << "expected one shape";
    return {};
  }
  return scene->shapes.front();
}

TEST(SvgScene, ReadsTheFigureElements) {
  const std::optional<SvgScene> scene = svg_scene_read(
      document(R"(<title id="t">A title &amp; more</title><desc>words</desc>)"
               R"(<line x1="1" y1="2" x2="3" y2="4" stroke="#000"/><rect x="5" y="6" width="7" height="8"/>)"
               R"(<circle cx="9" cy="10" r="11"/><path d="M1,2 L3,4 5 6 Z M7,8 L9,10"/>)"
               R"(<text x="12" y="13">Hi</text>)",
               R"( viewBox="0 0 520 340" class="qop" role="img")"));
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->width, 520);
  EXPECT_EQ(scene->height, 340);
  // The body holds seven elements, but title and desc make no shape, which leaves line, rect,
  // circle, path and text in document order.
  ASSERT_EQ(scene->shapes.size(), 5u);
  EXPECT_EQ(scene->shapes[0].points, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(scene->shapes[1].points, (std::vector<double>{5, 6, 7, 8}));
  EXPECT_EQ(scene->shapes[2].points, (std::vector<double>{9, 10, 11}));
  // A second coordinate pair after L is another line step, so "L3,4 5 6" gives LL. Z adds a step
  // but no numbers: six steps, yet five pairs and ten values in points.
  EXPECT_EQ(scene->shapes[3].path_steps, "MLLZML");
  EXPECT_EQ(scene->shapes[3].points, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(scene->shapes[4].kind, SceneKind::Text);
  EXPECT_EQ(scene->shapes[4].text, U"Hi");
}

TEST(SvgScene, ClassRulesBeatAttributesWhichBeatTheParent) {
  const std::string sheet =
      "<style>.a{fill:#ff0000;stroke-width:3}.b,.a{stroke:#00ff0080}.c{font-size:20px;font-weight:600}</style>";
  struct Case {
    std::string element;
    SceneColour fill;
    std::optional<SceneColour> stroke;
    double stroke_width;
  };
  const SceneColour red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green_half{0, 1, 0, 128 / 255.0};
  // Row one: class a replaces both attributes, so the fill is red and the width 3, not 9. Row two:
  // class b sets no fill, so the attribute's blue stays. Row three: no rule names x, and
  // fill-opacity becomes the colour's alpha. Row five: the rect's own fill beats what its group
  // got from class a, while stroke and width are still inherited.
  const Case cases[] = {
      {R"(<rect class="a" fill="#0000ff" stroke-width="9"/>)", red, green_half, 3},
      {R"(<rect class="b" fill="#0000ff"/>)", blue, green_half, 1},
      {R"(<rect class="x" fill="#00f" fill-opacity="0.5"/>)", {0, 0, 1, 0.5}, std::nullopt, 1},
      {R"(<g fill="#0000ff" stroke-width="2"><rect/></g>)", blue, std::nullopt, 2},
      {R"(<g class="a"><rect fill="#000000"/></g>)", {0, 0, 0, 1}, green_half, 3},
  };
  for (const Case& c : cases) {
    const std::optional<SvgScene> scene = svg_scene_read(document(sheet + c.element));
    const SceneShape shape = only_shape(scene);
    ASSERT_TRUE(shape.fill) << c.element;
    EXPECT_EQ(*shape.fill, c.fill) << c.element;
    EXPECT_EQ(shape.stroke, c.stroke) << c.element;
    EXPECT_EQ(shape.stroke_width, c.stroke_width) << c.element;
  }
}

TEST(SvgScene, TextTakesItsFaceSizeAnchorAndTransform) {
  const std::string sheet =
      ".t{font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}.l{font-size:15px;font-weight:600}"
      ".mt{font-family:ui-monospace,monospace;font-weight:600}";
  struct Case {
    std::string element;
    SceneFace face;
    double size;
    SceneAnchor anchor;
  };
  // Weights 600 and bold choose the bold face, while 500 stays regular. An unknown family is
  // passed over when a generic one follows it, so 'Nowhere', serif still reads as Sans. Sizes of
  // 12 come from the root.
  const Case cases[] = {
      {R"(<text class="t" text-anchor="middle">1</text>)", SceneFace::Mono, 14, SceneAnchor::Middle},
      {R"(<text class="l" text-anchor="end">1</text>)", SceneFace::SansBold, 15, SceneAnchor::End},
      // The monospace face has no bold; the font set gives its regular face.
      {R"(<text class="mt">1</text>)", SceneFace::Mono, 12, SceneAnchor::Start},
      {R"(<text font-size="9" font-weight="bold">1</text>)", SceneFace::SansBold, 9, SceneAnchor::Start},
      {R"(<text font-family="'Nowhere', serif" font-weight="500">1</text>)", SceneFace::Sans, 12, SceneAnchor::Start},
  };
  for (const Case& c : cases) {
    const SceneShape text = only_shape(svg_scene_read(document("<style>" + sheet + "</style>" + c.element)));
    EXPECT_EQ(text.face, c.face) << c.element;
    EXPECT_EQ(text.font_size, c.size) << c.element;
    EXPECT_EQ(text.anchor, c.anchor) << c.element;
  }
  // The raw string needs the x delimiter because rotate(-90)" contains the two characters that
  // would end a plain raw string.
  const SceneShape turned =
      only_shape(svg_scene_read(document(R"x(<text transform="translate(16,161.0) rotate(-90)">a</text>)x")));
  // For -90 degrees a is the cosine 0, b the sine -1 and c the negated sine 1. The cosine is not
  // exactly zero in floating point, hence the tolerance. The translation stands first, so the
  // rotation leaves 16 and 161 exact.
  EXPECT_NEAR(turned.transform.a, 0, 1e-12);
  EXPECT_NEAR(turned.transform.b, -1, 1e-12);
  EXPECT_NEAR(turned.transform.c, 1, 1e-12);
  EXPECT_EQ(turned.transform.e, 16);
  EXPECT_EQ(turned.transform.f, 161);
}

TEST(SvgScene, TextWhiteSpaceAndReferencesAreReadAsSvgDoes) {
  struct Case {
    std::string content;
    std::u32string text;
  };
  const Case cases[] = {
      {"lower = -5;  upper = 2", U"lower = -5; upper = 2"},
      {"  a \t b  ", U"a b"},
      {"a\nb\r\nc", U"abc"},
      {"&lt;x&gt; &amp; &quot;y&quot; &apos;&#960;&#x3b8;", U"<x> & \"y\" '\u03c0\u03b8"},
      {"\xe2\x88\x92"
       "1",
       U"\u22121"},
      {"", U""},
  };
  for (const Case& c : cases) {
    const SceneShape text = only_shape(svg_scene_read(document("<text>" + c.content + "</text>")));
    EXPECT_EQ(text.text, c.text) << c.content;
  }
}

TEST(SvgScene, ClipPathsApplyToTheirGroup) {
  const std::optional<SvgScene> scene =
      svg_scene_read(document(R"(<clipPath id="k"><rect x="90" y="38" width="420" height="246"/></clipPath>)"
                              R"x(<g clip-path="url(#k)"><path d="M0,0 L10,10"/><circle r="2"/></g><line x2="1"/>)x"));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->clips.size(), 1u);
  EXPECT_EQ(scene->clips[0].rects, (std::vector<std::array<double, 4>>{{90, 38, 420, 246}}));
  // The rect inside the clipPath goes to clips and is not a shape. The line after the group has
  // clip -1, so the clip ends with its group.
  ASSERT_EQ(scene->shapes.size(), 3u);
  EXPECT_EQ(scene->shapes[0].clip, 0);
  EXPECT_EQ(scene->shapes[1].clip, 0);
  EXPECT_EQ(scene->shapes[2].clip, -1);
}

// Each of these is valid SVG the reader does not know, or not a document at
// all; either way the full library decides.
TEST(SvgScene, RefusesWhatItDoesNotKnow) {
  // Several entries are near misses of accepted input. A viewBox of 260 by 170 would scale the
  // drawing, unlike one equal to the size. The root may carry class qop until a rule names it. A
  // style element after a shape would also restyle what came before it. L3 lacks its second
  // coordinate, 1e400 does not fit a double, and the final entry is cut off inside the root's
  // font-family value.
  const std::string refused[] = {
      "",
      "<svg/>",
      R"(<svg width="520" height="340"></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="52%" height="340"></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 260 170"></svg>)",
      R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="5" height="5"></svg>)",
      document("<!-- a comment -->"),
      document("<polyline points=\"0,0 1,1\"/>"),
      document("<ellipse rx=\"1\" ry=\"2\"/>"),
      document("<rect rx=\"3\" width=\"1\" height=\"1\"/>"),
      document("<rect style=\"fill:red\"/>"),
      document("<rect opacity=\"0.5\"/>"),
      document("<rect fill=\"red\"/>"),
      document("<rect fill=\"url(#g)\"/>"),
      document("<path d=\"m1,2 l3,4\"/>"),
      document("<path d=\"M1,2 C3,4 5,6 7,8\"/>"),
      document("<path d=\"M1,2 L3\"/>"),
      document("<path d=\"L1,2\"/>"),
      document("<text x=\"1 2\">a</text>"),
      document("<text>a<tspan>b</tspan></text>"),
      document("<text stroke=\"#000\">a</text>"),
      document("<text font-family=\"Nowhere\">a</text>"),
      document("<text font-style=\"italic\">a</text>"),
      document("<g transform=\"scale(2)\"><rect/></g>"),
      document("<g clip-path=\"url(#missing)\"><rect/></g>"),
      document("<clipPath id=\"k\"><circle r=\"1\"/></clipPath>"),
      document("<rect/><style>.a{fill:#000}</style>"),
      document("<style>rect{fill:#000}</style>"),
      document("<style>.a{fill:#000 !important}</style>"),
      document("<style>.a{opacity:0.5}</style>"),
      document("<style>.qop{fill:#000}</style>", " class=\"qop\""),
      document("<text>a &nbsp; b</text>"),
      document("<text>a & b</text>"),
      document("<text>\x01</text>"),
      document("<text>\xff</text>"),
      document("<rect x=\"1\" x=\"2\"/>"),
      document("<rect x='1'/>"),
      document("<rect x=\"1e400\"/>"),
      document("<rect x=\"+-1\"/>"),
      document("<rect>"),
      document("<rect></line>"),
      document("text"),
      document("") + "<rect/>",
      document("").substr(0, 90),
  };
  for (const std::string& svg : refused) EXPECT_FALSE(svg_scene_read(svg)) << svg;
}

}  // namespace
}  // namespace desk
