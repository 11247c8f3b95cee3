// Template filling and value display texts.
#include "qo/base/ascii.h"
#include "qo/pack/explain.h"

#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Turns JSON values into display text and fills the placeholders of a template from an answer's
// inputs and outputs. expand_template scans for braces, read_placeholder parses what follows, and
// placeholder_text finds the entry and renders it through value_text, which calls itself by way of
// container_text for nested values. A missing text travels upward: a null deep inside a list
// leaves the list without text, and one placeholder that cannot be filled leaves the whole
// template without a result.
std::string number_text(const Json& number) {
  const std::string& text = number.text();
  // A number written without a point or exponent keeps its digits however long it is, apart from
  // '-0', which is shown as '0'. Others are reformatted by format_sig.
  if (text.find_first_of(".eE") == std::string::npos) return text == "-0" ? "0" : text;
  double x = 0;
  if (!number.number_as_f64(x)) x = std::nan("");
  return format_sig(x, 6);
}

std::optional<std::string> complex_text(const Json& re, const Json& im) {
  double x = 0;
  double y = 0;
  if (!re.number_as_f64(x) || !im.number_as_f64(y)) return std::nullopt;
  // The sign is written apart and fabs removes it from the number, so 1 and -2 give '1 - 2i', not
  // '1 + -2i'. A NaN takes the plus whatever its sign bit.
  const char* sign = std::signbit(y) && !std::isnan(y) ? " - " : " + ";
  return format_sig(x, 6) + sign + format_sig(std::fabs(y), 6) + "i";
}

bool is_complex_object(const Json& value) {
  const auto& members = value.members();
  // Exactly these two members are needed; an object with a third one is shown as an ordinary
  // container.
  return members.size() == 2 && value.find("re") != nullptr && value.find("im") != nullptr;
}

std::optional<std::string> container_text(const Json& value) {
  std::vector<std::string> parts;
  if (value.is_array()) {
    for (const auto& item : value.items()) {
      auto text = value_text(item);
      // One item without text voids the whole container, so [1, null] is not shown as a shorter
      // list.
      if (!text) return std::nullopt;
      parts.push_back(*text);
    }
    return "[" + join_texts(parts, ", ") + "]";
  }
  for (const auto& [key, member] : value.members()) {
    auto text = value_text(member);
    if (!text) return std::nullopt;
    parts.push_back(key + ": " + *text);
  }
  return "{" + join_texts(parts, ", ") + "}";
}

}  // namespace

std::optional<std::string> value_text(const Json& value) {
  switch (value.type()) {
    case Json::Type::Null: return std::nullopt;
    case Json::Type::Bool: return value.as_bool() ? "yes" : "no";
    case Json::Type::Number: return number_text(value);
    case Json::Type::String: return value.text();
    case Json::Type::Array: return container_text(value);
    case Json::Type::Object:
      if (is_complex_object(value)) return complex_text(*value.find("re"), *value.find("im"));
      return container_text(value);
  }
  return std::nullopt;
}

namespace {

enum class Qualifier { In, Out, Val, Unit };

// The name is a view into the template text, so a placeholder must not outlive it.
struct Placeholder {
  Qualifier qualifier;
  std::string_view name;
  size_t length;  // from after the "{" to after the "}"
};

// Accepts ASCII letters, digits and underscores, with no digit first: 'x1' and '_x' pass, '1x'
// does not.
bool is_name(std::string_view name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return is_ascii_letter(c) || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !is_ascii_digit(c)) return false;
  }
  return true;
}

std::optional<Qualifier> qualifier_of(std::string_view text) {
  if (text == "in") return Qualifier::In;
  if (text == "out") return Qualifier::Out;
  if (text == "val") return Qualifier::Val;
  if (text == "unit") return Qualifier::Unit;
  return std::nullopt;
}

