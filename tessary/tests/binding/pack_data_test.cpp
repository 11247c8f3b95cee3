// The embedded model pack as data: its header, its totals, its documented
// questions, and the formula capabilities recomputed from their own trees.
//
// The pack is written by hand, so these tests guard what a reader cannot see at
// a glance: that the counts the program promises still hold after an edit, that
// every documented question names inputs its capability declares, and that the
// output formulas of every capability answered from trees satisfy that
// capability's equations on its worked example and documented questions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "qo/base/embed.h"
#include "qo/pack/runner.h"
#include "qo/pack/request.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "shared/ask_model.h"

// Checks the embedded pack from two sides: its structure, by exact counts and by names that must
// match across procedures, inputs, outputs and documented questions, and its behaviour, by running
// requests through qo::run. Most tests read one pack that is loaded on first use and not changed
// afterwards, so they can run in any order. The test of formula trees parses the resource again as
// plain JSON. For runs, worked examples and JSON objects are turned into lists of named inputs,
// and most results are compared as one string of outcome code and message.
QO_RESOURCE_DECLARE(tessary_pack);

namespace {

using ask_model::text_member;

// Loads on the first call and hands the same object to later callers. A pack that does not load is
// reported as a failure in whichever test calls first; later callers then get an empty pack, over
// which a loop has nothing to check, so look for that first failure.
const qo::Pack& embedded_pack() {
  static const qo::Pack pack = [] {
    auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
    // The message is built only when the expectation fails, so error() is not asked of a pack that
    // did load.
    EXPECT_TRUE(loaded.has_value()) << loaded.error();
    return loaded.has_value() ? std::move(*loaded) : qo::Pack{};
  }();
  return pack;
}

// The named arguments of a worked example "solve('key', a=2, b=-4)", as a
// request would give them.
std::vector<qo::NamedInput> example_arguments(const std::string& call) {
  // Walks from comma to comma. For "solve('key', a=2, b=-4)" the first comma follows the key; the
  // round cuts "a" and "2", moves to the next comma, cuts "b" and "-4", and stops at the bracket.
  // A value must hold no comma or closing bracket itself, and the call must end with ")". A call
  // without a comma gives an empty list.
  std::vector<qo::NamedInput> args;
  size_t at = call.find(',');
  while (at != std::string::npos) {
    size_t eq = call.find('=', at);
    size_t end = call.find_first_of(",)", eq);
    std::string name = call.substr(at + 1, eq - at - 1);
    // The cut starts right after the comma, so the name still carries the space written there;
    // left in, " a" would not match the input "a".
    name.erase(0, name.find_first_not_of(' '));
    args.push_back({name, qo::json_to_input(qo::Json::number_text(call.substr(eq + 1, end - eq - 1)))});
    // Stays on the comma instead of stepping past it, because the next round cuts its name from at
    // + 1.
    at = call[end] == ',' ? end : std::string::npos;
  }
  return args;
}

std::vector<qo::NamedInput> form_inputs(const qo::Json& inputs) {
  // Keeps the order of the JSON object and passes values of whatever JSON type on to
  // json_to_input, so a fraction written as the string "1/2" goes the same way as a number.
  std::vector<qo::NamedInput> named;
  for (const auto& [name, value] : inputs.members()) named.push_back({name, qo::json_to_input(value)});
  return named;
}

// The outcome code, and the message when the run is not solved.
std::string run_result(const std::string& key, const std::vector<qo::NamedInput>& inputs) {
  qo::Outcome outcome = qo::run(embedded_pack(), key, inputs, std::nullopt);
  const std::string code(qo::outcome_code_text(outcome.code));
  // A solved run gives the bare code, so tests can compare with "SOLVED"; any other run appends
  // its message, which makes a failed comparison show why the run was refused.
  return outcome.code == qo::OutcomeCode::Solved ? code : code + " " + outcome.message;
}

// Formula trees use numbers, names, rationals, sums, products, powers, the
// two logarithms, exp, expm1 and Abs, written as the pack writes them: a
// named constant or a complex number would not survive the typesetter or
// the reader, and the loaded tree cannot tell a constant from the number it
// stands for.
bool is_plain_node(const qo::Json& node) {
  // A node's kind is the name of its first member, so member order matters: a function node must
  // begin with "f", and one beginning with "a" is rejected. The member counts are exact, which
  // means an extra member beside a known kind also makes the node fail. What a leaf holds is not
  // looked at.
  static const std::set<std::string> leaves = {"n", "s", "q"};
  static const std::set<std::string> lists = {"+", "*", "^"};
  if (!node.is_object() || node.members().empty()) return false;
  const std::string& kind = node.members()[0].first;
  // Points at the list inside the node, which stays the owner; nothing is copied on the way down
  // the tree.
  const std::vector<qo::Json>* children = nullptr;
  if (kind == "f") {
    const std::string* name = node.find_string("f");
    const qo::Json* arguments = node.find("a");
    static const std::set<std::string> functions = {"log", "log1p", "exp", "expm1", "Abs"};
    if (!name || !functions.contains(*name) || !arguments || node.members().size() != 2) return false;
    children = &arguments->items();
  } else if (lists.contains(kind) && node.members().size() == 1) {
    children = &node.members()[0].second.items();
  } else {
    return leaves.contains(kind) && node.members().size() == 1;
  }
  // Goes down recursively, so one foreign node at any depth fails the whole tree. An empty child
  // list passes.
  return std::all_of(children->begin(), children->end(), is_plain_node);
}

TEST(PackData, HeaderDescribesTheTessaryModel) {
  const qo::Pack& pack = embedded_pack();
  EXPECT_EQ(pack.model, "tessary");
  EXPECT_EQ(pack.distribution, "tessary-zeplor");
  EXPECT_EQ(pack.version, "1.0.3");
  // Asserted rather than expected, so that the lookup of "number" below is not tried on a pack
  // with no kinds at all.
  ASSERT_EQ(pack.kinds.size(), 1u);
  const qo::QuantityKind& number = pack.kinds.at("number");
  EXPECT_EQ(number.unit, "1");
  EXPECT_EQ(number.dim, qo::DimVector{});
  EXPECT_FALSE(number.difference);
  EXPECT_TRUE(pack.relations.empty());
  EXPECT_TRUE(pack.labels.empty());
  // The seven tables of the relation reader are empty; beside them the
  // model lists the wordings it does not compute, for every reader.
  ASSERT_TRUE(pack.terms.is_object());
  // A table may be written as an array or as an object, so both its items and its members must be
  // empty.
  for (const char* name : {"context", "implied", "kind_tags", "refine", "role_default_tags", "sign", "unsupported"}) {
    const qo::Json* table = pack.terms.find(name);
    ASSERT_NE(table, nullptr) << name;
    EXPECT_TRUE(table->items().empty() && table->members().empty()) << name;
  }
  const qo::Json* meaning_changes = pack.terms.find("meaning_changes");
  ASSERT_NE(meaning_changes, nullptr);
  EXPECT_TRUE(meaning_changes->is_array() && !meaning_changes->items().empty());
  // The seven empty tables and meaning_changes make eight; a table added under another name fails
  // here.
  EXPECT_EQ(pack.terms.members().size(), 8u);
}

// The totals are exact, so adding or removing a capability, input or condition means updating them
// in the same edit. They also fit together: the input types add up to 309, and 68 native
// capabilities out of 100 leave 32 answered from formulas.
TEST(PackData, ProceduresMeetTheirTotals) {
  const qo::Pack& pack = embedded_pack();
  std::map<std::string, int> types;
  std::set<std::string> kinds;
  std::set<std::string> keys;
  int natives = 0, inputs = 0, optional = 0, outputs = 0, conditions = 0, equations = 0;
  for (const auto& procedure : pack.procedures) {
    keys.insert(procedure.key);
    // The flag counts as one when true; the count of optional inputs below works the same way.
    natives += procedure.native;
    for (const auto& input : procedure.inputs) {
      ++inputs;
      ++types[input.type];
      kinds.insert(input.kind);
      optional += !input.required;
    }
    outputs += static_cast<int>(procedure.outputs.size());
    conditions += static_cast<int>(procedure.conditions.size());
    equations += static_cast<int>(procedure.equations.size());
  }
  EXPECT_EQ(pack.procedures.size(), 100u);
  // A repeated key would be stored once in the set, giving 99 here while the procedure count above
  // still reads 100.
  EXPECT_EQ(keys.size(), 100u) << "keys must be unique";
  EXPECT_EQ(natives, 68);
  EXPECT_EQ(inputs, 309);
  const std::map<std::string, int> expected_types = {{"number", 266}, {"integer", 15}, {"choice", 14}, {"text", 6},
                                                     {"vector", 6},   {"boolean", 1},  {"matrix", 1}};
  // Compares whole maps, so an input type that is not listed fails even if the other counts still
  // match.
  EXPECT_EQ(types, expected_types);
  EXPECT_EQ(kinds, (std::set<std::string>{"number", "integer", "text"}));
  EXPECT_EQ(optional, 13);
  EXPECT_EQ(outputs, 253);
  EXPECT_EQ(conditions, 36);
  EXPECT_EQ(equations, 70);
}

// The expected counts add up to 337 documented questions. An outcome outside these five adds an
// entry to the map and fails the comparison too.
TEST(PackData, DocumentedQuestionsMeetTheirTotals) {
  std::map<std::string, int> outcomes;
  for (const auto& form : embedded_pack().forms) ++outcomes[text_member(form, "outcome")];
  const std::map<std::string, int> expected = {
      {"SOLVED", 265}, {"INVALID_INPUT", 61}, {"UNRECOGNIZED_FORMAT", 4}, {"NEEDS_INPUT", 4}, {"OUT_OF_SCOPE", 3}};
  EXPECT_EQ(outcomes, expected);
}

// An output has a formula exactly when its procedure is not native, and a native procedure carries
// no conditions or equations. The tests below depend on this split when they skip native
// procedures.
TEST(PackData, NativeAndFormulaOutputsAreKeptApart) {
  for (const auto& procedure : embedded_pack().procedures) {
    for (const auto& output : procedure.outputs) {
      EXPECT_EQ(output.expr.has_value(), !procedure.native) << procedure.key << " " << output.symbol;
    }
    if (procedure.native) {
      EXPECT_TRUE(procedure.conditions.empty() && procedure.equations.empty()) << procedure.key;
    }
    EXPECT_TRUE(std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                            [&](const qo::OutputSpec& output) { return output.symbol == procedure.primary; }))
        << procedure.key << " has no primary output " << procedure.primary;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The closing quote after the key keeps a key from matching a longer one that begins with it.
    EXPECT_EQ(procedure.structured_example.rfind("solve('" + procedure.key + "'", 0), 0u) << procedure.key;
  }
}

