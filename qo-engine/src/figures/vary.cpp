// The numbers of a request worth varying: candidates from every input,
// probed with a few recomputations and ranked by how strongly the outputs
// respond.
#include <algorithm>
#include <cmath>

#include "pack/coerce.h"
#include "figures/inputs.h"
#include "figures/logic.h"
#include "figures/sweep.h"
#include "figures/figure_text.h"
#include "qo/figures/planner.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"

namespace qo {

namespace {

// Picks the numbers of a request that are worth sweeping. candidate_list gathers them from the
// inputs by declared type, baseline_of records the answers to compare with, and Prober reruns the
// capability at nearby values until a probe set shows a response. The set that succeeds also
// decides how the number is later swept, through the step and flags stored on the VariedInput.
// Probing draws on the shared budget, so the list is cut first, and with few runs left
// low_budget_pick takes the first candidate unprobed.
constexpr size_t kMaxCandidates = 10;
constexpr size_t kMaxTextCandidates = 8;
constexpr size_t kMaxMeasuredKeys = 12;
constexpr size_t kMaxWatched = 4;
constexpr size_t kMaxVectorEntries = 64;
constexpr size_t kVectorCandidates = 6;
constexpr size_t kMaxMatrixCells = 400;
constexpr size_t kMatrixCandidates = 4;
constexpr size_t kTextNumbersPerInput = 2;
constexpr size_t kMaxDigitRun = 6;
constexpr size_t kMaxTextBytes = 400;
constexpr size_t kTextLabelChars = 24;
constexpr size_t kMaxGraphEdges = 200;
constexpr uint64_t kLowBudgetRuns = 9;
constexpr uint64_t kMinProbeRunsLeft = 3;
// Checked before a probe set starts, not between its points, so a set once begun is finished. The
// outward search is exempt and stops by its own rules.
constexpr size_t kMaxProbeRuns = 14;
constexpr size_t kOutwardAnswers = 8;
constexpr int kOutwardSteps = 40;
// Responses at or below this count as none, both for a single output and for the total score.
constexpr double kSensitive = 1e-9;

bool ends_exact(std::string_view name) { return name.size() >= 6 && name.ends_with("_exact"); }

// Kept apart because they have different priority: numbers come first, then texts and lists, and
// cells only when there are no texts or lists. `nodes` holds no candidates, just names used to
// filter the list.
struct Candidates {
  std::vector<VariedInput> numbers;  // number and integer inputs
  std::vector<VariedInput> texts_and_lists;
  std::vector<VariedInput> cells;
  std::vector<std::string> nodes;
};

VariedInput base_candidate(const NamedInput& input, const InputDecl& decl) {
  VariedInput c;
  c.name = input.name;
  c.label = decl.meaning.empty() ? decl.symbol : decl.meaning;
  return c;
}

void number_candidate(const NamedInput& input, const InputDecl& decl, bool integer, Candidates& out) {
  auto text = fig_value_short_text(input.value);
  if (!text) return;
  auto split = fig_split_number_unit(*text);
  if (!split) return;
  // A whole-number input must carry no unit and be whole; up to 1e15 a double still holds whole
  // numbers exactly, so steps of 1 are not lost.
  if (integer &&
      (!split->unit.empty() || std::fabs(split->number) > 1e15 || split->number != std::trunc(split->number)))
    return;
  VariedInput c = base_candidate(input, decl);
  c.value = split->number;
  c.integer = integer;
  if (!integer) {
    // value_unit keeps the unit as typed, possibly empty, while `unit` falls back to the declared
    // one.
    c.value_unit = split->unit;
    c.unit = split->unit.empty() ? decl.unit : split->unit;
  }
  c.min = decl.min;
  c.max = decl.max;
  out.numbers.push_back(std::move(c));
}

// Runs of 1 to 6 digits that are not part of a decimal number.
void text_candidates(const NamedInput& input, const InputDecl& decl, Candidates& out) {
  auto text = fig_value_short_text(input.value);
  if (!text || text->size() > kMaxTextBytes) return;
  // Digits in an assignment or a formula are part of its logic, so such texts offer no numbers to
  // vary.
  if (fig_parse_assignment(*text) || fig_read_formula(*text)) return;
  const std::string& t = *text;
  size_t found = 0;
  size_t i = 0;
  while (i < t.size() && found < kTextNumbersPerInput) {
    if (!is_ascii_digit(t[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < t.size() && is_ascii_digit(t[i])) ++i;
    bool after_point = start > 0 && t[start - 1] == '.';
    // In 'x7 and 3.14' the 7 qualifies, the 3 is refused here and the 14 by after_point. A full
    // stop that ends a sentence does not count, as no digit follows it.
    bool before_fraction = i + 1 < t.size() && t[i] == '.' && is_ascii_digit(t[i + 1]);
    // i already stands behind the run, so skipping cannot loop, and a skipped run does not use up
    // one of the two places.
    if (i - start > kMaxDigitRun || after_point || before_fraction) continue;
    int64_t number = 0;
    parse_i64_text(t.substr(start, i - start), number);
    VariedInput c = base_candidate(input, decl);
    c.integer = true;
    c.min = 0.0;
    c.value = static_cast<double>(number);
    // The span covers the digits alone, from start up to but not including i; a sign in front
    // stays in the text. The whole text is kept so that a new number can be put in its place.
    c.text = TextSpan{t, start, i};
    c.label = "the number " + i64_to_text(number) + " in " + input.name + " (" + fig_truncate(t, kTextLabelChars) + ")";
    out.texts_and_lists.push_back(std::move(c));
    ++found;
  }
}

void vector_candidates(const NamedInput& input, const InputDecl& decl, Candidates& out) {
  auto coerced = coerce_input(decl.spec, input.value);
  if (!coerced) return;
  const auto* list = std::get_if<std::vector<double>>(&*coerced);
  if (!list || list->empty() || list->size() > kMaxVectorEntries) return;
  // Only the first six entries become candidates, but each carries the whole list, since a rerun
  // needs the other entries too.
  for (size_t k = 0; k < list->size() && k < kVectorCandidates; ++k) {
    VariedInput c = base_candidate(input, decl);
    c.label = c.label + ", entry " + std::to_string(k + 1);
    c.element = true;
    c.index = k;
    c.value = (*list)[k];
    c.elements = *list;
    c.unit = decl.unit;
    out.texts_and_lists.push_back(std::move(c));
  }
}

void matrix_candidates(const NamedInput& input, const InputDecl& decl, Candidates& out) {
  auto coerced = coerce_input(decl.spec, input.value);
  if (!coerced) return;
  const auto* rows = std::get_if<std::vector<std::vector<double>>>(&*coerced);
  if (!rows || rows->empty() || rows->front().empty()) return;
  size_t columns = rows->front().size();
  if (rows->size() * columns > kMaxMatrixCells) return;
  std::vector<double> cells;
  // Flattens row by row, so cell k lies in row k / columns and column k % columns. With 3 columns,
  // k = 3 is labelled row 2 column 1.
  for (const auto& row : *rows) cells.insert(cells.end(), row.begin(), row.end());
  for (size_t k = 0; k < cells.size() && k < kMatrixCandidates; ++k) {
    VariedInput c = base_candidate(input, decl);
    c.label = c.label + ", row " + std::to_string(k / columns + 1) + " column " + std::to_string(k % columns + 1);
    c.element = true;
    c.index = k;
    c.columns = columns;
    c.value = cells[k];
    c.elements = cells;
    c.unit = decl.unit;
    out.cells.push_back(std::move(c));
  }
}

void add_node(std::vector<std::string>& nodes, const std::string& name) {
  if (std::find(nodes.begin(), nodes.end(), name) == nodes.end()) nodes.push_back(name);
}

void edge_nodes(const NamedInput& input, const InputDecl& decl, Candidates& out) {
  auto coerced = coerce_input(decl.spec, input.value);
  if (!coerced) return;
  const auto* edges = std::get_if<std::vector<InputEdge>>(&*coerced);
  if (!edges) return;
  for (size_t i = 0; i < edges->size() && i < kMaxGraphEdges; ++i) {
    add_node(out.nodes, (*edges)[i].u);
    add_node(out.nodes, (*edges)[i].v);
  }
}

Candidates collect_candidates(const FigureContext& ctx) {
  Candidates out;
  for (const NamedInput& input : ctx.inputs) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    if (!decl) continue;
    const std::string& type = decl->type;
    if (type == "number") number_candidate(input, *decl, false, out);
    if (type == "integer") number_candidate(input, *decl, true, out);
    if (type == "text") text_candidates(input, *decl, out);
    if (type == "vector") vector_candidates(input, *decl, out);
    if (type == "matrix") matrix_candidates(input, *decl, out);
    if (type == "edges") edge_nodes(input, *decl, out);
  }
  return out;
}

// At most ten candidates, in order of priority. The filter on graph nodes comes after the cut, so
// what it removes is not replaced.
std::vector<VariedInput> candidate_list(const FigureContext& ctx) {
  Candidates c = collect_candidates(ctx);
  std::vector<VariedInput> list = std::move(c.numbers);
  if (list.size() < kMaxCandidates) {
    // With 3 numbers and 12 texts and lists, min(10 - 3, 8) = 7 of them are added. With no numbers
    // at all, 8 are.
    size_t take = std::min(kMaxCandidates - list.size(), kMaxTextCandidates);
    take = std::min(take, c.texts_and_lists.size());
    // take is 0 here only if there are no texts or lists, as the list still has room; the matrix
    // cells then stand in.
    std::vector<VariedInput>& second = take > 0 ? c.texts_and_lists : c.cells;
    if (take == 0) take = second.size();
    list.insert(list.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.begin() + take));
  }
  if (list.size() > kMaxCandidates) list.resize(kMaxCandidates);
  if (!c.nodes.empty()) {
    std::erase_if(list, [&](const VariedInput& v) { return !fig_keep_varied_input(c.nodes, ctx.input_specs, v); });
  }
  return list;
}

// What probing compares against: the base numbers of the measured outputs
// and the base labels of the watched ones.
struct Baseline {
  // `numbers` is parallel to `keys` and `labels` to `watched`; the probe loops use one index for
  // both.
  std::vector<OutputKey> keys;
  std::vector<std::optional<double>> numbers;
  std::vector<std::string> watched;
  std::vector<std::optional<std::string>> labels;
};

Baseline baseline_of(const FigureContext& ctx) {
  Baseline b;
  // A series of indexed entries is measured as it stands. Otherwise up to twelve outputs with a
  // numeric value are measured.
  if (!ctx.series.empty() && ctx.series.front().index) {
    b.keys = ctx.series;
  } else {
    for (const FigureOutput& o : ctx.outputs) {
      if (b.keys.size() < kMaxMeasuredKeys && fig_number_of(o.value)) b.keys.push_back({o.name, {}});
    }
  }
  for (const OutputKey& k : b.keys) b.numbers.push_back(fig_entry_number(ctx.outputs, k));
  // The headline goes in first, whatever its name, so that it wins when several labels change.
  if (ctx.headline) b.watched.push_back(*ctx.headline);
  for (const FigureOutput& o : ctx.outputs) {
    if (b.watched.size() >= kMaxWatched) break;
    bool listed = std::find(b.watched.begin(), b.watched.end(), o.name) != b.watched.end();
    if (!listed && !ends_exact(o.name) && fig_value_label(o.value)) b.watched.push_back(o.name);
  }
  for (const std::string& name : b.watched) b.labels.push_back(fig_entry_value_label(ctx.outputs, name));
  return b;
}

enum class ProbeKind { Plain, Symmetric, Logarithmic, Outward };

struct ProbeSet {
  std::optional<double> step;
  std::vector<double> points;
  ProbeKind kind = ProbeKind::Plain;
};

// Sets are ordered so that the first one to show a response wins, and its kind then shapes the
// sweep. Moving a set therefore changes the figures, not just the cost.
std::vector<ProbeSet> probe_sets(const VariedInput& c) {
  double v = c.value;
  std::vector<ProbeSet> sets;
  auto plain = [&](double a, double b) { sets.push_back({std::nullopt, {a, b}, ProbeKind::Plain}); };
  if (c.integer) {
    // For 20 this gives w = 8 and the pair 12 and 28, followed by 19 and 21, 18 and 22 and so on.
    // Points outside the input's range are skipped later, in run_set.
    double w = std::max(std::round(0.4 * std::fabs(v)), 1.0);
    for (double d : {w, 1.0, 2.0, 3.0, 4.0, 6.0}) plain(v - d, v + d);
    bool whole_input = !c.element && !c.text;
    if (whole_input && std::fabs(v) >= 10) {
      ProbeSet outward{std::nullopt, {}, ProbeKind::Outward};
      // Alternates below and above at growing distance: 29, 31, 28, 32, ... around 30. run_outward
      // stops long before the end if enough of these values are answered.
      for (int k = 1; k <= kOutwardSteps; ++k) {
        outward.points.push_back(v - k);
        outward.points.push_back(v + k);
      }
      sets.push_back(std::move(outward));
    }
    return sets;
  }
  if (v != 0) {
    plain(0.6 * v, 1.4 * v);
    plain(0.9 * v, 1.1 * v);
    plain(0.99 * v, 1.01 * v);
  } else {
    plain(-0.5, 0.5);
    plain(-0.05, 0.05);
  }
  // For small multiples of one half, such as 2.5, tries 2 and 3, then 1.5 and 3.5, and records the
  // step so that the sweep can keep to it.
  if (std::fabs(v) <= 50 && 2 * v == std::trunc(2 * v) && !c.element && !c.text) {
    sets.push_back({0.5, {v - 0.5, v + 0.5}, ProbeKind::Plain});
    sets.push_back({1.0, {v - 1, v + 1}, ProbeKind::Plain});
  }
  // Reaches across zero: 4 is probed at -4 and 12, -4 at -12 and 4, and 0 at -3 and 3.
  double d = v == 0 ? 3 : 2 * std::fabs(v);
  sets.push_back({std::nullopt, {v - d, v + d}, ProbeKind::Symmetric});
  bool matrix_cell = c.element && c.columns;
  // Dividing and multiplying needs a positive value; 30 is probed at 3, 300, 10 and 90.
  if (v > 0 && !c.text && !matrix_cell)
    sets.push_back({std::nullopt, {v / 10, 10 * v, v / 3, 3 * v}, ProbeKind::Logarithmic});
  return sets;
}

struct ProbeResult {
  std::vector<double> sens;         // per measured key; -1 when no pair was comparable
  std::vector<bool> label_changed;  // per watched output
  size_t answered = 0;
};

// Holds references to the context, budget and baseline, so all three must outlive it. Runs spent
// on one candidate are gone for the next.
class Prober {
 public:
  Prober(const FigureContext& ctx, FigureBudget& budget, const Baseline& base)
      : ctx_(ctx), budget_(budget), base_(base) {}

