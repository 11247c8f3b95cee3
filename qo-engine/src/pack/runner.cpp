// The capability runner: inputs read and checked in a fixed order (the first
// failing check decides the outcome), then the native or formula-tree answer
// and its verification. A run that the thread's work meter stopped ends as
// the engine-defect outcome, the one a procedure's work-limit refusal maps
// to, whatever the layers inside made of the refusal.
#include "qo/base/ascii.h"
#include "qo/pack/runner.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "pack/coerce.h"
#include "pack/relation.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"
#include "qo/runtime/error.h"

namespace qo {

namespace {

constexpr char kDefectMessage[] =
    "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
    "question.";
constexpr char kWithheldMessage[] = "I computed a value but it did not pass the checks, so I am not showing it.";
constexpr double kResidualLimit = 1e-9;
constexpr double kImaginaryTolerance = 1e-12;
constexpr double kSmallestNormal = 2.2250738585072014e-308;  // 2^-1022

std::string kind_display_name(const std::string& name) { return text_replace(name, "_", " "); }

const InputSpec* find_input_spec(const Procedure& procedure, std::string_view symbol) {
  for (const auto& spec : procedure.inputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

const OutputSpec* find_output_spec(const Procedure& procedure, std::string_view symbol) {
  for (const auto& spec : procedure.outputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

// The working tables of one run.
struct RunState {
  Bindings bindings;
  InputMap coerced;
  TextInputs text_inputs;
  std::vector<std::string> number_names;
};

void set_text_input(TextInputs& texts, const std::string& name, const std::string& text) {
  for (auto& entry : texts) {
    if (entry.first == name) {
      entry.second = text;
      return;
    }
  }
  texts.emplace_back(name, text);
}

// ---- numbers ---------------------------------------------------------------------------------

bool has_letter_other_than_exponent(const std::u32string& chars) {
  for (char32_t c : chars) {
    if (is_ascii_letter(c) && c != U'e' && c != U'E') return true;
    if (c >= 0x80 && char_is_alphabetic(c)) return true;
  }
  return false;
}

// A number typed as text: white space anywhere is ignored ('1 000'), "a/b" is
// a quotient, and words ('inf', '3 kg') are not numbers.
std::optional<double> number_from_text(const std::string& text) {
  std::u32string chars;
  for (char32_t c : text_to_chars(text)) {
    if (!char_is_white_space(c)) chars += c;
  }
  std::string compact = chars_to_text(chars);
  if (size_t slash = compact.find('/'); slash != std::string::npos) {
    double numerator = 0;
    double denominator = 0;
    if (!parse_standard_float(std::string_view(compact).substr(0, slash), numerator)) return std::nullopt;
    if (!parse_standard_float(std::string_view(compact).substr(slash + 1), denominator)) return std::nullopt;
    if (denominator == 0) return std::nullopt;
    return numerator / denominator;
  }
  if (compact.empty() || has_letter_other_than_exponent(chars)) return std::nullopt;
  double x = 0;
  if (!parse_standard_float(compact, x)) return std::nullopt;
  return x;
}

std::optional<double> plain_number(const InputValue& value) {
  if (const auto* whole = std::get_if<int64_t>(&value)) return static_cast<double>(*whole);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value)) return number_from_text(*text);
  const Json& json = std::get<Json>(value);
  if (json.is_bool()) return json.as_bool() ? 1.0 : 0.0;
  return std::nullopt;
}

// A number with a unit, converted to base units; or the outcome that refuses it.
std::expected<double, Outcome> quantity_number(const QuantityKind& kind, const NamedInput& input) {
  auto quantity = quantity_from_input(input.value, kind.unit);
  if (!quantity) return std::unexpected(quantity_error_outcome(input, kind));
  auto unit = parse_quantity(quantity->unit);
  if (!unit) return std::unexpected(quantity_error_outcome(input, kind));
  if (unit->dim != kind.dim) {
    return std::unexpected(make_outcome(
        OutcomeCode::InvalidInput, input.name + " is a " + kind_display_name(kind.name) + ": its unit must be like " +
                                       kind.unit + ", not '" + quantity->unit + "'."));
  }
  double offset = kind.difference ? 0 : unit->offset;
  return quantity->number * unit->factor + offset;
}

std::optional<Outcome> read_number_input(const Pack& pack, const Procedure& procedure, const InputSpec& spec,
                                         const NamedInput& input, RunState& state) {
  double value = 0;
  auto kind = spec.kind == "number" ? pack.kinds.end() : pack.kinds.find(spec.kind);
  if (kind != pack.kinds.end()) {
    auto read = quantity_number(kind->second, input);
    if (!read) return std::move(read.error());
    value = *read;
  } else {
    auto read = plain_number(input.value);
    if (!read)
      return make_outcome(OutcomeCode::InvalidInput,
                          input.name + "=" + input_message_text(input.value) + " is not a number.");
    value = *read;
  }
  // A formula tree fed an infinity or NaN (JSON 1e999 arrives as NaN) can
  // only produce a non-finite answer, which would be reported as an engine
  // defect; it is the input that cannot be used.
  if (!procedure.native && !std::isfinite(value)) {
    return make_outcome(OutcomeCode::InvalidInput,
                        input.name + "=" + input_message_text(input.value) + " is not a finite number.");
  }
  if (!state.bindings.contains(input.name)) state.number_names.push_back(input.name);
  bindings_set(state.bindings, input.name, value);
  state.coerced.insert_or_assign(input.name, CoercedInput(value));
  return std::nullopt;
}

std::optional<Outcome> read_other_input(const Procedure& procedure, const InputSpec& spec, const NamedInput& input,
                                        RunState& state) {
  if (spec.type != "choice" && !procedure.native)
    return make_outcome(OutcomeCode::InvalidInput,
                        input.name + ": a " + spec.type + " input is not supported by this build.");
  auto coerced = coerce_input(spec, input.value);
  if (!coerced) {
    if (!coerced.error().message) {
      return make_outcome(OutcomeCode::InvalidInput,
                          input.name + ": expected a " + spec.type + ", got " + input_message_text(input.value) + ".");
    }
    return make_outcome(OutcomeCode::InvalidInput, *coerced.error().message + ".");
  }
  if (const auto* text = std::get_if<std::string>(&*coerced)) set_text_input(state.text_inputs, input.name, *text);
  state.coerced.insert_or_assign(input.name, std::move(*coerced));
  return std::nullopt;
}

std::string declared_inputs_text(const Procedure& procedure) {
  std::vector<std::string> parts;
  for (const auto& spec : procedure.inputs) parts.push_back(spec.symbol + " (" + spec.meaning + ")");
  return join_texts(parts, ", ");
}

std::optional<Outcome> read_inputs(const Pack& pack, const Procedure& procedure, std::string_view key,
                                   const std::vector<NamedInput>& inputs, RunState& state) {
  state.bindings.reserve(inputs.size());
  state.coerced.reserve(inputs.size());
  state.number_names.reserve(inputs.size());
  for (const auto& input : inputs) {
    const InputSpec* spec = find_input_spec(procedure, input.name);
    if (spec == nullptr) {
      return make_outcome(OutcomeCode::InvalidInput, "'" + input.name + "' is not an input of " + std::string(key) +
                                                         ". It takes: " + declared_inputs_text(procedure) + ".");
    }
    bool number = spec->type == "number" || spec->type.empty();
    auto refusal = number ? read_number_input(pack, procedure, *spec, input, state)
                          : read_other_input(procedure, *spec, input, state);
    if (refusal) return refusal;
  }
  return std::nullopt;
}

std::optional<Outcome> check_required(const Procedure& procedure, std::string_view key, const RunState& state) {
  std::vector<std::string> symbols;
  std::vector<std::string> meanings;
  for (const auto& spec : procedure.inputs) {
    if (!spec.required || state.coerced.contains(spec.symbol)) continue;
    symbols.push_back(spec.symbol);
    meanings.push_back(spec.meaning);
  }
  if (symbols.empty()) return std::nullopt;
  return make_outcome(OutcomeCode::NeedsInput, std::string(key) + " needs " + join_texts(symbols, ", ") + " (" +
                                                   join_texts(meanings, "; ") +
                                                   "). Example: " + procedure.structured_example + ".");
}

InputsEcho inputs_echo(const RunState& state) {
  InputsEcho echo;
  echo.reserve(state.number_names.size());
  for (const auto& name : state.number_names) echo.emplace_back(name, bindings_get(state.bindings, name));
  return echo;
}

std::optional<Outcome> check_whole_numbers(const Procedure& procedure, const RunState& state, const InputsEcho& echo) {
  for (const auto& spec : procedure.inputs) {
    if (spec.kind != "integer") continue;
    auto bound = state.bindings.find(spec.symbol);
    if (bound == state.bindings.end()) continue;
    double x = bound->second;
    if (std::isnan(x) || x != std::trunc(x))
      return invalid_input_outcome(procedure, echo, spec.symbol + " must be a whole number");
  }
  return std::nullopt;
}

// A value whose imaginary part is negligible beside it, as a real number;
// NaN otherwise.
double real_part_if_real(Cx z) {
  if (std::fabs(z.im) <= kImaginaryTolerance * std::max(std::fabs(z.re), 1.0)) return z.re;
  return std::nan("");
}

// Whether a tree holds no name: its value does not depend on the run.
bool node_is_constant(const ExprNode& node) {
  if (node.type == ExprNode::Type::Var) return false;
  return std::all_of(node.children.begin(), node.children.end(), node_is_constant);
}

// The size of the terms one side of an equation combines, against which
// the difference of the two sides is measured: a sum adds the sizes of its
// terms, a product multiplies the sizes of its factors, a power with a
// positive constant exponent raises the size of its base, and a logarithm
// adds to the size of its value the change that the size of its argument's
// terms can make in it (their size over the argument's value). Anything
// else is the size of its value. Where a side is a difference of two large
// terms, its size is theirs, not the small difference's. NaN when a part
// cannot be evaluated. A sum's or a product's own value is never formed:
// its size comes from its parts alone, and it fails exactly where one of
// them does, which makes that part's size, and so the total, NaN. Forming
// it would evaluate the whole subtree once more at every level.
double side_size(const ExprNode& node, const Bindings& bindings) {
  if (node.type == ExprNode::Type::Sum) {
    double total = 0;
    for (const auto& child : node.children) total += side_size(child, bindings);
    return total;
  }
  if (node.type == ExprNode::Type::Product) {
    double total = 1;
    for (const auto& child : node.children) total *= side_size(child, bindings);
    return total;
  }
  auto value = eval_expr(node, bindings);
  if (!value) return std::nan("");
  const double size = cx_abs(*value);
  switch (node.type) {
    case ExprNode::Type::Power: {
      auto exponent = eval_expr(node.children[1], bindings);
      if (!exponent || exponent->im != 0 || !(exponent->re > 0) || !node_is_constant(node.children[1])) return size;
      return std::max(size, std::pow(side_size(node.children[0], bindings), exponent->re));
    }
    case ExprNode::Type::Call: {
      if (node.fn != ExprFn::Log && node.fn != ExprFn::Log1p) return size;
      auto argument = eval_expr(node.children[0], bindings);
      if (!argument) return std::nan("");
      const double at = node.fn == ExprFn::Log ? cx_abs(*argument) : std::fabs(1 + argument->re);
      return size + side_size(node.children[0], bindings) / at;
    }
    default: return size;
  }
}

// "!=" asks for a difference clearly apart from 0: beyond 1e-12, or beyond
// 1e-12 of the size of its terms (side_size) where they are smaller than 1,
// so that a slope of 1e-13 is not 0 while a determinant of decimals that
// cancels to a rounding residue is.
bool condition_holds(const ConditionSpec& condition, const Bindings& bindings) {
  auto diff = eval_expr(condition.diff, bindings);
  double v = diff ? real_part_if_real(*diff) : std::nan("");
  if (condition.op == ">") return v > 0;
  if (condition.op == "<") return v < 0;
  if (condition.op == ">=") return v >= 0;
  if (condition.op == "<=") return v <= 0;
  if (condition.op == "!=")
    return std::fabs(v) > kImaginaryTolerance * std::min(1.0, side_size(condition.diff, bindings));
  return false;
}

std::optional<Outcome> check_conditions(const Procedure& procedure, const RunState& state, const InputsEcho& echo) {
  for (const auto& condition : procedure.conditions) {
    if (!condition_holds(condition, state.bindings))
      return invalid_input_outcome(procedure, echo,
                                   "the condition " + condition.text + " does not hold for these inputs");
  }
  return std::nullopt;
}

// ---- answers -------------------------------------------------------------------------------

Outcome answer_native(const Pack& pack, const Procedure& procedure, const RunState& state, const InputsEcho& echo) {
  if (pack.native == nullptr) return internal_error_outcome();
  NativeResult result = pack.native(procedure.key, state.coerced);
  if (std::holds_alternative<NativeNotHandled>(result)) return internal_error_outcome();
  if (const auto* rejected = std::get_if<NativeRejected>(&result))
    return invalid_input_outcome(procedure, echo, rejected->message);
  auto& outputs = std::get<NativeOutputs>(result);
  return finish_outcome(procedure, native_output_records(procedure, pack, std::move(outputs.outputs)), echo,
                        state.number_names, outputs.residual, state.bindings, state.text_inputs, pack);
}

// The refusal of an output that is zero only because its true value lies
// below the range of doubles, when its magnitude can be told.
std::optional<Outcome> underflow_refusal(const Procedure& procedure, const OutputSpec& output, const RunState& state,
                                         const InputsEcho& echo) {
  auto magnitude = expr_magnitude(*output.expr, state.bindings);
  if (!magnitude || !std::isfinite(*magnitude) || !(*magnitude < -307)) return std::nullopt;
  return invalid_input_outcome(procedure, echo,
                               "with these inputs, " + output.symbol + " comes out at about " +
                                   power_of_ten_text(*magnitude) +
                                   ", smaller than the smallest number this program can represent (about 1e-308): "
                                   "it is effectively zero");
}

// The refusal of an output that is not finite although every input is: a
// value, or a step on the way to it, lies beyond the range of doubles. The
// order of magnitude is named when it can be told.
Outcome overflow_refusal(const Procedure& procedure, const OutputSpec& output, const RunState& state,
                         const InputsEcho& echo) {
  auto magnitude = expr_magnitude(*output.expr, state.bindings);
  if (magnitude && std::isfinite(*magnitude) && *magnitude > std::log10(std::numeric_limits<double>::max()))
    return invalid_input_outcome(procedure, echo,
                                 "with these inputs, " + output.symbol + " comes out at about " +
                                     power_of_ten_text(*magnitude) +
                                     ", larger than the largest number this program can represent (about 1e308)");
  return invalid_input_outcome(procedure, echo,
                               "with these inputs, computing " + output.symbol +
                                   " needs numbers larger than the largest this program can represent (about 1e308)");
}

std::expected<std::vector<OutcomeOutput>, Outcome> formula_outputs(const Pack& pack, const Procedure& procedure,
                                                                   const RunState& state, const InputsEcho& echo) {
  std::vector<OutcomeOutput> outputs;
  for (const auto& output : procedure.outputs) {
    if (!output.expr) return std::unexpected(internal_error_outcome());
    // The floating-point flags tell an overflow, which the size of the
    // inputs explains, from a division by zero at a pole. A step that
    // overflowed on the way to a finite value may have lost that value too.
    std::feclearexcept(FE_OVERFLOW | FE_DIVBYZERO);
    auto value = eval_expr(*output.expr, state.bindings);
    const bool overflowed = std::fetestexcept(FE_OVERFLOW) != 0 && std::fetestexcept(FE_DIVBYZERO) == 0;
    if (!value) return std::unexpected(internal_error_outcome());
    if (overflowed) return std::unexpected(overflow_refusal(procedure, output, state, echo));
    if (!std::isfinite(value->re) || !std::isfinite(value->im)) return std::unexpected(internal_error_outcome());
    if (std::fabs(value->im) > kImaginaryTolerance * std::max(std::fabs(value->re), 1.0))
      return std::unexpected(
          invalid_input_outcome(procedure, echo, output.symbol + " has no real value for these inputs"));
    if (std::fabs(value->re) < kSmallestNormal) {
      if (auto refusal = underflow_refusal(procedure, output, state, echo)) return std::unexpected(std::move(*refusal));
    }
    outputs.push_back({output.symbol, Json::number(value->re + 0.0), kind_unit_text(pack, output.kind)});
  }
  return outputs;
}

// How far the computed outputs are from satisfying the equations: the
// largest difference of the two sides, each measured against the size of
// the terms the two sides combine (at least 1); +inf when a side fails or
// the difference is not a number.
double equations_residual(const Procedure& procedure, const Bindings& bindings,
                          const std::vector<OutcomeOutput>& outputs) {
  Bindings with_outputs = bindings_clone(bindings);
  for (const auto& output : outputs) {
    double x = std::nan("");
    if (!output.value.number_as_f64(x) || !std::isfinite(x)) x = std::nan("");
    bindings_set(with_outputs, output.symbol, x);
  }
  double residual = 0;
  for (const auto& equation : procedure.equations) {
    auto lhs = eval_expr(equation.lhs, with_outputs);
    auto rhs = eval_expr(equation.rhs, with_outputs);
    if (!lhs || !rhs) return std::numeric_limits<double>::infinity();
    const double size = side_size(equation.lhs, with_outputs) + side_size(equation.rhs, with_outputs);
    double r = cx_abs({lhs->re - rhs->re, lhs->im - rhs->im}) / std::max(size, 1.0);
    // A side that cannot be formed in doubles leaves the equation unchecked,
    // which is no confirmation.
    if (std::isnan(r)) return std::numeric_limits<double>::infinity();
    residual = std::max(residual, r);
  }
  return residual;
}

// An answer whose equations cannot be formed in doubles, because a side
// overflows, is refused in words rather than withheld: the answer may be
// right, but this program cannot confirm it.
Outcome answer_from_formulas(const Pack& pack, const Procedure& procedure, const RunState& state,
                             const InputsEcho& echo) {
  auto outputs = formula_outputs(pack, procedure, state, echo);
  if (!outputs) return std::move(outputs.error());
  std::feclearexcept(FE_OVERFLOW);
  double residual = equations_residual(procedure, state.bindings, *outputs);
  const bool unconfirmed = !(residual <= kResidualLimit);
  if (unconfirmed && std::fetestexcept(FE_OVERFLOW) != 0)
    return invalid_input_outcome(procedure, echo,
                                 "with these inputs, checking " + procedure.primary +
                                     " needs numbers larger than the largest this program can represent (about "
                                     "1e308)");
  return finish_outcome(procedure, std::move(*outputs), echo, state.number_names, residual, state.bindings,
                        state.text_inputs, pack);
}

}  // namespace

std::string_view outcome_code_text(OutcomeCode code) {
  switch (code) {
    case OutcomeCode::Solved: return "SOLVED";
    case OutcomeCode::NeedsInput: return "NEEDS_INPUT";
    case OutcomeCode::InvalidInput: return "INVALID_INPUT";
    case OutcomeCode::InternalError: return "INTERNAL_ERROR";
    case OutcomeCode::OutOfScope: return "OUT_OF_SCOPE";
    case OutcomeCode::Ambiguous: return "AMBIGUOUS";
    case OutcomeCode::UnrecognizedFormat: return "UNRECOGNIZED_FORMAT";
  }
  return "INTERNAL_ERROR";
}

Outcome make_outcome(OutcomeCode code, std::string message) {
  Outcome outcome;
  outcome.code = code;
  outcome.message = std::move(message);
  return outcome;
}

Outcome invalid_input_outcome(const Procedure& procedure, const InputsEcho& echo, const std::string& message) {
  Outcome outcome = make_outcome(OutcomeCode::InvalidInput, procedure.name + ": " + message + ".");
  outcome.inputs = echo;
  outcome.solved_for = procedure.primary;
  return outcome;
}

Outcome internal_error_outcome() { return make_outcome(OutcomeCode::InternalError, kDefectMessage); }

Outcome quantity_error_outcome(const NamedInput& input, const QuantityKind& kind) {
  return make_outcome(OutcomeCode::InvalidInput, "cannot read " + input.name + "=" + input_message_text(input.value) +
                                                     ": give a number and a unit of " + kind_display_name(kind.name) +
                                                     " (e.g. '3 " + kind.unit + "').");
}

Outcome outcome_clone(const Outcome& outcome) { return outcome; }

std::string kind_unit_text(const Pack& pack, std::string_view kind) {
  if (kind == "number") return "";
  auto found = pack.kinds.find(std::string(kind));
  return found == pack.kinds.end() ? "" : found->second.unit;
}

std::vector<OutcomeOutput> native_output_records(const Procedure& procedure, const Pack& pack,
                                                 std::vector<std::pair<std::string, Json>> pairs) {
  std::vector<OutcomeOutput> records;
  records.reserve(pairs.size());
  for (auto& [symbol, value] : pairs) {
    const OutputSpec* declared = find_output_spec(procedure, symbol);
    std::string unit = kind_unit_text(pack, declared == nullptr ? "" : declared->kind);
    records.push_back({std::move(symbol), std::move(value), std::move(unit)});
  }
  return records;
}

Outcome finish_outcome(const Procedure& procedure, std::vector<OutcomeOutput> outputs, const InputsEcho& echo,
                       const std::vector<std::string>& number_names, double residual, const Bindings& bindings,
                       const TextInputs& text_inputs, const Pack& pack) {
  const OutputSpec* primary = find_output_spec(procedure, procedure.primary);
  std::optional<double> candidate;
  for (const auto& output : outputs) {
    if (output.symbol != procedure.primary) continue;
    double x = 0;
    if (output.value.number_as_f64(x) && std::isfinite(x)) candidate = x;
    break;
  }
  bool accepted = residual <= kResidualLimit;  // false for NaN
  Outcome outcome;
  outcome.code = accepted ? OutcomeCode::Solved : OutcomeCode::InternalError;
  outcome.message = accepted ? "" : kWithheldMessage;
  if (accepted) {
    outcome.value = candidate;
    outcome.outputs = std::move(outputs);
  }
  outcome.unit = kind_unit_text(pack, primary == nullptr ? "" : primary->kind);
  outcome.solved_for = procedure.primary;
  outcome.inputs = echo;
  outcome.target = procedure.primary;
  outcome.phrase = procedure.outputs.empty() ? "" : procedure.outputs.front().meaning;
  outcome.name = procedure.name;
  outcome.method = procedure.method;
  outcome.assumptions = procedure.assumptions;
  outcome.input_lines.reserve(number_names.size() + text_inputs.size());
  for (const auto& name : number_names) {
    const InputSpec* spec = find_input_spec(procedure, name);
    outcome.input_lines.push_back(
        {name, kind_unit_text(pack, spec == nullptr ? "" : spec->kind), bindings_get(bindings, name), ""});
  }
  for (const auto& [name, text] : text_inputs) outcome.input_lines.push_back({name, "", std::nan(""), text});
  return outcome;
}

namespace {

// A procedure's run, once the key has named it.
Outcome run_found_procedure(const Pack& pack, const Procedure& procedure, std::string_view key,
                            const std::vector<NamedInput>& inputs) {
  RunState state;
  if (auto refusal = read_inputs(pack, procedure, key, inputs, state)) return std::move(*refusal);
  if (auto refusal = check_required(procedure, key, state)) return std::move(*refusal);
  InputsEcho echo = inputs_echo(state);
  if (auto refusal = check_whole_numbers(procedure, state, echo)) return std::move(*refusal);
  if (auto refusal = check_conditions(procedure, state, echo)) return std::move(*refusal);
  if (procedure.native) return answer_native(pack, procedure, state, echo);
  return answer_from_formulas(pack, procedure, state, echo);
}

Outcome unknown_capability_outcome(std::string_view key) {
  return make_outcome(OutcomeCode::InvalidInput, "unknown capability '" + std::string(key) + "'");
}

}  // namespace

Outcome run_procedure(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs) {
  const Procedure* procedure = pack_find_procedure(pack.procedures, key);
  if (procedure == nullptr) return unknown_capability_outcome(key);
  return run_found_procedure(pack, *procedure, key, inputs);
}

Outcome run_with_outputs(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                         std::vector<OutcomeOutput> outputs) {
  const Procedure* procedure = pack_find_procedure(pack.procedures, key);
  if (procedure == nullptr || procedure->native) return internal_error_outcome();
  RunState state;
  if (auto refusal = read_inputs(pack, *procedure, key, inputs, state)) return std::move(*refusal);
  if (auto refusal = check_required(*procedure, key, state)) return std::move(*refusal);
  InputsEcho echo = inputs_echo(state);
  const double residual = equations_residual(*procedure, state.bindings, outputs);
  return finish_outcome(*procedure, std::move(outputs), echo, state.number_names, residual, state.bindings,
                        state.text_inputs, pack);
}

namespace {

Outcome run_capability(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                       const std::optional<std::string>& target) {
  if (const Procedure* procedure = pack_find_procedure(pack.procedures, key))
    return run_found_procedure(pack, *procedure, key, inputs);
  if (const Relation* relation = pack_find_procedure(pack.relations, key))
    return run_relation(pack, *relation, key, inputs, target);
  return unknown_capability_outcome(key);
}

}  // namespace

Outcome run(const Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
            const std::optional<std::string>& target) {
  Outcome outcome = run_capability(pack, key, inputs, target);
  // A layer may have read a refusal as "not applicable" and answered
  // another way; once the meter refuses, the computation was stopped
  // whatever it answered.
  if (meter_refuses()) return internal_error_outcome();
  return outcome;
}

Outcome run_request_text(const Pack& pack, std::string_view text) {
  auto request = read_json_request(text);
  if (!request) return make_outcome(OutcomeCode::UnrecognizedFormat, "not a JSON request: " + request.error());
  RunRequest call = request_from_json(*request);
  return run(pack, call.key, call.inputs, call.target);
}

}  // namespace qo
