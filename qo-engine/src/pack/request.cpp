// Run-request reading and the display texts of request values.
#include "qo/pack/request.h"

#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

std::expected<Json, std::string> read_json_request(std::string_view text) {
  auto parsed = json_parse(text);
  // The parser's error object is flattened to its text, which is all the caller gets on failure.
  if (!parsed) return std::unexpected(parsed.error().text());
  return std::move(*parsed);
}

InputValue json_to_input(const Json& value) {
  switch (value.type()) {
    case Json::Type::String: return value.text();
    case Json::Type::Number: {
      int64_t whole = 0;
      // Integers are tried first so that they stay exact; a double could not hold every 64-bit
      // value.
      if (value.number_as_i64(whole)) return whole;
      double x = 0;
      if (value.number_as_f64(x) && std::isfinite(x)) return x;
      // A number with no finite double becomes NaN instead of an error, so reading the request
      // goes on.
      return std::nan("");
    }
    // Null, booleans, arrays and objects travel on as raw JSON.
    default: return value;
  }
}

namespace {

NamedInput named_input_from_pair(const Json& element) {
  // A malformed element yields an empty name and null value instead of being dropped, so the list
  // keeps its length and positions.
  NamedInput input{"", Json::null()};
  if (!element.is_array()) return input;
  const auto& items = element.items();
  if (!items.empty() && items[0].is_string()) input.name = items[0].text();
  // Name and value are read independently: a non-string name still keeps its value, and items past
  // the second are ignored.
  if (items.size() >= 2) input.value = json_to_input(items[1]);
  return input;
}

std::vector<NamedInput> request_inputs(const Json* inputs) {
  std::vector<NamedInput> out;
  if (inputs == nullptr) return out;
  if (inputs->is_object()) {
    for (const auto& [name, value] : inputs->members()) out.push_back({name, json_to_input(value)});
    return out;
  }
  // The array form is a list of pairs, such as [["a", 1], ["b", 2]]. Unlike the object form, it
  // can repeat a name.
  if (inputs->is_array()) {
    for (const auto& element : inputs->items()) out.push_back(named_input_from_pair(element));
  }
  return out;
}

Json member_or_null(const Json& request, std::string_view key) {
  const Json* found = request.find(key);
  // An absent member and an explicit null become the same value.
  return found == nullptr ? Json::null() : *found;
}

}  // namespace

RunRequest request_from_json(const Json& request) {
  RunRequest out;
  // A missing or non-string key leaves the default in place; nothing here reports it.
  if (const std::string* key = request.find_string("key")) out.key = *key;
  out.inputs = request_inputs(request.find("inputs"));
  if (const std::string* target = request.find_string("target")) out.target = *target;
  return out;
}

std::string request_json_text(const Json& request) {
  // The fixed order makes the text independent of the order of the request's top-level members,
  // and other members are left out. A request with target "x" and key "k" becomes the array of
  // "k", null and "x".
  Json canonical = Json::array(
      {member_or_null(request, "key"), member_or_null(request, "inputs"), member_or_null(request, "target")});
  return json_write(canonical);
}

namespace {

std::string number_display_text(const Json& number) {
  int64_t whole = 0;
  if (number.number_as_i64(whole)) return i64_to_text(whole);
  double x = 0;
  // Follows json_to_input, so a number out of range is displayed as the NaN it was read as.
  if (!number.number_as_f64(x) || !std::isfinite(x)) x = std::nan("");
  return float_repr(x);
}

}  // namespace

std::string json_display_text(const Json& value) {
  switch (value.type()) {
    // Constants follow Python's spelling: the array [true, null] is shown as [True, None].
    case Json::Type::Null: return "None";
    case Json::Type::Bool: return value.as_bool() ? "True" : "False";
    case Json::Type::Number: return number_display_text(value);
    case Json::Type::String: return str_repr(value.text());
    case Json::Type::Array: {
      std::vector<std::string> parts;
      for (const auto& item : value.items()) parts.push_back(json_display_text(item));
      return "[" + join_texts(parts, ", ") + "]";
    }
    case Json::Type::Object: {
      std::vector<std::string> parts;
      for (const auto& [key, member] : value.members())
        parts.push_back(str_repr(key) + ": " + json_display_text(member));
      return "{" + join_texts(parts, ", ") + "}";
    }
  }
  return "";
}

std::string input_match_text(const InputValue& value) {
  // Text is matched raw, without the str_repr form that messages use; other values share the
  // message text.
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return input_message_text(value);
}

std::string input_message_text(const InputValue& value) {
  // std::visit needs an overload for each alternative of InputValue, so a type added there needs
  // one here.
  struct Visitor {
    std::string operator()(const Json& json) const { return json_display_text(json); }
    std::string operator()(const std::string& text) const { return str_repr(text); }
    std::string operator()(int64_t whole) const { return i64_to_text(whole); }
    std::string operator()(double x) const { return float_repr(x); }
  };
  return std::visit(Visitor{}, value);
}

std::string input_list_text(const std::vector<InputValue>& values) {
  std::vector<std::string> parts;
  for (const auto& value : values) parts.push_back(input_message_text(value));
  return "[" + join_texts(parts, ", ") + "]";
}

}  // namespace qo
