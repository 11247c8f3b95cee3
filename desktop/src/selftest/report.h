// The self-test's report: the records its checks fill, the totals over the
// models, the verdict, and the exact text of every line it prints.
//
// Everything here is a pure function of its records: it runs nothing, reads
// no model and prints nothing, so the report can be checked line by line
// without the engine. The caller prints the texts in report order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

// The capability check of one model.
struct SelftestRow {
  size_t model_index = 0;  // position in the model table
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  double slowest_ms = 0;
  std::string slowest_label;
  size_t capabilities = 0;
  size_t solved = 0;
  size_t figures = 0;
  size_t with_figures = 0;  // capabilities that got at least one figure
  size_t explained = 0;
  double total_ms = 0;
};

// The rows added up, with their lists in model order.
struct SelftestTotals {
  size_t capabilities = 0;
  size_t solved = 0;
  size_t figures = 0;
  size_t with_figures = 0;
  size_t explained = 0;
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  double slowest_ms = 0;
  std::string slowest_label;
};

// The reading of the worked questions.
struct SelftestAsk {
  size_t questions = 0;
  size_t read_as_own = 0;  // the question's own capability read it
  size_t own_in_top6 = 0;  // ... or is among the reading's alternatives
};

// The typesetting of the formulas.
struct SelftestMath {
  size_t formulas = 0;
  size_t typeset = 0;
  size_t conditions = 0;
  size_t conditions_typeset = 0;
  std::vector<std::string> failures;  // every formula or condition formula that did not typeset
};

// The worker count for `processors` available processors (none when the
// count cannot be read).
unsigned selftest_thread_count(std::optional<size_t> processors);

// Adds one row to the totals. Rows must be added in model order.
void selftest_add_row(SelftestTotals& totals, const SelftestRow& row);

// PASS: at least one capability checked, every one solved, none crashed,
// every figure drawn and every formula typeset.
bool selftest_passed(const SelftestTotals& totals, const SelftestMath& math);

// The lines of the report, each with its line feed.
std::string selftest_banner(std::string_view title, size_t models);
std::string selftest_table_header();
std::string selftest_table_row(std::string_view model_id, const SelftestRow& row);
// The not-answered (first 40), crashed (all) and figure-not-drawn (first 40)
// lines.
std::string selftest_list_lines(const SelftestTotals& totals);
std::string selftest_ask_line(const SelftestAsk& ask);
// The formula-not-typeset lines (first 20), then the MATH line.
std::string selftest_math_lines(const SelftestMath& math);
std::string selftest_summary_line(size_t models, const SelftestTotals& totals, double total_seconds, unsigned threads,
                                  bool passed);

}  // namespace desk
