// Reading an edge list typed as text: 'A-B 4; B-C 2', 'A – B, B C'.
//
// Kept apart from input coercion because it is the pack layer's one user of
// the runtime's `re` module, whose value kinds share names with the pack's
// records. Pure; the patterns live in the runtime's per-thread cache.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

// Why an edges text cannot be read: the trimmed piece that matches neither
// form, or nothing when a regular-expression operation failed.
struct EdgeTextProblem {
  std::optional<std::string> unreadable;
};

// The text trimmed and cut at each ";" or "," and the white space after it;
// each piece not empty after trimming matches in full one of the two forms
// (names around a hyphen-minus or en dash, or two names apart), each with an
// optional weight. Per edge: the texts of the groups that took part, the
// two names and the weight when there is one.
std::expected<std::vector<std::vector<std::string>>, EdgeTextProblem> read_edge_text(std::string_view text);

}  // namespace qo
