// Running patterns: the search under the thread's limits, the match list
// with its empty-match rule, the Match value and its methods.
//
// Every search goes through `re_engine_find`, which caps the engine's work
// (backtracking steps, nesting depth, heap) so that a pattern which would
// backtrack for ages on some text ends at once as "re.error: …" instead of
// holding the thread, and which abandons a search as the work-limit
// refusal at its next callout once the thread is asked to stop or its
// computation's cap is spent. The engine's native code runs on a stack of
// its own; when that stack is too small for a text the search is run again
// by the interpreter, whose memory the heap limit bounds. Match values keep
// byte spans and turn them into character positions only when asked.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "qo/base/num.h"
#include "qo/runtime/operations.h"
#include "runtime/name_index.h"
#include "runtime/re_engine.h"

namespace qo {

namespace {

// Far above what the fixed patterns of the engine and the model need on
// texts of their sizes (a few hundred backtracking steps), far below what
// takes a perceptible time: a million steps end within a few milliseconds.
constexpr uint32_t match_limit = 1'000'000;
constexpr uint32_t depth_limit = 100'000;
constexpr uint32_t heap_limit_kib = 16 * 1024;
constexpr size_t jit_stack_start = 32 * 1024;
constexpr size_t jit_stack_max = 1024 * 1024;

// The callouts of every pattern (re_stop_points.cpp): a stop requested of
// the thread, or a work cap passed, abandons the search. Each charges one
// unit, about what the native code spends from one callout to the next
// where a pattern backtracks, so that a computation's cap bounds its
// searches too: a search that only asked would run on under a spent cap
// for as long as its match limit and its start positions allow.
int stop_check(pcre2_callout_block* /*block*/, void* /*data*/) { return meter_charge(1) ? 0 : PCRE2_ERROR_CALLOUT; }

// The thread's match context (limits, stop check and native stack) and
// match data, grown to the largest group count seen so far.
class MatchScratch {
 public:
  MatchScratch() {
    pcre2_set_callout(context_, stop_check, nullptr);
    pcre2_set_match_limit(context_, match_limit);
    pcre2_set_depth_limit(context_, depth_limit);
    pcre2_set_heap_limit(context_, heap_limit_kib);
    if (jit_stack_ != nullptr) pcre2_jit_stack_assign(context_, nullptr, jit_stack_);
  }
  ~MatchScratch() {
    pcre2_match_data_free(data_);
    pcre2_jit_stack_free(jit_stack_);
    pcre2_match_context_free(context_);
  }
  MatchScratch(const MatchScratch&) = delete;
  MatchScratch& operator=(const MatchScratch&) = delete;

  pcre2_match_context* context() const { return context_; }
  pcre2_match_data* data_for(uint32_t group_count) {
    if (pairs_ <= group_count) {
      pcre2_match_data_free(data_);
      pairs_ = group_count + 1;
      data_ = pcre2_match_data_create(pairs_, nullptr);
    }
    return data_;
  }

 private:
  pcre2_match_context* context_ = pcre2_match_context_create(nullptr);
  pcre2_jit_stack* jit_stack_ = pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr);
  pcre2_match_data* data_ = nullptr;
  uint32_t pairs_ = 0;
};

MatchScratch& match_scratch() {
  static thread_local MatchScratch scratch;
  return scratch;
}

const CompiledRegexForm& form_of(const PatternData& pattern, ReAnchor anchor) {
  switch (anchor) {
    case ReAnchor::Match: return pattern.match_form;
    case ReAnchor::Fullmatch: return pattern.fullmatch_form;
    case ReAnchor::Search: break;
  }
  return pattern.search_form;
}

// Whether every byte of `text` is ASCII, a word at a time. ASCII is valid
// UTF-8, so the engine's own byte-by-byte validation, which would cost more
// than a short search itself, can be skipped.
bool all_ascii(std::string_view text) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    seen |= word;
  }
  for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
  return (seen & 0x8080808080808080ULL) == 0;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

Value group_text(const MatchData& m, size_t group) {
  const ReSpan& span = m.spans[group];
  if (!span.participated) return value_none();
  return value_from_str(std::string_view(m.subject.text()).substr(span.start, span.end - span.start));
}

