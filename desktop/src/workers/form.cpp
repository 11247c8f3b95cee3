// The capability form (see form.h).
#include "workers/form.h"

#include <algorithm>
#include <utility>

#include "display/display_data.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// The one model this program holds.

void fill_example(FormField& field, const CapData* cap) {
  // With no display record, or none for this field's name, the value and unit texts stay empty and
  // the row is still shown.
  const ExampleValue* example = cap ? cap_find_example(*cap, field.name) : nullptr;
  if (!example) return;
  // One example fills both the edited text and its kept copy, so a fresh form starts with the two
  // equal.
  field.value = field.example_value = example->value;
  field.unit = field.example_unit = example->unit;
}

FormField procedure_field(const qo::Pack& pack, const qo::InputSpec& input, const CapData* cap) {
  FormField field;
  field.name = input.symbol;
  field.meaning = input.meaning;
  field.kind_unit = catalog_kind_unit(pack, input.kind);
  // A declaration without a type is treated as a number, so input_type is never left empty here.
  field.input_type = input.type.empty() ? "number" : input.type;
  field.choices = input.choices;
  field.required = input.required;
  fill_example(field, cap);
  return field;
}

FormField relation_field(const qo::Pack& pack, const qo::RelationSymbol& symbol, const CapData* cap) {
  FormField field;
  field.name = symbol.name;
  // A symbol without a description is labelled by its kind in plain words: a kind "flow_rate"
  // would read "flow rate".
  field.meaning = symbol.desc.empty() ? qo::text_replace(symbol.kind, "_", " ") : symbol.desc;
  field.kind_unit = catalog_kind_unit(pack, symbol.kind);
  field.input_type = "number";
  // Relation symbols carry no required flag; one with a default value may be left blank, so only
  // those without a default are required.
  field.required = !symbol.default_value.has_value();
  fill_example(field, cap);
  return field;
}

// The display data's preferred target when it names a symbol of the
// relation, else the relation's own left-hand side.
std::string relation_target(const qo::Relation& relation, const CapData* cap) {
  if (!cap || !cap->target) return relation.lhs;
  const bool named = std::any_of(relation.symbols.begin(), relation.symbols.end(),
                                 [&](const qo::RelationSymbol& s) { return s.name == *cap->target; });
  return named ? *cap->target : relation.lhs;
}

// The model id is the own model's whichever pack the form is then built from. Target and
// is_relation keep their defaults, which is what a procedure's form needs.
CapabilityForm empty_form(std::string_view key) {
  CapabilityForm form;
  form.key = std::string(key);
  form.model_id = std::string(own_model_id);
  return form;
}

}  // namespace

bool field_takes_unit(const FormField& field) { return !field.kind_unit.empty() && field.kind_unit != "1"; }

// The search text leaves the bracket open, so a meaning with "(optional, in metres)" also counts
// as saying so and gets no second mark.
std::string_view field_optional_mark(const FormField& field) {
  // Some meanings say so themselves: "a value to invert (optional)".
  if (field.required || field.meaning.find("(optional") != std::string::npos) return "";
  return " (optional)";
}

// Relations are searched first, and only a key found in neither list gives no form. A null `cap`
// is passed on as it is, since the helpers check for it.
std::optional<CapabilityForm> capability_form_of(const qo::Pack& pack, const CapData* cap, std::string_view key) {
  if (const qo::Relation* relation = qo::pack_find_procedure(pack.relations, key)) {
    CapabilityForm form = empty_form(key);
    for (const qo::RelationSymbol& symbol : relation->symbols) form.fields.push_back(relation_field(pack, symbol, cap));
    form.target = relation_target(*relation, cap);
    form.default_target = form.target;
    form.is_relation = true;
    return form;
  }
  const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, key);
  if (!procedure) return std::nullopt;
  CapabilityForm form = empty_form(key);
  for (const qo::InputSpec& input : procedure->inputs) form.fields.push_back(procedure_field(pack, input, cap));
  return form;
}

std::optional<CatalogCapability> catalog_capability(std::string_view key) {
  // A missing display record does not end the lookup: the pack alone decides whether the
  // capability exists.
  const CapData* cap = model_find_cap(catalog_model_data(0), key);
  std::optional<CapabilityForm> form = capability_form_of(tessary::model_pack(), cap, key);
  if (!form) return std::nullopt;
  return CatalogCapability{cap, std::move(*form)};
}

std::optional<CapabilityForm> catalog_capability_form(std::string_view key) {
  std::optional<CatalogCapability> capability = catalog_capability(key);
  if (!capability) return std::nullopt;
  // The form is a member of a local, which a plain return would copy with all its texts, so it is
  // moved out explicitly.
  return std::move(capability->form);
}

}  // namespace desk
