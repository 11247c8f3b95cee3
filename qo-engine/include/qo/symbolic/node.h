// The symbolic expression tree: `SymNode`, the payload of the script value
// kind SymExpr and the working type of the whole symbolic layer.
//
// A node is an immutable, reference-counted body shared by every holder;
// copying a handle costs one count increment. Only the canonical builders
// (canonical.h, functions.h) form nodes with children; the raw constructors
// here exist for them and keep whatever order they are given. This module
// owns the structural order (`sym_cmp`), the coefficient split, the symbol
// walk and the print order of the terms of a sum. It never canonicalises.
//
// Counts are not atomic: nodes never cross threads. A node is destroyed
// iteratively, so releasing a tree of any depth needs no stack.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/runtime/value.h"

namespace qo {

// The variant index orders nodes first in `sym_cmp`.
enum class SymKind : uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Func, ComplexInfinity, NaN };

// The elementary functions; the number is what `sym_cmp` compares.
enum class FuncKind : uint8_t { Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs };
inline constexpr int func_kind_count = 15;
// "sin", "cos", ..., "Abs".
std::string_view func_name(FuncKind kind);

struct SymBody;

class SymNode {
 public:
  static SymNode number(ExactRational q);
  static SymNode integer(int64_t n);
  static SymNode pi();
  static SymNode e();
  static SymNode complex_infinity();
  static SymNode nan();
  static SymNode symbol(std::string_view name);
  // Raw constructions, without canonicalisation; the builders call them
  // only where the result is already canonical.
  static SymNode raw_add(std::vector<SymNode> terms);
  static SymNode raw_mul(std::vector<SymNode> factors);
  static SymNode raw_pow(SymNode base, SymNode exponent);
  static SymNode raw_func(FuncKind kind, SymNode argument);

  SymNode(const SymNode& other) noexcept;
  SymNode(SymNode&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
  SymNode& operator=(const SymNode& other) noexcept;
  SymNode& operator=(SymNode&& other) noexcept;
  ~SymNode();

  SymKind kind() const;
  bool is(SymKind k) const { return kind() == k; }
  // Number: its rational. Symbol: its name.
  const ExactRational& number() const;
  const std::string& name() const;
  // Add: its terms; Mul: its factors; Pow: base then exponent; Func: the argument.
  std::span<const SymNode> args() const;
  const SymNode& base() const { return args()[0]; }
  const SymNode& exponent() const { return args()[1]; }
  const SymNode& arg() const { return args()[0]; }
  FuncKind func() const;
  // 1 for a leaf, else one more than the deepest child.
  uint32_t depth() const;
  // The same shared body: equal without walking.
  bool same(const SymNode& other) const { return body_ == other.body_; }

  // Number tests that read no more than they need.
  bool is_number(long n) const;
  bool is_integer() const;

 private:
  explicit SymNode(SymBody* body) : body_(body) {}
  friend void sym_destroy(SymBody* body);
  SymBody* body_;
};

// A copy that shares every child (a Number copies its rational).
inline SymNode sym_clone(const SymNode& x) { return x; }

// The structural total order: variants by index, then numbers by value,
// symbols by the bytes of their names, sums and products lexicographically
// over their elements, powers by base then exponent, functions by kind
// then argument.
std::strong_ordering sym_cmp(const SymNode& a, const SymNode& b);
// Structural equality; holds exactly when sym_cmp gives equal.
bool sym_eq(const SymNode& a, const SymNode& b);
struct SymLess {
  bool operator()(const SymNode& a, const SymNode& b) const { return sym_cmp(a, b) < 0; }
};

// A stable sort in sym_cmp order: insertion sort below 21 items, merging above.
void sym_stable_sort(std::vector<SymNode>& nodes);

// The numeric coefficient of a term and what remains: 3 -> (3, 1),
// 2*x*y -> (2, x*y), x -> (1, x).
std::pair<ExactRational, SymNode> sym_split_numeric_term(const SymNode& x);

// Appends every symbol name of `x` not yet in `names`, depth first.
void sym_has_symbol(const SymNode& x, std::vector<std::string>& names);
// Part of the runtime's contract under this name as well.
inline void sym_collect_symbols(const SymNode& x, std::vector<std::string>& names) { sym_has_symbol(x, names); }
bool sym_is_constant(const SymNode& x);

// The print order of the terms of a sum: higher degree first, and at equal
// degree a non-number before a number.
ExactRational sym_term_degree(const SymNode& t);
bool sym_term_print_before(const SymNode& a, const SymNode& b);

// The reduced rational num/den.
ExactRational rat_from_ints(int64_t num, uint64_t den);

}  // namespace qo
