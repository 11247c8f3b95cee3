// librsvg, loaded on the first document it is to draw rather than at start:
// the scene painter draws every figure the program makes, so most runs never
// need it, and linking it would load some twenty libraries (GIO, Pango,
// HarfBuzz, libxml2 and theirs) before main. Only the few entries the
// rasteriser uses are resolved; the library's header gives their types.
#pragma once

#include <librsvg/rsvg.h>

namespace desk {

struct SvgLibrary {
  decltype(&::rsvg_handle_new_from_data) new_from_data;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) intrinsic_size_in_pixels;
  decltype(&::rsvg_handle_get_intrinsic_dimensions) intrinsic_dimensions;
  decltype(&::rsvg_handle_render_document) render_document;
  decltype(&::g_object_unref) object_unref;
  decltype(&::g_clear_error) clear_error;
};

// The library's entries, loaded once from any thread; none when the library
// or one of them cannot be loaded (a document that needs it is then not
// drawn).
const SvgLibrary* svg_library();

}  // namespace desk
