// Input coercion by declared type.
#include "qo/base/ascii.h"
#include "pack/coerce.h"
#include "pack/edge_text.h"

#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

using Coerced = std::expected<CoercedInput, Rejection>;

// Reads a request value as the input type its spec names and returns either a typed value or a
// rejection. coerce_input picks a reader by type name; the list readers first break the value into
// items, from text by splitting and from JSON through coerce_json_items, then read numbers with
// read_number_item. Inner helpers report failure as a plain message or as no value, and the
// coerce_ functions turn that into a Rejection: reject carries the message, reject_kind carries
// none, as when the value is not a list. The first problem found ends the reading.
std::unexpected<Rejection> reject(std::string message) { return std::unexpected(Rejection{std::move(message)}); }
std::unexpected<Rejection> reject_kind() { return std::unexpected(Rejection{std::nullopt}); }

constexpr char32_t kMinusSign = U'\u2212';
// Up to this size a double holds each whole number exactly; 2^53 + 1 already rounds to 2^53, so a
// larger double may not be the number that was written.
constexpr double kMaxExactWhole = 9007199254740992.0;  // 2^53

const std::string* text_of(const InputValue& value) { return std::get_if<std::string>(&value); }

const Json* json_of(const InputValue& value) { return std::get_if<Json>(&value); }

bool is_json_bool(const InputValue& value) {
  const Json* json = json_of(value);
  return json != nullptr && json->is_bool();
}

// A text, or the content of a JSON string.
const std::string* text_or_json_string(const InputValue& value) {
  if (const std::string* text = text_of(value)) return text;
  const Json* json = json_of(value);
  return json != nullptr && json->is_string() ? &json->text() : nullptr;
}

std::string lowered_trimmed(const InputValue& value) { return text_lower(text_trim(input_match_text(value))); }

// Both bounds are inclusive and optional: with a minimum of 2 and a maximum of 4, counts 2 to 4
// pass. Callers decide what is counted, which is text length, numbers in a vector or edges in a
// list.
std::optional<std::string> length_refusal(const InputSpec& spec, uint64_t count) {
  if (spec.min_length && count < *spec.min_length)
    return spec.symbol + ": needs at least " + std::to_string(*spec.min_length) + " entries, got " +
           std::to_string(count);
  if (spec.max_length && count > *spec.max_length)
    return spec.symbol + ": allows at most " + std::to_string(*spec.max_length) + " entries, got " +
           std::to_string(count);
  return std::nullopt;
}

// ---- text, choice, boolean -------------------------------------------------------

Coerced coerce_text(const InputSpec& spec, const InputValue& value) {
  if (const std::string* text = text_of(value)) {
    if (auto refusal = length_refusal(spec, text_length(*text))) return reject(*refusal);
    return CoercedInput(*text);
  }
  if (const std::string* json_text = text_or_json_string(value)) return CoercedInput(*json_text);
  return reject(spec.symbol + ": expected text, got " + input_message_text(value));
}

Coerced coerce_choice(const InputSpec& spec, const InputValue& value) {
  std::string wanted = lowered_trimmed(value);
  for (const auto& choice : spec.choices) {
    // The declared spelling is returned, not the one in the request, so ' left ' yields 'Left'
    // when that is the choice. If two choices differ only in case, the first one wins.
    if (text_lower(choice) == wanted) return CoercedInput(choice);
  }
  return reject(spec.symbol + ": one of " + join_texts(spec.choices, ", ") + "; got " + input_message_text(value));
}

Coerced coerce_boolean(const InputSpec& spec, const InputValue& value) {
  // A JSON boolean is taken as it is; other values go through their match text, where case and
  // outer white space do not matter.
  if (is_json_bool(value)) return CoercedInput(json_of(value)->as_bool());
  std::string word = lowered_trimmed(value);
  if (word == "1" || word == "yes" || word == "true") return CoercedInput(true);
  if (word == "0" || word == "no" || word == "false") return CoercedInput(false);
  return reject(spec.symbol + ": expected true or false, got " + input_message_text(value));
}

// ---- integer -------------------------------------------------------------------------

