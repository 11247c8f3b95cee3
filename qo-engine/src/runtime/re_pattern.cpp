// Using patterns: the module functions by name, the Pattern methods (match,
// search, fullmatch, sub, split, findall) with their argument rules, and
// replacement templates. Any other method name, Python's finditer and subn
// among them, is refused as unsupported.
//
// Positions that scripts pass are characters and are turned into byte
// offsets once, at the door; everything after works on bytes. sub and split
// walk the match list of the whole text; findall with a start or end
// position has a loop of its own, which keeps an empty match right after a
// non-empty one. No operation here changes a Pattern,
// a subject or the pattern cache.
#include <algorithm>
#include <charconv>
#include <utility>

#include "qo/base/ascii.h"
#include "qo/runtime/operations.h"
#include "runtime/name_index.h"
#include "runtime/re_engine.h"

namespace qo {

namespace {

// The message is the method's name with parentheses, such as "sub()"; pattern_call_method returns
// it when a call brings fewer arguments than the method's row in pattern_methods requires.
Fail error_missing(std::string_view name) { return error_type(std::string(name) + "()"); }

// Hands back a pointer to the caller's own Value, not a copy, so the result is usable only as long
// as the argument span it came from.
Result<const Value*> text_arg(const Value& v) {
  if (!v.is(Kind::Str)) return error_type("a str is required");
  return &v;
}

// endpos is read only from exactly three arguments whose third is not None.
Result<std::optional<int64_t>> endpos_arg(std::span<const Value> args) {
  if (args.size() != 3 || args[2].is(Kind::None)) return std::nullopt;
  auto n = value_to_i64(args[2]);
  if (!n) return Fail(n.error());
  return *n;
}

// A byte range whose end may lie before its start, since pos and endpos are converted
// independently. Each user has to deal with that case: re_match answers None, window_matches cuts
// at the larger of the two.
struct Window {
  size_t start;
  size_t end;
};

// pos and endpos, clamped to the text, as byte offsets.
Window byte_window(std::string_view text, int64_t pos, std::optional<int64_t> endpos) {
  return {re_char_to_byte(text, pos), endpos ? re_char_to_byte(text, *endpos) : text.size()};
}

// Group g's text of one match, empty when the group did not take part.
Value capture_str(std::string_view text, const ReSpan& span) {
  if (!span.participated) return value_from_str("");
  return value_from_str(text.substr(span.start, span.end - span.start));
}

// One findall element: the whole match without groups, group 1 alone, or
// a Tuple of all groups.
Value findall_item(std::string_view text, std::span<const ReSpan> match) {
  // A match holds one span for the whole match plus one per group, so size 1 means no groups and
  // size 2 means one. `(a)(b)` on "ab" has three spans and gives the Tuple ("a", "b").
  if (match.size() == 1) return capture_str(text, match[0]);
  if (match.size() == 2) return capture_str(text, match[1]);
  std::vector<Value> items;
  for (size_t g = 1; g < match.size(); ++g) items.push_back(capture_str(text, match[g]));
  return value_tuple(std::move(items));
}

// The matches of findall: the match list over the whole text,
// or a loop of its own from pos over the text cut at the larger of endpos
// and pos.
Result<ReMatchList> window_matches(const Value& pattern, std::string_view text, Window w) {
  if (w.start == 0 && w.end == text.size()) return re_collect_matches(pattern, text);
  const PatternData& p = pattern_data(pattern);
  // Taking the larger offset keeps w.start within the cut. With pos 3 and endpos 1 on ASCII text
  // the cut is 3 bytes long and the loop still searches once, at its very end, where only a match
  // of no characters can be found.
  std::string_view cut = text.substr(0, std::max(w.start, w.end));
  ReMatchList list(size_t(p.group_count) + 1);
  std::vector<ReSpan> spans;
  // Set once a search has succeeded: later rounds look at the same bytes of cut, so the check need
  // not be repeated for them.
  bool utf_checked = false;
  for (size_t pos = w.start; pos <= cut.size();) {
    auto found = re_engine_find(p, ReAnchor::Search, cut, pos, utf_checked, spans);
    if (!found) return Fail(found.error());
    if (!*found) break;
    utf_checked = true;
    list.push(spans);
    // An empty match has to move on by one character, or the same position would be searched
    // forever. `a*` on "xbaac" from pos 1 gives an empty match at 1, "aa" at 2 to 4, then empty
    // ones at 4 and 5; the step from 5 must land past the end of cut, which ends the loop.
    pos = spans[0].end > spans[0].start ? spans[0].end : re_next_char(cut, spans[0].start);
  }
  return list;
}

// ---------------------------------------------------------------------------
// Replacement templates

// A template read once: runs of literal text and group references.
struct TemplatePiece {
  std::string literal;
  // When set, the piece is a group reference and literal is empty; when not set, the piece is the
  // literal text.
  std::optional<size_t> group;
};

// Reads one template against one pattern, front to back. A reader serves for a single read(),
// which moves the pieces out, and it keeps only a view of the template and a reference to the
// pattern, so both must outlive it.
class TemplateReader {
 public:
  TemplateReader(std::string_view text, const PatternData& pattern) : text_(text), pattern_(pattern) {}

