// The pack reader: JSON text to the engine's read-only tables.
//
// Reading is lenient where the pack's shape allows it (a missing text is
// empty, a missing list is empty) and strict only where a table cannot be
// built: the first such failure ends the load with its fixed message, and
// nothing of a failed load is kept. Each record is read by a table of its
// fields (the key and how its value is read), in table order, so that which
// failure comes first is written down in one place. Formula nodes are read
// by formula_nodes.cpp, rationals written as text by rational_text.cpp.
#include "qo/pack/pack.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

}  // namespace

// ---- record tables -----------------------------------------------------------

namespace {

using Step = std::expected<void, std::string>;

// The one unwrap of the reader: a read that succeeded moves into `slot`, a
// failure passes its message on.
template <typename T, typename Slot>
Step store(Slot& slot, Read<T> read) {
  if (!read) return std::unexpected(std::move(read.error()));
  slot = std::move(*read);
  return {};
}

// One member of a record: its key in the JSON object and how it is read
// into the record. A reader gets the whole object, for the few members read
// together with another (a relation's symbols with its "order").
template <typename Record>
struct Field {
  std::string_view key;
  Step (*read)(const Json& object, std::string_view key, Record& record);
};

// Reads each field of `fields` in table order, so that the first failure
// is the same whatever the table holds after it.
template <typename Record, size_t N>
Step read_fields(const Json& object, Record& record, const Field<Record> (&fields)[N]) {
  for (const Field<Record>& field : fields) {
    if (Step step = field.read(object, field.key, record); !step) return step;
  }
  return {};
}

template <typename Record, const auto& fields>
Read<Record> read_record(const Json& object) {
  Record record;
  if (Step step = read_fields(object, record, fields); !step) return std::unexpected(std::move(step.error()));
  return record;
}

template <typename Pointer>
struct MemberOf;
template <typename Record, typename Member>
struct MemberOf<Member Record::*> {
  using RecordType = Record;
};
template <auto member>
using RecordOf = typename MemberOf<decltype(member)>::RecordType;

// The field kinds. Where a member is absent or of another JSON type, a
// text or list is empty, and a flag or a text that has a default in the
// record keeps it.

template <auto member>
Step text(const Json& object, std::string_view key, RecordOf<member>& record) {
  record.*member = text_field(object, key);
  return {};
}

template <auto member>
Step text_or_default(const Json& object, std::string_view key, RecordOf<member>& record) {
  if (std::string given = text_field(object, key); !given.empty()) record.*member = std::move(given);
  return {};
}

template <auto member>
Step optional_text(const Json& object, std::string_view key, RecordOf<member>& record) {
  if (const std::string* given = object.find_string(key)) record.*member = *given;
  return {};
}

template <auto member>
Step texts(const Json& object, std::string_view key, RecordOf<member>& record) {
  record.*member = text_list_field(object, key);
  return {};
}

template <auto member>
Step flag(const Json& object, std::string_view key, RecordOf<member>& record) {
  if (const Json* given = object.find(key); given != nullptr && given->is_bool()) record.*member = given->as_bool();
  return {};
}

// A formula that must be there: an absent one fails as a null node does.
template <auto member>
Step node(const Json& object, std::string_view key, RecordOf<member>& record) {
  return store(record.*member, node_field(object, key));
}

// A formula that may be absent or null.
template <auto member>
Step optional_node(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* given = object.find(key);
  if (given == nullptr || given->is_null()) return {};
  return store(record.*member, expr_from_node(*given));
}

// An extra formula, read only when it is an object.
template <auto member>
Step node_if_object(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* given = object.find(key);
  if (given == nullptr || !given->is_object()) return {};
  return store(record.*member, expr_from_node(*given));
}

// A list of formulas that must be there as an array.
template <auto member>
Step nodes(const Json& object, std::string_view key, RecordOf<member>& record) {
  return store(record.*member, required_node_list(object, key));
}

// Extra formulas, read only when they are an array.
template <auto member>
Step nodes_if_array(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* given = object.find(key);
  if (given == nullptr || !given->is_array()) return {};
  return store(record.*member, expr_from_node_list(given->items()));
}

// Each element of an array member read by `read_one`; a missing or
// non-array member gives the empty list.
template <auto member, auto read_one>
Step each(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* list = object.find(key);
  if (list == nullptr || !list->is_array()) return {};
  auto& out = record.*member;
  for (const Json& value : list->items()) {
    if (Step step = store(out.emplace_back(), read_one(value)); !step) return step;
  }
  return {};
}

// ---- kinds ----

Step dimension(const Json& object, std::string_view key, QuantityKind& kind) {
  std::vector<std::string> dims = text_list_field(object, key);
  for (size_t i = 0; i < dims.size() && i < kDimCount; ++i) {
    auto exponent = parse_rational(dims[i]);
    if (!exponent) return std::unexpected("bad dimension of " + kind.name);
    kind.dim.exps[i] = *exponent;
  }
  return {};
}

constexpr Field<QuantityKind> kKindFields[] = {
    {"dim", dimension},
    {"unit", text<&QuantityKind::unit>},
    {"difference", flag<&QuantityKind::difference>},
};

Step kinds(const Json& top, std::string_view key, Pack& pack) {
  const Json* kinds = top.find(key);
  if (kinds == nullptr || !kinds->is_object()) return std::unexpected("no kinds");
  for (const auto& [name, value] : kinds->members()) {
    QuantityKind kind;
    kind.name = name;
    if (Step step = read_fields(value, kind, kKindFields); !step) return step;
    pack.kinds[name] = std::move(kind);
  }
  return {};
}

// ---- relations ----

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

constexpr Field<SymbolDefault> kDefaultFields[] = {
    {"unit", text<&SymbolDefault::unit>},
    {"assumption", optional_text<&SymbolDefault::assumption>},
    {"unless", texts<&SymbolDefault::unless>},
    {"body", texts<&SymbolDefault::body>},
};

// The value's message names the relation, which the default does not hold.
Read<SymbolDefault> read_default(const Json& object, const std::string& relation_key) {
  SymbolDefault out;
  if (Step step = store(out.value, default_value(object.find("value"), relation_key)); !step)
    return std::unexpected(std::move(step.error()));
  if (Step step = read_fields(object, out, kDefaultFields); !step) return std::unexpected(std::move(step.error()));
  return out;
}

constexpr Field<RelationSymbol> kSymbolFields[] = {
    {"role", text_or_default<&RelationSymbol::role>},
    {"sign", text_or_default<&RelationSymbol::sign>},
    {"kind", text<&RelationSymbol::kind>},
    {"desc", text<&RelationSymbol::desc>},
};

Read<RelationSymbol> read_symbol(const std::string& name, const Json& entry, const std::string& relation_key) {
  RelationSymbol symbol;
  symbol.name = name;
  if (const Json* fallback = entry.find("default"); fallback != nullptr && fallback->is_object()) {
    if (Step step = store(symbol.default_value, read_default(*fallback, relation_key)); !step)
      return std::unexpected(std::move(step.error()));
  }
  if (Step step = read_fields(entry, symbol, kSymbolFields); !step) return std::unexpected(std::move(step.error()));
  return symbol;
}

// The quantities in the relation's "order", each described in "symbols".
Step relation_symbols(const Json& relation, std::string_view key, Relation& record) {
  const Json* symbols = relation.find(key);
  if (symbols == nullptr || !symbols->is_object()) return std::unexpected("no symbols");
  for (const auto& name : text_list_field(relation, "order")) {
    const Json* entry = symbols->find(name);
    // The relation path cannot solve a relation whose order names a quantity
    // it does not describe, so such a pack is refused here.
    if (entry == nullptr) return std::unexpected(record.key + ": no symbol " + name);
    if (Step step = store(record.symbols.emplace_back(), read_symbol(name, *entry, record.key)); !step) return step;
  }
  return {};
}

constexpr Field<RelationForm> kFormFields[] = {
    {"alt", node_if_object<&RelationForm::alt>},
    {"variants", nodes_if_array<&RelationForm::variants>},
    {"form", node<&RelationForm::form>},
    {"terms", nodes<&RelationForm::terms>},
    {"bounded_terms", nodes<&RelationForm::bounded_terms>},
};

// The closed forms by the quantity they solve for.
Step relation_forms(const Json& relation, std::string_view key, Relation& record) {
  const Json* forms = relation.find(key);
  if (forms == nullptr || !forms->is_object()) return std::unexpected("no forms");
  for (const auto& [symbol, list] : forms->members()) {
    if (!list.is_array()) return std::unexpected("bad forms");
    std::vector<RelationForm>& read_forms = record.forms[symbol];
    for (const auto& entry : list.items()) {
      if (Step step = store(read_forms.emplace_back(), read_record<RelationForm, kFormFields>(entry)); !step)
        return step;
    }
  }
  return {};
}

// The key comes first: the symbols' messages name it.
constexpr Field<Relation> kRelationFields[] = {
    {"key", text<&Relation::key>},
    {"symbols", relation_symbols},
    {"forms", relation_forms},
    {"name", text<&Relation::name>},
    {"equation", text<&Relation::equation>},
    {"lhs", text<&Relation::lhs>},
    {"assumptions", texts<&Relation::assumptions>},
    {"requires", texts<&Relation::requires_>},
    {"excludes", texts<&Relation::excludes>},
    {"dimensions_consistent", flag<&Relation::dimensions_consistent>},
    {"residual_terms", nodes<&Relation::residual_terms>},
    {"residual_bounded", nodes<&Relation::residual_bounded>},
    {"family", text<&Relation::family>},
    {"examples", texts<&Relation::examples>},
};

Step relations(const Json& top, std::string_view key, Pack& pack) {
  const Json* list = top.find(key);
  if (list == nullptr || !list->is_array()) return std::unexpected("no relations");
  return each<&Pack::relations, read_record<Relation, kRelationFields>>(top, key, pack);
}

// ---- procedures ----

template <auto member>
Step bound(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* value = object.find(key);
  if (value == nullptr || !value->is_number()) return {};
  int64_t whole = 0;
  if (value->number_as_i64(whole)) {
    record.*member = NumberBound{static_cast<double>(whole), i64_to_text(whole)};
    return {};
  }
  double x = 0;
  if (value->number_as_f64(x) && std::isfinite(x)) record.*member = NumberBound{x, float_repr(x)};
  return {};
}

// A count written as plain digits (a "+" allowed), within 64 bits.
template <auto member>
Step length(const Json& object, std::string_view key, RecordOf<member>& record) {
  const Json* value = object.find(key);
  if (value == nullptr || !value->is_number()) return {};
  std::string_view digits = value->text();
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return {};
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  uint64_t out = 0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (res.ec == std::errc() && res.ptr == digits.data() + digits.size()) record.*member = out;
  return {};
}

constexpr Field<InputSpec> kInputFields[] = {
    {"symbol", text<&InputSpec::symbol>},
    {"kind", text<&InputSpec::kind>},
    {"meaning", text<&InputSpec::meaning>},
    {"required", flag<&InputSpec::required>},
    {"type", text<&InputSpec::type>},
    {"choices", texts<&InputSpec::choices>},
    {"min", bound<&InputSpec::min>},
    {"max", bound<&InputSpec::max>},
    {"min_length", length<&InputSpec::min_length>},
    {"max_length", length<&InputSpec::max_length>},
};

constexpr Field<OutputSpec> kOutputFields[] = {
    {"expr", optional_node<&OutputSpec::expr>},
    {"symbol", text<&OutputSpec::symbol>},
    {"kind", text<&OutputSpec::kind>},
    {"meaning", text<&OutputSpec::meaning>},
};

constexpr Field<ConditionSpec> kConditionFields[] = {
    {"text", text<&ConditionSpec::text>},
    {"diff", node<&ConditionSpec::diff>},
    {"op", text<&ConditionSpec::op>},
};

constexpr Field<EquationSpec> kEquationFields[] = {
    {"lhs", node<&EquationSpec::lhs>},
    {"rhs", node<&EquationSpec::rhs>},
};

constexpr Field<Procedure> kProcedureFields[] = {
    {"inputs", each<&Procedure::inputs, read_record<InputSpec, kInputFields>>},
    {"outputs", each<&Procedure::outputs, read_record<OutputSpec, kOutputFields>>},
    {"conditions", each<&Procedure::conditions, read_record<ConditionSpec, kConditionFields>>},
    {"equations", each<&Procedure::equations, read_record<EquationSpec, kEquationFields>>},
    {"key", text<&Procedure::key>},
    {"name", text<&Procedure::name>},
    {"method", text<&Procedure::method>},
    {"primary", text<&Procedure::primary>},
    {"assumptions", texts<&Procedure::assumptions>},
    {"structured_example", text<&Procedure::structured_example>},
    {"native", flag<&Procedure::native>},
    {"topic", text<&Procedure::topic>},
    {"keywords", texts<&Procedure::keywords>},
    {"templates", texts<&Procedure::templates>},
    {"questions", texts<&Procedure::questions>},
};

// ---- the top level ----

// Each label phrase maps to a pair of texts; other entries are passed over.
Step labels(const Json& top, std::string_view key, Pack& pack) {
  const Json* labels = top.find(key);
  if (labels == nullptr || !labels->is_object()) return {};
  for (const auto& [phrase, value] : labels->members()) {
    if (!value.is_array() || value.items().size() != 2) continue;
    const auto& pair = value.items();
    pack.labels[phrase] = Label{pair[0].is_string() ? pair[0].text() : std::string(),
                                pair[1].is_string() ? pair[1].text() : std::string()};
  }
  return {};
}

Step raw_terms(const Json& top, std::string_view key, Pack& pack) {
  pack.terms = member_or_null(top, key);
  return {};
}

Step raw_forms(const Json& top, std::string_view key, Pack& pack) {
  if (const Json* forms = top.find(key); forms != nullptr && forms->is_array()) pack.forms = forms->items();
  return {};
}

constexpr Field<Pack> kPackFields[] = {
    {"kinds", kinds},
    {"relations", relations},
    {"procedures", each<&Pack::procedures, read_record<Procedure, kProcedureFields>>},
    {"labels", labels},
    {"model", text<&Pack::model>},
    {"distribution", text<&Pack::distribution>},
    {"version", text<&Pack::version>},
    {"terms", raw_terms},
    {"forms", raw_forms},
};

}  // namespace

std::expected<Pack, std::string> pack_load(std::string_view text) {
  auto top = read_json_request(text);
  if (!top) return std::unexpected(top.error());
  Pack pack;
  if (Step step = read_fields(*top, pack, kPackFields); !step) return std::unexpected(std::move(step.error()));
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

const RelationSymbol* relation_symbol(const Relation& relation, std::string_view name) {
  auto symbol = std::find_if(relation.symbols.begin(), relation.symbols.end(),
                             [&](const RelationSymbol& s) { return s.name == name; });
  return symbol == relation.symbols.end() ? nullptr : &*symbol;
}

const QuantityKind* pack_kind(const Pack& pack, const std::string& kind) {
  auto found = pack.kinds.find(kind);
  return found == pack.kinds.end() ? nullptr : &found->second;
}

const QuantityKind* relation_symbol_kind(const Pack& pack, const Relation& relation, std::string_view name) {
  const RelationSymbol* symbol = relation_symbol(relation, name);
  return symbol == nullptr ? nullptr : pack_kind(pack, symbol->kind);
}

}  // namespace qo