// An optional sign ("+", "-" or "−"), an ASCII digit, then only digits, ","
// and "_": a whole number written out, possibly with separators.
bool looks_whole_number(std::string_view trimmed) {
  // Works on decoded characters because the minus sign U+2212 takes three bytes in UTF-8 and could
  // not be compared as one char.
  std::u32string chars = text_to_chars(trimmed);
  size_t i = 0;
  if (i < chars.size() && (chars[i] == U'+' || chars[i] == U'-' || chars[i] == kMinusSign)) ++i;
  // A digit must come right after the sign, which refuses an empty text, a lone '-' and ',5'. The
  // loop below does not check how separators are grouped, so '1,000' and '1,0_0' both pass.
  if (i >= chars.size() || chars[i] < U'0' || chars[i] > U'9') return false;
  for (; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (!(is_ascii_digit(c) || c == U',' || c == U'_')) return false;
  }
  return true;
}

std::optional<int64_t> whole_number_from_text(std::string_view trimmed) {
  // '−1,000' becomes '-1,000' here and '-1000' once the separators are gone.
  std::string plain = text_replace(trimmed, "\u2212", "-");
  std::erase(plain, ',');
  std::erase(plain, '_');
  int64_t out = 0;
  if (!parse_i64_text(plain, out, true)) return std::nullopt;
  return out;
}

// Tries the exact routes first: a stored integer, a JSON number that fits int64, then digits in a
// text. Only what is left goes through a double, so a text such as '9007199254740993' keeps its
// last digit while '12.0' can still be accepted as 12.
std::expected<int64_t, std::string> whole_number(const InputSpec& spec, const InputValue& value) {
  std::string not_exact = spec.symbol + ": expected a whole number written exactly, got " + input_message_text(value);
  // Booleans are turned away first so that the message asks for a whole number; read_number_item
  // would refuse them too, but with its wording for any number.
  if (is_json_bool(value))
    return std::unexpected(spec.symbol + ": expected a whole number, got " + input_message_text(value));
  if (const auto* whole = std::get_if<int64_t>(&value)) return *whole;
  int64_t json_whole = 0;
  if (const Json* json = json_of(value); json != nullptr && json->number_as_i64(json_whole)) return json_whole;
  if (const std::string* text = text_of(value)) {
    std::string_view trimmed = text_trim(*text);
    if (looks_whole_number(trimmed)) {
      auto read = whole_number_from_text(trimmed);
      if (!read) return std::unexpected(not_exact);
      return *read;
    }
  }
  auto number = read_number_item(value, spec.symbol);
  if (!number) return std::unexpected(number.error());
  // The first test refuses fractions such as 2.5. The second refuses doubles that may already have
  // been rounded, and it also keeps the cast below within the range of int64; 2^53 itself is
  // accepted.
  if (*number != std::trunc(*number) || std::fabs(*number) > kMaxExactWhole) return std::unexpected(not_exact);
  return static_cast<int64_t>(*number);
}

Coerced coerce_integer(const InputSpec& spec, const InputValue& value) {
  auto whole = whole_number(spec, value);
  if (!whole) return reject(whole.error());
  // The double serves the bound checks and the messages; the value returned is the untouched
  // integer. Both bounds are inclusive, so limits 1 and 10 accept 1 and 10.
  double as_double = static_cast<double>(*whole);
  if (spec.min && spec.min->value > as_double)
    return reject(spec.symbol + ": must be at least " + spec.min->text + ", got " + format_sig(as_double, 6));
  if (spec.max && as_double > spec.max->value)
    return reject(spec.symbol + ": must be at most " + spec.max->text + ", got " + format_sig(as_double, 6));
  return CoercedInput(*whole);
}

// ---- vector and matrix ---------------------------------------------------------------

bool is_vector_separator(char32_t c) { return c == U' ' || c == U',' || c == U';' || char_is_white_space(c); }

// Cuts at separators and drops empty pieces, so '[3, 4]' and '3;; 4' both give '3' and '4'. A
// comma always separates here: '1,000' is the two items '1' and '000', unlike in a single number,
// where read_number_item removes commas.
std::vector<InputValue> split_vector_text(std::string_view text) {
  std::u32string chars = text_to_chars(text_trim(text));
  // Takes off one outer pair of brackets only. The size test comes first because front() and
  // back() need a non-empty string.
  if (chars.size() >= 2 && chars.front() == U'[' && chars.back() == U']') chars = chars.substr(1, chars.size() - 2);
  std::vector<InputValue> items;
  std::u32string piece;
  for (char32_t c : chars) {
    if (!is_vector_separator(c)) {
      piece += c;
      continue;
    }
    if (!piece.empty()) items.emplace_back(chars_to_text(piece));
    piece.clear();
  }
  // The last piece has no separator after it, so the loop leaves it for this line.
  if (!piece.empty()) items.emplace_back(chars_to_text(piece));
  return items;
}

