// The figure document: style sheet, escaping, coordinates and the wrapping of
// a painted figure into its numbered SVG document.
#include "qo/figures/svg.h"

#include <charconv>
#include <cmath>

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
  svg += replace_clip_marker(painted->body, id + "-k");
  svg += "</svg>";
  figures.push_back(Figure{std::string(key) + "-live-" + n, std::move(painted->title), std::move(svg),
                           std::move(caption)});
}

}  // namespace qo
