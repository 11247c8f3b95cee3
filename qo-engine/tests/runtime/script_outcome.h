// Test helpers for the runtime's tables of cases: small value builders and
// one text for an outcome, the result's repr or the error's kind and
// message, so that a case states either in one string.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "qo/runtime/operations.h"

namespace qo::test {

inline Value str(std::string_view s) { return value_from_str(s); }
inline Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
inline Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}
inline Value list(std::initializer_list<Value> items) { return value_list(std::vector<Value>(items)); }
inline Value tuple(std::initializer_list<Value> items) { return value_tuple(std::vector<Value>(items)); }
inline Value set(std::initializer_list<Value> items) { return value_set_of(std::vector<Value>(items)); }
inline Value ints(std::initializer_list<int64_t> xs) {
  std::vector<Value> items;
  for (int64_t x : xs) items.push_back(value_int(x));
  return value_list(std::move(items));
}
inline Value dict(std::initializer_list<std::pair<Value, Value>> pairs) {
  std::vector<DictEntry> entries;
  for (const auto& [k, v] : pairs) entries.emplace_back(k, v);
  return value_dict(std::move(entries));
}

// The repr of a result, or the error as "Kind" or Kind("message").
inline std::string outcome(const PyResult& r) { return r ? value_repr(*r) : error_debug_text(r.error()); }
inline std::string err(ErrorKind kind, std::string message = {}) {
  return error_debug_text({kind, std::move(message)});
}

}  // namespace qo::test
