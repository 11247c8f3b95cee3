// The XML of the figure documents (see svg_xml.h).
#include "render/svg_xml.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace desk::svg {
namespace {

// Names are matched in ASCII only, and a colon is an ordinary name character, so a prefixed name
// such as "a:b" stays one key.
bool is_name_start(char c) { return qo::is_ascii_letter(c) || c == '_' || c == ':'; }

bool is_name_char(char c) { return is_name_start(c) || qo::is_ascii_digit(c) || c == '-' || c == '.'; }

// A character XML allows in a document.
bool xml_char(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Character data or an attribute value with its references decoded; none
// for a bare "&", an unknown entity, a "<" or a character XML forbids.
std::optional<std::string> decode_text(std::string_view raw) {
  // Checked for the whole text first, so that the loop below decodes only well-formed sequences.
  if (!qo::utf8_valid(raw)) return std::nullopt;
  std::string out;
  out.reserve(raw.size());
  size_t at = 0;
  while (at < raw.size()) {
    const char c = raw[at];
    if (c == '<') return std::nullopt;
    if (c != '&') {
      const size_t start = at;
      // The call moves `at` past the whole character, so the bytes from `start` are copied
      // unchanged, however many there are.
      const char32_t code = qo::text_next_char(raw, at);
      if (!xml_char(code)) return std::nullopt;
      out.append(raw.substr(start, at - start));
      continue;
    }
    const size_t semicolon = raw.find(';', at);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view entity = raw.substr(at + 1, semicolon - at - 1);
    at = semicolon + 1;
    static const std::map<std::string_view, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (const auto it = named.find(entity); it != named.end()) {
      out.push_back(it->second);
      continue;
    }
    // The size test comes first because the next line reads entity[1]; "&;" and "&#;" are refused
    // here.
    if (entity.size() < 2 || entity.front() != '#') return std::nullopt;
    // Only a lower-case x marks hexadecimal: in "&#X41;" the X is taken as a decimal digit and
    // refused.
    const bool hex = entity[1] == 'x';
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    // Eight digits keep `code` from wrapping: FFFFFFFF just fits 32 bits. Longer references are
    // refused even when the extra digits are leading zeros.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t code = 0;
    for (char d : digits) {
      const int v = hex ? qo::ascii_hex_value(d) : (qo::is_ascii_digit(d) ? d - '0' : -1);
      if (v < 0) return std::nullopt;
      // For "&#x41;" the code goes 0, 4, then 4 * 16 + 1 = 65, the letter A.
      code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    }
    if (code == 0 || !xml_char(code)) return std::nullopt;
    qo::append_utf8(out, code);
  }
  return out;
}

}  // namespace

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && is_xml_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_xml_space(text.back())) text.remove_suffix(1);
  return text;
}

void XmlCursor::skip_space() {
  while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
}

std::optional<Element> XmlCursor::start_tag() {
  // Looking one character past the "<" turns away "</", "<!" and "<?" before the cursor has moved.
  if (!at_tag() || at_ + 1 >= text_.size() || !is_name_start(text_[at_ + 1])) return std::nullopt;
  ++at_;
  Element element;
  element.name = name();
  for (;;) {
    // Remembered to require white space before each attribute: in `<a b="1"c="2">` the cursor has
    // not moved when c is reached, and the tag is refused.
    const size_t before = at_;
    skip_space();
    if (text_.substr(at_).starts_with("/>")) {
      at_ += 2;
      element.empty = true;
      return element;
    }
    if (text_.substr(at_).starts_with(">")) {
      ++at_;
      return element;
    }
    if (at_ == before || at_ == text_.size() || !is_name_start(text_[at_])) return std::nullopt;
    const std::string_view key = name();
    if (!text_.substr(at_).starts_with("=\"")) return std::nullopt;
    const size_t close = text_.find('"', at_ + 2);
    if (close == std::string_view::npos || element.find(key)) return std::nullopt;
    std::optional<std::string> value = decode_text(text_.substr(at_ + 2, close - at_ - 2));
    if (!value) return std::nullopt;
    // Attribute values are normalised: each white-space character reads
    // as a space.
    std::replace_if(value->begin(), value->end(), is_xml_space, ' ');
    // The key, like the element's name, is a view into the cursor's text, which must outlive the
    // element; the value is a copy of its own.
    element.attributes.emplace_back(key, std::move(*value));
    at_ = close + 1;
  }
}

bool XmlCursor::end_tag(std::string_view expected) {
  if (!at_end_tag()) return false;
  // From here a mismatch leaves the cursor inside the tag, so a failed call cannot be retried with
  // another name.
  at_ += 2;
  if (name() != expected) return false;
  skip_space();
  if (at_ == text_.size() || text_[at_] != '>') return false;
  ++at_;
  return true;
}

std::optional<std::string> XmlCursor::characters() {
  const size_t next = text_.find('<', at_);
  const size_t end = next == std::string_view::npos ? text_.size() : next;
  const std::string_view raw = text_.substr(at_, end - at_);
  // The cursor moves on even if decoding fails. Directly at a tag the run is empty, which gives an
  // empty string, not none.
  at_ = end;
  std::optional<std::string> text = decode_text(raw);
  // Pairs go first: the other way round, "\r\n" would end as two line feeds.
  if (text) *text = qo::text_replace(qo::text_replace(*text, "\r\n", "\n"), "\r", "\n");
  return text;
}

std::string_view XmlCursor::name() {
  // Empty when no name character is here; the first character is not checked, so start_tag tests
  // it beforehand.
  const size_t start = at_;
  while (at_ < text_.size() && is_name_char(text_[at_])) ++at_;
  return text_.substr(start, at_ - start);
}

}  // namespace desk::svg
