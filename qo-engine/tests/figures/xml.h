// A small XML reader for the figure tests. Every document a painter or the
// planner produces must parse as XML (balanced elements, quoted attributes,
// known entities, characters XML allows) and must never carry a non-finite
// number in a geometry attribute; the elements it reads let a test state
// where a figure puts things (a bar's box, a tick's position, a path's
// points) rather than compare the document's bytes.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

// One element as read: its name, its attributes and the character data
// directly inside it, entities decoded; `depth` is 0 for the root.
struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  size_t depth = 0;

  // The attribute's value, empty when it is absent.
  std::string attr(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
      if (k == key) return v;
    }
    return "";
  }
  // The attribute read as a number; NaN when absent or not a number.
  double num(std::string_view key) const {
    std::string value = attr(key);
    char* end = nullptr;
    double x = std::strtod(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size()) return std::numeric_limits<double>::quiet_NaN();
    return x;
  }
  bool has_class(std::string_view css) const { return attr("class") == css; }
};

class Reader {
 public:
  explicit Reader(std::string_view doc) : s_(doc) {}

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
    if (!stack_.empty()) return "unclosed element " + elements_[stack_.back()].name;
    if (roots_ != 1) return "expected one root element";
    return "";
  }

  // Every element in document order, as far as the document was read.
  const std::vector<Element>& elements() const { return elements_; }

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

  // Reads the entity at the cursor and appends the character it names
  // (a numeric reference is kept as written).
  std::string entity(std::string& out) {
    size_t semi = s_.find(';', pos_);
    if (semi == std::string_view::npos || semi - pos_ > 10) return "bad entity";
    std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
    static const std::vector<std::pair<std::string_view, char>> known = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    bool found = false;
    for (const auto& [entity_name, c] : known) {
      if (entity_name != name) continue;
      out.push_back(c);
      found = true;
    }
    if (!found && !(name.size() > 1 && name[0] == '#')) return "unknown entity &" + std::string(name);
    if (!found) out.append(s_.substr(pos_, semi + 1 - pos_));
    pos_ = semi + 1;
    return "";
  }

  std::string text() {
    if (stack_.empty()) return "text outside the root element";
    std::string& out = elements_[stack_.back()].text;
    while (pos_ < s_.size() && s_[pos_] != '<') {
      if (s_[pos_] == '&') {
        if (auto e = entity(out); !e.empty()) return e;
        continue;
      }
      if (s_[pos_] == '>') return "raw > in text";
      out.push_back(s_[pos_]);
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

  std::string attribute(Element& element) {
    std::string attr;
    if (auto e = name(attr); !e.empty()) return e;
    for (const auto& [k, v] : element.attributes) {
      if (k == attr) return "repeated attribute " + attr;
    }
    if (pos_ >= s_.size() || s_[pos_] != '=') return "expected = after " + attr;
    ++pos_;
    if (pos_ >= s_.size() || s_[pos_] != '"') return "unquoted attribute " + attr;
    ++pos_;
    std::string decoded;
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      if (s_[pos_] == '<') return "< in attribute " + attr;
      if (s_[pos_] == '&') {
        if (auto e = entity(decoded); !e.empty()) return e;
        continue;
      }
      decoded.push_back(s_[pos_]);
      ++pos_;
    }
    if (pos_ >= s_.size()) return "unterminated attribute " + attr;
    std::string_view value = s_.substr(start, pos_ - start);
    ++pos_;
    element.attributes.emplace_back(attr, std::move(decoded));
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
      if (stack_.empty() || elements_[stack_.back()].name != tag_name) return "mismatched </" + tag_name + ">";
      stack_.pop_back();
      if (pos_ >= s_.size() || s_[pos_] != '>') return "bad closing tag";
      ++pos_;
      return "";
    }
    if (stack_.empty()) ++roots_;
    size_t index = elements_.size();
    elements_.push_back(Element{tag_name, {}, "", stack_.size()});
    for (;;) {
      skip_blank();
      if (pos_ >= s_.size()) return "unterminated tag " + tag_name;
      if (s_[pos_] == '>') {
        ++pos_;
        stack_.push_back(index);
        return "";
      }
      if (s_[pos_] == '/') {
        if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '>') return "bad empty tag";
        pos_ += 2;
        return "";
      }
      if (auto e = attribute(elements_[index]); !e.empty()) return e;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  int roots_ = 0;
  std::vector<Element> elements_;
  std::vector<size_t> stack_;  // the open elements, by index
};

// Empty when `doc` is a well-formed document.
inline std::string check_document(std::string_view doc) { return Reader(doc).run(); }

