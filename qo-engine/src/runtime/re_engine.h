// The payloads of Pattern and Match and the one place that runs the
// engine: a search of a compiled form under the thread's limits.
//
// Only the re_*.cpp modules include this header; the rest of the runtime
// sees Pattern and Match through qo/runtime/re.h. Offsets here are bytes of
// the UTF-8 subject.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/runtime/re.h"
#include "qo/runtime/value.h"

namespace qo {

struct ReGroupName {
  std::string name;
  uint32_t number = 0;
};

// One compiled form; `native` when the engine also made machine code of it.
struct CompiledRegexForm {
  pcre2_code* code = nullptr;
  bool native = false;
};

// A compiled pattern: the translated text compiled three times, unanchored
// (search), anchored at the start offset (match) and anchored at both the
// start offset and the end of the subject (fullmatch). Never changed after
// it is built.
struct PatternData : Shared {
  CompiledRegexForm search_form;
  CompiledRegexForm match_form;
  CompiledRegexForm fullmatch_form;
  std::string text;
  std::vector<ReGroupName> group_names;
  uint64_t flags = 0;
  uint32_t group_count = 0;

  PatternData() = default;
  PatternData(const PatternData&) = delete;
  PatternData& operator=(const PatternData&) = delete;
  ~PatternData() override;
};

// One successful match: the byte spans of groups 0 to the group count, the
// pattern's group names, and the subject Str it was found in.
struct MatchData : Shared {
  std::vector<ReSpan> spans;
  std::vector<ReGroupName> group_names;
  Value subject;
};

inline const PatternData& pattern_data(const Value& v) {
  assert(v.is(Kind::Pattern));
  return *static_cast<const PatternData*>(v.payload());
}
inline const MatchData& match_data(const Value& v) {
  assert(v.is(Kind::Match));
  return *static_cast<const MatchData*>(v.payload());
}

// The engine's description of an error code.
std::string re_engine_message(int code);

// The translated text with the callouts at which a search asks the work
// meter whether to stop (re_stop_points.cpp); `free_spacing` when the
// pattern is compiled with white space and comments ignored.
std::string re_with_stop_points(std::string_view translated, bool free_spacing);

// Searches `subject` (already cut at its end) from byte `start` with the
// form of `anchor`. True with `spans` filled when a match is found. The
// subject's UTF-8 is checked unless `utf_checked` says a previous search
// of the same text did it.
Result<bool> re_engine_find(const PatternData& pattern, ReAnchor anchor, std::string_view subject, size_t start,
                            bool utf_checked, std::vector<ReSpan>& spans);

// Byte offset of character `chars` (clamped to the text), and the number of
// characters before byte `offset`.
size_t re_char_to_byte(std::string_view text, int64_t chars);
int64_t re_byte_to_char(std::string_view text, size_t offset);
// The offset just past the character at `offset` (offset + 1 at the end).
size_t re_next_char(std::string_view text, size_t offset);

// A new Match over `subject` (a Str) with the given spans.
Value re_new_match(const PatternData& pattern, const Value& subject, std::vector<ReSpan> spans);

}  // namespace qo
