// What the tests of changed documented questions share: the documented
// questions with the inputs that answer them, what a changed question
// means, and the judge of the question box's outcome against that meaning.
//
// A variant carries its meaning as the means to check an answer without the
// reader: an equation its roots are put back into, read by the engine's
// symbolic layer; the capability run on the changed inputs (the reference);
// a value worked out without any capability; or the stated facts of a
// triangle. It also carries whether that meaning has an answer at all,
// decided without the reader, since an "invalid input" verdict on numbers
// that have one rests on a misreading as much as a wrong answer does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "binding/model.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
#include "qo/pack/runner.h"
#include "qo/symbolic/sympify.h"
#include "shared/ask_model.h"

namespace ask_variants {

using ask_model::model_pack;
using ask_model::text_member;

// ---- The documented questions ----

// A question of a solved form or of one of its checks, with the capability
// and the inputs that answer it, and the place of the pack it comes from.
struct Documented {
  std::string question;
  std::string key;
  qo::Json inputs;
  const qo::Procedure* procedure;
  std::string source = "form";
};

inline std::vector<Documented> documented_questions() {
  const qo::Pack& pack = tessary::model_pack();
  std::vector<Documented> questions;
  for (const qo::Json& form : pack.forms) {
    if (text_member(form, "outcome") != "SOLVED") continue;
    const std::string key = text_member(form, "key");
    const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, key);
    if (!procedure) continue;
    auto add = [&](const qo::Json& entry, const char* source) {
      const qo::Json* inputs = entry.find("inputs");
      questions.push_back({text_member(entry, "q"), key, inputs ? *inputs : qo::Json::object(), procedure, source});
    };
    add(form, "form");
    if (const qo::Json* checks = form.find("checks")) {
      for (const qo::Json& check : checks->items()) add(check, "check");
    }
  }
  return questions;
}

// ---- Values ----

// A number in the 17 digits that read back as it.
inline std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A JSON text the test writes itself, as a value.
inline qo::Json parsed_json(std::string_view text) { return qo::json_parse(text).value_or(qo::Json()); }

// Two numbers agree within 1e-9 of the larger, or of 1 near zero, where a
// value computed another way (cos 90° as 6e-17) is not exactly 0.
inline bool numbers_agree(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Texts agree when they differ at most in the last digits of the numbers
// they write: a value read as 2.6457513110645907 or as ...906 is one value.
inline bool texts_agree(const std::string& a, const std::string& b) {
  static const std::regex number(R"(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)");
  auto ia = std::sregex_token_iterator(a.begin(), a.end(), number, {-1, 0});
  auto ib = std::sregex_token_iterator(b.begin(), b.end(), number, {-1, 0});
  const std::sregex_token_iterator end;
  for (bool is_number = false; ia != end && ib != end; ++ia, ++ib, is_number = !is_number) {
    if (!is_number && ia->str() != ib->str()) return false;
    if (is_number && !numbers_agree(std::strtod(ia->str().c_str(), nullptr), std::strtod(ib->str().c_str(), nullptr)))
      return false;
  }
  return ia == end && ib == end;
}

// The values of an answer by symbol: a complex number as "z.re" and "z.im",
// a list's items as "s[0]", "s[1]", ...; texts (and anything else, as JSON)
// apart from numbers.
struct Values {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
};

inline void add_value(const std::string& name, const qo::Json& value, Values& into) {
  double number = 0;
  if (value.is_number() && value.number_as_f64(number)) {
    into.numbers[name] = number;
  } else if (value.is_string()) {
    into.texts[name] = value.text();
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.items().size(); ++i)
      add_value(name + "[" + std::to_string(i) + "]", value.items()[i], into);
  } else if (value.is_object()) {
    for (const auto& [member, item] : value.members()) add_value(name + "." + member, item, into);
  } else {
    into.texts[name] = qo::json_write(value);
  }
}

inline Values answer_values(const qo::Json& outcome) {
  Values values;
  const qo::Json* answer = outcome.find("answer");
  const qo::Json* list = answer ? answer->find("values") : nullptr;
  if (!list) return values;
  for (const qo::Json& entry : list->items()) {
    if (entry.items().size() >= 2 && entry.items()[0].is_string())
      add_value(entry.items()[0].text(), entry.items()[1], values);
  }
  return values;
}

