// The formula reader: a recursive-descent parser with operator precedence
// that evaluates while it parses, over the tokens of formulatext.
//
// Every operator is applied as soon as both operands are read, with the
// runtime's operators, so Fraction operands stay exact, a Float operand
// carries a double along, and each step counts against the work limit.
// The size guard after each operator and power is what keeps exact
// arithmetic affordable; the nesting bound keeps the recursion off the
// end of the stack whatever the text.
#include "helpers/formula.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/formulatext.h"
#include "helpers/helpers.h"
#include "qo/base/num.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/re.h"
#include "qo/base/text.h"

namespace tessary {

namespace {

constexpr std::array<std::string_view, 3> function_names = {"sqrt", "abs", "ln"};
constexpr long exponent_bound = 64;
// Far above what a typed formula nests, far below what the stack holds.
constexpr int nesting_bound = 500;
// A sign reads its operand at this level, the right side of "**" at the
// next: a sign binds more weakly than "**", which groups to the right.
constexpr int sign_level = 25;
constexpr int power_right_level = 29;

qo::Fail refused(std::string message) { return qo::error_value(std::move(message)); }

// Exact numbers of more than 400 decimal digits are refused; this is the
// smallest such number.
const qo::ExactInt& digit_limit() {
  static thread_local const qo::ExactInt limit = [] {
    qo::ExactInt ten_power;
    mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, 400);
    return ten_power;
  }();
  return limit;
}

int binary_precedence(const FormulaToken& t) {
  if (t.kind != "op") return 0;
  if (t.text == "+" || t.text == "-") return 10;
  if (t.text == "*" || t.text == "/") return 20;
  if (t.text == "**") return 30;
  return 0;
}

qo::Value zero() { return qo::value_int(0); }

// The exact value of a number token: decimal digits of any script with an
// optional fractional part.
qo::Value decimal_value(std::string_view text) {
  std::string digits;
  size_t scale = 0;
  bool fraction = false;
  for (char32_t c : qo::text_to_chars(text)) {
    if (c == U'.') {
      fraction = true;
      continue;
    }
    digits += char('0' + qo::char_decimal_value(c));
    if (fraction) ++scale;
  }
  qo::ExactInt ten_power;
  mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, scale);
  qo::ExactRational q(qo::ExactInt(digits, 10), ten_power);
  q.canonicalize();
  return qo::value_from_rational(std::move(q));
}

// The Fraction of a text that is a plain decimal number with an optional
// sign, as the Fraction constructor reads it.
qo::PyResult fraction_of_text(const std::string& text) {
  std::string_view body = qo::text_trim(text);
  bool negative = !body.empty() && body.front() == '-';
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
  auto tokens = proc_formula_tokens(body);
  if (!tokens || tokens->size() != 1 || (*tokens)[0].kind != "num" || (*tokens)[0].text.size() != body.size())
    return qo::error_value("Invalid literal for Fraction: " + qo::str_repr(text));
  qo::Value q = decimal_value(body);
  return negative ? qo::value_neg(q) : qo::PyResult(q);
}

// A bound value as an exact rational: a Float through its shortest decimal
// text, so that the double 0.1 reads as 1/10.
qo::PyResult variable_value(const qo::Value& v) {
  if (v.is(qo::Kind::Float)) return proc_exact_fraction(v);
  if (v.is(qo::Kind::Str)) return fraction_of_text(v.text());
  auto q = qo::value_to_rational(v);
  if (!q) return qo::error_type("argument should be a string or a Rational instance");
  return qo::value_from_rational(std::move(*q));
}

// A Float as the exact value of its double; a Fraction as it is.
qo::PyResult exact_value(const qo::Value& v) {
  if (v.is(qo::Kind::Fraction)) return v;
  auto f = qo::value_to_float(v);
  if (!f) return qo::Fail(f.error());
  auto q = qo::float_to_rational(*f);
  if (!q) return qo::Fail(q.error());
  return qo::value_from_rational(std::move(*q));
}

qo::PyResult proc_formula_size_guard(qo::Value v) {
  if (v.is(qo::Kind::Fraction)) {
    const qo::ExactRational& q = v.fraction();
    if (abs(q.get_num()) >= digit_limit() || q.get_den() >= digit_limit())
      return refused("the numbers become too large");
    return v;
  }
  if (v.is(qo::Kind::Float) && !std::isfinite(v.as_f64())) return refused("the value is not finite");
  return v;
}

