// Bar-based painters: value bars, answers side by side and the bar chart
// over the choices of an input.
#include "figures/paint.h"

#include <algorithm>
#include <cmath>

#include "figures/inputs.h"
#include "figures/figure_text.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Counts every member of the table, numeric or not, and a larger table is skipped rather than cut.
constexpr size_t kMaxTableEntries = 30;
// Unlike the table limit this one cuts: of 15 answers in one unit the first 12 are drawn.
constexpr size_t kMaxAnswers = 12;
constexpr size_t kTableKeyChars = 10;
constexpr size_t kAnswerNameChars = 12;
constexpr size_t kMinChoices = 2;
constexpr size_t kMaxChoices = 12;
constexpr size_t kChoiceTitleOutputChars = 60;
constexpr size_t kChoiceMeaningChars = 50;

// An object with both "re" and "im" is one complex number, not a table of two entries.
bool is_complex_object(const Json& value) { return value.find("re") && value.find("im"); }

struct NamedNumber {
  std::string name;
  double value = 0;
};

// Members without a numeric value are dropped and the others keep their order, so the result can
// be shorter than the object.
std::vector<NamedNumber> numeric_entries(const Json& object) {
  std::vector<NamedNumber> out;
  for (const auto& [key, value] : object.members()) {
    if (auto x = fig_number_of(value)) out.push_back({key, *x});
  }
  return out;
}

// The size test comes first and the numeric count second: with min_count 3, a table of five
// members of which two are numbers passes the first and fails the second. The returned pointer
// refers into ctx.outputs and is valid only as long as that list is.
const FigureOutput* first_value_table(const FigureContext& ctx, size_t min_count) {
  for (const FigureOutput& o : ctx.outputs) {
    if (!o.value.is_object() || is_complex_object(o.value)) continue;
    size_t size = o.value.members().size();
    if (size < min_count || size > kMaxTableEntries) continue;
    if (numeric_entries(o.value).size() >= min_count) return &o;
  }
  return nullptr;
}

std::optional<PaintedFigure> figure_of(std::string title, std::string body, std::string caption) {
  // A painter that produced no drawing thus yields no figure instead of a title and caption around
  // nothing.
  if (body.empty()) return std::nullopt;
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

// The numeric outputs grouped by unit: the largest group, the earliest on a
// tie.
std::vector<const FigureOutput*> largest_unit_group(const std::vector<FigureOutput>& outputs) {
  std::vector<std::vector<const FigureOutput*>> groups;
  for (const FigureOutput& o : outputs) {
    if (!fig_number_of(o.value)) continue;
    // A group is created with its first member, so front() always exists. Units are compared as
    // exact text, which keeps "m" and "cm" apart.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front()->unit == o.unit; });
    if (it == groups.end()) {
      groups.push_back({&o});
    } else {
      it->push_back(&o);
    }
  }
  std::vector<const FigureOutput*> best;
  for (const auto& g : groups) {
    // The strict comparison keeps the earlier group on a tie: units m, s, m, s give two groups of
    // two, and m wins. Without any numeric output the result stays empty.
    if (g.size() > best.size()) best = g;
  }
  return best;
}

// The plotted entry's value for every choice of one input, in declaration
// order; the user's own choice is taken from the answer without a run.
struct ChoiceValues {
  std::vector<std::string> labels;
  std::vector<std::optional<double>> values;
  bool highlight = false;
  size_t highlight_position = 0;
};

ChoiceValues choice_values(const FigureContext& ctx, FigureBudget& budget, const NamedInput& input,
                           const InputDecl& decl, const OutputKey& key) {
  ChoiceValues out;
  // Both sides are compared in lower case and the user's text is trimmed, so an entry of " Yes"
  // still finds the choice "yes".
  std::string user = text_lower(text_trim(fig_value_short_text(input.value).value_or("")));
  for (size_t i = 0; i < decl.choices.size(); ++i) {
    const std::string& choice = decl.choices[i];
    std::optional<double> value;
    if (text_lower(choice) == user) {
      value = fig_entry_number(ctx.outputs, key);
      out.highlight = true;
      out.highlight_position = i;
    } else if (auto outputs = fig_budget_outputs(budget, fig_inputs_with_text(ctx.inputs, input.name, choice))) {
      value = fig_entry_number(*outputs, key);
    }
    // Added even without a value, so that the bar positions stay equal to the choice indexes that
    // highlight_position refers to.
    out.labels.push_back(choice);
    out.values.push_back(value);
  }
  return out;
}

// At least two answers, and not all the same.
bool values_differ(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values) {
    if (v) present.push_back(*v);
  }
  // Also guarantees that the two iterators below can be dereferenced. Values 3, none, 5 go on to
  // compare 3 with 5, while 3, none, none stop here.
  if (present.size() < 2) return false;
  auto [lo, hi] = std::minmax_element(present.begin(), present.end());
  return !fig_values_flat(*lo, *hi);
}

// The axis keeps the full output title, while the figure title and caption use it without its
// closing parenthesis.
PaintedFigure choice_figure(const FigureContext& ctx, const NamedInput& input, const InputDecl& decl,
                            const OutputKey& key, const ChoiceValues& choices) {
  std::string y_title = fig_axis_title(ctx.outputs, key);
  std::string x_title = fig_capitalize(fig_truncate(decl.meaning, kChoiceMeaningChars));
  std::string body = fig_bar_chart_one(choices.labels, BarSeries{"", choices.values}, choices.highlight,
                                       choices.highlight_position, x_title, y_title, ctx.answer);
  std::string subject = fig_strip_paren_suffix(y_title);
  std::string title = fig_truncate(subject, kChoiceTitleOutputChars) + " for each choice of " +
                      fig_lowercase_start(fig_truncate(decl.meaning, kChoiceMeaningChars));
  std::string caption = fig_capitalize(subject) + " for every choice of " + input.name +
                        ", every other input as you entered it (highlighted: your choice). " +
                        join_texts(fig_choice_summary(choices.labels, choices.values), "; ") + ".";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

}  // namespace

