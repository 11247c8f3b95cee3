// The tables of questions the tests and benchmarks ask (question_set.tsv and
// question_set_documented.tsv): a line per question, its columns split at
// tabs, the question first; empty lines and lines opening with "#" are no
// rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace question_tables {

inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t cut = text.find(separator); cut != std::string_view::npos; cut = text.find(separator, start)) {
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

inline std::vector<std::vector<std::string_view>> table_rows(std::string_view table) {
  std::vector<std::vector<std::string_view>> rows;
  for (std::string_view line : split(table, '\n')) {
    if (line.empty() || line.front() == '#') continue;
    rows.push_back(split(line, '\t'));
  }
  return rows;
}

// The first column of each row.
inline std::vector<std::string> table_questions(std::string_view table) {
  std::vector<std::string> questions;
  for (const std::vector<std::string_view>& row : table_rows(table)) questions.emplace_back(row.front());
  return questions;
}

}  // namespace question_tables
