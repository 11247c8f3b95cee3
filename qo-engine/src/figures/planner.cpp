// The figure planner: request reading, the run memo, the working record and
// the fixed order in which figure kinds are tried.
#include "qo/figures/planner.h"

#include <algorithm>
#include <cmath>

#include "figures/entries.h"
#include "figures/genotype.h"
#include "figures/grid.h"
#include "figures/inputs.h"
#include "figures/letter_shift.h"
#include "figures/network.h"
#include "figures/paint.h"
#include "figures/points.h"
#include "figures/prefix_plot.h"
#include "figures/roots.h"
#include "figures/figure_text.h"
#include "figures/truth_table.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Entries past this count are dropped without an error, for both accepted shapes of the inputs
// field.
constexpr size_t kMaxRequestInputs = 64;
constexpr size_t kSuffixInputs = 8;
constexpr size_t kSuffixValueChars = 28;
constexpr size_t kMaxSeries = 3;
// Largest ratio of magnitudes at which two outputs still share one y axis; beyond it the smaller
// curve would look flat.
constexpr double kSeriesRatio = 30;
constexpr size_t kMaxListSeries = 4;
constexpr size_t kMaxListOutput = 6;
constexpr size_t kAnswerChars = 64;
constexpr size_t kMainEquationChars = 34;
constexpr size_t kJoinedEquationChars = 55;
constexpr size_t kJoinedNumberChars = 61;

struct RunMemo {
  // Text made by request_json_text. Storing and looking up both go through that function, so two
  // requests match when their texts are equal.
  std::string request;
  Outcome outcome;
  uint64_t steps = 0;
};

// One slot per thread: a run remembered on one thread is not found from another, and each new
// solved run replaces the one before.
thread_local std::optional<RunMemo> run_memo;

// ---------------------------------------------------------------------------
// Reading the request

std::vector<NamedInput> request_inputs(const Json* inputs) {
  // Accepts an object of name to value, or an array of [name, value] pairs. Missing inputs or any
  // other JSON type give an empty list.
  std::vector<NamedInput> out;
  if (!inputs) return out;
  if (inputs->is_object()) {
    for (const auto& [name, value] : inputs->members()) {
      if (out.size() == kMaxRequestInputs) break;
      out.push_back({name, json_to_input(value)});
    }
    return out;
  }
  if (!inputs->is_array()) return out;
  for (const Json& pair : inputs->items()) {
    if (out.size() == kMaxRequestInputs) break;
    const std::vector<Json> empty;
    const std::vector<Json>& parts = pair.is_array() ? pair.items() : empty;
    // A malformed pair is kept, not skipped: an element that is no array, or whose first part is
    // no string, gets an empty name, and a missing second part becomes null. The inputs after it
    // therefore keep their positions.
    std::string name = !parts.empty() && parts[0].is_string() ? parts[0].text() : "";
    Json value = parts.size() > 1 ? parts[1] : Json::null();
    out.push_back({std::move(name), json_to_input(value)});
  }
  return out;
}

// The run cap: an unsigned whole number ("+" allowed), clamped to 1..400;
// anything else is the full budget.
uint64_t request_budget(const Json* budget) {
  if (!budget || !budget->is_number()) return kFigureMaxRuns;
  std::string_view text = budget->text();
  if (text.starts_with("+")) text.remove_prefix(1);
  // A sign other than the leading plus, a decimal point or an exponent is not a digit, so "-3",
  // "2.5" and "1e2" all fall back to the full budget.
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_ascii_digit)) return kFigureMaxRuns;
  uint64_t n = 0;
  for (char c : text) {
    // Tested before the multiplication: as long as n passes, n * 10 + 9 still fits in 64 bits, so
    // the sum below cannot wrap round to a small budget.
    if (n > (UINT64_MAX - 9) / 10) return kFigureMaxRuns;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return std::clamp<uint64_t>(n, 1, kFigureMaxRuns);
}

// Returns no time limit unless the field is a finite number above zero, so zero and negative
// values mean the same as leaving it out.
std::optional<double> request_ms(const Json* ms) {
  double x = 0;
  if (!ms || !ms->is_number() || !ms->number_as_f64(x) || !std::isfinite(x) || !(x > 0)) return std::nullopt;
  return x;
}