TEST(PackData, FormulaTreesUseOnlyPlainNodes) {
  auto pack = qo::json_parse(QO_RESOURCE(tessary_pack));
  ASSERT_TRUE(pack.has_value());
  for (const qo::Json& procedure : pack->find("procedures")->items()) {
    const std::string key = text_member(procedure, "key");
    // Holds pointers into the parsed document, which lives until the end of the test.
    std::vector<const qo::Json*> trees;
    for (const qo::Json& output : procedure.find("outputs")->items())
      if (const qo::Json* expr = output.find("expr"); expr && !expr->is_null()) trees.push_back(expr);
    // Unlike an output's expression, which may be absent or null, these trees are required: a
    // missing one is stored as a null pointer and stops the test at the assertion below.
    for (const qo::Json& condition : procedure.find("conditions")->items()) trees.push_back(condition.find("diff"));
    for (const qo::Json& equation : procedure.find("equations")->items()) {
      trees.push_back(equation.find("lhs"));
      trees.push_back(equation.find("rhs"));
    }
    for (const qo::Json* tree : trees) {
      ASSERT_NE(tree, nullptr) << key;
      EXPECT_TRUE(is_plain_node(*tree)) << key << " " << qo::json_write(*tree);
    }
  }
}

// Checks names in both directions: each given input must be declared, and each required input must
// be given. An optional input may therefore be left out. Values are not looked at here.
TEST(PackData, SolvedFormsGiveEveryRequiredInputAndNoOther) {
  const qo::Pack& pack = embedded_pack();
  for (const auto& form : pack.forms) {
    // A question that is not solved must name neither a capability nor inputs, since there is
    // nothing to run for it.
    if (text_member(form, "outcome") != "SOLVED") {
      EXPECT_EQ(form.find("key"), nullptr) << text_member(form, "q");
      EXPECT_EQ(form.find("inputs"), nullptr) << text_member(form, "q");
      continue;
    }
    const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, text_member(form, "key"));
    ASSERT_NE(procedure, nullptr) << text_member(form, "q");
    // The form's own inputs and those of its check questions go through the same checks; a missing
    // object becomes a null pointer, which the assertion in the loop catches.
    std::vector<const qo::Json*> given = {form.find("inputs")};
    if (const qo::Json* checks = form.find("checks"))
      for (const auto& check : checks->items()) given.push_back(check.find("inputs"));
    for (const qo::Json* inputs : given) {
      ASSERT_TRUE(inputs && inputs->is_object()) << text_member(form, "q");
      for (const auto& [name, value] : inputs->members()) {
        EXPECT_TRUE(std::any_of(procedure->inputs.begin(), procedure->inputs.end(),
                                [&](const qo::InputSpec& spec) { return spec.symbol == name; }))
            << text_member(form, "q") << ": " << name;
      }
      for (const auto& spec : procedure->inputs) {
        if (spec.required) {
          EXPECT_NE(inputs->find(spec.symbol), nullptr) << text_member(form, "q") << ": " << spec.symbol;
        }
      }
    }
  }
}

