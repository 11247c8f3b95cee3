// SVG rewriting and rasterising (see raster.h).
#include "qo/base/ascii.h"
#include "render/raster.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "qo/base/embed.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "render/font_lock.h"
#include "render/scene_paint.h"
#include "render/svg_library.h"
#include "render/svg_scene.h"

QO_RESOURCE_DECLARE(font_sans);
QO_RESOURCE_DECLARE(font_sans_bold);
QO_RESOURCE_DECLARE(font_mono);

namespace desk {
namespace {

// Paths whose numbers all stay within this are handed over unchanged.
constexpr double path_copy_limit = 3000.0;
// Every other coordinate number is limited to this magnitude.
constexpr double number_limit = 100000.0;

struct ClipBox {
  double x_min = -4000, x_max = 4520, y_min = -4000, y_max = 4340;
};
constexpr ClipBox clip_box;

// ---- Numbers -------------------------------------------------------------

// Reads a number text the way the rewriting rules read one: an optional
// sign, digits with an optional point and exponent; overflow gives an
// infinity.
bool read_number(std::string_view text, double& out) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return false;
  }
  return qo::decimal_text_to_double(text, out);
}

bool is_exponent_letter(char c) { return c == 'e' || c == 'E'; }

void flush_clamped(std::string& out, std::string& buffer) {
  if (buffer.empty()) return;
  double value = 0;
  if (!read_number(buffer, value) || std::fabs(value) <= number_limit) {
    out += buffer;
  } else if (std::isinf(value)) {
    out += '0';
  } else {
    out += svg_format_number(std::clamp(value, -number_limit, number_limit));
  }
  buffer.clear();
}

// ---- Path data -------------------------------------------------------------

struct ParsedPath {
  std::vector<PathCommand> commands;
  bool readable = true;
};

ParsedPath tokenise_path(std::string_view data) {
  ParsedPath path;
  std::string number;
  auto end_number = [&] {
    if (number.empty()) return;
    double value = 0;
    if (!read_number(number, value) || path.commands.empty())
      path.readable = false;
    else
      path.commands.back().numbers.push_back(value);
    number.clear();
  };
  for (char c : data) {
    if (qo::is_ascii_letter(c) && !is_exponent_letter(c)) {
      end_number();
      path.commands.push_back({c, {}});
    } else if (c == ' ' || c == ',') {
      end_number();
    } else if (c == '-' && !number.empty() && !is_exponent_letter(number.back())) {
      end_number();
      number.push_back(c);
    } else {
      number.push_back(c);
    }
  }
  end_number();
  return path;
}

bool is_plain_line_path(const ParsedPath& path) {
  if (!path.readable) return false;
  return std::all_of(path.commands.begin(), path.commands.end(), [](const PathCommand& command) {
    return (command.letter == 'M' || command.letter == 'L') && command.numbers.size() % 2 == 0;
  });
}

bool path_within_copy_limit(const ParsedPath& path) {
  for (const PathCommand& command : path.commands)
    for (double v : command.numbers)
      if (std::fabs(v) > path_copy_limit) return false;
  return true;
}

std::string rewrite_path_data(std::string_view data) {
  const ParsedPath path = tokenise_path(data);
  if (!is_plain_line_path(path)) return svg_clamp_numbers(data);
  if (path_within_copy_limit(path)) return std::string(data);
  return svg_clip_path(path.commands);
}

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

bool inside_box(Point p) {
  return p.x >= clip_box.x_min && p.x <= clip_box.x_max && p.y >= clip_box.y_min && p.y <= clip_box.y_max;
}

void append_point(std::string& out, char letter, Point p) {
  out += letter;
  out += svg_format_number(p.x);
  out += ',';
  out += svg_format_number(p.y);
  out += ' ';
}

// Tightens [t0, t1] against one edge of the box (the parametric clipping of
// Liang and Barsky); false when the segment lies wholly outside it.
bool clip_edge(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  const double r = q / p;
  if (p < 0) {
    if (r > t1) return false;
    t0 = std::max(t0, r);
  } else {
    if (r < t0) return false;
    t1 = std::min(t1, r);
  }
  return t0 <= t1;
}

struct Pen {
  Point at;
  bool valid = false;
};

void clip_move(std::string& out, Pen& pen, Point p) {
  if (!inside_box(p)) {
    pen.valid = false;
    return;
  }
  append_point(out, 'M', p);
  pen = {p, true};
}

