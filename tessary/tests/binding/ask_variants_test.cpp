// The documented questions of the model's pack, changed the way a student's
// question differs from them, asked of the question box. Three kinds of
// change here, each generated from every documented question it applies to
// (the kinds that change a question's meaning are in
// ask_variants_meaning_test.cpp):
//
// - units: a stated number is written in another unit of its dimension
//   ("4 m" as "400 cm", "15 years" as "180 months") while another number of
//   that dimension keeps its unit;
// - functions: the unknown of a written equation is wrapped in a function
//   the reader does not know ("foo(x)", "log7(x)", "sinh(x)");
// - a stray value: an assignment "y = 7" of a symbol the capability does
//   not take.
//
// A variant that is answered is checked without the reader (ask_variants.h):
// its roots are put back into the question's own equation, which the
// engine's symbolic layer reads, or, for a question that writes no
// equation, its values must be those of the documented inputs run, which
// ask the same. A verdict that the numbers are invalid is wrong where the
// question has an answer; every other refusal is counted. No variant may be
// answered wrong; how many were answered and refused is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "ask_variants.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace {

using namespace ask_variants;

// ---- Units ----

struct UnitChange {
  const char* unit;
  const char* dimension;
  const char* other;  // another unit of the dimension
  double factor;      // a value in `unit` is value * factor in `other`
};

const UnitChange kUnitChanges[] = {
    {"km", "length", "m", 1000},
    {"cm", "length", "mm", 10},
    {"mm", "length", "cm", 0.1},
    {"m", "length", "cm", 100},
    {"ft", "length", "in", 12},
    {"kg", "mass", "g", 1000},
    {"mg", "mass", "g", 0.001},
    {"g", "mass", "mg", 1000},
    {"years", "time", "months", 12},
    {"year", "time", "months", 12},
    {"months", "time", "weeks", 0},
    {"weeks", "time", "days", 7},
    {"days", "time", "hours", 24},
    {"day", "time", "hours", 24},
    {"hours", "time", "minutes", 60},
    {"hour", "time", "minutes", 60},
    {"minutes", "time", "seconds", 60},
    {"\u00b0", "angle", "rad", std::numbers::pi / 180},
    {"degrees", "angle", "radians", std::numbers::pi / 180},
};

const UnitChange* unit_change(const std::string& unit) {
  for (const UnitChange& c : kUnitChanges) {
    if (unit == c.unit && c.factor != 0) return &c;
  }
  return nullptr;
}

const char* dimension_of(const std::string& unit) {
  for (const UnitChange& c : kUnitChanges) {
    if (unit == c.unit || unit == c.other) return c.dimension;
  }
  return nullptr;
}

// Whether the question speaks of time other than by a number with a unit:
// a rate per a time ("3% per year", "yearly") measures time too.
bool speaks_of_time(const std::string& question) {
  static const std::regex rate(
      R"(\b(per|a|every) (year|month|week|day|hour|minute)\b|\b(annual|annually|yearly|monthly|daily|hourly)\b)");
  return std::regex_search(question, rate);
}

// The question with its first number whose unit's dimension the question
// also measures elsewhere written in another unit of that dimension; none
// when no two of its quantities share a dimension.
std::optional<std::string> units_variant(const std::string& question) {
  static const std::regex number_unit(
      R"((\d+(?:\.\d+)?) ?((?:km|cm|mm|m|ft|kg|mg|g|years?|months|weeks|days?|hours?|minutes|degrees)\b|°))");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), number_unit); it != std::sregex_iterator();
       ++it)
    found.push_back(*it);
  for (const std::smatch& m : found) {
    const UnitChange* change = unit_change(m[2].str());
    if (!change) continue;
    const size_t same_dimension =
        static_cast<size_t>(std::count_if(found.begin(), found.end(), [&](const std::smatch& other) {
          const char* dim = dimension_of(other[2].str());
          return dim && std::string_view(dim) == change->dimension;
        }));
    const bool time_rate = std::string_view(change->dimension) == "time" && speaks_of_time(question);
    if (same_dimension < 2 && !time_rate) continue;
    const std::string written = number_text(std::stod(m[1].str()) * change->factor) + " " + change->other;
    return question.substr(0, static_cast<size_t>(m.position(0))) + written +
           question.substr(static_cast<size_t>(m.position(0) + m.length(0)));
  }
  return std::nullopt;
}

// ---- Functions ----

// A function wrapped around the unknown, and the inverse that carries a root
// of the documented equation to one of the changed equation where the
// function takes every value; none for a function the reader cannot know.
struct UnknownFunction {
  const char* name;
  double (*inverse)(double);
};

const UnknownFunction kUnknownFunctions[] = {
    {"foo", nullptr},
    {"log7", nullptr},
    {"sinh", [](double value) { return std::asinh(value); }},
};

// The side with its first lone x wrapped in `function`.
std::optional<std::string> wrap_x(const std::string& side, const std::string& function) {
  static const std::regex lone_x(R"((^|[^a-z])x($|[^a-z]))");
  std::smatch m;
  if (!std::regex_search(side, m, lone_x)) return std::nullopt;
  const size_t at = static_cast<size_t>(m.position(0) + m.length(1));
  return side.substr(0, at) + function + "(x)" + side.substr(at + 1);
}

