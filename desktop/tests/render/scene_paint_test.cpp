// Figures drawn directly from their scene against the same documents drawn
// by librsvg: every figure of every worked example, and a table of the
// features the scene reader knows, may differ from the library's raster in
// at most 0.5% of their pixels by more than 8/255 in any premultiplied
// channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "qo/base/json.h"
#include "qo/figures/planner.h"
#include "display/display_data.h"
#include "workers/form.h"
#include "app/model_entry.h"
#include "render/raster.h"
#include "render/scene_paint.h"
#include "render/svg_scene.h"
#include "workers/compute.h"

namespace desk {
namespace {

// Draws each document twice on equal cairo canvases, once through librsvg and once from the scene
// read out of the same text, and compares the results word by word. expect_drawn_alike runs the
// whole path: it rewrites the text, reads the scene, draws both ways and limits the share of
// differing pixels. Both canvases take their size from the scene, so equal indexes mean equal
// places. One test feeds it a table of small hand-written bodies, the other the figures planned
// from solved worked examples.
constexpr double most_differing = 0.005;
// Inclusive: a channel that is off by 8 still counts as equal, one that is off by 9 does not.
constexpr int channel_tolerance = 8;

// Rows follow one another without padding, so pixel (x, y) is at y * width + x.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> words;  // premultiplied ARGB
};

// Sizes are rounded up so that a partly covered last row or column is kept: 520 units at 0.83 are
// 431.6 and give 432 pixels. The context is scaled before draw runs, so draw works in document
// units.
template <typename Draw>
Canvas draw_canvas(double doc_width, double doc_height, double scale, Draw&& draw) {
  Canvas canvas{static_cast<int>(std::ceil(doc_width * scale)), static_cast<int>(std::ceil(doc_height * scale)), {}};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw(cr);
  cairo_destroy(cr);
  // Cairo requires a flush before the surface's memory is read directly.
  cairo_surface_flush(surface);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride is in bytes and may be longer than a row, so it is turned into words and only the
  // row's width is copied. The copy has to be finished before the surface, which owns the data, is
  // destroyed.
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  for (int y = 0; y < canvas.height; ++y)
    canvas.words.insert(canvas.words.end(), data + y * stride, data + y * stride + canvas.width);
  cairo_surface_destroy(surface);
  return canvas;
}

// The library's raster, with the fonts the rasteriser gives it.
Canvas library_canvas(const std::string& text, const SvgScene& scene, double scale) {
  compute_svg_options();
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr);
  // An EXPECT, since ASSERT cannot be used in a function that returns a value. Without a handle
  // the canvas stays clear and the failure is already recorded.
  EXPECT_NE(handle, nullptr);
  Canvas canvas = draw_canvas(scene.width, scene.height, scale, [&](cairo_t* cr) {
    // Given in document units, because the context already carries the scale.
    const RsvgRectangle viewport{0, 0, scene.width, scene.height};
    if (handle) rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  });
  if (handle) g_object_unref(handle);
  return canvas;
}

Canvas direct_canvas(const SvgScene& scene, double scale) {
  return draw_canvas(scene.width, scene.height, scale, [&](cairo_t* cr) { scene_paint(scene, cr); });
}

// The largest difference over the four bytes, not their sum: 0xff102030 against 0xff10202a gives
// 6. The bytes become signed before the subtraction, so it cannot wrap around.
int largest_channel_difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return most;
}

// Indexes b by the size of a, so the two must be equally large; the caller asserts this first. An
// empty canvas gives 0 instead of a division by zero. For a 400 by 200 canvas the limit of 0.5%
// allows 400 differing pixels.
double differing_share(const Canvas& a, const Canvas& b) {
  size_t differing = 0;
  for (size_t i = 0; i < a.words.size(); ++i)
    differing += largest_channel_difference(a.words[i], b.words[i]) > channel_tolerance ? 1 : 0;
  return static_cast<double>(differing) / static_cast<double>(std::max<size_t>(a.words.size(), 1));
}

// Checks the document (after the rasteriser's own rewriting) both ways.
void expect_drawn_alike(const std::string& svg, bool dark, double scale, const std::string& name) {
  // Both ways get the same rewritten text, so a difference can only come from reading and drawing
  // it. The recolouring follows the coordinates and applies to the dark theme only.
  std::string text = svg_rewrite_coordinates(svg);
  if (dark) text = svg_dark_recolour(text);
  const std::optional<SvgScene> scene = svg_scene_read(text);
  // An unread or unpaintable scene is a failure here, not a reason to skip. The assertions leave
  // only this function, so the caller goes on with its next document.
  ASSERT_TRUE(scene) << name << ": not read";
  ASSERT_TRUE(scene_paintable(*scene)) << name << ": not paintable";
  const Canvas library = library_canvas(text, *scene, scale);
  const Canvas direct = direct_canvas(*scene, scale);
  ASSERT_EQ(library.words.size(), direct.words.size()) << name;
  EXPECT_LE(differing_share(library, direct), most_differing) << name << " at scale " << scale;
}

