// The figure document: style sheet, escaping, coordinates and the wrapping of
// a painted figure into its numbered SVG document.
#include "qo/figures/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "qo/base/text.h"

namespace qo {

namespace {

// The desktop's dark theme swaps the greys "#85828f", "#7f7c8a" and "#8a8794"
// by exact text, so they stay written exactly so, in lower case.
constexpr std::string_view kStyleSheet =
    ".qop-g{stroke:#8a879455;stroke-width:1}"
    ".qop-f{fill:none;stroke:#8a8794}"
    ".qop-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".qop-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".qop-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".qop-c2,.qop-c3,.qop-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".qop-c2{stroke:#18a874}"
    ".qop-c3{stroke:#7a5cf0}"
    ".qop-c4{stroke:#8a8794;stroke-width:1.8}"
    ".qop-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".qop-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".qop-d{fill:#e0306f}"
    ".qop-d2{fill:#18a874}"
    ".qop-d3{fill:#7a5cf0}"
    ".qop-d4{fill:#8a8794}"
    ".qop-b{fill:#e0306f99}"
    ".qop-b2{fill:#18a87499}"
    ".qop-b3{fill:#7a5cf099}"
    ".qop-b4{fill:#8a879473}"
    ".qop-s{fill:#e0306f40}"
    ".qop-s2{fill:#18a87440}"
    ".qop-s3{fill:#7a5cf040}"
    ".qop-s4{fill:#8a879440}"
    ".qop-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
    ".qop-lt{fill:#7f7c8a;font-size:13px}"
    ".qop-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".qop-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".qop-hp{fill:#e0306f}"
    ".qop-hn{fill:#7a5cf0}"
    ".qop-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

void append_escaped_char(std::string& out, char32_t c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    default: append_utf8(out, allowed_in_xml(c) ? c : char32_t{0xFFFD});
  }
}

// Replaces the clip marker only where the painter put it: in the clip
// path's definition and in its url() reference.
std::string replace_clip_marker(std::string_view body, std::string_view clip_id) {
  std::string definition = "<clipPath id=\"" + std::string(clip_id) + "\"";
  std::string reference = "clip-path=\"url(#" + std::string(clip_id) + ")\"";
  std::string once = text_replace(body, kClipMarkerDefinition, definition);
  return text_replace(once, kClipMarkerReference, reference);
}

// Fitting texts onto the canvas. Painters place a text by its anchor and
// cannot measure it; this pass estimates every text's box from the average
// advance of the DejaVu face its class is set in (0.602 of the font size per
// character for the monospaced classes, 0.62 for the bold ones, 0.55
// otherwise) and moves a text that would leave the canvas back onto it, or,
// when it is wider than the canvas, shortens it with "..." first. Numbers
// are only ever moved, never cut: a cut number would read as another value.
constexpr double kCanvasWidth = 520;
constexpr double kCanvasHeight = 340;
constexpr double kCanvasMargin = 3;

struct TextStyle {
  double font = 12;
  double advance = 0.55;
};

TextStyle text_style(std::string_view css, std::string_view font_size) {
  TextStyle style;
  if (css == "qop-t") style.font = 14;
  if (css == "qop-l" || css == "qop-mt") style.font = 15;
  if (css == "qop-bt" || css == "qop-lt" || css == "qop-vt") style.font = 13;
  if (!font_size.empty()) std::from_chars(font_size.data(), font_size.data() + font_size.size(), style.font);
  if (css == "qop-t" || css == "qop-mt" || css == "qop-vt" || css == "qop-ht") style.advance = 0.602;
  if (css == "qop-l" || css == "qop-bt") style.advance = 0.62;
  return style;
}

// The value of attribute `name` in an element's start tag, with where it
// starts; npos when absent.
std::pair<std::string_view, size_t> attribute_of(std::string_view tag, std::string_view name) {
  std::string key = " " + std::string(name) + "=\"";
  size_t at = tag.find(key);
  if (at == std::string_view::npos) return {{}, std::string_view::npos};
  size_t start = at + key.size();
  size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return {{}, std::string_view::npos};
  return {tag.substr(start, end - start), start};
}

double number_of(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Characters of escaped element text: an entity counts one, a UTF-8
// sequence one.
size_t escaped_chars(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == '&') i = std::min(text.find(';', i), text.size() - 1);
    ++n;
  }
  return n;
}

