// The elementary functions: special values, inverse pairs and parity.
//
// The exact trigonometric values come from one table of sin(t*pi) for t in
// [0, 1/2]; every other kind and angle is reduced to it (cos(k*pi) is
// sin((k + 1/2)*pi)), so the six functions cannot disagree with each other.
#include "symbolic/functions.h"

#include "symbolic/canonical.h"

namespace qo {

namespace {

SymNode num(long n) { return SymNode::integer(n); }

// k with x = k*pi: 0, pi, or the product c*pi.
std::optional<ExactRational> multiple_of_pi(const SymNode& x) {
  if (x.is_number(0)) return ExactRational(0);
  if (x.is(SymKind::Pi)) return ExactRational(1);
  // Relies on the canonical product keeping its number first: 3/4*pi gives 3/4, while 2*pi*x has
  // three factors and gives nothing.
  if (x.is(SymKind::Mul) && x.args().size() == 2 && x.args()[0].is(SymKind::Number) && x.args()[1].is(SymKind::Pi)) {
    return x.args()[0].number();
  }
  return std::nullopt;
}

// sqrt(n)/2, built with the canonical builders; half_root(3) is sin(pi/3).
SymNode half_root(long n) {
  return sym_mul2(sym_pow(num(n), SymNode::number(rat_from_ints(1, 2))), sym_pow(num(2), num(-1)));
}

// Holds only while the trigonometric kinds come first in FuncKind and end at Cot.
bool is_trig(FuncKind kind) { return kind <= FuncKind::Cot; }
bool is_even_function(FuncKind kind) {
  return kind == FuncKind::Cos || kind == FuncKind::Sec || kind == FuncKind::Cosh;
}

// Moves a minus sign out of the argument: sin(-x) becomes -sin(x), cos(-x) becomes cos(x). Any
// kind that is_even_function does not list is treated as odd, so a kind with neither symmetry must
// not be passed here. The call back into sym_func ends because sym_neg_arg never offers both x and
// -x for flipping.
std::optional<SymNode> parity(FuncKind kind, const SymNode& x) {
  auto n = sym_neg_arg(x);
  if (!n) return std::nullopt;
  SymNode inner = sym_func(kind, std::move(*n));
  if (is_even_function(kind)) return inner;
  return sym_neg(std::move(inner));
}

// Derives all six functions from one sine and one cosine, the cosine being the sine a half turn of
// pi further on. For tan(3*pi/4), k is 3/4, s is sqrt(2)/2 and c, taken at 5/4, is -sqrt(2)/2, so
// the result is -1. A zero denominator is a pole and gives complex infinity before sym_div is
// reached.
std::optional<SymNode> trig_value(FuncKind kind, const SymNode& x) {
  auto k = multiple_of_pi(x);
  if (!k) return std::nullopt;
  auto s = sym_sin_pi(*k);
  if (!s) return std::nullopt;
  auto c = sym_sin_pi(*k + rat_from_ints(1, 2));
  if (!c) return std::nullopt;
  bool s_zero = s->is_number(0);
  bool c_zero = c->is_number(0);
  switch (kind) {
    case FuncKind::Sin: return *s;
    case FuncKind::Cos: return *c;
    case FuncKind::Tan: return c_zero ? SymNode::complex_infinity() : sym_div(*s, *c);
    case FuncKind::Sec: return c_zero ? SymNode::complex_infinity() : sym_div(num(1), *c);
    case FuncKind::Csc: return s_zero ? SymNode::complex_infinity() : sym_div(num(1), *s);
    // Only Cot is left here, since kind_rule calls this for trigonometric kinds alone.
    default: return s_zero ? SymNode::complex_infinity() : sym_div(*c, *s);
  }
}

SymNode half_pi() { return sym_div(SymNode::pi(), num(2)); }
SymNode quarter_pi() { return sym_div(SymNode::pi(), num(4)); }

// asin and atan: 0 at 0, ±(the value at 1) at ±1, then odd parity.
std::optional<SymNode> odd_inverse(FuncKind kind, const SymNode& x, SymNode (*at_one)()) {
  if (x.is_number(0)) return num(0);
  if (x.is_number(1)) return at_one();
  if (x.is_number(-1)) return sym_neg(at_one());
  return parity(kind, x);
}

// An empty result means that no rule applies, and sym_func then keeps the call as a raw node.
std::optional<SymNode> kind_rule(FuncKind kind, const SymNode& x) {
  if (is_trig(kind)) {
    if (auto v = trig_value(kind, x)) return v;
    return parity(kind, x);
  }
  switch (kind) {
    case FuncKind::Asin: return odd_inverse(kind, x, half_pi);
    case FuncKind::Atan: return odd_inverse(kind, x, quarter_pi);
    case FuncKind::Sinh:
    case FuncKind::Tanh:
      if (x.is_number(0)) return num(0);
      return parity(kind, x);
    // acos is neither odd nor even, so parity is not tried and other negative arguments stay as
    // they are.
    case FuncKind::Acos:
      if (x.is_number(0)) return half_pi();
      if (x.is_number(1)) return num(0);
      if (x.is_number(-1)) return SymNode::pi();
      return std::nullopt;
    case FuncKind::Cosh:
      if (x.is_number(0)) return num(1);
      return parity(kind, x);
    case FuncKind::Exp:
      if (x.is_number(0)) return num(1);
      if (x.is_number(1)) return SymNode::e();
      if (x.is(SymKind::Func) && x.func() == FuncKind::Log) return x.arg();
      return std::nullopt;
    case FuncKind::Log:
      if (x.is_number(1)) return num(0);
      if (x.is_number(0)) return SymNode::complex_infinity();
      if (x.is(SymKind::E)) return num(1);
      if (x.is(SymKind::Func) && x.func() == FuncKind::Exp) return x.arg();
      return std::nullopt;
    default: break;
  }
  // Abs.
  if (x.is(SymKind::Number)) return SymNode::number(abs(x.number()));
  // Does not go through parity, which would negate the result because is_even_function leaves Abs
  // out.
  if (auto n = sym_neg_arg(x)) return sym_func(FuncKind::Abs, std::move(*n));
  // The integer test has to come first: 2/3 has an even numerator, yet x^(2/3) is not an even
  // power.
  if (x.is(SymKind::Pow) && x.exponent().is_integer() && mpz_even_p(x.exponent().number().get_num_mpz_t())) return x;
  if (x.is(SymKind::Func) && x.func() == FuncKind::Abs) return x;
  return std::nullopt;
}

}  // namespace

// Infinity and NaN are settled before kind_rule, so its rules need not consider them.
SymNode sym_func(FuncKind kind, SymNode x) {
  if (x.is(SymKind::ComplexInfinity)) {
    if (kind == FuncKind::Log || kind == FuncKind::Abs) return SymNode::complex_infinity();
    return SymNode::nan();
  }
  if (x.is(SymKind::NaN)) return SymNode::nan();
  if (auto v = kind_rule(kind, x)) return std::move(*v);
  return SymNode::raw_func(kind, std::move(x));
}

std::optional<SymNode> sym_sin_pi(const ExactRational& k) {
  // t = k mod 2 in [0, 2).
  ExactInt floor_half;
  // The division rounds down, not toward zero, so a negative k also lands in [0, 2). For k = -1/3,
  // half_k is -1/6, its floor is -1 and t is 5/3; the steps below turn that into 2/3 with sign -1,
  // then 1/3, giving -sqrt(3)/2.
  ExactRational half_k = k / 2;
  mpz_fdiv_q(floor_half.get_mpz_t(), half_k.get_num_mpz_t(), half_k.get_den_mpz_t());
  ExactRational t = k - ExactRational(floor_half * 2);
  long sign = 1;
  // sin(a + pi) is -sin(a), which folds [1, 2) onto [0, 1).
  if (t >= 1) {
    t -= 1;
    sign = -1;
  }
  // sin(pi - a) is sin(a), so the table needs only [0, 1/2].
  if (t > rat_from_ints(1, 2)) t = 1 - t;
  std::optional<SymNode> v;
  if (sgn(t) == 0) v = num(0);
  if (t == rat_from_ints(1, 6)) v = SymNode::number(rat_from_ints(1, 2));
  if (t == rat_from_ints(1, 4)) v = half_root(2);
  if (t == rat_from_ints(1, 3)) v = half_root(3);
  if (t == rat_from_ints(1, 2)) v = num(1);
  // Other angles, such as t = 1/5, have no table entry and are left to the caller.
  if (!v) return std::nullopt;
  return sym_mul2(num(sign), std::move(*v));
}

namespace {

// The sign of the coefficient that sym_split_numeric_term would give,
// without building the rest.
int coefficient_sign(const SymNode& x) {
  if (x.is(SymKind::Number)) return sgn(x.number());
  if (x.is(SymKind::Mul) && x.args()[0].is(SymKind::Number)) return sgn(x.args()[0].number());
  return 1;
}

}  // namespace

bool sym_looks_negative(const SymNode& x) {
  if (coefficient_sign(x) < 0) return true;
  if (!x.is(SymKind::Add)) return false;
  // The first term that is not a plain number decides, so 3 - x looks negative and x - 3 does not.
  for (const SymNode& term : x.args()) {
    if (term.is(SymKind::Number)) continue;
    return coefficient_sign(term) < 0;
  }
  return false;
}

std::optional<SymNode> sym_neg_arg(const SymNode& x) {
  if (!sym_looks_negative(x)) return std::nullopt;
  SymNode n = sym_mul2(num(-1), x);
  // A sum and its negation can both look negative once the terms are sorted again. Only the one
  // whose negation does not sort after it is flipped; without this tie-break, parity and sym_func
  // would call each other forever.
  if (sym_looks_negative(n) && sym_cmp(n, x) > 0) return std::nullopt;
  return n;
}

}  // namespace qo
