// Figure documents damaged by seeded random edits: the coordinate rewriting
// changes only the values of quoted attributes, limiting numbers is
// idempotent, and the rasteriser draws or refuses every document.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mutation.h"
#include "shell/raster.h"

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
    std::optional<FigureRaster> image = compute_render_svg(svg, round % 2 == 0, 1.0);
    if (image) {
      EXPECT_EQ(image->pixels.size(), size_t{image->width} * image->height * 4) << svg;
    }
  }
}

}  // namespace
}  // namespace desk
