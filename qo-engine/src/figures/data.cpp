// Readers of computed outputs and request values for figures.
#include "qo/base/ascii.h"
#include "qo/figures/data.h"

#include <algorithm>
#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kShortLabelChars = 48;
constexpr double kRelativeTolerance = 1e-12;
constexpr size_t kEquationListMax = 400;
constexpr size_t kEquationListShown = 4;

// Up to 400 finite numbers, the first four written out: "v = [1, 2, 3, 4, ...] m". An empty list,
// or one with a single entry that is no number, gives nothing.
std::optional<std::string> list_equation(const FigureOutput& output) {
  if (!output.value.is_array()) return std::nullopt;
  const auto& items = output.value.items();
  if (items.empty() || items.size() > kEquationListMax) return std::nullopt;
  auto numbers = fig_numbers_of(items);
  if (!numbers) return std::nullopt;
  std::string text = output.name + " = [";
  for (size_t i = 0; i < numbers->size() && i < kEquationListShown; ++i) {
    if (i > 0) text += ", ";
    text += fig_sig4((*numbers)[i]);
  }
  if (numbers->size() > kEquationListShown) text += ", ...";
  return text + "]" + fig_unit_part(output.unit);
}

// A remainder that starts like this continues a calculation and is no unit.
bool unit_opens_expression(std::string_view unit) {
  return !unit.empty() && std::string_view("(*+-/^").find(unit.front()) != std::string_view::npos;
}

// The length of the exponent ("e", optional sign, digits) at the start of
// `rest`, or 0 when there is none.
size_t exponent_length(std::string_view rest) {
  // An "e" with no digits after it is not an exponent: "e-3" has length 3, while "eV" gives 0 and
  // stays whole as a unit.
  if (rest.empty() || (rest[0] != 'e' && rest[0] != 'E')) return 0;
  size_t i = 1;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
  size_t digits_start = i;
  while (i < rest.size() && is_ascii_digit(rest[i])) ++i;
  return i > digits_start ? i : 0;
}

}  // namespace

// Infinity and NaN are refused along with values that are no numbers, so callers can plot or
// format the result without testing again.
std::optional<double> fig_number_of(const Json& value) {
  double x = 0;
  if (!value.is_number() || !value.number_as_f64(x) || !std::isfinite(x)) return std::nullopt;
  return x;
}

