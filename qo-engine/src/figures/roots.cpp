// Complex-root paths: the user's roots marked and labelled, each traced
// output's root followed across the sweep as one coloured line.
#include "figures/roots.h"

#include <algorithm>
#include <cmath>

#include "figures/inputs.h"
#include "figures/plot.h"
#include "figures/points.h"
#include "figures/sweep.h"
#include "figures/figure_text.h"
#include "qo/base/text.h"

namespace qo {
namespace {

constexpr size_t kMaxTraced = 4;
constexpr uint64_t kMaxSamples = 31;

struct ComplexPoint {
  std::string name;
  double re = 0;
  double im = 0;
};

struct RootSample {
  double x = 0;
  std::vector<std::optional<Complex2>> roots;
};

std::vector<std::string> traced_names(const std::vector<FigureOutput>& outputs) {
  std::vector<std::string> names;
  for (const FigureOutput& o : outputs) {
    if (names.size() == kMaxTraced) break;
    if (o.value.is_object() && o.value.find("re") && o.value.find("im")) names.push_back(o.name);
  }
  return names;
}

std::optional<Complex2> root_of(const std::vector<FigureOutput>& outputs, const std::string& name) {
  const FigureOutput* o = fig_find_output(outputs, name);
  return o ? fig_complex_of(o->value) : std::nullopt;
}

uint64_t sweep_samples(uint64_t r) {
  return std::min(std::max({std::min<uint64_t>(r, 9), r * 3 / 10, uint64_t{2}}), kMaxSamples);
}

// One path per traced name, in ascending order of the varied value; the
// roots are matched between samples by output name alone.
std::vector<std::vector<Complex2>> root_paths(const FigureContext& ctx, FigureBudget& budget, const VariedInput& varied,
                                              const std::vector<std::string>& names) {
  std::vector<double> values = plot_sample_values(varied, sweep_samples(fig_budget_runs_left(budget)));
  std::vector<RootSample> samples;
  for (uint64_t index : plot_sample_order(values.size())) {
    if (!fig_budget_admits(budget)) break;
    double x = values[index];
    auto outputs = fig_budget_outputs(budget, fig_inputs_with_number(ctx.inputs, varied, x));
    if (!outputs) continue;
    RootSample sample{x, {}};
    for (const std::string& name : names) sample.roots.push_back(root_of(*outputs, name));
    samples.push_back(std::move(sample));
  }
  std::ranges::stable_sort(samples, {}, &RootSample::x);
  std::vector<std::vector<Complex2>> paths(names.size());
  for (const RootSample& s : samples) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (s.roots[i]) paths[i].push_back(*s.roots[i]);
    }
  }
  return paths;
}

bool speaks_of_radius(const std::vector<FigureOutput>& outputs) {
  return std::ranges::any_of(
      outputs, [](const FigureOutput& o) { return o.name == "radius" || o.label.find("radius") != std::string::npos; });
}

std::string root_text(const ComplexPoint& p) { return p.name + " = " + fig_complex_text(p.re, p.im); }

}  // namespace

std::optional<PaintedFigure> plot_complex_roots(const FigureContext& ctx, FigureBudget& budget,
                                                const VariedInput* varied) {
  std::vector<std::string> names = traced_names(ctx.outputs);
  if (names.empty()) return std::nullopt;
  std::vector<ComplexPoint> roots;
  for (const std::string& name : names) {
    if (auto z = root_of(ctx.outputs, name)) roots.push_back({name, z->re, z->im});
  }
  std::vector<std::vector<Complex2>> paths =
      varied ? root_paths(ctx, budget, *varied, names) : std::vector<std::vector<Complex2>>(names.size());
  bool radius = speaks_of_radius(ctx.outputs);

  std::vector<double> res, ims;
  for (const auto& path : paths) {
    for (const Complex2& z : path) {
      res.push_back(z.re);
      ims.push_back(z.im);
    }
  }
  for (const ComplexPoint& p : roots) {
    res.push_back(p.re);
    ims.push_back(p.im);
  }
  res.push_back(0);
  ims.push_back(0);
  if (radius) {
    res.insert(res.end(), {-1, 1});
    ims.insert(ims.end(), {-1, 1});
  }
  PlaneAxes axes = fig_plane_axes(res, ims);

  std::string body;
  plot_frame(body, axes.x, axes.y, "Real part", "Imaginary part", ctx.answer);
  fig_open_plot_clip(body);
  if (radius) {
    double ox = plot_coord(axes.x, 0);
    double oy = plot_coord(axes.y, 0);
    double rr = std::fabs(plot_coord(axes.x, 1) - ox);
    if (svg_all_finite({ox, oy, rr})) {
      body += "<circle class=\"qop-c4\" stroke-dasharray=\"5 4\" cx=\"" + svg_num1(ox) + "\" cy=\"" + svg_num1(oy) +
              "\" r=\"" + svg_num1(rr) + "\"/>";
    }
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    std::vector<SeriesPoint> points;
    for (const Complex2& z : paths[i]) points.push_back({true, z.re, z.im});
    std::string d = svg_path_data(points, axes.x, axes.y);
    if (!d.empty()) body += "<path class=\"" + std::string(plot_line_class(i)) + "\" d=\"" + d + "\"/>";
  }
  body += "</g>";
  for (size_t i = 0; i < roots.size(); ++i) {
    double px = plot_coord(axes.x, roots[i].re);
    double py = plot_coord(axes.y, roots[i].im);
    if (!svg_all_finite({px, py})) continue;
    body += "<circle class=\"qop-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
            "\" r=\"6\"/><text class=\"qop-mt\" x=\"" + svg_num1(px + 9) + "\" y=\"" +
            svg_num1(py - 8 + 16 * static_cast<double>(i)) + "\">" + svg_escape(root_text(roots[i])) + "</text>";
  }

  std::vector<std::string> listed;
  for (const ComplexPoint& p : roots) listed.push_back(root_text(p));
  std::string caption = "Your inputs give " + join_texts(listed, ", ") + ".";
  std::string title = "The roots in the complex plane";
  if (varied) {
    std::string label = fig_input_label(*varied);
    auto [lo, hi] = plot_input_range(*varied);
    title += " as " + label + " varies";
    caption += " The lines trace each root as " + label + " runs from " + fig_sig4(lo) + " to " + fig_sig4(hi) +
               " (the other inputs as entered).";
  }
  if (radius) caption += " Dashed: the unit circle.";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

}  // namespace qo
