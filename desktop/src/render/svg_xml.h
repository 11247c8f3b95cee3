// The XML of the figure documents, as the scene reader reads it: elements
// with their attributes (values decoded and normalised) and character data,
// one tag at a time. Comments, CDATA, declarations and processing
// instructions are not read: a document with any of them is refused by the
// caller. Used by svg_scene.cpp alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desk::svg {

// XML's white space.
bool is_xml_space(char c);
// The text without white space at either end.
std::string_view trim_spaces(std::string_view text);

// A start tag: its name and its attributes in the order written.
struct Element {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string>> attributes;
  bool empty = false;  // written <name .../>

  const std::string* find(std::string_view key) const {
    for (const auto& [attribute, value] : attributes)
      if (attribute == key) return &value;
    return nullptr;
  }
};

class XmlCursor {
 public:
  explicit XmlCursor(std::string_view text) : text_(text) {}

  void skip_space();
  bool done() const { return at_ == text_.size(); }
  bool at_end_tag() const { return text_.substr(at_).starts_with("</"); }
  bool at_tag() const { return at_ < text_.size() && text_[at_] == '<'; }

  // The start tag here; none for anything else (comments, CDATA,
  // declarations and instructions included).
  std::optional<Element> start_tag();
  // The end tag of `expected` here.
  bool end_tag(std::string_view expected);
  // Character data up to the next tag, decoded; line ends are read as line
  // feeds.
  std::optional<std::string> characters();

 private:
  std::string_view name();

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace desk::svg
