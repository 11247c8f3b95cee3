// The engine's JSON value, its reader and its writer. The reader is a
// recursive descent over the shared tokenizer (json_pull.h): it must keep
// every number's decimal text and report errors with line and column in a
// fixed wording, neither of which a general-purpose library's reader gives us.
#include "qo/base/json.h"

#include "qo/base/json_pull.h"

#include <cmath>
#include <unordered_map>

#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

Json Json::boolean(bool b) {
  Json j;
  j.type_ = Type::Bool;
  j.flag_ = b;
  return j;
}

// Takes the text on trust: the writer copies it out verbatim, so callers must pass a valid JSON
// number. Keeping the text means 1.50 read from a document is written back as 1.50.
Json Json::number_text(std::string text) {
  Json j;
  j.type_ = Type::Number;
  j.text_ = std::move(text);
  return j;
}

Json Json::number(int64_t n) { return number_text(i64_to_text(n)); }

// NaN and the infinities have no JSON form, so they become null. Finite values take the text of
// json_float_text, which gives 2.0 for 2 and 0.0 for negative zero.
Json Json::number(double x) {
  if (!std::isfinite(x)) return Json();
  return number_text(json_float_text(x));
}

Json Json::string(std::string s) {
  Json j;
  j.type_ = Type::String;
  j.text_ = std::move(s);
  return j;
}

Json Json::array(std::vector<Json> items) {
  Json j;
  j.type_ = Type::Array;
  j.items_ = std::move(items);
  return j;
}

Json Json::object(std::vector<Member> members) {
  Json j;
  // The type must be set before the loop: set looks for an existing key through find, which
  // answers null for anything but an Object, so repeated keys would otherwise be appended. With
  // it, the members a=1, b=2, a=3 end as a=3, b=2.
  j.type_ = Type::Object;
  for (auto& m : members) j.set(std::move(m.first), std::move(m.second));
  return j;
}

// A linear scan that gives null both for a missing key and for a value that is not an object. The
// pointer leads into members_, so a later set that appends can invalidate it.
const Json* Json::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  for (const Member& m : members_) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

Json* Json::find(std::string_view key) { return const_cast<Json*>(static_cast<const Json*>(this)->find(key)); }