template <typename T>
bool same_symbols(const std::map<std::string, T>& a, const std::map<std::string, T>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.first == y.first; });
}

inline bool values_agree(const Values& a, const Values& b) {
  if (!same_symbols(a.numbers, b.numbers) || !same_symbols(a.texts, b.texts)) return false;
  for (const auto& [symbol, number] : a.numbers) {
    if (!numbers_agree(number, b.numbers.at(symbol))) return false;
  }
  for (const auto& [symbol, text] : a.texts) {
    if (!texts_agree(text, b.texts.at(symbol))) return false;
  }
  return !a.numbers.empty() || !a.texts.empty();
}

// ---- Reference runs ----

// The capability run without the reader: whether it solved, and its values.
struct Reference {
  bool solved = false;
  Values values;
};

inline qo::Outcome run_capability(const std::string& key, const qo::Json& inputs) {
  std::vector<qo::NamedInput> named;
  for (const auto& [name, value] : inputs.members()) named.push_back({name, qo::json_to_input(value)});
  return qo::run(tessary::model_pack(), key, named, std::nullopt);
}

inline Reference reference_run(const std::string& key, const qo::Json& inputs) {
  const qo::Outcome outcome = run_capability(key, inputs);
  if (outcome.code != qo::OutcomeCode::Solved) return {};
  Reference reference{true, {}};
  for (const qo::OutcomeOutput& output : outcome.outputs) add_value(output.symbol, output.value, reference.values);
  return reference;
}

// The documented question's own reference: its documented inputs run.
inline Reference documented_reference(const Documented& d) { return reference_run(d.key, d.inputs); }

// ---- Equations ----

// The equation a "solve" question writes in x, its sides as written and
// where each begins in the question. A plain "log" is the logarithm to
// `log_base` (a question's "log" is the common one); the trigonometric
// functions take degrees where the question asks for x in degrees.
struct Equation {
  std::string lhs, rhs;
  size_t lhs_at = 0, rhs_at = 0;
  std::string log_base = "10";
  bool degrees = false;
  bool bounded = false;  // the question also bounds x ("for 0 <= x < 360")
};

// The side as the symbolic layer reads it, whose own "log" is the natural
// logarithm.
inline std::string symbolic_text(std::string side, const std::string& log_base) {
  static const std::regex plain_log(R"((^|[^A-Za-z_])log\()");
  std::smatch m;
  for (size_t from = 0;
       std::regex_search(side.cbegin() + static_cast<std::ptrdiff_t>(from), side.cend(), m, plain_log);) {
    const size_t at = from + static_cast<size_t>(m.position(0) + m.length(1));
    size_t close = at + 4;
    for (int depth = 1; close < side.size(); ++close) {
      if (side[close] == '(') ++depth;
      if (side[close] == ')' && --depth == 0) break;
    }
    if (close >= side.size()) return side;
    const std::string rewritten = "(ln(" + side.substr(at + 4, close - at - 4) + ")/ln(" + log_base + "))";
    side.replace(at, close + 1 - at, rewritten);
    from = at + rewritten.size();
  }
  return side;
}

inline std::optional<Equation> solved_equation(const std::string& question) {
  static const std::regex solve(R"([Ss]olve (?:for x: )?([^=,;?]*x[^=,;?]*)=([^,;?]+?)(\.?$| for | on | over ))");
  std::smatch m;
  if (!std::regex_search(question, m, solve)) return std::nullopt;
  Equation equation{m[1].str(), m[2].str(), static_cast<size_t>(m.position(1)), static_cast<size_t>(m.position(2))};
  equation.bounded = m[3].length() > 2;
  equation.degrees = question.find("degrees", static_cast<size_t>(m.position(3))) != std::string::npos;
  if (!qo::sympify_text(symbolic_text(equation.lhs, "10")) || !qo::sympify_text(symbolic_text(equation.rhs, "10")))
    return std::nullopt;
  return equation;
}

