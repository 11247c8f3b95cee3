// The figure kinds of the family's other models, rasterised as the desktop
// shows them: every figure the planner makes for the fixture pack's requests
// must parse and render at scale 2 in both themes, with ink on the canvas.
#include <gtest/gtest.h>

#include <string>

#include "../../../qo-engine/tests/figures/family_pack.h"
#include "qo/figures/planner.h"
#include "render/raster.h"

namespace desk {
namespace {

size_t inked_pixels(const FigureRaster& raster) {
  size_t inked = 0;
  for (size_t i = 3; i < raster.pixels.size(); i += 4) inked += raster.pixels[i] > 0 ? 1 : 0;
  return inked;
}

TEST(FamilyRaster, EveryFigureRendersInBothThemes) {
  size_t rendered = 0;
  for (const auto& [kind, request] : figfamily::family_requests()) {
    SCOPED_TRACE(request);
    auto list = qo::json_parse(qo::fig_figures_json(figfamily::family_pack(), request, figfamily::still_clock));
    ASSERT_TRUE(list && list->is_array());
    EXPECT_FALSE(list->items().empty()) << kind;
    for (const qo::Json& figure : list->items()) {
      const std::string& svg = *figure.find_string("svg");
      for (bool dark : {false, true}) {
        std::shared_ptr<const FigureRaster> raster = compute_render_svg(svg, dark, 2.0);
        ASSERT_TRUE(raster) << *figure.find_string("title");
        EXPECT_EQ(raster->width, 1040u);
        EXPECT_EQ(raster->height, 680u);
        EXPECT_GT(inked_pixels(*raster), 5000u) << *figure.find_string("title");
      }
      ++rendered;
    }
  }
  EXPECT_GE(rendered, figfamily::family_requests().size());
}

}  // namespace
}  // namespace desk
