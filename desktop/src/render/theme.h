// The look every page shares: the ten theme colours, the toolkit style
// derived from them, the embedded DejaVu fonts under their names and
// families, and two small text helpers of the pages.
//
// Fonts come only from the executable's own resources. The toolkit bakes a
// font at fixed sizes, so each family is baked at the sizes the pages and
// the formula typesetter ask for; `app_font` gives the nearest one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <imgui.h>

namespace desk {

// An opaque 8-bit colour.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Palette {
  Rgb background;  // panel fill
  Rgb faint;       // faint background
  Rgb card;        // window and card fill
  Rgb border;      // borders and separators
  Rgb text;        // normal text
  Rgb muted;       // secondary text
  Rgb accent;      // brand, selection, links
  Rgb good;        // success
  Rgb alert;       // warnings and failures
  // Text-field fill, at least 1.5:1 in contrast against `card` so that an
  // empty field is seen on a card.
  Rgb field;
  Rgb well;  // the quiet fill of the formula and answer blocks
};

const Palette& palette_for(bool dark);

ImU32 rgb_u32(Rgb c);
ImVec4 rgb_vec4(Rgb c);
// `c` at `alpha` as premultiplied 8-bit channels, each channel times the
// factor plus 0.5, truncated and clamped: what the selection fill and the
// highlighted search row are painted with.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba rgb_scaled(Rgb c, float factor);
// The straight-alpha colour that blends like the premultiplied `c`.
ImVec4 rgba_straight(Rgba c);

// The font families the pages and the typesetter ask for by name.
enum class FontFamily { Proportional, Monospace, Bold, Math, MathIt, MathBf };

// Text styles (sizes in points).
inline constexpr float text_heading = 22.0f;
inline constexpr float text_body = 14.5f;
inline constexpr float text_button = 14.0f;
inline constexpr float text_small = 12.0f;
inline constexpr float text_mono = 14.0f;

// Installs the six embedded fonts and the families into the toolkit's font
// atlas of the current context, the body font as the default: the atlas
// baked ahead when there is one (waiting for it), else baked here.
void app_install_fonts();
// Starts baking the fonts into an atlas of their own on a thread, so that
// the window can open meanwhile, and calls `baked` on that thread when they
// are. No toolkit context may exist until app_await_baked_fonts has
// returned; the next app_install_fonts takes the atlas.
void app_bake_fonts_ahead(std::function<void()> baked);
// Waits for the baking started by app_bake_fonts_ahead, if any.
void app_await_baked_fonts();
// A new current toolkit context of the given display size with the fonts
// installed and nothing saved: frames are laid out and measured in it
// without a window (the self-test's typesetting and the tests).
ImGuiContext* app_create_headless_context(float width, float height);
// The baked font of `family` whose size is nearest to `size` (the larger one
// on a tie); nullptr before `app_install_fonts`.
ImFont* app_font(FontFamily family, float size);
// Makes `family` at exactly `size` (the nearest baked font, scaled) the
// current font until the end of the scope.
class ScopedFont {
 public:
  ScopedFont(FontFamily family, float size);
  ~ScopedFont();
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  ImFont* font_;
  float kept_scale_ = 1.0f;
};

// Draws a text in `family` at exactly `size` (the nearest baked font scaled)
// as one label, in `colour`.
void app_text(FontFamily family, float size, Rgb colour, std::string_view text);

// Sets the toolkit style of the current context to the theme: the standard
// dark or light colours with the palette's overrides, and the shared sizes.
void app_apply_theme(bool dark);
// The shared text sizes and spacing, the same in both themes.
void app_style_sizes(ImGuiStyle& style);

// The decimal digits of n with a comma before every group of three from the
// right: 1234567 → "1,234,567".
std::string app_group_thousands(uint64_t n);
// One label: the text in full Unicode upper case, size 11.5, family "bold".
void app_section_heading(Rgb colour, std::string_view text);

}  // namespace desk
