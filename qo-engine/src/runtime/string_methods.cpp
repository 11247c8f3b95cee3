// The methods of Str values called by name.
//
// Texts are UTF-8 and immutable: every method returns a new value. Lengths,
// positions, widths and counts are in code points; substrings are matched
// as bytes, which for valid UTF-8 is the same as matching code points and
// can only match at character boundaries. Case mapping and the character
// properties come from the engine's ICU text module (root locale, full
// mappings), so every machine answers alike.
#include <algorithm>

#include "qo/base/ascii.h"
#include "qo/base/text.h"
#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"
#include "runtime/code_points.h"
#include "runtime/method_tables.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

constexpr size_t npos = std::string_view::npos;

// The byte offset of code point `index` (at most the text's length).
size_t byte_offset(std::string_view text, size_t index) {
  size_t at = 0;
  for (; index > 0 && at < text.size(); --index) {
    ++at;
    while (at < text.size() && utf8_is_continuation(text[at])) ++at;
  }
  return at;
}

// The length in bytes of the character that starts at `at`.
size_t char_bytes(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && utf8_is_continuation(text[end])) ++end;
  return end - at;
}

// A fixed pattern searched in time linear in the text and the pattern:
// short patterns by the library's scan (at most a constant number of
// comparisons per byte), longer ones by Knuth, Morris and Pratt.
class Finder {
 public:
  explicit Finder(std::string_view pattern) : pattern_(pattern) {
    if (pattern.size() <= short_pattern) return;
    border_.assign(pattern.size(), 0);
    for (size_t i = 1, k = 0; i < pattern.size(); ++i) {
      while (k > 0 && pattern[i] != pattern[k]) k = border_[k - 1];
      if (pattern[i] == pattern[k]) ++k;
      border_[i] = k;
    }
  }

  // The first occurrence at or after byte `from`, or npos.
  size_t find(std::string_view text, size_t from) const {
    if (border_.empty()) return text.find(pattern_, from);
    for (size_t i = from, k = 0; i < text.size(); ++i) {
      while (k > 0 && text[i] != pattern_[k]) k = border_[k - 1];
      if (text[i] == pattern_[k]) ++k;
      if (k == pattern_.size()) return i + 1 - k;
    }
    return npos;
  }

 private:
  static constexpr size_t short_pattern = 16;
  std::string_view pattern_;
  std::vector<size_t> border_;
};

// A new Str taking over `text`, without a second copy.
Value text_value(std::string&& text) {
  auto* data = new StrData;
  data->text = std::move(text);
  return Value::adopt(Kind::Str, data);
}

Fail error_str_required() { return error_type("a str is required"); }

// The start position of find, index, count, startswith and endswith, in
// code points; a value above n lies beyond the end.
Result<size_t> read_start(std::span<const Value> args, size_t n) {
  if (args.size() < 2 || args[1].is(Kind::None)) return 0;
  auto d = value_to_i64(args[1]);
  if (!d) return Fail(d.error());
  if (*d >= 0) return size_t(*d);
  return size_t(std::max<int64_t>(0, int64_t(n) + *d));
}

// The part of the text searched: from the start position on, or nothing
// when the start lies beyond the end.
struct SearchPart {
  size_t start = 0;       // code points before the part
  size_t byte_start = 0;  // bytes before the part
  bool beyond_end = false;
};

Result<SearchPart> search_part(std::string_view text, std::span<const Value> args) {
  size_t n = code_points(text);
  auto start = read_start(args, n);
  if (!start) return Fail(start.error());
  if (*start > n) return SearchPart{*start, text.size(), true};
  return SearchPart{*start, byte_offset(text, *start), false};
}

// The code-point index of the first occurrence of sub from the start, or -1.
Result<int64_t> find_position(std::string_view text, std::span<const Value> args) {
  auto sub = method_str_arg(args, 0);
  if (!sub) return Fail(sub.error());
  auto part = search_part(text, args);
  if (!part) return Fail(part.error());
  if (part->beyond_end) return -1;
  size_t hit = Finder(*sub).find(text, part->byte_start);
  if (hit == npos) return -1;
  return int64_t(part->start + code_points(text.substr(part->byte_start, hit - part->byte_start)));
}

PyResult find(std::string_view text, std::span<const Value> args) {
  auto at = find_position(text, args);
  if (!at) return Fail(at.error());
  return value_int(*at);
}

PyResult index(std::string_view text, std::span<const Value> args) {
  auto at = find_position(text, args);
  if (!at) return Fail(at.error());
  if (*at < 0) return error_value("substring not found");
  return value_int(*at);
}

