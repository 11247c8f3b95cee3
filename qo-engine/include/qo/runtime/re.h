// The runtime's `re` module: patterns in Python's regular-expression syntax,
// compiled once per thread, and the Pattern and Match values they give.
//
// A pattern text is translated into the dialect of the backtracking engine
// underneath and kept in a per-thread cache under (text, flags), which holds
// the thread's 512 latest patterns. Script
// positions (pos, endpos, start, end, span) count characters; the engine
// works on byte offsets of the UTF-8 text and the module converts between
// the two. A search that backtracks without end stops at the engine's match,
// depth and heap limits and comes back as "re.error: …"; nothing here throws
// and nothing is shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qo/runtime/value.h"

namespace qo {

// The flag bits a pattern may be compiled with.
inline constexpr uint64_t re_flag_ignorecase = 2;
inline constexpr uint64_t re_flag_multiline = 8;
inline constexpr uint64_t re_flag_dotall = 16;
inline constexpr uint64_t re_flag_verbose = 64;

// Where a match may lie: anywhere from the start position (search), beginning
// exactly there (match), or from there to the end (fullmatch).
enum class ReAnchor : uint8_t { Search, Match, Fullmatch };

// ScriptError::Other "re.error: {message}".
Fail re_error(std::string message);

// The Pattern of (text, flags), from the thread's cache or compiled into it.
PyResult re_compile(std::string_view text, uint64_t flags);
// The pattern text translated into the engine's dialect (no flags applied).
Result<std::string> re_translate(std::string_view text, uint64_t flags);

// The module function `name` of the script's `re`: "compile" gives the
// Pattern; any other name is the Pattern's method of that name with `rest`.
// `first` is a Pattern or a pattern text compiled with the flags 0.
PyResult re_call(std::string_view name, const Value& first, std::span<const Value> rest);
// pattern.name(*args) and match.name(*args).
PyResult pattern_call_method(const Value& pattern, std::string_view name, std::span<const Value> args);
PyResult match_call_method(const Value& match, std::string_view name, std::span<const Value> args);

// The Python-level operations, positions in characters. `endpos` absent
// means the end of the text. `pattern` is a Pattern value; a subject that is
// not a Str fails with Type "a str is required".
PyResult re_match(const Value& pattern, ReAnchor anchor, const Value& subject, int64_t pos,
                  std::optional<int64_t> endpos);
PyResult re_findall(const Value& pattern, const Value& subject, int64_t pos, std::optional<int64_t> endpos);
PyResult re_split(const Value& pattern, const Value& subject, int64_t maxsplit);
// `repl` is a template Str or a Function of the Match; count 0 or less
// replaces every match.
PyResult re_sub(const Value& pattern, const Value& repl, const Value& subject, int64_t count);
// match[key]: the group's text, or None when it did not take part.
PyResult match_group_value(const Value& match, const Value& key);

// The texts of the two kinds: re.compile('…') and
// <re.Match object; span=(s, e), match='…'>.
std::string re_pattern_repr(const Value& pattern);
std::string re_match_repr(const Value& match);

// ---------------------------------------------------------------------------
// Byte-level access for the engine's own scanners of fixed patterns, which
// work on UTF-8 text and need no Match values.

// One group of a match: whether it took part, and its byte span.
struct ReSpan {
  bool participated = false;
  size_t start = 0;
  size_t end = 0;
};

// Matches in order, each the spans of groups 0 to the pattern's group count.
class ReMatchList {
 public:
  explicit ReMatchList(size_t groups_per_match) : stride_(groups_per_match) {}
  size_t size() const { return spans_.size() / stride_; }
  bool empty() const { return spans_.empty(); }
  std::span<const ReSpan> operator[](size_t i) const { return {spans_.data() + i * stride_, stride_}; }
  void push(std::span<const ReSpan> match) { spans_.insert(spans_.end(), match.begin(), match.end()); }

 private:
  size_t stride_;
  std::vector<ReSpan> spans_;
};

// Whether `pattern` matches in `subject` from byte `start`: anywhere from
// there (Search), beginning exactly there (Match), or from there to the
// end of `subject` (Fullmatch); when it does, `spans` holds the groups.
// `utf_checked` tells that an earlier search already read this same text,
// so its UTF-8 is not validated again: a scanner that searches a long text
// token by token stays linear.
Result<bool> re_find_bytes(const Value& pattern, ReAnchor anchor, std::string_view subject, size_t start,
                           std::vector<ReSpan>& spans, bool utf_checked = false);
// The match list of the whole subject, with the module's empty-match rule.
Result<ReMatchList> re_collect_matches(const Value& pattern, std::string_view subject);
// re.sub with a template over a plain text.
Result<std::string> re_sub_text(const Value& pattern, std::string_view repl, std::string_view subject,
                                int64_t count = 0);
// re.split over a plain text: the pieces and, per match, its groups'
// texts (absent for a group that did not take part).
Result<std::vector<std::optional<std::string>>> re_split_text(const Value& pattern, std::string_view subject,
                                                              int64_t maxsplit = 0);
// The number of capturing groups of a Pattern.
size_t re_group_count(const Value& pattern);

}  // namespace qo
