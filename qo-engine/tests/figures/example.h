// The worked example of a capability, "solve('key', a=2, op='+', u='3, 4')",
// read back into the figure request a user filling the form would send. Used
// by the whole-pack figure test and the figure benchmark, which plan figures
// for every worked example of a pack.
#pragma once

#include <string>
#include <string_view>

#include "qo/base/json.h"

namespace figexample {

// The argument value at `at` ('quoted text' or a bare number) and the
// position just after it.
inline std::pair<qo::Json, size_t> read_value(std::string_view call, size_t at) {
  if (at < call.size() && call[at] == '\'') {
    size_t close = call.find('\'', at + 1);
    if (close == std::string_view::npos) close = call.size();
    return {qo::Json::string(std::string(call.substr(at + 1, close - at - 1))), close + 1};
  }
  size_t end = call.find_first_of(",)", at);
  if (end == std::string_view::npos) end = call.size();
  return {qo::Json::number_text(std::string(call.substr(at, end - at))), end};
}

// The request {"key": ..., "inputs": {...}} of a worked example.
inline qo::Json request_of(std::string_view key, std::string_view call) {
  qo::Json inputs = qo::Json::object();
  size_t at = call.find(',');
  while (at != std::string_view::npos && at < call.size() && call[at] == ',') {
    size_t name_start = call.find_first_not_of(' ', at + 1);
    size_t eq = call.find('=', name_start);
    if (name_start == std::string_view::npos || eq == std::string_view::npos) break;
    auto [value, end] = read_value(call, eq + 1);
    inputs.set(std::string(call.substr(name_start, eq - name_start)), std::move(value));
    at = end;
  }
  return qo::Json::object({{"key", qo::Json::string(std::string(key))}, {"inputs", std::move(inputs)}});
}

}  // namespace figexample