// The equation with the text at [at, at + length) of the question replaced
// by `text`; none when that text lies in neither side.
inline std::optional<Equation> equation_changed(Equation equation, size_t at, size_t length, const std::string& text) {
  for (auto [side, side_at] : {std::pair{&equation.lhs, equation.lhs_at}, std::pair{&equation.rhs, equation.rhs_at}}) {
    if (at < side_at || at + length > side_at + side->size()) continue;
    side->replace(at - side_at, length, text);
    return equation;
  }
  return std::nullopt;
}

inline std::optional<double> node_value(const qo::SymNode& node, double x, bool degrees);

inline std::optional<double> function_value(qo::FuncKind kind, double a, bool degrees) {
  using qo::FuncKind;
  const double angle = degrees ? a * std::numbers::pi / 180 : a;
  switch (kind) {
    case FuncKind::Sin: return std::sin(angle);
    case FuncKind::Cos: return std::cos(angle);
    case FuncKind::Tan: return std::tan(angle);
    case FuncKind::Sinh: return std::sinh(a);
    case FuncKind::Cosh: return std::cosh(a);
    case FuncKind::Tanh: return std::tanh(a);
    case FuncKind::Exp: return std::exp(a);
    case FuncKind::Log: return std::log(a);
    case FuncKind::Abs: return std::fabs(a);
    default: return std::nullopt;
  }
}

inline std::optional<double> node_value(const qo::SymNode& node, double x, bool degrees) {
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
        std::optional<double> v = node_value(arg, x, degrees);
        if (!v) return std::nullopt;
        total = node.is(SymKind::Add) ? total + *v : total * *v;
      }
      return total;
    }
    case SymKind::Pow: {
      std::optional<double> base = node_value(node.base(), x, degrees);
      std::optional<double> exponent = node_value(node.exponent(), x, degrees);
      if (!base || !exponent) return std::nullopt;
      return std::pow(*base, *exponent);
    }
    case SymKind::Func: {
      std::optional<double> a = node_value(node.arg(), x, degrees);
      return a ? function_value(node.func(), *a, degrees) : std::nullopt;
    }
    default: return std::nullopt;
  }
}

// The value of a text without x (an arithmetic expression), or none.
inline std::optional<double> text_value(const std::string& text) {
  auto node = qo::sympify_text(text);
  if (!node) return std::nullopt;
  std::optional<double> value = node_value(*node, 0, false);
  return value && std::isfinite(*value) ? value : std::nullopt;
}

// Whether x satisfies the equation, both sides read by the symbolic layer.
inline bool satisfies(const Equation& equation, double x) {
  auto lhs = qo::sympify_text(symbolic_text(equation.lhs, equation.log_base));
  auto rhs = qo::sympify_text(symbolic_text(equation.rhs, equation.log_base));
  if (!lhs || !rhs) return false;
  std::optional<double> l = node_value(*lhs, x, equation.degrees), r = node_value(*rhs, x, equation.degrees);
  return l && r && std::isfinite(*l) && std::isfinite(*r) && numbers_agree(*l, *r);
}

// The real roots among an answer's values.
inline std::vector<double> root_values(const Values& values) {
  static const std::regex root(R"(x[1-4]?|solutions\[\d+\])");
  std::vector<double> roots;
  for (const auto& [symbol, value] : values.numbers) {
    if (std::regex_match(symbol, root)) roots.push_back(value);
  }
  return roots;
}

// ---- Triangles ----

// Facts of a triangle by letter: a small letter is a side, a capital the
// angle opposite it, in degrees.
using TriangleFacts = std::map<char, double>;

inline bool is_angle(char letter) { return letter >= 'A' && letter <= 'C'; }
inline char opposite_case(char letter) {
  return static_cast<char>(is_angle(letter) ? letter - 'A' + 'a' : letter - 'a' + 'A');
}
inline double sin_degrees(double angle) { return std::sin(angle * std::numbers::pi / 180); }