void clip_line(std::string& out, Pen& pen, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  if (!clip_edge(-dx, a.x - clip_box.x_min, t0, t1) || !clip_edge(dx, clip_box.x_max - a.x, t0, t1) ||
      !clip_edge(-dy, a.y - clip_box.y_min, t0, t1) || !clip_edge(dy, clip_box.y_max - a.y, t0, t1))
    return;
  const Point start{a.x + t0 * dx, a.y + t0 * dy};
  const Point end{a.x + t1 * dx, a.y + t1 * dy};
  if (!pen.valid || !(pen.at == start)) append_point(out, 'M', start);
  append_point(out, 'L', end);
  pen = {end, true};
}

// ---- Attributes ------------------------------------------------------------

constexpr std::array<std::string_view, 15> coordinate_names = {"d",  "x",  "y",  "r",  "cx",    "cy",     "x1",    "y1",
                                                               "x2", "y2", "rx", "ry", "width", "height", "points"};

bool is_name_char(char c) { return qo::is_ascii_alnum(c) || c == '-' || c == '_'; }

// The name of the attribute written just before position `equals` when it
// is one of the coordinate attributes and stands after a space; else empty.
std::string_view rewritable_name(std::string_view text, size_t equals) {
  size_t start = equals;
  while (start > 0 && is_name_char(text[start - 1])) --start;
  const std::string_view name = text.substr(start, equals - start);
  if (start == 0 || text[start - 1] != ' ') return {};
  if (std::find(coordinate_names.begin(), coordinate_names.end(), name) == coordinate_names.end()) return {};
  return name;
}

// ---- Fonts -----------------------------------------------------------------

// Generic families resolve to the embedded faces only.
constexpr const char* font_rules = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>system-ui</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)";

// Puts the bytes behind an anonymous in-memory file that stays open for
// the life of the process, so fontconfig and FreeType can open it by path.
void add_memory_font(FcConfig* config, std::string_view bytes) {
  const int fd = memfd_create("zeplor-font", MFD_CLOEXEC);
  if (fd < 0) return;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      close(fd);
      return;
    }
    written += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
}

void build_font_config() {
  FcInit();
  FcConfig* config = FcConfigCreate();
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(font_rules), FcFalse);
  add_memory_font(config, QO_RESOURCE(font_sans));
  add_memory_font(config, QO_RESOURCE(font_sans_bold));
  add_memory_font(config, QO_RESOURCE(font_mono));
  FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current-config slot keeps its own reference
}

// ---- Rendering -------------------------------------------------------------

uint32_t pixel_extent(double units, double scale) {
  const double pixels = std::ceil(units * scale);
  if (!(pixels >= 1)) return 1;
  return static_cast<uint32_t>(std::min(pixels, static_cast<double>(raster_max_side)));
}

struct DocumentSize {
  double width = 0, height = 0;
};

DocumentSize document_size(const SvgLibrary& library, RsvgHandle* handle) {
  DocumentSize size;
  if (library.intrinsic_size_in_pixels(handle, &size.width, &size.height)) return size;
  gboolean has_viewbox = FALSE;
  RsvgRectangle viewbox{};
  library.intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
  if (has_viewbox) return {viewbox.width, viewbox.height};
  return size;
}

// Buffers of figures no longer shown, kept for the next figures: a fresh
// buffer of a megabyte or more costs a page fault per 4 KiB when it is
// first written, several times what drawing into a warm one costs. Keeps
// at most 32 MiB, enough for the figures of eight threads at work (the
// self-test's) or for the shown figures and the next ones.
class PixelPool {
 public:
  // A buffer of exactly `bytes` zero bytes.
  std::vector<uint8_t> take(size_t bytes) {
    std::vector<uint8_t> buffer;
    {
      std::lock_guard guard(lock_);
      // The smallest kept buffer that holds `bytes` without growing.
      auto best = free_.end();
      for (auto it = free_.begin(); it != free_.end(); ++it)
        if (it->capacity() >= bytes && (best == free_.end() || it->capacity() < best->capacity())) best = it;
      if (best != free_.end()) {
        kept_bytes_ -= best->capacity();
        buffer = std::move(*best);
        free_.erase(best);
      }
    }
    buffer.assign(bytes, 0);
    return buffer;
  }

  void give(std::vector<uint8_t> buffer) {
    std::lock_guard guard(lock_);
    if (kept_bytes_ + buffer.capacity() > kept_limit) return;
    kept_bytes_ += buffer.capacity();
    free_.push_back(std::move(buffer));
  }

 private:
  static constexpr size_t kept_limit = size_t{32} << 20;
  std::mutex lock_;
  std::vector<std::vector<uint8_t>> free_;
  size_t kept_bytes_ = 0;
};

