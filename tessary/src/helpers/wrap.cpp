// The result wrapper shared by every compiled procedure.
//
// This is the one place where a procedure's answer meets its check. It
// reports on standard error only when QO_DEBUG is set, reading the switch
// afresh at every report, and never changes an answer: only the runner
// decides whether a residual is good enough to show it.
#include "helpers/wrap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/uchar.h>

#include "helpers/helpers.h"
#include "qo/base/num.h"
#include "qo/runtime/value_json.h"
#include "qo/base/text.h"

namespace tessary {

namespace {

// ---------------------------------------------------------------------------
// Debug reports

// Read at every report, so a change of the environment takes effect on the
// next run; any value, even the empty one, switches the reports on.
bool debug_enabled() { return std::getenv("QO_DEBUG") != nullptr; }

// Characters a debug quote writes as an escape: those that print nothing
// visible (controls, formats, separators other than the plain space,
// surrogates, private use, unassigned) and combining marks, which would
// otherwise attach to the character before them.
bool debug_escaped(char32_t c) {
  if (c == U' ') return false;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_GENERAL_OTHER_TYPES:  // unassigned
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR: return true;
    default: return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND);
  }
}

void append_debug_char(std::string& out, char32_t c) {
  switch (c) {
    case U'"': out += "\\\""; return;
    case U'\\': out += "\\\\"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    case U'\0': out += "\\0"; return;
    default: break;
  }
  if (!debug_escaped(c)) {
    qo::append_utf8(out, c);
    return;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
  out += hex;
}

void debug_line(std::string_view lead, std::string_view detail) {
  if (!debug_enabled()) return;
  std::string line;
  line.reserve(lead.size() + detail.size() + 1);
  line.append(lead).append(detail).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// ---------------------------------------------------------------------------
// Outputs that a JSON answer can carry

// The containers on the path from an output down to the value being
// walked. An answer nests a few levels deep, so a short stack searched in
// full costs less than hashing every container into a set.
class OpenContainers {
 public:
  // False when `container` is already on the path: it holds itself.
  bool enter(const qo::Shared* container) {
    if (std::find(path_.begin(), path_.end(), container) != path_.end()) return false;
    path_.push_back(container);
    return true;
  }
  void leave() { path_.pop_back(); }

 private:
  std::vector<const qo::Shared*> path_;
};

// Whether value_to_json writes the value as itself rather than null. A
// non-finite number, an integer past the text limit or a function cannot be
// shown, so an answer holding one must fail its check whatever the check
// computed: a max over a NaN term may well skip it. `open` holds the
// containers being walked, so a container that holds itself (which the JSON
// writer cuts off as null) ends the walk.
bool output_writable(const qo::Value& v, OpenContainers& open) {
  switch (v.kind()) {
    case qo::Kind::None:
    case qo::Kind::Bool:
    case qo::Kind::Int:
    case qo::Kind::Str: return true;
    case qo::Kind::Float: return std::isfinite(v.as_f64());
    case qo::Kind::Complex: return std::isfinite(v.re()) && std::isfinite(v.im());
    case qo::Kind::Fraction: return std::isfinite(qo::fraction_to_f64(v.fraction()));
    case qo::Kind::List:
    case qo::Kind::Tuple:
    case qo::Kind::Set:
    case qo::Kind::Dict: break;
    default: return !qo::value_to_json(v).is_null();
  }
  if (!open.enter(v.payload())) return false;
  bool writable = true;
  auto visit = [&](const qo::Value& item) { writable = writable && output_writable(item, open); };
  if (v.is(qo::Kind::Dict)) {
    qo::SharedBorrow reading(v.dict().borrow);
    for (const qo::DictEntry& entry : v.dict().entries) visit(entry.second);
  } else if (v.is(qo::Kind::Set)) {
    qo::SharedBorrow reading(v.set().borrow);
    for (const qo::Value& item : v.set().items) visit(item);
  } else {
    qo::SharedBorrow reading(v.seq().borrow);
    for (const qo::Value& item : v.seq().items) visit(item);
  }
  open.leave();
  return writable;
}

// Whether a number held by the value is an infinity: a finite computation
// whose result lies beyond the range of doubles. The solve bodies avoid
// overflowing on the way to a result that fits, so an infinity is the
// size of the answer itself.
bool holds_infinity(const qo::Value& v, OpenContainers& open) {
  if (v.is(qo::Kind::Float)) return std::isinf(v.as_f64());
  if (v.is(qo::Kind::Complex)) return std::isinf(v.re()) || std::isinf(v.im());
  if (!v.is(qo::Kind::List) && !v.is(qo::Kind::Tuple)) return false;
  if (!open.enter(v.payload())) return false;
  qo::SharedBorrow reading(v.seq().borrow);
  bool found = false;
  for (const qo::Value& item : v.seq().items) found = found || holds_infinity(item, open);
  open.leave();
  return found;
}

// The name of the first output that overflowed, if any.
std::optional<std::string> overflowed_output(const qo::Value& outputs) {
  OpenContainers open;
  qo::SharedBorrow reading(outputs.dict().borrow);
  for (const qo::DictEntry& entry : outputs.dict().entries) {
    if (holds_infinity(entry.second, open)) return qo::value_str(entry.first);
  }
  return std::nullopt;
}

bool outputs_writable(const qo::Value& outputs) {
  OpenContainers open;
  return output_writable(outputs, open);
}

std::vector<std::pair<std::string, qo::Json>> output_list(const qo::Value& outputs) {
  qo::SharedBorrow reading(outputs.dict().borrow);
  std::vector<std::pair<std::string, qo::Json>> list;
  list.reserve(outputs.dict().entries.size());
  for (const qo::DictEntry& entry : outputs.dict().entries) {
    list.emplace_back(qo::value_str(entry.first), qo::value_to_json(entry.second));
  }
  return list;
}

// The check's inputs: the request's inputs converted afresh, without the
// dispatcher's defaults, so a check sees what the user gave and nothing the
// solve body did to its own copies.
qo::Value check_inputs(const qo::InputMap& inputs) {
  std::vector<qo::DictEntry> entries;
  entries.reserve(inputs.size());
  for (const auto& [symbol, input] : inputs) {
    entries.emplace_back(qo::value_from_str(symbol), qo::value_from_input(input));
  }
  return qo::value_dict(std::move(entries));
}

qo::Result<double> residual_of(qo::PyResult checked) {
  if (!checked) return std::unexpected(std::move(checked.error()));
  return qo::value_to_float(*checked);
}

bool stopped_by_work_limit(const qo::ScriptError& error) {
  const qo::ScriptError limit = qo::error_work_limit().error();
  return error.kind == limit.kind && error.message == limit.message;
}

constexpr char kOverflowRefusal[] = "the numbers become too large for this program to represent (beyond about 1e308)";

// The common wrapper; `run_check` gives the residual or the check's error.
template <class RunCheck>
qo::NativeResult wrap_with(qo::PyResult solved, const qo::InputMap& inputs, RunCheck run_check) {
  if (!solved) {
    if (solved.error().kind == qo::ErrorKind::Value) return qo::NativeRejected{std::move(solved.error().message)};
    // Only the size of the numbers can make exact or float arithmetic
    // overflow, and the inputs set it: a refusal, not a defect.
    if (solved.error().kind == qo::ErrorKind::Overflow) return qo::NativeRejected{kOverflowRefusal};
    debug_line("internal error: ", model_script_error_debug(solved.error()));
    return qo::NativeNotHandled{};
  }
  const qo::Value outputs = std::move(*solved);
  if (!outputs.is(qo::Kind::Dict)) return qo::NativeNotHandled{};
  if (auto symbol = overflowed_output(outputs)) return qo::NativeRejected{proc_too_large(*symbol)};
  auto list = output_list(outputs);
  qo::Result<double> checked = run_check(check_inputs(inputs), outputs);
  // A check the work limit stopped has found nothing wrong: like a solve
  // body stopped there, the answer is not handled rather than withheld.
  if (!checked && stopped_by_work_limit(checked.error())) return qo::NativeNotHandled{};
  if (!checked) debug_line("check error: ", model_script_error_debug(checked.error()));
  double residual = checked ? *checked : std::nan("");
  if (!outputs_writable(outputs)) residual = std::nan("");
  if (!(residual <= proc_residual_bound)) debug_line("check failed: residual ", proc_residual_text(residual));
  return qo::NativeOutputs{std::move(list), residual};
}

}  // namespace

qo::NativeResult proc_wrap(qo::PyResult solved, const qo::InputMap& inputs, ProcCheck check) {
  return wrap_with(std::move(solved), inputs,
                   [check](const qo::Value& in, const qo::Value& out) { return residual_of(check(in, out)); });
}

qo::NativeResult proc_wrap(qo::PyResult solved, const qo::InputMap& inputs, ProcCheckFloat check) {
  return wrap_with(std::move(solved), inputs,
                   [check](const qo::Value& in, const qo::Value& out) { return qo::Result<double>(check(in, out)); });
}

double proc_residual_or_nan(qo::PyResult checked) {
  qo::Result<double> residual = residual_of(std::move(checked));
  if (residual) return *residual;
  debug_line("check error: ", model_script_error_debug(residual.error()));
  return std::nan("");
}

std::string model_script_error_debug(const qo::ScriptError& error) {
  std::string out(qo::error_kind_name(error.kind));
  bool carries_message = error.kind != qo::ErrorKind::ZeroDivision && error.kind != qo::ErrorKind::Overflow &&
                         error.kind != qo::ErrorKind::Index;
  if (!carries_message) return out;
  out += "(\"";
  for (char32_t c : qo::text_to_chars(error.message)) append_debug_char(out, c);
  out += "\")";
  return out;
}

std::string proc_residual_text(double residual) {
  if (std::isnan(residual)) return "NaN";
  if (std::isinf(residual)) return residual < 0 ? "-inf" : "inf";
  std::string out = std::signbit(residual) ? "-" : "";
  if (residual == 0) return out + "0";
  qo::ShortestDigits shortest = qo::shortest_digits(residual);
  const std::string& digits = shortest.digits;
  const int exponent = shortest.exponent;
  if (exponent < 0) return out + "0." + std::string(size_t(-exponent - 1), '0') + digits;
  const size_t whole = size_t(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace tessary
