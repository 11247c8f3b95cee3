// The compute step: the worked example of every capability run end to end,
// the run request and the typed explanation values written from a form, the
// answer JSON and its members' order, the page's rows read back from an
// answer, the explanation's fallback, and the run kept for the figure step.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "workers/compute.h"
#include "display/display_data.h"
#include "binding/dispatch.h"
#include "qo/figures/planner.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "qo/base/text.h"

// The script runtime's per-thread step counter, declared as the runtime
// declares it: its value header cannot share a translation unit with the
// pack's records.
namespace qo {
// Each call gives the running total of this thread, so a single reading means little. figure_steps
// subtracts two readings, which keeps the work of earlier tests out of its result.
uint64_t budget_steps();
}

namespace desk {
namespace {

// Compared whole with the message of a result, so a change to the runner's wording has to be
// repeated here.
const std::string kEngineDefect =
    "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
    "question.";

// The rows of a result as "name=shown; name=shown".
std::string shown_rows(const ComputeResult& result) {
  // The separator goes in front of a row once the text holds something: A=2 and B=3 become "A=2;
  // B=3", one row has no separator, and no rows give "". The expected tables depend on this exact
  // spacing and on the order of the rows.
  std::string text;
  for (const ValueRow& row : result.rows) text += (text.empty() ? "" : "; ") + row.name + "=" + row.shown;
  return text;
}

// Every capability of the pack in pack order, with the answer of its worked
// example as the page shows it (worked out independently of the engine), or
// "" where the answer is not pinned yet.
struct WorkedExample {
  // Must equal the key of the pack's procedure at the same index.
  const char* key;
  // An empty text skips the comparison of the rows alone. The outcome, labels, headline and
  // explanation of that capability are still checked.
  const char* rows;
};

// Matched to the pack by position, not looked up by key: a capability added to, removed from or
// moved in the pack needs the same change at the same place here, or the test stops at the first
// mismatch.
const WorkedExample kWorkedExamples[] = {
    {"abs_linear_inequality", "lower=-5; upper=2; region=between; solution=-5 < x < 2"},
    {"factor_quadratic_integer", "g=1; p=2; q=3; r=3; s=-2; factored=(2x + 3)(3x - 2)"},
    {"partial_fractions_linear", "A=2; B=3"},
    {"polynomial_long_division", "quotient=[2, 3]; remainder=[-3, 2]"},
    {"quadratic_inequality", "r1=2; r2=3; region=between; solution=2 < x < 3"},
    {"radical_equation", "count=1; solutions=[3]; extraneous=[-1]"},
    {"rational_equation", "x=14"},
    {"rational_roots", "count=3; roots=[-2, 0.5, 3]; roots_exact=[-2, 1/2, 3]"},
    {"infinite_geometric_series", "sum=9"},
    {"synthetic_division", "quotient=[1, -5, 6]; remainder=0"},
    {"linear_system_3x3", "x=1; y=2; z=3"},
    {"fraction_arithmetic", "numerator=19; denominator=12; value=1.58333"},
    {"ratio_split", "part1=45; part2=75"},
    {"order_of_operations", "value=9; numerator=9; denominator=1"},
    {"percent_change", "percent_change=25; difference=20; direction=increase"},
    {"percent_of_number", "result=12"},
    {"round_decimal_places", "rounded=3.14"},
    {"round_significant_figures", "rounded=0.00457"},
    {"scientific_notation", "mantissa=4.56; exponent=4"},
    {"proportion_solve", "x=15"},
    {"unit_rate_compare", "unit_rate_1=2.5; unit_rate_2=2.25; better=second"},
    {"what_percent", "percent=15"},
    {"percent_of_what", "whole=120"},
    {"complex_arithmetic", "re=0.5; im=2.5"},
    {"complex_modulus_argument",
     "modulus=1.41421; argument_deg=135; argument_rad=2.35619; polar=1.414213562(cos(135 deg) + i sin(135 deg))"},
    {"de_moivre_power", "re=16; im=0; modulus=16; argument_deg=0"},
    {"complex_product_modulus", ""},
    {"complex_nth_roots", "modulus=2; count=3; roots=[1.73205 + 1i, -1.73205 + 1i, 0 - 2i]"},
    {"circle_from_general_form", ""},
    {"distance_between_points", ""},
    {"counting_choices", "combinations=120; permutations=720"},
    {"compound_interest", ""},
    {"doubling_time", ""},
    {"half_life_remaining", "remaining=10; fraction=0.125"},
    {"continuous_growth", "amount=674.929"},
    {"doubling_time_percent", "doubling_time=10.2448; rule_of_70_estimate=10"},
    {"log_evaluate", "value=5"},
    {"exponential_equation_general", "x=3"},
    {"log_laws_combine", "value=7"},
    {"log_equation_linear_argument", "x=5"},
    {"exponential_equation", ""},
    {"factor_monic_quadratic", ""},
    {"average_rate_of_change_definition", ""},
    {"compose_linear_functions", ""},
    {"distance_point_to_line", "distance=1.2"},
    {"domain_sqrt_over_linear", "boundary=2; side=>=; excluded=none; domain=[2, inf)"},
    {"evaluate_function", "value=10; numerator=10; denominator=1"},
    {"piecewise_evaluate", "value=8; piece=2"},
    {"graph_transformation_point", "x_new=2; y_new=19"},
    {"line_intercepts", "x_intercept=6; y_intercept=4; slope=-0.666667"},
    {"inverse_linear_function", "inv_slope=0.333333; inv_intercept=2"},
    {"composite_function_value", "inner=1; value=2"},
    {"linear_inequality", ""},
    {"abs_value_inequality_upper_bound", ""},
    {"abs_value_inequality_lower_bound", ""},
    {"linear_equation_root", ""},
    {"average_rate_of_change_linear", ""},
    {"line_through_two_points", ""},
    {"perpendicular_lines_slope_product", ""},
    {"convert_to_slope_intercept", ""},
    {"logarithmic_equation", ""},
    {"matrix_2x2_inverse", ""},
    {"determinant_2x2_formula", ""},
    {"matrix_scalar_multiple_definition", ""},
    {"absolute_value_equation", ""},
    {"quadratic_discriminant", "discriminant=0; nature=one repeated real root"},
    {"cubic_roots", "x1=1; x2=2; x3=3"},
    {"quadratic_roots", "x1=2; x2=3; discriminant=1"},
    {"quartic_roots", "x1=-2; x2=-1; x3=1; x4=2"},
    {"binomial_product", ""},
    {"binomial_coefficient_term", "coefficient=80; binomial=10"},
    {"vector_dot_angle", "dot=0; mag_u=5; mag_v=5; angle_deg=90"},
    {"ellipse_parameters", "a=5; b=3; c=4; eccentricity=0.8; f1x=-4; f1y=0; f2x=4; f2y=0; orientation=horizontal"},
    {"hyperbola_parameters", "a=4; b=3; c=5; eccentricity=1.25; asymptote_slope=0.75; f1x=-5; f1y=0; f2x=5; f2y=0"},
    {"parabola_focus_directrix", "p=3; focus_x=0; focus_y=3; directrix=-3; vertex_x=0; vertex_y=0"},
    {"vector_magnitude_direction", "magnitude=5; direction_deg=126.87"},
    {"polar_to_rectangular", "x=2; y=3.4641"},
    {"rectangular_to_polar", "r=4.24264; theta_deg=315; theta_rad=5.49779"},
    {"vertex_form", ""},
    {"add_rational_expressions_same_denom", ""},
    {"multiply_rational_expressions", ""},
    {"rational_function_asymptotes", ""},
    {"perimeter_of_rectangle", ""},
    {"geometric_sequence", ""},
    {"arithmetic_sequence", ""},
    {"linear_system_2x2", ""},
    {"midpoint_of_segment", ""},
    {"heron_area", "area=84; s=21"},
    {"deg_to_rad", "radians=2.35619; pi_multiple=0.75; exact=3pi/4"},
    {"unit_circle_exact",
     "sin=0.5; cos=-0.866025; tan=-0.57735; sin_exact=1/2; cos_exact=-sqrt(3)/2; tan_exact=-sqrt(3)/3; "
     "reference_angle=30"},
    {"law_of_cosines_sss", "A=48.1897; B=58.4119; C=73.3985"},
    {"law_of_cosines_sas", "a=5.29867; B=45.4117; C=85.5883"},
    {"law_of_sines_aas", "C=80; b=13.473; c=15.3209"},
    {"law_of_sines_ssa", "count=2; B1=53.4641; C1=86.5359; c1=12.423; B2=126.536; C2=13.4641; c2=2.89784"},
    {"rad_to_deg", "degrees=135"},
    {"right_triangle_leg_hypotenuse", "b=12; A=22.6199; B=67.3801"},
    {"right_triangle_angle_side", "opposite=5; adjacent=8.66025; hypotenuse=10; B=60"},
    {"right_triangle_legs", "c=5; A=36.8699; B=53.1301"},
    {"trig_equation_interval", "count=2; solutions=[30, 150]"},
    {"trig_values_from_one", "sin=0.6; cos=-0.8; tan=-0.75; sin2=-0.96; cos2=0.28"},
};

// Capabilities whose display data has no explanation templates.
bool has_no_templates(std::string_view key) {
  // The run over all worked examples expects no explanation for these three and a filled one for
  // the others, so a key has to leave this list as soon as its display data gains a template.
  return key == "abs_linear_inequality" || key == "synthetic_division" || key == "logarithmic_equation";
}

// A native capability whose procedure is not compiled into this program is
// answered by the runner as an engine defect; every other capability must
// solve its worked example.
bool procedure_missing(std::string_view key) {
  // Two kinds of null are told apart. No entry at all means the capability is not native and must
  // solve; an entry whose `call` is null is a native one without its procedure, and only that
  // counts as missing.
  const tessary::NativeEntry* entry = tessary::model_native_entry(key);
  return entry && !entry->call;
}

// A tangent that does not exist reads "undefined", as its description
// says; an excluded point that does not exist reads "none".
TEST(ComputeRun, AnAbsentValueReadsAsItsDescriptionSays) {
  // One input of the prefilled form is replaced by `value`; the other fields keep what the catalog
  // put there. `output` then names the row to look at.
  struct Case {
    const char* key;
    const char* input;
    const char* value;
    const char* output;
    const char* shown;
  };
  // At 90 degrees the cosine is 0, so sin/cos has no value and the tangent is absent, while the
  // sine and cosine still exist and the run counts as solved.
  const Case cases[] = {
      {"unit_circle_exact", "deg", "90", "tan", "undefined"},
      {"domain_sqrt_over_linear", "a", "1", "excluded", "none"},
  };
  for (const Case& c : cases) {
    std::optional<CapabilityForm> form = catalog_capability_form(c.key);
    ASSERT_TRUE(form) << c.key;
    // The field is found by name, so the order of the form's fields does not matter here.
    auto field = std::ranges::find(form->fields, c.input, &FormField::name);
    // An assertion rather than an expectation, because the next line writes through the iterator
    // and the end position must not be dereferenced.
    ASSERT_NE(field, form->fields.end()) << c.key;
    field->value = c.value;
    const ComputeResult result = compute_run(app_model_entry(), *form);
    ASSERT_TRUE(result.solved) << c.key << ": " << result.message;
    auto row = std::ranges::find(result.rows, c.output, &ValueRow::name);
    ASSERT_NE(row, result.rows.end()) << c.key;
    EXPECT_EQ(row->shown, c.shown) << c.key;
    // The word is for display alone. The exact text stays JSON null in both cases, so "undefined"
    // and "none" can be told apart only in `shown`.
    EXPECT_EQ(row->exact, "null") << c.key;
  }
}

// A question may ask for an output other than the one a procedure answers
// first: the page leads with its row, the others after it as the pack
// orders them. A unit asked of an output of no unit's quantity writes it in
// none.
TEST(ComputeRun, TheRowsLeadWithTheAskedOutput) {
  // One form serves all the cases. Its inputs stay the same, so a difference between two results
  // can come from the asked output alone.
  const std::optional<CapabilityForm> form = catalog_capability_form("law_of_sines_aas");
  ASSERT_TRUE(form);
  struct Case {
    std::optional<AskedOutput> asked;
    const char* rows;
  };
  // The asked row moves to the front and the others keep their order: C, b, c becomes c, C, b when
  // c is asked. Names are case-sensitive, as "C" and "c" are two different outputs of this
  // capability.
  const Case cases[] = {
      {std::nullopt, "C=80; b=13.473; c=15.3209"},
      {AskedOutput{"c", std::nullopt}, "c=15.3209; C=80; b=13.473"},
      {AskedOutput{"b", std::nullopt}, "b=13.473; C=80; c=15.3209"},
      {AskedOutput{"C", std::nullopt}, "C=80; b=13.473; c=15.3209"},
      {AskedOutput{"c", "cm"}, "c=15.3209; C=80; b=13.473"},
      // An output the capability does not give leaves the rows alone.
      {AskedOutput{"a", std::nullopt}, "C=80; b=13.473; c=15.3209"},
  };
  for (const Case& c : cases) {
    const ComputeResult result = compute_run(app_model_entry(), *form, c.asked);
    ASSERT_TRUE(result.solved) << result.message;
    EXPECT_EQ(shown_rows(result), c.rows) << (c.asked ? c.asked->name : "-");
    // Holds for the "cm" case too: asking for a unit there changes the order of the rows but
    // leaves the converted value unset.
    EXPECT_TRUE(std::ranges::none_of(result.rows, [](const ValueRow& row) { return row.in_unit_asked.has_value(); }));
  }
}

// Walks the pack and the table in step. Each capability takes one of two paths: a native one
// without its procedure must report the engine defect and nothing else, while the rest must solve,
// match their pinned rows and, where templates exist, be explained.
TEST(ComputeRun, EveryWorkedExampleAnswersAndIsExplained) {
  const qo::Pack& pack = tessary::model_pack();
  // Has to stop the test, since the loop indexes the table with the pack's positions and would
  // read past its end if the pack were longer.
  ASSERT_EQ(std::size(kWorkedExamples), pack.procedures.size());
  size_t solved = 0;
  for (size_t i = 0; i < pack.procedures.size(); ++i) {
    const WorkedExample& example = kWorkedExamples[i];
    // Also stops the test: after one shifted entry the later comparisons would pair a capability
    // with the answer of another.
    ASSERT_EQ(pack.procedures[i].key, example.key) << "the table follows the pack's order";
    const std::optional<CapabilityForm> form = catalog_capability_form(example.key);
    ASSERT_TRUE(form) << example.key;
    const ComputeResult result = compute_run(app_model_entry(), *form);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It fixes that the key comes first and the inputs second, and leaves the input values
    // open.
    EXPECT_EQ(result.request.rfind(std::string("{\"key\":\"") + example.key + "\",\"inputs\":{", 0), 0u)
        << result.request;
    EXPECT_GE(result.elapsed_ms, 0);
    // Asked before the run is judged, so that a build lacking some native procedures passes. The
    // lower bound on `solved` at the end keeps this allowance from hiding too many of them.
    if (procedure_missing(example.key)) {
      EXPECT_EQ(result.outcome, "INTERNAL_ERROR") << example.key;
      EXPECT_EQ(result.message, kEngineDefect) << example.key;
      EXPECT_FALSE(result.solved);
      // A defect must leave no half-filled page: the rows, headline and assumptions all stay empty
      // beside the message.
      EXPECT_TRUE(result.rows.empty() && result.headline.empty() && result.assumptions.empty());
      EXPECT_FALSE(result.explanation) << example.key;
      continue;
    }
    // Counts capabilities that are expected to solve, before their outcome is checked. A wrong
    // outcome is reported by the expectations below, not by a lower count.
    ++solved;
    EXPECT_EQ(result.outcome, "SOLVED") << example.key << ": " << result.message;
    EXPECT_TRUE(result.solved);
    EXPECT_EQ(result.message, "");
    // Tests the first character, which is the terminating zero when no answer is pinned.
    if (*example.rows) {
      EXPECT_EQ(shown_rows(result), example.rows) << example.key;
    }
    EXPECT_FALSE(result.rows.empty()) << example.key;
    for (const ValueRow& row : result.rows) EXPECT_FALSE(row.label.empty()) << example.key << "." << row.name;
    EXPECT_NE(result.headline.find(pack.procedures[i].name), std::string::npos) << result.headline;
    // Placed after the checks on rows and headline, so that the capabilities without templates
    // still go through those.
    if (has_no_templates(example.key)) {
      EXPECT_FALSE(result.explanation) << example.key;
      continue;
    }
    ASSERT_TRUE(result.explanation) << example.key;
    EXPECT_FALSE(result.explanation->empty()) << example.key;
    // The opening parts of the template placeholders. One left in the text would mean that a
    // template was shown without all its values filled in.
    for (const char* placeholder : {"{in:", "{out:", "{val:", "{unit:"})
      EXPECT_EQ(result.explanation->find(placeholder), std::string::npos) << *result.explanation;
  }
  // The 32 capabilities answered from the pack's expressions and the 13
  // compiled arithmetic and counting procedures.
  EXPECT_GE(solved, 45u);
}

// ---- The run request --------------------------------------------------------

FormField field(std::string name, std::string value, std::string kind_unit = "1", std::string unit = "",
                std::string input_type = "number") {
  // With the defaults this is a plain number without a unit: the kind's unit "1" stands for none,
  // so a unit passed along with it is not expected in the request.
  FormField f;
  f.name = std::move(name);
  // Reads `f.name` because `name` has just been moved from. The resulting meaning, such as "the
  // difference" for "difference", is what the tests of answer rows expect as a label.
  f.meaning = "the " + f.name;
  f.kind_unit = std::move(kind_unit);
  f.input_type = std::move(input_type);
  f.value = std::move(value);
  f.unit = std::move(unit);
  return f;
}

// Without a target the form has none, and the request then carries "target":null.
CapabilityForm form_of(std::string key, std::vector<FormField> fields, std::optional<std::string> target = {}) {
  CapabilityForm form;
  form.key = std::move(key);
  form.fields = std::move(fields);
  // Copied here and again on the next line, so the current and the default target start out equal.
  form.target = target;
  form.default_target = target;
  // The model whose display data labels and explains the answer. compute_read_answer is given an
  // id as well, and the tests pass "tessary" there when they want labels and another id when they
  // do not.
  form.model_id = "tessary";
  return form;
}

// One form yields two products that are checked side by side: the request text, where value and
// unit share one string, and the explanation inputs, where they stay apart.
TEST(ComputeRequest, SendsTrimmedTextsWithAUnitOnlyWhereTheKindHasOne) {
  struct Case {
    CapabilityForm form;
    std::string request;
    std::string explain_inputs;
  };
  // In the first case " 3 " and " km/h " are trimmed and joined by one space into "3 km/h" for the
  // engine, while the explanation gets the number 3 and the unit "km/h". The field `t` holds only
  // blanks, so it counts as empty and appears in neither.
  const Case cases[] = {
      // The target is never sent, even with a value; empty values are left out.
      {form_of("motion", {field("d", "12"), field("v", " 3 ", "m/s", " km/h "), field("t", "  ")}, "d"),
       R"({"key":"motion","inputs":{"v":"3 km/h"},"target":"d"})", R"({"v":{"value":3,"unit":"km/h"}})"},
      // A kind without a unit ("1" or unknown) never sends one; an empty unit
      // sends the value alone.
      {form_of("k", {field("a", "3", "1", "km"), field("b", "3", "", "km"), field("c", "3", "m", "")}),
       R"({"key":"k","inputs":{"a":"3","b":"3","c":"3"},"target":null})",
       R"({"a":{"value":3,"unit":""},"b":{"value":3,"unit":""},"c":{"value":3,"unit":""}})"},
      {form_of("k", {field("a", ""), field("b", "")}), R"({"key":"k","inputs":{},"target":null})", "{}"},
      // A repeated name replaces the earlier value in its place.
      {form_of("k", {field("a", "1"), field("b", "2"), field("a", "3")}),
       R"({"key":"k","inputs":{"a":"3","b":"2"},"target":null})",
       R"({"a":{"value":3,"unit":""},"b":{"value":2,"unit":""}})"},
      // Whatever is typed travels as a JSON string.
      {form_of("k\"", {field("q", "say \"hi\"\\")}), R"({"key":"k\"","inputs":{"q":"say \"hi\"\\"},"target":null})",
       R"({"q":{"value":"say \"hi\"\\","unit":""}})"},
  };
  for (const Case& c : cases) {
    // Only builds the request and runs nothing, which is why made-up keys such as "motion" and "k"
    // will do.
    const FormRequest request = compute_form_request(c.form);
    EXPECT_EQ(request.text, c.request);
    // Compared as written JSON, so the order of the members and the form of the numbers count too.
    EXPECT_EQ(qo::json_write(request.explain_inputs), c.explain_inputs) << c.request;
  }
}

