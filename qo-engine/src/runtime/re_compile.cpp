// Compiling patterns: Python's syntax translated into the engine's dialect,
// the three compiled forms of a pattern, and the per-thread pattern cache.
//
// The translation rewrites only what the two dialects read differently:
// `$` (Python's matches before one final line feed), `\Z`, a `[` or a
// leading `]` inside a class, braces that Python takes as literal text, the
// `{,n}` quantifier the engine would take literally, `\s`, whose Python set
// also holds U+001C to U+001F and U+0085, the `\uXXXX` and `\UXXXXXXXX`
// escapes, which the engine does not read, and a `(?#…)` comment, which
// Python ends at the first unescaped `)`. Comments of free spacing are
// copied unread. Everything else is copied, except what the engine would
// read as a call of a group: a recursion such as `(?R)` or `\g<0>`, or a
// subroutine call such as `(?1)`. Python has no such syntax, and the
// engine's native code backtracks into nested calls at a cost that grows
// with their depth, so that its match limit, which counts steps, stops
// bounding the time of a fullmatch; they are refused in Python's words.
//
// The engine's native code gets possessive quantifiers and atomic groups
// wrong in this release (a group's capture from a failed attempt stays in
// the match, and some matches are found that do not exist), so a pattern
// that holds either is run by the interpreter only. The cache keeps the
// 512 most recently compiled patterns of the thread, as Python's does,
// dropping the oldest first; it owns one reference to each and drops them
// when the thread ends. A failed compile leaves it unchanged.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/runtime/operations.h"
#include "runtime/re_engine.h"

namespace qo {

namespace {

constexpr uint64_t known_flags = re_flag_ignorecase | re_flag_multiline | re_flag_dotall | re_flag_verbose;

// Python's white space beyond the engine's \s: the information separators
// U+001C to U+001F and NEXT LINE.
constexpr std::string_view python_space_class = "\\s\\x{1c}-\\x{1f}\\x{85}";

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_ascii_digit(c)) return false;
  }
  return true;
}

// {n}, {n,} and {n,m}: copied as they are.
bool is_counted_repeat(std::string_view body) {
  size_t comma = body.find(',');
  std::string_view low = body.substr(0, comma);
  if (low.empty() || !all_digits(low)) return false;
  return comma == std::string_view::npos || all_digits(body.substr(comma + 1));
}

// {,m}: an upper bound only, which the engine reads as {0,m}.
bool is_upper_bound_only(std::string_view body) {
  return body.size() >= 2 && body[0] == ',' && all_digits(body.substr(1));
}

// Python's refusal of a group opening that the engine reads as a call of a
// group: (?R), (?1), (?+1), (?&name), (?P>name), and (?-1), where Python
// expects flags to turn off. `rest` follows the `(?`.
std::optional<std::string> group_call_refusal(std::string_view rest) {
  if (rest.starts_with("P>")) return "unknown extension ?P>";
  if (rest.empty()) return std::nullopt;
  const char c = rest[0];
  if (c == 'R' || c == '+' || c == '&' || is_ascii_digit(c)) return std::string("unknown extension ?") + c;
  if (c == '-' && rest.size() > 1 && is_ascii_digit(rest[1])) return "missing flag";
  return std::nullopt;
}

// An inline flag group such as (?x), (?i-x:…) or (?:…), read from `rest`
// after the `(?`: its letters up to the `:` or `)` that ends them, whether
// it is scoped (`:`), and what it does to free spacing.
struct FlagGroup {
  size_t letters = 0;
  bool scoped = false;
  std::optional<bool> free_spacing;
};

std::optional<FlagGroup> flag_group(std::string_view rest) {
  constexpr std::string_view flag_letters = "aiLmsux";
  FlagGroup group;
  bool turning_off = false;
  for (; group.letters < rest.size(); ++group.letters) {
    const char c = rest[group.letters];
    if (c == ':' || c == ')') {
      group.scoped = c == ':';
      return group;
    }
    if (c == '-' && !turning_off) {
      turning_off = true;
    } else if (flag_letters.find(c) == std::string_view::npos) {
      return std::nullopt;
    } else if (c == 'x') {
      group.free_spacing = !turning_off;
    }
  }
  return std::nullopt;
}

// The engine's text and what the engine must know about it.
struct Translation {
  std::string text;
  // A possessive quantifier, an atomic group or a backtracking verb.
  bool interpreted_only = false;
};

class Translator {
 public:
  Translator(std::string_view text, uint64_t flags)
      : text_(text), multiline_((flags & re_flag_multiline) != 0), free_spacing_((flags & re_flag_verbose) != 0) {}

