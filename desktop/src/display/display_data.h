// The two JSON documents the program carries beside the model pack: the
// catalogue of the model family and the own model's display data (names,
// purposes, equations, formula trees, conditions, worked examples and
// explanation templates of every capability).
//
// This module owns their record types, the strict reader that turns the text
// into records (with an exact error text and the line and column of the
// offending value), and the process-wide records built once on first use
// from any thread. It never writes anything back and never reads a file: both
// documents are compiled in. A catalogue that does not read is a defect of
// the build and stops the program; display data that does not read becomes
// the empty record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qo/base/json.h"

namespace qo {
struct Pack;
}

namespace desk {

// The id of the one model compiled into the program, as the catalogue and
// the pack name it: the catalogue keeps only its entries.
inline constexpr std::string_view own_model_id = "tessary";

// One capability of a catalogue topic: the (key, name, kind) triple.
struct IndexCap {
  std::string key;
  std::string name;
  std::string kind;
};

struct IndexTopic {
  std::string name;
  std::vector<IndexCap> caps;
};

// One model of the family as the catalogue lists it.
struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;
};

// Heterogeneous lookup by string_view in the maps keyed by text.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// One piece of a capability's equations as styled plain text.
struct EqPiece {
  std::string text;
  uint8_t script = 0;  // 0 ordinary, 1 superscript, 2 subscript
};

// One input value of the worked example, as the form shows it.
struct ExampleValue {
  std::string value;
  std::string unit;
};

// One output as the display data describes it (not a computed value).
struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;
};

// The display record of one capability.
struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EqPiece> eq;
  std::optional<qo::Json> math;  // formula tree, kept as written
  std::vector<qo::Json> conditions;
  std::vector<std::optional<qo::Json>> cond_math;  // parallel to conditions
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  TextMap<ExampleValue> example;
};

// The explanation templates of one capability. `short_` carries the
// trailing underscore only because `short` is a C++ keyword.
struct Explain {
  std::optional<std::string> standard;
  std::optional<std::string> short_;
};

// The own model's display data.
struct ModelData {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  TextMap<CapData> caps;
  TextMap<Explain> explain;
};

// A reader failure: qo::JsonError's description, line and column, whose
// text() reads "{description} at line {line} column {column}".
using ReadError = qo::JsonError;

// The record readers over a whole document text. Each accepts the value
// its name says and white space around it, nothing else.
std::expected<std::vector<IndexModel>, ReadError> catalog_read_index(std::string_view text);
std::expected<ModelData, ReadError> catalog_read_model_data(std::string_view text);
// A `caps` object: capability key -> CapData (a repeated key keeps the later record).
std::expected<TextMap<CapData>, ReadError> catalog_read_capdata(std::string_view text);
std::expected<std::vector<IndexTopic>, ReadError> catalog_read_index_topic(std::string_view text);
std::expected<std::vector<Output>, ReadError> catalog_read_output(std::string_view text);
// An array of any JSON values, kept as written (numbers keep their text).
std::expected<std::vector<qo::Json>, ReadError> catalog_read_json_list(std::string_view text);

// The embedded documents.
std::string_view catalog_index_document();
std::string_view catalog_display_document();

// Fills the catalogue from the embedded document, keeping only the own
// model's entries. Stops the program with "the bundled index is valid: ..."
// when the document does not read. Runs once per process (catalog_entries
// calls it through one-time initialisation).
void catalog_load_index();
// The catalogue: built on the first call from any thread, then read-only.
const std::vector<IndexModel>& catalog_entries();
// The first catalogue entry whose id equals `id`, or nullptr.
const IndexModel* catalog_find_entry(std::string_view id);

// The display data of the model at `position` of the model table (the own
// model is position 0): built on the first call for that position, from any
// thread, then read-only. A document that does not read, or a position past
// the table, gives the empty record.
const ModelData& catalog_model_data(size_t position);

// Lookups on the display data; nullptr when absent.
const CapData* model_find_cap(const ModelData& data, std::string_view key);
const Explain* model_find_explain(const ModelData& data, std::string_view key);
const ExampleValue* cap_find_example(const CapData& cap, std::string_view symbol);

// The unit text of a quantity kind in the loaded pack, or the empty text
// when the pack has no such kind.
std::string catalog_kind_unit(const qo::Pack& pack, std::string_view kind);

}  // namespace desk
