// A small recursive-descent JSON reader of our own: it must keep every
// number's decimal text and report errors with line and column in a fixed
// wording, neither of which a general-purpose library's reader gives us.
#include "qo/base/json.h"

#include <unordered_map>

#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

Json Json::boolean(bool b) {
  Json j;
  j.type_ = Type::Bool;
  j.flag_ = b;
  return j;
}

Json Json::number_text(std::string text) {
  Json j;
  j.type_ = Type::Number;
  j.text_ = std::move(text);
  return j;
}

Json Json::number(int64_t n) { return number_text(i64_to_text(n)); }

Json Json::number(double x) {
  std::string text = json_float_text(x);
  if (text == "null") return Json();
  return number_text(std::move(text));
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
  j.type_ = Type::Object;
  for (auto& m : members) j.set(std::move(m.first), std::move(m.second));
  return j;
}

const Json* Json::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  for (const Member& m : members_) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

Json* Json::find(std::string_view key) {
  return const_cast<Json*>(static_cast<const Json*>(this)->find(key));
}

void Json::set(std::string key, Json value) {
  if (Json* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.emplace_back(std::move(key), std::move(value));
}

const std::string* Json::find_string(std::string_view key) const {
  const Json* v = find(key);
  return v && v->is_string() ? &v->text_ : nullptr;
}

bool Json::number_as_i64(int64_t& out) const {
  return type_ == Type::Number && parse_i64_text(text_, out);
}

bool Json::number_as_f64(double& out) const {
  return type_ == Type::Number && decimal_text_to_double(text_, out);
}

bool operator==(const Json& a, const Json& b) {
  return a.type_ == b.type_ && a.flag_ == b.flag_ && a.text_ == b.text_ && a.items_ == b.items_ &&
         a.members_ == b.members_;
}

std::string JsonError::text() const {
  if (line == 0) return description;
  return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace {

constexpr int kMaxDepth = 128;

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
  if (index.empty()) {
    for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
  }
  auto [at, inserted] = index.try_emplace(key, members.size());
  if (!inserted) {
    members[at->second].second = std::move(value);
    return;
  }
  members.emplace_back(std::move(key), std::move(value));
}

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::expected<Json, JsonError> read_document() {
    skip_space();
    Json value;
    if (!read_value(value, 0)) return std::unexpected(error_);
    skip_space();
    if (pos_ < s_.size()) {
      fail_at(pos_, "trailing characters");
      return std::unexpected(error_);
    }
    return value;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  JsonError error_;

  // Line and column of byte `at` (1-based); at the end of the text, the
  // position of the last byte read, so an empty text reports column 0.
  void fail_at(size_t at, std::string description) {
    size_t line = 1, column = 0;
    size_t limit = at < s_.size() ? at + 1 : s_.size();
    for (size_t i = 0; i < limit; ++i) {
      if (s_[i] == '\n') {
        ++line;
        column = 0;
      } else {
        ++column;
      }
    }
    error_ = JsonError{std::move(description), line, column};
  }

  bool fail_eof(std::string description) {
    fail_at(s_.size(), std::move(description));
    return false;
  }

  bool fail(std::string description) {
    fail_at(pos_, std::move(description));
    return false;
  }

  void skip_space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  bool at_end() const { return pos_ >= s_.size(); }

  bool read_value(Json& out, int depth) {
    if (at_end()) return fail_eof("EOF while parsing a value");
    char c = s_[pos_];
    switch (c) {
      case '{': return read_object(out, depth + 1);
      case '[': return read_array(out, depth + 1);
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
        if (c == '-' || (c >= '0' && c <= '9')) return read_number(out);
        return fail("expected value");
    }
  }

  bool read_literal(std::string_view word, Json value, Json& out) {
    for (char expected : word) {
      if (at_end()) return fail_eof("EOF while parsing a value");
      if (s_[pos_] != expected) return fail("expected ident");
      ++pos_;
    }
    out = std::move(value);
    return true;
  }

  bool digit_here() const { return !at_end() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

  bool read_number(Json& out) {
    size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    if (at_end()) return fail_eof("EOF while parsing a value");
    if (s_[pos_] == '0') {
      ++pos_;
    } else if (digit_here()) {
      while (digit_here()) ++pos_;
    } else {
      return fail("invalid number");
    }
    if (!at_end() && s_[pos_] == '.') {
      ++pos_;
      if (at_end()) return fail_eof("EOF while parsing a value");
      if (!digit_here()) return fail("invalid number");
      while (digit_here()) ++pos_;
    }
    if (!at_end() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (!at_end() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (at_end()) return fail_eof("EOF while parsing a value");
      if (!digit_here()) return fail("invalid number");
      while (digit_here()) ++pos_;
    }
    out = Json::number_text(std::string(s_.substr(start, pos_ - start)));
    return true;
  }

  bool read_hex4(char32_t& out) {
    out = 0;
    for (int k = 0; k < 4; ++k) {
      if (at_end()) return fail_eof("EOF while parsing a string");
      char c = s_[pos_];
      int v;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      else return fail("invalid escape");
      out = out * 16 + static_cast<char32_t>(v);
      ++pos_;
    }
    return true;
  }

  bool read_escape(std::string& text) {
    if (at_end()) return fail_eof("EOF while parsing a string");
    char c = s_[pos_++];
    switch (c) {
      case '"': text += '"'; return true;
      case '\\': text += '\\'; return true;
      case '/': text += '/'; return true;
      case 'b': text += '\b'; return true;
      case 'f': text += '\f'; return true;
      case 'n': text += '\n'; return true;
      case 'r': text += '\r'; return true;
      case 't': text += '\t'; return true;
      case 'u': break;
      default: --pos_; return fail("invalid escape");
    }
    char32_t unit;
    if (!read_hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone trailing surrogate in hex escape");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (pos_ + 1 >= s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u') {
        return fail("lone leading surrogate in hex escape");
      }
      pos_ += 2;
      char32_t low;
      if (!read_hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(text, unit);
    return true;
  }

  bool read_string(std::string& text) {
    ++pos_;  // opening quote
    while (true) {
      if (at_end()) return fail_eof("EOF while parsing a string");
      unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        ++pos_;
        if (!read_escape(text)) return false;
        continue;
      }
      if (c < 0x20) return fail("control character (\\u0000-\\u001F) found while parsing a string");
      if (c < 0x80) {
        text.push_back(static_cast<char>(c));
        ++pos_;
        continue;
      }
      // A multi-byte character: its length comes from the lead byte; the
      // whole sequence must be well formed.
      size_t len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : 2;
      if (pos_ + len > s_.size() || !utf8_valid(s_.substr(pos_, len))) return fail("invalid UTF-8");
      text.append(s_.substr(pos_, len));
      pos_ += len;
    }
  }

  bool enter(int depth) {
    if (depth > kMaxDepth) return fail("recursion limit exceeded");
    return true;
  }

  bool read_array(Json& out, int depth) {
    if (!enter(depth)) return false;
    ++pos_;
    out = Json::array();
    skip_space();
    if (at_end()) return fail_eof("EOF while parsing a list");
    if (s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      Json item;
      if (!read_value(item, depth)) return false;
      out.push(std::move(item));
      skip_space();
      if (at_end()) return fail_eof("EOF while parsing a list");
      char c = s_[pos_];
      if (c == ']') {
        ++pos_;
        return true;
      }
      if (c != ',') return fail("expected `,` or `]`");
      ++pos_;
      skip_space();
      if (!at_end() && s_[pos_] == ']') return fail("trailing comma");
    }
  }

  bool read_object(Json& out, int depth) {
    if (!enter(depth)) return false;
    ++pos_;
    out = Json::object();
    MemberIndex index;
    skip_space();
    if (at_end()) return fail_eof("EOF while parsing an object");
    if (s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      if (at_end()) return fail_eof("EOF while parsing an object");
      if (s_[pos_] != '"') return fail("key must be a string");
      std::string key;
      if (!read_string(key)) return false;
      skip_space();
      if (at_end()) return fail_eof("EOF while parsing an object");
      if (s_[pos_] != ':') return fail("expected `:`");
      ++pos_;
      skip_space();
      Json value;
      if (!read_value(value, depth)) return false;
      add_member(out, std::move(key), std::move(value), index);
      skip_space();
      if (at_end()) return fail_eof("EOF while parsing an object");
      char c = s_[pos_];
      if (c == '}') {
        ++pos_;
        return true;
      }
      if (c != ',') return fail("expected `,` or `}`");
      ++pos_;
      skip_space();
      if (!at_end() && s_[pos_] == '}') return fail("trailing comma");
    }
  }
};

// JSON text is UTF-8: a string holding ill-formed bytes (text from outside
// that was never checked) is written with U+FFFD in their place, so that
// everything written reads back.
void write_string(std::string_view s, std::string& out) {
  static const char hex[] = "0123456789abcdef";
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
