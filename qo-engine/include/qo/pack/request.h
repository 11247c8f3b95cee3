// Run-request values and the texts messages show them by.
//
// A run request is JSON text with "key", "inputs" and "target". This module
// reads such text (`read_json_request`), turns each input into an
// `InputValue`, splits a request into the arguments of `run`, writes the
// canonical text by which a repeated request is recognised, and renders JSON
// and input values in the manner of Python's repr for messages. It holds no
// state and never runs a capability itself.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qo/base/json.h"

namespace qo {

// The value of one request input, in this order: a JSON value (null, a
// boolean, an array or an object, kept whole), a text, a 64-bit integer, a
// double (NaN when the number's text has no finite double value).
using InputValue = std::variant<Json, std::string, int64_t, double>;

struct NamedInput {
  std::string name;
  InputValue value;
};

// The arguments of one run, as a request text gives them.
struct RunRequest {
  std::string key;
  std::vector<NamedInput> inputs;
  std::optional<std::string> target;
};

// One JSON value, only white space after it. The error text carries " at line
// {} column {}" when the reader reports a position.
std::expected<Json, std::string> read_json_request(std::string_view text);

InputValue json_to_input(const Json& value);

// "key", "inputs" (object or array of [name, value] pairs) and "target" of a
// request value; absent or mistyped members read as empty.
RunRequest request_from_json(const Json& request);

// The compact text of [key, inputs, target] of a request (null for what it
// lacks): equal for requests that would run alike.
std::string request_json_text(const Json& request);

// Python-style display of a JSON value: None, True, 3, 2.5, 'a', [..], {..}.
std::string json_display_text(const Json& value);

// The text a value is matched by (a text as it is) and the text messages show
// it by (a text quoted as Python's repr would).
std::string input_match_text(const InputValue& value);
std::string input_message_text(const InputValue& value);
// "[" + message texts joined by ", " + "]".
std::string input_list_text(const std::vector<InputValue>& values);

}  // namespace qo