// A group key: an Int from 0 to the group count, or the Str of a group's
// name. Anything else, Bool included, is no key.
Result<size_t> group_index(const MatchData& m, const Value& key) {
  if (key.is(Kind::Int)) {
    int64_t n = key.as_i64();
    if (n < 0 || size_t(n) >= m.spans.size()) return error_index();
    return size_t(n);
  }
  if (key.is(Kind::Str)) {
    auto named = std::ranges::find(m.group_names, key.text(), &ReGroupName::name);
    if (named == m.group_names.end()) return error_index();
    return size_t(named->number);
  }
  return error_index();
}

int64_t char_position(const MatchData& m, size_t offset) { return re_byte_to_char(m.subject.text(), offset); }

PyResult group_many(const MatchData& m, std::span<const Value> keys) {
  std::vector<Value> items;
  for (const Value& key : keys) {
    auto index = group_index(m, key);
    if (!index) return Fail(index.error());
    items.push_back(group_text(m, *index));
  }
  return value_tuple(std::move(items));
}

PyResult groups(const MatchData& m, std::span<const Value> args) {
  Value fallback = args.empty() ? value_none() : args[0];
  std::vector<Value> items;
  for (size_t g = 1; g < m.spans.size(); ++g) items.push_back(m.spans[g].participated ? group_text(m, g) : fallback);
  return value_tuple(std::move(items));
}

PyResult groupdict(const MatchData& m, std::span<const Value> args) {
  Value fallback = args.empty() ? value_none() : args[0];
  std::vector<DictEntry> entries;
  for (const ReGroupName& named : m.group_names) {
    Value text = m.spans[named.number].participated ? group_text(m, named.number) : fallback;
    entries.emplace_back(value_from_str(named.name), std::move(text));
  }
  return value_dict(std::move(entries));
}

// start, end and span of one group in characters; -1 for a group that did
// not take part.
Result<std::pair<int64_t, int64_t>> group_span(const MatchData& m, std::span<const Value> args) {
  auto index = group_index(m, args.empty() ? value_int(0) : args[0]);
  if (!index) return Fail(index.error());
  const ReSpan& span = m.spans[*index];
  if (!span.participated) return std::pair<int64_t, int64_t>{-1, -1};
  return std::pair{char_position(m, span.start), char_position(m, span.end)};
}

PyResult group_value(const MatchData& m, const Value& key) {
  auto index = group_index(m, key);
  if (!index) return Fail(index.error());
  return group_text(m, *index);
}

PyResult group_method(const MatchData& m, std::span<const Value> args) {
  if (args.empty()) return group_text(m, 0);
  if (args.size() == 1) return group_value(m, args[0]);
  return group_many(m, args);
}

enum class SpanPart : uint8_t { Start, End, Both };

template <SpanPart part>
PyResult span_method(const MatchData& m, std::span<const Value> args) {
  auto span = group_span(m, args);
  if (!span) return Fail(span.error());
  if constexpr (part == SpanPart::Start) return value_int(span->first);
  if constexpr (part == SpanPart::End) return value_int(span->second);
  return value_tuple({value_int(span->first), value_int(span->second)});
}

constexpr Named<PyResult(const MatchData& m, std::span<const Value> args)> match_methods[] = {
    {"end", span_method<SpanPart::End>},
    {"group", group_method},
    {"groupdict", groupdict},
    {"groups", groups},
    {"span", span_method<SpanPart::Both>},
    {"start", span_method<SpanPart::Start>},
};
constexpr NameIndex match_methods_index(match_methods);

}  // namespace

