// SDL2 + OpenGL 2.0 + Dear ImGui window shell (see window.h).
#include "app/window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace desk {
namespace {

// The event type that worker threads push to wake the loop; 0 while no
// window runs. Held under the lock so that a worker's push never meets the
// event queue being torn down at exit.
std::mutex repaint_lock;
uint32_t repaint_event = 0;

void set_repaint_event(uint32_t type) {
  std::lock_guard guard(repaint_lock);
  repaint_event = type;
}

// Frames drawn after the last event, so that ImGui settles hover and
// layout changes that take a frame to show.
constexpr int settle_frames = 3;
// While an animation runs: about 60 frames a second, also where the swap
// does not wait for the display.
constexpr int animation_wait_ms = 16;

// Deletes what SDL_Init, SDL_CreateWindow and SDL_GL_CreateContext made, in
// reverse order, whatever step failed.
struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool video = false;
  ~SdlSession() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_Quit();
  }
};

struct ImGuiSession {
  ImGuiContext* context = nullptr;
  bool sdl = false;
  bool gl = false;
  ~ImGuiSession() {
    if (gl) ImGui_ImplOpenGL2_Shutdown();
    if (sdl) ImGui_ImplSDL2_Shutdown();
    if (context) ImGui::DestroyContext(context);
  }
};

// The font atlas as a texture of the window's GL context, made by the
// shell rather than the toolkit's GL backend: the backend would expand the
// atlas to RGBA, four times the bytes to convert and upload, where an
// alpha texture draws the same (its colour comes from the vertices).
class FontTexture {
 public:
  FontTexture() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id_)));
    // The pixels live on in the texture only.
    atlas.ClearTexData();
  }
  ~FontTexture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
  }
  FontTexture(const FontTexture&) = delete;
  FontTexture& operator=(const FontTexture&) = delete;

 private:
  GLuint id_ = 0;
};

std::string sdl_error(const char* step) {
  std::string text = SDL_GetError();
  if (text.empty()) return step;
  return std::string(step) + ": " + text;
}

void set_window_icon(SDL_Window* window, const RgbaImage& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(icon.pixels.data()), static_cast<int>(icon.width), static_cast<int>(icon.height), 32,
      static_cast<int>(icon.width * 4), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Whether the session names a Wayland display. SDL then tries Wayland
// first, else X11 first: trying the one the session does not run costs a
// failed connection (and libwayland's complaint on standard error).
bool wayland_session() { return std::getenv("WAYLAND_DISPLAY") != nullptr; }

std::expected<void, std::string> open_window(SdlSession& sdl, const WindowOptions& options) {
  // Without a display SDL would fall back to its invisible offscreen
  // driver; a desktop program must say that it has no window instead.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_session() ? "wayland,x11" : "x11,wayland");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.app_id.c_str(), 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::unexpected(sdl_error("no video device"));
  sdl.video = true;
  shell_mark_start("video");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The toolkit draws in order without a depth or stencil test; SDL's
  // default 16-bit depth buffer would only be allocated and cleared.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!sdl.window) return std::unexpected(sdl_error("no window"));
  shell_mark_start("window");
  SDL_SetWindowMinimumSize(sdl.window, options.min_width, options.min_height);
  if (options.icon) set_window_icon(sdl.window, *options.icon);

  sdl.gl = SDL_GL_CreateContext(sdl.window);
  if (!sdl.gl) return std::unexpected(sdl_error("no OpenGL context"));
  SDL_GL_MakeCurrent(sdl.window, sdl.gl);
  SDL_GL_SetSwapInterval(1);
  shell_mark_start("gl");
  return {};
}

std::expected<void, std::string> start_imgui(ImGuiSession& ui, SdlSession& sdl) {
  IMGUI_CHECKVERSION();
  ui.context = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().LogFilename = nullptr;
  // A blinking caret would need a frame every blink; a steady one lets an
  // idle window sleep.
  ImGui::GetIO().ConfigInputTextCursorBlink = false;
  ui.sdl = ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.gl);
  if (!ui.sdl) return std::unexpected(std::string("the toolkit could not bind to the window"));
  ui.gl = ImGui_ImplOpenGL2_Init();
  if (!ui.gl) return std::unexpected(std::string("the toolkit could not bind to OpenGL"));
  return {};
}

bool is_enter(int scancode) { return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER; }

// The events of one frame. The toolkit reads a key's state once per frame,
// so a key released in the same frame as it was pressed would never be
// seen down: such a release is held back to the next frame.
class EventBatch {
 public:
  explicit EventBatch(SDL_Window* window) : window_(window) {}

  // Starts a frame with the releases held back from the previous one; true
  // when there were any.
  bool begin(FrameKeys& keys) {
    std::vector<SDL_Event> held;
    held.swap(held_);
    pressed_.clear();
    for (const SDL_Event& event : held) dispatch(event, keys);
    return !held.empty();
  }

