// Edge lists typed as text, read with the fixed patterns of the two forms.
#include "pack/edge_text.h"

#include "qo/base/text.h"
#include "qo/runtime/re.h"

namespace qo {

namespace {

constexpr std::string_view edge_separator = "[;,]\\s*";
// 'A-B 4', 'A – B': names free of white space and dashes around a dash.
constexpr std::string_view dashed_edge =
    "\\s*([^\\s\\-\u2013]+)\\s*[-\u2013]\\s*([^\\s\\-\u2013]+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";
// 'A B 4': two names apart.
constexpr std::string_view spaced_edge = "\\s*(\\S+)\\s+(\\S+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";

using EdgeTexts = std::vector<std::string>;

// The groups that took part in a full match of `pattern` over the piece;
// nothing when it does not match, an error when the search fails.
std::expected<std::optional<EdgeTexts>, EdgeTextProblem> edge_groups(std::string_view pattern, std::string_view piece) {
  auto compiled = re_compile(pattern, 0);
  if (!compiled) return std::unexpected(EdgeTextProblem{});
  std::vector<ReSpan> spans;
  auto found = re_find_bytes(*compiled, ReAnchor::Fullmatch, piece, 0, spans);
  if (!found) return std::unexpected(EdgeTextProblem{});
  if (!*found) return std::nullopt;
  EdgeTexts texts;
  for (size_t g = 1; g < spans.size(); ++g) {
    if (spans[g].participated) texts.emplace_back(piece.substr(spans[g].start, spans[g].end - spans[g].start));
  }
  return texts;
}

}  // namespace

std::expected<std::vector<EdgeTexts>, EdgeTextProblem> read_edge_text(std::string_view text) {
  auto separator = re_compile(edge_separator, 0);
  if (!separator) return std::unexpected(EdgeTextProblem{});
  auto pieces = re_split_text(*separator, text_trim(text));
  if (!pieces) return std::unexpected(EdgeTextProblem{});
  std::vector<EdgeTexts> edges;
  for (const auto& piece : *pieces) {
    std::string_view trimmed = text_trim(*piece);
    if (trimmed.empty()) continue;
    auto groups = edge_groups(dashed_edge, *piece);
    if (groups && !*groups) groups = edge_groups(spaced_edge, *piece);
    if (!groups) return std::unexpected(groups.error());
    if (!*groups) return std::unexpected(EdgeTextProblem{std::string(trimmed)});
    edges.push_back(std::move(**groups));
  }
  return edges;
}

}  // namespace qo
