// Complex-root paths: the user's roots marked and labelled, each traced
// output's root followed across the sweep as one coloured line.
//
// A root's label sits beside its own marker: right of it, left of it or
// centred on it, just above or just below, and failing that one or more
// lines further out; it takes the first place that stays inside the plot
// and covers no marker and no label set before it. A label set by a fixed
// offset ran through another root's marker where the roots stand at the
// corners of a square or on one line.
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

constexpr double kMarkerRadius = 6;
// A label line is 15 units tall, 11.25 of them above its baseline: a
// baseline 10 above a marker's centre or 18 below it clears every marker at
// that height, and each further line is 16 units out.
constexpr double kAboveMarker = -10;
constexpr double kBelowMarker = 18;
constexpr double kLabelLine = 16;
constexpr int kLabelLines = 4;
constexpr double kBesideMarker = 9;

// Where a label is set: its anchor point, and how the text stands to it.
struct LabelPlace {
  double x = 0;
  double y = 0;
  std::string_view anchor;  // "" (starts there), "end" or "middle"
  SvgTextExtent extent;
};

// Another root's marker is kept this far from a label as well, so that no
// label seems to name it.
constexpr double kMarkerClearance = 8;

bool extents_meet(const SvgTextExtent& a, const SvgTextExtent& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside_plot(const SvgTextExtent& e) {
  return e.left >= kPlotLeft && e.right <= kPlotRight && e.top >= kPlotTop && e.bottom <= kPlotBottom;
}

SvgTextExtent around(double px, double py, double reach) { return {px - reach, px + reach, py - reach, py + reach}; }

// The labels of the roots' markers, set one after another.
class RootLabels {
 public:
  explicit RootLabels(std::vector<std::pair<double, double>> markers) : markers_(std::move(markers)) {}

  // The first place near marker `own` where its label stays inside the
  // plot and is clear of the markers and of the labels set before; the
  // first place of all when there is none.
  LabelPlace place(size_t own, std::string_view escaped) {
    const auto [px, py] = markers_[own];
    const auto at = [&](double dx, std::string_view anchor, double dy) {
      return LabelPlace{px + dx, py + dy, anchor, svg_text_extent("qop-mt", anchor, px + dx, py + dy, escaped)};
    };
    std::optional<LabelPlace> first;
    for (int line = 0; line < kLabelLines; ++line) {
      const double out = kLabelLine * line;
      for (const LabelPlace& place :
           {at(kBesideMarker, "", kAboveMarker - out), at(kBesideMarker, "", kBelowMarker + out),
            at(-kBesideMarker, "end", kAboveMarker - out), at(-kBesideMarker, "end", kBelowMarker + out),
            at(0, "middle", kAboveMarker - out), at(0, "middle", kBelowMarker + out)}) {
        if (!first) first = place;
        if (!inside_plot(place.extent) || !clear(own, place.extent)) continue;
        labels_.push_back(place.extent);
        return place;
      }
    }
    labels_.push_back(first->extent);
    return *first;
  }

 private:
  bool clear(size_t own, const SvgTextExtent& extent) const {
    for (size_t i = 0; i < markers_.size(); ++i) {
      const double reach = kMarkerRadius + (i == own ? 0 : kMarkerClearance);
      if (extents_meet(extent, around(markers_[i].first, markers_[i].second, reach))) return false;
    }
    return std::ranges::none_of(labels_, [&](const SvgTextExtent& label) { return extents_meet(extent, label); });
  }

  std::vector<std::pair<double, double>> markers_;
  std::vector<SvgTextExtent> labels_;
};

// The axes of the complex plane that hold every traced point, every root
// and the origin, and the unit circle when the outputs speak of a radius.
PlaneAxes complex_roots_axes(const std::vector<std::vector<Complex2>>& paths, const std::vector<ComplexPoint>& roots,
                             bool radius) {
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
  return fig_plane_axes(res, ims);
}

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
  PlaneAxes axes = complex_roots_axes(paths, roots, radius);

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
  // Every marker is known before the first label is set, so that a label
  // keeps off the markers of the roots after its own as well.
  std::vector<const ComplexPoint*> marked;
  std::vector<std::pair<double, double>> centres;
  for (const ComplexPoint& root : roots) {
    const double px = plot_coord(axes.x, root.re);
    const double py = plot_coord(axes.y, root.im);
    if (!svg_all_finite({px, py})) continue;
    marked.push_back(&root);
    centres.emplace_back(px, py);
  }
  RootLabels labels(centres);
  for (size_t i = 0; i < marked.size(); ++i) {
    const auto [px, py] = centres[i];
    const std::string text = svg_escape(root_text(*marked[i]));
    const LabelPlace label = labels.place(i, text);
    body += "<circle class=\"qop-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
            "\" r=\"6\"/><text class=\"qop-mt\" x=\"" + svg_num1(label.x) + "\" y=\"" + svg_num1(label.y) + "\"" +
            (label.anchor.empty() ? "" : " text-anchor=\"" + std::string(label.anchor) + "\"") + ">" + text + "</text>";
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
