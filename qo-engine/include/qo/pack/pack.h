// The model pack: the records a model is described by, and its reader.
//
// A model hands the engine one JSON document (the pack). `pack_load` turns it
// into these plain records: kinds of quantity, relations, procedures with their
// declared inputs, outputs, conditions and equations (formula trees), the
// documented questions, labels and term tables. The records own all their
// texts and are read-only once loaded; the one mutable slot, `native`, is
// filled once by the model binding before the pack is shared between threads.
// The reader validates only what it needs to build the tables; it never
// evaluates a formula and never throws.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "qo/runtime/coerced.h"
#include "qo/base/json.h"
#include "qo/pack/native.h"

namespace qo {

// An exact rational with 64-bit parts, always in lowest terms with a positive
// denominator (zero is 0/1), so equal values have equal parts.
struct Rational64 {
  int64_t num = 0;
  int64_t den = 1;
  friend bool operator==(const Rational64&, const Rational64&) = default;
};

// Exponents of the eight base dimensions, in this order: mass (kg), length
// (m), time (s), electric current (A), temperature (K), amount of substance
// (mol), luminous intensity (cd), plane angle (rad).
constexpr size_t kDimCount = 8;
constexpr size_t kLengthDim = 1;       // the position of length among them
constexpr size_t kTimeDim = 2;         // and of time
constexpr size_t kTemperatureDim = 4;  // and of temperature
struct DimVector {
  std::array<Rational64, kDimCount> exps{};
  friend bool operator==(const DimVector&, const DimVector&) = default;
};

// The dimension of one base alone: a time's, a temperature's. Not
// constexpr: g++ 12, evaluating it at compile time, leaves the zeros that
// a DimVector{} elsewhere starts from with a zero denominator.
inline DimVector base_dimension(size_t base) {
  DimVector dimension;
  dimension.exps[base] = {1, 1};
  return dimension;
}

// One quantity kind of the pack.
struct QuantityKind {
  std::string name;
  std::string unit;  // as written; "1" means dimensionless
  DimVector dim;
  bool difference = false;  // a difference takes no unit offset (°C vs K)
};

// A bound of an input: its value and the text messages show it by.
struct NumberBound {
  double value = 0;
  std::string text;
};

// One declared input of a procedure.
struct InputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  bool required = true;
  std::string type;  // "number", "integer", "boolean", "text", "choice", "vector", "matrix", "edges", or as written
  std::vector<std::string> choices;
  std::optional<NumberBound> min;
  std::optional<NumberBound> max;
  std::optional<uint64_t> min_length;
  std::optional<uint64_t> max_length;
};

// The functions a formula tree may call.
enum class ExprFn : uint8_t {
  Sin,
  Cos,
  Tan,
  Asin,
  Acos,
  Atan,
  Exp,
  Expm1,
  Log,
  Log1p,
  Abs,
  Sinh,
  Cosh,
  Tanh,
  LambertW,       // principal branch
  LambertWLower,  // branch k = -1
};

// A formula tree of the pack. Each node owns its children.
struct ExprNode {
  enum class Type : uint8_t { Number, Rational, Complex, Var, Sum, Product, Power, Call };
  Type type = Type::Number;
  // Number: a. Rational: a / b. Complex: a + b i.
  double a = 0;
  double b = 0;
  std::string name;         // Var
  ExprFn fn = ExprFn::Sin;  // Call
  // Sum, Product: the terms or factors. Power: base, exponent. Call: the
  // argument nodes (for LambertW the branch node too).
  std::vector<ExprNode> children;
};

struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::optional<ExprNode> expr;  // absent for native procedures
};

// A condition holds when `diff` compared with zero by `op` (">", ">=", "<",
// "<=", "!=") is true.
struct ConditionSpec {
  std::string text;
  ExprNode diff;
  std::string op;
};

struct EquationSpec {
  ExprNode lhs;
  ExprNode rhs;
};