// Whether a documented root carried through the inverse satisfies the
// changed equation: a witness that it has an answer. A question that also
// bounds x may have its witness out of bounds, and is left undecided.
bool has_witness(const Equation& changed, const UnknownFunction& function, const Reference& documented) {
  if (!function.inverse || changed.bounded || !documented.solved) return false;
  const std::vector<double> roots = root_values(documented.values);
  return std::any_of(roots.begin(), roots.end(),
                     [&](double root) { return satisfies(changed, function.inverse(root)); });
}

void add_function_variants(const Documented& d, const Equation& equation, const Reference& documented,
                           std::vector<Variant>& into) {
  for (const UnknownFunction& function : kUnknownFunctions) {
    auto lhs = wrap_x(equation.lhs, function.name);
    if (!lhs) continue;
    Variant variant{d.question, d.question};
    variant.question.replace(equation.lhs_at, equation.lhs.size(), *lhs);
    variant.equation = equation;
    variant.equation->lhs = *lhs;
    variant.answerable = has_witness(*variant.equation, function, documented);
    into.push_back(std::move(variant));
  }
}

// ---- The variants ----

bool takes_input(const qo::Procedure& procedure, std::string_view symbol) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const qo::InputSpec& input) { return input.symbol == symbol; });
}

// A variant that asks what the documented question asks.
Variant same_meaning(std::string question, const Documented& d, const Reference& documented) {
  return {std::move(question), d.question, std::nullopt, documented, std::nullopt, std::nullopt, documented.solved};
}

VariantsByKind variants_by_kind() {
  VariantsByKind kinds;
  for (const Documented& d : documented_questions()) {
    const Reference documented = documented_reference(d);
    if (auto changed = units_variant(d.question)) kinds["units"].push_back(same_meaning(*changed, d, documented));
    const std::optional<Equation> equation = solved_equation(d.question);
    if (equation) add_function_variants(d, *equation, documented, kinds["functions"]);
    if (takes_input(*d.procedure, "y") || d.question.find('y') != std::string::npos) continue;
    Variant stray = same_meaning(without_final_mark(d.question) + ", y = 7.", d, documented);
    stray.equation = equation;
    kinds["stray value"].push_back(std::move(stray));
  }
  return kinds;
}

// The check itself: a root satisfies the equation only where both sides,
// read by the symbolic layer, agree (a question's "log" being the common
// logarithm, its angles in degrees where it says so); a function the layer
// does not know satisfies nothing.
TEST(AskVariants, AnAnswerIsCheckedByPuttingItBackIntoTheEquation) {
  EXPECT_TRUE(satisfies({"2x + 3", "11"}, 4));
  EXPECT_FALSE(satisfies({"2x + 3", "11"}, 5));
  EXPECT_TRUE(satisfies({"sinh(x)", "0"}, 0));
  EXPECT_FALSE(satisfies({"sinh(x)", "1"}, 1));
  EXPECT_FALSE(satisfies({"foo(x)", "5"}, 5));
  EXPECT_TRUE(satisfies({"log(5x) ", " 2"}, 20));
  EXPECT_FALSE(satisfies({"log(5x) ", " 2"}, std::exp(2.0) / 5));
  Equation degrees{"2cos(x) ", " 1"};
  degrees.degrees = true;
  EXPECT_TRUE(satisfies(degrees, 60));
  EXPECT_FALSE(satisfies(degrees, std::numbers::pi / 3));
}

// Without an equation an answer must give the values of the documented
// inputs run; a verdict that the numbers are invalid is wrong where they
// have an answer. Wrapped in sinh, an equation has one where a documented
// root carried through asinh satisfies it; wrapped in foo, none is known.
TEST(AskVariants, AnAnswerIsCheckedAgainstTheDocumentedRun) {
  const std::string documented = "What is the perimeter of a rectangle with length 8 and width 5?";
  Variant changed{"What is the perimeter of a rectangle with length 8 m and width 500 cm?", documented};
  changed.reference = reference_run("perimeter_of_rectangle", parsed_json(R"({"l": 8, "w": 5})"));
  changed.answerable = changed.reference->solved;
  EXPECT_EQ(judge(changed, qo::read_question(model_pack(), documented)), Verdict::Answered);
  EXPECT_EQ(judge(changed,
                  qo::read_question(model_pack(), "What is the perimeter of a rectangle with length 8 and width 500?")),
            Verdict::Wrong);
  const qo::Json invalid =
      qo::read_question(model_pack(), "Find the perimeter of a rectangle whose length is 6 and whose width is -2.");
  ASSERT_EQ(text_member(invalid, "outcome"), "INVALID_INPUT");
  EXPECT_EQ(judge(changed, invalid), Verdict::Wrong);
  changed.answerable = false;
  EXPECT_EQ(judge(changed, invalid), Verdict::Refused);

  const Documented linear{"Solve 2x - 4 = 6.", "linear_equation_root", parsed_json(R"({"a": 2, "b": -4, "c": 6})"),
                          nullptr};
  std::vector<Variant> wrapped;
  add_function_variants(linear, *solved_equation(linear.question), documented_reference(linear), wrapped);
  ASSERT_EQ(wrapped.size(), 3u);
  EXPECT_EQ(wrapped[0].question, "Solve 2foo(x) - 4 = 6.");
  EXPECT_FALSE(wrapped[0].answerable);
  EXPECT_EQ(wrapped[2].question, "Solve 2sinh(x) - 4 = 6.");
  EXPECT_TRUE(wrapped[2].answerable);
}

TEST(AskVariants, NoChangedDocumentedQuestionIsAnsweredWrong) { expect_none_answered_wrong(variants_by_kind()); }

}  // namespace
