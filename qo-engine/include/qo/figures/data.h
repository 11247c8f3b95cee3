// The planner's records and the readers of computed values that the planner
// and every painter share.
//
// Figures see an outcome as a list of FigureOutput records; this module holds
// those records, the planner's working record (FigureContext), its copy of an
// input declaration (InputDecl) and the record of one number a sweep may vary
// (VariedInput), and the pure readers that turn outputs and input values into
// numbers and short texts. Nothing here runs a capability or fails: an
// unusable value gives an absent result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/base/json.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"

namespace qo {

// An output name, optionally with the 0-based index of one element of a list
// output.
struct OutputKey {
  std::string name;
  std::optional<uint64_t> index;
  friend bool operator==(const OutputKey&, const OutputKey&) = default;
};

// One computed output as figures read it.
struct FigureOutput {
  std::string name;
  std::string unit;
  std::string label;  // the declared meaning; empty when none
  Json value;
};

// The planner's copy of one input declaration.
struct InputDecl {
  std::optional<double> min;
  std::optional<double> max;
  InputSpec spec;
  std::string symbol;
  std::string meaning;
  std::string type;                  // an empty declared type reads as "number"
  std::string unit;                  // the unit text of the declared kind; empty for "number"
  std::vector<std::string> choices;  // "true", "false" for booleans
};

// A number found inside a text input: the whole text and the byte span of
// the number in it.
struct TextSpan {
  std::string text;
  size_t start = 0;
  size_t end = 0;
};

// One number that a sweep may vary.
struct VariedInput {
  bool element = false;  // one element of a list or matrix input
  uint64_t index = 0;
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> step;
  std::optional<uint64_t> columns;
  std::string name;
  std::string value_unit;
  std::string label;
  std::string unit;
  std::vector<double> elements;
  std::vector<OutputKey> series;
  std::optional<TextSpan> text;
  std::optional<std::string> label_output;
  std::optional<std::vector<double>> values;
  double value = 0;
  bool integer = false;
  bool symmetric = false;
  bool positive_only = false;
  bool probe_outward = false;
};

// The planner's working record, built once per planning call.
struct FigureContext {
  std::string primary;
  std::vector<FigureOutput> outputs;
  std::vector<OutputKey> series;
  std::string answer;
  std::vector<InputDecl> input_specs;
  std::optional<std::string> headline;
  std::vector<NamedInput> inputs;
};

// The number of a JSON value: a JSON number whose text reads as a finite
// double; absent otherwise.
std::optional<double> fig_number_of(const Json& value);

// The numbers of every element, or absent as soon as one is not a number.
std::optional<std::vector<double>> fig_numbers_of(const std::vector<Json>& values);

// The first output with this name, or nullptr.
const FigureOutput* fig_find_output(const std::vector<FigureOutput>& outputs, std::string_view name);

std::optional<double> fig_entry_number(const std::vector<FigureOutput>& outputs, const OutputKey& key);

// "yes"/"no" for booleans, a non-empty string of at most 48 characters.
std::optional<std::string> fig_value_label(const Json& value);
std::optional<std::string> fig_entry_value_label(const std::vector<FigureOutput>& outputs,
                                                 const std::optional<std::string>& name);

struct Complex2 {
  double re = 0;
  double im = 0;
};
std::optional<Complex2> fig_complex_of(const Json& value);
std::string fig_complex_text(double re, double im);

// " {unit}" when the unit is neither empty nor "1"; otherwise empty.
std::string fig_unit_part(std::string_view unit);
// True when a unit is one that is never written (empty or "1").
bool fig_unit_is_blank(std::string_view unit);

// "name = value unit" for numbers, complex values, short lists and labels.
std::optional<std::string> fig_entry_equation(const FigureOutput& output);

// The plain text of an input value: a text as is, an integer's digits, a
// double's shortest text, a JSON boolean or string; absent otherwise.
std::optional<std::string> fig_value_short_text(const InputValue& value);

struct NumberWithUnit {
  double number = 0;
  std::string unit;
};
// '12.5 kg' gives (12.5, "kg"); an expression such as '5 * 2' is absent.
std::optional<NumberWithUnit> fig_split_number_unit(std::string_view text);

// False when the varied number only names a node of a graph input.
bool fig_keep_varied_input(const std::vector<std::string>& node_names, const std::vector<InputDecl>& decls,
                           const VariedInput& input);

// A number as figures write it: four significant digits.
std::string fig_sig4(double x);

// x converted to an unsigned 64-bit count: truncated, negative or NaN gives 0,
// beyond the range the largest count.
uint64_t fig_saturating_u64(double x);

// The figures' one relative tolerance (1e-12): whether x is the entered value
// v, and whether values from lo to hi are all the same (a flat set).
bool fig_near_value(double x, double v);
bool fig_values_flat(double lo, double hi);

// x rounded to the nearest whole number, halves away from zero, saturated to
// the 64-bit range; NaN gives 0.
int64_t fig_round_to_i64(double x);

// The first declaration with this symbol, or nullptr.
const InputDecl* fig_find_decl(const std::vector<InputDecl>& decls, std::string_view symbol);

}  // namespace qo