// Converts in order and stops at the first item that is not a finite number; the symbol is passed
// on because the error message opens with it.
std::expected<std::vector<double>, std::string> read_numbers(const std::vector<InputValue>& items,
                                                             const std::string& symbol) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const auto& item : items) {
    auto number = read_number_item(item, symbol);
    if (!number) return std::unexpected(number.error());
    out.push_back(*number);
  }
  return out;
}

Coerced coerce_vector(const InputSpec& spec, const InputValue& value) {
  std::vector<InputValue> items;
  if (const std::string* text = text_of(value)) {
    items = split_vector_text(*text);
  } else {
    // A bare number is not a list and is refused without a message. For a JSON object the keys
    // become the items, so they must read as numbers.
    auto listed = coerce_json_items(value);
    if (!listed) return reject_kind();
    items = std::move(*listed);
  }
  auto numbers = read_numbers(items, spec.symbol);
  if (!numbers) return reject(numbers.error());
  // Checked after the numbers are read, so a bad item is reported before a wrong count. An empty
  // text reaches this point as an empty vector and passes unless a minimum length is declared.
  if (auto refusal = length_refusal(spec, numbers->size())) return reject(*refusal);
  return CoercedInput(std::move(*numbers));
}

// The position after a seam "]" ws? ","? ws? "[" that starts at `at`, or 0.
size_t matrix_seam_end(const std::u32string& chars, size_t at) {
  size_t i = at + 1;
  while (i < chars.size() && char_is_white_space(chars[i])) ++i;
  if (i < chars.size() && chars[i] == U',') ++i;
  while (i < chars.size() && char_is_white_space(chars[i])) ++i;
  // Gives the index just past the '['. A seam is at least two characters long, so a real result is
  // 2 or more and 0 is free to mean that there is none.
  return i < chars.size() && chars[i] == U'[' ? i + 1 : 0;
}

// '[[1, 2], [3, 4]]' as its row texts: the outer brackets stripped, rows cut
// at each "]" that a "[" follows.
std::vector<std::u32string> bracketed_rows(std::u32string chars) {
  // Strips every bracket at both ends, not just one pair: '[[1, 2], [3, 4]]' becomes '1, 2], [3,
  // 4', which leaves only the seams between rows to find.
  auto bracket = [](char32_t c) { return c == U'[' || c == U']'; };
  while (!chars.empty() && bracket(chars.front())) chars.erase(0, 1);
  while (!chars.empty() && bracket(chars.back())) chars.pop_back();
  std::vector<std::u32string> rows(1);
  for (size_t i = 0; i < chars.size(); ++i) {
    // In '1, 2], [3, 4' the ']' at index 4 opens a seam that ends at 8, so the second row starts
    // with '3'. A ']' with no '[' after it stays in the row text.
    size_t seam = chars[i] == U']' ? matrix_seam_end(chars, i) : 0;
    if (seam == 0) {
      rows.back() += chars[i];
      continue;
    }
    rows.emplace_back();
    // The loop's own increment then lands on the first character after the seam.
    i = seam - 1;
  }
  return rows;
}

std::vector<std::u32string> semicolon_rows(const std::u32string& chars) {
  // Starts with one row, so a text without ';' is a single row. A trailing ';' leaves an empty
  // last row, which matrix_text_rows drops.
  std::vector<std::u32string> rows(1);
  for (char32_t c : chars) {
    if (c == U';') {
      rows.emplace_back();
    } else {
      rows.back() += c;
    }
  }
  return rows;
}

std::vector<std::vector<InputValue>> matrix_text_rows(std::string_view text) {
  std::u32string chars = text_to_chars(text_trim(text));
  // Only two adjacent opening brackets choose the bracketed form; any other text is cut at ';', so
  // '1 2; 3 4' gives two rows and '1 2 3' gives one.
  bool bracketed = chars.size() >= 2 && chars[0] == U'[' && chars[1] == U'[';
  std::vector<std::vector<InputValue>> rows;
  for (const auto& row : bracketed ? bracketed_rows(chars) : semicolon_rows(chars)) {
    std::string row_text = chars_to_text(row);
    // Blank rows are skipped because an empty row would later fail the rectangular check.
    if (text_trim(row_text).empty()) continue;
    rows.push_back(split_vector_text(row_text));
  }
  return rows;
}