std::optional<PaintedFigure> plot_choice_bars(const FigureContext& ctx, FigureBudget& budget) {
  // The series must not be empty because its first entry is taken below, and that entry alone is
  // plotted.
  if (ctx.series.empty() || ctx.inputs.empty() || ctx.input_specs.empty()) return std::nullopt;
  const OutputKey& key = ctx.series.front();
  for (const NamedInput& input : ctx.inputs) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    if (!decl || (decl->type != "boolean" && decl->type != "choice")) continue;
    size_t count = decl->choices.size();
    if (count < kMinChoices || count > kMaxChoices) continue;
    // The user's own choice costs no run, so four choices need three. Checking beforehand avoids
    // starting on an input whose bars could not all be computed.
    if (fig_budget_runs_left(budget) < count - 1) continue;
    ChoiceValues choices = choice_values(ctx, budget, input, *decl, key);
    // A flat input is passed over and the next one is tried with the same budget, which is why the
    // runs left are checked anew for each input.
    if (!values_differ(choices.values)) continue;
    return choice_figure(ctx, input, *decl, key, choices);
  }
  return std::nullopt;
}

std::optional<PaintedFigure> plot_value_bars(const FigureContext& ctx, size_t min_count) {
  const FigureOutput* table = first_value_table(ctx, min_count);
  if (!table) return std::nullopt;
  std::vector<NamedNumber> pairs = numeric_entries(table->value);
  std::string y_title = fig_axis_title(ctx.outputs, {table->name, {}});
  std::vector<std::string> categories;
  BarSeries series{table->name, {}};
  std::vector<std::string> listed;
  for (const NamedNumber& p : pairs) {
    // Only the names under the bars are shortened; the caption lists them in full.
    categories.push_back(fig_truncate(p.name, kTableKeyChars));
    series.values.push_back(p.value);
    listed.push_back(p.name + " " + fig_sig4(p.value));
  }
  std::string body = plot_bars(categories, {series}, {}, "", y_title, ctx.answer);
  std::string subject = fig_strip_paren_suffix(y_title);
  std::string caption = fig_capitalize(subject) + " for your inputs: " + join_texts(listed, ", ") + ".";
  return figure_of(fig_title_of(subject), std::move(body), std::move(caption));
}

std::optional<PaintedFigure> plot_answers(const FigureContext& ctx, size_t min_count) {
  std::vector<const FigureOutput*> group = largest_unit_group(ctx.outputs);
  // Emptiness is tested separately because a min_count of 0 would let an empty group through to
  // front() below.
  if (group.empty() || group.size() < min_count) return std::nullopt;
  // min_count was held against the whole group, so this cut to 12 cannot make a group fail it.
  size_t m = std::min(group.size(), kMaxAnswers);
  const std::string& unit = group.front()->unit;
  std::string y_title = fig_unit_is_blank(unit) ? "Value" : "Value (" + unit + ")";
  std::vector<std::string> categories;
  BarSeries series;
  std::vector<std::string> listed;
  for (size_t i = 0; i < m; ++i) {
    const FigureOutput& o = *group[i];
    // Dereferenced without a test because largest_unit_group admits only outputs that give a
    // number.
    double v = *fig_number_of(o.value);
    categories.push_back(fig_truncate(o.name, kAnswerNameChars));
    series.values.push_back(v);
    // An output "v" with the label "speed" is listed as "v (speed) = ...". Without a label the
    // name stands in both places.
    listed.push_back(o.name + " (" + (o.label.empty() ? o.name : o.label) + ") = " + fig_sig4(v));
  }
  std::string body = plot_bars(categories, {series}, {}, "", y_title, ctx.answer);
  // A lone answer is titled after its own output, since there is nothing to set it beside.
  bool single = group.size() == 1;
  std::string title = single ? fig_title_of(fig_strip_paren_suffix(fig_axis_title(ctx.outputs, {group[0]->name, {}})))
                             : "The computed values side by side";
  std::string subject = single ? "The answer" : "Every answer of one unit";
  return figure_of(std::move(title), std::move(body), subject + " for your inputs: " + join_texts(listed, "; ") + ".");
}

std::string fig_bar_chart_one(const std::vector<std::string>& labels, const BarSeries& series, bool highlight,
                              size_t highlight_position, std::string_view x_title, std::string_view y_title,
                              std::string_view note) {
  // plot_bars takes a list of positions, so no highlight is an empty list and the position passed
  // in is then ignored.
  std::vector<size_t> highlights;
  if (highlight) highlights.push_back(highlight_position);
  return plot_bars(labels, {series}, highlights, x_title, y_title, note);
}

std::vector<std::string> fig_choice_summary(const std::vector<std::string>& labels,
                                            const std::vector<std::optional<double>>& values) {
  std::vector<std::string> out;
  // Stops at the shorter of the two lists, so a label without a matching value entry is left out
  // rather than reported as "no answer".
  for (size_t i = 0; i < labels.size() && i < values.size(); ++i) {
    out.push_back(labels[i] + ": " + (values[i] ? fig_sig4(*values[i]) : std::string("no answer")));
  }
  return out;
}

}  // namespace qo