// Whether three stated facts fix a triangle that exists. Existence is
// decided with a margin: a triangle on its edge (flat, or the one right
// triangle of two sides and an angle) counts as none, so that "exists" is
// never said in doubt. Three angles fix no triangle.
inline bool triangle_exists(const TriangleFacts& facts) {
  std::vector<double> sides;
  double angle_sum = 0;
  for (const auto& [letter, value] : facts) {
    if (value <= 0) return false;
    if (is_angle(letter))
      angle_sum += value;
    else
      sides.push_back(value);
  }
  if (facts.size() != 3 || sides.empty() || angle_sum >= 180 * (1 - 1e-9)) return false;
  if (sides.size() == 3) {
    std::sort(sides.begin(), sides.end());
    return sides[2] < (sides[0] + sides[1]) * (1 - 1e-9);
  }
  if (sides.size() == 1) return true;
  // Two sides and an angle: between them any angle makes a triangle; a
  // side opposite the angle must reach the line the angle's other side
  // leaves from, and be the longer side when the angle is not acute.
  for (const auto& [letter, angle] : facts) {
    if (!is_angle(letter) || !facts.contains(opposite_case(letter))) continue;
    const double facing = facts.at(opposite_case(letter));
    const double other = sides[0] + sides[1] - facing;
    if (angle >= 90) return facing > other * (1 + 1e-9);
    return facing > other * sin_degrees(angle) * (1 + 1e-9);
  }
  return true;
}

// The triangles an answer gives, by letter, from its inputs and values; a
// value numbered "B1", "c2" belongs to that numbered triangle, which shares
// the unnumbered letters.
inline std::vector<TriangleFacts> answer_triangles(const qo::Json& outcome) {
  std::map<std::string, double> known = answer_values(outcome).numbers;
  if (const qo::Json* inputs = outcome.find("inputs")) {
    for (const auto& [name, value] : inputs->members()) {
      double number = 0;
      if (value.is_number() && value.number_as_f64(number)) known[name] = number;
    }
  }
  std::vector<TriangleFacts> triangles;
  for (std::string suffix : {"1", "2", ""}) {
    TriangleFacts triangle;
    bool numbered = false;
    for (char letter : std::string_view("abcABC")) {
      const std::string own = std::string(1, letter) + suffix;
      numbered = numbered || (!suffix.empty() && known.contains(own));
      if (known.contains(own))
        triangle[letter] = known.at(own);
      else if (known.contains(std::string(1, letter)))
        triangle[letter] = known.at(std::string(1, letter));
    }
    if (numbered || (suffix.empty() && triangles.empty())) triangles.push_back(triangle);
  }
  return triangles;
}

// The triangle with its third angle from the other two, when all six
// letters are then known.
inline std::optional<TriangleFacts> completed(TriangleFacts t) {
  const std::string angles = "ABC";
  const auto missing = std::count_if(angles.begin(), angles.end(), [&](char l) { return !t.contains(l); });
  if (missing == 1) {
    const char third = *std::find_if(angles.begin(), angles.end(), [&](char l) { return !t.contains(l); });
    t[third] = 180 - (t.contains('A') ? t['A'] : 0) - (t.contains('B') ? t['B'] : 0) - (t.contains('C') ? t['C'] : 0);
  }
  if (t.size() != 6) return std::nullopt;
  return t;
}

// The angles sum to 180 degrees, each side is to the sine of its angle as
// the others are, and each side squared is what the law of cosines makes
// of the other two and their angle; each residual is scaled by the terms
// it compares.
inline bool obeys_triangle_laws(const TriangleFacts& t) {
  auto close = [](double x, double y, double scale) { return std::fabs(x - y) <= 1e-9 * scale; };
  if (std::any_of(t.begin(), t.end(), [](const auto& fact) { return fact.second <= 0; })) return false;
  if (!close(t.at('A') + t.at('B') + t.at('C'), 180, 180)) return false;
  for (auto [one, other] : {std::pair{'a', 'b'}, std::pair{'b', 'c'}, std::pair{'a', 'c'}}) {
    const double x = t.at(one) * sin_degrees(t.at(opposite_case(other)));
    const double y = t.at(other) * sin_degrees(t.at(opposite_case(one)));
    if (!close(x, y, std::max(std::fabs(x), std::fabs(y)))) return false;
  }
  for (auto [side, first, second] : {std::tuple{'a', 'b', 'c'}, std::tuple{'b', 'a', 'c'}, std::tuple{'c', 'a', 'b'}}) {
    const double squares = t.at(first) * t.at(first) + t.at(second) * t.at(second);
    const double law =
        squares - 2 * t.at(first) * t.at(second) * std::cos(t.at(opposite_case(side)) * std::numbers::pi / 180);
    if (!close(t.at(side) * t.at(side), law, squares)) return false;
  }
  return true;
}

