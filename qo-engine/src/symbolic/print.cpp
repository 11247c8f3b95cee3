// The printer of symbolic expressions.
//
// Everything is appended to one growing text. Integers are written in full,
// without the runtime's 4300-digit limit: the builders already bound the
// size of every exact power, so no printed number can be unbounded.
#include "symbolic/print.h"

#include "symbolic/canonical.h"
#include "base/stable_sort.h"

namespace qo {

namespace {

// Turns an expression tree into text by recursion: append picks a routine by kind, and the
// routines for sums, products, powers and functions call back into it for their parts. append puts
// no parentheses around what it writes, so the caller adds them where the context needs them,
// through append_base for the base of a power and sym_fmt_factors for the factors of a product.
// Terms and factors are first rendered into strings of their own, because their signs or number
// decide what goes around them.
void append(std::string& out, const SymNode& x);

void append_integer(std::string& out, const ExactInt& n) { out += n.get_str(10); }

void append_number(std::string& out, const ExactRational& q) {
  append_integer(out, q.get_num());
  if (q.get_den() == 1) return;
  out += '/';
  append_integer(out, q.get_den());
}

void append_sum(std::string& out, const SymNode& x) {
  std::vector<SymNode> terms(x.args().begin(), x.args().end());
  sym_terms_sort(terms);
  std::string text;
  for (size_t i = 0; i < terms.size(); ++i) {
    text.clear();
    append(text, terms[i]);
    if (i == 0) {
      out += text;
    } else if (text.starts_with('-')) {
      out += " - ";
      // Copies from position 1 on, dropping the minus that the separator already shows: x and -3*y
      // give "x - 3*y". The first term keeps its own minus.
      out.append(text, 1);
    } else {
      out += " + ";
      out += text;
    }
  }
}

void append_joined(std::string& out, const std::vector<std::string>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += '*';
    out += items[i];
  }
}

// A symbolic exponent never qualifies, even one like -y, so such a power stays in the numerator.
bool has_negative_number_exponent(const SymNode& f) {
  return f.is(SymKind::Pow) && f.exponent().is(SymKind::Number) && sgn(f.exponent().number()) < 0;
}

// For -3/2*x*y**(-2) the top collects 3 and x, the bottom 2 and y**2, and the result is
// "-3*x/(2*y**2)".
void append_product(std::string& out, const SymNode& x) {
  auto [c, rest] = sym_split_numeric_term(x);
  std::span<const SymNode> others = rest.is(SymKind::Mul) ? rest.args() : std::span<const SymNode>(&rest, 1);
  std::vector<SymNode> numerator;
  std::vector<SymNode> denominator;
  for (const SymNode& f : others) {
    if (has_negative_number_exponent(f)) {
      denominator.push_back(sym_pow(f.base(), SymNode::number(-f.exponent().number())));
    } else {
      numerator.push_back(f);
    }
  }
  ExactInt p = abs(c.get_num());
  std::vector<std::string> top;
  // A coefficient of 1 is left out unless the top would be empty, as in "1/(2*y)".
  if (p != 1 || numerator.empty()) top.push_back(p.get_str(10));
  sym_fmt_factors(numerator, top);
  std::vector<std::string> bottom;
  if (c.get_den() != 1) bottom.push_back(c.get_den().get_str(10));
  sym_fmt_factors(denominator, bottom);

  // The sign is written once, in front, which is where append_sum looks for it; p was made
  // absolute for this reason.
  if (sgn(c) < 0) out += '-';
  append_joined(out, top);
  if (bottom.empty()) return;
  out += '/';
  if (bottom.size() == 1) {
    out += bottom[0];
    return;
  }
  out += '(';
  append_joined(out, bottom);
  out += ')';
}

// Powers group from the right, so (x**y)**z needs its parentheses, and (-2)**x and (1/2)**x would
// otherwise bind only part of the number.
bool base_needs_parentheses(const SymNode& b) {
  switch (b.kind()) {
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow: return true;
    case SymKind::Number: return !b.is_integer() || sgn(b.number()) < 0;
    default: return false;
  }
}

void append_base(std::string& out, const SymNode& b) {
  if (!base_needs_parentheses(b)) {
    append(out, b);
    return;
  }
  out += '(';
  append(out, b);
  out += ')';
}

void append_power(std::string& out, const SymNode& x) {
  const SymNode& b = x.base();
  const SymNode& e = x.exponent();
  if (e.is(SymKind::Number)) {
    const ExactRational& ev = e.number();
    // True for 1/2 and -1/2 only; 3/2 falls through and prints as "x**(3/2)".
    bool half = mpz_cmp_ui(ev.get_den_mpz_t(), 2) == 0 && mpz_cmpabs_ui(ev.get_num_mpz_t(), 1) == 0;
    if (half) {
      out += sgn(ev) > 0 ? "sqrt(" : "1/sqrt(";
      append(out, b);
      out += ')';
      return;
    }
    if (e.is_number(-1)) {
      out += "1/";
      append_base(out, b);
      return;
    }
    append_base(out, b);
    bool bare = e.is_integer() && sgn(ev) >= 0;
    out += bare ? "**" : "**(";
    append_number(out, ev);
    if (!bare) out += ')';
    return;
  }
  append_base(out, b);
  bool bare = e.is(SymKind::Pi) || e.is(SymKind::E) || e.is(SymKind::Symbol);
  out += bare ? "**" : "**(";
  append(out, e);
  if (!bare) out += ')';
}

// There is no default case, so a new SymKind prints nothing until it is given one here.
void append(std::string& out, const SymNode& x) {
  switch (x.kind()) {
    case SymKind::Number: append_number(out, x.number()); return;
    case SymKind::Pi: out += "pi"; return;
    case SymKind::E: out += 'E'; return;
    case SymKind::Symbol: out += x.name(); return;
    case SymKind::Add: append_sum(out, x); return;
    case SymKind::Mul: append_product(out, x); return;
    case SymKind::Pow: append_power(out, x); return;
    case SymKind::Func:
      out += func_name(x.func());
      out += '(';
      append(out, x.arg());
      out += ')';
      return;
    case SymKind::ComplexInfinity: out += "zoo"; return;
    case SymKind::NaN: out += "nan"; return;
  }
}

}  // namespace

std::string sym_print(const SymNode& x) {
  std::string out;
  append(out, x);
  return out;
}

// Appends to out without clearing it, so that append_product can place the coefficient first.
void sym_fmt_factors(std::span<const SymNode> factors, std::vector<std::string>& out) {
  for (const SymNode& f : factors) {
    std::string text;
    if (f.is(SymKind::Add)) text += '(';
    append(text, f);
    if (f.is(SymKind::Add)) text += ')';
    out.push_back(std::move(text));
  }
}

void sym_terms_sort(std::vector<SymNode>& terms) {
  // Degrees are computed once per term rather than once per comparison.
  struct Keyed {
    ExactRational degree;
    bool number;
    SymNode term;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(terms.size());
  // Braced initialisers run left to right, so the degree and the kind are read before t is moved
  // from.
  for (SymNode& t : terms) keyed.push_back({sym_term_degree(t), t.is(SymKind::Number), std::move(t)});
  stable_sort_by(keyed, [](const Keyed& a, const Keyed& b) {
    int c = cmp(a.degree, b.degree);
    if (c != 0) return c > 0;
    return !a.number && b.number;
  });
  for (size_t i = 0; i < terms.size(); ++i) terms[i] = std::move(keyed[i].term);
}

}  // namespace qo
