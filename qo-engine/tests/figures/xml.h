// A small well-formedness checker for the figure tests: every document a
// painter or the planner produces must parse as XML (balanced elements,
// quoted attributes, known entities, characters XML allows) and must never
// carry a non-finite number in a geometry attribute.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace figxml {

inline bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

// True when `value` is a finite decimal number as the writers produce it.
inline bool is_finite_number(std::string_view value) {
  if (value.empty()) return false;
  std::string s(value);
  char* end = nullptr;
  double x = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(x);
}

inline const std::set<std::string, std::less<>>& geometry_attributes() {
  static const std::set<std::string, std::less<>> names = {"x",  "y", "x1",    "y1",     "x2", "y2", "cx",
                                                           "cy", "r", "width", "height", "rx", "ry"};
  return names;
}

// Attributes holding several numbers (path data, transforms).
inline const std::set<std::string, std::less<>>& number_list_attributes() {
  static const std::set<std::string, std::less<>> names = {"d", "transform", "viewBox", "points"};
  return names;
}

class Checker {
 public:
  explicit Checker(std::string_view doc) : s_(doc) {}

  // Empty when the document is well formed, else a description.
  std::string run() {
    if (!utf8_ok()) return "invalid UTF-8 or forbidden character";
    while (pos_ < s_.size()) {
      if (s_[pos_] == '<') {
        if (auto e = tag(); !e.empty()) return e;
      } else if (auto e = text(); !e.empty()) {
        return e;
      }
    }
    if (!stack_.empty()) return "unclosed element " + stack_.back();
    if (roots_ != 1) return "expected one root element";
    return "";
  }

 private:
  bool utf8_ok() const {
    size_t i = 0;
    while (i < s_.size()) {
      unsigned char c = s_[i];
      uint32_t cp = 0;
      size_t n = 0;
      if (c < 0x80)
        cp = c, n = 1;
      else if ((c & 0xE0) == 0xC0)
        cp = c & 0x1F, n = 2;
      else if ((c & 0xF0) == 0xE0)
        cp = c & 0x0F, n = 3;
      else if ((c & 0xF8) == 0xF0)
        cp = c & 0x07, n = 4;
      else
        return false;
      if (i + n > s_.size()) return false;
      for (size_t k = 1; k < n; ++k) {
        unsigned char d = s_[i + k];
        if ((d & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (d & 0x3F);
      }
      if (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') return false;
      if (cp == 0xFFFE || cp == 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
      i += n;
    }
    return true;
  }

  std::string entity() {
    size_t semi = s_.find(';', pos_);
    if (semi == std::string_view::npos || semi - pos_ > 10) return "bad entity";
    std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
    static const std::set<std::string_view> known = {"amp", "lt", "gt", "quot", "apos"};
    if (!known.count(name) && !(name.size() > 1 && name[0] == '#')) return "unknown entity &" + std::string(name);
    pos_ = semi + 1;
    return "";
  }

  std::string text() {
    if (stack_.empty()) return "text outside the root element";
    while (pos_ < s_.size() && s_[pos_] != '<') {
      if (s_[pos_] == '&') {
        if (auto e = entity(); !e.empty()) return e;
        continue;
      }
      if (s_[pos_] == '>') return "raw > in text";
      ++pos_;
    }
    return "";
  }

  std::string name(std::string& out) {
    size_t start = pos_;
    while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
    if (pos_ == start) return "expected a name";
    out = std::string(s_.substr(start, pos_ - start));
    return "";
  }

  void skip_blank() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\t')) ++pos_;
  }

  std::string attribute(std::set<std::string>& seen) {
    std::string attr;
    if (auto e = name(attr); !e.empty()) return e;
    if (!seen.insert(attr).second) return "repeated attribute " + attr;
    if (pos_ >= s_.size() || s_[pos_] != '=') return "expected = after " + attr;
    ++pos_;
    if (pos_ >= s_.size() || s_[pos_] != '"') return "unquoted attribute " + attr;
    ++pos_;
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      if (s_[pos_] == '<') return "< in attribute " + attr;
      if (s_[pos_] == '&') {
        if (auto e = entity(); !e.empty()) return e;
        continue;
      }
      ++pos_;
    }
    if (pos_ >= s_.size()) return "unterminated attribute " + attr;
    std::string_view value = s_.substr(start, pos_ - start);
    ++pos_;
    if (geometry_attributes().count(attr) && !is_finite_number(value))
      return "non-finite " + attr + "=\"" + std::string(value) + "\"";
    if (number_list_attributes().count(attr) && (value.find("nan") != value.npos || value.find("inf") != value.npos))
      return "non-finite " + attr + "=\"" + std::string(value) + "\"";
    return "";
  }

  std::string tag() {
    ++pos_;
    bool closing = pos_ < s_.size() && s_[pos_] == '/';
    if (closing) ++pos_;
    std::string tag_name;
    if (auto e = name(tag_name); !e.empty()) return e;
    if (closing) {
      if (stack_.empty() || stack_.back() != tag_name) return "mismatched </" + tag_name + ">";
      stack_.pop_back();
      if (pos_ >= s_.size() || s_[pos_] != '>') return "bad closing tag";
      ++pos_;
      return "";
    }
    if (stack_.empty()) ++roots_;
    std::set<std::string> seen;
    for (;;) {
      skip_blank();
      if (pos_ >= s_.size()) return "unterminated tag " + tag_name;
      if (s_[pos_] == '>') {
        ++pos_;
        stack_.push_back(tag_name);
        return "";
      }
      if (s_[pos_] == '/') {
        if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '>') return "bad empty tag";
        pos_ += 2;
        return "";
      }
      if (auto e = attribute(seen); !e.empty()) return e;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  int roots_ = 0;
  std::vector<std::string> stack_;
};

// Empty when `doc` is a well-formed document.
inline std::string check_document(std::string_view doc) { return Checker(doc).run(); }

// Checks a painter's body by wrapping it into a root element.
inline std::string check_body(std::string_view body) { return check_document("<g>" + std::string(body) + "</g>"); }

}  // namespace figxml
