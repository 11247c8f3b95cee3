// The desktop's figure step with rasterising, for the worked example of
// every capability the catalogue lists: the compute worker's run is made
// once (so that the planner reuses it, as on the worker), then every
// repetition plans, paints and rasterises the figures as one Compute does
// (light theme, scale 2.0, the most a figure is drawn at). A second family
// does the same at the scale the window shows figures at when it opens:
// 1320 points wide on a screen of one pixel per point, the figures in two
// columns, each 432 points wide. A third family rasterises only,
// the finished documents of the same capabilities at scale 2.0, so that
// the two parts of a step can be told apart. A fourth redraws the figures
// shown in the
// other theme, as a theme switch does once the page has shown both themes
// (each theme's document is read once and kept with the figure, so this
// paints only). Every repetition is a single step; the
// script raster_summary.py turns the per-capability medians into the median
// and the slowest capability.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qo/figures/planner.h"
#include "app/app.h"
#include "app/model_entry.h"
#include "display/display_data.h"
#include "workers/form.h"
#include "pages/state.h"
#include "render/raster.h"
#include "workers/compute.h"

namespace {

constexpr int kSteps = 15;
constexpr double kOpeningWindowScale = 432.0 / 520.0;

double slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The run request of the capability's worked example, computed on this
// thread so that its memo holds the run; none when it is not solved.
std::optional<std::string> solved_request(std::string_view key) {
  const std::optional<desk::CapabilityForm> form = desk::catalog_capability_form(key);
  if (!form) return std::nullopt;
  desk::ComputeResult result = desk::compute_run(desk::app_model_entry(), *form);
  if (!result.solved) return std::nullopt;
  return result.request;
}

void figure_step_at(benchmark::State& state, const std::string& key, double scale) {
  state.counters["figures"] = 0;
  const std::optional<std::string> request = solved_request(key);
  if (!request) {
    state.SkipWithError("not solved");
    return;
  }
  size_t figures = 0;
  for (auto _ : state) {
    std::vector<desk::FigureImage> drawn =
        desk::compute_figures(desk::app_model_entry().pack(), *request, false, static_cast<float>(scale));
    figures = drawn.size();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["figures"] = static_cast<double>(figures);
}

void figure_step(benchmark::State& state, const std::string& key) { figure_step_at(state, key, desk::figure_scale); }

void figure_step_shown(benchmark::State& state, const std::string& key) {
  figure_step_at(state, key, kOpeningWindowScale);
}

void rasterise_only(benchmark::State& state, const std::string& key) {
  const std::optional<std::string> request = solved_request(key);
  if (!request) {
    state.SkipWithError("not solved");
    return;
  }
  const std::string list = qo::fig_figures_json(desk::app_model_entry().pack(), *request);
  for (auto _ : state) {
    std::vector<desk::FigureImage> drawn = desk::compute_read_figures(list, false, desk::figure_scale);
    benchmark::DoNotOptimize(drawn);
  }
}

void theme_switch(benchmark::State& state, const std::string& key) {
  const std::optional<std::string> request = solved_request(key);
  if (!request) {
    state.SkipWithError("not solved");
    return;
  }
  std::vector<desk::FigureImage> shown =
      desk::compute_figures(desk::app_model_entry().pack(), *request, false, desk::figure_scale);
  for (desk::FigureImage& figure : shown) desk::figure_render(figure, true, desk::figure_scale);
  bool dark = false;
  for (auto _ : state) {
    for (desk::FigureImage& figure : shown) desk::figure_render(figure, dark, desk::figure_scale);
    dark = !dark;
    benchmark::DoNotOptimize(shown);
  }
}

void register_one(const std::string& name, void (*body)(benchmark::State&, const std::string&),
                  const std::string& key) {
  benchmark::RegisterBenchmark(name.c_str(), [body, key](benchmark::State& state) { body(state, key); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kSteps)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("max", slowest);
}

void register_capabilities() {
  const desk::IndexModel* model = desk::catalog_find_entry(desk::own_model_id);
  if (!model) return;
  for (const desk::IndexTopic& topic : model->topics)
    for (const desk::IndexCap& cap : topic.caps) {
      register_one("figure_step/" + cap.key, figure_step, cap.key);
      register_one("figure_step_shown/" + cap.key, figure_step_shown, cap.key);
      register_one("rasterise/" + cap.key, rasterise_only, cap.key);
      register_one("theme_switch/" + cap.key, theme_switch, cap.key);
    }
}

}  // namespace

// The capabilities are registered from the catalogue, which is read on
// first use and so not during static initialisation.
int main(int argc, char** argv) {
  register_capabilities();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