  // The accepted candidate with its score, or none when it is dropped.
  std::optional<std::pair<VariedInput, double>> probe(VariedInput c) {
    auto [lo, hi] = plot_input_range(c);
    size_t runs = 0;
    for (const ProbeSet& set : probe_sets(c)) {
      bool outward = set.kind == ProbeKind::Outward;
      // Drops the candidate altogether, even if later sets remain, so that a few runs are left
      // over.
      if (fig_budget_runs_left(budget_) < kMinProbeRunsLeft || (runs >= kMaxProbeRuns && !outward)) return std::nullopt;
      ProbeResult r = outward ? run_outward(c, set, runs) : run_set(c, set, lo, hi, runs);
      if (r.answered == 0) continue;
      double score = score_of(r);
      // c is moved from here, which is sound because the function returns at once.
      if (score > kSensitive) return std::pair{accept(std::move(c), set, r), score};
    }
    return std::nullopt;
  }

 private:
  ProbeResult empty_result() const {
    return ProbeResult{std::vector<double>(base_.keys.size(), -1), std::vector<bool>(base_.watched.size(), false), 0};
  }

  void run_point(const VariedInput& c, double x, ProbeResult& r, size_t& runs) {
    // Counted before the outcome is known: a failed run costs as much as an answered one.
    ++runs;
    auto outputs = fig_budget_outputs(budget_, fig_inputs_with_number(ctx_.inputs, c, x));
    if (!outputs) return;
    ++r.answered;
    for (size_t j = 0; j < base_.keys.size(); ++j) {
      auto y = fig_entry_number(*outputs, base_.keys[j]);
      const auto& y0 = base_.numbers[j];
      if (!y || !y0) continue;
      // A relative change between 0 and 1: from 10 to 15 it is 5 / 25 = 0.2, and a change of sign
      // gives 1. The tiny term avoids 0 / 0 when both values are zero.
      double q = std::fabs(*y - *y0) / (std::fabs(*y) + std::fabs(*y0) + 1e-300);
      if (!std::isnan(q)) r.sens[j] = std::max(r.sens[j], q);
    }
    for (size_t w = 0; w < base_.watched.size(); ++w) {
      // Compares optionals, so a label that appears or vanishes counts as a change as well.
      if (fig_entry_value_label(*outputs, base_.watched[w]) != base_.labels[w]) r.label_changed[w] = true;
    }
  }