PyResult count(std::string_view text, std::span<const Value> args) {
  auto sub = method_str_arg(args, 0);
  if (!sub) return Fail(sub.error());
  auto part = search_part(text, args);
  if (!part) return Fail(part.error());
  if (part->beyond_end) return value_int(0);
  std::string_view searched = text.substr(part->byte_start);
  if (sub->empty()) return value_int(int64_t(code_points(searched) + 1));
  Finder finder(*sub);
  int64_t n = 0;
  for (size_t at = finder.find(searched, 0); at != npos; at = finder.find(searched, at + sub->size())) ++n;
  return value_int(n);
}

// An empty `old` stands before every character and at the end.
std::string replace_empty(std::string_view text, std::string_view replacement) {
  std::string out(replacement);
  for (size_t at = 0; at < text.size();) {
    size_t width = char_bytes(text, at);
    out.append(text.substr(at, width));
    out.append(replacement);
    at += width;
  }
  return out;
}

PyResult replace(std::string_view text, std::span<const Value> args) {
  auto old = method_str_arg(args, 0);
  if (!old) return Fail(old.error());
  auto replacement = method_str_arg(args, 1);
  if (!replacement) return Fail(replacement.error());
  if (old->empty()) return text_value(replace_empty(text, *replacement));
  Finder finder(*old);
  std::string out;
  size_t from = 0;
  for (size_t hit = finder.find(text, 0); hit != npos; hit = finder.find(text, from)) {
    out.append(text.substr(from, hit - from));
    out.append(*replacement);
    from = hit + old->size();
  }
  out.append(text.substr(from));
  return text_value(std::move(out));
}

Value list_of_texts(const std::vector<std::string_view>& pieces) {
  std::vector<Value> items;
  items.reserve(pieces.size());
  for (std::string_view piece : pieces) items.push_back(value_from_str(piece));
  return value_list(std::move(items));
}

// The character at byte `at` and the offset just past it.
char32_t char_at(std::string_view text, size_t at, size_t& next) {
  next = at + char_bytes(text, at);
  std::u32string c = text_to_chars(text.substr(at, next - at));
  return c.empty() ? U'\0' : c[0];
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t piece_start = npos;
  for (size_t at = 0; at < text.size();) {
    size_t next = 0;
    bool space = char_is_white_space(char_at(text, at, next));
    if (space && piece_start != npos) {
      pieces.push_back(text.substr(piece_start, at - piece_start));
      piece_start = npos;
    } else if (!space && piece_start == npos) {
      piece_start = at;
    }
    at = next;
  }
  if (piece_start != npos) pieces.push_back(text.substr(piece_start));
  return pieces;
}

// An empty separator cuts before and after every character.
std::vector<std::string_view> split_every_char(std::string_view text) {
  std::vector<std::string_view> pieces{text.substr(0, 0)};
  for (size_t at = 0; at < text.size();) {
    size_t width = char_bytes(text, at);
    pieces.push_back(text.substr(at, width));
    at += width;
  }
  pieces.push_back(text.substr(text.size()));
  return pieces;
}

std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  if (separator.empty()) return split_every_char(text);
  Finder finder(separator);
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (size_t hit = finder.find(text, 0); hit != npos; hit = finder.find(text, from)) {
    pieces.push_back(text.substr(from, hit - from));
    from = hit + separator.size();
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

PyResult split(std::string_view text, std::span<const Value> args) {
  if (args.empty()) return list_of_texts(split_white_space(text));
  auto separator = method_str_arg(args, 0);
  if (!separator) return Fail(separator.error());
  return list_of_texts(split_at(text, *separator));
}

// Lines end only at "\n", with a "\r" just before it dropped too.
PyResult splitlines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == npos) {
      lines.push_back(text.substr(from));
      break;
    }
    size_t line_end = end > from && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(from, line_end - from));
    from = end + 1;
  }
  return list_of_texts(lines);
}

enum class Ends { Both, Left, Right };

std::string_view strip_chars(std::string_view text, const std::u32string& chars, bool white_space, Ends ends) {
  auto stripped = [&](char32_t c) { return white_space ? char_is_white_space(c) : chars.find(c) != npos; };
  std::u32string cps = text_to_chars(text);
  size_t begin = 0;
  size_t end = cps.size();
  if (ends != Ends::Right) {
    while (begin < end && stripped(cps[begin])) ++begin;
  }
  if (ends != Ends::Left) {
    while (end > begin && stripped(cps[end - 1])) --end;
  }
  size_t byte_begin = byte_offset(text, begin);
  size_t byte_end = byte_begin + byte_offset(text.substr(byte_begin), end - begin);
  return text.substr(byte_begin, byte_end - byte_begin);
}