qo::PyResult guarded(qo::PyResult r) {
  if (!r) return r;
  return proc_formula_size_guard(std::move(*r));
}

qo::PyResult proc_formula_sqrt(const qo::Value& a) {
  PROC_TRY(negative, qo::value_lt(a, zero()));
  if (negative) return refused("square root of a negative number");
  if (a.is(qo::Kind::Fraction)) {
    const qo::ExactRational& q = a.fraction();
    qo::ExactInt r = sqrt(q.get_num());
    qo::ExactInt s = sqrt(q.get_den());
    if (r * r == q.get_num() && s * s == q.get_den()) return qo::value_from_rational(qo::ExactRational(r, s));
  }
  return qo::math_apply(qo::MathFn::Sqrt, a);
}

qo::PyResult integer_power(const qo::Value& base, const qo::ExactInt& e) {
  if (abs(e) > exponent_bound) return refused("exponents are limited to 64 in size");
  long n = e.get_si();
  if (n < 0 && qo::value_eq(base, zero())) return refused("division by zero (zero to a negative power)");
  return guarded(qo::value_pow(base, qo::value_int(n)));
}

// A half-integer power of a base that is not negative is a power of its
// square root, so that 4^1.5 is exactly 8; other non-integer powers are
// taken in doubles.
qo::PyResult proc_formula_power(const qo::Value& base, const qo::ExactRational& e) {
  if (e.get_den() == 1) return integer_power(base, e.get_num());
  if (e.get_den() == 2) {
    PROC_TRY(non_negative, qo::value_le(zero(), base));
    if (non_negative) {
      PROC_TRY(exact_base, exact_value(base));
      PROC_TRY(root, proc_formula_sqrt(exact_base));
      return integer_power(root, e.get_num());
    }
  }
  PROC_TRY(positive, qo::value_lt(zero(), base));
  if (!positive) return refused("a non-integer power of a number that is not positive");
  PROC_TRY(b, qo::builtin_float(base));
  return guarded(qo::value_pow(b, qo::value_float(qo::fraction_to_f64(e))));
}

qo::PyResult proc_formula_apply_function(std::string_view name, const qo::Value& a) {
  if (name == "sqrt") return proc_formula_sqrt(a);
  if (name == "abs") return qo::builtin_abs(a);
  PROC_TRY(positive, qo::value_lt(zero(), a));
  if (!positive) return refused("logarithm of a number that is not positive");
  return qo::math_apply(qo::MathFn::Log, a);
}

// The tokens of one formula and the position of the next one.
class FormulaCursor {
 public:
  FormulaCursor(std::vector<FormulaToken> tokens, const qo::Value& variables)
      : tokens_(std::move(tokens)), variables_(variables) {}

  const FormulaToken& peek() const {
    static const FormulaToken end{"end", ""};
    return next_ < tokens_.size() ? tokens_[next_] : end;
  }
  FormulaToken take() {
    FormulaToken t = peek();
    ++next_;
    return t;
  }
  bool at_end() const { return next_ >= tokens_.size(); }

  // The value bound to `name`, when the variables hold one.
  std::optional<qo::Value> variable(const std::string& name) const {
    if (!variables_.is(qo::Kind::Dict)) return std::nullopt;
    qo::Value key = qo::value_from_str(name);
    qo::SharedBorrow reading(variables_.dict().borrow);
    for (const qo::DictEntry& entry : variables_.dict().entries)
      if (qo::value_eq(entry.first, key)) return entry.second;
    return std::nullopt;
  }

  // Nesting depth of the operands being read.
  int depth = 0;

 private:
  std::vector<FormulaToken> tokens_;
  size_t next_ = 0;
  const qo::Value& variables_;
};

qo::PyResult proc_formula_eval(FormulaCursor& cursor, int level);

bool is_op(const FormulaToken& t, std::string_view text) { return t.kind == "op" && t.text == text; }

qo::PyResult read_call(FormulaCursor& cursor, std::string_view name) {
  if (!is_op(cursor.take(), "(")) return refused("a function needs parentheses");
  PROC_TRY(a, proc_formula_eval(cursor, 0));
  if (!is_op(cursor.take(), ")")) return refused("unbalanced parentheses");
  return proc_formula_apply_function(name, a);
}

