// The engine's JSON value, reader and writer.
//
// Every JSON document the program handles (the model pack, run requests,
// answers, ask outcomes, search hits, figure requests, display data) goes
// through this value. Two properties matter more than speed: objects keep
// their members in insertion order (a repeated key replaces the value at its
// first position), and numbers keep their decimal text exactly as written, so
// "-0", "2.50", "1e400" and a 300-digit integer survive a read-write round
// trip. The reader never throws and never recurses past 128 levels.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qo {

class Json {
 public:
  enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;  // null
  static Json null() { return Json(); }
  static Json boolean(bool b);
  // A number with the given decimal text, kept as written; the caller
  // guarantees it is a JSON number text.
  static Json number_text(std::string text);
  static Json number(int64_t n);
  // A finite double in the shortest text that reads back to it
  // (json_float_text); a NaN or infinity gives null.
  static Json number(double x);
  static Json string(std::string s);
  static Json array(std::vector<Json> items = {});
  static Json object(std::vector<Member> members = {});

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_bool() const { return type_ == Type::Bool; }
  bool is_number() const { return type_ == Type::Number; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool as_bool() const { return flag_; }
  // The decimal text of a number, the text of a string; empty otherwise.
  const std::string& text() const { return text_; }
  const std::vector<Json>& items() const { return items_; }
  std::vector<Json>& items() { return items_; }
  const std::vector<Member>& members() const { return members_; }
  std::vector<Member>& members() { return members_; }

  // The member named `key`, or nullptr (also when this is not an object).
  const Json* find(std::string_view key) const;
  Json* find(std::string_view key);
  // Sets member `key`: replaces the value in place when present, else appends.
  void set(std::string key, Json value);
  void push(Json item) { items_.push_back(std::move(item)); }

  // Helpers for the common reads of optional members.
  // The string member `key`, or nullptr when absent or not a string.
  const std::string* find_string(std::string_view key) const;

  // A number's text read as a signed 64-bit integer (optional "-", digits only,
  // within range); false for anything else.
  bool number_as_i64(int64_t& out) const;
  // A number's text read as a double (correctly rounded; overflow gives an
  // infinity); false when this is not a number.
  bool number_as_f64(double& out) const;

  friend bool operator==(const Json& a, const Json& b);

 private:
  Type type_ = Type::Null;
  bool flag_ = false;
  std::string text_;
  std::vector<Json> items_;
  std::vector<Member> members_;
};

// A reader failure: the description ("trailing characters", "recursion limit
// exceeded", "expected value", ...) and where it was found (1-based line,
// column counted in bytes; 0 when there is no position).
struct JsonError {
  std::string description;
  size_t line = 0;
  size_t column = 0;
  // "{description} at line {line} column {column}", or the description alone
  // when line is 0.
  std::string text() const;
};

// Reads one JSON document (RFC 8259). White space (space, tab, line feed,
// carriage return) may stand before and after it; anything else after it is
// "trailing characters". Nesting deeper than 128 arrays/objects fails with
// "recursion limit exceeded". Invalid UTF-8 in a string is an error.
std::expected<Json, JsonError> json_parse(std::string_view text);

// Compact text: no spaces, members in stored order, numbers in their kept
// text, strings escaped as JSON requires (control characters as \uXXXX,
// non-ASCII characters as they are).
std::string json_write(const Json& value);
// The same text appended to `out`.
void json_write_to(const Json& value, std::string& out);
// A JSON string literal (with its quotes) for `s`.
std::string json_quote(std::string_view s);

}  // namespace qo