// The first `keep` characters of escaped text, then "...".
std::string shorten_escaped(std::string_view text, size_t keep) {
  size_t n = 0;
  size_t i = 0;
  while (i < text.size() && n < keep) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t next = i + 1;
    if (c == '&') next = std::min(text.find(';', i), text.size() - 1) + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    i = next;
    ++n;
  }
  std::string_view kept = text.substr(0, i);
  while (kept.ends_with(' ')) kept.remove_suffix(1);
  return std::string(kept) + "...";
}

bool reads_as_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.-+e\u2212") == std::string_view::npos;
}

std::string replace_value(std::string_view tag, size_t start, size_t length, std::string_view value) {
  return std::string(tag.substr(0, start)) + std::string(value) + std::string(tag.substr(start + length));
}

// One <text> element fitted: its start tag (without ">") and content.
void fit_text(std::string& tag, std::string& content) {
  const TextStyle style = text_style(attribute_of(tag, "class").first, attribute_of(tag, "font-size").first);
  const std::string_view anchor = attribute_of(tag, "text-anchor").first;
  const double share = anchor == "middle" ? 0.5 : anchor == "end" ? 1.0 : 0.0;
  const auto width_of = [&](std::string_view text) {
    return static_cast<double>(escaped_chars(text)) * style.font * style.advance;
  };
  const auto [transform, transform_at] = attribute_of(tag, "transform");
  const bool rotated = transform.starts_with("translate(") && transform.ends_with(" rotate(-90)");
  // The room along the text's run, and the most it may be long.
  const double room = (rotated ? kCanvasHeight : kCanvasWidth) - 2 * kCanvasMargin;
  if (width_of(content) > room && !reads_as_number(content)) {
    const double per_char = style.font * style.advance;
    const size_t fit = static_cast<size_t>(room / per_char);
    content = shorten_escaped(content, fit > 3 ? fit - 3 : 0);
  }
  const double width = width_of(content);
  if (rotated) {
    // The run goes upwards from the anchor y of translate(x,y); only its
    // length is fitted, by the cut above, and its place along the height.
    const size_t comma = transform.find(',');
    const size_t close = transform.find(')');
    if (comma == std::string_view::npos || close == std::string_view::npos) return;
    const double y = number_of(transform.substr(comma + 1, close - comma - 1));
    const double bottom = y + share * width;
    const double top = bottom - width;
    double moved = y;
    if (top < kCanvasMargin) moved += kCanvasMargin - top;
    if (bottom + (moved - y) > kCanvasHeight - kCanvasMargin)
      moved -= bottom + (moved - y) - (kCanvasHeight - kCanvasMargin);
    if (moved == y) return;
    tag = replace_value(tag, transform_at + comma + 1, close - comma - 1, svg_num1(moved));
    return;
  }
  const auto [x_text, x_at] = attribute_of(tag, "x");
  if (x_at != std::string_view::npos) {
    const double x = number_of(x_text);
    const double left = x - share * width;
    double moved = x;
    if (left + width > kCanvasWidth - kCanvasMargin) moved -= left + width - (kCanvasWidth - kCanvasMargin);
    if (left + (moved - x) < kCanvasMargin) moved += kCanvasMargin - (left + (moved - x));
    if (moved != x) tag = replace_value(tag, x_at, x_text.size(), svg_num1(moved));
  }
  const auto [y_text, y_at] = attribute_of(tag, "y");
  if (y_at != std::string_view::npos) {
    // A line of text reaches 0.75 of its size above the baseline and 0.25
    // below.
    const double y = number_of(y_text);
    double moved = std::max(y, kCanvasMargin + 0.75 * style.font);
    moved = std::min(moved, kCanvasHeight - kCanvasMargin - 0.25 * style.font);
    if (moved != y) tag = replace_value(tag, y_at, y_text.size(), svg_num1(moved));
  }
}

