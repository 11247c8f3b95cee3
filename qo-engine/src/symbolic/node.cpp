// The symbolic node: shared immutable bodies, the structural order, the
// coefficient split, the symbol walk and the print order of sum terms.
//
// Bodies are freed iteratively: the last release of a node moves its
// children's bodies onto a work list instead of releasing them in a nested
// call, so a tree as deep as a loop of operators can make it is freed
// without recursion.
#include "qo/symbolic/node.h"

#include <algorithm>

#include "base/stable_sort.h"

namespace qo {

// Keeps expression nodes as handles that share reference-counted bodies, and provides the
// comparisons and walks that sorting and printing use. A new body's first reference belongs to the
// handle wrapping it; copies raise the count, and the last handle to go calls sym_destroy. The
// count is a plain integer, so two threads must not copy or drop handles to one body at once. The
// raw factories neither sort nor simplify, and sym_cmp compares children position by position, so
// x + y equals y + x only if both were ordered alike beforehand.
struct SymBody {
  uint32_t refs = 1;
  uint32_t depth = 1;
  SymKind kind = SymKind::Number;
  FuncKind func = FuncKind::Sin;
  ExactRational q;
  std::string name;
  std::vector<SymNode> children;
};

namespace {

SymBody* new_body(SymKind kind) {
  auto* body = new SymBody;
  body->kind = kind;
  return body;
}

uint32_t depth_over(std::span<const SymNode> children) {
  uint32_t deepest = 0;
  for (const SymNode& child : children) deepest = std::max(deepest, child.depth());
  return deepest + 1;
}

}  // namespace

void sym_destroy(SymBody* body) {
  if (body->children.empty()) {
    delete body;
    return;
  }
  std::vector<SymBody*> pending{body};
  while (!pending.empty()) {
    SymBody* next = pending.back();
    pending.pop_back();
    for (SymNode& child : next->children) {
      SymBody* inner = child.body_;
      // Clearing the handle turns its destructor into a no-op when the body is deleted below;
      // otherwise the child would be released twice. If both factors of x*x share one body, its
      // count goes 2, 1, 0 and it is queued once.
      child.body_ = nullptr;
      if (inner != nullptr && --inner->refs == 0) pending.push_back(inner);
    }
    delete next;
  }
}

SymNode::SymNode(const SymNode& other) noexcept : body_(other.body_) {
  if (body_ != nullptr) ++body_->refs;
}

// The copy takes its reference before the old body is let go, so a node can be assigned to itself
// or replaced by one of its own children.
SymNode& SymNode::operator=(const SymNode& other) noexcept {
  SymNode copy(other);
  std::swap(body_, copy.body_);
  return *this;
}

SymNode& SymNode::operator=(SymNode&& other) noexcept {
  SymNode moved(std::move(other));
  std::swap(body_, moved.body_);
  return *this;
}

SymNode::~SymNode() {
  if (body_ != nullptr && --body_->refs == 0) sym_destroy(body_);
}

// q must be in lowest terms: is_number and is_integer look for a denominator of exactly 1, so an
// unreduced 4/2 would not count as an integer.
SymNode SymNode::number(ExactRational q) {
  SymBody* body = new_body(SymKind::Number);
  body->q = std::move(q);
  return SymNode(body);
}

SymNode SymNode::integer(int64_t n) { return number(ExactRational(static_cast<long>(n))); }
SymNode SymNode::pi() { return SymNode(new_body(SymKind::Pi)); }
SymNode SymNode::e() { return SymNode(new_body(SymKind::E)); }
SymNode SymNode::complex_infinity() { return SymNode(new_body(SymKind::ComplexInfinity)); }
SymNode SymNode::nan() { return SymNode(new_body(SymKind::NaN)); }

SymNode SymNode::symbol(std::string_view name) {
  SymBody* body = new_body(SymKind::Symbol);
  body->name = std::string(name);
  return SymNode(body);
}

SymNode SymNode::raw_add(std::vector<SymNode> terms) {
  SymBody* body = new_body(SymKind::Add);
  // Must come before the move, which empties terms and would leave the depth at 1.
  body->depth = depth_over(terms);
  body->children = std::move(terms);
  return SymNode(body);
}

SymNode SymNode::raw_mul(std::vector<SymNode> factors) {
  SymBody* body = new_body(SymKind::Mul);
  body->depth = depth_over(factors);
  body->children = std::move(factors);
  return SymNode(body);
}

SymNode SymNode::raw_pow(SymNode base, SymNode exponent) {
  SymBody* body = new_body(SymKind::Pow);
  body->children.reserve(2);
  body->children.push_back(std::move(base));
  body->children.push_back(std::move(exponent));
  body->depth = depth_over(body->children);
  return SymNode(body);
}

SymNode SymNode::raw_func(FuncKind kind, SymNode argument) {
  SymBody* body = new_body(SymKind::Func);
  body->func = kind;
  body->children.push_back(std::move(argument));
  body->depth = depth_over(body->children);
  return SymNode(body);
}

SymKind SymNode::kind() const { return body_->kind; }
const ExactRational& SymNode::number() const { return body_->q; }
const std::string& SymNode::name() const { return body_->name; }
std::span<const SymNode> SymNode::args() const { return body_->children; }
FuncKind SymNode::func() const { return body_->func; }
uint32_t SymNode::depth() const { return body_->depth; }

bool SymNode::is_number(long n) const {
  if (body_->kind != SymKind::Number) return false;
  return mpz_cmp_ui(body_->q.get_den_mpz_t(), 1) == 0 && mpz_cmp_si(body_->q.get_num_mpz_t(), n) == 0;
}

bool SymNode::is_integer() const {
  return body_->kind == SymKind::Number && mpz_cmp_ui(body_->q.get_den_mpz_t(), 1) == 0;
}

// The table is indexed by enumerator value, so a new FuncKind needs its name at the matching
// position.
std::string_view func_name(FuncKind kind) {
  static constexpr std::string_view names[func_kind_count] = {
      "sin", "cos", "tan", "sec", "csc", "cot", "asin", "acos", "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs"};
  return names[static_cast<int>(kind)];
}

namespace {

std::strong_ordering order_of(int c) {
  if (c < 0) return std::strong_ordering::less;
  if (c > 0) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

std::strong_ordering cmp_lists(std::span<const SymNode> x, std::span<const SymNode> y) {
  size_t common = std::min(x.size(), y.size());
  for (size_t i = 0; i < common; ++i) {
    auto c = sym_cmp(x[i], y[i]);
    if (c != 0) return c;
  }
  return x.size() <=> y.size();
}

std::strong_ordering cmp_names(const std::string& x, const std::string& y) {
  // std::string compares its bytes as unsigned char, the shorter prefix first.
  return order_of(x.compare(y));
}

}  // namespace

// Different kinds rank by enumerator order before their content is read, and functions by
// FuncKind, so reordering either enum changes how nodes sort.
std::strong_ordering sym_cmp(const SymNode& a, const SymNode& b) {
  if (a.same(b)) return std::strong_ordering::equal;
  if (a.kind() != b.kind()) return a.kind() <=> b.kind();
  switch (a.kind()) {
    case SymKind::Number: return order_of(cmp(a.number(), b.number()));
    case SymKind::Symbol: return cmp_names(a.name(), b.name());
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow: return cmp_lists(a.args(), b.args());
    case SymKind::Func: {
      if (a.func() != b.func()) return a.func() <=> b.func();
      return sym_cmp(a.arg(), b.arg());
    }
    // The remaining kinds, such as Pi and NaN, carry no data, so two of one kind are equal; the
    // order is structural, and NaN equals NaN.
    default: return std::strong_ordering::equal;
  }
}

bool sym_eq(const SymNode& a, const SymNode& b) { return sym_cmp(a, b) == 0; }

void sym_stable_sort(std::vector<SymNode>& nodes) {
  stable_sort_by(nodes, [](const SymNode& a, const SymNode& b) { return sym_cmp(a, b) < 0; });
}

// Only a number in first place counts as the coefficient, and a Mul must have at least one factor.
// 3 gives (3, 1), x*y gives (1, x*y), 3*x gives (3, x) and 3*x*y gives (3, x*y).
std::pair<ExactRational, SymNode> sym_split_numeric_term(const SymNode& x) {
  if (x.is(SymKind::Number)) return {x.number(), SymNode::integer(1)};
  if (!x.is(SymKind::Mul) || !x.args()[0].is(SymKind::Number)) return {ExactRational(1), x};
  std::span<const SymNode> factors = x.args();
  if (factors.size() == 2) return {factors[0].number(), factors[1]};
  return {factors[0].number(), SymNode::raw_mul(std::vector<SymNode>(factors.begin() + 1, factors.end()))};
}

void sym_has_symbol(const SymNode& x, std::vector<std::string>& names) {
  if (x.is(SymKind::Symbol)) {
    if (std::find(names.begin(), names.end(), x.name()) == names.end()) names.push_back(x.name());
    return;
  }
  for (const SymNode& child : x.args()) sym_has_symbol(child, names);
}

bool sym_is_constant(const SymNode& x) {
  std::vector<std::string> names;
  sym_has_symbol(x, names);
  return names.empty();
}

// Sums the degrees of a product's factors: 3*x**2*y gives 0 + 2 + 1 = 3. A power counts only with
// a symbol as base and a number as exponent, so (x + 1)**2 and x**y give 0, like sin(x).
ExactRational sym_term_degree(const SymNode& t) {
  switch (t.kind()) {
    case SymKind::Symbol: return ExactRational(1);
    case SymKind::Pow:
      if (t.base().is(SymKind::Symbol) && t.exponent().is(SymKind::Number)) return t.exponent().number();
      return ExactRational(0);
    case SymKind::Mul: {
      ExactRational total(0);
      for (const SymNode& factor : t.args()) total += sym_term_degree(factor);
      return total;
    }
    default: return ExactRational(0);
  }
}

// Higher degree goes first, and at equal degree a number goes last: x, sin(x), 3, 1/x, the last
// having degree -1. sym_terms_sort repeats this rule on stored degrees, so change both together.
bool sym_term_print_before(const SymNode& a, const SymNode& b) {
  int c = cmp(sym_term_degree(a), sym_term_degree(b));
  if (c != 0) return c > 0;
  return !a.is(SymKind::Number) && b.is(SymKind::Number);
}

// The constructor keeps the pair as given; canonicalize reduces it, 6/4 to 3/2, as GMP's rational
// arithmetic requires. den must not be zero.
ExactRational rat_from_ints(int64_t num, uint64_t den) {
  ExactRational q(ExactInt(static_cast<long>(num)), ExactInt(static_cast<unsigned long>(den)));
  q.canonicalize();
  return q;
}

}  // namespace qo