qo::PyResult read_name(FormulaCursor& cursor, const std::string& name) {
  if (auto bound = cursor.variable(name)) return variable_value(*bound);
  for (std::string_view f : function_names)
    if (name == f) return read_call(cursor, f);
  return refused("unknown name " + qo::str_repr(name));
}

qo::PyResult proc_formula_parse(FormulaCursor& cursor, const FormulaToken& t) {
  if (t.kind == "num") return decimal_value(t.text);
  if (t.kind == "name") return read_name(cursor, t.text);
  if (is_op(t, "(")) {
    PROC_TRY(v, proc_formula_eval(cursor, 0));
    if (!is_op(cursor.take(), ")")) return refused("unbalanced parentheses");
    return v;
  }
  if (is_op(t, "-")) {
    PROC_TRY(v, proc_formula_eval(cursor, sign_level));
    return qo::value_neg(v);
  }
  if (is_op(t, "+")) return proc_formula_eval(cursor, sign_level);
  return refused("cannot read the expression");
}

// left op right for the operator just taken; the right operand is read here.
qo::PyResult apply_operator(FormulaCursor& cursor, const FormulaToken& op, const qo::Value& left) {
  if (op.text == "**") {
    PROC_TRY(right, proc_formula_eval(cursor, power_right_level));
    PROC_TRY(e, exact_value(right));
    return proc_formula_power(left, e.fraction());
  }
  PROC_TRY(right, proc_formula_eval(cursor, binary_precedence(op)));
  if (op.text == "+") return guarded(qo::value_add(left, right));
  if (op.text == "-") return guarded(qo::value_sub(left, right));
  if (op.text == "*") return guarded(qo::value_mul(left, right));
  if (qo::value_eq(right, zero())) return refused("division by zero");
  return guarded(qo::value_truediv(left, right));
}

// Reads operands joined by operators of a precedence above `level`.
qo::PyResult read_operators(FormulaCursor& cursor, int level) {
  PROC_TRY(first, proc_formula_parse(cursor, cursor.take()));
  qo::Value left = std::move(first);
  while (binary_precedence(cursor.peek()) > level) {
    FormulaToken op = cursor.take();
    PROC_TRY(next, apply_operator(cursor, op, left));
    left = std::move(next);
  }
  return left;
}

qo::PyResult proc_formula_eval(FormulaCursor& cursor, int level) {
  if (++cursor.depth > nesting_bound) return refused("the expression is nested too deeply");
  qo::PyResult value = read_operators(cursor, level);
  --cursor.depth;
  return value;
}

// Digits, x, white space, the signs and brackets, and every letter a to z:
// names other than x and the functions are refused later, by the reader.
const qo::PyResult& proc_function_formula_init() {
  static thread_local const qo::PyResult pattern = qo::re_compile("^[\\dx\\s.+\\-*/^()\\[\\]a-z]+$", 0);
  return pattern;
}

}  // namespace

qo::PyResult proc_read_formula(const qo::Value& text, const qo::Value& variables, const qo::Value& product_name) {
  std::string_view name = product_name.is(qo::Kind::Str) ? std::string_view(product_name.text()) : "";
  PROC_TRY(s, proc_rewrite_formula_text(text, name));
  PROC_TRY(tokens, proc_formula_tokens(s));
  FormulaCursor cursor(std::move(tokens), variables);
  PROC_TRY(value, proc_formula_eval(cursor, 0));
  if (!cursor.at_end()) return refused("cannot read the expression (unexpected text at the end)");
  return value;
}

qo::PyResult proc_check_function_formula(const qo::Value& text, const qo::Value& x) {
  auto refusal = [] {
    return refused("the function must be written with numbers, x, + - * / ^, parentheses, sqrt, abs or ln");
  };
  if (!text.is(qo::Kind::Str)) return refusal();
  PROC_TRY(normal, proc_normalize_formula_text(text));
  // Tested as typed, before the rewriting: "^" and brackets are allowed.
  PROC_TRY(formula, proc_pattern_matches(proc_function_formula_init(), qo::text_lower(normal.text())));
  if (!formula) return refusal();
  qo::Value variables = qo::value_dict({{qo::value_from_str("x"), x}});
  // A Fraction point is a value the reader computed; the number check
  // would refuse it.
  if (!x.is(qo::Kind::Fraction)) PROC_CHECK(proc_number_input(variables));
  return proc_read_formula(text, variables, qo::value_from_str("x"));
}

}  // namespace tessary
