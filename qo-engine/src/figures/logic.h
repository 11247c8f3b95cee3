// Propositional logic in text inputs: truth assignments ('p = 1, q = false')
// and logic formulas ('p and (q or not r)'). The readers tell such texts apart
// from ordinary ones (so the planner does not vary their digits) and the
// writers put truth values back in the user's own form. Pure text functions:
// a text of another shape simply gives no result.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

struct AssignmentEntry {
  std::string name;
  size_t value_start = 0;
  size_t value_end = 0;
};

struct FormulaOccurrence {
  size_t start = 0;
  size_t end = 0;
  std::string name;
};

struct FormulaReading {
  std::vector<std::string> variables;  // distinct, sorted by bytes
  std::vector<FormulaOccurrence> occurrences;
};

std::optional<std::vector<AssignmentEntry>> fig_parse_assignment(std::string_view text);
std::optional<FormulaReading> fig_read_formula(std::string_view text);
// Bit (r >> (n - 1 - i)) & 1 at position i.
std::vector<uint8_t> fig_row_bits(size_t n, uint64_t r);
uint8_t fig_variable_bit(const std::vector<std::string>& variables, const std::vector<uint8_t>& bits,
                         std::string_view name);
std::string fig_substitute_formula(std::string_view text, const std::vector<FormulaOccurrence>& occurrences,
                                   const std::function<uint8_t(std::string_view)>& bit_of, std::string_view true_word,
                                   std::string_view false_word);
std::string fig_rewrite_assignment(std::string_view text, const std::vector<AssignmentEntry>& entries,
                                   const std::vector<uint8_t>& bits);

}  // namespace qo
