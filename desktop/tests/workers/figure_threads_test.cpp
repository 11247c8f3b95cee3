// Figures with text drawn by several threads at once, as the self-test's
// workers and the window's compute workers draw them: every raster is the
// one a single thread draws, byte for byte, and no thread takes the
// process down. Each scale gives each label its own cairo scaled font, so
// that the threads make, share and release some two hundred of them while
// the others draw. Cairo's fault that the font lock keeps away
// (render/font_lock.h) needs a thread to be pre-empted within a few
// instructions, which no run can force; under ThreadSanitizer this test
// also checks the program's own side of drawing at once (the faces read
// once, the pixel pool, the lock).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/raster.h"
#include "render/scene_paint.h"
#include "render/svg_scene.h"

namespace desk {
namespace {

// A figure's kinds of text in all three faces: tick numbers, a bold title,
// a monospace line, a turned axis label and signs, under a clip as the
// plots draw their curves, at sizes that move with `variant`.
std::string text_figure(int variant) {
  const std::string size = std::to_string(10 + variant);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160" viewBox="0 0 240 160")"
         R"( font-family="system-ui, sans-serif" font-size=")" +
         size +
         R"(">)"
         R"(<style>.t{fill:#85828f;font-family:monospace;font-size:)" +
         size +
         R"(px}.b{font-size:15px;font-weight:600}</style>)"
         R"(<clipPath id="plot"><rect x="30" y="20" width="200" height="110"/></clipPath>)"
         R"x(<g clip-path="url(#plot)"><path d="M0,150 L60,40 L120,120 L250,10" fill="none" stroke="#e0306f"/>)x"
         R"(<text x="60" y="60">inside the clip</text></g>)"
         R"(<text class="b" x="120" y="16" text-anchor="middle">Growth AV To Wa )" +
         std::to_string(variant) +
         R"(</text>)"
         R"(<text x="30" y="145" text-anchor="middle">-0.25</text><text x="130" y="145" text-anchor="middle">1e+06</text>)"
         R"(<text x="230" y="145" text-anchor="end">12,500</text>)"
         R"(<text class="t" x="35" y="125">x = 10.24; n = 70</text>)"
         R"x(<text transform="translate(14,80) rotate(-90)" text-anchor="middle">θπΩ −≤×√² ∑∞</text>)x"
         R"(</svg>)";
}

struct Drawing {
  std::string svg;
  double scale = 1;
  bool dark = false;
};

std::vector<Drawing> drawings() {
  std::vector<Drawing> all;
  for (int variant = 0; variant < 3; ++variant)
    for (int step = 0; step < 24; ++step) all.push_back({text_figure(variant), 0.75 + step * 0.075, step % 2 == 1});
  return all;
}

bool same_raster(const std::shared_ptr<const FigureRaster>& a, const std::shared_ptr<const FigureRaster>& b) {
  if (!a || !b) return a == b;
  return a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

TEST(FigureThreads, TextFiguresDrawnAtOnceAreThoseOneThreadDraws) {
  const std::vector<Drawing> all = drawings();
  std::vector<std::shared_ptr<const FigureRaster>> alone;
  for (const Drawing& d : all) {
    const std::optional<SvgScene> scene = svg_scene_read(d.svg);
    ASSERT_TRUE(scene && scene_paintable(*scene)) << "drawn by the scene painter, not the library";
    alone.push_back(compute_render_svg(d.svg, d.dark, d.scale));
    ASSERT_TRUE(alone.back()) << d.scale;
  }

  constexpr size_t thread_count = 8;
  constexpr size_t rounds = 3;
  std::atomic<size_t> differing{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      // Each thread starts at its own place, so that at any time some
      // threads draw the same figure and others different ones.
      for (size_t i = 0; i < rounds * all.size(); ++i) {
        const size_t at = (i + t * all.size() / thread_count) % all.size();
        const Drawing& d = all[at];
        if (!same_raster(compute_render_svg(d.svg, d.dark, d.scale), alone[at])) ++differing;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing.load(), 0u);
}

}  // namespace
}  // namespace desk