Result<bool> re_engine_find(const PatternData& pattern, ReAnchor anchor, std::string_view subject, size_t start,
                            bool utf_checked, std::vector<ReSpan>& spans) {
  MatchScratch& scratch = match_scratch();
  pcre2_match_data* data = scratch.data_for(pattern.group_count);
  // The engine wants a non-null pointer even for an empty text.
  auto bytes = reinterpret_cast<PCRE2_SPTR>(subject.data() != nullptr ? subject.data() : "");
  const bool valid = utf_checked || all_ascii(subject);
  const CompiledRegexForm& form = form_of(pattern, anchor);
  int rc = 0;
  // The native entry skips the checks of the general one; it needs a text
  // already known to be valid.
  if (form.native && valid) {
    rc = pcre2_jit_match(form.code, bytes, subject.size(), start, 0, data, scratch.context());
  } else {
    rc = pcre2_match(form.code, bytes, subject.size(), start, valid ? PCRE2_NO_UTF_CHECK : 0, data, scratch.context());
  }
  // The native stack is too small for this text: the interpreter, bounded
  // by the heap limit, takes over.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    rc = pcre2_match(form.code, bytes, subject.size(), start, PCRE2_NO_JIT | PCRE2_NO_UTF_CHECK, data,
                     scratch.context());
  }
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc == PCRE2_ERROR_CALLOUT) return error_work_limit();
  if (rc < 0) return re_error(re_engine_message(rc));
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  spans.resize(size_t(pattern.group_count) + 1);
  for (size_t g = 0; g < spans.size(); ++g) {
    PCRE2_SIZE s = ovector[2 * g];
    spans[g] = s == PCRE2_UNSET ? ReSpan{} : ReSpan{true, s, ovector[2 * g + 1]};
  }
  return true;
}

size_t re_char_to_byte(std::string_view text, int64_t chars) {
  if (chars <= 0) return 0;
  int64_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(text[i])) continue;
    if (seen == chars) return i;
    ++seen;
  }
  return text.size();
}

int64_t re_byte_to_char(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  return int64_t(std::ranges::count_if(text.substr(0, offset), [](char c) { return !is_continuation(c); }));
}

size_t re_next_char(std::string_view text, size_t offset) {
  size_t i = offset + 1;
  while (i < text.size() && is_continuation(text[i])) ++i;
  return i;
}

Value re_new_match(const PatternData& pattern, const Value& subject, std::vector<ReSpan> spans) {
  auto* m = new MatchData;
  m->spans = std::move(spans);
  m->group_names = pattern.group_names;
  m->subject = subject;
  return Value::adopt(Kind::Match, m);
}

Result<bool> re_find_bytes(const Value& pattern, ReAnchor anchor, std::string_view subject, size_t start,
                           std::vector<ReSpan>& spans, bool utf_checked) {
  if (start > subject.size()) return false;
  return re_engine_find(pattern_data(pattern), anchor, subject, start, utf_checked, spans);
}

// Successive matches from the start: after a non-empty match the search
// goes on at its end; after an empty match one character further, and an
// empty match that begins where the previous match ended is left out.
Result<ReMatchList> re_collect_matches(const Value& pattern, std::string_view subject) {
  const PatternData& p = pattern_data(pattern);
  ReMatchList list(size_t(p.group_count) + 1);
  std::vector<ReSpan> spans;
  std::optional<size_t> previous_end;
  bool utf_checked = false;
  for (size_t pos = 0; pos <= subject.size();) {
    auto found = re_engine_find(p, ReAnchor::Search, subject, pos, utf_checked, spans);
    if (!found) return Fail(found.error());
    if (!*found) break;
    utf_checked = true;
    const ReSpan whole = spans[0];
    bool keep = true;
    if (whole.end > whole.start) {
      pos = whole.end;
    } else {
      pos = re_next_char(subject, whole.start);
      keep = previous_end != whole.start;
    }
    if (keep) list.push(spans);
    previous_end = whole.end;
  }
  return list;
}

PyResult match_group_value(const Value& match, const Value& key) { return group_value(match_data(match), key); }

PyResult match_call_method(const Value& match, std::string_view name, std::span<const Value> args) {
  const MatchData& m = match_data(match);
  const auto* method = match_methods_index.find(name);
  if (method == nullptr) return error_unsupported("Match." + std::string(name));
  return method->call(m, args);
}

std::string re_match_repr(const Value& match) {
  const MatchData& m = match_data(match);
  const ReSpan& whole = m.spans[0];
  std::string_view text = m.subject.text();
  return "<re.Match object; span=(" + std::to_string(re_byte_to_char(text, whole.start)) + ", " +
         std::to_string(re_byte_to_char(text, whole.end)) +
         "), match=" + str_repr(text.substr(whole.start, whole.end - whole.start)) + ">";
}

}  // namespace qo