  ProbeResult run_set(const VariedInput& c, const ProbeSet& set, double lo, double hi, size_t& runs) {
    ProbeResult r = empty_result();
    for (double x : set.points) {
      // Applies to whole numbers only; other inputs are probed at the points as given, even
      // outside lo and hi.
      if (c.integer && !(lo <= x && x <= hi && x != c.value)) continue;
      run_point(c, x, r, runs);
    }
    return r;
  }

  ProbeResult run_outward(const VariedInput& c, const ProbeSet& set, size_t& runs) {
    ProbeResult r = empty_result();
    for (double x : set.points) {
      // Looks for eight answers, not eight attempts, so values that the capability rejects are
      // passed over. The budget is checked at every point because this set can hold 80.
      if (r.answered >= kOutwardAnswers || fig_budget_runs_left(budget_) < kMinProbeRunsLeft) break;
      if ((c.min && x < *c.min) || (c.max && x > *c.max)) continue;
      run_point(c, x, r, runs);
    }
    return r;
  }

  static double score_of(const ProbeResult& r) {
    double score = 0;
    for (double s : r.sens) score = std::max(score, s);
    bool changed = std::any_of(r.label_changed.begin(), r.label_changed.end(), [](bool b) { return b; });
    // A numeric response is at most 1, so a changed label lifts the score to 1 or more and ranks
    // at least level with any purely numeric response.
    return score + (changed ? 1.0 : 0.0);
  }