// All or nothing: skipping a bad entry would shift the later ones to other positions.
std::optional<std::vector<double>> fig_numbers_of(const std::vector<Json>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  for (const Json& v : values) {
    auto x = fig_number_of(v);
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

// The first output of that name wins. The pointer leads into the vector passed in and is valid
// only as long as its elements stay put.
const FigureOutput* fig_find_output(const std::vector<FigureOutput>& outputs, std::string_view name) {
  for (const FigureOutput& o : outputs) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

std::optional<double> fig_entry_number(const std::vector<FigureOutput>& outputs, const OutputKey& key) {
  const FigureOutput* o = fig_find_output(outputs, key.name);
  if (!o) return std::nullopt;
  // Without an index the output itself must be a number; with one it must be an array, counted
  // from 0, and a position past its end gives nothing.
  if (!key.index) return fig_number_of(o->value);
  if (!o->value.is_array() || *key.index >= o->value.items().size()) return std::nullopt;
  return fig_number_of(o->value.items()[*key.index]);
}

std::optional<std::string> fig_value_label(const Json& value) {
  if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
  if (!value.is_string() || value.text().empty()) return std::nullopt;
  // A text that is too long yields no label at all and is not truncated.
  if (text_length(value.text()) > kShortLabelChars) return std::nullopt;
  return value.text();
}

std::optional<std::string> fig_entry_value_label(const std::vector<FigureOutput>& outputs,
                                                 const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const FigureOutput* o = fig_find_output(outputs, *name);
  if (!o) return std::nullopt;
  return fig_value_label(o->value);
}

std::optional<Complex2> fig_complex_of(const Json& value) {
  // A plain number passes as complex with an imaginary part of 0, so callers need not tell the two
  // apart.
  if (auto x = fig_number_of(value)) return Complex2{*x, 0};
  if (!value.is_object()) return std::nullopt;
  const Json* re = value.find("re");
  const Json* im = value.find("im");
  if (!re || !im) return std::nullopt;
  auto r = fig_number_of(*re);
  auto i = fig_number_of(*im);
  if (!r || !i) return std::nullopt;
  return Complex2{*r, *i};
}

std::string fig_complex_text(double re, double im) {
  if (im == 0) return fig_sig4(re);
  // The sign goes into the operator and the size follows without it, giving "3 - 2i" and not "3 +
  // -2i".
  return fig_sig4(re) + (im < 0 ? " - " : " + ") + fig_sig4(std::fabs(im)) + "i";
}

bool fig_unit_is_blank(std::string_view unit) { return unit.empty() || unit == "1"; }

std::string fig_unit_part(std::string_view unit) {
  if (fig_unit_is_blank(unit)) return "";
  return " " + std::string(unit);
}

// The order matters: fig_complex_of accepts plain numbers too, and its branch writes no unit, so
// real numbers must be caught first.
std::optional<std::string> fig_entry_equation(const FigureOutput& output) {
  if (auto x = fig_number_of(output.value)) return output.name + " = " + fig_sig4(*x) + fig_unit_part(output.unit);
  if (auto z = fig_complex_of(output.value)) return output.name + " = " + fig_complex_text(z->re, z->im);
  if (auto list = list_equation(output)) return list;
  if (auto label = fig_value_label(output.value)) return output.name + " = " + *label;
  return std::nullopt;
}

// Booleans read "true" and "false" here, unlike the "yes" and "no" of fig_value_label. A number,
// array, object or null held as Json gives nothing.
std::optional<std::string> fig_value_short_text(const InputValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* n = std::get_if<int64_t>(&value)) return i64_to_text(*n);
  if (const auto* x = std::get_if<double>(&value)) return float_repr(*x);
  const Json& json = std::get<Json>(value);
  if (json.is_bool()) return std::string(json.as_bool() ? "true" : "false");
  if (json.is_string()) return json.text();
  return std::nullopt;
}

// Reads a sign, digits, an exponent and then a unit: "+3e-2 m" gives 0.03 and "m". A text without
// a leading number, or one that goes on as an expression, gives nothing.
std::optional<NumberWithUnit> fig_split_number_unit(std::string_view raw) {
  // Must come before the sign test, which knows only the ASCII characters.
  std::string text = text_replace(text_trim(raw), "\xE2\x88\x92", "-");
  std::string_view rest = text;
  std::string number;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    // A plus sign is consumed but not handed on; only a minus becomes part of the number's text.
    if (rest[0] == '-') number += '-';
    rest.remove_prefix(1);
  }
  size_t run = 0;
  bool has_digit = false;
  // Takes digits and points in any arrangement, so "1.2.3" is gathered whole and left to
  // decimal_text_to_double to judge.
  while (run < rest.size() && (is_ascii_digit(rest[run]) || rest[run] == '.')) {
    has_digit = has_digit || is_ascii_digit(rest[run]);
    ++run;
  }
  if (!has_digit) return std::nullopt;
  run += exponent_length(rest.substr(run));
  number += rest.substr(0, run);
  double x = 0;
  if (!decimal_text_to_double(number, x) || !std::isfinite(x)) return std::nullopt;
  std::string_view unit = text_trim(rest.substr(run));
  // In "3/4" the number ends at 3 and "/4" remains; this refuses the text instead of reporting 3
  // with a unit of "/4".
  if (unit_opens_expression(unit)) return std::nullopt;
  return NumberWithUnit{x, std::string(unit)};
}

std::string fig_sig4(double x) { return format_sig(x, 4); }

uint64_t fig_saturating_u64(double x) {
  // Written as a negation so that NaN lands here as well; casting it to an integer would be
  // undefined.
  if (!(x > 0)) return 0;
  // The bound is 2^64, which a double holds exactly, while UINT64_MAX has no exact double.
  if (x >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(x);
}

bool fig_near_value(double x, double v) {
  // The tolerance is relative to v, not to x. The 1e-300 keeps it above zero when v is 0, where
  // still next to nothing but 0 itself matches.
  return std::fabs(x - v) <= std::max(std::fabs(v), 1e-300) * kRelativeTolerance;
}

bool fig_values_flat(double lo, double hi) {
  // Expects lo <= hi. The scale is the larger magnitude, so 1000000 and 1000000.0000001 are flat,
  // and two zeros are too, since the test allows equality.
  return hi - lo <= std::max(std::fabs(hi), std::fabs(lo)) * kRelativeTolerance;
}

int64_t fig_round_to_i64(double x) {
  if (std::isnan(x)) return 0;
  // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  double r = std::round(x);
  // The two bounds differ on purpose: 2^63 does not fit in an int64_t, but -2^63 does, so only
  // values below it are clamped.
  if (r >= 9223372036854775808.0) return INT64_MAX;
  if (r < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

const InputDecl* fig_find_decl(const std::vector<InputDecl>& decls, std::string_view symbol) {
  for (const InputDecl& d : decls) {
    if (d.symbol == symbol) return &d;
  }
  return nullptr;
}

// Drops an input only when it looks like a node's name: a whole value whose digits equal a node
// name, declared as "number" or "vector". With a node "3", an input of 3.0 is dropped and 3.5 is
// kept.
bool fig_keep_varied_input(const std::vector<std::string>& node_names, const std::vector<InputDecl>& decls,
                           const VariedInput& input) {
  double v = input.value;
  // The negated form also keeps NaN and infinity, for which the difference is NaN and equals
  // nothing.
  if (!(v - std::trunc(v) == 0)) return true;
  std::string digits = i64_to_text(fig_round_to_i64(v));
  bool names_node = false;
  for (const std::string& n : node_names) names_node = names_node || n == digits;
  if (!names_node) return true;
  const InputDecl* decl = fig_find_decl(decls, input.name);
  // An input with no declaration has no type to judge by, so it is kept.
  if (!decl) return true;
  return decl->type != "number" && decl->type != "vector";
}

}  // namespace qo