using TextBox = SvgTextExtent;

bool overlaps(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SvgTextExtent upright_extent(const TextStyle& style, std::string_view anchor, double x, double y,
                             std::string_view escaped) {
  const double share = anchor == "middle" ? 0.5 : anchor == "end" ? 1.0 : 0.0;
  const double width = static_cast<double>(escaped_chars(escaped)) * style.font * style.advance;
  return {x - share * width, x - share * width + width, y - 0.75 * style.font, y + 0.25 * style.font};
}

// The box of a text, upright or turned a quarter back (a y axis title, whose
// run goes upwards from its anchor and whose letters reach left of it); none
// for another transform.
std::optional<TextBox> box_of(std::string_view tag, std::string_view content) {
  const TextStyle style = text_style(attribute_of(tag, "class").first, attribute_of(tag, "font-size").first);
  const std::string_view anchor = attribute_of(tag, "text-anchor").first;
  const double share = anchor == "middle" ? 0.5 : anchor == "end" ? 1.0 : 0.0;
  const double width = static_cast<double>(escaped_chars(content)) * style.font * style.advance;
  const std::string_view transform = attribute_of(tag, "transform").first;
  if (transform.empty()) {
    const double x = number_of(attribute_of(tag, "x").first);
    const double y = number_of(attribute_of(tag, "y").first);
    return upright_extent(style, anchor, x, y, content);
  }
  if (!transform.starts_with("translate(") || !transform.ends_with(" rotate(-90)")) return std::nullopt;
  const size_t comma = transform.find(',');
  const size_t close = transform.find(')');
  if (comma == std::string_view::npos || close == std::string_view::npos || close < comma) return std::nullopt;
  const double x = number_of(transform.substr(10, comma - 10));
  const double y = number_of(transform.substr(comma + 1, close - comma - 1));
  const double bottom = y + share * width;
  return TextBox{x - 0.75 * style.font, x + 0.25 * style.font, bottom - width, bottom};
}

// A text kept on the canvas: its box, whether it is a tick label, and which
// of the document's pieces holds its element.
struct PlacedText {
  TextBox box;
  bool tick_label = false;
  size_t piece = 0;
};

bool hits_any(const TextBox& box, const std::vector<PlacedText>& placed) {
  return std::any_of(placed.begin(), placed.end(), [&](const PlacedText& p) { return overlaps(box, p.box); });
}

// Leaves out the tick labels placed before that `box` runs into, so that a
// text which may not give way (an axis title, a legend) is never set over a
// tick value; the grid lines stay.
void drop_tick_labels_under(const TextBox& box, std::vector<PlacedText>& placed, std::vector<std::string>& pieces) {
  std::erase_if(placed, [&](const PlacedText& p) {
    if (!p.tick_label || !overlaps(box, p.box)) return false;
    pieces[p.piece].clear();
    return true;
  });
}

// Keeps a text, the piece `piece` of the document, off the texts placed
// before it. A tick label that would run into one is left out (its grid line
// stays); a marker or value label moves up or down by whole lines to the
// nearest free place on the canvas. Any other text stays where it is, and
// the tick labels under it are left out instead. Returns false to leave the
// text out.
bool keep_apart(std::string& tag, std::string_view content, size_t piece, std::vector<PlacedText>& placed,
                std::vector<std::string>& pieces) {
  std::optional<TextBox> box = box_of(tag, content);
  if (!box || content.empty()) return true;
  const std::string_view css = attribute_of(tag, "class").first;
  const bool tick_label = css == "qop-t";
  if (!hits_any(*box, placed)) {
    placed.push_back(PlacedText{*box, tick_label, piece});
    return true;
  }
  if (tick_label) return false;
  const bool movable = css == "qop-mt" || css == "qop-bt" || css == "qop-lt";
  const double line = box->bottom - box->top + 2;
  for (int step = 1; movable && step <= 8; ++step) {
    for (double sign : {1.0, -1.0}) {
      const double dy = sign * line * step;
      TextBox moved{box->left, box->right, box->top + dy, box->bottom + dy};
      if (moved.top < kCanvasMargin || moved.bottom > kCanvasHeight - kCanvasMargin || hits_any(moved, placed))
        continue;
      const auto [y_text, y_at] = attribute_of(tag, "y");
      tag = replace_value(tag, y_at, y_text.size(), svg_num1(number_of(y_text) + dy));
      placed.push_back(PlacedText{moved, false, piece});
      return true;
    }
  }
  drop_tick_labels_under(*box, placed, pieces);
  placed.push_back(PlacedText{*box, false, piece});
  return true;
}

// The body with every text fitted and kept apart. The body is cut into
// pieces, one per text element and one per run between them, so that a
// tick label kept earlier can still be left out by a later text.
std::string fit_texts(std::string_view body) {
  std::vector<std::string> pieces;
  std::vector<PlacedText> placed;
  size_t done = 0;
  for (size_t at = body.find("<text "); at != std::string_view::npos; at = body.find("<text ", done)) {
    const size_t close = body.find('>', at);
    const size_t end = close == std::string_view::npos ? close : body.find("</text>", close);
    if (end == std::string_view::npos) break;
    std::string tag(body.substr(at, close - at));
    std::string content(body.substr(close + 1, end - close - 1));
    pieces.emplace_back(body.substr(done, at - done));
    done = end + 7;
    if (content.find('<') != std::string::npos) {
      pieces.emplace_back(body.substr(at, done - at));
      continue;
    }
    fit_text(tag, content);
    const size_t piece = pieces.size();
    pieces.emplace_back();
    if (!keep_apart(tag, content, piece, placed, pieces)) continue;
    pieces[piece] = tag + ">" + content + "</text>";
  }
  pieces.emplace_back(body.substr(done));
  std::string out;
  out.reserve(body.size());
  for (const std::string& p : pieces) out += p;
  return out;
}

}  // namespace