  Result<Translation> run() {
    while (i_ < text_.size()) {
      const bool follows_quantifier = std::exchange(quantifier_, false);
      auto translated = translate_next(text_[i_], follows_quantifier);
      if (!translated) return Fail(translated.error());
    }
    return Translation{std::move(out_), interpreted_only_};
  }

 private:
  Result<void> translate_next(char c, bool follows_quantifier) {
    if (c == '\\') {
      if (i_ + 1 == text_.size()) return re_error("bad escape (end of pattern)");
      return escape();
    }
    if (in_class_) {
      class_char(c);
      return {};
    }
    return plain_char(c, follows_quantifier);
  }

  // A backslash and what it escapes. The escaped character may be the lead
  // byte of a longer character; its continuation bytes follow as ordinary
  // characters and are copied.
  Result<void> escape() {
    char d = text_[i_ + 1];
    i_ += 2;
    if (d == 'u') return code_point(d, 4);
    if (d == 'U') return code_point(d, 8);
    // Python refuses \g in a pattern (it names a group only in a
    // replacement), where the engine would read \g<0> as a recursion; the
    // engine refuses \F, \L and \l in its own words; and Python reads
    // \N{…} as a character name, which is not supported here.
    if (std::string_view("gNFLl").find(d) != std::string_view::npos) return re_error(std::string("bad escape \\") + d);
    if (d == 's') {
      out_ += in_class_ ? std::string(python_space_class) : "[" + std::string(python_space_class) + "]";
    } else if (d == 'S' && !in_class_) {
      out_ += "[^" + std::string(python_space_class) + "]";
    } else if (d == 'Z' && !in_class_) {
      out_ += "\\z";
    } else {
      out_ += '\\';
      out_ += d;
    }
    return {};
  }

  // \uXXXX and \UXXXXXXXX: exactly that many hex digits naming a code point,
  // written as the engine's \x{…}. A surrogate is left for the engine to
  // refuse, as a code point no text can hold.
  Result<void> code_point(char letter, size_t digits) {
    size_t end = i_;
    while (end < text_.size() && end - i_ < digits && is_ascii_hex_digit(text_[end])) ++end;
    std::string_view hex = text_.substr(i_, end - i_);
    std::string escape = std::string("\\") + letter + std::string(hex);
    if (hex.size() < digits) return re_error("incomplete escape " + escape);
    uint64_t value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (value > 0x10FFFF) return re_error("bad escape " + escape);
    out_ += "\\x{";
    out_ += hex;
    out_ += '}';
    i_ = end;
    return {};
  }

  void class_char(char c) {
    if (c == '[') {
      out_ += "\\[";
    } else {
      out_ += c;
      if (c == ']') in_class_ = false;
    }
    ++i_;
  }

  Result<void> plain_char(char c, bool follows_quantifier) {
    switch (c) {
      case '$': out_ += multiline_ ? "$" : "(?:\\z|(?=\\n\\z))"; break;
      case '[': open_class(); return {};
      case '{': brace(); return {};
      case '}': out_ += "\\}"; break;
      case '(': return open_group();
      case ')':
        close_group();
        out_ += c;
        break;
      case '#':
        if (free_spacing_) {
          // A comment, to the end of its line.
          copy_through(text_.find('\n', i_));
          return {};
        }
        out_ += c;
        break;
      case '*':
      case '+':
      case '?':
        // A + right after a quantifier makes it possessive.
        if (c == '+' && follows_quantifier) interpreted_only_ = true;
        quantifier_ = true;
        out_ += c;
        break;
      default: out_ += c; break;
    }
    ++i_;
    return {};
  }

  // Copies the text up to and with the byte at `last` (to the end when it
  // is npos) as it is.
  void copy_through(size_t last) {
    const size_t end = last == std::string_view::npos ? text_.size() : last + 1;
    out_ += text_.substr(i_, end - i_);
    i_ = end;
  }

  // The ? of (?…) and the * of (*…) open a group's syntax, no quantifier:
  // they are copied with the parenthesis. (?>…) is an atomic group, (*…) a
  // backtracking verb such as (*atomic:…). Free spacing set inside a group
  // ends with it.
  Result<void> open_group() {
    const std::string_view rest = text_.substr(i_ + 1);
    if (rest.starts_with("?#")) return comment_group();
    std::optional<FlagGroup> flags = rest.starts_with('?') ? flag_group(rest.substr(1)) : std::nullopt;
    if (flags && !flags->scoped) {
      // (?x) sets free spacing for the rest of the enclosing group.
      free_spacing_ = flags->free_spacing.value_or(free_spacing_);
      copy_through(i_ + 2 + flags->letters);
      return {};
    }
    if (rest.starts_with('?')) {
      if (auto refusal = group_call_refusal(rest.substr(1))) return re_error(std::move(*refusal));
    }
    enclosing_free_spacing_.push_back(free_spacing_);
    if (flags) free_spacing_ = flags->free_spacing.value_or(free_spacing_);
    out_ += '(';
    ++i_;
    if (i_ == text_.size() || (text_[i_] != '?' && text_[i_] != '*')) return {};
    if (text_[i_] == '*' || text_.substr(i_).starts_with("?>")) interpreted_only_ = true;
    out_ += text_[i_];
    ++i_;
    return {};
  }