// One item per character of a text row.
std::vector<InputValue> character_items(const std::string& text) {
  std::vector<InputValue> items;
  for (char32_t c : text_to_chars(text)) items.emplace_back(chars_to_text(std::u32string(1, c)));
  return items;
}

std::optional<std::vector<std::vector<InputValue>>> matrix_json_rows(const InputValue& value) {
  auto elements = coerce_json_items(value);
  if (!elements) return std::nullopt;
  std::vector<std::vector<InputValue>> rows;
  for (const auto& element : *elements) {
    // Text must be handled before the list case, since coerce_json_items gives nothing for it. A
    // row '12' becomes the items '1' and '2', not the number 12.
    if (const std::string* text = text_of(element)) {
      rows.push_back(character_items(*text));
      continue;
    }
    auto items = coerce_json_items(element);
    // One element that is neither text nor a list refuses the whole value, so a flat list of
    // numbers is not taken as a single row.
    if (!items) return std::nullopt;
    rows.push_back(std::move(*items));
  }
  return rows;
}

Coerced coerce_matrix(const InputSpec& spec, const InputValue& value) {
  std::vector<std::vector<InputValue>> rows;
  if (const std::string* text = text_of(value)) {
    rows = matrix_text_rows(*text);
  } else {
    auto listed = matrix_json_rows(value);
    if (!listed) return reject_kind();
    rows = std::move(*listed);
  }
  std::vector<std::vector<double>> matrix;
  for (const auto& row : rows) {
    auto numbers = read_numbers(row, spec.symbol);
    if (!numbers) return reject(numbers.error());
    matrix.push_back(std::move(*numbers));
  }
  // No rows at all, or an empty first row, counts as not rectangular. This also guards the use of
  // matrix[0], as the loop below does not run when there are no rows.
  bool rectangular = !matrix.empty() && !matrix[0].empty();
  for (const auto& row : matrix) rectangular = rectangular && row.size() == matrix[0].size();
  if (!rectangular) return reject(spec.symbol + ": expected a rectangular matrix (rows of equal length)");
  return CoercedInput(std::move(matrix));
}

// ---- edges -----------------------------------------------------------------------------------

using EdgeItems = std::vector<std::vector<InputValue>>;

std::expected<EdgeItems, Rejection> edge_text_items(const InputSpec& spec, std::string_view text) {
  auto read = read_edge_text(text);
  if (!read) {
    // With no unreadable piece to quote, the failure came from the regular-expression step, so the
    // rejection carries no message.
    if (!read.error().unreadable) return reject_kind();
    return reject(spec.symbol + ": cannot read the edge " + str_repr(*read.error().unreadable) +
                  "; write 'A-B 4' or 'A B 4'");
  }
  EdgeItems edges;
  for (auto& texts : *read)
    edges.emplace_back(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  return edges;
}

// A string is split into characters, so 'AB' is an edge from A to B and 'AB4' gives it weight 4.
// Names longer than one character need the list form.
std::optional<std::vector<InputValue>> edge_json_items(const InputValue& element) {
  if (const std::string* text = text_or_json_string(element)) return character_items(*text);
  return coerce_json_items(element);
}

std::optional<std::vector<std::vector<InputValue>>> edge_json_lists(const InputValue& value) {
  auto elements = coerce_json_items(value);
  if (!elements) return std::nullopt;
  std::vector<std::vector<InputValue>> edges;
  for (const auto& element : *elements) {
    auto items = edge_json_items(element);
    if (!items) return std::nullopt;
    edges.push_back(std::move(*items));
  }
  return edges;
}

// Expects two or three items, whichever form they came from. The weight stays unset when there are
// two, and coerce_edges relies on that to tell weighted edges from unweighted ones.
std::expected<InputEdge, std::string> read_edge(const InputSpec& spec, const std::vector<InputValue>& items) {
  if (items.size() != 2 && items.size() != 3)
    return std::unexpected(spec.symbol + ": each edge is (u, v) or (u, v, weight); got " + input_list_text(items));
  InputEdge edge{std::string(text_trim(input_match_text(items[0]))), std::string(text_trim(input_match_text(items[1]))),
                 std::nullopt};
  // Tested after trimming, so a name of white space alone counts as missing.
  if (edge.u.empty() || edge.v.empty())
    return std::unexpected(spec.symbol + ": an edge needs two node names; got " + input_list_text(items));
  if (items.size() == 3) {
    auto weight = read_number_item(items[2], spec.symbol);
    if (!weight) return std::unexpected(weight.error());
    edge.weight = *weight;
  }
  return edge;
}

Coerced coerce_edges(const InputSpec& spec, const InputValue& value) {
  std::vector<std::vector<InputValue>> lists;
  if (const std::string* text = text_of(value)) {
    auto read = edge_text_items(spec, *text);
    if (!read) return std::unexpected(read.error());
    lists = std::move(*read);
  } else {
    auto listed = edge_json_lists(value);
    if (!listed) return reject_kind();
    lists = std::move(*listed);
  }
  std::vector<InputEdge> edges;
  for (const auto& items : lists) {
    auto edge = read_edge(spec, items);
    if (!edge) return reject(edge.error());
    edges.push_back(std::move(*edge));
  }
  size_t weighted = 0;
  for (const auto& edge : edges) weighted += edge.weight.has_value() ? 1 : 0;
  // Weights are all or nothing: three edges with two weights are refused, while none or three
  // pass. An empty list passes here and is left to the length check.
  if (weighted != 0 && weighted != edges.size())
    return reject(spec.symbol + ": give a weight for every edge or for none");
  if (auto refusal = length_refusal(spec, edges.size())) return reject(*refusal);
  return CoercedInput(std::move(edges));
}

}  // namespace

