// The pack reader: JSON text to the engine's read-only tables.
//
// Reading is lenient where the pack's shape allows it (a missing text is
// empty, a missing list is empty) and strict only where a table cannot be
// built: the first such failure ends the load with its fixed message, and
// nothing of a failed load is kept.
#include "qo/pack/pack.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "qo/pack/request.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

template <typename T>
using Read = std::expected<T, std::string>;

std::string text_field(const Json& object, std::string_view key) {
  const std::string* found = object.find_string(key);
  return found == nullptr ? std::string() : *found;
}

std::vector<std::string> text_list_field(const Json& object, std::string_view key) {
  std::vector<std::string> out;
  const Json* found = object.find(key);
  if (found == nullptr || !found->is_array()) return out;
  for (const auto& item : found->items()) {
    if (item.is_string()) out.push_back(item.text());
  }
  return out;
}

bool bool_field(const Json& object, std::string_view key, bool fallback) {
  const Json* found = object.find(key);
  return found != nullptr && found->is_bool() ? found->as_bool() : fallback;
}

const Json& member_or_null(const Json& object, std::string_view key) {
  static const Json null_value;
  const Json* found = object.find(key);
  return found == nullptr ? null_value : *found;
}

Read<ExprNode> node_field(const Json& object, std::string_view key) {
  return expr_from_node(member_or_null(object, key));
}

// A list of nodes that must be present as an array.
Read<std::vector<ExprNode>> required_node_list(const Json& object, std::string_view key) {
  const Json* found = object.find(key);
  if (found == nullptr || !found->is_array()) return std::unexpected("expected a list");
  return expr_from_node_list(found->items());
}

// A JSON number whose text reads as a finite double.
std::optional<double> finite_number(const Json* value) {
  double x = 0;
  if (value == nullptr || !value->number_as_f64(x) || !std::isfinite(x)) return std::nullopt;
  return x;
}

unsigned __int128 magnitude(__int128 x) { return x < 0 ? -static_cast<unsigned __int128>(x) : x; }

