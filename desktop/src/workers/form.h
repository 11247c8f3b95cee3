// The capability form: one editable text row per declared input of a
// capability, prefilled with the capability's worked example.
//
// A form is built from the loaded model pack (the declared inputs and the
// units of their kinds) and the model's display data (the worked example and
// the preferred target of a relation). It is a plain value holding texts
// only: it never validates them, and the conversion into typed values is the
// compute step's. Building one reads only process-wide data that is
// read-only after its one-time initialisation, so any thread may do it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {
struct Pack;
}

namespace desk {

struct CapData;

// One input row.
struct FormField {
  std::string name;        // the input's symbol: its key in the run request
  std::string meaning;     // the row's label, and the label of an answer value of this name
  std::string kind_unit;   // unit of the input's kind: "1" dimensionless, empty for an unknown kind
  std::string input_type;  // "number", "integer", "boolean", "text", "choice", ...
  std::vector<std::string> choices;
  std::string value;          // being edited
  std::string unit;           // being edited
  std::string example_value;  // kept to restore `value`
  std::string example_unit;   // kept to restore `unit`
  bool required = false;
};

struct CapabilityForm {
  std::string key;
  std::vector<FormField> fields;              // in the order of the declaration
  std::optional<std::string> target;          // absent for procedures
  std::optional<std::string> default_target;  // the target chosen when the form was built
  std::string model_id;
  bool is_relation = false;
};

// A unit box is offered, and the unit sent, only for a kind with a unit
// other than "1".
bool field_takes_unit(const FormField& field);

// What follows a field's meaning in its caption: " (optional)" for an
// optional field whose meaning does not already say so, else nothing.
std::string_view field_optional_mark(const FormField& field);

// A capability of the own model as the page that opens it needs it: its
// display record and the form built from that record, found together so
// that an opening neither looks the record up again nor builds the form
// twice.
struct CatalogCapability {
  const CapData* cap = nullptr;  // null when the display data has no record of the key
  CapabilityForm form;
};

// The own model's capability `key`, or none when the model's pack has
// neither a relation nor a procedure of that key.
std::optional<CatalogCapability> catalog_capability(std::string_view key);

// The form of the own model's capability `key` alone (see
// catalog_capability).
std::optional<CapabilityForm> catalog_capability_form(std::string_view key);

// The same over a given pack and display record (`cap` may be null: no
// worked example, no preferred target). A relation of the key wins over a
// procedure of the same key.
std::optional<CapabilityForm> capability_form_of(const qo::Pack& pack, const CapData* cap, std::string_view key);

}  // namespace desk
