// Painting figure scenes with cairo (see scene_paint.h).
#include "render/scene_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <vector>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "qo/base/embed.h"
#include "render/font_lock.h"

QO_RESOURCE_DECLARE(font_sans);
QO_RESOURCE_DECLARE(font_sans_bold);
QO_RESOURCE_DECLARE(font_mono);

namespace desk {
namespace {

// ---- Faces -------------------------------------------------------------------

// Characters that the library's layout sets one glyph each, without
// reordering, combining or substitution, in the faces' scripts: the ranges
// leave out combining marks, format and zero-width characters and the soft
// hyphen.
constexpr std::array<std::pair<char32_t, char32_t>, 23> plain_ranges = {{
    {0x0020, 0x007E}, {0x00A0, 0x00AC}, {0x00AE, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x052F}, {0x1E00, 0x1EFF},
    {0x2000, 0x200A}, {0x2010, 0x2027}, {0x202F, 0x205F}, {0x2070, 0x209F}, {0x20A0, 0x20CF}, {0x2100, 0x218F},
    {0x2190, 0x23FF}, {0x2460, 0x24FF}, {0x2500, 0x27BF}, {0x27C0, 0x27EF}, {0x27F0, 0x27FF}, {0x2800, 0x28FF},
    {0x2900, 0x297F}, {0x2980, 0x29FF}, {0x2A00, 0x2AFF}, {0x2B00, 0x2BFF}, {0xFFFD, 0xFFFD},
}};

bool plain_character(char32_t c) {
  return std::any_of(plain_ranges.begin(), plain_ranges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// One embedded face with what the layout needs of it, read once.
struct Face {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
  double units_per_em = 2048;
  std::unordered_map<char32_t, uint32_t> glyphs;  // plain characters only
  std::vector<int32_t> advances;                  // by glyph, in font units
  std::unordered_map<uint32_t, int16_t> kerning;  // (left << 16 | right) → font units
};

uint16_t read_u16(const std::vector<FT_Byte>& table, size_t at) {
  return static_cast<uint16_t>((table[at] << 8) | table[at + 1]);
}

// The horizontal pairs of the face's kerning table (format 0 sub-tables).
void read_kerning(Face& face) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face.ft, TTAG_kern, 0, nullptr, &length) != 0 || length < 4) return;
  std::vector<FT_Byte> table(length);
  if (FT_Load_Sfnt_Table(face.ft, TTAG_kern, 0, table.data(), &length) != 0) return;
  const uint16_t subtables = read_u16(table, 2);
  size_t at = 4;
  for (uint16_t i = 0; i < subtables && at + 14 <= table.size(); ++i) {
    const uint16_t size = read_u16(table, at + 2);
    const uint16_t coverage = read_u16(table, at + 4);
    const bool horizontal_pairs = (coverage >> 8) == 0 && (coverage & 0x07) == 0x01;
    if (horizontal_pairs) {
      const uint16_t pairs = read_u16(table, at + 6);
      for (size_t p = 0, entry = at + 14; p < pairs && entry + 6 <= table.size(); ++p, entry += 6) {
        const uint32_t key = static_cast<uint32_t>(read_u16(table, entry)) << 16 | read_u16(table, entry + 2);
        face.kerning[key] = static_cast<int16_t>(read_u16(table, entry + 4));
      }
    }
    if (size == 0) break;
    at += size;
  }
}

void read_face(Face& face, FT_Library library, std::string_view bytes) {
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                         &face.ft) != 0)
    return;
  face.units_per_em = face.ft->units_per_EM;
  face.advances.resize(static_cast<size_t>(face.ft->num_glyphs));
  std::vector<FT_Fixed> advances(face.advances.size());
  FT_Get_Advances(face.ft, 0, static_cast<FT_UInt>(advances.size()), FT_LOAD_NO_SCALE, advances.data());
  std::transform(advances.begin(), advances.end(), face.advances.begin(),
                 [](FT_Fixed a) { return static_cast<int32_t>(a); });
  FT_UInt glyph = 0;
  for (FT_ULong c = FT_Get_First_Char(face.ft, &glyph); glyph != 0; c = FT_Get_Next_Char(face.ft, c, &glyph))
    if (plain_character(static_cast<char32_t>(c)) && glyph < face.advances.size())
      face.glyphs.emplace(static_cast<char32_t>(c), glyph);
  read_kerning(face);
  face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, 0);
}