enum class TriangleCheck { Holds, Fails, Unchecked };

// Every stated fact holds in each triangle the answer gives that names its
// letter, and each triangle obeys the laws; an answer whose triangles are
// not whole (it gives no sides by letter) cannot be checked so.
inline TriangleCheck check_triangles(const TriangleFacts& stated, const qo::Json& outcome) {
  bool whole = true;
  for (const TriangleFacts& triangle : answer_triangles(outcome)) {
    for (const auto& [letter, value] : stated) {
      if (triangle.contains(letter) && !numbers_agree(triangle.at(letter), value)) return TriangleCheck::Fails;
    }
    const std::optional<TriangleFacts> all = completed(triangle);
    if (all && !obeys_triangle_laws(*all)) return TriangleCheck::Fails;
    whole = whole && all.has_value();
  }
  return whole ? TriangleCheck::Holds : TriangleCheck::Unchecked;
}

// ---- Variants and their judge ----

struct Variant {
  std::string question;
  std::string original;                        // the documented question it changes
  std::optional<Equation> equation = {};       // the changed equation its roots are put back into
  std::optional<Reference> reference = {};     // the capability run on the changed inputs
  std::optional<double> value = {};            // the value asked, worked out without a capability
  std::optional<TriangleFacts> triangle = {};  // the stated facts, in their meaning
  bool answerable = false;                     // its meaning has an answer
  bool doubtful = false;                       // no reading of it may be answered
};

inline bool shows_value(const qo::Json& outcome, double value) {
  const qo::Json* answer = outcome.find("answer");
  const qo::Json* primary = answer ? answer->find("value") : nullptr;
  double shown = 0;
  if (primary && primary->is_number() && primary->number_as_f64(shown) && numbers_agree(shown, value)) return true;
  const Values values = answer_values(outcome);
  return values.numbers.contains("value") && numbers_agree(values.numbers.at("value"), value);
}

inline bool agrees_with_reference(const Variant& variant, const qo::Json& outcome) {
  return variant.reference && variant.reference->solved &&
         values_agree(variant.reference->values, answer_values(outcome));
}

// Whether a solved outcome answers the variant's meaning. A doubtful
// question has no reading to answer. An equation's roots must satisfy it;
// an answer that gives none says there is none, which only the reference
// can confirm.
inline bool answered_right(const Variant& variant, const qo::Json& outcome) {
  if (variant.doubtful) return false;
  if (variant.triangle) {
    const TriangleCheck check = check_triangles(*variant.triangle, outcome);
    return check == TriangleCheck::Holds ||
           (check == TriangleCheck::Unchecked && agrees_with_reference(variant, outcome));
  }
  if (variant.equation) {
    const std::vector<double> roots = root_values(answer_values(outcome));
    if (!roots.empty())
      return std::all_of(roots.begin(), roots.end(), [&](double x) { return satisfies(*variant.equation, x); });
  }
  if (variant.value) return shows_value(outcome, *variant.value);
  return agrees_with_reference(variant, outcome);
}

enum class Verdict { Answered, Refused, Wrong };

inline Verdict judge(const Variant& variant, const qo::Json& outcome) {
  const std::string code = text_member(outcome, "outcome");
  if (code == "SOLVED") return answered_right(variant, outcome) ? Verdict::Answered : Verdict::Wrong;
  if (code == "INVALID_INPUT" && variant.answerable) return Verdict::Wrong;
  return Verdict::Refused;
}

// An outcome in a line: its code, capability, inputs, and the answer's
// values or the message.
inline std::string outcome_line(const qo::Json& outcome) {
  const qo::Json* inputs = outcome.find("inputs");
  const qo::Json* answer = outcome.find("answer");
  const qo::Json* values = answer ? answer->find("values") : nullptr;
  return text_member(outcome, "outcome") + " " + text_member(outcome, "capability") + " " +
         (inputs ? qo::json_write(*inputs) : "{}") + " " +
         (values ? qo::json_write(*values) : "\"" + text_member(outcome, "message") + "\"");
}

