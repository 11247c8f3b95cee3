// Loading the system's OpenGL driver on a thread of its own while the
// window shell connects to the display.
//
// Opening the window's GL context loads the driver's libraries first, and
// on a machine without a GPU (Mesa's software GL) that is most of the time
// to the first frame: libGL, the vendor library, the driver and LLVM, tens
// of megabytes to map and relocate. None of it depends on the video
// subsystem being up, so it is loaded here, on a connection of its own to
// the same X display, while the program prepares the window and SDL
// connects; the window then finds the libraries already loaded. The loaded libraries are kept
// for the rest of the run. Only the X11 window system is warmed; a failure
// at any step leaves everything as it would have been.
#pragma once

#include <thread>

namespace desk {

// The loading thread, joined as the preload is destroyed. Nothing runs
// when `x11` is false. Made before the window opens and destroyed after
// it has closed.
class GlDriverPreload {
 public:
  explicit GlDriverPreload(bool x11);
  ~GlDriverPreload();
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

 private:
  std::thread thread_;
};

}  // namespace desk