std::string_view svg_style_sheet() { return kStyleSheet; }

std::string svg_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text_to_chars(text)) append_escaped_char(out, c);
  return out;
}

std::string svg_fixed(double x, int decimals) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

std::string svg_num1(double x) { return svg_fixed(x, 1); }

SvgTextExtent svg_text_extent(std::string_view css, std::string_view anchor, double x, double y,
                              std::string_view escaped) {
  return upright_extent(text_style(css, {}), anchor, x, y, escaped);
}

bool svg_all_finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

void svg_push_figure(std::string_view suffix, std::string_view key, std::vector<Figure>& figures,
                     std::optional<PaintedFigure> painted) {
  if (!painted) return;
  std::string caption = painted->caption + std::string(suffix);
  if (figures.size() >= kMaxFigures) return;
  std::string n = std::to_string(figures.size() + 1);
  std::string id = "qor-" + std::string(key) + "-" + n;
  std::string svg;
  svg.reserve(painted->body.size() + kStyleSheet.size() + 512);
  svg += "<svg class=\"qop\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"" + id +
         "-t\" aria-describedby=\"" + id +
         "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" "
         "font-size=\"12\" width=\"520\" height=\"340\">";
  svg += "<style>";
  svg += kStyleSheet;
  svg += "</style><title id=\"" + id + "-t\">" + svg_escape(painted->title) + "</title>";
  svg += "<desc id=\"" + id + "-d\">" + svg_escape(caption) + "</desc>";
  svg += replace_clip_marker(fit_texts(painted->body), id + "-k");
  svg += "</svg>";
  figures.push_back(
      Figure{std::string(key) + "-live-" + n, std::move(painted->title), std::move(svg), std::move(caption)});
}

}  // namespace qo