  Result<std::vector<TemplatePiece>> read() {
    while (i_ < text_.size()) {
      char c = text_[i_++];
      if (c != '\\') {
        literal_ += c;
        continue;
      }
      // A lone backslash at the end of the template stands for itself. The test also guarantees
      // escape() a character to look at.
      if (i_ == text_.size()) {
        literal_ += '\\';
        break;
      }
      auto done = escape(text_[i_++]);
      if (!done) return Fail(done.error());
    }
    // Text after the last group reference is still in literal_ here. For `x\1y` the pieces are
    // "x", group 1 and, only through this call, "y".
    flush();
    return std::move(pieces_);
  }

 private:
  // Handles the character after a backslash, with i_ already past it. The order of the tests
  // matters: `g` and the control letters have to be taken out before the remaining letters are
  // refused. A character that is neither letter nor digit keeps its backslash, so `\.` yields both
  // characters.
  Result<void> escape(char d) {
    if (is_ascii_digit(d)) {
      uint64_t n = uint64_t(d - '0');
      // At most two digits belong to the reference: `\123` is group 12 followed by a literal "3",
      // and `\10` is group 10 even when the pattern has a single group, which group() then
      // refuses. `\0` is the whole match.
      if (i_ < text_.size() && is_ascii_digit(text_[i_])) n = n * 10 + uint64_t(text_[i_++] - '0');
      return group(n);
    }
    if (d == 'g') return named_reference();
    if (char c = control(d); c != 0) {
      literal_ += c;
      return {};
    }
    if (is_ascii_letter(d)) return Fail(re_error(std::string("bad escape \\") + d).error());
    literal_ += '\\';
    literal_ += d;
    return {};
  }

  // Zero can mean "no such escape" because none of the escapes listed here produces a NUL
  // character.
  static char control(char d) {
    switch (d) {
      case '\\': return '\\';
      case 'a': return '\a';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'v': return '\v';
      default: return 0;
    }
  }

  // The range check here is what lets expand_template index the match spans without a test of its
  // own. Pending literal text is flushed first so that pieces stay in template order.
  Result<void> group(uint64_t n) {
    if (n > pattern_.group_count) return Fail(re_error("invalid group reference " + std::to_string(n)).error());
    flush();
    pieces_.push_back({{}, size_t(n)});
    return {};
  }