TEST(ScenePaint, FeaturesDrawAsTheLibraryDraws) {
  const std::string sheet =
      "<style>.t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
      ".l{fill:#7f7c8a;font-size:15px;font-weight:600}"
      ".mt{fill:#18a874;font-family:ui-monospace,monospace;font-size:15px;font-weight:600}"
      ".c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
      ".g{stroke:#8a879455;stroke-width:1}.b{fill:#e0306f99}</style>";
  // The bodies include shapes at fractional positions, a rectangle of zero width, a clipped group
  // and text with spaces, a newline and a tab. Opacities multiply: the fill alpha 0x99 of class b
  // is 0.6, and with fill-opacity 0.5 it becomes 0.3.
  const std::string cases[] = {
      R"(<rect x="10.3" y="10.7" width="100.2" height="50.1" fill="#e0306f99" stroke="#8a8794" stroke-width="1.5"/>)",
      R"(<rect class="b" x="130" y="20" width="40" height="60" fill-opacity="0.5"/><rect x="1" y="1" width="0" height="9"/>)",
      R"(<circle cx="50" cy="50" r="30" fill="#18a874" stroke="#8a8794"/><circle cx="150" cy="50" r="4.5" fill="#e0306f"/>)",
      R"(<line x1="10" y1="10" x2="190" y2="90" stroke="#000" stroke-width="2" stroke-dasharray="6 4"/>)",
      R"(<line class="g" x1="0" y1="50.5" x2="200" y2="50.5"/><line class="g" x1="100.3" y1="0" x2="100.3" y2="100"/>)",
      R"(<path class="c" d="M10,90 L50,10 L90,90 L120,40 L190,60"/>)",
      R"(<path d="M10,90 L50,10 L90,90 Z" fill="#7a5cf040" stroke="#7a5cf0" stroke-width="2.4" stroke-linejoin="bevel"/>)",
      R"(<path d="M10,20 L190,25 L10,30" fill="none" stroke="#000" stroke-width="4"/>)",
      R"(<clipPath id="k"><rect x="20" y="20" width="120" height="50"/></clipPath>)"
      R"x(<g clip-path="url(#k)"><path class="c" d="M0,90 L200,0"/><circle cx="30" cy="30" r="20" fill="#000"/></g>)x",
      R"(<text class="t" x="100" y="40" text-anchor="middle">-0.25 1e+06 12</text>)",
      R"x(<text class="l" x="190" y="40" text-anchor="end">The bound (positive) AV To Wa</text>)x",
      R"(<text class="mt" x="5" y="30">doubling_time = 10.24;  rule_of_70 = 10</text>)",
      R"(<text x="5" y="40" font-size="13">Greek θπΩ, signs −≤×√² ∑∞ ⌈x⌉ ÀÉüß мир</text>)",
      R"x(<text class="l" transform="translate(16,50) rotate(-90)" text-anchor="middle">Turned</text>)x",
      R"(<text x="5" y="40" font-size="14">  spaced
      out	text &amp; &lt;more&gt;  </text>)",
  };
  for (const std::string& body : cases) {
    // The font settings on the root are inherited, so a text without a class or font-size of its
    // own is still defined.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100")"
                            R"( font-family="system-ui, sans-serif" font-size="12">)" +
                            sheet + body + "</svg>";
    // Only scale 1 is drawn with the dark greys; the other two scales use the light text.
    for (double scale : {2.0, 1.0, 0.83}) expect_drawn_alike(svg, scale == 1.0, scale, body);
  }
}

// The figure documents of every worked example of the model, as the
// compute worker (either theme, at the scale of the window) and the
// self-test (scale 1, light) rasterise them.
TEST(ScenePaint, EveryWorkedExampleFigureIsDrawnDirectlyAndAsTheLibraryDraws) {
  struct Way {
    bool dark;
    double scale;
  };
  const Way ways[] = {{false, 2.0}, {true, 2.0}, {false, 1.0}, {true, 0.83}};
  const IndexModel* model = catalog_find_entry(own_model_id);
  ASSERT_NE(model, nullptr);
  size_t figures = 0;
  for (const IndexTopic& topic : model->topics)
    for (const IndexCap& cap : topic.caps) {
      // Capabilities without a form, and below those whose example is not solved, are passed over
      // without failing.
      const std::optional<CapabilityForm> form = catalog_capability_form(cap.key);
      if (!form) continue;
      const ComputeResult result = compute_run(app_model_entry(), *form);
      if (!result.solved) continue;
      const auto list = qo::json_parse(qo::fig_figures_json(app_model_entry().pack(), result.request));
      ASSERT_TRUE(list && list->is_array()) << cap.key;
      for (const qo::Json& figure : list->items()) {
        // Joins capability and figure, so a failure message names the exact picture.
        const std::string name = cap.key + "#" + *figure.find_string("slug");
        const std::string& svg = *figure.find_string("svg");
        // Each figure once, the ways of drawing taken in turn.
        const Way& way = ways[figures % std::size(ways)];
        expect_drawn_alike(svg, way.dark, way.scale, name);
        ++figures;
      }
    }
  // Guards against the skips above emptying the test. With 100 figures taken in turn, each of the
  // four ways is used at least 25 times.
  EXPECT_GE(figures, 100u);
}

}  // namespace
}  // namespace desk
