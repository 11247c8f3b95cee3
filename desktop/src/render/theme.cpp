// Theme colours, toolkit style and embedded fonts (see theme.h).
#include "qo/base/ascii.h"
#include "render/theme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "qo/base/embed.h"
#include "qo/base/text.h"

QO_RESOURCE_DECLARE(font_sans);
QO_RESOURCE_DECLARE(font_sans_bold);
QO_RESOURCE_DECLARE(font_mono);
QO_RESOURCE_DECLARE(font_serif);
QO_RESOURCE_DECLARE(font_serif_italic);
QO_RESOURCE_DECLARE(font_serif_bold);

namespace desk {
namespace {

constexpr Palette dark_palette{
    {18, 17, 23},   {23, 22, 29},   {29, 28, 37},    {48, 46, 59}, {232, 230, 239}, {160, 157, 172},
    {255, 92, 147}, {61, 214, 155}, {255, 138, 122}, {66, 64, 82}, {20, 19, 26},
};
constexpr Palette light_palette{
    {245, 244, 248}, {238, 236, 243}, {255, 255, 255}, {224, 222, 232}, {29, 27, 38},    {107, 104, 120},
    {224, 48, 111},  {18, 138, 94},   {180, 58, 42},   {206, 203, 218}, {250, 249, 252},
};

// The six embedded faces, by the names the families list.
enum class FontName { Sans, Bold, Mono, Serif, SerifIt, SerifBf };

std::string_view font_bytes(FontName name) {
  switch (name) {
    case FontName::Sans: return QO_RESOURCE(font_sans);
    case FontName::Bold: return QO_RESOURCE(font_sans_bold);
    case FontName::Mono: return QO_RESOURCE(font_mono);
    case FontName::Serif: return QO_RESOURCE(font_serif);
    case FontName::SerifIt: return QO_RESOURCE(font_serif_italic);
    case FontName::SerifBf: return QO_RESOURCE(font_serif_bold);
  }
  return {};
}

// Each family's fonts in fallback order: a glyph missing from the first
// face is taken from the next that has it.
std::vector<FontName> family_fonts(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return {FontName::Sans};
    case FontFamily::Monospace: return {FontName::Mono, FontName::Sans};
    case FontFamily::Bold: return {FontName::Bold, FontName::Sans};
    case FontFamily::Math: return {FontName::Serif, FontName::Sans};
    case FontFamily::MathIt: return {FontName::SerifIt, FontName::Serif, FontName::Sans};
    case FontFamily::MathBf: return {FontName::SerifBf, FontName::Serif, FontName::Sans};
  }
  return {FontName::Sans};
}

// The sizes each family is baked at: the pages' text styles and headings,
// and the typesetter's text and display sizes. Other sizes scale the
// nearest of these; every baked font costs start-up time.
std::vector<float> family_sizes(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return {text_small, 13.5f, text_body};
    case FontFamily::Monospace: return {text_mono};
    case FontFamily::Bold: return {11.5f, 15.0f, 19.0f, text_heading, 26.0f};
    case FontFamily::Math:
    case FontFamily::MathIt:
    case FontFamily::MathBf: return {text_body, 18.0f};
  }
  return {text_body};
}

constexpr FontFamily all_families[] = {FontFamily::Proportional, FontFamily::Monospace, FontFamily::Bold,
                                       FontFamily::Math,         FontFamily::MathIt,    FontFamily::MathBf};

// Latin, Greek, punctuation, super- and subscripts, letter-like symbols,
// arrows, mathematical operators, a few technical signs (ceiling, floor,
// angle brackets) and the sun and moon of the theme switch.
const ImWchar glyph_ranges[] = {
    0x0020, 0x017F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x2070, 0x209F, 0x2100, 0x214F, 0x2190, 0x21FF,
    0x2200, 0x22FF, 0x2308, 0x230B, 0x2600, 0x2600, 0x263E, 0x263E, 0x27E8, 0x27E9, 0,
};

struct BakedFont {
  FontFamily family;
  float size;
  ImFont* font;
};

// The fonts of the current atlas; filled once by app_install_fonts on the
// main thread, read by the pages of the same thread.
std::vector<BakedFont>& baked_fonts() {
  static std::vector<BakedFont> fonts;
  return fonts;
}

ImFont* add_family_font(ImFontAtlas& atlas, FontFamily family, float size) {
  ImFont* font = nullptr;
  bool merge = false;
  for (FontName name : family_fonts(family)) {
    const std::string_view bytes = font_bytes(name);
    ImFontConfig config;
    // The atlas copies the bytes of a font it does not own, some 15 MB for
    // the thirty fonts baked here: it is handed them as its own, and told
    // otherwise at once, so that it reads them in place and never frees
    // them (they live in the executable).
    config.FontDataOwnedByAtlas = true;
    config.MergeMode = merge;
    config.OversampleH = 2;
    config.OversampleV = 1;
    font = atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), size, &config,
                                      glyph_ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    merge = true;
  }
  return font;
}