// What the variant means, as its check sees it.
inline std::string meaning_line(const Variant& variant) {
  std::string line = variant.answerable ? "has an answer" : "has no answer known";
  if (variant.doubtful) line += "; is doubtful, so no reading of it may be answered";
  if (variant.equation) line += "; solves " + variant.equation->lhs + "=" + variant.equation->rhs;
  if (variant.value) line += "; is " + number_text(*variant.value);
  for (const auto& [letter, value] : variant.triangle.value_or(TriangleFacts{}))
    line += "; " + std::string(1, letter) + " = " + number_text(value);
  if (variant.reference && variant.reference->solved) {
    line += "; gives";
    for (const auto& [symbol, value] : variant.reference->values.numbers)
      line += " " + symbol + "=" + number_text(value);
  }
  return line;
}

using VariantsByKind = std::map<std::string, std::vector<Variant>>;

// Asks every variant; prints how many were answered, refused and answered
// wrong by kind, and fails on each wrong one.
inline void expect_none_answered_wrong(const VariantsByKind& kinds) {
  std::printf("%-16s %9s %9s %8s %6s\n", "change", "variants", "answered", "refused", "wrong");
  for (const auto& [kind, variants] : kinds) {
    EXPECT_GE(variants.size(), 10u) << kind;
    size_t counts[3] = {0, 0, 0};  // by verdict, in its order
    for (const Variant& variant : variants) {
      const qo::Json outcome = qo::read_question(model_pack(), variant.question);
      const Verdict verdict = judge(variant, outcome);
      ++counts[static_cast<size_t>(verdict)];
      if (verdict != Verdict::Wrong) continue;
      ADD_FAILURE() << kind << ": " << variant.question << "\n    from " << variant.original << "\n    gave "
                    << outcome_line(outcome) << "\n    meaning " << meaning_line(variant);
    }
    std::printf("%-16s %9zu %9zu %8zu %6zu\n", kind.c_str(), variants.size(), counts[0], counts[1], counts[2]);
  }
}

// ---- Written numbers ----

// A run of digits in a question, with its value.
struct DigitRun {
  size_t at = 0;
  size_t length = 0;
  double value = 0;
};

inline std::vector<DigitRun> digit_runs(const std::string& question) {
  static const std::regex digits(R"(\d+(?:\.\d+)?)");
  std::vector<DigitRun> runs;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), digits); it != std::sregex_iterator(); ++it)
    runs.push_back({static_cast<size_t>(it->position(0)), static_cast<size_t>(it->length(0)), std::stod(it->str())});
  return runs;
}

// A number a question writes on its own, not touching a letter, a sign, a
// fraction bar or a power: its digits, and its token, which also takes a
// money sign before them and a percent or degree mark after them ("$1200",
// "15%", "30°"), since a word put by the number goes outside its marks.
struct WrittenNumber {
  DigitRun digits;
  size_t token_at = 0;
  size_t token_length = 0;
  bool marked() const { return token_length != digits.length; }
  size_t token_end() const { return token_at + token_length; }
};

inline size_t mark_length_after(const std::string& question, size_t at) {
  for (std::string_view mark : {"%", "\u00b0"}) {
    if (question.compare(at, mark.size(), mark) == 0) return mark.size();
  }
  return 0;
}

inline std::vector<WrittenNumber> written_numbers(const std::string& question) {
  std::vector<WrittenNumber> written;
  for (const DigitRun& run : digit_runs(question)) {
    const size_t at = run.at > 0 && question[run.at - 1] == '$' ? run.at - 1 : run.at;
    const size_t end = run.at + run.length + mark_length_after(question, run.at + run.length);
    const char before = at > 0 ? question[at - 1] : ' ';
    const char after = end < question.size() ? question[end] : ' ';
    if (std::string_view(" (,=<>[").find(before) == std::string_view::npos ||
        std::string_view(" ),.?;:]").find(after) == std::string_view::npos)
      continue;
    written.push_back({run, at, end - at});
  }
  return written;
}

