// The catalogue and display-data reader and the process-wide records.
//
// The reader pulls tokens from the engine's JSON cursor instead of reading a
// parsed qo::Json: a parsed value has lost the positions that the error texts
// report and has already merged a repeated key, which a record must refuse. Every record is
// accepted as an object (keys in any order, unknown keys passed over) or as
// an array of its fields in declared order; fields that are absent take the
// record's defaults. Formula trees and conditions are kept as qo::Json
// values with their numbers' decimal text as written.
#include "display/display_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>

#include "qo/base/embed.h"
#include "qo/base/ascii.h"
#include "qo/base/json_pull.h"
#include "qo/pack/pack.h"

// Turns the embedded catalogue and display JSON into typed records and hands out shared instances
// of them. A record type is described by a table of fields, and read_record matches the object or
// array form against that table, calling each field's reader, which may read nested records in
// turn. The readers share one cursor that only moves forward, and the first ReadError is passed up
// to the caller unchanged. The process-wide accessors load on first use under std::call_once: a
// faulty index aborts the process, while faulty display data leaves an empty record.
QO_RESOURCE_DECLARE(catalog);
QO_RESOURCE_DECLARE(display);

namespace desk {
namespace {

using Step = std::expected<void, ReadError>;

// Arrays and objects nest at most this deep, the outermost counting as one.
constexpr size_t max_depth = 127;

// The record reader's view of the shared tokenizer: the same cursor and the
// same words for its faults, with this reader's rule for positions (the
// 1-based column of the byte at fault; at the end, of the last byte).
class Reader {
 public:
  explicit Reader(std::string_view text) : cursor_(text, max_depth) {}

  size_t pos() const { return cursor_.offset(); }
  // The next byte after white space, or '\0' at the end.
  char peek() { return cursor_.peek(); }
  void advance() { cursor_.advance(); }

  std::unexpected<ReadError> fail_at(size_t offset, std::string description) const {
    qo::JsonPosition p = qo::json_position_at(cursor_.text(), offset);
    return std::unexpected(ReadError{std::move(description), p.line, p.column});
  }
  // At the byte under the cursor (peeked, so already read).
  std::unexpected<ReadError> fail(std::string description) const { return fail_at(pos(), std::move(description)); }
  // At the last byte of the token just consumed.
  std::unexpected<ReadError> fail_after(std::string description) const {
    // The cursor stands one past the token, so the offset steps back by one; at offset 0 it stays,
    // because an unsigned subtraction would wrap.
    return fail_at(pos() == 0 ? 0 : pos() - 1, std::move(description));
  }

  // Each successful call needs a matching leave() after the closing bracket. Failed reads skip
  // leave(), which does no harm because the Reader is dropped together with the document.
  Step enter() {
    if (!cursor_.enter()) return fail("recursion limit exceeded");
    return {};
  }
  void leave() { cursor_.leave(); }

  // Passes over white space and consumes `c`, or fails with the cursor still before the unexpected
  // byte. The context only words the end-of-input fault: "an object" gives "EOF while parsing an
  // object".
  Step expect(char c, std::string_view eof_context) {
    char next = peek();
    if (next == c) {
      advance();
      return {};
    }
    if (next == '\0') return fail("EOF while parsing " + std::string(eof_context));
    return fail("expected `" + std::string(1, c) + "`");
  }

  std::expected<std::string, ReadError> string_literal();
  std::expected<std::string, ReadError> number_text();
  std::expected<qo::Json, ReadError> any_value();
  Step literal(std::string_view word);
  // "invalid type: {what is here}, expected {expected}" at the value here.
  std::unexpected<ReadError> invalid_type(std::string_view expected);

 private:
  std::unexpected<ReadError> scan_failed(const qo::JsonScanError& e, std::string_view what) const;