  void close_group() {
    if (enclosing_free_spacing_.empty()) return;
    free_spacing_ = enclosing_free_spacing_.back();
    enclosing_free_spacing_.pop_back();
  }

  // (?#…) runs to the first `)` that no backslash escapes, as Python reads
  // it; the engine ends it at the first `)` of any kind, so only the empty
  // comment is written, which keeps the items on either side apart.
  Result<void> comment_group() {
    size_t end = i_ + 3;
    while (end < text_.size() && text_[end] != ')') end += text_[end] == '\\' ? 2 : 1;
    if (end >= text_.size()) return re_error("missing ), unterminated comment");
    out_ += "(?#)";
    i_ = end + 1;
    return {};
  }

  // A ] right after [ or [^ is a member of the class, not its end.
  void open_class() {
    out_ += '[';
    ++i_;
    in_class_ = true;
    if (i_ < text_.size() && text_[i_] == '^') {
      out_ += '^';
      ++i_;
    }
    if (i_ < text_.size() && text_[i_] == ']') {
      out_ += "\\]";
      ++i_;
    }
  }

  void brace() {
    size_t close = text_.find('}', i_ + 1);
    if (close != std::string_view::npos) {
      std::string_view body = text_.substr(i_ + 1, close - i_ - 1);
      if (is_counted_repeat(body)) {
        out_ += text_.substr(i_, close + 1 - i_);
        i_ = close + 1;
        quantifier_ = true;
        return;
      }
      if (is_upper_bound_only(body)) {
        out_ += "{0";
        out_ += body;
        out_ += '}';
        i_ = close + 1;
        quantifier_ = true;
        return;
      }
    }
    out_ += "\\{";
    ++i_;
  }

  std::string_view text_;
  bool multiline_;
  // Whether white space and `#` comments are skipped here, and what it was
  // outside each group open here.
  bool free_spacing_;
  std::vector<bool> enclosing_free_spacing_;
  bool in_class_ = false;
  // Whether the last thing copied was a quantifier.
  bool quantifier_ = false;
  bool interpreted_only_ = false;
  size_t i_ = 0;
  std::string out_;
};

uint32_t engine_options(uint64_t flags) {
  // Python's ^ under MULTILINE matches after a final line feed too; \C
  // would split a character and break the offsets between bytes and
  // characters, so it is refused.
  uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C;
  if (flags & re_flag_ignorecase) options |= PCRE2_CASELESS;
  if (flags & re_flag_multiline) options |= PCRE2_MULTILINE;
  if (flags & re_flag_dotall) options |= PCRE2_DOTALL;
  if (flags & re_flag_verbose) options |= PCRE2_EXTENDED;
  return options;
}

struct CompileContext {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  CompileContext() { pcre2_set_newline(context, PCRE2_NEWLINE_LF); }
  ~CompileContext() { pcre2_compile_context_free(context); }
  CompileContext(const CompileContext&) = delete;
  CompileContext& operator=(const CompileContext&) = delete;
};

// One compiled form, made fast by the engine's native code when it can and
// may; a form the native compiler refuses still runs, interpreted.
Result<CompiledRegexForm> compile_form(const Translation& translated, uint32_t options) {
  static thread_local CompileContext context;
  int code = 0;
  PCRE2_SIZE offset = 0;
  const std::string text = re_with_stop_points(translated.text, (options & PCRE2_EXTENDED) != 0);
  pcre2_code* compiled =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), options, &code, &offset, context.context);
  if (compiled == nullptr) return re_error(re_engine_message(code));
  const bool native = !translated.interpreted_only && pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0;
  return CompiledRegexForm{compiled, native};
}

uint32_t info_u32(const pcre2_code* code, uint32_t what) {
  uint32_t n = 0;
  pcre2_pattern_info(code, what, &n);
  return n;
}

// The name table lists (number, name) entries sorted by name; the Pattern
// keeps them in group-number order.
std::vector<ReGroupName> group_names(const pcre2_code* code) {
  uint32_t count = info_u32(code, PCRE2_INFO_NAMECOUNT);
  uint32_t entry_size = info_u32(code, PCRE2_INFO_NAMEENTRYSIZE);
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  std::vector<ReGroupName> names;
  for (uint32_t k = 0; k < count; ++k) {
    PCRE2_SPTR entry = table + size_t(k) * entry_size;
    uint32_t number = (uint32_t(entry[0]) << 8) | entry[1];
    names.push_back({std::string(reinterpret_cast<const char*>(entry + 2)), number});
  }
  std::ranges::sort(names, {}, &ReGroupName::number);
  return names;
}

