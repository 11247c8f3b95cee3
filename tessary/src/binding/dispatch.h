// The tessary model's native dispatcher.
//
// A fixed table of the 68 native capability keys, each with the inputs its
// compiled procedure takes, the defaults of its optional inputs and the
// procedure to call. The dispatcher knows nothing of the pack's contents at
// run time, keeps no state between calls and never computes an answer
// itself: a key whose procedure is not built into this program is not
// handled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "qo/pack/native.h"
#include "qo/runtime/error.h"

// Only named here: the dispatcher's callers need no script value's layout.
namespace qo {
class Value;
}  // namespace qo

namespace tessary {

// Routes a native capability key to its compiled procedure: NotHandled for a
// key outside the table, a missing required input or a procedure that is not
// built into this program; otherwise the procedure's own result.
qo::NativeResult model_native_dispatch(std::string_view key, const qo::InputMap& inputs);

// What the dispatcher supplies for an absent input.
enum class InputDefault : uint8_t {
  Required,   // no default: an absent input means the call is not handled
  None,       // None
  False,      // Bool false
  FloatZero,  // Float 0.0
  FloatOne,   // Float 1.0
  IntOne,     // Int 1
  Degrees,    // Str "degrees"
};

struct NativeInput {
  std::string_view symbol;
  InputDefault fallback = InputDefault::Required;
};

// A compiled procedure in its two halves: the solve body, called with the
// converted inputs in the table's order (moved into it), and the result
// wrapper with the capability's check, which judges a result against the
// runner's input map. The dispatcher hands the one's result to the other; a
// test may hand the wrapper another result.
using NativeSolve = qo::PyResult (*)(std::vector<qo::Value> args);
using NativeWrap = qo::NativeResult (*)(qo::PyResult solved, const qo::InputMap& inputs);

struct NativeProcedure {
  NativeSolve solve = nullptr;  // null until the procedure is built in
  NativeWrap wrap = nullptr;
  size_t arity = 0;  // the solve body's number of inputs
  // Whether the procedure is built in: a flag rather than a test of the
  // pointers, which the sanitizer build cannot compare at compile time.
  bool built = false;

  explicit constexpr operator bool() const { return built; }
};

constexpr size_t kMaxNativeInputs = 6;

struct NativeEntry {
  std::string_view key;
  std::array<NativeInput, kMaxNativeInputs> slots{};
  uint8_t count = 0;
  NativeProcedure call{};

  std::span<const NativeInput> inputs() const { return {slots.data(), count}; }
};

// The dispatch table, sorted by key.
std::span<const NativeEntry> model_native_table();
// The entry whose key equals `key` byte for byte, or nullptr.
const NativeEntry* model_native_entry(std::string_view key);

// The script values an entry's procedure is called with: each input
// converted from the map in the entry's order, an absent optional one
// replaced by its default; nothing when a required input is absent.
std::optional<std::vector<qo::Value>> model_native_arguments(const NativeEntry& entry, const qo::InputMap& inputs);

}  // namespace tessary