  // Reads one event into the frame's keys and the toolkit; false when the
  // window is to close.
  bool dispatch(const SDL_Event& event, FrameKeys& keys) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(window_))
      return false;
    if (event.type == SDL_KEYDOWN) {
      if (shell_take_key(keys, event.key.keysym.scancode, event.key.keysym.mod)) return true;
      pressed_.push_back(event.key.keysym.scancode);
    }
    if (event.type == SDL_KEYUP &&
        std::find(pressed_.begin(), pressed_.end(), event.key.keysym.scancode) != pressed_.end()) {
      held_.push_back(event);
      return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
  }

 private:
  SDL_Window* window_;
  std::vector<SDL_Scancode> pressed_;
  std::vector<SDL_Event> held_;
};

// The GL backend's own frame start is left out: all it does is make the
// font texture, which FontTexture has made.
void draw_frame(ShellApp& app, UiContext& ctx, const FrameKeys& keys) {
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  app.frame(ctx, keys);
  ImGui::Render();
  const ImGuiIO& io = ImGui::GetIO();
  glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  const uint32_t rgb = app.clear_colour();
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; };
  glClearColor(channel(16), channel(8), channel(0), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
}

void run_loop(ShellApp& app, UiContext& ctx) {
  EventBatch batch(ctx.window);
  // The window test counts drawn frames to see that an idle window sleeps.
  const bool count_frames = std::getenv("ZEPLOR_COUNT_FRAMES") != nullptr;
  int frames_to_settle = settle_frames;
  bool first = true;
  for (;;) {
    FrameKeys keys;
    bool had_event = batch.begin(keys);
    SDL_Event event;
    // Idle, the loop sleeps until an event arrives: input, a worker's
    // repaint request or the window system's. Only an animation wakes it
    // on a timer.
    if (!had_event && frames_to_settle == 0) {
      const bool woken =
          app.animating() ? SDL_WaitEventTimeout(&event, animation_wait_ms) != 0 : SDL_WaitEvent(&event) != 0;
      if (woken) {
        had_event = true;
        if (!batch.dispatch(event, keys)) return;
      }
    }
    while (SDL_PollEvent(&event)) {
      had_event = true;
      if (!batch.dispatch(event, keys)) return;
    }
    draw_frame(app, ctx, keys);
    if (first) shell_mark_start("drawn");
    SDL_GL_SwapWindow(ctx.window);
    if (first) shell_mark_start("shown");
    first = false;
    if (count_frames) std::fputs("frame\n", stderr);
    frames_to_settle = had_event ? settle_frames : (frames_to_settle > 0 ? frames_to_settle - 1 : 0);
  }
}

}  // namespace

bool shell_take_key(FrameKeys& keys, int scancode, unsigned modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if ((modifiers & KMOD_ALT) != 0 && scancode == SDL_SCANCODE_LEFT) {
    keys.alt_left = true;
    return true;
  }
  if (scancode == SDL_SCANCODE_BACKSPACE || scancode == SDL_SCANCODE_ESCAPE) keys.back_or_escape = true;
  if (ctrl && scancode == SDL_SCANCODE_K) {
    keys.ctrl_k = true;
    return true;
  }
  if (!is_enter(scancode)) return false;
  if (ctrl) {
    keys.ctrl_enter = true;
    return true;
  }
  ++keys.enter_presses;
  return false;
}

namespace {

long long clock_ns(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

void shell_mark_start(const char* stage) {
  static const bool marking = std::getenv("ZEPLOR_START_MARKS") != nullptr;
  if (!marking) return;
  std::fprintf(stderr, "start %s %lld %lld %lld\n", stage, clock_ns(CLOCK_MONOTONIC), clock_ns(CLOCK_THREAD_CPUTIME_ID),
               clock_ns(CLOCK_PROCESS_CPUTIME_ID));
}

void ui_request_repaint() {
  std::lock_guard guard(repaint_lock);
  if (repaint_event == 0) return;
  SDL_Event event{};
  event.type = repaint_event;
  SDL_PushEvent(&event);
}

std::expected<void, std::string> shell_run(const WindowOptions& options, ShellCreator creator) {
  SdlSession sdl;
  if (auto opened = open_window(sdl, options); !opened) return opened;
  if (options.before_toolkit) options.before_toolkit();
  shell_mark_start("fonts");
  ImGuiSession ui;
  if (auto started = start_imgui(ui, sdl); !started) return started;

  const Uint32 user_event = SDL_RegisterEvents(1);
  if (user_event != static_cast<Uint32>(-1)) set_repaint_event(user_event);
  UiContext ctx{ui.context, sdl.window};
  shell_mark_start("toolkit");
  std::unique_ptr<ShellApp> app = creator(ctx);
  shell_mark_start("page");
  const FontTexture font_texture;
  shell_mark_start("texture");
  run_loop(*app, ctx);
  // Workers may still run; from here on their repaint requests go nowhere.
  set_repaint_event(0);
  return {};
}

}  // namespace desk