  qo::JsonCursor cursor_;
};

// A fault at the first byte of the faulty piece (the token, the hex digits
// of a surrogate, the opening quote of ill-formed UTF-8), except a number
// whose fraction or exponent has no digit: there, the byte that is not one.
std::unexpected<ReadError> Reader::scan_failed(const qo::JsonScanError& e, std::string_view what) const {
  size_t offset = e.fault == qo::JsonScanFault::NumberIncomplete ? e.at : e.unit;
  return fail_at(offset, qo::json_fault_text(e, cursor_.text(), what).description);
}

std::expected<std::string, ReadError> Reader::string_literal() {
  std::string out;
  if (auto scanned = cursor_.string(out, qo::JsonUtf8Check::WholeString); !scanned)
    return scan_failed(scanned.error(), "a string");
  return out;
}

// Returns the number as it is spelt, so 1.50 stays "1.50"; converting it is left to callers such
// as read_u8.
std::expected<std::string, ReadError> Reader::number_text() {
  auto number = cursor_.number();
  if (!number) return scan_failed(number.error(), "a value");
  return std::string(*number);
}

Step Reader::literal(std::string_view word) {
  if (auto scanned = cursor_.literal(word); !scanned) return scan_failed(scanned.error(), "a value");
  return {};
}

// Judged by spelling and not by value: 100 is an integer, while 1.0 and 1e2 count as floating
// point.
bool is_integer_text(std::string_view number) { return number.find_first_of(".eE") == std::string_view::npos; }

// Consumes a scalar so that the message can quote it: 12 where text is wanted gives "invalid type:
// integer `12`, expected a string", placed at the value's last byte. A scalar that is itself
// malformed reports its own fault instead.
std::unexpected<ReadError> Reader::invalid_type(std::string_view expected) {
  char c = peek();
  std::string found;
  if (c == '"') {
    auto text = string_literal();
    if (!text) return std::unexpected(text.error());
    found = "string " + qo::json_quote(*text);
  } else if (c == '-' || qo::is_ascii_digit(c)) {
    auto number = number_text();
    if (!number) return std::unexpected(number.error());
    found = (is_integer_text(*number) ? "integer `" : "floating point `") + *number + "`";
  } else if (c == 't' || c == 'f' || c == 'n') {
    std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
    if (auto step = literal(word); !step) return std::unexpected(step.error());
    found = c == 'n' ? "null" : "boolean `" + std::string(word) + "`";
  } else if (c == '[' || c == '{') {
    // A container is refused at its opening bracket, before reading into it.
    return fail("invalid type: " + std::string(c == '[' ? "sequence" : "map") + ", expected " + std::string(expected));
  } else if (c == '\0') {
    return fail("EOF while parsing a value");
  } else {
    return fail("expected value");
  }
  return fail_after("invalid type: " + found + ", expected " + std::string(expected));
}

// Calls `member(key)` for each member of the object at the
// cursor, which the caller has checked to be '{'. Returns the offset of the
// closing brace.
template <class Member>
std::expected<size_t, ReadError> read_members(Reader& r, Member&& member) {
  // Taken before the brace is consumed, so that a depth fault points at the brace itself.
  if (auto step = r.enter(); !step) return std::unexpected(step.error());
  r.advance();
  // The empty object needs its own exit, because the loop below insists on a key.
  if (r.peek() == '}') {
    size_t close = r.pos();
    r.advance();
    r.leave();
    return close;
  }
  while (true) {
    char c = r.peek();
    if (c == '\0') return r.fail("EOF while parsing an object");
    // This also refuses a trailing comma: in {"a":1,} the loop comes back here and finds the
    // closing brace.
    if (c != '"') return r.fail("key must be a string");
    auto key = r.string_literal();
    if (!key) return std::unexpected(key.error());
    if (auto step = r.expect(':', "an object"); !step) return std::unexpected(step.error());
    // The callback must consume exactly one value, since the next byte is taken to be the
    // separator or the closing brace.
    if (auto step = member(*key); !step) return std::unexpected(step.error());
    c = r.peek();
    if (c == ',') {
      r.advance();
      continue;
    }
    if (c == '}') break;
    if (c == '\0') return r.fail("EOF while parsing an object");
    return r.fail("expected `,` or `}`");
  }
  // Noted before the brace is consumed; read_record_object reports missing fields at this offset.
  size_t close = r.pos();
  r.advance();
  r.leave();
  return close;
}

// Calls `element(index)` for each element of the array at the cursor, which
// the caller has checked to be '['. Returns the element count and the offset
// of the closing bracket.
struct ArrayEnd {
  size_t count = 0;
  size_t close = 0;
};

template <class Element>
std::expected<ArrayEnd, ReadError> read_elements(Reader& r, Element&& element) {
  if (auto step = r.enter(); !step) return std::unexpected(step.error());
  r.advance();
  ArrayEnd end;
  if (r.peek() == ']') {
    end.close = r.pos();
    r.advance();
    r.leave();
    return end;
  }
  while (true) {
    // A closing bracket is not accepted at this point, so in [1,] it goes to the element reader,
    // which refuses it.
    if (r.peek() == '\0') return r.fail("EOF while parsing a list");
    // The index is the number of elements already read, so the first element gets 0. As with
    // members, the callback must consume exactly one value.
    if (auto step = element(end.count); !step) return std::unexpected(step.error());
    ++end.count;
    char c = r.peek();
    if (c == ',') {
      r.advance();
      continue;
    }
    if (c == ']') break;
    if (c == '\0') return r.fail("EOF while parsing a list");
    return r.fail("expected `,` or `]`");
  }
  end.close = r.pos();
  r.advance();
  r.leave();
  return end;
}

// Recurses through read_elements and read_members, so the depth check in enter() also bounds the
// recursion on the C++ stack.
std::expected<qo::Json, ReadError> Reader::any_value() {
  char c = peek();
  if (c == '"') {
    auto text = string_literal();
    if (!text) return std::unexpected(text.error());
    return qo::Json::string(std::move(*text));
  }
  if (c == '-' || qo::is_ascii_digit(c)) {
    auto number = number_text();
    if (!number) return std::unexpected(number.error());
    return qo::Json::number_text(std::move(*number));
  }
  if (c == '[') {
    qo::Json array = qo::Json::array();
    auto end = read_elements(*this, [&](size_t) -> Step {
      auto item = any_value();
      if (!item) return std::unexpected(item.error());
      array.push(std::move(*item));
      return {};
    });
    if (!end) return std::unexpected(end.error());
    return array;
  }
  if (c == '{') {
    qo::Json object = qo::Json::object();
    auto end = read_members(*this, [&](const std::string& key) -> Step {
      auto item = any_value();
      if (!item) return std::unexpected(item.error());
      object.set(key, std::move(*item));
      return {};
    });
    if (!end) return std::unexpected(end.error());
    return object;
  }
  if (c == '\0') return fail("EOF while parsing a value");
  // The first letter picks the word and literal() checks the rest, so a misspelt word such as
  // `nul` fails there and does not fall through to "expected value".
  for (auto [word, value] : {std::pair{"true", qo::Json::boolean(true)}, std::pair{"false", qo::Json::boolean(false)},
                             std::pair{"null", qo::Json::null()}}) {
    if (c != word[0]) continue;
    if (auto step = literal(word); !step) return std::unexpected(step.error());
    return value;
  }
  return fail("expected value");
}

// Reads the value in full and drops it, so a syntax fault inside an ignored field still fails the
// document.
Step skip_value(Reader& r) {
  auto value = r.any_value();
  if (!value) return std::unexpected(value.error());
  return {};
}

// ---- values inside records ----

Step read_text(Reader& r, std::string& out) {
  // Null is refused here as well; a text that may be null has to go through read_optional.
  if (r.peek() != '"') return r.invalid_type("a string");
  auto text = r.string_literal();
  if (!text) return std::unexpected(text.error());
  out = std::move(*text);
  return {};
}

Step read_u8(Reader& r, uint8_t& out) {
  char c = r.peek();
  if (c != '-' && !qo::is_ascii_digit(c)) return r.invalid_type("u8");
  auto number = r.number_text();
  if (!number) return std::unexpected(number.error());
  if (!is_integer_text(*number)) return r.fail_after("invalid type: floating point `" + *number + "`, expected u8");
  // An int is wide enough to tell 256 or -1 from a byte value. Digits too long even for an int
  // make from_chars report an error, and both cases end in the same "invalid value" message.
  int value = -1;
  auto [end, ec] = std::from_chars(number->data(), number->data() + number->size(), value);
  if (ec != std::errc() || value < 0 || value > 255)
    return r.fail_after("invalid value: integer `" + *number + "`, expected u8");
  out = static_cast<uint8_t>(value);
  return {};
}

// Gives any_value the reader-and-target shape that read_optional, read_sequence and read_document
// call.
Step read_any(Reader& r, qo::Json& out) {
  auto value = r.any_value();
  if (!value) return std::unexpected(value.error());
  out = std::move(*value);
  return {};
}

template <class T, class Read>
Step read_optional(Reader& r, std::optional<T>& out, Read&& read) {
  // Only null starts with n in JSON, so one byte decides; literal() then checks the remaining
  // letters.
  if (r.peek() == 'n') {
    out.reset();
    return r.literal("null");
  }
  // Read into a local first, so `out` keeps its earlier value when the read fails.
  T value{};
  if (auto step = read(r, value); !step) return step;
  out = std::move(value);
  return {};
}

template <class T, class Read>
Step read_sequence(Reader& r, std::vector<T>& out, Read&& read) {
  if (r.peek() != '[') return r.invalid_type("a sequence");
  out.clear();
  auto end = read_elements(r, [&](size_t) -> Step {
    // A fresh item for each element: fields absent from one record take their defaults and not the
    // values of the element before it.
    T item{};
    if (auto step = read(r, item); !step) return step;
    out.push_back(std::move(item));
    return {};
  });
  if (!end) return std::unexpected(end.error());
  return {};
}

template <class T, class Read>
Step read_map(Reader& r, TextMap<T>& out, Read&& read) {
  if (r.peek() != '{') return r.invalid_type("a map");
  out.clear();
  auto end = read_members(r, [&](const std::string& key) -> Step {
    T item{};
    if (auto step = read(r, item); !step) return step;
    // A repeated key in a map keeps the last value, unlike a repeated record field, which
    // read_record_object refuses.
    out.insert_or_assign(key, std::move(item));
    return {};
  });
  if (!end) return std::unexpected(end.error());
  return {};
}

// A fixed-size tuple: exactly `size` elements, the i-th read by reads(i).
template <class ReadAt>
Step read_tuple(Reader& r, size_t size, ReadAt&& read_at) {
  std::string expected = "a tuple of size " + std::to_string(size);
  if (r.peek() != '[') return r.invalid_type(expected);
  auto end = read_elements(r, [&](size_t index) -> Step {
    // Surplus elements are read past so that the message can give the real count: five elements in
    // a triple report "invalid length 5, expected a tuple of size 3" at the closing bracket.
    if (index >= size) return skip_value(r);
    return read_at(index);
  });
  if (!end) return std::unexpected(end.error());
  if (end->count != size)
    return r.fail_at(end->close, "invalid length " + std::to_string(end->count) + ", expected " + expected);
  return {};
}

// ---- records ----

template <class T>
struct FieldSpec {
  std::string_view name;
  // The object form fails when a required field is absent; in the array form the last required row
  // sets the shortest length accepted.
  bool required;
  // A plain function pointer, so the lambdas in the tables cannot capture. It reads one value and
  // stores it in its member of the record.
  Step (*read)(Reader&, T&);
};

template <class T>
struct RecordSpec {
  // Used only in error messages.
  std::string_view name;
  // Refers to the table without owning it, so the table must outlive the spec. The row order is
  // the element order of the array form, and moving a row changes which arrays are accepted.
  std::span<const FieldSpec<T>> fields;
};

template <class T>
Step read_record_object(Reader& r, const RecordSpec<T>& spec, T& out) {
  // One flag for each table row, used both to refuse duplicates and to find missing fields.
  std::vector<bool> seen(spec.fields.size(), false);
  auto close = read_members(r, [&](const std::string& key) -> Step {
    auto field =
        std::find_if(spec.fields.begin(), spec.fields.end(), [&](const FieldSpec<T>& f) { return f.name == key; });
    if (field == spec.fields.end()) return skip_value(r);
    size_t index = static_cast<size_t>(field - spec.fields.begin());
    // The key and its colon are already consumed, so the position reported is that of the colon.
    if (seen[index]) return r.fail_after("duplicate field `" + key + "`");
    seen[index] = true;
    return field->read(r, out);
  });
  if (!close) return std::unexpected(close.error());
  // Names the first missing field in table order: an IndexModel given only its id reports
  // `display`, at the closing brace.
  for (size_t i = 0; i < spec.fields.size(); ++i) {
    if (spec.fields[i].required && !seen[i])
      return r.fail_at(*close, "missing field `" + std::string(spec.fields[i].name) + "`");
  }
  return {};
}

template <class T>
Step read_record_array(Reader& r, const RecordSpec<T>& spec, T& out) {
  auto end = read_elements(r, [&](size_t index) -> Step {
    // Extra elements are still parsed, so the length check below sees the true count.
    if (index >= spec.fields.size()) return skip_value(r);
    return spec.fields[index].read(r, out);
  });
  if (!end) return std::unexpected(end.error());
  // One past the last required row. Optional fields after it may be left off, but an optional
  // field that comes before a required one cannot be, because elements are matched by position
  // alone.
  size_t needed = 0;
  for (size_t i = 0; i < spec.fields.size(); ++i)
    if (spec.fields[i].required) needed = i + 1;
  if (end->count >= needed && end->count <= spec.fields.size()) return {};
  return r.fail_at(end->close, "invalid length " + std::to_string(end->count) + ", expected struct " +
                                   std::string(spec.name) + " with " + std::to_string(spec.fields.size()) +
                                   " elements");
}

template <class T>
Step read_record(Reader& r, const RecordSpec<T>& spec, T& out) {
  // The first byte chooses the form; anything but a brace or bracket is an invalid type, null
  // included.
  char c = r.peek();
  if (c == '{') return read_record_object(r, spec, out);
  if (c == '[') return read_record_array(r, spec, out);
  return r.invalid_type("struct " + std::string(spec.name));
}

// Takes exactly [key, name, kind], all text; the object form is not accepted for this record.
Step read_cap_triple(Reader& r, IndexCap& cap) {
  return read_tuple(r, 3, [&](size_t index) {
    std::string& slot = index == 0 ? cap.key : index == 1 ? cap.name : cap.kind;
    return read_text(r, slot);
  });
}

Step read_eq_piece(Reader& r, EqPiece& piece) {
  // The text comes first and then the script, an integer from 0 to 255; both must be present.
  return read_tuple(r, 2,
                    [&](size_t index) { return index == 0 ? read_text(r, piece.text) : read_u8(r, piece.script); });
}

Step read_example_value(Reader& r, ExampleValue& value) {
  return read_tuple(r, 2, [&](size_t index) { return read_text(r, index == 0 ? value.value : value.unit); });
}

// Both fields are required, so a topic is either an object with the two keys or an array of
// exactly two elements, the name and then the list of capability triples.
const FieldSpec<IndexTopic> topic_fields[] = {
    {"name", true, [](Reader& r, IndexTopic& t) { return read_text(r, t.name); }},
    {"caps", true, [](Reader& r, IndexTopic& t) { return read_sequence(r, t.caps, read_cap_triple); }},
};
const RecordSpec<IndexTopic> topic_spec{"IndexTopic", topic_fields};

// A plain function around the spec, so that it can be passed as the element reader for the topics
// of a model; the other record readers do the same for their own records.
Step read_topic(Reader& r, IndexTopic& topic) { return read_record(r, topic_spec, topic); }

const FieldSpec<IndexModel> model_fields[] = {
    {"id", true, [](Reader& r, IndexModel& m) { return read_text(r, m.id); }},
    {"display", true, [](Reader& r, IndexModel& m) { return read_text(r, m.display); }},
    {"field", true, [](Reader& r, IndexModel& m) { return read_text(r, m.field); }},
    {"summary", true, [](Reader& r, IndexModel& m) { return read_text(r, m.summary); }},
    {"version", true, [](Reader& r, IndexModel& m) { return read_text(r, m.version); }},
    {"topics", true, [](Reader& r, IndexModel& m) { return read_sequence(r, m.topics, read_topic); }},
};
const RecordSpec<IndexModel> model_spec{"IndexModel", model_fields};

Step read_index_model(Reader& r, IndexModel& model) { return read_record(r, model_spec, model); }

// No row is required, so {} and [] both read as an Output with its defaults.
const FieldSpec<Output> output_fields[] = {
    {"symbol", false, [](Reader& r, Output& o) { return read_text(r, o.symbol); }},
    {"meaning", false, [](Reader& r, Output& o) { return read_text(r, o.meaning); }},
    {"unit", false, [](Reader& r, Output& o) { return read_text(r, o.unit); }},
};
const RecordSpec<Output> output_spec{"Output", output_fields};

Step read_output(Reader& r, Output& output) { return read_record(r, output_spec, output); }

// Lets an entry of cond_math be null: it becomes an empty optional that keeps its place in the
// list, so later entries do not shift.
Step read_optional_tree(Reader& r, std::optional<qo::Json>& tree) { return read_optional(r, tree, read_any); }

// Only the name is required, so the array form takes from 1 to 11 elements, in this order.
const FieldSpec<CapData> cap_fields[] = {
    {"name", true, [](Reader& r, CapData& c) { return read_text(r, c.name); }},
    {"kind", false, [](Reader& r, CapData& c) { return read_text(r, c.kind); }},
    {"purpose", false, [](Reader& r, CapData& c) { return read_text(r, c.purpose); }},
    {"eq", false, [](Reader& r, CapData& c) { return read_sequence(r, c.eq, read_eq_piece); }},
    {"math", false, [](Reader& r, CapData& c) { return read_optional_tree(r, c.math); }},
    {"conditions", false, [](Reader& r, CapData& c) { return read_sequence(r, c.conditions, read_any); }},
    {"cond_math", false, [](Reader& r, CapData& c) { return read_sequence(r, c.cond_math, read_optional_tree); }},
    {"outputs", false, [](Reader& r, CapData& c) { return read_sequence(r, c.outputs, read_output); }},
    {"question", false, [](Reader& r, CapData& c) { return read_text(r, c.question); }},
    {"target", false, [](Reader& r, CapData& c) { return read_optional(r, c.target, read_text); }},
    {"example", false, [](Reader& r, CapData& c) { return read_map(r, c.example, read_example_value); }},
};
const RecordSpec<CapData> cap_spec{"CapData", cap_fields};

Step read_cap(Reader& r, CapData& cap) { return read_record(r, cap_spec, cap); }

// The JSON key `short` is stored in short_, since short is a C++ keyword. A null and an absent key
// both leave the optional empty.
const FieldSpec<Explain> explain_fields[] = {
    {"standard", false, [](Reader& r, Explain& e) { return read_optional(r, e.standard, read_text); }},
    {"short", false, [](Reader& r, Explain& e) { return read_optional(r, e.short_, read_text); }},
};
const RecordSpec<Explain> explain_spec{"Explain", explain_fields};

Step read_explain(Reader& r, Explain& explain) { return read_record(r, explain_spec, explain); }

const FieldSpec<ModelData> model_data_fields[] = {
    {"id", true, [](Reader& r, ModelData& d) { return read_text(r, d.id); }},
    {"dist", false, [](Reader& r, ModelData& d) { return read_text(r, d.dist); }},
    {"display", true, [](Reader& r, ModelData& d) { return read_text(r, d.display); }},
    {"version", false, [](Reader& r, ModelData& d) { return read_text(r, d.version); }},
    {"caps", true, [](Reader& r, ModelData& d) { return read_map(r, d.caps, read_cap); }},
    {"explain", false, [](Reader& r, ModelData& d) { return read_map(r, d.explain, read_explain); }},
};
const RecordSpec<ModelData> model_data_spec{"ModelData", model_data_fields};

// The display data is read from the object form only.
Step read_model_data(Reader& r, ModelData& data) {
  if (r.peek() != '{') return r.invalid_type("struct ModelData");
  return read_record_object(r, model_data_spec, data);
}

template <class T, class Read>
std::expected<T, ReadError> read_document(std::string_view text, Read&& read) {
  Reader r(text);
  T out{};
  if (auto step = read(r, out); !step) return std::unexpected(step.error());
  // peek() passes over white space, so blank lines after the value are accepted and anything else
  // is refused.
  if (r.peek() != '\0') return r.fail("trailing characters");
  return out;
}

template <class T, class Read>
std::expected<std::vector<T>, ReadError> read_list_document(std::string_view text, Read&& read) {
  return read_document<std::vector<T>>(text,
                                       [&](Reader& r, std::vector<T>& out) { return read_sequence(r, out, read); });
}

// ---- process-wide records ----

[[noreturn]] void panic(std::string_view message, const ReadError& error) {
  // Built as one string and written in one call. The flush comes before abort(), which need not
  // write out buffered output.
  std::string line = std::string(message) + ": " + error.text() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

// Created on the first call. Only fill_catalogue changes the list, under the once flag of
// catalog_load_index, and readers reach it through catalog_entries after that.
std::vector<IndexModel>& catalogue_storage() {
  static std::vector<IndexModel> catalogue;
  return catalogue;
}

void fill_catalogue() {
  auto entries = catalog_read_index(catalog_index_document());
  if (!entries) panic("the bundled index is valid", entries.error());
  std::vector<IndexModel>& catalogue = catalogue_storage();
  // Entries with another id are dropped, so catalog_find_entry returns null for them even though
  // the index lists them. The whole index must still be valid, because it is read before this
  // filter.
  for (IndexModel& entry : *entries)
    if (entry.id == own_model_id) catalogue.push_back(std::move(entry));
}

// The display document of each entry of the model table, by position.
std::string_view model_table_data(size_t position) {
  // Must agree with model_table_size: a position counted there but given no document here fails to
  // read and leaves its slot at the defaults.
  return position == 0 ? catalog_display_document() : std::string_view();
}
constexpr size_t model_table_size = 1;

// Each slot has its own flag, so loading one model does not hold up readers of another. A
// once_flag can be neither copied nor moved, which is why the slots sit in a fixed array.
struct ModelDataSlot {
  std::once_flag once;
  ModelData data;
};

}  // namespace

std::expected<std::vector<IndexModel>, ReadError> catalog_read_index(std::string_view text) {
  return read_list_document<IndexModel>(text, read_index_model);
}

std::expected<ModelData, ReadError> catalog_read_model_data(std::string_view text) {
  return read_document<ModelData>(text, read_model_data);
}

// Reads a bare map from capability key to record, the same shape as the `caps` field of the
// display data.
std::expected<TextMap<CapData>, ReadError> catalog_read_capdata(std::string_view text) {
  return read_document<TextMap<CapData>>(text,
                                         [](Reader& r, TextMap<CapData>& out) { return read_map(r, out, read_cap); });
}

std::expected<std::vector<IndexTopic>, ReadError> catalog_read_index_topic(std::string_view text) {
  return read_list_document<IndexTopic>(text, read_topic);
}

std::expected<std::vector<Output>, ReadError> catalog_read_output(std::string_view text) {
  return read_list_document<Output>(text, read_output);
}

std::expected<std::vector<qo::Json>, ReadError> catalog_read_json_list(std::string_view text) {
  return read_list_document<qo::Json>(text, read_any);
}

std::string_view catalog_index_document() { return QO_RESOURCE(catalog); }
std::string_view catalog_display_document() { return QO_RESOURCE(display); }

void catalog_load_index() {
  static std::once_flag once;
  // Threads that arrive during the first fill wait for it to end, so none sees a partial list.
  // fill_catalogue must not call catalog_entries, which would enter the same flag again; it goes
  // to the storage directly.
  std::call_once(once, fill_catalogue);
}

// The list does not change after the fill, so references to it and pointers to its entries stay
// valid while the program runs.
const std::vector<IndexModel>& catalog_entries() {
  catalog_load_index();
  return catalogue_storage();
}

// A linear search that returns the first match, or null when no entry has the id.
const IndexModel* catalog_find_entry(std::string_view id) {
  for (const IndexModel& model : catalog_entries())
    if (model.id == id) return &model;
  return nullptr;
}

const ModelData& catalog_model_data(size_t position) {
  static const ModelData empty;
  static std::array<ModelDataSlot, model_table_size> slots;
  // Positions past the table get the shared empty record; with a table of size 1, that starts at
  // position 1.
  if (position >= slots.size()) return empty;
  ModelDataSlot& slot = slots[position];
  std::call_once(slot.once, [&] {
    // Display data that does not read is not worth stopping for: every
    // page has a path for a capability without a display record.
    auto data = catalog_read_model_data(model_table_data(position));
    // On a failed read the lambda still returns normally, so the flag counts as done: the slot
    // keeps its default record and the read is not tried again.
    if (data) slot.data = std::move(*data);
  });
  return slot.data;
}

// Returns null for an unknown key. The pointer leads into `data`, so it lasts only as long as that
// record and its map entry do.
const CapData* model_find_cap(const ModelData& data, std::string_view key) {
  auto it = data.caps.find(key);
  return it == data.caps.end() ? nullptr : &it->second;
}

const Explain* model_find_explain(const ModelData& data, std::string_view key) {
  auto it = data.explain.find(key);
  return it == data.explain.end() ? nullptr : &it->second;
}

// Looks up by the symbol that keys the worked example, and not by capability key; null means the
// example gives no value for it.
const ExampleValue* cap_find_example(const CapData& cap, std::string_view symbol) {
  auto it = cap.example.find(symbol);
  return it == cap.example.end() ? nullptr : &it->second;
}

// An unknown kind gives an empty string, which the caller cannot tell from a kind whose unit is
// itself empty.
std::string catalog_kind_unit(const qo::Pack& pack, std::string_view kind) {
  auto it = pack.kinds.find(std::string(kind));
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

}  // namespace desk
