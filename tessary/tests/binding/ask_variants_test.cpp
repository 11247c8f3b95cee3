// The documented questions of the model's pack, changed the way a student's
// question differs from them, asked of the question box. Three kinds of
// change, each generated from every documented question it applies to:
//
// - units: a stated number is written in another unit of its dimension
//   ("4 m" as "400 cm", "15 years" as "180 months") while another number of
//   that dimension keeps its unit;
// - functions: the unknown of a written equation is wrapped in a function
//   the reader does not know ("foo(x)", "log7(x)", "sinh(x)");
// - a stray value: an assignment "y = 7" of a symbol the capability does
//   not take.
//
// A variant that is answered is checked without the capability: its roots
// are put back into the question's own equation, which the engine's
// symbolic layer reads, or, for a question that writes no equation, its
// values must be those of the documented question it changes, which asks
// the same. Every other variant must be refused. No variant may be
// answered wrong; how many were answered and refused is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "binding/model.h"
#include "qo/ask/reader.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/symbolic/sympify.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;

struct Variant {
  std::string question;
  std::string original;  // the documented question it changes
  // The question's own equation, "lhs = rhs", when it writes one in x.
  std::optional<std::pair<std::string, std::string>> equation;
};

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

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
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

// ---- Equations ----

// The equation a "solve" question writes in x, as its two sides.
std::optional<std::pair<std::string, std::string>> solved_equation(const std::string& question) {
  static const std::regex solve(R"([Ss]olve (?:for x: )?([^=,;?]*x[^=,;?]*)=([^,;?]+?)(?:\.?$| for | on | over ))");
  std::smatch m;
  if (!std::regex_search(question, m, solve)) return std::nullopt;
  std::string lhs = m[1].str(), rhs = m[2].str();
  if (!qo::sympify_text(lhs) || !qo::sympify_text(rhs)) return std::nullopt;
  return std::pair{lhs, rhs};
}

// The side with its first lone x wrapped in `function`.
std::optional<std::string> wrap_x(const std::string& side, const std::string& function) {
  static const std::regex lone_x(R"((^|[^a-z])x($|[^a-z]))");
  std::smatch m;
  if (!std::regex_search(side, m, lone_x)) return std::nullopt;
  const size_t at = static_cast<size_t>(m.position(0) + m.length(1));
  return side.substr(0, at) + function + "(x)" + side.substr(at + 1);
}

// ---- Checking an answer ----

std::optional<double> node_value(const qo::SymNode& node, double x);

std::optional<double> function_value(qo::FuncKind kind, double a) {
  using qo::FuncKind;
  switch (kind) {
    case FuncKind::Sin: return std::sin(a);
    case FuncKind::Cos: return std::cos(a);
    case FuncKind::Tan: return std::tan(a);
    case FuncKind::Sinh: return std::sinh(a);
    case FuncKind::Cosh: return std::cosh(a);
    case FuncKind::Tanh: return std::tanh(a);
    case FuncKind::Exp: return std::exp(a);
    case FuncKind::Log: return std::log(a);
    case FuncKind::Abs: return std::fabs(a);
    default: return std::nullopt;
  }
}

std::optional<double> node_value(const qo::SymNode& node, double x) {
  using qo::SymKind;
  switch (node.kind()) {
    case SymKind::Number: return node.number().get_d();
    case SymKind::Pi: return std::numbers::pi;
    case SymKind::E: return std::numbers::e;
    case SymKind::Symbol:
      if (node.name() == "x") return x;
      return std::nullopt;
    case SymKind::Add:
    case SymKind::Mul: {
      double total = node.is(SymKind::Add) ? 0.0 : 1.0;
      for (const qo::SymNode& arg : node.args()) {
        std::optional<double> v = node_value(arg, x);
        if (!v) return std::nullopt;
        total = node.is(SymKind::Add) ? total + *v : total * *v;
      }
      return total;
    }
    case SymKind::Pow: {
      std::optional<double> base = node_value(node.base(), x), exponent = node_value(node.exponent(), x);
      if (!base || !exponent) return std::nullopt;
      return std::pow(*base, *exponent);
    }
    case SymKind::Func: {
      std::optional<double> a = node_value(node.arg(), x);
      return a ? function_value(node.func(), *a) : std::nullopt;
    }
    default: return std::nullopt;
  }
}

// Whether x satisfies the equation, both sides read by the symbolic layer.
bool satisfies(const std::pair<std::string, std::string>& equation, double x) {
  auto lhs = qo::sympify_text(equation.first), rhs = qo::sympify_text(equation.second);
  if (!lhs || !rhs) return false;
  std::optional<double> l = node_value(*lhs, x), r = node_value(*rhs, x);
  if (!l || !r || !std::isfinite(*l) || !std::isfinite(*r)) return false;
  return std::fabs(*l - *r) <= 1e-9 * std::max({1.0, std::fabs(*l), std::fabs(*r)});
}

// The answer's values by symbol: numbers only.
std::map<std::string, double> answer_numbers(const qo::Json& outcome) {
  std::map<std::string, double> numbers;
  const qo::Json* answer = outcome.find("answer");
  const qo::Json* values = answer ? answer->find("values") : nullptr;
  if (!values) return numbers;
  for (const qo::Json& entry : values->items()) {
    double value = 0;
    if (entry.items().size() >= 2 && entry.items()[0].is_string() && entry.items()[1].number_as_f64(value))
      numbers[entry.items()[0].text()] = value;
  }
  return numbers;
}