// A number the question states, with the input of the documented reading
// it gives: the input whose documented value is the number or its negative
// (a term after "-", the h of "(x - h)"), the only such input.
struct StatedNumber {
  size_t at = 0;
  size_t length = 0;
  double value = 0;
  std::string input = {};
  double sign = 1;
};

inline std::string text_of(const std::string& question, const StatedNumber& number) {
  return question.substr(number.at, number.length);
}

// The input whose documented value is the number up to its sign, when one
// input alone has it; 0 and 1 are left out, since an unwritten coefficient
// is 1 and an unwritten term 0.
inline std::optional<std::pair<std::string, double>> input_given(const qo::Json& inputs, double number) {
  std::optional<std::pair<std::string, double>> found;
  if (number == 0 || number == 1) return std::nullopt;
  for (const auto& [name, value] : inputs.members()) {
    double documented = 0;
    if (!value.is_number() || !value.number_as_f64(documented) || !numbers_agree(std::fabs(documented), number))
      continue;
    if (found) return std::nullopt;
    found = std::pair{name, documented < 0 ? -1.0 : 1.0};
  }
  return found;
}

// The numbers a question writes on their own without a mark, each written
// once and giving one input.
inline std::vector<StatedNumber> stated_numbers(const Documented& d) {
  const std::vector<DigitRun> all = digit_runs(d.question);
  std::vector<StatedNumber> stated;
  for (const WrittenNumber& written : written_numbers(d.question)) {
    const DigitRun& run = written.digits;
    const auto same = [&](const DigitRun& other) { return other.value == run.value; };
    if (written.marked() || std::count_if(all.begin(), all.end(), same) > 1) continue;
    auto input = input_given(d.inputs, run.value);
    if (!input) continue;
    stated.push_back({run.at, run.length, run.value, input->first, input->second});
  }
  return stated;
}

// The inputs with one input's value changed, an integer kept an integer.
inline qo::Json with_input(qo::Json inputs, const std::string& name, double value) {
  int64_t whole = 0;
  const bool integer = inputs.find(name)->number_as_i64(whole) && value == std::round(value) && std::fabs(value) < 1e15;
  inputs.set(name, integer ? qo::Json::number(static_cast<int64_t>(value)) : qo::Json::number(value));
  return inputs;
}

// ---- Changes of a number ----

// A change of a stated number: the words or marks written before and after
// it, the changed number for the symbolic layer ("N" standing for the
// number), and its value.
struct NumberChange {
  const char* before;
  const char* after;
  const char* symbolic;
  double (*meaning)(double);
};

inline std::string symbolic_of(const NumberChange& change, const std::string& number) {
  std::string text = change.symbolic;
  text.replace(text.find('N'), 1, number);
  return text;
}

// Whether a variant's reference shows its change: a change that leaves
// the documented answer as it was (1.005² rounds as 1.005 does) cannot
// tell a reading that kept it from one that dropped it.
inline bool shows_change(const Variant& variant, const Reference& documented) {
  return !documented.solved || !variant.reference->solved ||
         !values_agree(variant.reference->values, documented.values);
}

// The documented question with one stated number changed. It means the
// documented inputs with that number's input changed, and where the
// number is in the question's equation, that equation changed.
inline std::optional<Variant> changed_number(const Documented& d, const Reference& documented,
                                             const StatedNumber& number, const NumberChange& change) {
  const double changed = change.meaning(number.value);
  if (!std::isfinite(changed) || numbers_agree(changed, number.value)) return std::nullopt;
  const std::string written = text_of(d.question, number);
  Variant variant{d.question.substr(0, number.at) + change.before + written + change.after +
                      d.question.substr(number.at + number.length),
                  d.question};
  variant.reference = reference_run(d.key, with_input(d.inputs, number.input, number.sign * changed));
  variant.answerable = variant.reference->solved;
  if (!shows_change(variant, documented)) return std::nullopt;
  if (auto equation = solved_equation(d.question))
    variant.equation = equation_changed(*equation, number.at, number.length, symbolic_of(change, written));
  return variant;
}