// A placeholder in the text that follows a "{", or none.
std::optional<Placeholder> read_placeholder(std::string_view rest) {
  // For 'out:x} m' the colon is at 3 and the brace at 5, giving the name 'x' and length 6. What
  // stands before the colon must be exactly a qualifier, so ' out:x}' is not a placeholder.
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto qualifier = qualifier_of(rest.substr(0, colon));
  if (!qualifier) return std::nullopt;
  size_t close = rest.find('}', colon + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view name = rest.substr(colon + 1, close - colon - 1);
  if (!is_name(name)) return std::nullopt;
  return Placeholder{*qualifier, name, close + 1};
}

const Json& object_member(const Json& answer, std::string_view key) {
  // Static so that the returned reference stays valid after the call. With a missing or non-object
  // member, lookups simply find nothing.
  static const Json empty = Json::object();
  const Json* found = answer.find(key);
  return found != nullptr && found->is_object() ? *found : empty;
}

const Json* find_entry(const Placeholder& placeholder, const Json& inputs, const Json& outputs) {
  switch (placeholder.qualifier) {
    case Qualifier::In: return inputs.find(placeholder.name);
    case Qualifier::Out: return outputs.find(placeholder.name);
    case Qualifier::Val:
    case Qualifier::Unit:
      // These two qualifiers name no side, so an output hides an input of the same name.
      if (const Json* output = outputs.find(placeholder.name)) return output;
      return inputs.find(placeholder.name);
  }
  return nullptr;
}

std::string unit_text(const Json& entry) {
  const Json* unit = entry.find("unit");
  if (unit == nullptr || unit->is_null()) return "";
  std::string text = unit->is_string() ? unit->text() : json_write(*unit);
  // A unit of '1' is treated like no unit, so nothing is printed after the value.
  return text == "1" ? "" : text;
}

// The text a placeholder stands for, or none when it cannot be filled.
std::optional<std::string> placeholder_text(const Placeholder& placeholder, const Json& inputs, const Json& outputs) {
  const Json* entry = find_entry(placeholder, inputs, outputs);
  if (entry == nullptr || !entry->is_object()) return std::nullopt;
  std::string unit = unit_text(*entry);
  if (placeholder.qualifier == Qualifier::Unit) {
    // Asking for a unit that is not there counts as unfilled and voids the template, whereas a
    // value without a unit is just shown bare.
    if (unit.empty()) return std::nullopt;
    return unit;
  }
  const Json* value = entry->find("value");
  if (value == nullptr) return std::nullopt;
  auto text = value_text(*value);
  if (!text) return std::nullopt;
  // The unit follows for in, out and val alike: 5 with unit 'm' gives '5 m'.
  return unit.empty() ? *text : *text + " " + unit;
}

}  // namespace

std::optional<std::string> expand_template(std::string_view template_text, const Json& answer) {
  const Json& inputs = object_member(answer, "inputs");
  const Json& outputs = object_member(answer, "outputs");
  std::string result;
  result.reserve(template_text.size() + 32);
  bool complete = true;
  std::string_view rest = template_text;
  for (size_t brace = rest.find('{'); brace != std::string_view::npos; brace = rest.find('{')) {
    result.append(rest.substr(0, brace));
    // The brace is consumed before parsing, so the scan moves forward even when no placeholder
    // follows.
    rest.remove_prefix(brace + 1);
    auto placeholder = read_placeholder(rest);
    if (!placeholder) {
      // Copy the brace and go on inside the malformed text, so that a
      // placeholder starting within it is still filled ("{{out:x}}").
      result += '{';
      continue;
    }
    auto text = placeholder_text(*placeholder, inputs, outputs);
    if (text) {
      result += *text;
    } else {
      // The scan goes on, but the text built so far will be discarded at the end.
      complete = false;
    }
    rest.remove_prefix(placeholder->length);
  }
  // Adds what follows the last brace, or the whole template when it has none.
  result.append(rest);
  if (!complete) return std::nullopt;
  return result;
}

}  // namespace qo
