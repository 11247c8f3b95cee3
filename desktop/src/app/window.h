// The native window shell: one SDL2 window with an OpenGL 2.0 context, Dear
// ImGui bound to it, and the event loop that calls the application once per
// frame until the window closes.
//
// The shell owns the window, the GL context and the ImGui context; the
// application owns its state and only lays out widgets in its frame hook.
// Global shortcuts are taken out of the event stream here, before any widget
// can see them, and handed to the frame as `FrameKeys`. The shell saves
// nothing between runs.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ImGuiContext;
struct SDL_Window;

namespace desk {

// An 8-bit RGBA image, rows top to bottom, straight alpha.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

struct WindowOptions {
  std::string title;
  std::string app_id;
  int width = 1320;
  int height = 860;
  int min_width = 760;
  int min_height = 520;
  std::optional<RgbaImage> icon;
  // Called once the window and its GL context exist, before the toolkit's
  // context is made: where the program waits for work it began alongside
  // the window that must end before a toolkit context exists.
  std::function<void()> before_toolkit;
};

// The global keys of one frame, taken from the events since the previous
// frame. Ctrl+K and Ctrl+Enter never reach a widget; plain Enter presses
// (any other modifiers, key repeats included) are counted and still reach
// the widgets.
struct FrameKeys {
  bool ctrl_k = false;
  bool ctrl_enter = false;
  int enter_presses = 0;
  bool alt_left = false;
  // Backspace or Esc, also handed to the toolkit: they go back only when
  // no field is being edited.
  bool back_or_escape = false;
};

// What the application receives from the shell: the toolkit context of the
// window. Worker threads keep no reference to it; they call
// `ui_request_repaint`.
struct UiContext {
  ImGuiContext* imgui = nullptr;
  SDL_Window* window = nullptr;
};

// The application as the shell sees it: only the per-frame hook.
class ShellApp {
 public:
  virtual ~ShellApp() = default;
  // Lays out one frame; called between ImGui::NewFrame and ImGui::Render.
  virtual void frame(UiContext& ctx, const FrameKeys& keys) = 0;
  // The colour the frame is cleared with before the widgets are drawn.
  virtual uint32_t clear_colour() const = 0;
  // Whether frames must follow one another without input (an animation
  // runs); otherwise the loop sleeps until an event or a repaint request.
  virtual bool animating() const { return false; }
};

using ShellCreator = std::function<std::unique_ptr<ShellApp>(UiContext&)>;

// Opens the window and runs the event loop until the window is closed. The
// creator is called once, after the window and the toolkit exist and before
// the first frame. Fails with the platform's description when no window or
// GL context can be had (no display included).
std::expected<void, std::string> shell_run(const WindowOptions& options, ShellCreator creator);

// With ZEPLOR_START_MARKS set, writes "start STAGE NS THREAD PROCESS" to
// stderr: the monotonic clock, the processor time of the calling thread
// and that of the whole process, in nanoseconds, so that
// bench/start_window.py can tell where the time from exec to the first
// shown frame goes; else nothing. Safe on any thread.
void shell_mark_start(const char* stage);

// Asks the event loop of the running window for a new frame. Safe from any
// thread, also while the window closes; does nothing when no window runs.
void ui_request_repaint();

// Classifies one key press for `FrameKeys`: true when the press is a global
// shortcut that must not reach the widgets.
bool shell_take_key(FrameKeys& keys, int scancode, unsigned modifiers);

}  // namespace desk