void Json::set(std::string key, Json value) {
  if (Json* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.emplace_back(std::move(key), std::move(value));
}

// Null covers three cases: not an object, no such key, or a member of another type. The string
// still belongs to the member.
const std::string* Json::find_string(std::string_view key) const {
  const Json* v = find(key);
  return v && v->is_string() ? &v->text_ : nullptr;
}

// Works on the stored text, so only a whole number written as plain digits passes: 1.0 and 1e3 are
// refused, and so is a value outside the int64_t range.
bool Json::number_as_i64(int64_t& out) const { return type_ == Type::Number && parse_i64_text(text_, out); }

// A number past the range of doubles still succeeds: 1e999 comes out as infinity, so a caller that
// needs a finite value must check for it.
bool Json::number_as_f64(double& out) const { return type_ == Type::Number && decimal_text_to_double(text_, out); }

// Numbers compare by their text, so 1 and 1.0 are different, and members compare in order, so two
// objects with the same members in another order are different too.
bool operator==(const Json& a, const Json& b) {
  return a.type_ == b.type_ && a.flag_ == b.flag_ && a.text_ == b.text_ && a.items_ == b.items_ &&
         a.members_ == b.members_;
}

std::string JsonError::text() const {
  if (line == 0) return description;
  return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace {

// Bounds the mutual recursion of read_value, read_array and read_object, so that deeply nested
// text ends in an error instead of using up the stack.
constexpr size_t kMaxDepth = 128;

// Objects up to this many members find a repeated key by a scan; larger ones
// keep an index, so that reading an object stays linear in its size.
constexpr size_t kIndexedMembers = 16;

using MemberIndex = std::unordered_map<std::string, size_t>;

// Adds a member as Json::set does: a repeated key replaces the value at its
// first position.
void add_member(Json& object, std::string key, Json value, MemberIndex& index) {
  std::vector<Json::Member>& members = object.members();
  if (members.size() < kIndexedMembers) {
    object.set(std::move(key), std::move(value));
    return;
  }
  // First reached with 16 members present and the index still empty, so all of them are entered
  // once. From then on try_emplace below records each new key, which keeps the index in step with
  // the vector.
  if (index.empty()) {
    for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
  }
  // The size before the append is the position the new member will take. The key is copied into
  // the index here because the original is moved into the vector afterwards.
  auto [at, inserted] = index.try_emplace(key, members.size());
  if (!inserted) {
    members[at->second].second = std::move(value);
    return;
  }
  members.emplace_back(std::move(key), std::move(value));
}

// The recursive-descent grammar over the shared tokenizer; the wording and
// positions of its errors are this reader's own.
class Reader {
 public:
  explicit Reader(std::string_view text) : c_(text, kMaxDepth) {}

  // Accepts exactly one value with optional white space around it. An empty text fails with "EOF
  // while parsing a value", and "1 2" fails at the 2 with "trailing characters".
  std::expected<Json, JsonError> read_document() {
    c_.skip_space();
    Json value;
    if (!read_value(value)) return std::unexpected(error_);
    c_.skip_space();
    if (!c_.at_end()) {
      fail_at(c_.offset(), "trailing characters");
      return std::unexpected(error_);
    }
    return value;
  }

 private:
  JsonCursor c_;
  JsonError error_;

  // The position includes the byte at `at`, so a fault on a newline is reported as column 0 of the
  // following line.
  void fail_at(size_t at, std::string description) {
    JsonPosition p = json_position_through(c_.text(), at);
    error_ = JsonError{std::move(description), p.line, p.column};
  }

  bool fail_eof(std::string description) {
    fail_at(c_.text().size(), std::move(description));
    return false;
  }

  bool fail(std::string description) {
    fail_at(c_.offset(), std::move(description));
    return false;
  }

  // Every scan fault at the byte where the scan stopped; a token cut short
  // at the end of the text.
  bool scan_failed(const JsonScanError& e, std::string_view what) {
    JsonFaultText words = json_fault_text(e, c_.text(), what);
    fail_at(words.at_end ? c_.text().size() : e.at, std::move(words.description));
    return false;
  }

  bool read_string(std::string& out) {
    // Checking each character stops the scan at the first ill-formed sequence, so the error points
    // there and not at the opening quote.
    auto scanned = c_.string(out, JsonUtf8Check::EachCharacter);
    return scanned || scan_failed(scanned.error(), "a string");
  }

  // Expects white space to be skipped already, since a space would end in "expected value". On
  // success the cursor stands just past the value.
  bool read_value(Json& out) {
    if (c_.at_end()) return fail_eof("EOF while parsing a value");
    char c = c_.here();
    switch (c) {
      case '{': return read_object(out);
      case '[': return read_array(out);
      case '"': {
        std::string text;
        if (!read_string(text)) return false;
        out = Json::string(std::move(text));
        return true;
      }
      case 't': return read_literal("true", Json::boolean(true), out);
      case 'f': return read_literal("false", Json::boolean(false), out);
      case 'n': return read_literal("null", Json(), out);
      default:
        // A plus sign or a bare point starts no number here, so +1 and .5 get "expected value".
        if (c == '-' || is_ascii_digit(c)) return read_number(out);
        return fail("expected value");
    }
  }

  bool read_literal(std::string_view word, Json value, Json& out) {
    auto scanned = c_.literal(word);
    if (!scanned) return scan_failed(scanned.error(), "a value");
    out = std::move(value);
    return true;
  }

  bool read_number(Json& out) {
    auto text = c_.number();
    if (!text) return scan_failed(text.error(), "a value");
    out = Json::number_text(std::string(*text));
    return true;
  }

  bool enter() {
    // The depth is checked before the bracket is consumed, so the error points at the bracket that
    // goes too deep. Each successful enter is undone by close; a failed read leaves the depth
    // raised, which is harmless because the whole parse stops there.
    if (!c_.enter()) return fail("recursion limit exceeded");
    c_.advance();
    return true;
  }

  bool read_array(Json& out) {
    if (!enter()) return false;
    out = Json::array();
    c_.skip_space();
    if (c_.at_end()) return fail_eof("EOF while parsing a list");
    if (c_.here() == ']') return close();
    while (true) {
      Json item;
      if (!read_value(item)) return false;
      out.push(std::move(item));
      c_.skip_space();
      if (c_.at_end()) return fail_eof("EOF while parsing a list");
      char c = c_.here();
      if (c == ']') return close();
      if (c != ',') return fail("expected `,` or `]`");
      c_.advance();
      c_.skip_space();
      // If the text ends right after the comma, this test is passed over and read_value reports
      // the end: "[1," gives "EOF while parsing a value".
      if (c_.here() == ']' && !c_.at_end()) return fail("trailing comma");
    }
  }

  bool close() {
    c_.advance();
    c_.leave();
    return true;
  }

  bool read_object(Json& out) {
    if (!enter()) return false;
    out = Json::object();
    MemberIndex index;
    c_.skip_space();
    if (c_.at_end()) return fail_eof("EOF while parsing an object");
    if (c_.here() == '}') return close();
    while (true) {
      // Matters only after a comma, as the first pass was checked above. So `{"a":1,` reports the
      // end while parsing an object, unlike the array case.
      if (c_.at_end()) return fail_eof("EOF while parsing an object");
      if (c_.here() != '"') return fail("key must be a string");
      std::string key;
      if (!read_string(key)) return false;
      c_.skip_space();
      if (c_.at_end()) return fail_eof("EOF while parsing an object");
      if (c_.here() != ':') return fail("expected `:`");
      c_.advance();
      c_.skip_space();
      Json value;
      if (!read_value(value)) return false;
      add_member(out, std::move(key), std::move(value), index);
      c_.skip_space();
      if (c_.at_end()) return fail_eof("EOF while parsing an object");
      char c = c_.here();
      if (c == '}') return close();
      if (c != ',') return fail("expected `,` or `}`");
      c_.advance();
      c_.skip_space();
      if (c_.here() == '}' && !c_.at_end()) return fail("trailing comma");
    }
  }
};

// JSON text is UTF-8: a string holding ill-formed bytes (text from outside
// that was never checked) is written with U+FFFD in their place, so that
// everything written reads back.
void write_string(std::string_view s, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  // Declared outside the if because `s` is pointed at it and must stay valid through the loop.
  std::string sanitized;
  if (!utf8_valid(s)) {
    sanitized = utf8_sanitize(s);
    s = sanitized;
  }
  out.push_back('"');
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

}  // namespace

std::expected<Json, JsonError> json_parse(std::string_view text) { return Reader(text).read_document(); }

// Appends to `out` without clearing it and adds no white space. It recurses once per nesting
// level, and members are written in their stored order.
void json_write_to(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::Type::Null: out += "null"; return;
    case Json::Type::Bool: out += value.as_bool() ? "true" : "false"; return;
    case Json::Type::Number: out += value.text(); return;
    case Json::Type::String: write_string(value.text(), out); return;
    case Json::Type::Array: {
      out.push_back('[');
      bool first = true;
      for (const Json& item : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        json_write_to(item, out);
      }
      out.push_back(']');
      return;
    }
    case Json::Type::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, item] : value.members()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(key, out);
        out.push_back(':');
        json_write_to(item, out);
      }
      out.push_back('}');
      return;
    }
  }
}

std::string json_write(const Json& value) {
  std::string out;
  json_write_to(value, out);
  return out;
}

std::string json_quote(std::string_view s) {
  std::string out;
  write_string(s, out);
  return out;
}

}  // namespace qo