// Checks a painter's body by wrapping it into a root element.
inline std::string check_body(std::string_view body) { return check_document("<g>" + std::string(body) + "</g>"); }

// The elements of a painter's body in paint order (the root that wraps it
// left out); empty when the body is not well formed, which check_body says.
inline std::vector<Element> body_elements(std::string_view body) {
  std::string doc = "<g>" + std::string(body) + "</g>";
  Reader reader(doc);
  if (!reader.run().empty()) return {};
  std::vector<Element> out(reader.elements().begin() + 1, reader.elements().end());
  for (Element& e : out) --e.depth;
  return out;
}

// The elements named `name`, of class `css` when one is given, in order.
inline std::vector<Element> select(const std::vector<Element>& all, std::string_view name, std::string_view css = "") {
  std::vector<Element> out;
  for (const Element& e : all) {
    if (e.name == name && (css.empty() || e.has_class(css))) out.push_back(e);
  }
  return out;
}

// A number as geometry reads it: the shortest text of its value, so that
// "96.0" and "96" are the same place; "?" when it is no number.
inline std::string coordinate(double x) {
  if (!std::isfinite(x)) return "?";
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

inline std::string point(const Element& e, std::string_view x, std::string_view y) {
  return coordinate(e.num(x)) + "," + coordinate(e.num(y));
}

// Path data with each number written as coordinate() writes it.
inline std::string path_words(const std::string& d) {
  std::string out;
  for (size_t i = 0; i < d.size();) {
    if (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '-' || d[i] == '.') {
      char* end = nullptr;
      out += coordinate(std::strtod(d.c_str() + i, &end));
      i = static_cast<size_t>(end - d.c_str());
      continue;
    }
    out.push_back(d[i++]);
  }
  return out;
}

// Where an element is, in words (see shape).
inline std::string shape_place(const Element& e, const std::string& head) {
  if (e.name == "rect")
    return head + " " + point(e, "x", "y") + " " + coordinate(e.num("width")) + "x" + coordinate(e.num("height"));
  if (e.name == "line") return head + " " + point(e, "x1", "y1") + " " + point(e, "x2", "y2");
  if (e.name == "circle") return head + " " + point(e, "cx", "cy") + " r" + coordinate(e.num("r"));
  if (e.name == "path") return head + " " + path_words(e.attr("d"));
  if (e.name != "text") return head;
  std::string anchor = e.attr("text-anchor").empty() ? "start" : e.attr("text-anchor");
  std::string transform = e.attr("transform");
  std::string at = point(e, "x", "y");
  if (transform.starts_with("translate(") && transform.ends_with(" rotate(-90)")) {
    double a = std::strtod(transform.c_str() + 10, nullptr);
    double b = std::strtod(transform.c_str() + transform.find(',') + 1, nullptr);
    at = "up " + coordinate(a) + "," + coordinate(b);
  }
  return head + " " + at + " " + anchor + " '" + e.text + "'";
}

// How a shape is sized or shaded beyond its class: " size N" for a font
// size of its own, " opacity O" for a fill opacity of its own.
inline std::string shape_extras(const Element& e) {
  std::string out;
  if (!e.attr("font-size").empty()) out += " size " + coordinate(e.num("font-size"));
  if (!e.attr("fill-opacity").empty()) out += " opacity " + coordinate(e.num("fill-opacity"));
  return out;
}

// The geometry of one element in words: its name and class, then where it
// is, independent of how the writer spells numbers or orders attributes.
//   rect.C X,Y WxH        line.C X1,Y1 X2,Y2        circle.C CX,CY rR
//   text.C X,Y ANCHOR 'T' (or "up A,B" for a title turned a quarter back)
//   path.C D              (the path data, each coordinate as above)
// followed by shape_extras. Other elements give their name alone.
inline std::string shape(const Element& e) {
  std::string head = e.name + (e.attr("class").empty() ? "" : "." + e.attr("class"));
  return shape_place(e, head) + shape_extras(e);
}

// The shape of every element of a painter's body, in paint order.
inline std::vector<std::string> shapes(std::string_view body) {
  std::vector<std::string> out;
  for (const Element& e : body_elements(body)) out.push_back(shape(e));
  return out;
}

// Whether `run` occurs in `all` as consecutive entries: shapes painted one
// right after the other.
inline bool has_run(const std::vector<std::string>& all, const std::vector<std::string>& run) {
  return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

inline size_t count(const std::vector<std::string>& all, std::string_view prefix) {
  return static_cast<size_t>(
      std::count_if(all.begin(), all.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
}

}  // namespace figxml
