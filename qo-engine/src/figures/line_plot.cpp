// The line plot over one varied input: sampling through the budget, the
// optional zoom pass, and the chart with its title and caption.
#include <algorithm>
#include <cmath>

#include "figures/inputs.h"
#include "figures/paint.h"
#include "figures/sweep.h"
#include "figures/figure_text.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kProbeMaxSteps = 400;
constexpr size_t kProbeDefinedEnough = 15;
constexpr size_t kZoomMinRunsLeft = 8;
constexpr size_t kZoomMaxSamples = 25;
constexpr size_t kTitleOutputChars = 60;
constexpr size_t kTitleInputChars = 50;
constexpr size_t kShortAxisTitleChars = 35;

// One sampled x. The entries of numbers run parallel to the varied input's series, with an empty
// entry where that output gave no number; a point counts as defined as soon as it has one number
// or a label.
struct SweepPoint {
  std::vector<std::optional<double>> numbers;
  double x = 0;
  std::optional<std::string> value_label;

  bool defined() const {
    return value_label || std::any_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.has_value(); });
  }
};

// Collects the points of one figure. It keeps references to the context, budget and input, so
// these must outlive it. The sampling methods leave points_ sorted by x, which zoom and the chart
// code rely on.
class Sweep {
 public:
  Sweep(const FigureContext& ctx, FigureBudget& budget, const VariedInput& input)
      : ctx_(ctx), budget_(budget), input_(input) {}

  // Probe mode: unit steps outward from the entered value.
  void probe_outward(size_t n) {
    // The entered value's outputs are already in the context, so this point costs no run.
    add_own_point();
    size_t evaluated = 0;
    // Caps the runs at four times n, and at no less than 96: n = 10 gives 4 * 24 = 96, n = 50
    // gives 200.
    size_t max_evaluated = 4 * std::max<size_t>(n, 24);
    double v = input_.value;
    for (size_t k = 1; k <= kProbeMaxSteps; ++k) {
      for (double x : {v - static_cast<double>(k), v + static_cast<double>(k)}) {
        // Checked before every candidate, so probing can stop between the lower and the upper
        // neighbour. It ends at the sixteenth defined point, at the run cap or when the budget
        // refuses, and the points are sorted on this way out as well.
        if (defined_count() > kProbeDefinedEnough || evaluated >= max_evaluated || !fig_budget_admits(budget_)) {
          sort_points();
          return;
        }
        // A value outside the allowed range is skipped without counting as evaluated; the other
        // side goes on, and the step limit ends the loop if both sides are out of range.
        if ((input_.min && x < *input_.min) || (input_.max && x > *input_.max)) continue;
        evaluate(x);
        ++evaluated;
      }
    }
    sort_points();
  }

  void pass(const std::vector<double>& samples) {
    // Samples are visited in the order plot_sample_order gives rather than from left to right, so
    // the points arrive unsorted and need the sort below.
    for (uint64_t i : plot_sample_order(samples.size())) visit(run_value(samples[i]));
    sort_points();
  }

  // A second, finer pass over the stretch around the defined points, for a
  // continuous input where most of the first pass found no answer.
  void zoom() {
    bool continuous = !input_.integer && !input_.step && !input_.values;
    size_t defined = defined_count();
    // Needs fewer than half of the points defined: 5 of 20 goes on, 10 of 20 stops. Leaving on
    // zero defined points also guarantees that the two searches below find one and stay inside the
    // vector.
    if (!continuous || defined == 0 || 2 * defined >= points_.size()) return;
    uint64_t r = fig_budget_runs_left(budget_);
    if (r < kZoomMinRunsLeft) return;
    size_t first = 0;
    while (!points_[first].defined()) ++first;
    size_t last = points_.size() - 1;
    while (!points_[last].defined()) --last;
    // The stretch reaches one undefined neighbour beyond the defined points on each side, where
    // there is one, because the edge of the solvable range lies somewhere between the two samples.
    double a = points_[first == 0 ? 0 : first - 1].x;
    double b = points_[last + 1 == points_.size() ? last : last + 1].x;
    // Spends about half of the remaining runs: 30 left gives k = 15, 8 left gives k = 8, and 100
    // left is capped at 25.
    size_t k = std::min<size_t>(std::max<uint64_t>(8, r / 2), kZoomMaxSamples);
    std::vector<double> samples;
    // Only the k - 1 inner division points are sampled, since a and b are already points of the
    // first pass. From 2 to 10 with k = 8 this gives 3, 4, up to 9.
    for (size_t i = 1; i < k; ++i) samples.push_back((static_cast<double>(i) * (b - a)) / static_cast<double>(k) + a);
    pass(samples);
  }