  // \g<reference>: a group number (digits, optionally after one +) or a
  // group name.
  Result<void> named_reference() {
    if (i_ == text_.size() || text_[i_] != '<') return Fail(re_error("bad escape \\g").error());
    // The search starts at the `<`, so the reference is what lies between the brackets. An empty
    // one is not a number and goes on to the name lookup.
    size_t close = text_.find('>', i_);
    if (close == std::string_view::npos) return Fail(re_error("missing >").error());
    std::string_view reference = text_.substr(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    if (auto n = reference_number(reference)) return group(*n);
    auto named = std::ranges::find(pattern_.group_names, reference, &ReGroupName::name);
    if (named == pattern_.group_names.end())
      return Fail(re_error("unknown group name '" + std::string(reference) + "'").error());
    return group(named->number);
  }

  // Gives nothing for whatever is not a plain number, and the caller then tries it as a name. That
  // includes a number too large for int64_t, which therefore ends as an unknown group name, not as
  // an invalid reference. Only digits get as far as from_chars, so n is never negative and the
  // cast keeps its value.
  static std::optional<uint64_t> reference_number(std::string_view reference) {
    if (reference.starts_with('+')) reference.remove_prefix(1);
    if (reference.empty() || !std::ranges::all_of(reference, is_ascii_digit)) return std::nullopt;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(reference.data(), reference.data() + reference.size(), n);
    if (ec != std::errc() || end != reference.data() + reference.size()) return std::nullopt;
    return uint64_t(n);
  }

  void flush() {
    if (literal_.empty()) return;
    pieces_.push_back({std::move(literal_), std::nullopt});
    // A moved-from string has an unspecified value, so it must be cleared before the next run of
    // text is gathered in it.
    literal_.clear();
  }

  std::string_view text_;
  const PatternData& pattern_;
  // The next unread byte of the template.
  size_t i_ = 0;
  // Literal text read since the last piece was stored.
  std::string literal_;
  std::vector<TemplatePiece> pieces_;
};

// A group that took no part in the match adds nothing. The spans must be offsets into this same
// text, and the pieces must have been read for the pattern that produced the match.
void expand_template(std::string& out, const std::vector<TemplatePiece>& pieces, std::string_view text,
                     std::span<const ReSpan> match) {
  for (const TemplatePiece& piece : pieces) {
    if (!piece.group) {
      out += piece.literal;
      continue;
    }
    const ReSpan& span = match[*piece.group];
    if (span.participated) out.append(text, span.start, span.end - span.start);
  }
}

// The template's pieces, read at the first match and kept for the others.
Result<const std::vector<TemplatePiece>*> template_pieces(std::optional<std::vector<TemplatePiece>>& pieces,
                                                          std::string_view repl, const Value& pattern) {
  // Reading waits for the first match, so an error in the template shows up only when there is
  // something to replace.
  if (!pieces) {
    auto read = TemplateReader(repl, pattern_data(pattern)).read();
    if (!read) return Fail(read.error());
    pieces = std::move(*read);
  }
  return &*pieces;
}

// The replacement of one match by `repl`, appended to `out`.
Result<void> append_replacement(std::string& out, const Value& pattern, const Value& repl, const Value& subject,
                                std::span<const ReSpan> match, std::optional<std::vector<TemplatePiece>>& pieces) {
  if (repl.is(Kind::Str)) {
    auto read = template_pieces(pieces, repl.text(), pattern);
    if (!read) return Fail(read.error());
    expand_template(out, **read, subject.text(), match);
    return {};
  }
  if (repl.is(Kind::Function)) {
    // The Match gets its own copy of the spans, because the function may keep it after the match
    // list is gone.
    Value m = re_new_match(pattern_data(pattern), subject, std::vector<ReSpan>(match.begin(), match.end()));
    auto result = value_call(repl, std::span<const Value>(&m, 1));
    if (!result) return Fail(result.error());
    // Whatever the function returns goes through value_str; its kind is not tested here.
    out += value_str(*result);
    return {};
  }
  return Fail(error_type("repl must be a str or a function").error());
}

// The text with the first `count` matches (all when count < 1) replaced by
// what `replace` appends for each.
template <class Replace>
Result<std::string> substitute(const Value& pattern, std::string_view text, int64_t count, Replace replace) {
  auto matches = re_collect_matches(pattern, text);
  if (!matches) return Fail(matches.error());
  // The count is tested before the cast, since a negative one would turn into a huge size_t.
  size_t limit = count >= 1 ? std::min(size_t(count), matches->size()) : matches->size();
  std::string result;
  result.reserve(text.size());
  size_t last_end = 0;
  for (size_t k = 0; k < limit; ++k) {
    std::span<const ReSpan> match = (*matches)[k];
    // Copies the text between the previous match and this one, which relies on the list being in
    // order and without overlaps; otherwise the subtraction would wrap. Replacing `b` by "X" in
    // "abcb" with count 1 appends "a", then "X", sets last_end to 2, and the final append adds
    // "cb".
    result.append(text, last_end, match[0].start - last_end);
    Result<void> appended = replace(result, match);
    if (!appended) return Fail(appended.error());
    last_end = match[0].end;
  }
  result.append(text, last_end);
  return result;
}

Result<std::string> substitute_value(const Value& pattern, const Value& repl, const Value& subject, int64_t count) {
  // Lives outside the lambda so that one reading of the template serves every match of this call.
  std::optional<std::vector<TemplatePiece>> pieces;
  return substitute(pattern, subject.text(), count, [&](std::string& out, std::span<const ReSpan> match) {
    return append_replacement(out, pattern, repl, subject, match, pieces);
  });
}

// ---------------------------------------------------------------------------
// The methods with their arguments

// The subject, pos and endpos that the searching methods share.
struct SearchArgs {
  const Value* subject = nullptr;
  int64_t pos = 0;
  std::optional<int64_t> endpos;
};

// Reads args[0] unchecked: the minimum in pattern_methods guarantees that it is there.
Result<SearchArgs> search_args(std::span<const Value> args) {
  SearchArgs read;
  auto subject = text_arg(args[0]);
  if (!subject) return Fail(subject.error());
  read.subject = *subject;
  if (args.size() >= 2) {
    auto n = value_to_i64(args[1]);
    if (!n) return Fail(n.error());
    read.pos = *n;
  }
  auto endpos = endpos_arg(args);
  if (!endpos) return Fail(endpos.error());
  read.endpos = *endpos;
  return read;
}

// The anchor is a template argument so that each variant is a plain function with the signature
// the method table stores.
template <ReAnchor anchor>
PyResult match_method(const Value& pattern, std::span<const Value> args) {
  auto read = search_args(args);
  if (!read) return Fail(read.error());
  return re_match(pattern, anchor, *read->subject, read->pos, read->endpos);
}

PyResult findall_method(const Value& pattern, std::span<const Value> args) {
  auto read = search_args(args);
  if (!read) return Fail(read.error());
  return re_findall(pattern, *read->subject, read->pos, read->endpos);
}

// Without a second argument maxsplit stays 0, which re_split_text takes as no limit.
PyResult split_method(const Value& pattern, std::span<const Value> args) {
  auto subject = text_arg(args[0]);
  if (!subject) return Fail(subject.error());
  int64_t maxsplit = 0;
  if (args.size() >= 2) {
    auto n = value_to_i64(args[1]);
    if (!n) return Fail(n.error());
    maxsplit = *n;
  }
  return re_split(pattern, **subject, maxsplit);
}

// The replacement comes first and the subject second, as in `p.sub(repl, text)`, so the table
// requires two arguments. A count is read only when there are exactly three.
PyResult sub_method(const Value& pattern, std::span<const Value> args) {
  auto subject = text_arg(args[1]);
  if (!subject) return Fail(subject.error());
  int64_t count = 0;
  if (args.size() == 3) {
    auto n = value_to_i64(args[2]);
    if (!n) return Fail(n.error());
    count = *n;
  }
  return re_sub(pattern, args[0], **subject, count);
}

// A Pattern's methods and the arguments each needs at least.
struct PatternMethod {
  std::string_view name;
  size_t required;
  PyResult (*call)(const Value& pattern, std::span<const Value> args);
};

// The minimum counts are what keep the unguarded args[0] and args[1] of the methods in bounds;
// raise a count here when a method starts to rely on a further argument.
constexpr PatternMethod pattern_methods[] = {
    {"findall", 1, findall_method},
    {"fullmatch", 1, match_method<ReAnchor::Fullmatch>},
    {"match", 1, match_method<ReAnchor::Match>},
    {"search", 1, match_method<ReAnchor::Search>},
    {"split", 1, split_method},
    {"sub", 2, sub_method},
};
constexpr NameIndex pattern_methods_index(pattern_methods);

}  // namespace

PyResult re_match(const Value& pattern, ReAnchor anchor, const Value& subject, int64_t pos,
                  std::optional<int64_t> endpos) {
  if (!subject.is(Kind::Str)) return error_type("a str is required");
  std::string_view text = subject.text();
  Window w = byte_window(text, pos, endpos);
  if (w.end < w.start) return value_none();
  std::vector<ReSpan> spans;
  // The text is cut at the end but not at the start: the pattern sees endpos as the end of the
  // text, while a lookbehind can still read what precedes pos. The spans also remain offsets into
  // the whole subject, which the new Match needs.
  auto found = re_engine_find(pattern_data(pattern), anchor, text.substr(0, w.end), w.start, false, spans);
  if (!found) return Fail(found.error());
  if (!*found) return value_none();
  return re_new_match(pattern_data(pattern), subject, std::move(spans));
}

PyResult re_findall(const Value& pattern, const Value& subject, int64_t pos, std::optional<int64_t> endpos) {
  if (!subject.is(Kind::Str)) return error_type("a str is required");
  std::string_view text = subject.text();
  auto matches = window_matches(pattern, text, byte_window(text, pos, endpos));
  if (!matches) return Fail(matches.error());
  std::vector<Value> items;
  items.reserve(matches->size());
  // Spans found in a cut text count from the same first byte, so they can be applied to the full
  // text.
  for (size_t k = 0; k < matches->size(); ++k) items.push_back(findall_item(text, (*matches)[k]));
  return value_list(std::move(items));
}

PyResult re_split(const Value& pattern, const Value& subject, int64_t maxsplit) {
  if (!subject.is(Kind::Str)) return error_type("a str is required");
  auto pieces = re_split_text(pattern, subject.text(), maxsplit);
  if (!pieces) return Fail(pieces.error());
  std::vector<Value> items;
  items.reserve(pieces->size());
  // A group without a part in the match becomes None here, whereas findall gives an empty str for
  // it.
  for (const auto& piece : *pieces) items.push_back(piece ? value_from_str(*piece) : value_none());
  return value_list(std::move(items));
}

// Each match contributes the text before it and then all its groups, so the list grows by more
// than one piece per split when there are groups. `(,)|;` on "a,b;c" gives "a", ",", "b", nullopt,
// "c"; with maxsplit 1 it gives "a", ",", "b;c".
Result<std::vector<std::optional<std::string>>> re_split_text(const Value& pattern, std::string_view text,
                                                              int64_t maxsplit) {
  auto matches = re_collect_matches(pattern, text);
  if (!matches) return Fail(matches.error());
  size_t limit = maxsplit >= 1 ? std::min(size_t(maxsplit), matches->size()) : matches->size();
  std::vector<std::optional<std::string>> pieces;
  size_t last_end = 0;
  for (size_t k = 0; k < limit; ++k) {
    std::span<const ReSpan> match = (*matches)[k];
    pieces.emplace_back(text.substr(last_end, match[0].start - last_end));
    for (size_t g = 1; g < match.size(); ++g) {
      if (match[g].participated) {
        pieces.emplace_back(text.substr(match[g].start, match[g].end - match[g].start));
      } else {
        pieces.emplace_back(std::nullopt);
      }
    }
    last_end = match[0].end;
  }
  // The rest is added even when empty, so the result has at least one piece: a text without
  // matches comes back whole.
  pieces.emplace_back(text.substr(last_end));
  return pieces;
}

PyResult re_sub(const Value& pattern, const Value& repl, const Value& subject, int64_t count) {
  if (!subject.is(Kind::Str)) return error_type("a str is required");
  auto result = substitute_value(pattern, repl, subject, count);
  if (!result) return Fail(result.error());
  return value_from_str(*result);
}

// The variant for plain strings: repl is always a template, never a function, and no Value is
// built for subject or result.
Result<std::string> re_sub_text(const Value& pattern, std::string_view repl, std::string_view text, int64_t count) {
  std::optional<std::vector<TemplatePiece>> pieces;
  auto result = substitute(pattern, text, count, [&](std::string& out, std::span<const ReSpan> match) -> Result<void> {
    auto read = template_pieces(pieces, repl, pattern);
    if (!read) return Fail(read.error());
    expand_template(out, **read, text, match);
    return {};
  });
  if (!result) return Fail(result.error());
  return std::move(*result);
}

PyResult pattern_call_method(const Value& pattern, std::string_view name, std::span<const Value> args) {
  const PatternMethod* method = pattern_methods_index.find(name);
  if (method == nullptr) return error_unsupported("re." + std::string(name));
  // This has to come before the call, as the methods index their required arguments without
  // looking at the size.
  if (args.size() < method->required) return error_missing(name);
  return method->call(pattern, args);
}

// Serves the module functions by turning the first argument into a Pattern and passing the rest on
// as a method call: for `re.sub(p, repl, text)` the rest is repl and text. A str is compiled
// before the name is looked up, so a bad pattern is reported ahead of an unknown function name.
PyResult re_call(std::string_view name, const Value& first, std::span<const Value> rest) {
  Value pattern = first;
  if (first.is(Kind::Str)) {
    auto compiled = re_compile(first.text(), 0);
    if (!compiled) return compiled;
    pattern = std::move(*compiled);
  } else if (!first.is(Kind::Pattern)) {
    return error_type("a str is required");
  }
  // Answered here because compile is no Pattern method and the lookup would refuse it.
  if (name == "compile") return pattern;
  return pattern_call_method(pattern, name, rest);
}

}  // namespace qo
