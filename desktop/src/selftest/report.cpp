// The self-test's report texts, totals and verdict. Numbers are written with
// printf conversions: "%.0f" rounds a time to the nearest whole millisecond
// the way the report promises, ties to even on the exact binary value.
#include "selftest/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace desk {
namespace {

// Turns the records filled by the checks into report text, totals and a verdict. Rows are first
// added into the totals, which then feed the list lines, the summary line and the pass decision;
// the formula and question records go straight to their own lines. The formatted lines go through
// one printf-style helper that returns a string, and the lists through another that cuts them at a
// limit. Nothing is kept between calls, so the totals passed in by the caller are the only thing
// that builds up.
constexpr unsigned max_threads = 8;
constexpr unsigned threads_when_unknown = 2;
constexpr size_t listed_not_answered = 40;
constexpr size_t listed_not_drawn = 40;
constexpr size_t listed_not_typeset = 20;

// Formats twice: the first pass only measures, the second writes into a string of that size. The
// first pass uses up its argument list, so the second needs the copy made beforehand. The extra
// byte given to the second pass is for the terminating null, which std::string already has room
// for. A formatting error gives an empty string.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// One line per entry, the first `limit` entries.
std::string entry_lines(std::string_view prefix, const std::vector<std::string>& entries, size_t limit) {
  std::string text;
  // Entries past the limit are dropped without a note; the full number still shows in the summary
  // or MATH line, which take the list's size.
  const size_t shown = std::min(limit, entries.size());
  for (size_t i = 0; i < shown; ++i) {
    text += prefix;
    text += entries[i];
    text += '\n';
  }
  return text;
}

void append_all(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

double percent(size_t count, size_t of) {
  // The divisor is at least 1, so 0 of 0 gives 0.0 instead of a division by zero; 3 of 8 gives
  // 37.5.
  return static_cast<double>(count) * 100.0 / static_cast<double>(std::max<size_t>(of, 1));
}

}  // namespace

unsigned selftest_thread_count(std::optional<size_t> processors) {
  if (!processors || *processors == 0) return threads_when_unknown;
  // The minimum is taken as size_t before narrowing, so a huge count can't wrap: 4 processors give
  // 4 threads, 32 give 8.
  return static_cast<unsigned>(std::min<size_t>(*processors, max_threads));
}

void selftest_add_row(SelftestTotals& totals, const SelftestRow& row) {
  totals.capabilities += row.capabilities;
  totals.solved += row.solved;
  totals.figures += row.figures;
  totals.with_figures += row.with_figures;
  totals.explained += row.explained;
  append_all(totals.not_answered, row.not_answered);
  append_all(totals.crashed, row.crashed);
  append_all(totals.figures_not_drawn, row.figures_not_drawn);
  // On a tie the row added first keeps its label, matching the rule within a row. If no time is
  // above 0, the label stays empty.
  if (row.slowest_ms > totals.slowest_ms) {
    totals.slowest_ms = row.slowest_ms;
    totals.slowest_label = row.slowest_label;
  }
}

bool selftest_passed(const SelftestTotals& totals, const SelftestMath& math) {
  // A run that checked nothing has shown nothing to be sound.
  if (totals.capabilities == 0) return false;
  // Capabilities without a form count as checked but not solved, so they fail the run too.
  // Formulas that only have text don't, and the question counts play no part.
  return totals.solved == totals.capabilities && totals.crashed.empty() && totals.figures_not_drawn.empty() &&
         math.failures.empty();
}

std::string selftest_banner(std::string_view title, size_t models) {
  return printed("%.*s 1.2.0 self-test: %zu models\n", static_cast<int>(title.size()), title.data(), models);
}

std::string selftest_table_header() {
  return printed("%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
}

std::string selftest_table_row(std::string_view model_id, const SelftestRow& row) {
  // The precision passed with the id bounds the read, since a string_view need not end in a null.
  // The column widths must match those of the header; an id longer than 26 characters is not cut
  // and pushes its row to the right.
  return printed("%-26.*s %5zu %7zu %8zu %8zu %9.0f\n", static_cast<int>(model_id.size()), model_id.data(),
                 row.capabilities, row.solved, row.figures, row.explained, row.total_ms);
}

std::string selftest_list_lines(const SelftestTotals& totals) {
  return entry_lines("  not answered: ", totals.not_answered, listed_not_answered) +
         entry_lines("  crashed: ", totals.crashed, totals.crashed.size()) +
         entry_lines("  figure not drawn: ", totals.figures_not_drawn, listed_not_drawn);
}

std::string selftest_ask_line(const SelftestAsk& ask) {
  return printed("ASK example_questions=%zu read_as_own_capability=%zu (%.1f%%) own_in_top6=%zu (%.1f%%)\n",
                 ask.questions, ask.read_as_own, percent(ask.read_as_own, ask.questions), ask.own_in_top6,
                 percent(ask.own_in_top6, ask.questions));
}

std::string selftest_math_lines(const SelftestMath& math) {
  return entry_lines("  formula not typeset: ", math.failures, listed_not_typeset) +
         printed(
             "MATH formulas=%zu typeset=%zu (%.2f%%) shown_as_text=%zu conditions=%zu "
             "conditions_with_typeset_math=%zu failed=%zu\n",
             math.formulas, math.typeset, percent(math.typeset, math.formulas), math.formulas - math.typeset,
             math.conditions, math.conditions_typeset, math.failures.size());
}

std::string selftest_summary_line(size_t models, const SelftestTotals& totals, double total_seconds, unsigned threads,
                                  bool passed) {
  return printed(
      "SUMMARY models=%zu capabilities=%zu solved=%zu not_answered=%zu crashed=%zu figures=%zu "
      "(capabilities with figures %zu) figures_not_drawn=%zu explained=%zu slowest=%.0fms (%s) total=%.1fs "
      "threads=%u => %s\n",
      models, totals.capabilities, totals.solved, totals.not_answered.size(), totals.crashed.size(), totals.figures,
      totals.with_figures, totals.figures_not_drawn.size(), totals.explained, totals.slowest_ms,
      totals.slowest_label.c_str(), total_seconds, threads, passed ? "PASS" : "FAIL");
}

}  // namespace desk