// Keeps the planner's order; an empty list is written as an empty array.
std::string figures_json(const std::vector<Figure>& figures) {
  Json list = Json::array();
  for (const Figure& f : figures) {
    list.push(Json::object({{"slug", Json::string(f.slug)},
                            {"title", Json::string(f.title)},
                            {"svg", Json::string(f.svg)},
                            {"caption", Json::string(f.caption)}}));
  }
  return json_write(list);
}

// ---------------------------------------------------------------------------
// The working record

std::vector<InputDecl> input_decls(const Pack& pack, const Procedure* procedure) {
  std::vector<InputDecl> out;
  // Without a procedure there are no declarations, and the context is still built from the outcome
  // alone.
  if (!procedure) return out;
  for (const InputSpec& spec : procedure->inputs) {
    InputDecl d;
    if (spec.min) d.min = spec.min->value;
    if (spec.max) d.max = spec.max->value;
    d.spec = spec;
    d.symbol = spec.symbol;
    d.meaning = spec.meaning;
    // The type has to be settled before the choices below, which test it.
    d.type = spec.type.empty() ? "number" : spec.type;
    d.unit = kind_unit_text(pack, spec.kind);
    // A boolean input always offers true and false, whatever choices its spec lists.
    d.choices = d.type == "boolean" ? std::vector<std::string>{"true", "false"} : spec.choices;
    out.push_back(std::move(d));
  }
  return out;
}

// Picks the first output, in outcome order, whose value has a label, passing over names that end
// in "_exact" or contain "form" anywhere. Returns nothing when no output qualifies.
std::optional<std::string> headline_of(const std::vector<FigureOutput>& outputs) {
  for (const FigureOutput& o : outputs) {
    bool exact = o.name.size() >= 6 && o.name.ends_with("_exact");
    if (fig_value_label(o.value) && !exact && o.name.find("form") == std::string::npos) return o.name;
  }
  return std::nullopt;
}

bool within_series_ratio(double a, double b) {
  a = std::fabs(a);
  b = std::fabs(b);
  return a > 0 && b > 0 && std::max(a / b, b / a) <= kSeriesRatio;
}

// Used when no output is a single number. The primary output is looked at first, then the others
// in their order, and the first list of one to six numbers wins. A list of six yields keys for
// elements 0 to 3 only; a longer list is passed over whole.
std::vector<OutputKey> list_series(const std::vector<FigureOutput>& outputs, const std::string& primary) {
  std::vector<const FigureOutput*> order;
  for (const FigureOutput& o : outputs) {
    if (o.name == primary) order.push_back(&o);
  }
  for (const FigureOutput& o : outputs) {
    if (o.name != primary) order.push_back(&o);
  }
  for (const FigureOutput* o : order) {
    if (!o->value.is_array()) continue;
    size_t n = o->value.items().size();
    if (n == 0 || n > kMaxListOutput || !fig_numbers_of(o->value.items())) continue;
    std::vector<OutputKey> keys;
    for (size_t i = 0; i < std::min(n, kMaxListSeries); ++i) keys.push_back({o->name, i});
    return keys;
  }
  return {};
}

// The main numeric output, then outputs of the same unit and a comparable
// size, so that their curves share one y axis.
std::vector<OutputKey> series_of(const std::vector<FigureOutput>& outputs, const std::string& primary) {
  const FigureOutput* main = nullptr;
  for (const FigureOutput& o : outputs) {
    if (!fig_number_of(o.value)) continue;
    // The first numeric output is only a stand-by: the loop goes on, and the primary output
    // replaces it if that is numeric too.
    if (!main) main = &o;
    if (o.name == primary) {
      main = &o;
      break;
    }
  }
  if (!main) return list_series(outputs, primary);
  std::vector<OutputKey> series = {{main->name, {}}};
  // With a blank unit nothing shows that another output measures the same thing, so the main one
  // is plotted alone.
  if (fig_unit_is_blank(main->unit)) return series;
  double a = *fig_number_of(main->value);
  for (const FigureOutput& o : outputs) {
    if (series.size() >= kMaxSeries) break;
    auto b = fig_number_of(o.value);
    // Each candidate is compared with the main output, not with the others. With a main value of
    // 10, both 1 and 200 pass, although they differ by a factor of 200 from each other.
    if (!b || o.name == main->name || o.unit != main->unit || !within_series_ratio(a, *b)) continue;
    series.push_back({o.name, {}});
  }
  return series;
}

size_t chars(const std::string& s) { return text_length(s); }