// An empty array or object gives an empty list, which is not the same as no value: callers go on
// with the first and refuse the second as the wrong kind. Member values of an object are dropped.
std::optional<std::vector<InputValue>> coerce_json_items(const InputValue& value) {
  const Json* json = json_of(value);
  if (json == nullptr) return std::nullopt;
  std::vector<InputValue> items;
  if (json->is_array()) {
    for (const auto& item : json->items()) items.push_back(json_to_input(item));
    return items;
  }
  if (json->is_object()) {
    for (const auto& member : json->members()) items.emplace_back(member.first);
    return items;
  }
  return std::nullopt;
}

std::expected<double, std::string> read_number_item(const InputValue& value, const std::string& symbol) {
  std::string not_a_number = symbol + ": " + input_message_text(value) + " is not a number";
  double x = 0;
  if (const auto* whole = std::get_if<int64_t>(&value)) {
    x = static_cast<double>(*whole);
  } else if (const auto* real = std::get_if<double>(&value)) {
    x = *real;
  } else if (is_json_bool(value)) {
    return std::unexpected(symbol + ": expected a number, got " + input_message_text(value));
  } else if (const std::string* text = text_or_json_string(value)) {
    // Only texts get this treatment: '−1,234.5' is parsed as '-1234.5'. Commas are removed
    // wherever they stand.
    std::string plain = text_replace(*text, "\u2212", "-");
    std::erase(plain, ',');
    if (!parse_float_text(plain, x)) return std::unexpected(not_a_number);
  } else if (const Json* json = json_of(value); json != nullptr && json->is_number()) {
    // An infinite JSON number is refused here as not a number, before the finite check that covers
    // the other branches.
    if (!json->number_as_f64(x) || std::isinf(x)) return std::unexpected(not_a_number);
  } else {
    return std::unexpected(not_a_number);
  }
  // A double input can hold infinity or NaN, and neither may reach a vector, matrix or weight.
  if (!std::isfinite(x)) return std::unexpected(symbol + ": " + input_message_text(value) + " is not a finite number");
  return x;
}

// Type names are compared exactly, case included; a name that matches none is refused with a
// message, not ignored.
std::expected<CoercedInput, Rejection> coerce_input(const InputSpec& spec, const InputValue& value) {
  const std::string& type = spec.type;
  if (type == "text") return coerce_text(spec, value);
  if (type == "edges") return coerce_edges(spec, value);
  if (type == "vector") return coerce_vector(spec, value);
  if (type == "matrix") return coerce_matrix(spec, value);
  if (type == "choice") return coerce_choice(spec, value);
  if (type == "integer") return coerce_integer(spec, value);
  if (type == "boolean") return coerce_boolean(spec, value);
  return reject(spec.symbol + ": unknown input type " + str_repr(type));
}

}  // namespace qo