  size_t defined_count() const {
    return static_cast<size_t>(
        std::count_if(points_.begin(), points_.end(), [](const auto& p) { return p.defined(); }));
  }

  std::vector<SweepPoint>& points() { return points_; }
  const std::vector<double>& slow() const { return slow_; }

 private:
  // A whole-number input is run at a whole number; its point sits there too.
  double run_value(double x) const {
    // Rounding comes before the duplicate check in visit, so samples such as 2.9 and 3.1 collapse
    // into one run at 3.
    if (input_.integer || input_.text) return static_cast<double>(fig_round_to_i64(x));
    return x;
  }

  void visit(double x) {
    // Exact equality is enough to catch values repeated by rounding or by the zoom pass. Values
    // that hit the limit are remembered too, so they are not tried again.
    bool known = std::any_of(points_.begin(), points_.end(), [&](const auto& p) { return p.x == x; }) ||
                 std::find(slow_.begin(), slow_.end(), x) != slow_.end();
    if (known) return;
    // A sample close to the entered value reuses the outputs in the context and is placed at
    // exactly that value; own_made_ keeps later near samples from adding it twice.
    if (fig_near_value(x, input_.value)) {
      if (!own_made_) add_own_point();
      return;
    }
    // When the budget refuses, the sample is dropped without a trace: it becomes neither an
    // undefined point nor a slow one, so the caption does not count it.
    if (fig_budget_admits(budget_)) evaluate(x);
  }

  SweepPoint point_from(const std::vector<FigureOutput>& outputs, double x) const {
    SweepPoint p;
    p.x = x;
    for (const OutputKey& key : input_.series) p.numbers.push_back(fig_entry_number(outputs, key));
    p.value_label = fig_entry_value_label(outputs, input_.label_output);
    return p;
  }

  void add_own_point() {
    own_made_ = true;
    points_.push_back(point_from(ctx_.outputs, input_.value));
  }

  // A run ends in one of three ways: outputs give a point, a hit limit puts x among the slow
  // values, and anything else gives an undefined point. The last two stay apart because the
  // caption explains them differently.
  void evaluate(double x) {
    auto outputs = fig_budget_outputs(budget_, fig_inputs_with_number(ctx_.inputs, input_, x));
    if (outputs) {
      points_.push_back(point_from(*outputs, x));
      return;
    }
    if (budget_.hit_limit) {
      slow_.push_back(x);
      return;
    }
    SweepPoint none;
    none.x = x;
    // Sized like the series even without an answer, because curves_of indexes numbers by series
    // position for every point.
    none.numbers.resize(input_.series.size());
    points_.push_back(std::move(none));
  }

  void sort_points() {
    std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  }

  const FigureContext& ctx_;
  FigureBudget& budget_;
  const VariedInput& input_;
  std::vector<SweepPoint> points_;
  std::vector<double> slow_;
  bool own_made_ = false;
};

// Labels come in order of first appearance, which is ascending x once the points are sorted.
std::vector<std::string> distinct_labels(const std::vector<SweepPoint>& points) {
  std::vector<std::string> distinct;
  for (const SweepPoint& p : points) {
    if (!p.defined() || !p.value_label) continue;
    if (std::find(distinct.begin(), distinct.end(), *p.value_label) == distinct.end())
      distinct.push_back(*p.value_label);
  }
  return distinct;
}