// The same typed text takes two ways: unchanged as a string into the request, and as a boolean, a
// number or a string into the explanation inputs. Text that cannot be read as its input type stays
// a string instead of being refused.
TEST(ComputeRequest, TypesValuesForTheExplanationOnly) {
  struct Case {
    const char* input_type;
    const char* value;
    const char* typed;  // JSON text
  };
  // Whole numbers lose a plus sign and leading zeros but keep all their digits, even thirty of
  // them, which no 64-bit integer holds. A point or an exponent gives a floating value, so "1e3"
  // is written 1000.0. "1e400" is beyond the range of a double and stays text. Booleans ignore
  // case, and "true" in a text field remains a string.
  const Case cases[] = {
      {"boolean", "TRUE", "true"},
      {"boolean", "fAlse", "false"},
      {"text", "true", R"("true")"},
      {"boolean", "yes", R"("yes")"},
      {"number", "-000", "-0"},
      {"number", "+7", "7"},
      {"number", "007", "7"},
      {"number", "+", R"("+")"},
      {"number", "-", R"("-")"},
      {"number", "1e400", R"("1e400")"},
      {"number", "2.50", "2.5"},
      {"number", "1e3", "1000.0"},
      {"number", ".5", "0.5"},
      {"number", "-.5", "-0.5"},
      {"number", "1.2.3", R"("1.2.3")"},
      {"number", "e5", R"("e5")"},
      {"number", "1e", R"("1e")"},
      {"number", "inf", R"("inf")"},
      {"number", "3, 4", R"("3, 4")"},
      {"number", "0x10", R"("0x10")"},
      {"number", "--5", R"("--5")"},
      {"number", "123456789012345678901234567890", "123456789012345678901234567890"},
  };
  for (const Case& c : cases) {
    const FormRequest request = compute_form_request(form_of("k", {field("x", c.value, "1", "", c.input_type)}));
    // The value is pasted into the expected text without escaping, so a case with a quote or a
    // backslash would need its escaped form here.
    EXPECT_EQ(request.text, std::string(R"({"key":"k","inputs":{"x":")") + c.value + R"("},"target":null})");
    // The value of a case must not be blank: an empty field is left out of the explanation inputs,
    // and there would be no "x" to find.
    EXPECT_EQ(qo::json_write(*request.explain_inputs.find("x")->find("value")), c.typed)
        << c.input_type << " " << c.value;
  }
}

// Covers the way from a typed text to an outcome, including text that JSON must escape, numbers
// out of range and digits outside ASCII. Which code comes back is left open; what counts is that
// there is a known code and, unless solved, a message.
TEST(ComputeRun, WhateverIsTypedComesBackAsAnOutcome) {
  // The 400 nines exceed the range of a double. The string with a NUL inside is given its length
  // of 3, as it would otherwise end after "1", and its literal is split so that the 2 is not read
  // as part of the octal escape.
  const std::string typed[] = {"abc",
                               "1e400",
                               "nan",
                               "-inf",
                               "-0",
                               "\"",
                               "{",
                               "[1, 2]",
                               "1/2",
                               "\u00bd",
                               "\u0663",
                               std::string(400, '9'),
                               std::string("1\0"
                                           "2",
                                           3),
                               "3 kg",
                               "0"};
  // UNRECOGNIZED_FORMAT is absent on purpose: it is the answer to text that is not JSON, and a
  // form's request has to be JSON whatever was typed.
  const std::set<std::string> codes{"SOLVED", "NEEDS_INPUT", "INVALID_INPUT", "OUT_OF_SCOPE", "INTERNAL_ERROR"};
  for (const std::string& text : typed) {
    // `p` stays valid, so the outcome depends on `part` alone.
    const CapabilityForm form = form_of("percent_of_what", {field("part", text), field("p", "15")});
    const ComputeResult result = compute_run(app_model_entry(), form);
    EXPECT_TRUE(codes.contains(result.outcome)) << text << ": " << result.outcome;
    // Fails when an unsolved result has nothing to tell the user; a solved one may have an empty
    // message.
    EXPECT_FALSE(result.message.empty() && !result.solved) << text;
    // Reading the request back shows that the escaping lost nothing: the string sent must equal
    // the typed one apart from the blanks trimmed at its ends.
    const auto request = qo::json_parse(result.request);
    ASSERT_TRUE(request) << result.request;
    const std::string* sent = request->find("inputs")->find_string("part");
    ASSERT_TRUE(sent) << result.request;
    EXPECT_EQ(*sent, qo::text_trim(text));
  }
}

// ---- The answer JSON --------------------------------------------------------

std::vector<std::string> member_names(std::string_view json_text) {
  // Names are gathered in the order of the parsed members, so comparing the list checks presence
  // and order at once.
  std::vector<std::string> names;
  const auto parsed = qo::json_parse(json_text);
  // Unreadable text gives an empty list, which equals none of the expected ones and so fails the
  // comparison.
  if (!parsed) return names;
  for (const auto& member : parsed->members()) names.push_back(member.first);
  return names;
}

TEST(EngineAnswer, WritesItsMembersInTheirOrderAndOnlyWhenGiven) {
  using Names = std::vector<std::string>;
  // The four members of an answer refused before its procedure produced anything. Solved answers
  // begin with the same four.
  const Names refused{"outcome", "message", "value", "unit"};
  struct Case {
    std::string request;
    std::string outcome;
    Names members;
  };
  // An `old` of 0 can be read but has no percent change, as it would be the divisor; that refusal
  // also carries "solved_for" and "si". An `old` of "abc" cannot be read as a number and gets the
  // short form. "[1, 2]" is valid JSON but no request object, so it is invalid input rather than
  // an unrecognized format.
  const Case cases[] = {
      {R"({"key":"percent_change","inputs":{"old":"80","new":"100"},"target":null})",
       "SOLVED",
       {"outcome", "message", "value", "unit", "solved_for", "si", "values", "target", "phrase", "assumptions", "name",
        "equation"}},
      // Inputs may come as a list of [name, value] pairs.
      {R"({"key":"doubling_time","inputs":[["k","0.5"]]})",
       "SOLVED",
       {"outcome", "message", "value", "unit", "solved_for", "si", "values", "target", "phrase", "assumptions", "name",
        "equation"}},
      {R"({"key":"percent_change","inputs":{"old":"0","new":"100"},"target":null})",
       "INVALID_INPUT",
       {"outcome", "message", "value", "unit", "solved_for", "si"}},
      {R"({"key":"percent_change","inputs":{"old":"abc","new":"100"},"target":null})", "INVALID_INPUT", refused},
      {R"({"key":"percent_change","inputs":{},"target":null})", "NEEDS_INPUT", refused},
      {R"({"key":"doubling_time","inputs":[["k"]]})", "INVALID_INPUT", refused},
      {R"({"key":"no_such_capability","inputs":{}})", "INVALID_INPUT", refused},
      {"[1, 2]", "INVALID_INPUT", refused},
  };
  const qo::Pack& pack = tessary::model_pack();
  for (const Case& c : cases) {
    const EngineAnswer answer = compute_engine_answer(pack, c.request);
    EXPECT_EQ(member_names(answer.text), c.members) << answer.text;
    // member_names hides a parse failure behind an empty list, so the text is parsed again here
    // before the outcome is read from it.
    const auto parsed = qo::json_parse(answer.text);
    ASSERT_TRUE(parsed) << answer.text;
    EXPECT_EQ(*parsed->find_string("outcome"), c.outcome) << answer.text;
  }
  // Pins the whole text once: the value and unit of a refusal are written as null, not left out.
  // The request has no inputs, yet the unknown key is what gets reported.
  const EngineAnswer unknown = compute_engine_answer(pack, R"({"key":"no_such_capability"})");
  EXPECT_EQ(
      unknown.text,
      R"({"outcome":"INVALID_INPUT","message":"unknown capability 'no_such_capability'","value":null,"unit":null})");
}

TEST(EngineAnswer, TextThatIsNotARequestIsUnrecognized) {
  const qo::Pack& pack = tessary::model_pack();
  struct Case {
    const char* text;
    const char* answer;
  };
  // The request object fills columns 1 to 24 and a blank follows, so the stray x is at column 26.
  // Empty text is reported at column 0. These answers have two members only, without the value and
  // unit that other refusals carry.
  const Case cases[] = {
      {R"({"key":"percent_change"} x)",
       R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: trailing characters at line 1 column 26"})"},
      {"",
       R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: EOF while parsing a value at line 1 column 0"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(compute_engine_answer(pack, c.text).text, c.answer) << c.text;
}

// Mangled request texts (bytes inserted, dropped or repeated) never stop the
// entry: every one is answered with an outcome code.
TEST(EngineAnswer, MangledRequestsAreAnsweredWithACode) {
  // Three forms of inputs to start from: strings by name, a list of pairs mixing strings and
  // numbers, and an object with values a number field does not expect, such as a list, an object,
  // a negative zero and one close to the limit of a double.
  const std::string seeds[] = {
      R"({"key":"percent_change","inputs":{"old":"80","new":"100"},"target":null})",
      R"({"key":"compound_interest","inputs":[["P","5000"],["r",0.05],["n",4],["t","6 years"]],"target":"A"})",
      R"({"key":"linear_system_2x2","inputs":{"a1":2,"b1":"3","c1":1e308,"a2":-0.0,"b2":[1],"c2":{"v":1}}})",
  };
  // A NUL, a byte that UTF-8 never uses and a lone lead byte among JSON's own.
  const std::string alphabet = std::string("{}[]\":,.-+0123456789eE nulltrufasNaI\\") + '\0' + "\xff\xc3";
  const qo::Pack& pack = tessary::model_pack();
  // A fixed start gives the same 3000 texts on each run, so a failure can be repeated. It must not
  // be 0, since the shifts and exclusive-ors below would then yield 0 for ever.
  uint64_t state = 0x9e3779b97f4a7c15u;
  // Advances the shared state and returns a number from 0 to bound - 1. The bound must not be 0,
  // because it is the divisor of the remainder.
  auto next = [&state](size_t bound) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<size_t>(state % bound);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[next(std::size(seeds))];
    // About one text in four gets two edits, the others one. Few edits keep most of the request
    // intact, so that the mangling reaches beyond the first check of the parser.
    for (int edits = next(4) == 0 ? 2 : 1; edits > 0; --edits) {
      // The extra 1 lets an insertion land at the very end and keeps the bound above 0 for an
      // empty text. The other two edits need a byte at this position and test for it.
      const size_t at = next(text.size() + 1);
      switch (next(3)) {
        case 0: text.insert(at, 1, alphabet[next(alphabet.size())]); break;
        case 1:
          // Drops one or two bytes; at the last byte erase stops at the end of the text.
          if (at < text.size()) text.erase(at, 1 + next(2));
          break;
        default:
          // Repeats one to six bytes in front of themselves. substr returns a copy, so the text
          // can be inserted into itself.
          if (at < text.size()) text.insert(at, text.substr(at, 1 + next(6)));
          break;
      }
    }
    const EngineAnswer answer = compute_engine_answer(pack, text);
    const auto parsed = qo::json_parse(answer.text);
    // Any outcome will do, as an edit may leave a valid request, for instance when it merely
    // changes a digit. The failure message prints the mangled text to allow the case to be
    // repeated.
    ASSERT_TRUE(parsed && parsed->find_string("outcome")) << text << " -> " << answer.text;
  }
}

// ---- Reading an answer back -------------------------------------------------

struct ReadCase {
  // Handed straight to compute_read_answer without running the engine, so it can take shapes that
  // the engine need not produce.
  std::string answer;
  std::string outcome;
  std::string message;
  std::string rows;  // "name|label|shown|exact|unit" joined by "; "
  std::string headline;
  std::vector<std::string> assumptions;
};

// Empty parts keep their bars: "value||3|3|" is a row with no label and no unit. This makes a
// missing label visible, which shown_rows would not reveal.
std::string row_texts(const ComputeResult& result) {
  std::string text;
  for (const ValueRow& r : result.rows)
    text += (text.empty() ? "" : "; ") + r.name + "|" + r.label + "|" + r.shown + "|" + r.exact + "|" + r.unit;
  return text;
}

TEST(ComputeAnswer, ReadsRowsLabelsHeadlineAndAssumptionsLeniently) {
  // A shipped key, so that an answer value missing from the form takes its
  // label from the display data's outputs.
  const CapabilityForm form = form_of("percent_change", {field("old", "80"), field("difference", "")}, "t");
  // In the first case "difference" takes its label from the form's field and "percent_change" from
  // the display data. A name or unit that is not a string becomes empty but its row stays, a bare
  // element becomes a nameless null row, and the assumption 3 is dropped. The number 20.0 is shown
  // as 20 and keeps 20.0 as its exact text. An empty list of values counts as none given, so the
  // single value is used.
  const ReadCase cases[] = {
      {R"({"outcome":"SOLVED","message":"","values":[["difference",20.0,"1"],["percent_change",25,"%"],)"
       R"(["flag",true,""],["none",null],["list",[1,2.5],""],[7,"x",3],"bare"],"name":"N","equation":"E",)"
       R"("assumptions":["a",3,"b"]})",
       "SOLVED",
       "",
       "difference|the difference|20|20.0|; percent_change|percent change (negative = decrease)|25|25|%; "
       "flag||true|true|; none||none|null|; list||[1, 2.5]|[1,2.5]|; ||x|x|; ||none|null|",
       "N: E",
       {"a", "b"}},
      // Without values: one row named after the answer's target, else the
      // form's target; the equation is left out when it repeats the name.
      {R"({"outcome":"SOLVED","value":1.5,"unit":"m","target":"z","name":"N","equation":"N"})",
       "SOLVED",
       "",
       "z||1.5|1.5|m",
       "N",
       {}},
      {R"({"outcome":"SOLVED","value":2,"values":[],"target":5})", "SOLVED", "", "t||2|2|", "", {}},
      {R"({"outcome":"SOLVED","value":null,"name":"N"})", "SOLVED", "", "", "N", {}},
      {R"({"outcome":"SOLVED","value":1e-7,"equation":"E"})", "SOLVED", "", "t||1e-07|1e-7|", ": E", {}},
      // Not solved: the code and message only.
      {R"({"outcome":"NEEDS_INPUT","message":"give old","values":[["a",1,""]],"name":"N"})",
       "NEEDS_INPUT",
       "give old",
       "",
       "",
       {}},
      {R"({"message":"lost"})", "INTERNAL_ERROR", "lost", "", "", {}},
      {R"({"outcome":7,"message":["x"]})", "INTERNAL_ERROR", "", "", "", {}},
      {"not json", "INTERNAL_ERROR", "", "", "", {}},
  };
  for (const ReadCase& c : cases) {
    // The explanation inputs are empty because this test looks at the other parts of the result.
    const ComputeResult result = compute_read_answer(c.answer, form, qo::Json::object(), "tessary");
    EXPECT_EQ(result.outcome, c.outcome) << c.answer;
    EXPECT_EQ(result.solved, c.outcome == "SOLVED");
    EXPECT_EQ(result.message, c.message) << c.answer;
    EXPECT_EQ(row_texts(result), c.rows) << c.answer;
    EXPECT_EQ(result.headline, c.headline) << c.answer;
    EXPECT_EQ(result.assumptions, c.assumptions) << c.answer;
  }
  // Without a target anywhere the single value is called "value".
  const ComputeResult plain =
      compute_read_answer(R"({"outcome":"SOLVED","value":3})", form_of("k", {}), qo::Json::object(), "tessary");
  EXPECT_EQ(row_texts(plain), "value||3|3|");
}

TEST(ComputeAnswer, ExplanationTakesTheFirstTemplateThatFills) {
  // The standard template of this capability also names the inputs D, E
  // and F; the short one needs only the outputs.
  const CapabilityForm form = form_of("circle_from_general_form", {});
  // The centre and radius of the circle with D=6, E=8 and F=9: h = -6/2 = -3, k = -8/2 = -4 and r
  // = sqrt(9 + 16 - 9) = 4.
  const std::string answer = R"({"outcome":"SOLVED","values":[["h",-3.0,""],["k",-4.0,""],["r",4.0,""]]})";
  const qo::Json inputs = *qo::json_parse(R"({"D":{"value":6,"unit":""},"E":{"value":8,"unit":""},)"
                                          R"("F":{"value":9,"unit":""}})");
  const Explain* explain = model_find_explain(catalog_model_data(0), form.key);
  // Both templates must exist, or the comparison of the full with the brief text below would prove
  // nothing.
  ASSERT_TRUE(explain && explain->standard && explain->short_);

  const auto full = compute_read_answer(answer, form, inputs, "tessary").explanation;
  ASSERT_TRUE(full);
  // The outputs are -3, -4 and 4, so a 6 in the text points to the input D and thus to the
  // standard template.
  EXPECT_NE(full->find("6"), std::string::npos);
  // Same answer without the inputs: the standard template cannot be filled and the short one takes
  // its place, with no placeholder left over.
  const auto brief = compute_read_answer(answer, form, qo::Json::object(), "tessary").explanation;
  ASSERT_TRUE(brief);
  EXPECT_NE(*brief, *full);
  EXPECT_EQ(brief->find('{'), std::string::npos) << *brief;
  EXPECT_NE(brief->find("-3"), std::string::npos) << *brief;

  // Both templates need the radius. Without it there is no explanation at all, even though the
  // inputs are complete, rather than one with a gap.
  const std::string no_radius = R"({"outcome":"SOLVED","values":[["h",-3.0,""],["k",-4.0,""]]})";
  EXPECT_FALSE(compute_read_answer(no_radius, form, inputs, "tessary").explanation);
  // Another model's answer is neither labelled nor explained by this model's data.
  const ComputeResult foreign = compute_read_answer(answer, form, inputs, "other");
  EXPECT_FALSE(foreign.explanation);
  // The rows of a foreign answer are still read; only the label is left empty. The access is
  // checked, so an empty list would throw instead of reading outside it.
  EXPECT_EQ(foreign.rows.at(0).label, "");
}

// ---- The run kept for the figure step --------------------------------------

uint64_t fixed_clock() { return 1'000'000; }

// The work that drawing the figures of `request` costs on this thread: less
// when the thread's last run was this very request, which the planner then
// need not repeat.
uint64_t figure_steps(std::string_view request) {
  // The figures themselves are thrown away. The clock is constant, so time cannot alter the work,
  // which lets the test compare step counts for equality as well as for less.
  const uint64_t before = qo::budget_steps();
  qo::fig_figures_json(tessary::model_pack(), request, fixed_clock);
  return qo::budget_steps() - before;
}

// The memo cannot be seen directly, so its state is inferred from cost: drawing a request that is
// remembered takes fewer steps than drawing it cold. The order of the calls matters throughout, as
// each run may change what is remembered.
TEST(ComputeRun, KeepsTheLastSolvedRunOfItsThreadForTheFigures) {
  // The two valid forms differ in `p` alone, so a memo that compared less than the whole request
  // would confuse them.
  const CapabilityForm first = form_of("percent_of_number", {field("p", "15"), field("x", "80")});
  const CapabilityForm second = form_of("percent_of_number", {field("p", "20"), field("x", "80")});
  const CapabilityForm refused = form_of("percent_of_number", {field("p", "abc"), field("x", "80")});
  const ModelEntry& entry = app_model_entry();

  const ComputeResult a = compute_run(entry, first);
  ASSERT_TRUE(a.solved);
  // Measured directly after the run, while the memo still holds it.
  const uint64_t remembered = figure_steps(a.request);
  // Overwrites the memo with a null request and an empty outcome, which match no real request, so
  // the next measurement is a cold one.
  qo::fig_remember_run(qo::Json(), qo::Outcome{}, 0);
  const uint64_t cold = figure_steps(a.request);
  EXPECT_LT(remembered, cold);

  // A second run replaces the first.
  compute_run(entry, first);
  const ComputeResult b = compute_run(entry, second);
  ASSERT_TRUE(b.solved);
  // Exactly the cold cost: the memo holds a single run, and nothing of the first is left once the
  // second has solved.
  EXPECT_EQ(figure_steps(a.request), cold);
  // Drawing the figures of the first request just above must have left the memo alone, or this
  // would no longer be cheaper than the cold cost taken after the reset.
  const uint64_t second_remembered = figure_steps(b.request);
  qo::fig_remember_run(qo::Json(), qo::Outcome{}, 0);
  EXPECT_LT(second_remembered, figure_steps(b.request));

  // A refused run empties the memo; text that is not a request leaves it.
  compute_run(entry, first);
  // The first form was run again just before, so without the refusal its figures would be cheap.
  // The cold cost on the next line shows that the refusal cleared it.
  EXPECT_FALSE(compute_run(entry, refused).solved);
  EXPECT_EQ(figure_steps(a.request), cold);
  compute_run(entry, first);
  // Calls the engine entry directly, since a form cannot produce a broken request. The cost must
  // then equal the remembered one exactly, not merely stay below the cold one.
  compute_engine_answer(tessary::model_pack(), "{");
  EXPECT_EQ(figure_steps(a.request), remembered);
}

}  // namespace
}  // namespace desk