// Bakes the families at their sizes into `atlas`; returns them.
std::vector<BakedFont> bake_fonts(ImFontAtlas& atlas) {
  std::vector<BakedFont> fonts;
  // The body font goes first: the atlas's first font is the default.
  fonts.push_back({FontFamily::Proportional, text_body, add_family_font(atlas, FontFamily::Proportional, text_body)});
  for (FontFamily family : all_families)
    for (float size : family_sizes(family)) {
      if (family == FontFamily::Proportional && size == text_body) continue;
      fonts.push_back({family, size, add_family_font(atlas, family, size)});
    }
  // The atlas is as tall as its glyphs, not the next power of two: a
  // seventh fewer bytes to allocate and upload before the first frame, and
  // the same texels where the glyphs are.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  atlas.Build();
  return fonts;
}

// An atlas baked apart from any context, and its fonts.
struct BakedAtlas {
  ImFontAtlas* atlas = nullptr;
  std::vector<BakedFont> fonts;
};

// The fonts baked on a thread of their own while the window opens. The
// thread allocates through the toolkit, which counts every allocation in
// the current context: it must end before a context exists.
struct BakingAhead {
  std::thread thread;
  BakedAtlas baked;
};

BakingAhead& baking_ahead() {
  static BakingAhead ahead;
  return ahead;
}

// The atlas baked ahead, once its thread has ended; none when there is
// none (or it was taken).
std::optional<BakedAtlas> take_baked_ahead() {
  BakingAhead& ahead = baking_ahead();
  app_await_baked_fonts();
  if (!ahead.baked.atlas) return std::nullopt;
  return std::exchange(ahead.baked, BakedAtlas{});
}

ImVec4 mix(Rgb a, Rgb b, float t) {
  return ImVec4((a.r + (b.r - a.r) * t) / 255.0f, (a.g + (b.g - a.g) * t) / 255.0f, (a.b + (b.b - a.b) * t) / 255.0f,
                1.0f);
}

void apply_palette(ImGuiStyle& style, const Palette& p, bool dark) {
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = rgb_vec4(p.text);
  c[ImGuiCol_TextDisabled] = rgb_vec4(p.muted);
  c[ImGuiCol_Border] = rgb_vec4(p.border);
  c[ImGuiCol_Separator] = rgb_vec4(p.border);
  c[ImGuiCol_WindowBg] = rgb_vec4(p.card);
  c[ImGuiCol_PopupBg] = rgb_vec4(p.card);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = rgb_vec4(p.field);
  c[ImGuiCol_TitleBg] = rgb_vec4(p.faint);
  c[ImGuiCol_TitleBgActive] = rgb_vec4(p.faint);
  c[ImGuiCol_TitleBgCollapsed] = rgb_vec4(p.faint);
  const ImVec4 selection = rgba_straight(rgb_scaled(p.accent, dark ? 0.45f : 0.25f));
  c[ImGuiCol_TextSelectedBg] = selection;
  c[ImGuiCol_Header] = selection;
  c[ImGuiCol_NavHighlight] = rgb_vec4(p.accent);
  c[ImGuiCol_CheckMark] = rgb_vec4(p.accent);
  // Neutral widget fills between the card and the border colour, so that
  // the accent stays the one strong colour of the page.
  c[ImGuiCol_Button] = mix(p.card, p.border, 0.6f);
  c[ImGuiCol_ButtonHovered] = mix(p.card, p.border, 1.0f);
  c[ImGuiCol_ButtonActive] = mix(p.border, p.muted, 0.35f);
  c[ImGuiCol_FrameBgHovered] = mix(p.field, p.muted, 0.15f);
  c[ImGuiCol_FrameBgActive] = mix(p.field, p.muted, 0.25f);
  c[ImGuiCol_HeaderHovered] = mix(p.card, p.border, 0.8f);
  c[ImGuiCol_HeaderActive] = mix(p.border, p.muted, 0.35f);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  // Panels resize by their edges; a corner grip would only add noise.
  c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripHovered] = rgb_vec4(p.border);
  c[ImGuiCol_ResizeGripActive] = rgb_vec4(p.accent);
}

}  // namespace

const Palette& palette_for(bool dark) { return dark ? dark_palette : light_palette; }

ImU32 rgb_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