// One capability answered by a compiled procedure or by formula trees.
struct Procedure {
  std::string key;
  std::string name;
  std::string method;
  std::string primary;  // symbol of the solved-for output
  std::vector<InputSpec> inputs;
  std::vector<OutputSpec> outputs;
  std::vector<ConditionSpec> conditions;
  std::vector<EquationSpec> equations;
  std::vector<std::string> assumptions;
  std::string structured_example;
  bool native = false;
  std::string topic;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
};

struct SymbolDefault {
  double value = 0;
  std::string unit;
  std::optional<std::string> assumption;
  std::vector<std::string> unless;
  // The words of the body the default is for ("liquid", "water"); empty
  // when it is for any body.
  std::vector<std::string> body;
};

// One quantity of a relation.
struct RelationSymbol {
  std::string name;
  std::string kind;
  std::string role = "plain";
  std::string sign = "any";
  std::string desc;
  std::optional<SymbolDefault> default_value;
};

// One closed form of a relation solved for one quantity.
struct RelationForm {
  ExprNode form;
  std::optional<ExprNode> alt;
  std::vector<ExprNode> variants;
  std::vector<ExprNode> terms;
  std::vector<ExprNode> bounded_terms;
};

// One equation among named quantities, solvable for any one of them.
struct Relation {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::vector<RelationSymbol> symbols;  // in the relation's "order"
  std::vector<std::string> assumptions;
  std::vector<std::string> requires_;
  std::vector<std::string> excludes;
  bool dimensions_consistent = false;
  std::vector<ExprNode> residual_terms;
  std::vector<ExprNode> residual_bounded;
  std::string family;
  std::vector<std::string> examples;
  std::unordered_map<std::string, std::vector<RelationForm>> forms;  // by quantity symbol
};

// A label phrase of the pack: the kind and role it names.
struct Label {
  std::string kind;
  std::string role;
};

// The loaded pack.
struct Pack {
  std::string model;
  std::string distribution;
  std::string version;
  std::unordered_map<std::string, QuantityKind> kinds;
  std::vector<Relation> relations;
  std::vector<Procedure> procedures;
  std::vector<Json> forms;  // documented questions, raw
  std::unordered_map<std::string, Label> labels;
  Json terms;                       // raw term tables; null when the pack has none
  NativeDispatch native = nullptr;  // set once by the model binding
};

// The symbol of `relation` named `name`, or null.
const RelationSymbol* relation_symbol(const Relation& relation, std::string_view name);

// The quantity kind of the pack named `kind`, or null.
const QuantityKind* pack_kind(const Pack& pack, const std::string& kind);
// The quantity kind of the symbol of `relation` named `name`, or null.
const QuantityKind* relation_symbol_kind(const Pack& pack, const Relation& relation, std::string_view name);

// Reads a pack text. The first failure ends the load with its message.
std::expected<Pack, std::string> pack_load(std::string_view text);

// One formula node from its JSON form, or the reason it cannot be read.
std::expected<ExprNode, std::string> expr_from_node(const Json& node);
// Every element of a JSON array as a formula node; the first failure wins.
std::expected<std::vector<ExprNode>, std::string> expr_from_node_list(const std::vector<Json>& nodes);

// "p/q", a decimal "a.b" or a signed integer as an exact rational in lowest
// terms; none for anything else or when a part does not fit 64 bits.
std::optional<Rational64> parse_rational(std::string_view text);
// p/q in lowest terms with a positive denominator; none when q is 0 or the
// result does not fit 64-bit parts.
std::optional<Rational64> rational_reduce(__int128 p, __int128 q);

// The first record whose key equals `key` byte for byte, or nullptr.
const Procedure* pack_find_procedure(const std::vector<Procedure>& procedures, std::string_view key);
const Relation* pack_find_procedure(const std::vector<Relation>& relations, std::string_view key);

}  // namespace qo