// Each run of a formula capability recomputes its outputs against its
// equations, so a formula or an equation written wrong cannot solve.
TEST(PackData, FormulaCapabilitiesSolveTheirWorkedExamples) {
  for (const auto& procedure : embedded_pack().procedures) {
    if (procedure.native) continue;
    EXPECT_EQ(run_result(procedure.key, example_arguments(procedure.structured_example)), "SOLVED") << procedure.key;
  }
}

TEST(PackData, FormulaCapabilitiesSolveTheirDocumentedQuestions) {
  const qo::Pack& pack = embedded_pack();
  for (const auto& form : pack.forms) {
    const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, text_member(form, "key"));
    // Passes over questions that lead to no capability as well as those answered natively, so only
    // formula capabilities are run here.
    if (!procedure || procedure->native) continue;
    EXPECT_EQ(run_result(procedure->key, form_inputs(*form.find("inputs"))), "SOLVED") << text_member(form, "q");
    for (const auto& check : form.find("checks")->items()) {
      EXPECT_EQ(run_result(procedure->key, form_inputs(*check.find("inputs"))), "SOLVED") << text_member(check, "q");
    }
  }
}

// Answers the runner's own description promises for formula capabilities, and
// inputs whose refusal their documented questions rely on.
TEST(PackData, FormulaCapabilitiesKeepTheirStatedAnswersAndRefusals) {
  // The result is the full string from run_result, so rewording a capability's name or a condition
  // in the pack also means changing the rows that quote it.
  struct Case {
    std::string key;
    std::string request_inputs;  // a JSON object
    std::string result;
  };
  // The numbers are picked to hit one rule each. For the circle, 2^2 + 4^2 - 4*10 = -20 is not
  // positive; for the matrix, 2*2 - 4*1 = 0. With n = 2.5 the condition n >= 1 would hold, so the
  // refusal comes from the whole number rule instead.
  const std::vector<Case> cases = {
      {"linear_equation_root", R"({"a": 2, "b": -4, "c": 6})", "SOLVED"},
      {"linear_equation_root", R"({"a": 0, "b": -4, "c": 6})",
       "INVALID_INPUT Root of a linear equation: the condition a != 0 does not hold for these inputs."},
      {"arithmetic_sequence", R"({"a1": 3, "d": 4, "n": 2.5})",
       "INVALID_INPUT Term and partial sum of an arithmetic sequence: n must be a whole number."},
      {"arithmetic_sequence", R"({"a1": 3, "d": 4, "n": 0})",
       "INVALID_INPUT Term and partial sum of an arithmetic sequence: the condition n >= 1 does not hold for these "
       "inputs."},
      {"doubling_time", R"({})",
       "NEEDS_INPUT doubling_time needs k (continuous growth constant per unit time). Example: "
       "solve('doubling_time', k=0.5)."},
      {"doubling_time", R"({"k": -0.3})",
       "INVALID_INPUT Doubling time of continuous exponential growth: the condition k > 0 does not hold for these "
       "inputs."},
      {"circle_from_general_form", R"({"D": 2, "E": 4, "F": 10})",
       "INVALID_INPUT Centre and radius of a circle from its general equation: the condition D^2 + E^2 - 4F > 0 does "
       "not hold for these inputs."},
      {"geometric_sequence", R"({"a1": 4, "r": 1, "n": 6})",
       "INVALID_INPUT Term and partial sum of a geometric sequence: the condition r != 1 does not hold for these "
       "inputs."},
      {"exponential_equation", R"({"a": 1, "b": 2, "c": -8})",
       "INVALID_INPUT Exponential equation a·b^x = c: the condition c/a > 0 does not hold for these inputs."},
      {"matrix_2x2_inverse", R"({"a": 2, "b": 4, "c": 1, "d": 2})",
       "INVALID_INPUT Inverse of a 2×2 matrix: the condition a d - b c != 0 does not hold for these inputs."},
      {"compound_interest", R"({"P": 1000, "r": 0.05, "n": 1, "t": -3})",
       "INVALID_INPUT Compound interest: the condition t >= 0 does not hold for these inputs."},
  };
  for (const auto& c : cases) {
    auto inputs = qo::json_parse(c.request_inputs);
    ASSERT_TRUE(inputs.has_value()) << c.request_inputs;
    EXPECT_EQ(run_result(c.key, form_inputs(*inputs)), c.result) << c.key << " " << c.request_inputs;
  }
}

