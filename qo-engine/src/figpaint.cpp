// Bar-based painters: value bars, answers side by side.
#include "figpaint.h"

#include <algorithm>

#include "figtext.h"
#include "num.h"
#include "text.h"

namespace qo {

namespace {

// A table with more members than this is passed over whole by first_value_table, not cut short.
constexpr size_t kMaxTableEntries = 30;
// This limit cuts instead of refusing: from a group of 15 answers the first 12 are drawn and
// listed.
constexpr size_t kMaxAnswers = 12;
// Shortens only the labels under the bars; the caption keeps the names in full.
constexpr size_t kTableKeyChars = 10;
constexpr size_t kAnswerNameChars = 12;

std::string sig4(double v) { return format_sig(v, 4); }

// Looks only for the two keys. Their values may still be something other than numbers.
bool is_complex_object(const Json& value) { return value.find("re") && value.find("im"); }

struct NamedNumber {
  std::string name;
  double value = 0;
};

// Members that are not finite numbers are dropped without notice, so the result can be shorter
// than the object; first_value_table counts it again for that reason.
std::vector<NamedNumber> numeric_entries(const Json& object) {
  std::vector<NamedNumber> out;
  for (const auto& [key, value] : object.members()) {
    if (auto x = fig_number_of(value)) out.push_back({key, *x});
  }
  return out;
}

const FigureOutput* first_value_table(const FigureContext& ctx, size_t min_count) {
  for (const FigureOutput& o : ctx.outputs) {
    // Without this test a complex number, an object of re and im, would pass for a table of two
    // bars.
    if (!o.value.is_object() || is_complex_object(o.value)) continue;
    size_t size = o.value.members().size();
    if (size < min_count || size > kMaxTableEntries) continue;
    if (numeric_entries(o.value).size() >= min_count) return &o;
  }
  return nullptr;
}

// An empty body means there is nothing to show, so title and caption are discarded with it.
std::optional<PaintedFigure> figure_of(std::string title, std::string body, std::string caption) {
  if (body.empty()) return std::nullopt;
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

// The numeric outputs grouped by unit: the largest group, the earliest on a
// tie.
std::vector<const FigureOutput*> largest_unit_group(const std::vector<FigureOutput>& outputs) {
  std::vector<std::vector<const FigureOutput*>> groups;
  for (const FigureOutput& o : outputs) {
    if (!fig_number_of(o.value)) continue;
    // A group is opened with its first member, so front() has something to return. Units are
    // compared as text: "" and "1" make two groups, though both count as blank on the axis.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front()->unit == o.unit; });
    if (it == groups.end()) {
      groups.push_back({&o});
    } else {
      it->push_back(&o);
    }
  }
  std::vector<const FigureOutput*> best;
  for (const auto& g : groups) {
    // The strict comparison is what keeps the earliest group on a tie: for the units m, s, m, s
    // the group of m stays.
    if (g.size() > best.size()) best = g;
  }
  return best;
}

}  // namespace

std::optional<PaintedFigure> plot_value_bars(const FigureContext& ctx, size_t min_count) {
  const FigureOutput* table = first_value_table(ctx, min_count);
  if (!table) return std::nullopt;
  std::vector<NamedNumber> pairs = numeric_entries(table->value);
  // The key names the output without an index, as the bars show the whole table and not one entry.
  std::string y_title = fig_axis_title(ctx.outputs, {table->name, {}});
  std::vector<std::string> categories;
  BarSeries series{table->name, {}};
  std::vector<std::string> listed;
  for (const NamedNumber& p : pairs) {
    categories.push_back(fig_truncate(p.name, kTableKeyChars));
    // Labels, values and caption entries are appended in the same pass, so that position i means
    // the same entry in each.
    series.values.push_back(p.value);
    listed.push_back(p.name + " " + sig4(p.value));
  }
  std::string body = plot_bars(categories, {series}, {}, "", y_title, ctx.answer);
  std::string subject = fig_strip_paren_suffix(y_title);
  std::string caption = fig_capitalize(subject) + " for your inputs: " + join_texts(listed, ", ") + ".";
  return figure_of(fig_title_of(subject), std::move(body), std::move(caption));
}

std::optional<PaintedFigure> plot_answers(const FigureContext& ctx, size_t min_count) {
  std::vector<const FigureOutput*> group = largest_unit_group(ctx.outputs);
  // The test for an empty group stands by itself because a min_count of 0 would let one through to
  // front() below.
  if (group.empty() || group.size() < min_count) return std::nullopt;
  size_t m = std::min(group.size(), kMaxAnswers);
  const std::string& unit = group.front()->unit;
  std::string y_title = fig_unit_is_blank(unit) ? "Value" : "Value (" + unit + ")";
  std::vector<std::string> categories;
  BarSeries series;
  std::vector<std::string> listed;
  for (size_t i = 0; i < m; ++i) {
    const FigureOutput& o = *group[i];
    // Dereferenced without a test because largest_unit_group admits only outputs for which
    // fig_number_of gives a number.
    double v = *fig_number_of(o.value);
    categories.push_back(fig_truncate(o.name, kAnswerNameChars));
    series.values.push_back(v);
    // An output without a label repeats its name: "v (v) = 3.2".
    listed.push_back(o.name + " (" + (o.label.empty() ? o.name : o.label) + ") = " + sig4(v));
  }
  std::string body = plot_bars(categories, {series}, {}, "", y_title, ctx.answer);
  // Judged by the whole group, not by the m bars drawn. A lone answer takes its title from its own
  // axis title, several share a fixed one.
  bool single = group.size() == 1;
  std::string title = single ? fig_title_of(fig_strip_paren_suffix(fig_axis_title(ctx.outputs, {group[0]->name, {}})))
                             : "The computed values side by side";
  std::string subject = single ? "The answer" : "Every answer of one unit";
  return figure_of(std::move(title), std::move(body), subject + " for your inputs: " + join_texts(listed, "; ") + ".");
}

std::string fig_bar_chart_one(const std::vector<std::string>& labels, const BarSeries& series, bool highlight,
                              size_t highlight_position, std::string_view x_title, std::string_view y_title,
                              std::string_view note) {
  std::vector<size_t> highlights;
  // The position counts only when highlight is set; otherwise the list stays empty and
  // highlight_position is ignored.
  if (highlight) highlights.push_back(highlight_position);
  return plot_bars(labels, {series}, highlights, x_title, y_title, note);
}

std::vector<std::string> fig_choice_summary(const std::vector<std::string>& labels,
                                            const std::vector<std::optional<double>>& values) {
  std::vector<std::string> out;
  // Stops at the shorter of the two lists. A choice without a value is still listed, as "B: no
  // answer".
  for (size_t i = 0; i < labels.size() && i < values.size(); ++i) {
    out.push_back(labels[i] + ": " + (values[i] ? sig4(*values[i]) : std::string("no answer")));
  }
  return out;
}

}  // namespace qo