Result<Value> build_pattern(std::string_view text, uint64_t flags) {
  if ((flags & ~known_flags) != 0) return error_unsupported("re flags " + std::to_string(flags));
  auto translated = Translator(text, flags).run();
  if (!translated) return Fail(translated.error());
  auto* pattern = new PatternData;
  Value value = Value::adopt(Kind::Pattern, pattern);
  uint32_t options = engine_options(flags);
  const std::array<std::pair<CompiledRegexForm*, uint32_t>, 3> forms = {{
      {&pattern->search_form, options},
      {&pattern->match_form, options | PCRE2_ANCHORED},
      {&pattern->fullmatch_form, options | PCRE2_ANCHORED | PCRE2_ENDANCHORED},
  }};
  for (auto [slot, form_options] : forms) {
    auto compiled = compile_form(*translated, form_options);
    if (!compiled) return Fail(compiled.error());
    *slot = *compiled;
  }
  pattern->text = std::string(text);
  pattern->flags = flags;
  pattern->group_count = info_u32(pattern->search_form.code, PCRE2_INFO_CAPTURECOUNT);
  pattern->group_names = group_names(pattern->search_form.code);
  return value;
}

struct CacheKey {
  std::string text;
  uint64_t flags;
};
struct CacheKeyView {
  std::string_view text;
  uint64_t flags;
};

struct CacheHash {
  using is_transparent = void;
  size_t operator()(const CacheKeyView& k) const {
    return std::hash<std::string_view>{}(k.text) ^ (size_t(k.flags) * 0x9E3779B97F4A7C15ULL);
  }
  size_t operator()(const CacheKey& k) const { return (*this)(CacheKeyView{k.text, k.flags}); }
};

struct CacheEqual {
  using is_transparent = void;
  static CacheKeyView view(const CacheKey& k) { return {k.text, k.flags}; }
  static CacheKeyView view(const CacheKeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return view(a).text == view(b).text && view(a).flags == view(b).flags;
  }
};

// The thread's patterns by (text, flags), at most `capacity` of them. A
// lookup does not refresh an entry: the oldest compile goes first.
class PatternCache {
 public:
  static constexpr size_t capacity = 512;

  const Value* find(CacheKeyView key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }

  void insert(CacheKeyView key, const Value& pattern) {
    if (entries_.size() == capacity) {
      entries_.erase(entries_.find(order_.front()));
      order_.pop_front();
    }
    auto [entry, inserted] = entries_.emplace(CacheKey{std::string(key.text), key.flags}, pattern);
    // A key is only ever inserted after a lookup missed it.
    if (inserted) order_.push_back(CacheKeyView{entry->first.text, entry->first.flags});
  }

 private:
  std::unordered_map<CacheKey, Value, CacheHash, CacheEqual> entries_;
  // The keys in the order they were inserted; they view the map's own keys,
  // which stay in place until erased.
  std::deque<CacheKeyView> order_;
};

PatternCache& pattern_cache() {
  static thread_local PatternCache cache;
  return cache;
}

}  // namespace

PatternData::~PatternData() {
  pcre2_code_free(search_form.code);
  pcre2_code_free(match_form.code);
  pcre2_code_free(fullmatch_form.code);
}

std::string re_engine_message(int code) {
  std::array<PCRE2_UCHAR, 256> buffer{};
  int n = pcre2_get_error_message(code, buffer.data(), buffer.size());
  if (n < 0) return "engine error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer.data()), size_t(n));
}

Fail re_error(std::string message) { return error_other("re.error: " + message); }

Result<std::string> re_translate(std::string_view text, uint64_t flags) {
  auto translated = Translator(text, flags).run();
  if (!translated) return Fail(translated.error());
  return std::move(translated->text);
}

PyResult re_compile(std::string_view text, uint64_t flags) {
  PatternCache& cache = pattern_cache();
  if (const Value* found = cache.find(CacheKeyView{text, flags})) return *found;
  auto built = build_pattern(text, flags);
  if (!built) return built;
  cache.insert(CacheKeyView{text, flags}, *built);
  return built;
}

size_t re_group_count(const Value& pattern) { return pattern_data(pattern).group_count; }

std::string re_pattern_repr(const Value& pattern) { return "re.compile(" + str_repr(pattern_data(pattern).text) + ")"; }

}  // namespace qo