// The three faces, read on first use and never released: cairo keeps using
// the FreeType faces (under its own lock) for as long as the process runs.
const std::array<Face, 3>& faces() {
  static std::array<Face, 3> all;
  static std::once_flag once;
  std::call_once(once, [] {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    read_face(all[static_cast<size_t>(SceneFace::Sans)], library, QO_RESOURCE(font_sans));
    read_face(all[static_cast<size_t>(SceneFace::SansBold)], library, QO_RESOURCE(font_sans_bold));
    read_face(all[static_cast<size_t>(SceneFace::Mono)], library, QO_RESOURCE(font_mono));
  });
  return all;
}

const Face& face_of(SceneFace face) { return faces()[static_cast<size_t>(face)]; }

// ---- Text layout -----------------------------------------------------------

// The layout's positions are whole 1/1024ths of a user unit: each advance
// and each kerning adjustment is rounded to that grid before it is added,
// as the library's layout does, so that long labels do not drift.
constexpr double layout_grid = 1024;

struct TextRun {
  std::vector<cairo_glyph_t> glyphs;
  double width = 0;
};

int64_t on_grid(double font_units, const Face& face, double size) {
  return std::llround(font_units * size * layout_grid / face.units_per_em);
}

TextRun lay_out(const SceneShape& text) {
  const Face& face = face_of(text.face);
  TextRun run;
  int64_t pen = 0;
  uint32_t previous = 0;
  for (char32_t c : text.text) {
    const uint32_t glyph = face.glyphs.at(c);
    if (previous != 0) {
      const auto kern = face.kerning.find(previous << 16 | glyph);
      if (kern != face.kerning.end()) pen += on_grid(kern->second, face, text.font_size);
    }
    run.glyphs.push_back({glyph, static_cast<double>(pen) / layout_grid, 0});
    pen += on_grid(face.advances[glyph], face, text.font_size);
    previous = glyph;
  }
  run.width = static_cast<double>(pen) / layout_grid;
  return run;
}

double anchor_shift(SceneAnchor anchor, double width) {
  switch (anchor) {
    case SceneAnchor::Start: return 0;
    case SceneAnchor::Middle: return -width / 2;
    case SceneAnchor::End: return -width;
  }
  return 0;
}

// Unhinted outlines and advances, as the library sets its text. Made once
// and only read afterwards (cairo copies it into each context).
const cairo_font_options_t* unhinted_options() {
  static cairo_font_options_t* const options = [] {
    cairo_font_options_t* made = cairo_font_options_create();
    cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
    return made;
  }();
  return options;
}

// Adds the glyphs' outlines to the current path. The face, size and
// options are set only between a save and a restore under the font lock,
// so that the scaled font cairo makes for them is made, used and released
// under it and the context keeps none (see font_lock.h); the path outlives
// the restore and is filled outside the lock.
void glyph_outlines(const SceneShape& text, const std::vector<cairo_glyph_t>& glyphs, cairo_t* cr) {
  std::lock_guard fonts(cairo_font_lock());
  cairo_save(cr);
  cairo_set_font_options(cr, unhinted_options());
  cairo_set_font_face(cr, face_of(text.face).cairo);
  cairo_set_font_size(cr, text.font_size);
  cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_restore(cr);
}

void paint_text(const SceneShape& text, cairo_t* cr) {
  if (text.text.empty() || !text.fill) return;
  TextRun run = lay_out(text);
  const double x = text.points[0] + anchor_shift(text.anchor, run.width);
  for (cairo_glyph_t& glyph : run.glyphs) {
    glyph.x += x;
    glyph.y = text.points[1];
  }
  glyph_outlines(text, run.glyphs, cr);
  cairo_set_source_rgba(cr, text.fill->r, text.fill->g, text.fill->b, text.fill->a);
  cairo_fill(cr);
}

// ---- Shapes ----------------------------------------------------------------