unsigned __int128 gcd_u128(unsigned __int128 a, unsigned __int128 b) {
  while (b != 0) {
    unsigned __int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

bool fits_i64(__int128 x) {
  return x >= std::numeric_limits<int64_t>::min() && x <= std::numeric_limits<int64_t>::max();
}

}  // namespace

std::optional<Rational64> rational_reduce(__int128 p, __int128 q) {
  if (q == 0) return std::nullopt;
  // Reduce in 128 bits so that neither the division nor the sign flip can
  // overflow (INT64_MIN / -1 is the case that 64 bits cannot hold).
  auto g = static_cast<__int128>(gcd_u128(magnitude(p), magnitude(q)));
  p /= g;
  q /= g;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  if (!fits_i64(p) || !fits_i64(q)) return std::nullopt;
  return Rational64{static_cast<int64_t>(p), static_cast<int64_t>(q)};
}

namespace {

std::optional<Rational64> parse_ratio(std::string_view text, size_t slash) {
  int64_t p = 0;
  int64_t q = 0;
  if (!parse_i64_text(text_trim(text.substr(0, slash)), p, true)) return std::nullopt;
  if (!parse_i64_text(text_trim(text.substr(slash + 1)), q, true)) return std::nullopt;
  return rational_reduce(p, q);
}

std::optional<Rational64> parse_decimal_ratio(std::string_view text, size_t point) {
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = text.substr(point + 1);
  bool negative = !whole.empty() && whole.front() == '-';
  while (!whole.empty() && (whole.front() == '+' || whole.front() == '-')) whole.remove_prefix(1);
  std::string digits = std::string(whole) + std::string(fraction);
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  int64_t numerator = 0;
  if (!parse_i64_text(digits, numerator)) return std::nullopt;
  int64_t denominator = 1;
  for (size_t i = 0; i < fraction.size(); ++i) {
    if (__builtin_mul_overflow(denominator, int64_t{10}, &denominator)) return std::nullopt;
  }
  return rational_reduce(negative ? -static_cast<__int128>(numerator) : numerator, denominator);
}

}  // namespace

std::optional<Rational64> parse_rational(std::string_view text) {
  text = text_trim(text);
  if (size_t slash = text.find('/'); slash != std::string_view::npos) return parse_ratio(text, slash);
  if (size_t point = text.find('.'); point != std::string_view::npos) return parse_decimal_ratio(text, point);
  int64_t n = 0;
  if (!parse_i64_text(text, n, true)) return std::nullopt;
  return Rational64{n, 1};
}

// ---- formula nodes ---------------------------------------------------------

namespace {

struct FunctionName {
  std::string_view name;
  ExprFn fn;
};

constexpr FunctionName kFunctionNames[] = {
    {"sin", ExprFn::Sin},   {"cos", ExprFn::Cos},     {"tan", ExprFn::Tan},           {"asin", ExprFn::Asin},
    {"acos", ExprFn::Acos}, {"atan", ExprFn::Atan},   {"exp", ExprFn::Exp},           {"expm1", ExprFn::Expm1},
    {"log", ExprFn::Log},   {"log1p", ExprFn::Log1p}, {"Abs", ExprFn::Abs},           {"sinh", ExprFn::Sinh},
    {"cosh", ExprFn::Cosh}, {"tanh", ExprFn::Tanh},   {"LambertW", ExprFn::LambertW},
};

std::optional<ExprFn> function_by_name(std::string_view name) {
  for (const auto& entry : kFunctionNames) {
    if (entry.name == name) return entry.fn;
  }
  return std::nullopt;
}

ExprNode leaf(ExprNode::Type type, double a, double b = 0) {
  ExprNode node;
  node.type = type;
  node.a = a;
  node.b = b;
  return node;
}

ExprNode branch(ExprNode::Type type, std::vector<ExprNode> children) {
  ExprNode node;
  node.type = type;
  node.children = std::move(children);
  return node;
}

double array_number_or(const Json& array, size_t index, double fallback) {
  if (index >= array.items().size()) return fallback;
  return finite_number(&array.items()[index]).value_or(fallback);
}

Read<ExprNode> constant_node(const std::string& name) {
  if (name == "e") return leaf(ExprNode::Type::Number, 2.718281828459045);
  if (name == "pi") return leaf(ExprNode::Type::Number, 3.141592653589793);
  return std::unexpected("unknown constant " + name);
}

Read<ExprNode> list_node(ExprNode::Type type, const Json& list) {
  if (!list.is_array()) return std::unexpected("bad list");
  auto children = expr_from_node_list(list.items());
  if (!children) return std::unexpected(children.error());
  return branch(type, std::move(*children));
}

Read<ExprNode> power_node(const Json& list) {
  if (!list.is_array()) return std::unexpected("bad list");
  auto children = expr_from_node_list(list.items());
  if (!children) return std::unexpected(children.error());
  if (children->size() < 2) return std::unexpected("bad power");
  std::vector<ExprNode> pair;
  pair.push_back(std::move((*children)[children->size() - 2]));
  pair.push_back(std::move(children->back()));
  return branch(ExprNode::Type::Power, std::move(pair));
}

// A double in plain decimal notation, never with an exponent: "1", "-2", "0.5".
std::string plain_decimal_text(double x) {
  if (!std::isfinite(x)) return float_repr(x);
  if (x == 0) return "0";
  ShortestDigits sd = shortest_digits(x);
  std::string out = x < 0 ? "-" : "";
  int point = sd.exponent + 1;  // digits before the decimal point
  if (point <= 0) return out + "0." + std::string(-point, '0') + sd.digits;
  if (static_cast<size_t>(point) >= sd.digits.size())
    return out + sd.digits + std::string(point - sd.digits.size(), '0');
  return out + sd.digits.substr(0, point) + "." + sd.digits.substr(point);
}

Read<ExprFn> lambert_branch(const Json& args) {
  if (!args.is_array() || args.items().empty() || args.items().size() > 2)
    return std::unexpected("bad LambertW arguments");
  if (args.items().size() == 1) return ExprFn::LambertW;
  const Json* branch_number = args.items()[1].find("n");
  double k = 0;
  if (branch_number == nullptr || !branch_number->number_as_f64(k)) return std::unexpected("bad LambertW branch");
  if (k == 0) return ExprFn::LambertW;
  if (k == -1) return ExprFn::LambertWLower;
  return std::unexpected("unsupported LambertW branch " + plain_decimal_text(k));
}

Read<ExprNode> call_node(const Json& name, const Json& args) {
  std::string fn_name = name.is_string() ? name.text() : std::string();
  std::optional<ExprFn> fn = function_by_name(fn_name);
  if (!fn) return std::unexpected("unsupported function " + fn_name);
  if (*fn == ExprFn::LambertW) {
    auto chosen = lambert_branch(args);
    if (!chosen) return std::unexpected(chosen.error());
    fn = *chosen;
  }
  auto node = list_node(ExprNode::Type::Call, args);
  if (!node) return node;
  node->fn = *fn;
  return node;
}

}  // namespace

Read<ExprNode> expr_from_node(const Json& node) {
  if (!node.is_object()) return std::unexpected("an expression node must be an object");
  if (const Json* n = node.find("n")) {
    auto x = finite_number(n);
    if (!x) return std::unexpected("bad number");
    return leaf(ExprNode::Type::Number, *x);
  }
  if (const Json* k = node.find("k"); k != nullptr && k->is_string()) return constant_node(k->text());
  if (const Json* q = node.find("q"); q != nullptr && q->is_array())
    return leaf(ExprNode::Type::Rational, array_number_or(*q, 0, 0), array_number_or(*q, 1, 1));
  if (const Json* c = node.find("c")) {
    if (!c->is_array()) return std::unexpected("bad complex");
    return leaf(ExprNode::Type::Complex, array_number_or(*c, 0, 0), array_number_or(*c, 1, 0));
  }
  if (const Json* s = node.find("s")) {
    if (!s->is_string()) return std::unexpected("bad symbol");
    ExprNode var = leaf(ExprNode::Type::Var, 0);
    var.name = s->text();
    return var;
  }
  if (const Json* sum = node.find("+")) return list_node(ExprNode::Type::Sum, *sum);
  if (const Json* product = node.find("*")) return list_node(ExprNode::Type::Product, *product);
  if (const Json* power = node.find("^")) return power_node(*power);
  const Json* f = node.find("f");
  const Json* a = node.find("a");
  if (f != nullptr && a != nullptr) return call_node(*f, *a);
  return std::unexpected("unknown expression node");
}

Read<std::vector<ExprNode>> expr_from_node_list(const std::vector<Json>& nodes) {
  std::vector<ExprNode> out;
  out.reserve(nodes.size());
  for (const auto& node : nodes) {
    auto read = expr_from_node(node);
    if (!read) return std::unexpected(read.error());
    out.push_back(std::move(*read));
  }
  return out;
}

// ---- kinds -----------------------------------------------------------------

namespace {

Read<QuantityKind> read_kind(const std::string& name, const Json& value) {
  QuantityKind kind;
  kind.name = name;
  std::vector<std::string> dims = text_list_field(value, "dim");
  for (size_t i = 0; i < dims.size() && i < kDimCount; ++i) {
    auto exponent = parse_rational(dims[i]);
    if (!exponent) return std::unexpected("bad dimension of " + name);
    kind.dim.exps[i] = *exponent;
  }
  kind.unit = text_field(value, "unit");
  kind.difference = bool_field(value, "difference", false);
  return kind;
}

Read<std::unordered_map<std::string, QuantityKind>> read_kinds(const Json& top) {
  const Json* kinds = top.find("kinds");
  if (kinds == nullptr || !kinds->is_object()) return std::unexpected("no kinds");
  std::unordered_map<std::string, QuantityKind> out;
  for (const auto& [name, value] : kinds->members()) {
    auto kind = read_kind(name, value);
    if (!kind) return std::unexpected(kind.error());
    out[name] = std::move(*kind);
  }
  return out;
}

// ---- relations -------------------------------------------------------------

// A default's value written as text, read the way the pack's own tooling
// writes floats: trimmed, a sign, decimal or exponent form, inf or nan.
Read<double> default_value_from_text(std::string_view text) {
  text = text_trim(text);
  if (text.empty()) return std::unexpected("cannot parse float from empty string");
  double x = 0;
  if (!parse_standard_float(text, x)) return std::unexpected("invalid float literal");
  return x;
}

Read<double> default_value(const Json* value, const std::string& relation_key) {
  if (value != nullptr && value->is_number()) {
    double x = 0;
    if (!value->number_as_f64(x) || !std::isfinite(x)) x = 0;
    return x;
  }
  if (value != nullptr && value->is_string()) return default_value_from_text(value->text());
  return std::unexpected(relation_key + ": bad default");
}

Read<SymbolDefault> read_default(const Json& object, const std::string& relation_key) {
  SymbolDefault out;
  auto value = default_value(object.find("value"), relation_key);
  if (!value) return std::unexpected(value.error());
  out.value = *value;
  out.unit = text_field(object, "unit");
  if (const std::string* assumption = object.find_string("assumption")) out.assumption = *assumption;
  out.unless = text_list_field(object, "unless");
  return out;
}

std::string text_or(std::string text, const char* fallback) { return text.empty() ? fallback : text; }

Read<RelationSymbol> read_symbol(const std::string& name, const Json& entry, const std::string& relation_key) {
  RelationSymbol symbol;
  symbol.name = name;
  if (const Json* fallback = entry.find("default"); fallback != nullptr && fallback->is_object()) {
    auto read = read_default(*fallback, relation_key);
    if (!read) return std::unexpected(read.error());
    symbol.default_value = std::move(*read);
  }
  symbol.role = text_or(text_field(entry, "role"), "plain");
  symbol.sign = text_or(text_field(entry, "sign"), "any");
  symbol.kind = text_field(entry, "kind");
  symbol.desc = text_field(entry, "desc");
  return symbol;
}

Read<RelationForm> read_relation_form(const Json& entry) {
  RelationForm form;
  if (const Json* alt = entry.find("alt"); alt != nullptr && alt->is_object()) {
    auto read = expr_from_node(*alt);
    if (!read) return std::unexpected(read.error());
    form.alt = std::move(*read);
  }
  if (const Json* variants = entry.find("variants"); variants != nullptr && variants->is_array()) {
    auto read = expr_from_node_list(variants->items());
    if (!read) return std::unexpected(read.error());
    form.variants = std::move(*read);
  }
  auto main_form = node_field(entry, "form");
  if (!main_form) return std::unexpected(main_form.error());
  form.form = std::move(*main_form);
  auto terms = required_node_list(entry, "terms");
  if (!terms) return std::unexpected(terms.error());
  form.terms = std::move(*terms);
  auto bounded = required_node_list(entry, "bounded_terms");
  if (!bounded) return std::unexpected(bounded.error());
  form.bounded_terms = std::move(*bounded);
  return form;
}

Read<std::unordered_map<std::string, std::vector<RelationForm>>> read_relation_forms(const Json& relation) {
  const Json* forms = relation.find("forms");
  if (forms == nullptr || !forms->is_object()) return std::unexpected("no forms");
  std::unordered_map<std::string, std::vector<RelationForm>> out;
  for (const auto& [symbol, list] : forms->members()) {
    if (!list.is_array()) return std::unexpected("bad forms");
    std::vector<RelationForm> read_forms;
    for (const auto& entry : list.items()) {
      auto form = read_relation_form(entry);
      if (!form) return std::unexpected(form.error());
      read_forms.push_back(std::move(*form));
    }
    out[symbol] = std::move(read_forms);
  }
  return out;
}

Read<std::vector<RelationSymbol>> read_relation_symbols(const Json& relation, const std::string& key) {
  const Json* symbols = relation.find("symbols");
  if (symbols == nullptr || !symbols->is_object()) return std::unexpected("no symbols");
  std::vector<RelationSymbol> out;
  for (const auto& name : text_list_field(relation, "order")) {
    const Json* entry = symbols->find(name);
    // The relation path cannot solve a relation whose order names a quantity
    // it does not describe, so such a pack is refused here.
    if (entry == nullptr) return std::unexpected(key + ": no symbol " + name);
    auto symbol = read_symbol(name, *entry, key);
    if (!symbol) return std::unexpected(symbol.error());
    out.push_back(std::move(*symbol));
  }
  return out;
}

Read<Relation> read_relation(const Json& value) {
  Relation relation;
  relation.key = text_field(value, "key");
  auto symbols = read_relation_symbols(value, relation.key);
  if (!symbols) return std::unexpected(symbols.error());
  relation.symbols = std::move(*symbols);
  auto forms = read_relation_forms(value);
  if (!forms) return std::unexpected(forms.error());
  relation.forms = std::move(*forms);
  relation.name = text_field(value, "name");
  relation.equation = text_field(value, "equation");
  relation.lhs = text_field(value, "lhs");
  relation.assumptions = text_list_field(value, "assumptions");
  relation.requires_ = text_list_field(value, "requires");
  relation.excludes = text_list_field(value, "excludes");
  relation.dimensions_consistent = bool_field(value, "dimensions_consistent", false);
  auto terms = required_node_list(value, "residual_terms");
  if (!terms) return std::unexpected(terms.error());
  relation.residual_terms = std::move(*terms);
  auto bounded = required_node_list(value, "residual_bounded");
  if (!bounded) return std::unexpected(bounded.error());
  relation.residual_bounded = std::move(*bounded);
  relation.family = text_field(value, "family");
  relation.examples = text_list_field(value, "examples");
  return relation;
}

Read<std::vector<Relation>> read_relations(const Json& top) {
  const Json* relations = top.find("relations");
  if (relations == nullptr || !relations->is_array()) return std::unexpected("no relations");
  std::vector<Relation> out;
  for (const auto& value : relations->items()) {
    auto relation = read_relation(value);
    if (!relation) return std::unexpected(relation.error());
    out.push_back(std::move(*relation));
  }
  return out;
}

// ---- procedures ------------------------------------------------------------

std::optional<NumberBound> bound_field(const Json& object, std::string_view key) {
  const Json* value = object.find(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  int64_t whole = 0;
  if (value->number_as_i64(whole)) return NumberBound{static_cast<double>(whole), i64_to_text(whole)};
  auto x = finite_number(value);
  if (!x) return std::nullopt;
  return NumberBound{*x, float_repr(*x)};
}

std::optional<uint64_t> length_field(const Json& object, std::string_view key) {
  const Json* value = object.find(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  std::string_view text = value->text();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint64_t out = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

InputSpec read_input(const Json& value) {
  InputSpec input;
  input.symbol = text_field(value, "symbol");
  input.kind = text_field(value, "kind");
  input.meaning = text_field(value, "meaning");
  input.required = bool_field(value, "required", true);
  input.type = text_field(value, "type");
  input.choices = text_list_field(value, "choices");
  input.min = bound_field(value, "min");
  input.max = bound_field(value, "max");
  input.min_length = length_field(value, "min_length");
  input.max_length = length_field(value, "max_length");
  return input;
}

Read<OutputSpec> read_output(const Json& value) {
  OutputSpec output;
  if (const Json* expr = value.find("expr"); expr != nullptr && !expr->is_null()) {
    auto read = expr_from_node(*expr);
    if (!read) return std::unexpected(read.error());
    output.expr = std::move(*read);
  }
  output.symbol = text_field(value, "symbol");
  output.kind = text_field(value, "kind");
  output.meaning = text_field(value, "meaning");
  return output;
}

Read<ConditionSpec> read_condition(const Json& value) {
  ConditionSpec condition;
  condition.text = text_field(value, "text");
  auto diff = node_field(value, "diff");
  if (!diff) return std::unexpected(diff.error());
  condition.diff = std::move(*diff);
  condition.op = text_field(value, "op");
  return condition;
}

Read<EquationSpec> read_equation(const Json& value) {
  auto lhs = node_field(value, "lhs");
  if (!lhs) return std::unexpected(lhs.error());
  auto rhs = node_field(value, "rhs");
  if (!rhs) return std::unexpected(rhs.error());
  return EquationSpec{std::move(*lhs), std::move(*rhs)};
}

// Each element of the array member `key` read by `read_one`; a missing or
// non-array member gives the empty list.
template <typename T, typename ReadOne>
Read<std::vector<T>> read_each(const Json& object, std::string_view key, ReadOne read_one) {
  std::vector<T> out;
  const Json* list = object.find(key);
  if (list == nullptr || !list->is_array()) return out;
  for (const auto& value : list->items()) {
    Read<T> read = read_one(value);
    if (!read) return std::unexpected(read.error());
    out.push_back(std::move(*read));
  }
  return out;
}

Read<Procedure> read_procedure(const Json& value) {
  Procedure procedure;
  auto inputs = read_each<InputSpec>(value, "inputs", [](const Json& v) -> Read<InputSpec> { return read_input(v); });
  procedure.inputs = std::move(*inputs);
  auto outputs = read_each<OutputSpec>(value, "outputs", read_output);
  if (!outputs) return std::unexpected(outputs.error());
  procedure.outputs = std::move(*outputs);
  auto conditions = read_each<ConditionSpec>(value, "conditions", read_condition);
  if (!conditions) return std::unexpected(conditions.error());
  procedure.conditions = std::move(*conditions);
  auto equations = read_each<EquationSpec>(value, "equations", read_equation);
  if (!equations) return std::unexpected(equations.error());
  procedure.equations = std::move(*equations);
  procedure.key = text_field(value, "key");
  procedure.name = text_field(value, "name");
  procedure.method = text_field(value, "method");
  procedure.primary = text_field(value, "primary");
  procedure.assumptions = text_list_field(value, "assumptions");
  procedure.structured_example = text_field(value, "structured_example");
  procedure.native = bool_field(value, "native", false);
  procedure.topic = text_field(value, "topic");
  procedure.keywords = text_list_field(value, "keywords");
  procedure.templates = text_list_field(value, "templates");
  procedure.questions = text_list_field(value, "questions");
  return procedure;
}

// ---- the rest of the top level ----------------------------------------------

std::unordered_map<std::string, Label> read_labels(const Json& top) {
  std::unordered_map<std::string, Label> out;
  const Json* labels = top.find("labels");
  if (labels == nullptr || !labels->is_object()) return out;
  for (const auto& [phrase, value] : labels->members()) {
    if (!value.is_array() || value.items().size() != 2) continue;
    const auto& pair = value.items();
    out[phrase] = Label{pair[0].is_string() ? pair[0].text() : std::string(),
                        pair[1].is_string() ? pair[1].text() : std::string()};
  }
  return out;
}

std::vector<Json> read_forms(const Json& top) {
  const Json* forms = top.find("forms");
  if (forms == nullptr || !forms->is_array()) return {};
  return forms->items();
}

}  // namespace

std::expected<Pack, std::string> pack_load(std::string_view text) {
  auto top = read_json_request(text);
  if (!top) return std::unexpected(top.error());
  Pack pack;
  auto kinds = read_kinds(*top);
  if (!kinds) return std::unexpected(kinds.error());
  pack.kinds = std::move(*kinds);
  auto relations = read_relations(*top);
  if (!relations) return std::unexpected(relations.error());
  pack.relations = std::move(*relations);
  auto procedures = read_each<Procedure>(*top, "procedures", read_procedure);
  if (!procedures) return std::unexpected(procedures.error());
  pack.procedures = std::move(*procedures);
  pack.labels = read_labels(*top);
  pack.model = text_field(*top, "model");
  pack.distribution = text_field(*top, "distribution");
  pack.version = text_field(*top, "version");
  pack.terms = member_or_null(*top, "terms");
  pack.forms = read_forms(*top);
  return pack;
}

namespace {

template <typename Record>
const Record* find_by_key(const std::vector<Record>& records, std::string_view key) {
  for (const auto& record : records) {
    if (record.key == key) return &record;
  }
  return nullptr;
}

}  // namespace

const Procedure* pack_find_procedure(const std::vector<Procedure>& procedures, std::string_view key) {
  return find_by_key(procedures, key);
}

const Relation* pack_find_procedure(const std::vector<Relation>& relations, std::string_view key) {
  return find_by_key(relations, key);
}

}  // namespace qo
