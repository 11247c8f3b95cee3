// ARCHITECTURE.md's table of the reader's doubts, held to the doubt table:
// the section "Why a question is refused" has one row per row of
// doubt_table(), in the doubt table's order, and the second column of each
// names first, in code type, the step its DoubtRow gives. A doubt added,
// dropped or moved to another step fails here with the ids of the rows of
// the document to update.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"

namespace qo {
namespace {

constexpr std::string_view kSection = "## Why a question is refused";

// One row of the document's table: its cells, and the line it stands on
// (from 1).
struct DocumentRow {
  std::vector<std::string> cells;
  size_t line = 0;
};

std::string trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

// The cells of a table row, "| a | b \| c |" giving "a" and "b \| c": split
// at each bar no backslash escapes, each trimmed.
std::vector<std::string> cells_of(std::string_view line) {
  std::vector<std::string> cells;
  size_t start = 1;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] != '|' || line[i - 1] == '\\') continue;
    cells.push_back(trimmed(line.substr(start, i - start)));
    start = i + 1;
  }
  return cells;
}

// The text of the cell's first code span ("`placing`: `place.cpp`" gives
// "placing"); empty where it has none.
std::string first_code_span(std::string_view cell) {
  const size_t open = cell.find('`');
  const size_t close = open == std::string_view::npos ? open : cell.find('`', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(cell.substr(open + 1, close - open - 1));
}

// The rows of the first table of the section, past its header and the
// separator under it.
std::vector<DocumentRow> table_rows(std::istream& document) {
  std::vector<DocumentRow> rows;
  std::string line;
  size_t number = 0;
  bool in_section = false;
  bool in_table = false;
  size_t table_line = 0;
  while (std::getline(document, line)) {
    ++number;
    if (line.starts_with("## ")) {
      if (in_section) break;
      in_section = line == kSection;
      continue;
    }
    if (!in_section) continue;
    if (!line.starts_with('|')) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    if (++table_line > 2) rows.push_back({cells_of(line), number});
  }
  return rows;
}

std::vector<DocumentRow> architecture_rows() {
  std::ifstream document(QO_ARCHITECTURE_PATH);
  EXPECT_TRUE(document) << "cannot read " << QO_ARCHITECTURE_PATH;
  return table_rows(document);
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A doubt's id as the first column writes it, in code type.
std::string id_of(const DocumentRow& row) { return row.cells.empty() ? std::string() : first_code_span(row.cells[0]); }

TEST(ArchitectureDoubts, TheTableListsEveryDoubtOnceInTheDoubtTablesOrder) {
  const std::vector<DocumentRow> rows = architecture_rows();
  ASSERT_FALSE(rows.empty()) << "ARCHITECTURE.md has no table under \"" << kSection << "\"";
  std::vector<std::string> documented;
  std::map<std::string, size_t> times;
  for (const DocumentRow& row : rows) {
    EXPECT_EQ(row.cells.size(), 3u) << "line " << row.line << ": a row has the doubt, the step and the example";
    EXPECT_TRUE(row.cells.size() < 3 || !row.cells[2].empty()) << "line " << row.line << ": no example";
    documented.push_back(id_of(row));
    ++times[documented.back()];
  }
  std::vector<std::string> expected;
  for (const DoubtRow& row : doubt_table()) expected.emplace_back(row.name);

  std::vector<std::string> missing, extra, twice;
  for (const std::string& name : expected) {
    if (!times.contains(name)) missing.push_back(name);
  }
  for (const auto& [name, count] : times) {
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
    if (count > 1) twice.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "doubts missing from ARCHITECTURE.md's table: " << joined(missing);
  EXPECT_TRUE(extra.empty()) << "ARCHITECTURE.md's table lists ids that are no row of doubt_table(): " << joined(extra);
  EXPECT_TRUE(twice.empty()) << "ARCHITECTURE.md's table lists more than once: " << joined(twice);
  if (!missing.empty() || !extra.empty() || !twice.empty()) return;
  const auto at = std::mismatch(expected.begin(), expected.end(), documented.begin()).first;
  EXPECT_TRUE(at == expected.end()) << "ARCHITECTURE.md's table leaves the order of doubt_table() at line "
                                    << rows[static_cast<size_t>(at - expected.begin())].line << ": "
                                    << documented[static_cast<size_t>(at - expected.begin())] << " stands where " << *at
                                    << " belongs";
}

TEST(ArchitectureDoubts, EachRowNamesTheStepItsDoubtIsRaisedBy) {
  const std::span<const DoubtRow> table = doubt_table();
  std::vector<std::string> wrong;
  for (const DocumentRow& row : architecture_rows()) {
    if (row.cells.size() < 2) continue;
    const std::string id = id_of(row);
    const auto found = std::find_if(table.begin(), table.end(), [&](const DoubtRow& d) { return d.name == id; });
    if (found == table.end()) continue;
    const std::string step = first_code_span(row.cells[1]);
    if (step != found->step)
      wrong.push_back(id + " (line " + std::to_string(row.line) + ": \"" + step + "\", not \"" +
                      std::string(found->step) + "\")");
  }
  EXPECT_TRUE(wrong.empty()) << "rows of ARCHITECTURE.md whose step is not their DoubtRow's: " << joined(wrong);
}

}  // namespace
}  // namespace qo
