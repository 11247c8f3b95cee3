// The GL driver loaded ahead of the window (see gl_preload.h).
#include "shell/gl_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/window.h"

namespace desk {
namespace {

// Xlib and GLX as far as the preload needs them; both are taken with dlsym,
// as SDL takes libGL, so that the program links neither.
struct Display;
using OpenDisplay = Display*(const char*);
using CloseDisplay = int(Display*);
using DefaultScreen = int(Display*);
using QueryExtensions = const char*(Display*, int);

template <class Function>
Function* entry(void* library, const char* name) {
  // dlsym hands out an object pointer; POSIX guarantees it converts to the
  // function's type.
  return reinterpret_cast<Function*>(dlsym(library, name));
}

std::vector<std::string> loaded_objects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// Marks every object loaded since `before` as never to be unloaded: the
// driver would otherwise go again as the preload's connection closes, just
// before the window would have found it.
void keep_loaded_since(std::vector<std::string> before) {
  std::sort(before.begin(), before.end());
  for (const std::string& name : loaded_objects()) {
    if (name.empty() || std::binary_search(before.begin(), before.end(), name)) continue;
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

void preload_gl_driver() {
  // Kept open for the rest of the run, like the window's own handle.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!x11) return;
  auto* open_display = entry<OpenDisplay>(x11, "XOpenDisplay");
  auto* close_display = entry<CloseDisplay>(x11, "XCloseDisplay");
  auto* default_screen = entry<DefaultScreen>(x11, "XDefaultScreen");
  if (!open_display || !close_display || !default_screen) return;
  const std::vector<std::string> before = loaded_objects();
  // The name SDL opens, so that its own dlopen finds this one.
  void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!gl) return;
  auto* query_extensions = entry<QueryExtensions>(gl, "glXQueryExtensionsString");
  if (!query_extensions) return;
  Display* display = open_display(nullptr);
  if (!display) return;
  // GLX sets up the display's screen on its first use, loading the
  // vendor's library and its driver for it.
  query_extensions(display, default_screen(display));
  keep_loaded_since(before);
  close_display(display);
  shell_mark_start("driver");
}

}  // namespace

GlDriverPreload::GlDriverPreload(bool x11) {
  if (x11) thread_ = std::thread(preload_gl_driver);
}

GlDriverPreload::~GlDriverPreload() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace desk