ImVec4 rgb_vec4(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

Rgba rgb_scaled(Rgb c, float factor) {
  auto scale = [factor](uint8_t v) {
    const float scaled = static_cast<float>(v) * factor + 0.5f;
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
  };
  return {scale(c.r), scale(c.g), scale(c.b), scale(255)};
}

ImVec4 rgba_straight(Rgba c) {
  if (c.a == 0) return ImVec4(0, 0, 0, 0);
  const float a = c.a / 255.0f;
  return ImVec4(std::min(1.0f, c.r / 255.0f / a), std::min(1.0f, c.g / 255.0f / a), std::min(1.0f, c.b / 255.0f / a),
                a);
}

void app_install_fonts() {
  ImFontAtlas*& atlas = ImGui::GetIO().Fonts;
  std::optional<BakedAtlas> ahead = take_baked_ahead();
  if (!ahead) {
    atlas->Clear();
    baked_fonts() = bake_fonts(*atlas);
    return;
  }
  // The context owns its atlas and deletes whichever one it holds.
  IM_DELETE(atlas);
  atlas = ahead->atlas;
  baked_fonts() = std::move(ahead->fonts);
}

void app_bake_fonts_ahead(std::function<void()> baked) {
  BakingAhead& ahead = baking_ahead();
  ahead.thread = std::thread([&ahead, baked = std::move(baked)] {
    ahead.baked.atlas = IM_NEW(ImFontAtlas);
    ahead.baked.fonts = bake_fonts(*ahead.baked.atlas);
    if (baked) baked();
  });
}

void app_await_baked_fonts() {
  BakingAhead& ahead = baking_ahead();
  if (ahead.thread.joinable()) ahead.thread.join();
}

ImGuiContext* app_create_headless_context(float width, float height) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(width, height);
  io.DeltaTime = 1.0f / 60;
  app_install_fonts();
  return context;
}

ImFont* app_font(FontFamily family, float size) {
  ImFont* best = nullptr;
  float best_distance = 0;
  float best_size = 0;
  for (const BakedFont& baked : baked_fonts()) {
    if (baked.family != family) continue;
    const float distance = std::fabs(baked.size - size);
    if (best && (distance > best_distance || (distance == best_distance && baked.size < best_size))) continue;
    best = baked.font;
    best_distance = distance;
    best_size = baked.size;
  }
  return best;
}

ScopedFont::ScopedFont(FontFamily family, float size) : font_(app_font(family, size)) {
  if (!font_) return;
  kept_scale_ = font_->Scale;
  font_->Scale = size / font_->FontSize;
  ImGui::PushFont(font_);
}

ScopedFont::~ScopedFont() {
  if (!font_) return;
  // Restored before the pop, so that an outer use of the same font gets
  // its own size back.
  font_->Scale = kept_scale_;
  ImGui::PopFont();
}

void app_text(FontFamily family, float size, Rgb colour, std::string_view text) {
  ScopedFont font(family, size);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(colour));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

void app_style_sizes(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8.0f, 7.0f);
  // Buttons pad 10 × 5 around their text; every frame widget is at least
  // the interaction height of 26 points tall.
  constexpr float interaction_height = 26.0f;
  style.FramePadding = ImVec2(10.0f, std::max(5.0f, (interaction_height - text_body) / 2));
  style.FrameBorderSize = 1.0f;
  style.FrameRounding = 6.0f;
  style.GrabRounding = 6.0f;
  style.WindowRounding = 10.0f;
  style.ChildRounding = 10.0f;
  style.PopupRounding = 6.0f;
  style.ScrollbarRounding = 6.0f;
  style.WindowBorderSize = 1.0f;
}

void app_apply_theme(bool dark) {
  ImGuiStyle style;
  if (dark)
    ImGui::StyleColorsDark(&style);
  else
    ImGui::StyleColorsLight(&style);
  apply_palette(style, palette_for(dark), dark);
  app_style_sizes(style);
  ImGui::GetStyle() = style;
}

std::string app_group_thousands(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

void app_section_heading(Rgb colour, std::string_view text) {
  // Headings are drawn every frame and are nearly always short ASCII: those
  // are upper-cased in place, without allocating.
  char ascii[64];
  const bool short_ascii = text.size() <= sizeof ascii && qo::is_ascii_text(text);
  if (!short_ascii) {
    app_text(FontFamily::Bold, 11.5f, colour, qo::text_upper(text));
    return;
  }
  std::transform(text.begin(), text.end(), ascii, [](char c) { return qo::ascii_upper(c); });
  app_text(FontFamily::Bold, 11.5f, colour, std::string_view(ascii, text.size()));
}

}  // namespace desk
