// The capability runner: the engine's front door for running one capability.
//
// `run` takes a loaded pack, a capability key, the request's named inputs and
// an optional target, and always returns an `Outcome`: every refusal and every
// failure is an outcome code with a message, never an exception. A procedure
// is answered either by the model's native dispatcher (whose answer arrives
// with the residual of its own check) or from the pack's formula trees, which
// this module verifies against the procedure's equations. Either way the
// answer is shown only when its residual is at most 1e-9. `run` keeps no state
// between calls and may run on any thread over the shared, read-only pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/pack/expr.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"

namespace qo {

// One computed output.
struct OutcomeOutput {
  std::string symbol;
  Json value;  // a number for formula-tree procedures; any JSON value for native ones
  std::string unit;
};

// One input as explanations show it.
struct InputLine {
  std::string name;
  std::string unit;
  double value = 0;  // NaN for a text input
  std::string text;  // the text of a text input; empty for a number
};

// What a run came to. The texts ("SOLVED", …) belong to the JSON the engine
// writes and the headings the program shows; inside, the code is this enum so
// that a misspelt code cannot compile.
enum class OutcomeCode : uint8_t {
  Solved,
  NeedsInput,
  InvalidInput,
  InternalError,
  OutOfScope,
  Ambiguous,
  UnrecognizedFormat,
};

// "SOLVED", "NEEDS_INPUT", "INVALID_INPUT", "INTERNAL_ERROR", "OUT_OF_SCOPE",
// "AMBIGUOUS", "UNRECOGNIZED_FORMAT".
std::string_view outcome_code_text(OutcomeCode code);

// The result of a run. A plain owned value: copying it is a deep copy.
struct Outcome {
  std::optional<double> value;  // the primary output, when it is a finite number of a solved run
  OutcomeCode code = OutcomeCode::InternalError;
  std::string message;                                 // empty when solved
  std::vector<std::pair<std::string, double>> inputs;  // number inputs as used, in base units
  std::vector<OutcomeOutput> outputs;                  // empty unless solved
  std::string phrase;
  std::vector<std::string> assumptions;
  std::string name;
  std::string method;
  std::vector<InputLine> input_lines;
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  std::optional<std::string> target;
};

using InputsEcho = std::vector<std::pair<std::string, double>>;

// Runs the capability `key`: a procedure of the pack first, then a relation.
Outcome run(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
            const std::optional<std::string>& target);

// Reads a run request text and runs it. Text that is not JSON gives the
// outcome "UNRECOGNIZED_FORMAT" with "not a JSON request: {reader's error}".
Outcome run_request_text(const Pack& pack, std::string_view text);

// The procedure runner (`run` calls it once it has found the procedure).
Outcome run_procedure(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs);

// The outcome of the formula procedure `key` on these inputs had its
// formulas given `outputs`: the runner's equations judge an answer it did
// not compute, so that a test can show they withhold a wrong one. The
// engine-defect outcome for a key that is no formula procedure.
Outcome run_with_outputs(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                         std::vector<OutcomeOutput> outputs);

Outcome outcome_clone(const Outcome& outcome);

Outcome make_outcome(OutcomeCode code, std::string message);
// "INVALID_INPUT" with "{name}: {message}." and the inputs echo.
Outcome invalid_input_outcome(const Procedure& procedure, const InputsEcho& echo, const std::string& message);
// The engine-defect outcome.
Outcome internal_error_outcome();
// "cannot read {}={}: give a number and a unit of {} (e.g. '3 {}')."
Outcome quantity_error_outcome(const NamedInput& input, const QuantityKind& kind);

// The texts of a procedure's text inputs, in the order they were given.
using TextInputs = std::vector<std::pair<std::string, std::string>>;

// The final assembly of a procedure's answer: "SOLVED" when residual <= 1e-9,
// else "INTERNAL_ERROR" with the outputs withheld.
Outcome finish_outcome(const Procedure& procedure, std::vector<OutcomeOutput> outputs, const InputsEcho& echo,
                       const std::vector<std::string>& number_names, double residual, const Bindings& bindings,
                       const TextInputs& text_inputs, const Pack& pack);

// The unit text of a kind: empty for "number" and for unknown kinds.
std::string kind_unit_text(const Pack& pack, std::string_view kind);

// The native dispatcher's (symbol, value) pairs as outcome outputs, each with
// the unit of its declared output's kind.
std::vector<OutcomeOutput> native_output_records(const Procedure& procedure, const Pack& pack,
                                                 std::vector<std::pair<std::string, Json>> pairs);

}  // namespace qo