// Pools the numbers of all series and compares the extremes. With no numbers at all the result is
// flat, so a sweep that yields labels alone draws no curves and depends on shading.
bool is_flat(const std::vector<SweepPoint>& points) {
  std::vector<double> ys;
  for (const SweepPoint& p : points) {
    if (!p.defined()) continue;
    for (const auto& n : p.numbers) {
      if (n) ys.push_back(*n);
    }
  }
  if (ys.empty()) return true;
  auto [mn, mx] = std::minmax_element(ys.begin(), ys.end());
  return fig_values_flat(*mn, *mx);
}

std::vector<ChartSeries> curves_of(const std::vector<SweepPoint>& points, const std::vector<OutputKey>& series) {
  std::vector<ChartSeries> curves;
  for (size_t j = 0; j < series.size(); ++j) {
    ChartSeries curve{fig_entry_label(series[j]), {}};
    size_t present = 0;
    for (const SweepPoint& p : points) {
      const auto& n = p.numbers[j];
      // A missing number stays in the curve as a point flagged absent, with 0 as mere filler, so
      // all curves keep the same x positions.
      curve.points.push_back(SeriesPoint{n.has_value(), p.x, n.value_or(0)});
      present += n.has_value();
    }
    // A curve needs at least two numbers to be kept, so the result can be shorter than the series
    // list and its positions need not match it.
    if (present > 1) curves.push_back(std::move(curve));
  }
  return curves;
}

std::string first_key_unit(const std::vector<FigureOutput>& outputs, const OutputKey& key) {
  const FigureOutput* o = fig_find_output(outputs, key.name);
  return o ? o->unit : "";
}

// The curve count is the number actually drawn. Zero returns before series.front() is read, which
// matters because a figure shaded by labels may have no series.
std::string y_axis_title(const FigureContext& ctx, const VariedInput& input, size_t curves) {
  if (curves == 0) return "";
  const OutputKey& first = input.series.front();
  std::string unit = first_key_unit(ctx.outputs, first);
  if (input.series.size() == 1 || curves == 1) {
    std::string t = fig_axis_title(ctx.outputs, first);
    if (text_length(t) < kShortAxisTitleChars) return t;
    return fig_entry_label(first) + (fig_unit_is_blank(unit) ? "" : " (" + unit + ")");
  }
  if (first.index || fig_unit_is_blank(unit)) return "Value";
  return "Value (" + unit + ")";
}

// The numbers behind the caption. The range lo to hi spans the defined points, whereas remaining
// and slow are counted over the drawn window, which may be wider.
struct Caption {
  std::string subject;  // T of the title, paren suffix stripped
  double lo = 0;
  double hi = 0;
  size_t defined = 0;
  size_t undefined = 0;
  size_t remaining = 0;
  size_t slow = 0;
  std::optional<double> y0;  // set when the point is marked
  std::vector<std::string> shade_labels;
};

std::string caption_text(const FigureContext& ctx, const VariedInput& input, const Caption& c) {
  std::string unit = fig_unit_part(input.unit);
  std::string label = fig_input_label(input);
  std::string text = fig_capitalize(c.subject) + " as " + label + " runs from " + fig_sig4(c.lo) + " to " +
                     fig_sig4(c.hi) + unit + ", every other input as you entered it (" + std::to_string(c.defined) +
                     " solutions).";
  if (c.undefined > 0) {
    text += " Values in this range where the inputs admit no answer (" + std::to_string(c.undefined) + " of " +
            std::to_string(c.remaining) + ") are left out.";
  }
  if (c.slow > 0) {
    text += " " + std::to_string(c.slow) + " value" + (c.slow == 1 ? "" : "s") +
            " that would take too long to compute here " + (c.slow == 1 ? "is" : "are") + " left out.";
  }
  if (c.y0) {
    // Reading series.front() relies on y0 being set only when the series list is not empty, as
    // plot_over_input does.
    text += " Marked: your " + label + " = " + fig_sig4(input.value) + unit + " gives " +
            fig_entry_label(input.series.front()) + " = " + fig_sig4(*c.y0) + ".";
  }
  if (!c.shade_labels.empty()) {
    text += " Shaded by " + fig_lowercase_start(fig_entry_title(ctx.outputs, *input.label_output)) + ": " +
            join_texts(c.shade_labels, ", ") + ".";
  }
  return text;
}

}  // namespace