PyResult strip(std::string_view text, std::span<const Value> args, Ends ends) {
  if (args.empty()) return value_from_str(strip_chars(text, {}, true, ends));
  auto chars = method_str_arg(args, 0);
  if (!chars) return Fail(chars.error());
  return value_from_str(strip_chars(text, text_to_chars(*chars), false, ends));
}

bool affix_matches(std::string_view part, std::string_view affix, bool at_end) {
  return at_end ? part.ends_with(affix) : part.starts_with(affix);
}

PyResult affix_test(std::string_view text, std::span<const Value> args, bool at_end) {
  if (args.size() == 1 && !args[0].is(Kind::Tuple)) {
    auto affix = method_str_arg(args, 0);
    if (!affix) return Fail(affix.error());
    return value_bool(affix_matches(text, *affix, at_end));
  }
  if (args.empty()) return Fail(method_str_arg(args, 0).error());
  auto part = search_part(text, args);
  if (!part) return Fail(part.error());
  if (part->beyond_end) return value_bool(false);
  std::vector<Value> candidates{args[0]};
  if (args[0].is(Kind::Tuple)) candidates = *value_collect(args[0]);
  std::string_view searched = text.substr(part->byte_start);
  for (const Value& candidate : candidates) {
    if (!candidate.is(Kind::Str)) return error_str_required();
    if (affix_matches(searched, candidate.text(), at_end)) return value_bool(true);
  }
  return value_bool(false);
}

// The first character by its upper-case mapping, the rest, as a text of its
// own, by the lower-case one.
std::string capitalized(std::string_view text) {
  if (text.empty()) return {};
  size_t first = char_bytes(text, 0);
  return text_upper(text.substr(0, first)) + text_lower(text.substr(first));
}

// Only a character at the start or after a single space is raised.
std::string titled(std::string_view text) {
  std::vector<std::string_view> pieces = split_at(text, " ");
  std::string out = capitalized(pieces.front());
  for (size_t i = 1; i < pieces.size(); ++i) out += ' ' + capitalized(pieces[i]);
  return out;
}

// Padding beyond this many bytes is refused with Overflow, as repetition
// is: a width comes from arithmetic, so it can be any 64-bit value.
constexpr uint64_t max_padding_bytes = uint64_t(1) << 28;

enum class Align { Left, Right, Center };

Result<std::string> fill_char(std::span<const Value> args) {
  if (args.size() < 2) return std::string(" ");
  auto fill = method_str_arg(args, 1);
  if (!fill) return Fail(fill.error());
  if (fill->empty()) return std::string(" ");
  return fill->substr(0, char_bytes(*fill, 0));
}

