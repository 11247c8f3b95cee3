// The tessary model's native dispatcher.
//
// The dispatch table is fixed at compile time. The dispatcher converts the
// runner's coerced inputs into script values in the order the procedure
// takes them, fills in the defaults of absent optional inputs and hands the
// solve body's result to the procedure's result wrapper. It never looks
// inside a result and keeps nothing between calls.
#include "binding/dispatch.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "procedures/algebra.h"
#include "procedures/angles.h"
#include "procedures/arithmetic.h"
#include "procedures/complex.h"
#include "procedures/conics.h"
#include "procedures/counting.h"
#include "procedures/equations.h"
#include "procedures/functions.h"
#include "procedures/graphs.h"
#include "procedures/growth.h"
#include "procedures/inequalities.h"
#include "procedures/lines.h"
#include "procedures/logarithms.h"
#include "procedures/polynomials.h"
#include "procedures/polyroots.h"
#include "procedures/precalculus.h"
#include "procedures/ratios.h"
#include "procedures/rounding.h"
#include "procedures/triangles.h"
#include "procedures/trigvalues.h"
#include "helpers/wrap.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/value_json.h"

namespace tessary {

// Deliberately never defined: reaching it while the table is built at
// compile time stops the build.
void native_entry_too_many_inputs();
// Reached when an entry lists more or fewer inputs than its solve body has parameters.
void native_entry_arity_mismatch();

namespace {

// ---------------------------------------------------------------------------
// Calling a procedure with its converted inputs

template <class F>
struct Arity;
// Matches plain function pointers, which is what decltype gives for a solve body used as a
// template argument. The general template above has no definition, so a different kind of callable
// fails to compile here rather than getting a wrong count.
template <class R, class... Args>
struct Arity<R (*)(Args...)> {
  // Counts the parameter types, so a solve body taking (qo::Value, qo::Value) has arity 2. Both
  // the call in native_solve and the check in entry() rest on this number.
  static constexpr size_t value = sizeof...(Args);
};

template <auto Solve, size_t... I>
qo::PyResult call_solve(std::vector<qo::Value>& args, std::index_sequence<I...>) {
  return Solve(std::move(args[I])...);
}

// The table holds as many inputs as the solve body takes (entry() stops the
// build otherwise), so the arguments are never read past their end.
template <auto Solve>
qo::PyResult native_solve(std::vector<qo::Value> args) {
  // The index sequence comes from the solve body's type and not from args.size(), because the
  // number of arguments in a C++ call must be known at compile time. The vector must therefore
  // hold at least that many values when it arrives.
  return call_solve<Solve>(args, std::make_index_sequence<Arity<decltype(Solve)>::value>{});
}

// Every capability answers through the shared wrapper with its own check.
template <auto Check>
qo::NativeResult native_wrap(qo::PyResult solved, const qo::InputMap& inputs) {
  // Check is a template argument, so each capability gets its own function with the same
  // signature. That lets the table store plain pointers while proc_wrap still receives the right
  // check. The solve result is passed on whether it holds a value or an error.
  return proc_wrap(std::move(solved), inputs, Check);
}

// Ties a solve body to its check and takes the arity from the solve body's type, so that number
// cannot drift from the real signature. Nothing here can tell whether the two belong together:
// naming the check of another capability with the same check signature still compiles, so both
// names in a table row need care.
template <auto Solve, auto Check>
constexpr NativeProcedure native{native_solve<Solve>, native_wrap<Check>, Arity<decltype(Solve)>::value, true};

using D = InputDefault;

// Builds one table row at compile time. Leaving out the procedure gives a row whose call is null;
// model_native_dispatch then answers that key as not handled. The build compares the number of
// inputs with the solve body but not their order: swapping {"part"} and {"whole"} in what_percent
// would compile and hand the two values over the wrong way round.
constexpr NativeEntry entry(std::string_view key, std::initializer_list<NativeInput> inputs,
                            NativeProcedure call = {}) {
  // Must come before the copy below, since std::copy does no bounds check of its own on e.slots.
  if (inputs.size() > kMaxNativeInputs) native_entry_too_many_inputs();
  // A row without a procedure has no arity to compare, so the check is skipped for it.
  if (call && call.arity != inputs.size()) native_entry_arity_mismatch();
  // The count is stored beside the slots because rows have different numbers of inputs while the
  // slot storage has one fixed size. The slots start out empty and are filled from the front by
  // the copy.
  NativeEntry e{key, {}, static_cast<uint8_t>(inputs.size()), call};
  std::copy(inputs.begin(), inputs.end(), e.slots.begin());
  return e;
}

// One entry per native capability, inputs in the order the pack declares
// them, sorted by key. A null procedure is one this program does not carry
// yet: its key is known but not handled.
constexpr NativeEntry kTable[] = {
    entry("abs_linear_inequality", {{"a"}, {"b"}, {"c"}, {"rel"}},
          native<abs_linear_inequality_solve, abs_linear_inequality_check>),
    entry("binomial_coefficient_term", {{"a"}, {"b"}, {"n"}, {"k"}},
          native<binomial_coefficient_term_solve, binomial_coefficient_term_check>),
    entry("complex_arithmetic", {{"a"}, {"b"}, {"c"}, {"d"}, {"op"}},
          native<complex_arithmetic_solve, complex_arithmetic_check>),
    entry("complex_modulus_argument", {{"a"}, {"b"}},
          native<complex_modulus_argument_solve, modulus_argument_angle_check>),
    entry("complex_nth_roots", {{"a"}, {"b"}, {"n"}}, native<complex_nth_roots_solve, complex_nth_roots_check>),
    entry("composite_function_value", {{"f"}, {"g"}, {"x"}, {"order"}},
          native<composite_function_value_solve, composite_function_value_check>),
    entry("continuous_growth", {{"n0"}, {"k"}, {"t"}}, native<continuous_growth_solve, continuous_growth_check>),
    entry("counting_choices", {{"n"}, {"k"}}, native<counting_choices_solve, counting_choices_check>),
    entry("cubic_roots", {{"a"}, {"b"}, {"c"}, {"d"}}, native<cubic_roots_solve, cubic_roots_check>),
    entry("de_moivre_power", {{"a"}, {"b"}, {"n"}}, native<de_moivre_power_solve, de_moivre_power_check>),
    entry("deg_to_rad", {{"deg"}}, native<deg_to_rad_solve, deg_to_rad_check>),
    entry("distance_point_to_line", {{"x0"}, {"y0"}, {"a"}, {"b"}, {"c"}},
          native<distance_point_to_line_solve, distance_point_to_line_check>),
    entry("domain_sqrt_over_linear", {{"a"}, {"b"}, {"c"}, {"d"}, {"root_in_denominator", D::False}},
          native<domain_sqrt_over_linear_solve, domain_sqrt_over_linear_check>),
    entry("doubling_time_percent", {{"r"}}, native<doubling_time_percent_solve, doubling_time_percent_check>),
    entry("ellipse_parameters", {{"h"}, {"k"}, {"A"}, {"B"}},
          native<ellipse_parameters_solve, ellipse_parameters_check>),
    entry("evaluate_function", {{"expression"}, {"x"}}, native<evaluate_function_solve, evaluate_function_check>),
    entry("exponential_equation_general", {{"a"}, {"b"}, {"c"}, {"d"}, {"k"}},
          native<exponential_equation_general_solve, exponential_equation_general_check>),
    entry("factor_quadratic_integer", {{"a"}, {"b"}, {"c"}},
          native<factor_quadratic_integer_solve, factor_quadratic_integer_check>),
    entry("fraction_arithmetic", {{"a"}, {"b"}, {"c"}, {"d"}, {"op"}},
          native<fraction_arithmetic_solve, fraction_arithmetic_check>),
    entry("graph_transformation_point",
          {{"x0"}, {"y0"}, {"A", D::FloatOne}, {"B", D::FloatOne}, {"h", D::FloatZero}, {"k", D::FloatZero}},
          native<graph_transformation_point_solve, graph_transformation_point_check>),
    entry("half_life_remaining", {{"n0"}, {"half_life"}, {"t"}},
          native<half_life_remaining_solve, half_life_remaining_check>),
    entry("heron_area", {{"a"}, {"b"}, {"c"}}, native<heron_area_solve, heron_area_semi_perimeter_check>),
    entry("hyperbola_parameters", {{"h"}, {"k"}, {"A"}, {"B"}, {"orientation"}},
          native<hyperbola_parameters_solve, hyperbola_parameters_check>),
    entry("infinite_geometric_series", {{"a"}, {"r"}},
          native<infinite_geometric_series_solve, infinite_geometric_series_check>),
    entry("inverse_linear_function", {{"a"}, {"b"}, {"y", D::None}},
          native<inverse_linear_function_solve, inverse_linear_function_check>),
    entry("law_of_cosines_sas", {{"b"}, {"c"}, {"A"}}, native<law_of_cosines_sas_solve, law_of_cosines_sas_check>),
    entry("law_of_cosines_sss", {{"a"}, {"b"}, {"c"}}, native<law_of_cosines_sss_solve, law_of_cosines_sss_check>),
    entry("law_of_sines_aas", {{"A"}, {"B"}, {"a"}}, native<law_of_sines_aas_solve, law_of_sines_aas_check>),
    entry("law_of_sines_ssa", {{"a"}, {"b"}, {"A"}}, native<law_of_sines_ssa_solve, law_of_sines_ssa_check>),
    entry("line_intercepts", {{"a"}, {"b"}, {"c"}}, native<line_intercepts_solve, line_intercepts_check>),
    entry("linear_system_3x3", {{"augmented"}}, native<linear_system_3x3_solve, linear_system_3x3_check>),
    entry("log_equation_linear_argument", {{"b"}, {"c"}, {"d"}, {"k"}},
          native<log_equation_linear_argument_solve, log_equation_linear_argument_check>),
    entry("log_evaluate", {{"b"}, {"x"}}, native<log_evaluate_solve, log_evaluate_check>),
    entry("log_laws_combine", {{"u"}, {"v"}, {"p"}, {"q"}}, native<log_laws_combine_solve, log_laws_combine_check>),
    entry("order_of_operations", {{"expression"}}, native<order_of_operations_solve, order_of_operations_check>),
    entry("parabola_focus_directrix", {{"orientation"}, {"m"}, {"h", D::FloatZero}, {"k", D::FloatZero}},
          native<parabola_focus_directrix_solve, parabola_focus_directrix_check>),
    entry("partial_fractions_linear", {{"p"}, {"q"}, {"r1"}, {"r2"}},
          native<partial_fractions_linear_solve, partial_fractions_linear_check>),
    entry("percent_change", {{"old"}, {"new"}}, native<percent_change_solve, percent_change_check>),
    entry("percent_of_number", {{"p"}, {"x"}}, native<percent_of_number_solve, percent_of_number_check>),
    entry("percent_of_what", {{"part"}, {"p"}}, native<percent_of_what_solve, percent_of_what_check>),
    entry("piecewise_evaluate", {{"e1"}, {"left_rel"}, {"c"}, {"e2"}, {"x"}},
          native<piecewise_evaluate_solve, piecewise_evaluate_check>),
    entry("polar_to_rectangular", {{"r"}, {"theta"}, {"unit"}},
          native<polar_to_rectangular_solve, polar_to_rectangular_angle_check>),
    entry("polynomial_long_division", {{"dividend"}, {"divisor"}},
          native<polynomial_long_division_solve, polynomial_long_division_check>),
    entry("proportion_solve", {{"p"}, {"q"}, {"r"}, {"position"}},
          native<proportion_solve_solve, proportion_solve_check>),
    entry("quadratic_discriminant", {{"a"}, {"b"}, {"c"}},
          native<quadratic_discriminant_solve, quadratic_discriminant_check>),
    entry("quadratic_inequality", {{"a"}, {"b"}, {"c"}, {"rel"}},
          native<quadratic_inequality_solve, quadratic_inequality_check>),
    entry("quadratic_roots", {{"a"}, {"b"}, {"c"}}, native<quadratic_roots_solve, quadratic_roots_check>),
    entry("quartic_roots", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}, native<quartic_roots_solve, quartic_roots_check>),
    entry("rad_to_deg", {{"rad"}}, native<rad_to_deg_solve, rad_to_deg_check>),
    entry("radical_equation", {{"a"}, {"b"}, {"c"}, {"d"}}, native<radical_equation_solve, radical_equation_check>),
    entry("ratio_split", {{"total"}, {"a"}, {"b"}, {"c", D::None}}, native<ratio_split_solve, ratio_split_check>),
    entry("rational_equation", {{"a"}, {"b"}, {"c"}, {"d"}}, native<rational_equation_solve, rational_equation_check>),
    entry("rational_roots", {{"coefficients"}}, native<rational_roots_solve, rational_roots_check>),
    entry("rectangular_to_polar", {{"x"}, {"y"}}, native<rectangular_to_polar_solve, rectangular_to_polar_check>),
    entry("right_triangle_angle_side", {{"A"}, {"side"}, {"which"}},
          native<right_triangle_angle_side_solve, right_triangle_angle_side_check>),
    entry("right_triangle_leg_hypotenuse", {{"a"}, {"c"}},
          native<right_triangle_leg_hypotenuse_solve, right_triangle_leg_hypotenuse_check>),
    entry("right_triangle_legs", {{"a"}, {"b"}}, native<right_triangle_legs_solve, right_triangle_legs_check>),
    entry("round_decimal_places", {{"x"}, {"n"}}, native<round_decimal_places_solve, round_decimal_places_check>),
    entry("round_significant_figures", {{"x"}, {"n"}},
          native<round_significant_figures_solve, round_significant_figures_check>),
    entry("scientific_notation", {{"x"}}, native<scientific_notation_solve, scientific_notation_check>),
    entry("synthetic_division", {{"coefficients"}, {"r"}}, native<synthetic_division_solve, synthetic_division_check>),
    entry("trig_equation_interval", {{"func"}, {"k"}, {"n", D::IntOne}, {"unit", D::Degrees}},
          native<trig_equation_interval_solve, trig_equation_interval_check>),
    entry("trig_values_from_one", {{"func"}, {"value"}, {"quadrant"}},
          native<trig_values_from_one_solve, trig_values_from_one_check>),
    entry("unit_circle_exact", {{"deg"}}, native<unit_circle_exact_solve, unit_circle_exact_check>),
    entry("unit_rate_compare", {{"n1"}, {"c1"}, {"n2", D::None}, {"c2", D::None}},
          native<unit_rate_compare_solve, unit_rate_compare_check>),
    entry("vector_dot_angle", {{"u"}, {"v"}}, native<vector_dot_angle_solve, vector_dot_angle_check>),
    entry("vector_magnitude_direction", {{"x"}, {"y"}},
          native<vector_magnitude_direction_solve, proc_polar_form_check>),
    entry("what_percent", {{"part"}, {"whole"}}, native<what_percent_solve, what_percent_check>),
};

// Adding or removing a row means changing this number too, so a row lost or gained by accident,
// for instance in a merge, stops the build.
static_assert(std::size(kTable) == 68);
// The binary search in model_native_entry needs this order. Keys compare character by character,
// and an underscore sorts before lowercase letters: de_moivre_power comes before deg_to_rad, and
// line_intercepts before linear_system_3x3. Equal neighbours also count as sorted, so this does
// not prove that keys are unique; with two equal keys the search would return the first.
static_assert(std::ranges::is_sorted(kTable, {}, &NativeEntry::key));

// The script value the dispatcher supplies for an absent input; nothing
// for a required one.
std::optional<qo::Value> native_default_value(InputDefault fallback) {
  // There is no default label, so a compiler can warn when a new InputDefault has no case here.
  switch (fallback) {
    // An empty optional means that nothing can stand in for the input. This differs from the next
    // case, where the script's None is itself the value handed to the solve body.
    case InputDefault::Required: return std::nullopt;
    case InputDefault::None: return qo::value_none();
    case InputDefault::False: return qo::value_bool(false);
    // The numeric defaults differ in kind as well as value. The shifts h and k of
    // graph_transformation_point start as the Float 0.0 and its factors A and B as the Float 1.0,
    // while n of trig_equation_interval is the Int 1. The runtime's operators see that kind, so it
    // can show in the result.
    case InputDefault::FloatZero: return qo::value_float(0.0);
    case InputDefault::FloatOne: return qo::value_float(1.0);
    case InputDefault::IntOne: return qo::value_int(1);
    case InputDefault::Degrees: return qo::value_from_str("degrees");
  }
  // Reached only if the argument holds a number that is none of the enumerators; it is then
  // treated like a required input.
  return std::nullopt;
}

}  // namespace

