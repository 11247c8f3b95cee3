// Figure text shapers.
#include "figures/figure_text.h"

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kTitleLabelChars = 70;
constexpr size_t kOutputAxisChars = 48;
constexpr size_t kInputAxisChars = 52;

// Returns a text and not a character because a full case mapping can grow: the German sharp s
// becomes "SS".
std::string upper_of(char32_t c) { return text_upper(chars_to_text(std::u32string(1, c))); }
std::string lower_of(char32_t c) { return text_lower(chars_to_text(std::u32string(1, c))); }

// The first word of a text split at white space, as code points.
std::u32string first_word(const std::u32string& chars) {
  size_t i = 0;
  while (i < chars.size() && char_is_white_space(chars[i])) ++i;
  size_t start = i;
  while (i < chars.size() && !char_is_white_space(chars[i])) ++i;
  return chars.substr(start, i - start);
}

// Whether the text opens with an ordinary lower-case word of two letters or
// more ('speed', 'roots,'), the only start a capital may be given: a
// single letter ('x', 'a'), a formula ('b^2 - 4ac', 'x1', 'n-th') or a word
// with a capital in it ('pH') is a symbol, whose case is part of its name.
bool opens_with_plain_word(const std::u32string& chars) {
  // Counts the run of lower-case letters at the start. "pH" and "x1" stop at one and are refused;
  // "speed" gives five.
  size_t n = 0;
  while (n < chars.size() && char_is_lowercase(chars[n])) ++n;
  if (n < 2) return false;
  if (n == chars.size() || char_is_white_space(chars[n])) return true;
  // What follows the letters must be closing punctuation. An opening parenthesis or a digit is not
  // in the set, so "sin(x)" and "log2" keep their case.
  return std::u32string_view(U",.;:!?)").find(chars[n]) != std::u32string_view::npos;
}

// Every character after the capital must be lower case, so "McLean" fails at its L, and "Speed,"
// fails at the comma.
bool is_ordinary_capitalised(const std::u32string& word) {
  if (word.size() < 2 || !char_is_uppercase(word[0])) return false;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!char_is_lowercase(word[i])) return false;
  }
  return true;
}

}  // namespace

std::string fig_truncate(std::string_view text, size_t n) {
  std::u32string chars = text_to_chars(text);
  if (chars.size() <= n) return std::string(text);
  // Three places are kept for the dots, and white space before them is dropped. "a long text" cut
  // to 10 keeps "a long " first and ends as "a long...". Working on code points means that no
  // multi-byte character is split.
  chars.resize(n >= 3 ? n - 3 : 0);
  while (!chars.empty() && char_is_white_space(chars.back())) chars.pop_back();
  return chars_to_text(chars) + "...";
}

// Keeps the end of the text, where numbered names differ: "column12" cut to 5 gives "..n12".
std::string fig_last_letters(std::string_view text, size_t n) {
  std::u32string chars = text_to_chars(text);
  if (chars.size() <= n) return std::string(text);
  size_t keep = n >= 2 ? n - 2 : 0;
  return ".." + chars_to_text(std::u32string_view(chars).substr(chars.size() - keep));
}

std::string fig_capitalize(std::string_view text) {
  std::u32string chars = text_to_chars(text);
  if (!opens_with_plain_word(chars)) return std::string(text);
  return upper_of(chars[0]) + chars_to_text(std::u32string_view(chars).substr(1));
}

std::string fig_push_lowercase_char(char32_t c, std::string_view rest) { return lower_of(c) + std::string(rest); }

std::string fig_lowercase_start(std::string_view text) {
  std::u32string chars = text_to_chars(text);
  // Judges the whole first word, but changes only its first character: "Speed of light" becomes
  // "speed of light", while "NASA budget" stays.
  if (!is_ordinary_capitalised(first_word(chars))) return std::string(text);
  return fig_push_lowercase_char(chars[0], chars_to_text(std::u32string_view(chars).substr(1)));
}

// Cuts at the last " (" and only when the text ends with ")". "Speed (mean) (m/s)" gives "Speed
// (mean)", and "f(x)" stays whole because no space comes before its parenthesis.
std::string fig_strip_paren_suffix(std::string_view text) {
  if (!text.ends_with(")")) return std::string(text);
  size_t at = text.rfind(" (");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

// A label that already has its article takes the other form, which avoids "The computed the". So
// "the speed" gives "The speed, as computed", and "Speed" gives "The computed speed".
std::string fig_title_of(std::string_view label) {
  std::string t = fig_truncate(label, kTitleLabelChars);
  if (text_lower(t).starts_with("the ")) return fig_capitalize(t) + ", as computed";
  return "The computed " + fig_lowercase_start(t);
}

std::string fig_axis_title(const std::vector<FigureOutput>& outputs, const OutputKey& key) {
  const FigureOutput* o = fig_find_output(outputs, key.name);
  std::string base = o && !o->label.empty() ? o->label : key.name;
  // Only the label is cut. The entry number and the unit are added afterwards and so survive
  // whole, which means that the full title can be longer than 48 characters. Label "speed", index
  // 2 and unit m/s give "Speed, entry 3 (m/s)".
  std::string title = fig_truncate(fig_capitalize(base), kOutputAxisChars);
  if (key.index) title += ", entry " + std::to_string(*key.index + 1);
  if (o && !fig_unit_is_blank(o->unit)) title += " (" + o->unit + ")";
  return title;
}

std::string fig_input_axis_title(const VariedInput& input) {
  std::string title = fig_truncate(fig_capitalize(input.label), kInputAxisChars);
  if (!fig_unit_is_blank(input.unit)) title += " (" + input.unit + ")";
  return title;
}

std::string fig_entry_label(const OutputKey& key) {
  if (!key.index) return key.name;
  return key.name + "[" + std::to_string(*key.index + 1) + "]";
}

// Falls back from the label to the output's name, and to the name passed in when there is no such
// output.
std::string fig_entry_title(const std::vector<FigureOutput>& outputs, std::string_view name) {
  const FigureOutput* o = fig_find_output(outputs, name);
  if (!o) return std::string(name);
  return o->label.empty() ? o->name : o->label;
}

std::string fig_input_label(const VariedInput& input) {
  if (input.text) return "the number in " + input.name;
  if (!input.element) return input.name;
  if (!input.columns) return input.name + "[" + std::to_string(input.index + 1) + "]";
  // A column count of 0 is taken as 1, because the divisions below would otherwise divide by zero.
  // The flat index runs row by row: index 5 with 3 columns is row 5 / 3 + 1 = 2 and column 5 % 3 +
  // 1 = 3, shown as "[2,3]".
  uint64_t columns = *input.columns == 0 ? 1 : *input.columns;
  return input.name + "[" + std::to_string(input.index / columns + 1) + "," +
         std::to_string(input.index % columns + 1) + "]";
}

}  // namespace qo
