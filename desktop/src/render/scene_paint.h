// Drawing a figure scene (svg_scene.h) with cairo, the way the full SVG
// library draws the same document: the same paths, strokes and clips, and
// text set in the embedded DejaVu faces as the library's text layout sets
// it (unhinted outlines, advances and pair kerning on a 1/1024 grid,
// glyphs filled as paths).
//
// The layout here only strings glyphs together; it knows no shaping. So a
// scene is paintable only when each of its texts uses characters that need
// none (Latin, Greek, Cyrillic, punctuation, mathematical and technical
// signs) and that its face has; the caller hands any other scene's document
// to the library. The faces are read from the executable once, on first
// use from any thread, and are read-only afterwards; painting locks only to
// turn a text's glyphs into outlines (render/font_lock.h).
#pragma once

#include "render/svg_scene.h"

typedef struct _cairo cairo_t;

namespace desk {

// True when every text of the scene can be set by this layout.
bool scene_paintable(const SvgScene& scene);

// Paints the scene in user units onto `cr`, whose transform maps them to
// pixels. The scene must be paintable.
void scene_paint(const SvgScene& scene, cairo_t* cr);

}  // namespace desk