void trace_path(const SceneShape& shape, cairo_t* cr) {
  size_t pair = 0;
  for (char step : shape.path_steps) {
    if (step == 'Z') {
      cairo_close_path(cr);
      continue;
    }
    const double x = shape.points[pair * 2], y = shape.points[pair * 2 + 1];
    ++pair;
    if (step == 'M')
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
}

// The outline of a shape; false when the shape draws nothing (a rectangle
// or circle without area).
bool trace(const SceneShape& shape, cairo_t* cr) {
  const std::vector<double>& p = shape.points;
  switch (shape.kind) {
    case SceneKind::Line:
      cairo_move_to(cr, p[0], p[1]);
      cairo_line_to(cr, p[2], p[3]);
      return true;
    case SceneKind::Rect:
      if (!(p[2] > 0 && p[3] > 0)) return false;
      cairo_rectangle(cr, p[0], p[1], p[2], p[3]);
      return true;
    case SceneKind::Circle:
      if (!(p[2] > 0)) return false;
      cairo_new_sub_path(cr);
      cairo_arc(cr, p[0], p[1], p[2], 0, 2 * std::numbers::pi);
      cairo_close_path(cr);
      return true;
    case SceneKind::Path: trace_path(shape, cr); return true;
    case SceneKind::Text: return false;
  }
  return false;
}

cairo_line_join_t cairo_join(SceneJoin join) {
  switch (join) {
    case SceneJoin::Miter: return CAIRO_LINE_JOIN_MITER;
    case SceneJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    case SceneJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

cairo_line_cap_t cairo_cap(SceneCap cap) {
  switch (cap) {
    case SceneCap::Butt: return CAIRO_LINE_CAP_BUTT;
    case SceneCap::Round: return CAIRO_LINE_CAP_ROUND;
    case SceneCap::Square: return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;
}

// SVG's default miter limit; cairo's own is 10.
constexpr double svg_miter_limit = 4;

void paint_shape(const SceneShape& shape, cairo_t* cr) {
  if (!trace(shape, cr)) return;
  if (shape.fill) {
    cairo_set_source_rgba(cr, shape.fill->r, shape.fill->g, shape.fill->b, shape.fill->a);
    cairo_fill_preserve(cr);
  }
  if (shape.stroke && shape.stroke_width > 0) {
    cairo_set_source_rgba(cr, shape.stroke->r, shape.stroke->g, shape.stroke->b, shape.stroke->a);
    cairo_set_line_width(cr, shape.stroke_width);
    cairo_set_line_join(cr, cairo_join(shape.join));
    cairo_set_line_cap(cr, cairo_cap(shape.cap));
    cairo_set_miter_limit(cr, svg_miter_limit);
    cairo_set_dash(cr, shape.dashes.data(), static_cast<int>(shape.dashes.size()), 0);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

void paint_one(const SceneShape& shape, cairo_t* cr) {
  const SceneMatrix& m = shape.transform;
  const bool transformed = !(m == SceneMatrix{});
  if (transformed) {
    cairo_save(cr);
    const cairo_matrix_t matrix{m.a, m.b, m.c, m.d, m.e, m.f};
    cairo_transform(cr, &matrix);
  }
  if (shape.kind == SceneKind::Text)
    paint_text(shape, cr);
  else
    paint_shape(shape, cr);
  if (transformed) cairo_restore(cr);
}

void clip_to(const SceneClip& clip, cairo_t* cr) {
  for (const std::array<double, 4>& r : clip.rects)
    if (r[2] > 0 && r[3] > 0) cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
  cairo_clip(cr);
}

}  // namespace

bool scene_paintable(const SvgScene& scene) {
  for (const SceneShape& shape : scene.shapes) {
    if (shape.kind != SceneKind::Text) continue;
    const Face& face = face_of(shape.face);
    if (!face.cairo) return false;
    for (char32_t c : shape.text)
      if (!face.glyphs.contains(c)) return false;
  }
  return true;
}

void scene_paint(const SvgScene& scene, cairo_t* cr) {
  // Consecutive shapes under the same clip share one clip region.
  size_t at = 0;
  while (at < scene.shapes.size()) {
    const int clip = scene.shapes[at].clip;
    size_t end = at;
    while (end < scene.shapes.size() && scene.shapes[end].clip == clip) ++end;
    if (clip >= 0) {
      cairo_save(cr);
      clip_to(scene.clips[static_cast<size_t>(clip)], cr);
    }
    for (; at < end; ++at) paint_one(scene.shapes[at], cr);
    if (clip >= 0) cairo_restore(cr);
  }
}

}  // namespace desk
