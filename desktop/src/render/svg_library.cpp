// librsvg loaded on first use (see svg_library.h).
#include "render/svg_library.h"

#include <dlfcn.h>

#include <optional>

namespace desk {
namespace {

template <class Function>
bool resolve(void* library, const char* name, Function*& entry) {
  // dlsym hands out an object pointer; POSIX guarantees it converts to the
  // function's type.
  entry = reinterpret_cast<Function*>(dlsym(library, name));
  return entry != nullptr;
}

std::optional<SvgLibrary> load_library() {
  // Kept open for the rest of the run: handles it made may live until exit.
  void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  // The GLib entries come from the library's own dependencies.
  SvgLibrary entries{};
  if (!resolve(library, "rsvg_handle_new_from_data", entries.new_from_data) ||
      !resolve(library, "rsvg_handle_get_intrinsic_size_in_pixels", entries.intrinsic_size_in_pixels) ||
      !resolve(library, "rsvg_handle_get_intrinsic_dimensions", entries.intrinsic_dimensions) ||
      !resolve(library, "rsvg_handle_render_document", entries.render_document) ||
      !resolve(library, "g_object_unref", entries.object_unref) ||
      !resolve(library, "g_clear_error", entries.clear_error))
    return std::nullopt;
  return entries;
}

}  // namespace

const SvgLibrary* svg_library() {
  static const std::optional<SvgLibrary> library = load_library();
  return library ? &*library : nullptr;
}

}  // namespace desk