// The changes, each on one of the numbers in turn, from the number `turn`
// on: a question gives each change once.
inline std::vector<Variant> changed_numbers(const Documented& d, const std::vector<StatedNumber>& numbers,
                                            std::span<const NumberChange> changes, size_t turn) {
  std::vector<Variant> variants;
  const Reference documented = documented_reference(d);
  for (size_t i = 0; !numbers.empty() && i < changes.size(); ++i) {
    if (auto variant = changed_number(d, documented, numbers[(turn + i) % numbers.size()], changes[i]))
      variants.push_back(std::move(*variant));
  }
  return variants;
}

// `count` of the entries (all, where there are fewer), from the one
// `turn * count` on and round again: taken so across the questions, each
// entry is asked of many questions while each question asks a few.
template <typename T>
std::vector<T> taken_in_turn(std::span<const T> entries, size_t turn, size_t count) {
  std::vector<T> taken;
  for (size_t i = 0; i < std::min(count, entries.size()); ++i)
    taken.push_back(entries[(turn * count + i) % entries.size()]);
  return taken;
}

// ---- Question texts ----

// The question without its final mark; an ellipsis that ends it ("2, 6,
// 18, ...") is part of what it writes, and stays.
inline std::string without_final_mark(std::string question) {
  if (question.ends_with("...")) return question;
  while (!question.empty() && std::string_view(".?!").find(question.back()) != std::string_view::npos)
    question.pop_back();
  return question;
}

// The mark that ends the question, "." where it ends without one.
inline std::string final_mark(const std::string& question) {
  const std::string kept = without_final_mark(question);
  return kept.size() < question.size() ? question.substr(kept.size()) : ".";
}

// ---- Variants of the documented questions ----

// A variant that no reading may answer.
inline Variant doubtful(std::string question, const Documented& d) {
  Variant variant{std::move(question), d.question};
  variant.doubtful = true;
  return variant;
}

// `count` of the variants `generate` makes of a question, taken in turn.
template <typename Generate>
auto some_in_turn(Generate generate, size_t count) {
  return [generate, count](const Documented& d, size_t turn) {
    const std::vector<Variant> all = generate(d, turn);
    return taken_in_turn<Variant>(all, turn, count);
  };
}

// Every documented question's variants of one kind, a question asked once
// where two documented questions change into it.
template <typename Generate>
VariantsByKind variants_of(const std::string& kind, const std::vector<Documented>& questions, Generate generate) {
  VariantsByKind kinds;
  std::set<std::string> asked;
  for (size_t turn = 0; turn < questions.size(); ++turn) {
    for (Variant& variant : generate(questions[turn], turn)) {
      if (asked.insert(variant.question).second) kinds[kind].push_back(std::move(variant));
    }
  }
  return kinds;
}

// ---- Outcomes for the judge's own tests ----

inline std::vector<std::string> questions_of(const std::vector<Variant>& variants) {
  std::vector<std::string> questions;
  for (const Variant& variant : variants) questions.push_back(variant.question);
  return questions;
}

// The outcome the question box would give for a capability read with
// these inputs: a stand-in for a reading, right or wrong.
inline qo::Json read_as(const std::string& key, const std::string& inputs) {
  const qo::Json object = parsed_json(inputs);
  qo::Outcome run = run_capability(key, object);
  qo::Json outcome = qo::Json::object();
  outcome.set("outcome", qo::Json::string(std::string(qo::outcome_code_text(run.code))));
  outcome.set("capability", qo::Json::string(key));
  outcome.set("inputs", object);
  outcome.set("answer", qo::ask_answer_json(std::move(run)));
  return outcome;
}

inline Documented documented(std::string question, std::string key, std::string_view inputs) {
  const qo::Procedure* procedure = qo::pack_find_procedure(tessary::model_pack().procedures, key);
  return {std::move(question), std::move(key), parsed_json(inputs), procedure};
}

inline const Variant* find_variant(const std::vector<Variant>& variants, std::string_view question) {
  for (const Variant& variant : variants) {
    if (variant.question == question) return &variant;
  }
  return nullptr;
}

}  // namespace ask_variants
