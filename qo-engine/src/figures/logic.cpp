// Truth assignments and logic formulas in texts.
#include "qo/base/ascii.h"
#include "figures/logic.h"

#include <algorithm>

#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMaxLogicBytes = 400;
constexpr size_t kMaxVariables = 6;

bool ident_char(char32_t c) { return is_ascii_alnum(c) || c == '_'; }
// The assignment reader's white space: no vertical tab.
bool assignment_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Expects the word in lower case already; the callers fold it first.
bool is_truth_word(std::string_view low) {
  return low == "true" || low == "false" || low == "t" || low == "f" || low == "1" || low == "0";
}

size_t skip_blanks(std::string_view s, size_t i) {
  while (i < s.size() && assignment_blank(s[i])) ++i;
  return i;
}

size_t skip_separators(std::string_view s, size_t i) {
  while (i < s.size() && (assignment_blank(s[i]) || s[i] == ',' || s[i] == ';')) ++i;
  return i;
}

bool is_operator_sign(char32_t c) {
  switch (c) {
    case '!':
    case '&':
    case '^':
    case '|':
    case '~':
    case 0x00AC:
    case 0x2192:
    case 0x2194:
    case 0x21D2:
    case 0x21D4:
    case 0x2227:
    case 0x2228:
    case 0x2295: return true;
    default: return false;
  }
}

// Also takes a lower-case word, which is how "AND" and "and" both count as operators.
bool is_operator_word(std::string_view low) {
  static constexpr std::string_view kWords[] = {"or", "and", "not", "xor", "iff", "nor", "nand", "xnor", "implies"};
  return std::find(std::begin(kWords), std::end(kWords), low) != std::end(kWords);
}

// The formula reader's walk: the characters, their byte offsets, the count
// of operators and the variables met so far.
struct FormulaScan {
  std::u32string chars;
  std::vector<size_t> offsets;  // byte offset of each character, plus the end
  size_t operators = 0;
  std::vector<FormulaOccurrence> occurrences;
  std::string_view text;
};

bool ascii_at(const FormulaScan& s, size_t i, char c) { return i < s.chars.size() && s.chars[i] == char32_t(c); }

// The caller has seen a letter or underscore at i, so at least one character is consumed and the
// walk advances. Digits may follow, as in x1. The words true and false count neither as operators
// nor as variables, and a variable keeps its case, so p and P are two variables.
std::optional<size_t> scan_identifier(FormulaScan& s, size_t i) {
  size_t j = i;
  while (j < s.chars.size() && ident_char(s.chars[j])) ++j;
  std::string_view word = s.text.substr(s.offsets[i], s.offsets[j] - s.offsets[i]);
  std::string low = ascii_lower(word);
  if (is_operator_word(low)) {
    ++s.operators;
  } else if (low != "true" && low != "false") {
    s.occurrences.push_back({s.offsets[i], s.offsets[j], std::string(word)});
  }
  return j;
}

// One step of the walk at character i: the index after what it consumed, or
// nothing when the text is not a formula. Only the alphabet is checked, not
// the structure.
std::optional<size_t> scan_step(FormulaScan& s, size_t i) {
  char32_t c = s.chars[i];
  if (char_is_white_space(c) || c == '(' || c == ')') return i + 1;
  if (is_operator_sign(c)) {
    ++s.operators;
    return i + 1;
  }
  // These signs count only as the start of "->" or "=>"; a lone minus or equals sign means the
  // text is not a formula.
  if (c == '-' || c == '=') {
    if (!ascii_at(s, i + 1, '>')) return std::nullopt;
    ++s.operators;
    return i + 2;
  }
  // Accepts "<->" and "<=>" as one operator of three characters. ascii_at checks the bounds, so a
  // text ending in "<" is refused rather than read past its end.
  if (c == '<') {
    bool arrow = (ascii_at(s, i + 1, '-') || ascii_at(s, i + 1, '=')) && ascii_at(s, i + 2, '>');
    if (!arrow) return std::nullopt;
    ++s.operators;
    return i + 3;
  }
  // A single 0 or 1 is a constant, but "0.5", "10" and "1a" are refused, which keeps ordinary
  // numbers from passing as formulas.
  if (c == '0' || c == '1') {
    if (i + 1 < s.chars.size()) {
      char32_t next = s.chars[i + 1];
      if (next == '.' || is_ascii_alnum(next)) return std::nullopt;
    }
    return i + 1;
  }
  if (is_ascii_letter(c) || c == '_') return scan_identifier(s, i);
  return std::nullopt;
}

// Writes the bit in the style of the old word: "TRUE" with bit 0 becomes "FALSE", "True" becomes
// "False", "T" becomes "F" and "1" becomes "0".
std::string truth_word_like(std::string_view old, uint8_t bit) {
  std::string low = ascii_lower(old);
  if (old.size() == 1 && (low == "0" || low == "1")) return bit ? "1" : "0";
  std::string word = old.size() == 1 ? (bit ? "t" : "f") : (bit ? "true" : "false");
  bool all_capitals = !old.empty() && std::all_of(old.begin(), old.end(), is_ascii_upper);
  if (all_capitals) return ascii_upper(word);
  if (!old.empty() && is_ascii_upper(old[0])) word[0] = ascii_upper(word[0]);
  return word;
}

}  // namespace