// Never destroyed: a raster may be released after static destruction began.
PixelPool& pixel_pool() {
  static PixelPool& pool = *new PixelPool;
  return pool;
}

// A raster whose pixels go back to the pool when its last holder drops it.
std::shared_ptr<FigureRaster> pooled_raster(uint32_t width, uint32_t height) {
  auto* raster = new FigureRaster{width, height, pixel_pool().take(static_cast<size_t>(width) * height * 4)};
  return std::shared_ptr<FigureRaster>(raster, [](FigureRaster* done) {
    pixel_pool().give(std::move(done->pixels));
    delete done;
  });
}

// ⌈2³² / d⌉ for d = 2·alpha: multiplying by it and shifting by 32 divides
// exactly by d every numerator below 2¹⁷ (the error n·(m·d − 2³²) stays
// under 2³²), and un-premultiplying divides only numerators up to
// 510·255 + 255.
constexpr std::array<uint64_t, 256> halved_reciprocals = [] {
  std::array<uint64_t, 256> table{};
  for (uint64_t alpha = 1; alpha < 256; ++alpha) table[alpha] = ((uint64_t{1} << 32) + 2 * alpha - 1) / (2 * alpha);
  return table;
}();

// c ÷ (alpha ÷ 255) + 0.5, truncated and limited to 255, computed exactly:
// ⌊(510·c + alpha) ÷ (2·alpha)⌋.
uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
  const uint64_t straight = ((510 * uint64_t{channel} + alpha) * halved_reciprocals[alpha]) >> 32;
  return static_cast<uint8_t>(std::min<uint64_t>(straight, 255));
}

// One premultiplied native-endian ARGB word as the straight R, G, B, A
// bytes in memory order.
uint32_t straight_pixel(uint32_t word) {
  const uint32_t a = word >> 24;
  std::array<uint8_t, 4> bytes{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                               static_cast<uint8_t>(word), static_cast<uint8_t>(a)};
  if (a != 255)
    for (size_t c = 0; c < 3; ++c) bytes[c] = unpremultiply(bytes[c], a);
  uint32_t straight = 0;
  std::memcpy(&straight, bytes.data(), 4);
  return straight;
}

// Draws into `raster`'s pixels through a cairo surface over them, then
// turns cairo's premultiplied native-endian words into straight RGBA bytes
// in place.
template <typename Draw>
std::shared_ptr<const FigureRaster> draw_raster(uint32_t width, uint32_t height, double scale, Draw&& draw) {
  std::shared_ptr<FigureRaster> raster = pooled_raster(width, height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(raster->pixels.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                          static_cast<int>(height), static_cast<int>(width * 4));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  raster_straighten(raster->pixels.data(), static_cast<size_t>(width) * height);
  return raster;
}

struct HandleOwner {
  const SvgLibrary& library;
  RsvgHandle* handle = nullptr;
  ~HandleOwner() {
    if (handle) library.object_unref(handle);
  }
};

// The document drawn by the SVG library, for what the scene reader does not
// know.
std::shared_ptr<const FigureRaster> render_with_library(const std::string& text, double scale) {
  const SvgLibrary* library = svg_library();
  if (!library) return nullptr;
  compute_svg_options();
  // The library sets its text in cairo's scaled fonts through Pango: it
  // draws under the font lock (font_lock.h), held until the handle and the
  // context it drew on are gone. Documents the scene painter cannot draw
  // are few, so drawing them one at a time costs little.
  std::lock_guard fonts(cairo_font_lock());
  HandleOwner document{*library};
  GError* error = nullptr;
  document.handle = library->new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!document.handle) {
    library->clear_error(&error);
    return nullptr;
  }
  const DocumentSize size = document_size(*library, document.handle);
  return draw_raster(pixel_extent(size.width, scale), pixel_extent(size.height, scale), scale, [&](cairo_t* cr) {
    const RsvgRectangle viewport{0, 0, size.width, size.height};
    if (!library->render_document(document.handle, cr, &viewport, &error)) {
      // A document that parsed but cannot be drawn still gives its canvas,
      // as far as it was drawn; only the error object needs releasing.
      library->clear_error(&error);
    }
  });
}

// The document read for the theme `dark`; none for an empty text.
std::shared_ptr<const PreparedSvg> prepare_svg(std::string_view svg, bool dark) {
  if (svg.empty()) return nullptr;
  std::string text = svg_rewrite_coordinates(svg);
  if (dark) text = svg_dark_recolour(text);
  auto prepared = std::make_shared<PreparedSvg>();
  std::optional<SvgScene> scene = svg_scene_read(text);
  if (scene && scene_paintable(*scene))
    prepared->scene = std::make_shared<const SvgScene>(std::move(*scene));
  else
    prepared->text = std::move(text);
  return prepared;
}

