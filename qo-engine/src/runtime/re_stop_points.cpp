// Where a compiled pattern asks the work meter whether to stop: the engine
// calls the thread's stop check (re_match.cpp), which also charges the
// meter, at each callout `(?C)` that the translated text is given here.
//
// The engine's match limit bounds the work of one start position of a
// search to milliseconds, but not the number of start positions, so every
// path of every attempt must pass a callout before it does more than try
// the first item of a branch. A callout at the head of the pattern does
// that, at one call per start position; a scan whose attempts fail at once
// would then pay as much for the calls as for the scan. So where a branch
// opens with an item that must consume something (a character, a class, an
// escape standing for one character, each repeated at least once), the
// callout follows that item instead, and an attempt that fails on it makes
// no call; a branch that opens with a plain or named group carries callouts
// in each of the group's branches. Any other branch opening (an assertion,
// an item that may match nothing, any other group) gets its callout at the
// branch's start. Callouts change neither what a pattern matches nor the
// counts the limits keep. A pattern whose text could hide structure from
// this reading (free spacing, comments, quoted text, verbs) gets the one
// callout at its head, after the options the engine reads only there.
//
// The match limit bounds time only because no pattern calls a group
// (re_compile.cpp refuses recursions and subroutine calls): the native code
// backtracks into nested calls at a cost that grows with their depth, so
// that a million counted steps may take seconds.
#include <algorithm>

#include "qo/base/ascii.h"
#include "runtime/re_engine.h"