bool is_root_symbol(const std::string& symbol) { return std::regex_match(symbol, std::regex("x[1-4]?")); }

bool answered_right(const Variant& variant, const qo::Json& outcome) {
  const std::map<std::string, double> numbers = answer_numbers(outcome);
  if (variant.equation) {
    size_t roots = 0;
    for (const auto& [symbol, value] : numbers) {
      if (!is_root_symbol(symbol)) continue;
      ++roots;
      if (!satisfies(*variant.equation, value)) return false;
    }
    return roots > 0;
  }
  const std::map<std::string, double> documented = answer_numbers(qo::read_question(model_pack(), variant.original));
  if (documented.empty() || documented.size() != numbers.size()) return false;
  for (const auto& [symbol, value] : documented) {
    auto found = numbers.find(symbol);
    if (found == numbers.end() || std::fabs(found->second - value) > 1e-9 * std::max(1.0, std::fabs(value)))
      return false;
  }
  return true;
}

// ---- The variants ----

struct Documented {
  std::string question;
  const qo::Procedure* procedure;
};

std::vector<Documented> documented_questions() {
  const qo::Pack& pack = tessary::model_pack();
  std::vector<Documented> questions;
  for (const qo::Json& form : pack.forms) {
    if (text_member(form, "outcome") != "SOLVED") continue;
    const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, text_member(form, "key"));
    if (!procedure) continue;
    questions.push_back({text_member(form, "q"), procedure});
    if (const qo::Json* checks = form.find("checks")) {
      for (const qo::Json& check : checks->items()) questions.push_back({text_member(check, "q"), procedure});
    }
  }
  return questions;
}

bool takes_input(const qo::Procedure& procedure, std::string_view symbol) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const qo::InputSpec& input) { return input.symbol == symbol; });
}

std::string without_final_mark(std::string question) {
  while (!question.empty() && std::string_view(".?!").find(question.back()) != std::string_view::npos)
    question.pop_back();
  return question;
}

std::map<std::string, std::vector<Variant>> variants_by_kind() {
  std::map<std::string, std::vector<Variant>> kinds;
  for (const Documented& d : documented_questions()) {
    if (auto changed = units_variant(d.question)) kinds["units"].push_back({*changed, d.question, std::nullopt});
    const auto equation = solved_equation(d.question);
    if (equation) {
      for (const char* function : {"foo", "log7", "sinh"}) {
        auto lhs = wrap_x(equation->first, function);
        if (!lhs) continue;
        std::string question = d.question;
        question.replace(question.find(equation->first), equation->first.size(), *lhs);
        kinds["functions"].push_back({question, d.question, std::pair{*lhs, equation->second}});
      }
    }
    if (!takes_input(*d.procedure, "y") && d.question.find('y') == std::string::npos)
      kinds["stray value"].push_back({without_final_mark(d.question) + ", y = 7.", d.question, equation});
  }
  return kinds;
}

// The check itself: a root satisfies the equation only where both sides,
// read by the symbolic layer, agree; a function the layer does not know
// satisfies nothing.
TEST(AskVariants, AnAnswerIsCheckedByPuttingItBackIntoTheEquation) {
  EXPECT_TRUE(satisfies({"2x + 3", "11"}, 4));
  EXPECT_FALSE(satisfies({"2x + 3", "11"}, 5));
  EXPECT_TRUE(satisfies({"sinh(x)", "0"}, 0));
  EXPECT_FALSE(satisfies({"sinh(x)", "1"}, 1));
  EXPECT_FALSE(satisfies({"foo(x)", "5"}, 5));
  const std::string documented = "What is the perimeter of a rectangle with length 8 and width 5?";
  Variant changed{"What is the perimeter of a rectangle with length 8 m and width 500 cm?", documented, std::nullopt};
  EXPECT_TRUE(answered_right(changed, qo::read_question(model_pack(), documented)));
  EXPECT_FALSE(answered_right(
      changed, qo::read_question(model_pack(), "What is the perimeter of a rectangle with length 8 and width 500?")));
}

TEST(AskVariants, NoChangedDocumentedQuestionIsAnsweredWrong) {
  std::printf("%-12s %9s %9s %8s %6s\n", "change", "variants", "answered", "refused", "wrong");
  for (const auto& [kind, variants] : variants_by_kind()) {
    EXPECT_GE(variants.size(), 10u) << kind;
    size_t answered = 0, refused = 0, wrong = 0;
    for (const Variant& variant : variants) {
      const qo::Json outcome = qo::read_question(model_pack(), variant.question);
      if (text_member(outcome, "outcome") != "SOLVED") {
        ++refused;
        continue;
      }
      if (answered_right(variant, outcome)) {
        ++answered;
        continue;
      }
      ++wrong;
      ADD_FAILURE() << kind << ": " << variant.question << "\n    gave " << qo::json_write(outcome);
    }
    std::printf("%-12s %9zu %9zu %8zu %6zu\n", kind.c_str(), variants.size(), answered, refused, wrong);
  }
}

}  // namespace
