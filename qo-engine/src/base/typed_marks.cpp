// The table of typed marks and the ASCII they mean; see typed_marks.h.
#include "base/typed_marks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// How a mark's ASCII stands among its neighbours. A mark folded to letters
// or digits stands between boundaries: "2π" is no word "2pi", nor "√7" a
// word "sqrt7". A vulgar fraction is one value besides: written bare, "9^½"
// would be 9^1/2 and "x/½" x/1/2.
enum class Stands : uint8_t { Joined, Apart, Grouped };

// One mark and its ASCII.
struct Fold {
  char32_t mark;
  std::u32string_view ascii;
  Stands stands = Stands::Joined;
};

constexpr Stands kApart = Stands::Apart;
constexpr Stands kGrouped = Stands::Grouped;

constexpr std::array kFolds = std::to_array<Fold>({
    {U'\u00A0', U" "},
    {U'\u00AB', U"\""},
    {U'\u00B7', U"*"},
    {U'\u00BB', U"\""},
    {U'\u00BC', U"1/4", kGrouped},
    {U'\u00BD', U"1/2", kGrouped},
    {U'\u00BE', U"3/4", kGrouped},
    {U'\u00D7', U"*"},
    {U'\u00F7', U" / "},
    {U'\u03C0', U"pi", kApart},
    {U'\u2010', U"-"},
    {U'\u2011', U"-"},
    {U'\u2012', U"-"},
    {U'\u2013', U"-"},
    {U'\u2014', U"-"},
    {U'\u2015', U"-"},
    {U'\u2018', U"'"},
    {U'\u2019', U"'"},
    {U'\u201A', U"'"},
    {U'\u201B', U"'"},
    {U'\u201C', U"\""},
    {U'\u201D', U"\""},
    {U'\u201E', U"\""},
    {U'\u201F', U"\""},
    {U'\u2026', U"..."},
    {U'\u2044', U"/"},
    {U'\u2103', U"\u00B0C"},
    {U'\u2150', U"1/7", kGrouped},
    {U'\u2151', U"1/9", kGrouped},
    {U'\u2152', U"1/10", kGrouped},
    {U'\u2153', U"1/3", kGrouped},
    {U'\u2154', U"2/3", kGrouped},
    {U'\u2155', U"1/5", kGrouped},
    {U'\u2156', U"2/5", kGrouped},
    {U'\u2157', U"3/5", kGrouped},
    {U'\u2158', U"4/5", kGrouped},
    {U'\u2159', U"1/6", kGrouped},
    {U'\u215A', U"5/6", kGrouped},
    {U'\u215B', U"1/8", kGrouped},
    {U'\u215C', U"3/8", kGrouped},
    {U'\u215D', U"5/8", kGrouped},
    {U'\u215E', U"7/8", kGrouped},
    {U'\u2212', U"-"},
    {U'\u2215', U"/"},
    {U'\u2217', U"*"},
    {U'\u2219', U"*"},
    {U'\u221A', U"sqrt", kApart},
    {U'\u2220', U"angle", kApart},
    {U'\u2264', U"<="},
    {U'\u2265', U">="},
    {U'\u22C5', U"*"},
    {U'\u2A7D', U"<="},
    {U'\u2A7E', U">="},
    {U'\uFE63', U"-"},
});

const Fold* fold_of(char32_t c) {
  auto at = std::lower_bound(kFolds.begin(), kFolds.end(), c, [](const Fold& f, char32_t m) { return f.mark < m; });
  return at != kFolds.end() && at->mark == c ? &*at : nullptr;
}

constexpr bool folds_sorted() {
  for (size_t i = 1; i < kFolds.size(); ++i) {
    if (!(kFolds[i - 1].mark < kFolds[i].mark)) return false;
  }
  return true;
}
static_assert(folds_sorted(), "the folds are looked up by a binary search");

// The ASCII a superscript stands for inside a power: "²" is 2, "⁻" is -.
std::optional<char32_t> superscript_ascii(char32_t c) {
  switch (c) {
    case U'\u00B9': return U'1';
    case U'\u00B2': return U'2';
    case U'\u00B3': return U'3';
    case U'\u02E3': return U'x';
    case U'\u2071': return U'i';
    case U'\u207A': return U'+';
    case U'\u207B': return U'-';
    case U'\u207D': return U'(';
    case U'\u207E': return U')';
    case U'\u207F': return U'n';
    default: break;
  }
  if (c == U'\u2070' || (c >= U'\u2074' && c <= U'\u2079')) return U'0' + (c - U'\u2070');
  return std::nullopt;
}