namespace qo {

namespace {

constexpr std::string_view stop_point = "(?C)";

// A (*NAME) or (*NAME=n) item, which sets an option of the engine only at
// the very start of a pattern.
bool is_start_option(std::string_view item) {
  if (!item.starts_with("(*") || !item.ends_with(')') || item.size() == 3) return false;
  return std::ranges::all_of(item.substr(2, item.size() - 3),
                             [](char c) { return is_ascii_upper(c) || is_ascii_digit(c) || c == '_' || c == '='; });
}

std::string with_head_stop_point(std::string_view text) {
  size_t head = 0;
  while (text.substr(head).starts_with("(*")) {
    size_t close = text.find(')', head);
    if (close == std::string_view::npos || !is_start_option(text.substr(head, close + 1 - head))) break;
    head = close + 1;
  }
  std::string out(text.substr(0, head));
  out += stop_point;
  out += text.substr(head);
  return out;
}

// An option group whose letters hold x, such as (?x) or (?ix:…), turns
// free spacing on.
bool sets_free_spacing(std::string_view text) {
  for (size_t at = text.find("(?"); at != std::string_view::npos; at = text.find("(?", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && (is_ascii_letter(text[end]) || text[end] == '-' || text[end] == '^')) ++end;
    if (text.substr(at + 2, end - at - 2).find('x') != std::string_view::npos) return true;
  }
  return false;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The escapes that stand for one character of a class, or for the
// character they escape.
bool is_one_character_escape(char d) {
  if (std::string_view("dDsSwWhHvVRX").find(d) != std::string_view::npos) return true;
  return static_cast<unsigned char>(d) < 0x80 && !is_ascii_alnum(d);
}

// How a branch opens: with an item that must consume something, followed
// by its callout; with a group whose branches carry the callouts; or with
// anything else, which takes the callout before it.
enum class Opening : uint8_t { Consuming, Descended, Other };

class StopPoints {
 public:
  explicit StopPoints(std::string_view text) : text_(text) { out_.reserve(text.size() + 4 * stop_point.size()); }

  std::string run() {
    branches();
    out_ += text_.substr(i_);
    return std::move(out_);
  }

 private:
  bool at_end() const { return i_ >= text_.size(); }
  char peek() const { return text_[i_]; }
  void copy(size_t bytes) {
    out_ += text_.substr(i_, bytes);
    i_ += bytes;
  }

  // The branches up to the `)` that closes their group, or the end.
  void branches() {
    branch();
    while (!at_end() && peek() == '|') {
      copy(1);
      branch();
    }
  }

  void branch() {
    const size_t start = out_.size();
    if (at_end() || peek() == '|' || peek() == ')') {
      out_ += stop_point;
      return;
    }
    switch (opening()) {
      case Opening::Consuming: out_ += stop_point; break;
      case Opening::Descended: break;
      case Opening::Other: out_.insert(start, stop_point); break;
    }
    while (!at_end() && peek() != '|' && peek() != ')') item();
  }

  Opening opening() {
    const char c = peek();
    if (c == '(') return group_opening();
    if (c == '\\') {
      const bool one_character = i_ + 1 < text_.size() && is_one_character_escape(text_[i_ + 1]);
      copy(std::min<size_t>(2, text_.size() - i_));
      return one_character ? after_atom() : Opening::Other;
    }
    if (c == '[') {
      copy_class();
      return after_atom();
    }
    if (std::string_view("^$*+?{}").find(c) != std::string_view::npos) return Opening::Other;
    copy(1);
    while (!at_end() && is_continuation_byte(peek())) copy(1);
    return after_atom();
  }

  // A plain, non-capturing or named group that cannot be skipped is read
  // branch by branch.
  Opening group_opening() {
    const size_t prefix = descended_prefix();
    if (prefix == 0 || group_least_count() < 1) {
      copy_group();
      copy_quantifier();
      return Opening::Other;
    }
    copy(prefix);
    branches();
    if (!at_end()) copy(1);
    copy_quantifier();
    return Opening::Descended;
  }

  // The least count of the group here, read by a copy that is dropped.
  size_t group_least_count() const {
    StopPoints probe(text_);
    probe.i_ = i_;
    probe.copy_group();
    return probe.copy_quantifier();
  }

  // The length of `(`, `(?:`, `(?P<name>` or `(?<name>` here; 0 for any
  // other group.
  size_t descended_prefix() const {
    std::string_view rest = text_.substr(i_);
    if (rest.size() < 2 || (rest[1] != '?' && rest[1] != '*')) return 1;
    if (rest.starts_with("(?:")) return 3;
    size_t name = rest.starts_with("(?P<") ? 4 : rest.starts_with("(?<") ? 3 : 0;
    if (name == 0 || name >= rest.size() || rest[name] == '=' || rest[name] == '!') return 0;
    size_t close = rest.find('>', name);
    return close == std::string_view::npos ? 0 : close + 1;
  }

  // A consuming item followed by a quantifier that lets it match nothing,
  // or by a second quantifier, is no consuming opening.
  Opening after_atom() {
    if (copy_quantifier() < 1) return Opening::Other;
    if (!at_end() && std::string_view("*+?{").find(peek()) != std::string_view::npos) return Opening::Other;
    return Opening::Consuming;
  }

  // Copies a quantifier and its lazy or possessive sign; the least count
  // it allows, 1 when there is none.
  size_t copy_quantifier() {
    if (at_end()) return 1;
    size_t least = 1;
    const char c = peek();
    if (c == '*' || c == '?') {
      least = 0;
      copy(1);
    } else if (c == '+') {
      copy(1);
    } else if (c == '{') {
      size_t close = text_.find('}', i_);
      if (close == std::string_view::npos) return 1;
      least = 0;
      for (size_t k = i_ + 1; k < close && is_ascii_digit(text_[k]); ++k) least = least * 10 + size_t(text_[k] - '0');
      copy(close + 1 - i_);
    } else {
      return 1;
    }
    if (!at_end() && (peek() == '?' || peek() == '+')) copy(1);
    return least;
  }

  // One item of the rest of a branch, copied as it is.
  void item() {
    const char c = peek();
    if (c == '\\') {
      copy(std::min<size_t>(2, text_.size() - i_));
    } else if (c == '[') {
      copy_class();
    } else if (c == '(') {
      copy_group();
    } else {
      copy(1);
    }
  }

  void copy_group() {
    copy(1);
    while (!at_end() && peek() != ')') item();
    if (!at_end()) copy(1);
  }

  // A `]` right after `[` or `[^` is a member; the translation escapes
  // every `[` inside a class.
  void copy_class() {
    copy(1);
    if (!at_end() && peek() == '^') copy(1);
    if (!at_end() && peek() == ']') copy(1);
    while (!at_end() && peek() != ']') copy(peek() == '\\' ? std::min<size_t>(2, text_.size() - i_) : 1);
    if (!at_end()) copy(1);
  }

  std::string_view text_;
  size_t i_ = 0;
  std::string out_;
};

}  // namespace

std::string re_with_stop_points(std::string_view translated, bool free_spacing) {
  const bool hides_structure = free_spacing || translated.find("\\Q") != std::string_view::npos ||
                               translated.find("(?#") != std::string_view::npos ||
                               translated.find("(*") != std::string_view::npos || sets_free_spacing(translated);
  if (hides_structure) return with_head_stop_point(translated);
  return StopPoints(translated).run();
}

}  // namespace qo