// The span points into kTable, which lives as long as the program, so callers may keep it or
// pointers to its rows.
std::span<const NativeEntry> model_native_table() { return kTable; }

// Finds a row by exact key, or returns null. The pointer refers to the static table and is not
// owned by the caller.
const NativeEntry* model_native_entry(std::string_view key) {
  // Yields the first row whose key is not less than the one sought, which need not be a match.
  // Looking up "percent" lands on percent_change, so the keys still have to be compared.
  auto found = std::ranges::lower_bound(kTable, key, {}, &NativeEntry::key);
  // The end test must come first: a key that sorts after what_percent yields the end of the table,
  // which has no key to read.
  if (found == std::end(kTable) || found->key != key) return nullptr;
  return found;
}

// Walks the row's inputs, not the map, so the values come out in the solve body's parameter order
// however the map is arranged. A map entry whose symbol the row does not list is ignored. For
// ratio_split given total, a and b, the result has four values, the last being None for the absent
// c.
std::optional<std::vector<qo::Value>> model_native_arguments(const NativeEntry& entry, const qo::InputMap& inputs) {
  std::vector<qo::Value> args;
  args.reserve(entry.count);
  for (const NativeInput& input : entry.inputs()) {
    auto found = inputs.find(input.symbol);
    // A supplied input wins over the default, which is not even built in that case.
    if (found != inputs.end()) {
      args.push_back(qo::value_from_input(found->second));
      continue;
    }
    auto fallback = native_default_value(input.fallback);
    // One missing required input gives up the whole list. A shorter list must not be returned,
    // because native_solve indexes by the solve body's arity and not by the list's length.
    if (!fallback) return std::nullopt;
    args.push_back(std::move(*fallback));
  }
  return args;
}

// Runs lookup, conversion, solve and wrap in that order. NativeNotHandled covers three cases
// alike: an unknown key, a row without a procedure and a missing required input. For what_percent
// with part 1 and whole 4, the solve body gets those two values in that order and computes 100 × 1
// ÷ 4 = 25 percent, which the wrapper then checks against the inputs.
qo::NativeResult model_native_dispatch(std::string_view key, const qo::InputMap& inputs) {
  const NativeEntry* entry = model_native_entry(key);
  // The null test guards the dereference to its right, so the two conditions cannot be swapped.
  if (entry == nullptr || !entry->call) return qo::NativeNotHandled{};
  auto args = model_native_arguments(*entry, inputs);
  if (!args) return qo::NativeNotHandled{};
  // A refusal by the solve body is not caught here; it reaches the wrapper as the error state of
  // the PyResult. The wrapper receives the caller's own map, without the defaults filled in above,
  // so an optional input that was absent for the call is absent from that map too. The argument
  // list is moved into the solve body and must not be used afterwards.
  return entry->call.wrap(entry->call.solve(std::move(*args)), inputs);
}

}  // namespace tessary