std::string repeated(std::string_view piece, uint64_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (uint64_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Widths compare as signed values, so a negative width leaves the text as
// it is.
PyResult justify(std::string_view text, std::span<const Value> args, Align align) {
  if (args.empty()) return error_type("width");
  auto width = value_to_i64(args[0]);
  if (!width) return Fail(width.error());
  auto fill = fill_char(args);
  if (!fill) return Fail(fill.error());
  auto n = int64_t(code_points(text));
  if (*width <= n) return value_from_str(text);
  auto pad = uint64_t(*width - n);
  if (pad > max_padding_bytes / fill->size()) return error_overflow();
  uint64_t left = 0;
  if (align == Align::Right) left = pad;
  if (align == Align::Center) left = pad / 2 + (pad & uint64_t(*width) & 1);
  return value_from_str(repeated(*fill, left) + std::string(text) + repeated(*fill, pad - left));
}

PyResult zfill(std::string_view text, std::span<const Value> args) {
  if (args.empty()) return error_type("zfill");
  auto width = value_to_i64(args[0]);
  if (!width) return Fail(width.error());
  auto n = int64_t(code_points(text));
  if (*width <= n) return value_from_str(text);
  auto pad = uint64_t(*width - n);
  if (pad > max_padding_bytes) return error_overflow();
  size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::string out(text.substr(0, sign));
  out.append(pad, '0');
  out.append(text.substr(sign));
  return text_value(std::move(out));
}

PyResult join(std::string_view separator, std::span<const Value> args) {
  if (args.empty()) return error_type("join");
  auto items = value_collect(args[0]);
  if (!items) return Fail(items.error());
  std::string out;
  for (size_t i = 0; i < items->size(); ++i) {
    const Value& item = (*items)[i];
    if (!item.is(Kind::Str)) return error_str_required();
    if (i > 0) out += separator;
    out += item.text();
  }
  return text_value(std::move(out));
}

// The case tests: at least one alphabetic character and none of the
// opposite case.
PyResult case_test(std::string_view text, bool upper) {
  bool alphabetic = false;
  for (char32_t c : text_to_chars(text)) {
    if (upper ? char_is_lowercase(c) : char_is_uppercase(c)) return value_bool(false);
    alphabetic = alphabetic || char_is_alphabetic(c);
  }
  return value_bool(alphabetic);
}

template <class Test>
PyResult every_char(std::string_view text, Test test) {
  std::u32string chars = text_to_chars(text);
  return value_bool(!chars.empty() && std::all_of(chars.begin(), chars.end(), test));
}

// translate's value for one code point: appended to `out`, or an error.
Result<void> translate_value(const Value& mapped, std::string& out) {
  switch (mapped.kind()) {
    case Kind::None: return {};
    case Kind::Str: out += mapped.text(); return {};
    case Kind::Int: {
      int64_t v = mapped.as_i64();
      if (v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return error_value("chr() arg not in range");
      append_utf8(out, char32_t(v));
      return {};
    }
    case Kind::BigInt: return error_value("chr() arg not in range");
    default: return error_type("character mapping must return integer, None or str");
  }
}

std::optional<Value> translate_lookup(DictData& table, char32_t c) {
  const Value key = value_int(int64_t(c));
  SharedBorrow borrow(table.borrow);
  for (const DictEntry& entry : table.entries) {
    if (value_eq(entry.first, key)) return entry.second;
  }
  return std::nullopt;
}

using StrArgs = std::span<const Value>;

constexpr Named<PyResult(std::string_view text, StrArgs args)> str_methods[] = {
    {"capitalize", [](std::string_view t, StrArgs) { return PyResult(text_value(capitalized(t))); }},
    {"center", [](std::string_view t, StrArgs a) { return justify(t, a, Align::Center); }},
    {"count", count},
    {"endswith", [](std::string_view t, StrArgs a) { return affix_test(t, a, true); }},
    {"find", find},
    {"index", index},
    {"isalpha", [](std::string_view t, StrArgs) { return every_char(t, char_is_alphabetic); }},
    {"isascii", [](std::string_view t, StrArgs) { return PyResult(value_bool(is_ascii_text(t))); }},
    {"isdigit", [](std::string_view t, StrArgs) { return every_char(t, is_ascii_digit); }},
    {"islower", [](std::string_view t, StrArgs) { return case_test(t, false); }},
    {"isspace", [](std::string_view t, StrArgs) { return every_char(t, char_is_white_space); }},
    {"isupper", [](std::string_view t, StrArgs) { return case_test(t, true); }},
    {"join", join},
    {"ljust", [](std::string_view t, StrArgs a) { return justify(t, a, Align::Left); }},
    {"lower", [](std::string_view t, StrArgs) { return PyResult(text_value(text_lower(t))); }},
    {"lstrip", [](std::string_view t, StrArgs a) { return strip(t, a, Ends::Left); }},
    {"replace", replace},
    {"rjust", [](std::string_view t, StrArgs a) { return justify(t, a, Align::Right); }},
    {"rstrip", [](std::string_view t, StrArgs a) { return strip(t, a, Ends::Right); }},
    {"split", split},
    {"splitlines", [](std::string_view t, StrArgs) { return splitlines(t); }},
    {"startswith", [](std::string_view t, StrArgs a) { return affix_test(t, a, false); }},
    {"strip", [](std::string_view t, StrArgs a) { return strip(t, a, Ends::Both); }},
    {"title", [](std::string_view t, StrArgs) { return PyResult(text_value(titled(t))); }},
    {"upper", [](std::string_view t, StrArgs) { return PyResult(text_value(text_upper(t))); }},
    {"zfill", zfill},
};
constexpr NameIndex str_methods_index(str_methods);

}  // namespace

Result<std::string> method_str_arg(std::span<const Value> args, size_t i) {
  if (i >= args.size()) return error_type("missing argument");
  if (!args[i].is(Kind::Str)) return error_str_required();
  return args[i].text();
}

PyResult str_translate(std::string_view text, const Value& table) {
  if (text.empty()) return value_from_str("");
  if (!table.is(Kind::Dict)) return error_unsupported_operand("translate");
  std::string out;
  for (char32_t c : text_to_chars(text)) {
    auto mapped = translate_lookup(table.dict(), c);
    if (!mapped) {
      append_utf8(out, c);
      continue;
    }
    auto written = translate_value(*mapped, out);
    if (!written) return Fail(written.error());
  }
  return text_value(std::move(out));
}

PyResult str_call_method(std::string_view text, std::string_view name, std::span<const Value> args) {
  const auto* method = str_methods_index.find(name);
  if (method == nullptr) return error_unsupported("str." + std::string(name));
  return method->call(text, args);
}

std::vector<std::string_view> str_method_names() {
  std::vector<std::string_view> names;
  for (const auto& method : str_methods) names.push_back(method.name);
  return names;
}

}  // namespace qo
