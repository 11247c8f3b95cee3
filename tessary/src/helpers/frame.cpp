// The shared shapes of the algebra and function procedures. Each helper
// builds new values and returns; the finite-number test is the runtime's,
// so a procedure's refusal reads the same whichever topic it belongs to.
#include "helpers/frame.h"

#include <vector>
#include "qo/runtime/builtins.h"

namespace tessary {

qo::Value proc_dict(ProcNamed named) {
  std::vector<qo::DictEntry> entries;
  entries.reserve(named.size());
  for (const auto& [symbol, value] : named) entries.emplace_back(proc_str(symbol), value);
  return qo::value_dict(std::move(entries));
}

qo::PyResult proc_finite_inputs(ProcNamed named) { return proc_number_input(proc_dict(named)); }

qo::Result<std::vector<qo::Value>> proc_subscripts(const qo::Value& dict,
                                                   std::initializer_list<std::string_view> keys) {
  std::vector<qo::Value> values;
  values.reserve(keys.size());
  for (std::string_view key : keys) {
    PROC_TRY(value, proc_subscript(dict, key));
    values.push_back(std::move(value));
  }
  return values;
}

qo::PyResult proc_floats(const qo::Value& iterable) {
  PROC_TRY(floats, proc_map(iterable, qo::builtin_float));
  return qo::value_list(std::move(floats));
}

}  // namespace tessary