// Each condition, reached from the worked example by changing one or two
// inputs so that every earlier condition still holds, must be the one that
// refuses: a condition tree written wrong (a sign, a missing term) either
// lets the input through or blames another condition.
TEST(PackData, EveryConditionRefusesAnInputThatBreaksIt) {
  struct Case {
    std::string key;
    std::string changed_inputs;  // a JSON object laid over the worked example
    std::string condition;
  };
  // The rows lean on the worked examples' other values, so editing an example can make a row miss
  // its condition. With r = -5, for instance, 1 + r/n is zero or less only while the example's n
  // is at most 5, and a2 = 4, b2 = 6 gives a zero determinant only while a1 and b1 stand as 2 to
  // 3.
  const std::vector<Case> cases = {
      {"circle_from_general_form", R"({"F": 25})", "D^2 + E^2 - 4F > 0"},
      {"compound_interest", R"({"P": 0})", "P > 0"},
      {"compound_interest", R"({"n": -4})", "n > 0"},
      {"compound_interest", R"({"t": -1})", "t >= 0"},
      {"compound_interest", R"({"r": -5})", "1 + r/n > 0"},
      {"doubling_time", R"({"k": 0})", "k > 0"},
      {"exponential_equation", R"({"a": 0})", "a != 0"},
      {"exponential_equation", R"({"b": -2})", "b > 0"},
      {"exponential_equation", R"({"b": 1})", "b != 1"},
      {"exponential_equation", R"({"c": -96})", "c/a > 0"},
      {"factor_monic_quadratic", R"({"c": 7})", "b^2 - 4c >= 0"},
      {"average_rate_of_change_definition", R"({"b": 2})", "b != a"},
      {"linear_inequality", R"({"a": 0})", "a != 0"},
      {"abs_value_inequality_upper_bound", R"({"k": 0})", "k > 0"},
      {"abs_value_inequality_lower_bound", R"({"k": -1})", "k > 0"},
      {"linear_equation_root", R"({"a": 0})", "a != 0"},
      {"average_rate_of_change_linear", R"({"x2": 1})", "x2 != x1"},
      {"line_through_two_points", R"({"x2": 1})", "x2 != x1"},
      {"perpendicular_lines_slope_product", R"({"m1": 0})", "m1 != 0"},
      {"convert_to_slope_intercept", R"({"B": 0})", "B != 0"},
      {"logarithmic_equation", R"({"b": -2})", "b > 0"},
      {"logarithmic_equation", R"({"b": 1})", "b != 1"},
      {"matrix_2x2_inverse", R"({"d": 3.5})", "a d - b c != 0"},
      {"absolute_value_equation", R"({"a": 0})", "a != 0"},
      {"absolute_value_equation", R"({"c": -1})", "c >= 0"},
      {"vertex_form", R"({"a": 0})", "a != 0"},
      {"rational_function_asymptotes", R"({"c": 0})", "c != 0"},
      {"rational_function_asymptotes", R"({"d": 7.5})", "a d - b c != 0"},
      {"perimeter_of_rectangle", R"({"l": 0})", "l > 0"},
      {"perimeter_of_rectangle", R"({"w": -1})", "w > 0"},
      {"geometric_sequence", R"({"n": 0})", "n >= 1"},
      {"geometric_sequence", R"({"a1": 0})", "a1 != 0"},
      {"geometric_sequence", R"({"r": 0})", "r != 0"},
      {"geometric_sequence", R"({"r": 1})", "r != 1"},
      {"arithmetic_sequence", R"({"n": 0})", "n >= 1"},
      {"linear_system_2x2", R"({"a2": 4, "b2": 6})", "a1 b2 - a2 b1 != 0"},
  };
  // Collects each capability and condition pair that has a row, for the reverse check at the end.
  std::set<std::pair<std::string, std::string>> covered;
  for (const auto& c : cases) {
    const qo::Procedure* procedure = qo::pack_find_procedure(embedded_pack().procedures, c.key);
    ASSERT_NE(procedure, nullptr) << c.key;
    auto changed = qo::json_parse(c.changed_inputs);
    ASSERT_TRUE(changed.has_value()) << c.changed_inputs;
    std::vector<qo::NamedInput> inputs = example_arguments(procedure->structured_example);
    // The changed values are appended after the example's own, so a name can occur twice. The
    // expected refusals depend on the run taking the later entry; with the earlier one the example
    // would simply solve.
    for (const auto& [name, value] : changed->members()) inputs.push_back({name, qo::json_to_input(value)});
    EXPECT_EQ(run_result(c.key, inputs), "INVALID_INPUT " + procedure->name + ": the condition " + c.condition +
                                             " does not hold for these inputs.")
        << c.key << " " << c.changed_inputs;
    covered.insert({c.key, c.condition});
  }
  // Works from the pack back to the table: a condition added to the pack without a row above fails
  // here, as does one whose text was changed on one side only.
  for (const auto& procedure : embedded_pack().procedures) {
    for (const auto& condition : procedure.conditions) {
      EXPECT_TRUE(covered.contains({procedure.key, condition.text})) << procedure.key << ": " << condition.text;
    }
  }
}