// Skips by name, then takes the first output that can be written as an equation, which need not be
// numeric.
std::optional<std::string> first_other_equation(const std::vector<FigureOutput>& outputs, const std::string& name) {
  for (const FigureOutput& o : outputs) {
    if (o.name == name) continue;
    if (auto eq = fig_entry_equation(o)) return eq;
  }
  return std::nullopt;
}

std::string joined_with_equation(const std::vector<FigureOutput>& outputs, const FigureOutput& a,
                                 const std::string& main) {
  auto other = first_other_equation(outputs, a.name);
  // Both limits leave room for the separator: at most 55 characters of equations plus 3 for ";  "
  // make 58, which stays under the 64 that answer_of truncates to.
  if (!other || chars(main) > kMainEquationChars || chars(main) + chars(*other) > kJoinedEquationChars) return main;
  return main + ";  " + *other;
}

// Chooses the primary output if it has an equation, then the output behind the first series, then
// simply the first output. The last step needs a non-empty list, which fig_context_of checks
// before asking for an answer.
const FigureOutput* answer_output(const FigureContext& ctx) {
  for (const FigureOutput& o : ctx.outputs) {
    if (o.name == ctx.primary && fig_entry_equation(o)) return &o;
  }
  // A key with an index means one element of a list, not a whole output, so it is not used here.
  if (!ctx.series.empty() && !ctx.series.front().index) {
    if (const FigureOutput* o = fig_find_output(ctx.outputs, ctx.series.front().name)) return o;
  }
  return &ctx.outputs.front();
}

// A numeric answer may be joined by another equation. For any other answer the first numeric
// output is looked up, so that a number appears beside it; if that has no equation, the numeric
// case's joining rule applies.
std::string answer_of(const FigureContext& ctx) {
  const FigureOutput& a = *answer_output(ctx);
  std::string main = fig_entry_equation(a).value_or("");
  if (fig_number_of(a.value)) return fig_truncate(joined_with_equation(ctx.outputs, a, main), kAnswerChars);
  for (const FigureOutput& o : ctx.outputs) {
    if (o.name == a.name || !fig_number_of(o.value)) continue;
    auto eq = fig_entry_equation(o);
    if (!eq) break;
    // Up to 60 characters plus the 3 of the separator fit into 64, so the answer goes first. When
    // they might not fit, the number is put in front, so that truncation cuts the end of the
    // answer instead.
    std::string joined = chars(main) + chars(*eq) < kJoinedNumberChars ? main + ";  " + *eq : *eq + ";  " + main;
    return fig_truncate(joined, kAnswerChars);
  }
  return fig_truncate(joined_with_equation(ctx.outputs, a, main), kAnswerChars);
}

// Lists the first eight inputs, in the request's order, and leaves out the rest without a mark. A
// value with no short text is shown as "(list)". The text opens with a space so that it can follow
// a caption directly.
std::string caption_suffix(const std::vector<NamedInput>& inputs) {
  std::vector<std::string> parts;
  for (size_t i = 0; i < inputs.size() && i < kSuffixInputs; ++i) {
    std::string value = fig_value_short_text(inputs[i].value).value_or("(list)");
    parts.push_back(inputs[i].name + " = " + fig_truncate(value, kSuffixValueChars));
  }
  if (parts.empty()) return "";
  return " Your inputs: " + join_texts(parts, ", ") + ".";
}

// ---------------------------------------------------------------------------
// The order of figure kinds

uint64_t first_plot_samples(uint64_t r) {
  // About two fifths of the runs left, but at least 9 while that many remain, and at most 41. So
  // 400 runs give 41 samples, 50 give 20, 12 give 9 and 5 give 5; the result never exceeds r.
  return std::min<uint64_t>(std::max<uint64_t>(std::min<uint64_t>(r, 9), r * 2 / 5), 41);
}

// Zero when a further line plot is not worth drawing.
uint64_t further_plot_samples(uint64_t r) {
  // Takes three fifths, a larger share than the first plot, since fewer figures follow: 400 runs
  // give 29 after the cap, 20 give 12, and 4 give 0.
  uint64_t n = std::max<uint64_t>(std::min<uint64_t>(r, 9), r * 3 / 5);
  return n < 5 ? 0 : std::min<uint64_t>(n, 29);
}