// Reads the whole text or nothing. "p=T, q: 0" gives p with the value span 2 to 3 and q with 8 to
// 9; the spans are byte offsets that fig_rewrite_assignment later replaces. An empty text, a
// repeated name or a seventh name gives no result.
std::optional<std::vector<AssignmentEntry>> fig_parse_assignment(std::string_view text) {
  if (text.empty() || text.size() > kMaxLogicBytes) return std::nullopt;
  std::vector<AssignmentEntry> entries;
  size_t i = 0;
  for (;;) {
    // Separators are optional and may repeat, so "p=1 q=0" and "p=1;, q=0" read alike, and
    // trailing ones are consumed before the end test.
    i = skip_separators(text, i);
    if (i == text.size()) break;
    if (!is_ascii_letter(text[i]) && text[i] != '_') return std::nullopt;
    size_t name_start = i;
    while (i < text.size() && ident_char(text[i])) ++i;
    std::string name(text.substr(name_start, i - name_start));
    i = skip_blanks(text, i);
    if (i == text.size() || (text[i] != ':' && text[i] != '=')) return std::nullopt;
    i = skip_blanks(text, i + 1);
    size_t value_start = i;
    while (i < text.size() && is_ascii_alnum(text[i])) ++i;
    // The value takes in all adjoining letters and digits before it is checked, so "1q" fails as a
    // whole instead of being read as 1 followed by a name.
    if (i == value_start || !is_truth_word(ascii_lower(text.substr(value_start, i - value_start)))) return std::nullopt;
    bool repeated = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    if (repeated || entries.size() == kMaxVariables) return std::nullopt;
    entries.push_back({std::move(name), value_start, i});
  }
  if (entries.empty()) return std::nullopt;
  return entries;
}

std::optional<FormulaReading> fig_read_formula(std::string_view text) {
  if (text.size() > kMaxLogicBytes) return std::nullopt;
  FormulaScan s;
  s.text = text;
  s.chars = text_to_chars(text);
  // Byte offsets of the characters; the reader's spans fall on them.
  size_t at = 0;
  // Encodes each character again to learn its length in bytes. In "é|q" the first character takes
  // two bytes, so the offsets are 0, 2, 3 and finally 4.
  for (char32_t c : s.chars) {
    s.offsets.push_back(at);
    std::string one;
    append_utf8(one, c);
    at += one.size();
  }
  s.offsets.push_back(at);
  size_t i = 0;
  while (i < s.chars.size()) {
    auto next = scan_step(s, i);
    if (!next) return std::nullopt;
    i = *next;
  }
  std::vector<std::string> variables;
  for (const auto& o : s.occurrences) variables.push_back(o.name);
  // unique removes adjacent repeats only, hence the sort. The sorted order also fixes which bit
  // belongs to which variable when the list is paired with a row of bits.
  std::sort(variables.begin(), variables.end());
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  // Demanding an operator and a variable keeps a single plain word or a bare constant from being
  // taken for a formula.
  if (s.operators == 0 || variables.empty() || variables.size() > kMaxVariables) return std::nullopt;
  return FormulaReading{std::move(variables), std::move(s.occurrences)};
}

// The first variable gets the most significant bit, so counting r upwards lists the rows in the
// usual truth-table order: n = 3 and r = 5 give 1, 0, 1.
std::vector<uint8_t> fig_row_bits(size_t n, uint64_t r) {
  std::vector<uint8_t> bits(n);
  for (size_t i = 0; i < n; ++i) {
    size_t shift = n - 1 - i;
    // Shifting a 64-bit value by 64 or more is undefined, so positions that far up are set to 0
    // instead.
    bits[i] = static_cast<uint8_t>(shift < 64 ? (r >> shift) & 1 : 0);
  }
  return bits;
}

// Pairs names and bits by position; a name not in the list, or one without a bit, reads as 0.
uint8_t fig_variable_bit(const std::vector<std::string>& variables, const std::vector<uint8_t>& bits,
                         std::string_view name) {
  for (size_t i = 0; i < variables.size() && i < bits.size(); ++i) {
    if (variables[i] == name) return bits[i];
  }
  return 0;
}

// Copies the text between occurrences unchanged and replaces each variable by the given word: "p &
// !q" with p = 1, q = 0 and the words T and F becomes "T & !F". The occurrences must be in
// ascending order, as fig_read_formula returns them.
std::string fig_substitute_formula(std::string_view text, const std::vector<FormulaOccurrence>& occurrences,
                                   const std::function<uint8_t(std::string_view)>& bit_of, std::string_view true_word,
                                   std::string_view false_word) {
  std::string out;
  size_t from = 0;
  for (const FormulaOccurrence& o : occurrences) {
    // An occurrence that overlaps the previous one or runs past the text is skipped, which keeps
    // the substr calls within bounds.
    if (o.start < from || o.end > text.size()) continue;
    out += text.substr(from, o.start - from);
    out += bit_of(o.name) ? true_word : false_word;
    from = o.end;
  }
  out += text.substr(from);
  return out;
}

// Replaces the value spans alone, so names, separators and spacing survive: "p=T, q: 0" with bits
// 0 and 1 becomes "p=F, q: 1". Entries without a matching bit keep their old value.
std::string fig_rewrite_assignment(std::string_view text, const std::vector<AssignmentEntry>& entries,
                                   const std::vector<uint8_t>& bits) {
  std::string out;
  size_t from = 0;
  for (size_t i = 0; i < entries.size() && i < bits.size(); ++i) {
    const AssignmentEntry& e = entries[i];
    if (e.value_start < from || e.value_end > text.size() || e.value_end < e.value_start) continue;
    out += text.substr(from, e.value_start - from);
    out += truth_word_like(text.substr(e.value_start, e.value_end - e.value_start), bits[i]);
    from = e.value_end;
  }
  out += text.substr(from);
  return out;
}

}  // namespace qo
