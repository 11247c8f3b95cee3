// Figure documents damaged by seeded random edits: the coordinate rewriting
// changes only the values of quoted attributes, limiting numbers is
// idempotent, the rasteriser draws or refuses every document, and the scene
// reader accepts only documents the SVG library parses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <librsvg/rsvg.h>

#include "mutation.h"
#include "render/raster.h"
#include "render/svg_scene.h"

namespace desk {
namespace {

const std::vector<std::string> kFigures = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="52" height="34" viewBox="0 0 52 34">)"
    R"(<path d="M0,0 L5000,12 L-9000.5,3e4 Z" stroke="#85828f"/><circle cx="10" cy="12" r="4"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><line x1="-1e9" y1="2" x2="30" y2="1e5"/>)"
    R"(<polyline points="1,2 3,4 150000,-2"/><text x="4" y="20" font-size="9">a = 12.5</text></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><rect x="1" y="1" width="28" height="28")"
    R"( rx="3" ry="3" fill="#e4e2ea"/><path d="M 1 1 C 4 4, 8 8, 12 1"/></svg>)",
};
const std::string kAlphabet = "<>/=\" 0123456789.-+eE,MLZCmlxyrdh\xff";

// The text of `svg` outside its quoted values: the parts between the quotes
// of every other pair.
std::vector<std::string> outside_quotes(const std::string& svg) {
  std::vector<std::string> parts(1);
  bool inside = false;
  for (char c : svg) {
    if (c == '"') {
      inside = !inside;
      if (!inside) parts.emplace_back();
      continue;
    }
    if (!inside) parts.back() += c;
  }
  return parts;
}

// Whether every value of `svg` is quoted as `="…"`, so that the quotes pair
// up the way the rewriting reads them.
bool well_quoted(const std::string& svg) {
  bool inside = false;
  for (size_t i = 0; i < svg.size(); ++i) {
    if (svg[i] != '"') continue;
    if (!inside && (i == 0 || svg[i - 1] != '=')) return false;
    inside = !inside;
  }
  return !inside;
}

TEST(SvgFuzz, RewritingChangesOnlyValuesAndLimitingIsStable) {
  const uint32_t seed = qo_test::fuzz_seed(12101);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 5000; ++round) {
    const std::string svg = qo_test::mutate(kFigures[rng() % kFigures.size()], rng, kAlphabet, 5);
    const std::string rewritten = svg_rewrite_coordinates(svg);
    if (well_quoted(svg)) {
      EXPECT_EQ(outside_quotes(rewritten), outside_quotes(svg)) << svg << "\n" << rewritten;
    }
    const std::string limited = svg_clamp_numbers(svg);
    EXPECT_EQ(svg_clamp_numbers(limited), limited) << svg;
    (void)svg_dark_recolour(svg);
  }
}

TEST(SvgFuzz, TheRasteriserDrawsOrRefusesDamagedDocuments) {
  const uint32_t seed = qo_test::fuzz_seed(12125);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 120; ++round) {
    const std::string svg = qo_test::mutate(kFigures[rng() % kFigures.size()], rng, kAlphabet, 3);
    std::shared_ptr<const FigureRaster> image = compute_render_svg(svg, round % 2 == 0, 1.0);
    if (image) {
      EXPECT_EQ(image->pixels.size(), size_t{image->width} * image->height * 4) << svg;
    }
  }
}

// A document as the figure painters write it, which the scene reader reads
// whole.
const std::string kPainted =
    R"x(<svg class="qop" viewBox="0 0 52 34" xmlns="http://www.w3.org/2000/svg" font-family="system-ui, sans-serif")x"
    R"x( font-size="12" width="52" height="34"><style>.g{stroke:#8a879455;stroke-width:1}.t{fill:#85828f;)x"
    R"x(font-family:monospace;font-size:4px}.c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round}</style>)x"
    R"x(<title id="x">A &amp; b</title><line class="g" x1="9.5" y1="4" x2="9.5" y2="30"/>)x"
    R"x(<text class="t" x="9.5" y="33" text-anchor="middle">-0.5 &lt; x</text><rect x="4" y="4" width="44" height="26"/>)x"
    R"x(<clipPath id="k"><rect x="4" y="4" width="44" height="26"/></clipPath><g clip-path="url(#k)">)x"
    R"x(<path class="c" d="M4,30 L20,10 L48,20"/><circle cx="20" cy="10" r="2" fill="#18a874"/></g>)x"
    R"x(<text transform="translate(2,17) rotate(-90)" font-weight="600">y</text></svg>)x";
const std::string kPaintedAlphabet = "<>/=\"#&;: 0123456789.-eMLZ,()abcfgrtxy\t\n\xce\xb8\xff";

TEST(SvgFuzz, TheSceneReaderReadsOrRefusesDamagedFigures) {
  ASSERT_TRUE(svg_scene_read(kPainted));
  const uint32_t seed = qo_test::fuzz_seed(12130);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string svg = qo_test::mutate(kPainted, rng, kPaintedAlphabet, 2);
    const std::optional<SvgScene> scene = svg_scene_read(svg);
    if (!scene) continue;
    ++read;
    // What the reader accepts, the library parses too: a document the
    // library would refuse must not get an image by the direct road.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    EXPECT_NE(handle, nullptr) << svg;
    if (handle) g_object_unref(handle);
    EXPECT_GT(scene->width, 0) << svg;
    for (const SceneShape& shape : scene->shapes) {
      EXPECT_LT(shape.clip, static_cast<int>(scene->clips.size())) << svg;
      const size_t pairs = static_cast<size_t>(
          std::count_if(shape.path_steps.begin(), shape.path_steps.end(), [](char step) { return step != 'Z'; }));
      if (shape.kind == SceneKind::Path) {
        EXPECT_EQ(shape.points.size(), pairs * 2) << svg;
      }
    }
    // Every fifth document read is drawn too, the way the program draws it.
    if (round % 5 == 0) {
      const std::shared_ptr<const FigureRaster> image = compute_render_svg(svg, round % 2 == 0, 1.0);
      if (image) {
        EXPECT_EQ(image->pixels.size(), size_t{image->width} * image->height * 4) << svg;
      }
    }
  }
  EXPECT_GT(read, 50) << "the damage left too few documents readable to test the reader";
}

}  // namespace
}  // namespace desk