// Tries the painters in a fixed order, and since they draw on one shared budget, moving a step
// changes how many runs later steps have. The budget is held by reference and must outlive the
// plan.
class Plan {
 public:
  Plan(FigureContext ctx, FigureBudget& budget, std::string suffix, std::string key)
      : ctx_(std::move(ctx)), budget_(budget), suffix_(std::move(suffix)), key_(std::move(key)) {}

  std::vector<Figure> run() {
    std::vector<VariedInput> varied = fig_varied_inputs(ctx_, budget_);
    // Emptying the list switches off what varies an input: no line plot, no grid, and a null input
    // for the complex roots. Painters that read only the context still go ahead.
    if (!fig_budget_admits(budget_)) varied.clear();
    size_t drawn = first_line_plot(varied);
    push(plot_choice_bars(ctx_, budget_));
    push(plot_truth_table(budget_, ctx_));
    for (PaintedFigure& figure : plot_genotypes(budget_, ctx_)) push(std::move(figure));
    further_kinds(varied);
    two_input_grid(varied);
    // The explicit move is needed because a member is not moved on return by itself. It leaves the
    // plan without its figures, so run can be called only once.
    if (figures_.size() >= 3) return std::move(figures_);
    further_line_plots(varied, drawn);
    if (figures_.size() >= 2) return std::move(figures_);
    prefix_figure();
    fallbacks();
    return std::move(figures_);
  }

 private:
  bool push(std::optional<PaintedFigure> painted) {
    // Read before painted is moved from. The result says whether the painter produced a drawing,
    // which is what callers count.
    bool made = painted.has_value();
    svg_push_figure(suffix_, key_, figures_, std::move(painted));
    return made;
  }

  // The number of varied inputs the first line plot used (0 or 1).
  size_t first_line_plot(const std::vector<VariedInput>& varied) {
    if (varied.empty()) return 0;
    uint64_t n = first_plot_samples(fig_budget_runs_left(budget_));
    // Returning 0 after a failed attempt makes further_line_plots start again at the first input,
    // with its own sample count, rather than skip it.
    return push(plot_over_input(ctx_, budget_, varied[0], n)) ? 1 : 0;
  }

  // Of the kinds that read the answer's shapes, the first two that apply.
  void further_kinds(const std::vector<VariedInput>& varied) {
    // The order of this list is the priority. All seven are built before any is pushed, so the
    // budget is already handed to the roots painter even if its figure comes too late to be used.
    std::vector<std::optional<PaintedFigure>> made;
    made.push_back(plot_network(ctx_));
    made.push_back(plot_points(ctx_));
    made.push_back(plot_complex_roots(ctx_, budget_, varied.empty() ? nullptr : &varied[0]));
    made.push_back(plot_entries(ctx_));
    made.push_back(plot_matrix_heat_map(ctx_));
    made.push_back(plot_value_bars(ctx_, 2));
    made.push_back(plot_letter_shift(ctx_));
    size_t pushed = 0;
    for (auto& figure : made) {
      if (pushed == 2) break;
      if (figure) pushed += push(std::move(figure)) ? 1 : 0;
    }
  }

  // Only over two whole numeric inputs, and only when the first one's answer
  // has a short label to map.
  void two_input_grid(const std::vector<VariedInput>& varied) {
    if (varied.size() < 2 || figures_.size() >= kMaxFigures) return;
    const VariedInput& first = varied[0];
    const VariedInput& second = varied[1];
    if (first.element || second.element || first.text || second.text || !first.label_output) return;
    push(plot_two_input_grid(budget_, ctx_, first, second));
  }

  void further_line_plots(const std::vector<VariedInput>& varied, size_t drawn) {
    size_t next = drawn;
    for (int attempt = 0; attempt < 2 && next < varied.size() && figures_.size() <= 2; ++attempt, ++next) {
      // Worked out anew for each attempt, because a failed plot may have spent runs. At most two
      // inputs are tried, and the first success ends the search.
      uint64_t n = further_plot_samples(fig_budget_runs_left(budget_));
      if (n == 0) return;
      if (push(plot_over_input(ctx_, budget_, varied[next], n))) return;
    }
  }

  // Over growing prefixes of the first one or two words read.
  void prefix_figure() {
    if (ctx_.series.empty() || ctx_.series.front().index) return;
    const OutputKey& key = ctx_.series.front();
    // The walk carries the position from one call to the next, so the two calls must share it and
    // stay in this order; a fresh walk would find the first word again.
    TextInputWalk walk{&ctx_, 0, 2};
    auto first = fig_next_text_input(walk);
    if (!first) return;
    std::string y_title = fig_axis_title(ctx_.outputs, key);
    auto second = fig_next_text_input(walk);
    if (!second) {
      push(plot_prefix_series(budget_, ctx_, key, y_title, *first));
      return;
    }
    push(plot_prefix_table(budget_, ctx_, key, y_title, *first, *second));
  }

