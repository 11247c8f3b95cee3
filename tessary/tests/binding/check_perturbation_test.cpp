// The checks catch wrong answers. For every capability, on its worked
// example and on one case of large magnitude, each numeric output is changed
// in turn: scaled by 1 + 1e-6, its sign turned (a complex number
// conjugated), a list's first two items swapped, or swapped with its partner
// (x1 and x2, lower and upper). The changed answer goes through the runner
// as the computed one would, a native capability's through its own result
// wrapper, a formula capability's through the pack's equations, and must
// not be shown. The outputs no check covers are listed below, each changed
// answer of theirs still shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../qo-engine/tests/figures/example.h"
#include "binding/dispatch.h"
#include "binding/model.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
#include "qo/pack/runner.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/value.h"

namespace {

// One case of large magnitude per capability: inputs from 1e9 to 1e13 where
// the capability has lengths or values to scale, every answer shown.
const std::pair<const char*, const char*> kLargeCases[] = {
    {"abs_linear_inequality", R"~({"a": 2e9, "b": 3e12, "c": 7e11, "rel": "<"})~"},
    {"factor_quadratic_integer", R"~({"a": 2000000, "b": -6999994, "c": -21})~"},
    {"partial_fractions_linear", R"~({"p": 5e9, "q": 1e12, "r1": 1e6, "r2": -2e6})~"},
    {"polynomial_long_division", R"~({"dividend": "2e9, 3e9, -1e9, 5e9", "divisor": "1, 0, 1000000"})~"},
    {"quadratic_inequality", R"~({"a": 1, "b": -5e9, "c": 6e18, "rel": "<"})~"},
    {"radical_equation", R"~({"a": 2e9, "b": 3e18, "c": 1, "d": 0})~"},
    {"rational_equation", R"~({"a": 3e9, "b": 1e9, "c": 2e9, "d": -4e9})~"},
    {"rational_roots", R"~({"coefficients": "2, -4001, -5998000, 3000000"})~"},
    {"infinite_geometric_series", R"~({"a": 6e12, "r": 0.333333})~"},
    {"synthetic_division", R"~({"coefficients": "1, -6e6, 11e12, -6e18", "r": 1e6})~"},
    {"linear_system_3x3", R"~({"augmented": "1 1 1 6e9; 2 -1 1 3e9; 1 2 -1 2e9"})~"},
    {"fraction_arithmetic", R"~({"a": 3000000001, "b": 4, "c": 5, "d": 6000000007, "op": "+"})~"},
    {"ratio_split", R"~({"total": 1.2e14, "a": 3, "b": 5})~"},
    {"order_of_operations", R"~({"expression": "3000000000 + 4 * (2000000 - 5)^2 / 6"})~"},
    {"percent_change", R"~({"old": 8e12, "new": 1e13})~"},
    {"percent_of_number", R"~({"p": 15, "x": 8e13})~"},
    {"round_decimal_places", R"~({"x": 314159265358.97932, "n": 2})~"},
    {"round_significant_figures", R"~({"x": 4567812345678, "n": 3})~"},
    {"scientific_notation", R"~({"x": 4.56e14})~"},
    {"proportion_solve", R"~({"p": 3e9, "q": 4e9, "r": 2e10, "position": "second numerator"})~"},
    {"unit_rate_compare", R"~({"n1": 1.2e9, "c1": 3e10, "n2": 2e9, "c2": 4.5e10})~"},
    {"what_percent", R"~({"part": 1.2e13, "whole": 8e13})~"},
    {"percent_of_what", R"~({"part": 1.8e13, "p": 15})~"},
    {"complex_arithmetic", R"~({"a": 3e9, "b": 2e9, "c": 1e9, "d": -1e9, "op": "/"})~"},
    {"complex_modulus_argument", R"~({"a": -1e12, "b": 1e12})~"},
    {"de_moivre_power", R"~({"a": 1000, "b": 1000, "n": 8})~"},
    {"complex_product_modulus", R"~({"a": 3e9, "b": 4e9, "c": 1e9, "d": -2e9})~"},
    {"complex_nth_roots", R"~({"a": 0, "b": 8e27, "n": 3})~"},
    {"circle_from_general_form", R"~({"D": 6e9, "E": 8e9, "F": 9e18})~"},
    {"distance_between_points", R"~({"x1": 1e12, "y1": 2e12, "x2": 4e12, "y2": 6e12})~"},
    {"counting_choices", R"~({"n": 170, "k": 85})~"},
    {"compound_interest", R"~({"P": 5e12, "r": 0.05, "n": 4, "t": 6})~"},
    {"doubling_time", R"~({"k": 5e-10})~"},
    {"half_life_remaining", R"~({"n0": 8e13, "half_life": 5e9, "t": 1.5e10})~"},
    {"continuous_growth", R"~({"n0": 5e12, "k": 3e-11, "t": 1e10})~"},
    {"doubling_time_percent", R"~({"r": 7e-8})~"},
    {"log_evaluate", R"~({"b": 2, "x": 1099511627776})~"},
    {"exponential_equation_general", R"~({"a": 3e9, "b": 2, "c": 1, "d": 1, "k": 4.8e10})~"},
    {"log_laws_combine", R"~({"u": 2e9, "v": 3e9, "p": 2, "q": 1})~"},
    {"log_equation_linear_argument", R"~({"b": 2, "c": 3e9, "d": 1e9, "k": 40})~"},
    {"exponential_equation", R"~({"a": 3e9, "b": 2, "c": 9.6e10})~"},
    {"factor_monic_quadratic", R"~({"b": 5e9, "c": 6e18})~"},
    {"average_rate_of_change_definition", R"~({"a": 2e9, "b": 6e9, "fa": 5e12, "fb": 1.7e13})~"},
    {"compose_linear_functions", R"~({"a": 2e6, "b": 3e9, "c": 4e6, "d": 5e9})~"},
    {"distance_point_to_line", R"~({"x0": 1e9, "y0": 2e9, "a": 3, "b": 4, "c": -5e9})~"},
    {"domain_sqrt_over_linear", R"~({"a": 2e9, "b": -4e18, "c": 0, "d": 1})~"},
    {"evaluate_function", R"~({"expression": "2x^2 - 3x + 1", "x": 3e6})~"},
    {"piecewise_evaluate", R"~({"e1": "2x + 1", "left_rel": "<", "c": 2e9, "e2": "x^2 - 1", "x": 3e9})~"},
    {"graph_transformation_point", R"~({"x0": 2e9, "y0": 5e9, "A": 3, "B": 2, "h": 1e9, "k": 4e9})~"},
    {"line_intercepts", R"~({"a": 2, "b": 3, "c": 1.2e13})~"},
    {"inverse_linear_function", R"~({"a": 3e9, "b": -6e12, "y": 9e12})~"},
    {"composite_function_value", R"~({"f": "x^2 + 1", "g": "2x - 3", "x": 2e6, "order": "f(g(x))"})~"},
    {"linear_inequality", R"~({"a": 3e9, "b": 2e12, "c": 1.4e13})~"},
    {"abs_value_inequality_upper_bound", R"~({"h": 2e12, "k": 7e11})~"},
    {"abs_value_inequality_lower_bound", R"~({"h": 3e12, "k": 5e11})~"},
    {"linear_equation_root", R"~({"a": 2e9, "b": -4e12, "c": 6e12})~"},
    {"average_rate_of_change_linear", R"~({"m": 3e9, "b": 2e12, "x1": 1e3, "x2": 5e3})~"},
    {"line_through_two_points", R"~({"x1": 1e9, "y1": 3e9, "x2": 4e9, "y2": 9e9})~"},
    {"perpendicular_lines_slope_product", R"~({"m1": 4e9})~"},
    {"convert_to_slope_intercept", R"~({"A": 2e9, "B": 3e9, "C": 1.2e13})~"},
    {"logarithmic_equation", R"~({"b": 2, "c": 40})~"},
    {"matrix_2x2_inverse", R"~({"a": 4e9, "b": 7e9, "c": 2e9, "d": 6e9})~"},
    {"determinant_2x2_formula", R"~({"a": 3e9, "b": 8e9, "c": 4e9, "d": 6e9})~"},
    {"matrix_scalar_multiple_definition", R"~({"k": 3e9, "a": 2e3, "b": -1e3, "c": 4e3, "d": 5e3})~"},
    {"absolute_value_equation", R"~({"a": 2e9, "b": -3e12, "c": 7e12})~"},
    {"quadratic_discriminant", R"~({"a": 1, "b": 4e9, "c": 4e18})~"},
    {"cubic_roots", R"~({"a": 1, "b": -6e6, "c": 1.1e13, "d": -6e18})~"},
    {"quadratic_roots", R"~({"a": 1, "b": -5e9, "c": 6e18})~"},
    {"quartic_roots", R"~({"a": 1, "b": 0, "c": -5e12, "d": 0, "e": 4e24})~"},
    {"binomial_product", R"~({"a": 3e9, "b": 5e9})~"},
    {"binomial_coefficient_term", R"~({"a": 2e3, "b": -1e3, "n": 5, "k": 3})~"},
    {"vector_dot_angle", R"~({"u": "3e9, 4e9", "v": "4e9, -3e9"})~"},
    {"ellipse_parameters", R"~({"h": 1e9, "k": 2e9, "A": 2.5e19, "B": 9e18})~"},
    {"hyperbola_parameters", R"~({"h": 1e9, "k": 0, "A": 1.6e19, "B": 9e18, "orientation": "horizontal"})~"},
    {"parabola_focus_directrix", R"~({"orientation": "vertical", "m": 1.2e10, "h": 1e9, "k": 2e9})~"},
    {"vector_magnitude_direction", R"~({"x": -3e12, "y": 4e12})~"},
    {"polar_to_rectangular", R"~({"r": 4e12, "theta": 60, "unit": "degrees"})~"},
    {"rectangular_to_polar", R"~({"x": 3e12, "y": -3e12})~"},
    {"vertex_form", R"~({"a": 2, "b": -8e9, "c": 3e18})~"},
    {"add_rational_expressions_same_denom", R"~({"a1": 3e9, "b1": 1e9, "a2": 2e9, "b2": 5e9})~"},
    {"multiply_rational_expressions", R"~({"a": 2e9, "b": 3e9, "c": 5e9, "d": 1e9})~"},
    {"rational_function_asymptotes", R"~({"a": 2e9, "b": 5e9, "c": 3e9, "d": -4e9})~"},
    {"perimeter_of_rectangle", R"~({"l": 8e12, "w": 5e12})~"},
    {"geometric_sequence", R"~({"a1": 3e9, "r": 2, "n": 20})~"},
    {"arithmetic_sequence", R"~({"a1": 3e9, "d": 4e9, "n": 1000})~"},
    {"linear_system_2x2", R"~({"a1": 2e9, "b1": 3e9, "c1": 1.3e19, "a2": 4e9, "b2": 5e9, "c2": 2.3e19})~"},
    {"midpoint_of_segment", R"~({"x1": 2e12, "y1": -3e12, "x2": 8e12, "y2": 5e12})~"},
    {"heron_area", R"~({"a": 1.3e12, "b": 1.4e12, "c": 1.5e12})~"},
    {"deg_to_rad", R"~({"deg": 1.35e12})~"},
    {"unit_circle_exact", R"~({"deg": 150000000030})~"},
    {"law_of_cosines_sss", R"~({"a": 7e12, "b": 8e12, "c": 9e12})~"},
    {"law_of_cosines_sas", R"~({"b": 5e12, "c": 7e12, "A": 49})~"},
    {"law_of_sines_aas", R"~({"A": 40, "B": 60, "a": 1e13})~"},
    {"law_of_sines_ssa", R"~({"a": 8e12, "b": 1e13, "A": 40})~"},
    {"rad_to_deg", R"~({"rad": 2.35619e9})~"},
    {"right_triangle_leg_hypotenuse", R"~({"a": 5e12, "c": 1.3e13})~"},
    {"right_triangle_angle_side", R"~({"A": 30, "side": 1e13, "which": "hypotenuse"})~"},
    {"right_triangle_legs", R"~({"a": 3e12, "b": 4e12})~"},
    {"trig_equation_interval", R"~({"func": "tan", "k": 1e9, "n": 1, "unit": "degrees"})~"},
    {"trig_values_from_one", R"~({"func": "tan", "value": -1e9, "quadrant": 2})~"},
};

// The changes a check lets through, as "key output change": outputs that
// no check covers.
const std::set<std::string> kUncovered = {
    // The order of roots and foci: each is checked to be one, not its place.
    "cubic_roots x1 swapped with x2",
    "cubic_roots x1 swapped with x3",
    "cubic_roots x2 swapped with x1",
    "cubic_roots x2 swapped with x3",
    "cubic_roots x3 swapped with x1",
    "cubic_roots x3 swapped with x2",
    "quadratic_roots x1 swapped with x2",
    "quadratic_roots x2 swapped with x1",
    "quartic_roots x1 swapped with x2",
    "quartic_roots x1 swapped with x3",
    "quartic_roots x1 swapped with x4",
    "quartic_roots x2 swapped with x1",
    "quartic_roots x2 swapped with x3",
    "quartic_roots x2 swapped with x4",
    "quartic_roots x3 swapped with x1",
    "quartic_roots x3 swapped with x2",
    "quartic_roots x3 swapped with x4",
    "quartic_roots x4 swapped with x1",
    "quartic_roots x4 swapped with x2",
    "quartic_roots x4 swapped with x3",
    "ellipse_parameters f1x swapped with f2x",
    "ellipse_parameters f2x swapped with f1x",
    "hyperbola_parameters f1x swapped with f2x",
    "hyperbola_parameters f2x swapped with f1x",
    // Each root is checked to be a root, not that the four are the
    // polynomial's four: the worked example's roots come in pairs of
    // opposite sign, so a root's negative is another root.
    "quartic_roots x1 sign",
    "quartic_roots x2 sign",
    "quartic_roots x3 sign",
    "quartic_roots x4 sign",
    // Lengths checked through their squares: the sign is not seen.
    "circle_from_general_form r sign",
    "complex_modulus_argument modulus sign",
    "complex_product_modulus modulus sign",
    "distance_between_points d sign",
    "ellipse_parameters b sign",
    "heron_area area sign",
    "right_triangle_angle_side hypotenuse sign",
    "right_triangle_legs c sign",
    // Outputs no equation of the check names.
    "parabola_focus_directrix focus_x scaled",
    "parabola_focus_directrix vertex_x scaled",
    "parabola_focus_directrix vertex_x sign",
    "parabola_focus_directrix vertex_y scaled",
    "parabola_focus_directrix vertex_y sign",
    "quadratic_roots discriminant scaled",
    "quadratic_roots discriminant sign",
    "radical_equation extraneous[0] scaled",
    "trig_values_from_one sin2 scaled",
    "unit_circle_exact reference_angle scaled",
    "unit_circle_exact reference_angle sign",
    // The exact fraction beside the value: the value is checked, not the
    // numerator and denominator shown with it.
    "evaluate_function denominator scaled",
    "evaluate_function numerator scaled",
    "order_of_operations denominator scaled",
    "order_of_operations numerator scaled",
};

// ---------------------------------------------------------------------------
// Changing one output

// A change of a result, by its output and its kind.
struct Change {
  std::string output;
  std::string kind;  // "scaled", "sign", "swapped" (list items), "swapped with {partner}"
  std::function<qo::Value(const qo::Value&)> apply;  // the new result from the old one
};

qo::Value scaled_number(const qo::Value& v) {
  if (v.is(qo::Kind::Float)) return qo::value_float(v.as_f64() * (1 + 1e-6));
  if (v.is(qo::Kind::Complex)) return qo::value_complex(v.re() * (1 + 1e-6), v.im() * (1 + 1e-6));
  // A whole number moves by one unit, or by 1e-6 of itself when that is more.
  const double step = std::max(1.0, std::fabs(*qo::value_to_float(v)) * 1e-6);
  return *qo::value_add(v, qo::value_int(int64_t(std::round(step))));
}

bool is_number(const qo::Value& v) {
  return (qo::value_is_integer_or_float(v) && !v.is(qo::Kind::Bool)) || v.is(qo::Kind::Complex);
}

bool is_zero(const qo::Value& v) { return qo::value_eq(v, qo::value_int(0)); }

// The value with its sign turned, or nothing where that changes nothing:
// 0, or a complex number conjugated whose imaginary part is 0.
std::optional<qo::Value> turned(const qo::Value& v) {
  if (v.is(qo::Kind::Complex)) {
    if (v.im() == 0) return std::nullopt;
    return qo::value_complex(v.re(), -v.im());
  }
  if (is_zero(v)) return std::nullopt;
  return *qo::value_neg(v);
}

qo::Value with_entry(const qo::Value& result, const std::string& output, qo::Value value) {
  std::vector<qo::DictEntry> entries;
  for (const qo::DictEntry& entry : result.dict().entries) {
    const bool target = qo::value_str(entry.first) == output;
    entries.emplace_back(entry.first, target ? value : entry.second);
  }
  return qo::value_dict(std::move(entries));
}

qo::Value entry_of(const qo::Value& result, const std::string& output) {
  for (const qo::DictEntry& entry : result.dict().entries) {
    if (qo::value_str(entry.first) == output) return entry.second;
  }
  return qo::value_none();
}

// The name without its digits: x1 and x2 are partners, so are f1x and f2x.
std::string family(const std::string& name) {
  if (name == "lower" || name == "upper") return "bounds";
  std::string out;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// Every change of a result dict: each number scaled and turned, each list's
// items scaled and its first two swapped, each number swapped with a
// partner of another value.
std::vector<Change> changes_of(const qo::Value& result) {
  std::vector<Change> changes;
  std::vector<std::string> names;
  for (const qo::DictEntry& entry : result.dict().entries) names.push_back(qo::value_str(entry.first));
  for (const std::string& name : names) {
    const qo::Value value = entry_of(result, name);
    if (is_number(value) && !is_zero(value)) {
      changes.push_back({name, "scaled",
                         [name](const qo::Value& r) { return with_entry(r, name, scaled_number(entry_of(r, name))); }});
    }
    if (is_number(value) && turned(value)) {
      changes.push_back(
          {name, "sign", [name](const qo::Value& r) { return with_entry(r, name, *turned(entry_of(r, name))); }});
    }
    if (value.is(qo::Kind::List)) {
      const std::vector<qo::Value>& items = value.seq().items;
      for (size_t k = 0; k < items.size(); ++k) {
        if (!is_number(items[k]) || is_zero(items[k])) continue;
        changes.push_back({name + "[" + std::to_string(k) + "]", "scaled", [name, k](const qo::Value& r) {
                             std::vector<qo::Value> list = entry_of(r, name).seq().items;
                             list[k] = scaled_number(list[k]);
                             return with_entry(r, name, qo::value_list(std::move(list)));
                           }});
      }
      if (items.size() >= 2 && !qo::value_eq(items[0], items[1])) {
        changes.push_back({name, "swapped", [name](const qo::Value& r) {
                             std::vector<qo::Value> list = entry_of(r, name).seq().items;
                             std::swap(list[0], list[1]);
                             return with_entry(r, name, qo::value_list(std::move(list)));
                           }});
      }
    }
    for (const std::string& partner : names) {
      if (partner == name || family(partner) != family(name)) continue;
      const qo::Value other = entry_of(result, partner);
      if (!is_number(value) || !is_number(other) || qo::value_eq(value, other)) continue;
      changes.push_back({name, "swapped with " + partner, [name, partner](const qo::Value& r) {
                           return with_entry(with_entry(r, name, entry_of(r, partner)), partner, entry_of(r, name));
                         }});
    }
  }
  return changes;
}

// ---------------------------------------------------------------------------
// Running a changed answer

// The change the dispatcher below applies to a native solve body's result,
// and the result it last saw, unchanged.
thread_local const Change* pending_change = nullptr;
thread_local qo::Value seen_result;

qo::NativeResult changing_dispatch(std::string_view key, const qo::InputMap& inputs) {
  const tessary::NativeEntry* entry = tessary::model_native_entry(key);
  auto args = tessary::model_native_arguments(*entry, inputs);
  qo::PyResult solved = entry->call.solve(std::move(*args));
  if (solved && solved->is(qo::Kind::Dict)) {
    seen_result = *solved;
    if (pending_change != nullptr) solved = pending_change->apply(*solved);
  }
  return entry->call.wrap(std::move(solved), inputs);
}

qo::Value formula_result(const qo::Outcome& outcome) {
  std::vector<qo::DictEntry> entries;
  for (const qo::OutcomeOutput& output : outcome.outputs) {
    double x = 0;
    output.value.number_as_f64(x);
    entries.emplace_back(qo::value_from_str(output.symbol), qo::value_float(x));
  }
  return qo::value_dict(std::move(entries));
}

std::vector<qo::OutcomeOutput> formula_outputs(const qo::Outcome& outcome, const qo::Value& changed) {
  std::vector<qo::OutcomeOutput> outputs = outcome.outputs;
  for (qo::OutcomeOutput& output : outputs) output.value = qo::Json::number(entry_of(changed, output.symbol).as_f64());
  return outputs;
}

struct Case {
  std::string key;
  std::string request;
};

std::vector<Case> all_cases() {
  std::vector<Case> all;
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    const qo::Json example = figexample::request_of(procedure.key, procedure.structured_example);
    all.push_back({procedure.key, qo::json_write(example)});
  }
  for (const auto& [key, inputs] : kLargeCases) {
    all.push_back({key, std::string(R"({"key": ")") + key + R"(", "inputs": )" + inputs + "}"});
  }
  return all;
}

// The answer to `c` changed by `change`, run as the computed one is.
qo::Outcome changed_outcome(const Case& c, const qo::Pack& pack, const qo::Outcome& computed, const Change& change) {
  if (pack.native != nullptr && qo::pack_find_procedure(pack.procedures, c.key)->native) {
    pending_change = &change;
    qo::Outcome outcome = qo::run_request_text(pack, c.request);
    pending_change = nullptr;
    return outcome;
  }
  const qo::RunRequest request = qo::request_from_json(*qo::read_json_request(c.request));
  return qo::run_with_outputs(pack, c.key, request.inputs,
                              formula_outputs(computed, change.apply(formula_result(computed))));
}

// "key output change" for each change of the answer to `c` that is shown;
// `tried` counts the changes.
std::vector<std::string> shown_changes(const Case& c, size_t& tried) {
  qo::Pack pack = tessary::model_pack();
  pack.native = changing_dispatch;
  seen_result = qo::value_none();
  const qo::Outcome computed = qo::run_request_text(pack, c.request);
  EXPECT_EQ(computed.code, qo::OutcomeCode::Solved) << c.request << ": " << computed.message;
  if (computed.code != qo::OutcomeCode::Solved) return {};
  const bool native = qo::pack_find_procedure(pack.procedures, c.key)->native;
  const qo::Value result = native ? seen_result : formula_result(computed);
  std::vector<std::string> shown;
  for (const Change& change : changes_of(result)) {
    ++tried;
    if (changed_outcome(c, pack, computed, change).code != qo::OutcomeCode::Solved) continue;
    shown.push_back(c.key + " " + change.output + " " + change.kind);
  }
  return shown;
}

TEST(CheckPerturbation, EveryOutputACheckCoversIsWithheldWhenChanged) {
  std::set<std::string> shown;
  size_t tried = 0;
  for (const Case& c : all_cases()) {
    for (std::string& s : shown_changes(c, tried)) shown.insert(std::move(s));
  }
  std::printf("check perturbation: %zu changed answers tried, %zu kinds of change shown\n", tried, shown.size());
  std::string faults;
  for (const std::string& s : shown) {
    if (!kUncovered.contains(s)) faults += "shown: " + s + "\n";
  }
  for (const std::string& s : kUncovered) {
    if (!shown.contains(s)) faults += "listed as uncovered but withheld: " + s + "\n";
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
