// The result wrapper that every compiled procedure shares.
//
// A procedure's wrapper takes the solve body's result and the runner's
// input map and gives the NativeResult the runner reads: a refusal of kind
// Value becomes Rejected, and so does an Overflow, in words of its own; any
// other failure or a result that is not a Dict NotHandled. A Dict holding
// an infinite number is an answer beyond the range of doubles, Rejected in
// words that name the output; any other Dict gives the outputs with the
// residual of the procedure's check, which recomputes the answer from the
// inputs. The wrapper never withholds an answer itself; with QO_DEBUG set
// it reports failures on standard error.
#pragma once

#include <string>

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The largest residual of a check whose answer is shown.
inline constexpr double proc_residual_bound = 1e-9;

// A check: the inputs Dict rebuilt from the request and the result Dict, in
// this order; the residual as a number, or a ScriptError.
using ProcCheck = qo::PyResult (*)(const qo::Value& inputs, const qo::Value& outputs);
// A check whose residual is a double that cannot fail.
using ProcCheckFloat = double (*)(const qo::Value& inputs, const qo::Value& outputs);

// The common wrapper over `check`. An output that value_to_json could only
// write as null (a non-finite number, an integer past the text limit) makes
// the residual NaN whatever the check computed, so such an answer is never
// shown.
qo::NativeResult proc_wrap(qo::PyResult solved, const qo::InputMap& inputs, ProcCheck check);
qo::NativeResult proc_wrap(qo::PyResult solved, const qo::InputMap& inputs, ProcCheckFloat check);

// The double that a check returning a double gives for its computed
// residual: the value as a double, or NaN when the computation raised (or
// gave no number), which is reported as a "check error: " line when QO_DEBUG
// is set, as the wrapper reports the errors of the other checks.
double proc_residual_or_nan(qo::PyResult checked);

// The debug text of a script error, as the QO_DEBUG lines show it: the
// kind's name, and for the kinds that carry a message the message quoted
// with backslash escapes: Type("unsupported operand for /"), ZeroDivision,
// Value("a \"b\"\0"), a character that prints nothing as \u{hex}.
std::string model_script_error_debug(const qo::ScriptError& error);

// A residual in plain positional notation with the fewest digits that read
// back as the same double: "0.000000002", "1", "NaN", "inf".
std::string proc_residual_text(double residual);

}  // namespace tessary