std::shared_ptr<const FigureRaster> render_prepared(const PreparedSvg& prepared, double scale) {
  if (!prepared.scene) return render_with_library(prepared.text, scale);
  const SvgScene& scene = *prepared.scene;
  return draw_raster(pixel_extent(scene.width, scale), pixel_extent(scene.height, scale), scale,
                     [&](cairo_t* cr) { scene_paint(scene, cr); });
}

}  // namespace

std::string svg_format_number(double x) {
  std::array<char, 400> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0";
  std::string text(buffer.data(), end);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text.empty() || text == "-") return "0";
  return text;
}

std::string svg_clamp_numbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::string buffer;
  for (char c : text) {
    if (qo::is_ascii_digit(c) || c == '.') {
      buffer.push_back(c);
    } else if (c == '+' || c == '-') {
      if (buffer.empty() || is_exponent_letter(buffer.back())) {
        buffer.push_back(c);
      } else {
        flush_clamped(out, buffer);
        out.push_back(c);
      }
    } else if (is_exponent_letter(c) && !buffer.empty()) {
      buffer.push_back(c);
    } else {
      flush_clamped(out, buffer);
      out.push_back(c);
    }
  }
  flush_clamped(out, buffer);
  return out;
}

std::string svg_clip_path(const std::vector<PathCommand>& commands) {
  std::string out;
  Pen pen;
  std::optional<Point> previous;
  for (const PathCommand& command : commands) {
    for (size_t i = 0; i + 1 < command.numbers.size(); i += 2) {
      const Point p{command.numbers[i], command.numbers[i + 1]};
      const bool move = !previous || (command.letter == 'M' && i == 0);
      if (move)
        clip_move(out, pen, p);
      else
        clip_line(out, pen, *previous, p);
      previous = p;
    }
  }
  while (!out.empty() && qo::char_is_white_space(static_cast<unsigned char>(out.back()))) out.pop_back();
  if (out.empty()) return "M0,0";
  return out;
}

std::string svg_rewrite_coordinates(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  size_t copied = 0;
  for (;;) {
    const size_t equals = svg.find("=\"", copied);
    if (equals == std::string_view::npos) break;
    const size_t value_start = equals + 2;
    const size_t value_end = svg.find('"', value_start);
    if (value_end == std::string_view::npos) break;
    out.append(svg.substr(copied, value_start - copied));
    const std::string_view name = rewritable_name(svg, equals);
    const std::string_view value = svg.substr(value_start, value_end - value_start);
    if (name.empty())
      out.append(value);
    else if (name == "d")
      out += rewrite_path_data(value);
    else
      out += svg_clamp_numbers(value);
    out.push_back('"');
    copied = value_end + 1;
  }
  out.append(svg.substr(copied));
  return out;
}

std::string svg_dark_recolour(std::string_view svg) {
  std::string text = qo::text_replace(svg, "#85828f", "#b4b1bf");
  text = qo::text_replace(text, "#7f7c8a", "#b9b6c4");
  return qo::text_replace(text, "#8a8794", "#a19eac");
}

void compute_svg_options() {
  static std::once_flag once;
  std::call_once(once, build_font_config);
}

void raster_straighten(uint8_t* pixels, size_t count) {
  // A figure is mostly clear canvas and areas of one colour (cells, bands,
  // bars): a clear pixel is already 0, 0, 0, 0 and a pixel equal to the one
  // converted last takes its result again.
  uint32_t last_word = 0;
  uint32_t last_straight = 0;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* pixel = pixels + i * 4;
    uint32_t word = 0;
    std::memcpy(&word, pixel, 4);
    if (word == 0) continue;
    if (word != last_word) {
      last_word = word;
      last_straight = straight_pixel(word);
    }
    std::memcpy(pixel, &last_straight, 4);
  }
}

std::shared_ptr<const FigureRaster> compute_render_svg(std::string_view svg, bool dark, double scale) {
  const std::shared_ptr<const PreparedSvg> prepared = prepare_svg(svg, dark);
  return prepared ? render_prepared(*prepared, scale) : nullptr;
}

void figure_render(FigureImage& figure, bool dark, double scale) {
  std::shared_ptr<const PreparedSvg>& prepared = figure.prepared[dark ? 1 : 0];
  if (!prepared) prepared = prepare_svg(figure.svg, dark);
  figure.image = prepared ? render_prepared(*prepared, scale) : nullptr;
  figure.scale = scale;
  figure.dark = dark;
}

}  // namespace desk