std::optional<char32_t> subscript_ascii(char32_t c) {
  if (c >= U'\u2080' && c <= U'\u2089') return U'0' + (c - U'\u2080');
  return std::nullopt;
}

// A run of superscripts is one exponent: "x⁻¹" is x^-1 and "10¹²" is 10^12,
// as they would be typed; "e²ˣ" is e^(2x), whose exponent typed bare would
// end at its number.
size_t fold_superscripts(std::u32string_view in, size_t i, std::u32string& out) {
  std::u32string exponent;
  for (; i < in.size(); ++i) {
    std::optional<char32_t> c = superscript_ascii(in[i]);
    if (!c) break;
    exponent.push_back(*c);
  }
  const size_t digits = exponent.find_first_not_of(U"+-") == 1 ? 1 : 0;
  const bool bare =
      exponent.front() == U'(' ||
      (exponent.size() > digits && std::all_of(exponent.begin() + static_cast<std::ptrdiff_t>(digits), exponent.end(),
                                               [](char32_t d) { return is_ascii_digit(d); }));
  out.push_back(U'^');
  if (!bare) out.push_back(U'(');
  out += exponent;
  if (!bare) out.push_back(U')');
  out.push_back(kFoldBoundary);
  return i;
}

// Whether the characters folded so far end in the word "log", in any case.
bool ends_in_log(const std::u32string& out) {
  if (out.size() < 3) return false;
  const size_t at = out.size() - 3;
  for (size_t k = 0; k < 3; ++k) {
    if (char_lower(out[at + k]) != U"log"[k]) return false;
  }
  return at == 0 || !char_is_alphabetic(out[at - 1]);
}

// A subscript after "log" is its base, written log_2 as the reader reads
// it; after a name ("a₁", "x₂") it is the name's index, written a1 and x2
// as the pack names them.
size_t fold_subscripts(std::u32string_view in, size_t i, std::u32string& out) {
  if (ends_in_log(out)) out.push_back(U'_');
  for (; i < in.size(); ++i) {
    std::optional<char32_t> c = subscript_ascii(in[i]);
    if (!c) break;
    out.push_back(*c);
  }
  out.push_back(kFoldBoundary);
  return i;
}

bool is_fullwidth_ascii(char32_t c) { return c >= U'\uFF01' && c <= U'\uFF5E'; }

// Whether the characters folded so far end in a digit, white space and
// boundaries aside.
bool ends_in_digit(const std::u32string& out) {
  for (auto c = out.rbegin(); c != out.rend(); ++c) {
    if (*c != kFoldBoundary && !char_is_white_space(*c)) return is_ascii_digit(*c);
  }
  return false;
}

// A vulgar fraction in parentheses: "9^½" is 9^(1/2). After a number it is
// the fraction of a mixed number, written as a student types one ("2 1/2"):
// in parentheses, "2½" would be read as 2 times a half.
void fold_mark(const Fold& fold, std::u32string& out) {
  if (fold.stands == Stands::Joined) {
    out += fold.ascii;
    return;
  }
  const bool grouped = fold.stands == Stands::Grouped && !ends_in_digit(out);
  out.push_back(kFoldBoundary);
  if (grouped) out.push_back(U'(');
  out += fold.ascii;
  if (grouped) out.push_back(U')');
  out.push_back(kFoldBoundary);
}

}  // namespace

std::u32string fold_typed_marks(std::u32string_view in) {
  std::u32string out;
  out.reserve(in.size() + 8);
  for (size_t i = 0; i < in.size();) {
    const char32_t c = in[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if (superscript_ascii(c)) {
      i = fold_superscripts(in, i, out);
    } else if (subscript_ascii(c)) {
      i = fold_subscripts(in, i, out);
    } else {
      ++i;
      if (c == kFoldBoundary) {
        out.push_back(U'\uFFFD');
      } else if (is_fullwidth_ascii(c)) {
        out.push_back(c - (U'\uFF01' - U'!'));
      } else if (const Fold* fold = fold_of(c)) {
        fold_mark(*fold, out);
      } else {
        out.push_back(c);
      }
    }
  }
  return out;
}

std::string fold_typed_text(std::string_view text) {
  // ASCII folds to itself; the unit reader folds every unit it reads.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  std::u32string folded = fold_typed_marks(text_to_chars(text));
  std::erase(folded, kFoldBoundary);
  return chars_to_text(folded);
}

bool typed_char_is_plain(char32_t c) {
  return c < 0x80 || char_is_white_space(c) || char_is_alphabetic(c) || char_is_currency_symbol(c);
}

}  // namespace qo