  std::vector<OutputKey> series_of(const ProbeResult& r) const {
    const auto& series = ctx_.series;
    if (!series.empty()) {
      // An indexed series is kept even if it did not respond.
      if (series.front().index) return series;
      std::string first = fig_entry_label(series.front());
      for (size_t j = 0; j < base_.keys.size(); ++j) {
        if (fig_entry_label(base_.keys[j]) != first) continue;
        // The requested series stays if its first entry responded; otherwise the search below
        // takes the most sensitive output.
        if (r.sens[j] > kSensitive) return series;
        break;
      }
    }
    std::optional<size_t> best;
    for (size_t j = 0; j < base_.keys.size(); ++j) {
      // With >= the later of two equally sensitive outputs is taken. If only a label changed, none
      // qualifies and the series is left empty.
      if (r.sens[j] > kSensitive && (!best || r.sens[j] >= r.sens[*best])) best = j;
    }
    if (best) return {base_.keys[*best]};
    return {};
  }

  VariedInput accept(VariedInput c, const ProbeSet& set, const ProbeResult& r) const {
    c.step = set.step;
    c.symmetric = set.kind == ProbeKind::Symmetric;
    c.positive_only = set.kind == ProbeKind::Logarithmic;
    c.probe_outward = set.kind == ProbeKind::Outward;
    c.series = series_of(r);
    c.label_output = ctx_.headline;
    // Takes the first watched output whose label changed; if none did, the headline set above
    // stands.
    for (size_t w = 0; w < base_.watched.size(); ++w) {
      if (r.label_changed[w]) {
        c.label_output = base_.watched[w];
        break;
      }
    }
    return c;
  }