TEST(PackData, FormulaCapabilitiesGiveTheStatedValues) {
  struct Case {
    std::string key;
    std::string request_inputs;
    double value;  // of the primary output
  };
  // Each value can be worked out by hand: 2x - 4 = 6 gives 5, ln 2 / 0.5 gives 1.386..., 3 + 9*4
  // gives 39 and 3*2^5 gives 96. The circle's squared radius is 2^2 + 1^2 + 20 = 25, so its radius
  // is 5, and x = 2, y = 3 solves the system.
  const std::vector<Case> cases = {
      {"linear_equation_root", R"({"a": 2, "b": -4, "c": 6})", 5.0},
      {"doubling_time", R"({"k": "1/2"})", 1.3862943611198906},
      {"arithmetic_sequence", R"({"a1": 3, "d": 4, "n": 10})", 39.0},
      {"geometric_sequence", R"({"a1": 3, "r": 2, "n": 6})", 96.0},
      {"circle_from_general_form", R"({"D": -4, "E": 2, "F": -20})", 5.0},
      {"linear_system_2x2", R"({"a1": 2, "b1": 3, "c1": 13, "a2": 4, "b2": 5, "c2": 23})", 2.0},
  };
  for (const auto& c : cases) {
    auto inputs = qo::json_parse(c.request_inputs);
    ASSERT_TRUE(inputs.has_value()) << c.request_inputs;
    qo::Outcome outcome = qo::run(embedded_pack(), c.key, form_inputs(*inputs), std::nullopt);
    ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << c.key << " " << outcome.message;
    // Compared without a tolerance, so a change in how a formula is evaluated that moves even the
    // last digit shows up here.
    EXPECT_EQ(outcome.value, c.value) << c.key;
  }
  const qo::Procedure* arithmetic = qo::pack_find_procedure(embedded_pack().procedures, "arithmetic_sequence");
  ASSERT_NE(arithmetic, nullptr);
  // The third input is a plain "number" by type and whole only by its kind, so a check of the type
  // alone would not show that n = 2.5 is refused.
  const qo::InputSpec& n = arithmetic->inputs.at(2);
  EXPECT_EQ(n.symbol, "n");
  EXPECT_EQ(n.type, "number");
  EXPECT_EQ(n.kind, "integer");
}

}  // namespace