  void fallbacks() {
    // Each line tests the list again after the push before it, so the last two steps run only
    // while there is still no figure at all.
    if (figures_.size() < 2) push(plot_answers(ctx_, 2));
    if (figures_.empty()) push(plot_value_bars(ctx_, 1));
    if (figures_.empty()) push(plot_answers(ctx_, 1));
  }

  FigureContext ctx_;
  FigureBudget& budget_;
  std::string suffix_;
  std::string key_;
  std::vector<Figure> figures_;
};

}  // namespace

// The order of assignments matters: the series need the outputs and the primary name, and the
// answer needs all three. Without a procedure for the key, the primary name comes from what the
// outcome solved for.
FigureContext fig_context_of(const Pack& pack, std::string_view key, const Outcome& base,
                             const std::vector<NamedInput>& inputs) {
  FigureContext ctx;
  const Procedure* procedure = pack_find_procedure(pack.procedures, key);
  ctx.primary = procedure ? procedure->primary : base.solved_for.value_or("");
  ctx.outputs = fig_outputs_of(pack, key, base);
  ctx.series = series_of(ctx.outputs, ctx.primary);
  ctx.input_specs = input_decls(pack, procedure);
  ctx.headline = headline_of(ctx.outputs);
  ctx.inputs = inputs;
  if (!ctx.outputs.empty()) ctx.answer = answer_of(ctx);
  return ctx;
}

// Never fails: a field that is missing or has the wrong type is replaced by an empty value, the
// full budget or no time limit.
FigurePlanRequest fig_read_request(const Json& request) {
  FigurePlanRequest plan;
  const Json* key = request.find("key");
  plan.key = key && key->is_string() ? key->text() : "";
  plan.inputs = request_inputs(request.find("inputs"));
  const Json* target = request.find("target");
  if (target && target->is_string()) plan.target = target->text();
  plan.max_runs = request_budget(request.find("budget"));
  plan.ms = request_ms(request.find("ms"));
  return plan;
}

std::vector<Figure> fig_plan_figures(const Pack& pack, const FigurePlanRequest& request,
                                     const std::optional<RememberedRun>& remembered, FigureClock clock) {
  FigureBudget budget = fig_budget_start(pack, request.key, request.target, request.max_runs, request.ms, clock);
  std::optional<Outcome> base;
  // A remembered solved run takes the place of the base run, which saves one from the budget, and
  // its step count calibrates the budget instead. Any other remembered outcome is ignored and the
  // inputs are run.
  if (remembered && remembered->outcome.code == qo::OutcomeCode::Solved) {
    base = outcome_clone(remembered->outcome);
    fig_budget_calibrate(budget, remembered->steps);
  } else {
    base = fig_budget_run(budget, request.inputs);
  }
  if (!base) return {};
  FigureContext ctx = fig_context_of(pack, request.key, *base, request.inputs);
  if (ctx.outputs.empty()) return {};
  std::string dashed = text_replace(request.key, "_", "-");
  Plan plan(std::move(ctx), budget, caption_suffix(request.inputs), std::move(dashed));
  return plan.run();
}

void fig_remember_run(const Json& request, const Outcome& outcome, uint64_t steps) {
  // An unsolved run clears the slot, so that an earlier result does not stay behind it.
  if (outcome.code != qo::OutcomeCode::Solved) {
    run_memo.reset();
    return;
  }
  run_memo = RunMemo{request_json_text(request), outcome_clone(outcome), steps};
}

std::string fig_figures_json(const Pack& pack, std::string_view request_text, FigureClock clock) {
  auto request = read_json_request(request_text);
  if (!request) return "[]";
  FigurePlanRequest plan = fig_read_request(*request);
  std::optional<RememberedRun> remembered;
  // The memo is copied, not consumed, so asking again for the same figures finds it again.
  if (run_memo && run_memo->request == request_json_text(*request)) {
    remembered = RememberedRun{outcome_clone(run_memo->outcome), run_memo->steps};
  }
  return figures_json(fig_plan_figures(pack, plan, remembered, clock));
}

}  // namespace qo
