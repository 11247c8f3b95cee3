// An estimate of where the texts of a figure document fall, for the figure
// tests: every <text> element's box from its position, anchor, rotation,
// font size and number of characters, so that a test can demand that all
// text stays on the 520 x 340 canvas. Widths are the average advances of the
// DejaVu faces the rasteriser sets them in: 0.602 of the font size per
// character in the monospaced classes, 0.62 in the bold ones and 0.55
// otherwise (English text; capitals and wide letters run a little wider).
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace figcanvas {

struct TextBox {
  std::string text;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};

inline std::string attribute(std::string_view tag, std::string_view name) {
  std::string key = " " + std::string(name) + "=\"";
  size_t at = tag.find(key);
  if (at == std::string_view::npos) return "";
  size_t start = at + key.size();
  return std::string(tag.substr(start, tag.find('"', start) - start));
}

// Characters of element text: an entity counts one, a UTF-8 sequence one.
inline size_t text_chars(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == '&') i = text.find(';', i);
    ++n;
  }
  return n;
}

inline double class_font_size(const std::string& css) {
  if (css == "qop-t") return 14;
  if (css == "qop-l" || css == "qop-mt") return 15;
  if (css == "qop-bt" || css == "qop-lt" || css == "qop-vt") return 13;
  return 12;
}

inline double advance(const std::string& css) {
  if (css == "qop-t" || css == "qop-mt" || css == "qop-vt" || css == "qop-ht") return 0.602;
  if (css == "qop-l" || css == "qop-bt") return 0.62;
  return 0.55;
}

inline std::vector<TextBox> text_boxes(std::string_view svg) {
  std::vector<TextBox> boxes;
  for (size_t at = svg.find("<text "); at != std::string_view::npos; at = svg.find("<text ", at + 1)) {
    size_t close = svg.find('>', at);
    std::string_view tag = svg.substr(at, close - at);
    size_t end = svg.find("</text>", close);
    std::string_view content = svg.substr(close + 1, end - close - 1);
    std::string css = attribute(tag, "class");
    std::string size = attribute(tag, "font-size");
    double font = size.empty() ? class_font_size(css) : std::strtod(size.c_str(), nullptr);
    double width = static_cast<double>(text_chars(content)) * font * advance(css);
    std::string anchor = attribute(tag, "text-anchor");
    double shift = anchor == "middle" ? width / 2 : anchor == "end" ? width : 0;
    TextBox box{std::string(content), 0, 0, 0, 0};
    std::string transform = attribute(tag, "transform");
    if (transform.starts_with("translate(") && transform.ends_with(" rotate(-90)")) {
      // Rotated a quarter turn back: the text runs upwards from its anchor.
      double a = std::strtod(transform.c_str() + 10, nullptr);
      double b = std::strtod(transform.c_str() + transform.find(',') + 1, nullptr);
      box.left = a - 0.75 * font;
      box.right = a + 0.25 * font;
      box.bottom = b + shift;
      box.top = b + shift - width;
    } else {
      double x = std::strtod(attribute(tag, "x").c_str(), nullptr);
      double y = std::strtod(attribute(tag, "y").c_str(), nullptr);
      box.left = x - shift;
      box.right = box.left + width;
      box.top = y - 0.75 * font;
      box.bottom = y + 0.25 * font;
    }
    boxes.push_back(std::move(box));
  }
  return boxes;
}

// The texts whose estimated box leaves the canvas, each with its box.
inline std::vector<std::string> texts_off_canvas(std::string_view svg) {
  std::vector<std::string> off;
  for (const TextBox& b : text_boxes(svg)) {
    if (b.left >= 0 && b.right <= 520 && b.top >= 0 && b.bottom <= 340) continue;
    off.push_back(b.text + " [" + std::to_string(b.left) + ", " + std::to_string(b.right) + "] x [" +
                  std::to_string(b.top) + ", " + std::to_string(b.bottom) + "]");
  }
  return off;
}

// The pairs of texts whose estimated boxes overlap, each as "a | b". Boxes
// that only touch do not overlap; a text that is empty takes no room.
inline std::vector<std::string> texts_overlapping(std::string_view svg) {
  std::vector<std::string> pairs;
  const std::vector<TextBox> boxes = text_boxes(svg);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    if (a.text.empty()) continue;
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& b = boxes[j];
      if (b.text.empty()) continue;
      if (a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top) continue;
      pairs.push_back(a.text + " | " + b.text);
    }
  }
  return pairs;
}

}  // namespace figcanvas