  const FigureContext& ctx_;
  FigureBudget& budget_;
  const Baseline& base_;
};

// With at most 9 runs left the first candidate is taken unprobed, with a
// few explicit samples when even a short sweep will not fit.
std::vector<VariedInput> low_budget_pick(const FigureContext& ctx, VariedInput c, uint64_t runs_left) {
  c.series = ctx.series;
  c.label_output = ctx.headline;
  bool whole = !c.element && !c.text;
  if (c.integer && whole && c.value >= 16 && runs_left <= 2) {
    double lower = c.min.value_or(0);
    std::vector<double> values;
    // Halves first, then quarters and finer. For 20 the values are 10, 5, 15, 3, 8, 1 and 18; the
    // last fraction rounds to 1 again and is dropped as a repeat.
    for (double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
      double x = std::round(f * c.value);
      if (lower <= x && x < c.value && std::find(values.begin(), values.end(), x) == values.end()) values.push_back(x);
    }
    c.values = std::move(values);
    c.positive_only = true;
  } else if (!c.integer && c.value != 0 && runs_left <= 5) {
    // One value on each side of the entered one: 10 gives 7 and 13.
    c.values = std::vector<double>{0.7 * c.value, 1.3 * c.value};
  }
  return {std::move(c)};
}

}  // namespace

std::vector<VariedInput> fig_varied_inputs(const FigureContext& ctx, FigureBudget& budget) {
  std::vector<VariedInput> list = candidate_list(ctx);
  // Allows one candidate per ten runs left, but at least one: 45 runs allow 4. This only shortens
  // the list.
  list.resize(std::min<size_t>(list.size(), std::max<uint64_t>(fig_budget_runs_left(budget) / 10, 1)));
  if (list.empty()) return {};
  uint64_t runs_left = fig_budget_runs_left(budget);
  if (runs_left <= kLowBudgetRuns) return low_budget_pick(ctx, std::move(list.front()), runs_left);
  Baseline base = baseline_of(ctx);
  Prober prober(ctx, budget, base);
  std::vector<std::pair<VariedInput, double>> accepted;
  for (VariedInput& c : list) {
    if (fig_budget_runs_left(budget) < kMinProbeRunsLeft) break;
    if (auto a = prober.probe(std::move(c))) accepted.push_back(std::move(*a));
  }
  // Strongest response first; being stable, the sort leaves candidates with equal scores in the
  // order of candidate_list.
  std::stable_sort(accepted.begin(), accepted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<VariedInput> out;
  for (auto& a : accepted) out.push_back(std::move(a.first));
  return out;
}

}  // namespace qo