std::optional<PaintedFigure> plot_over_input(const FigureContext& ctx, FigureBudget& budget, const VariedInput& input,
                                             size_t n) {
  if (input.series.empty() && !input.label_output) return std::nullopt;
  Sweep sweep(ctx, budget, input);
  if (input.probe_outward) {
    sweep.probe_outward(n);
  } else {
    sweep.pass(plot_sample_values(input, std::max<size_t>(n, 3)));
    sweep.zoom();
  }
  // Inputs drawn as dots make do with two defined points; a continuous curve needs three.
  size_t needed = (input.integer || input.step) ? 2 : 3;
  if (sweep.defined_count() < needed) return std::nullopt;

  // Taken before the points are moved out of the sweep further down, since that leaves their
  // labels unspecified.
  std::vector<std::string> labels = distinct_labels(sweep.points());
  // One label would shade everything alike, and more than four are not shaded. A flat sweep is
  // still drawn when this holds.
  bool shading = labels.size() >= 2 && labels.size() <= 4;
  bool flat = is_flat(sweep.points());
  if (flat && !shading) return std::nullopt;

  double v = input.value;
  double lo = INFINITY;
  double hi = -INFINITY;
  for (const SweepPoint& p : sweep.points()) {
    if (!p.defined()) continue;
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  // The window covers the defined points and the entered value. With defined points from 2 to 6
  // and an entered 8, it is 2 to 8: an undefined point at 7 stays, one at 10 goes.
  double x_lo = std::min(lo, v);
  double x_hi = std::max(hi, v);
  std::vector<SweepPoint> points;
  for (SweepPoint& p : sweep.points()) {
    // Moves the kept points out of the sweep, so only its slow list is used from here on.
    if (p.x >= x_lo && p.x <= x_hi) points.push_back(std::move(p));
  }

  SeriesChartSpec chart;
  chart.x_lo = x_lo;
  chart.x_hi = x_hi;
  if (!flat) chart.series = curves_of(points, input.series);
  if (shading) {
    for (const SweepPoint& p : points) chart.bands.push_back(BandSample{p.x, p.value_label});
  }
  chart.x_title = fig_input_axis_title(input);
  chart.y_title = y_axis_title(ctx, input, chart.series.size());
  Caption caption;
  // The marker takes its height from the user's own answer, not from a sampled point; if that
  // answer has no number for the first series, both the marker and its caption sentence are left
  // out.
  if (!flat && !input.series.empty()) caption.y0 = fig_entry_number(ctx.outputs, input.series.front());
  if (caption.y0) {
    chart.marker = SeriesPoint{true, v, *caption.y0};
    chart.marker_text = fig_entry_label(input.series.front()) + " = " + fig_sig4(*caption.y0) + " at " +
                        fig_input_label(input) + " = " + fig_sig4(v);
  }
  chart.note = ctx.answer;
  chart.dots = input.integer || input.step.has_value();
  chart.log_x = input.positive_only;

  std::string subject;
  if (!input.series.empty() && !flat) {
    subject = fig_axis_title(ctx.outputs, input.series.front());
  } else if (input.label_output) {
    subject = fig_entry_title(ctx.outputs, *input.label_output);
  }
  subject = fig_strip_paren_suffix(subject);
  std::string title = fig_capitalize(fig_truncate(subject, kTitleOutputChars)) + " as " +
                      fig_lowercase_start(fig_truncate(input.label, kTitleInputChars)) + " varies";

  caption.subject = subject;
  caption.lo = lo;
  caption.hi = hi;
  caption.remaining = points.size();
  // Each kept point raises exactly one of the two counts, so defined and undefined add up to
  // remaining.
  for (const SweepPoint& p : points) p.defined() ? ++caption.defined : ++caption.undefined;
  // Slow values are held apart from the points, so the window has to be applied to them
  // separately.
  caption.slow = static_cast<size_t>(
      std::count_if(sweep.slow().begin(), sweep.slow().end(), [&](double x) { return x >= x_lo && x <= x_hi; }));
  if (shading) caption.shade_labels = labels;
  return PaintedFigure{std::move(title), plot_series_chart(chart), caption_text(ctx, input, caption)};
}

}  // namespace qo
