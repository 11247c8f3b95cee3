// The top bar, the side panel's window and the central column of one frame
// (see frame.h).
#include "pages/frame.h"

#include <algorithm>

#include "imgui_stdlib.h"
#include "pages/widgets.h"
#include "pages/typed_text.h"

namespace desk {
namespace {

// Panel windows are placed by the frame, never by the user, and saved
// nowhere. A panel that took the focus when it first appeared would swallow
// a focus request made in the window's first frame (Ctrl+K, say).
constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

constexpr float side_default_width = 330.0f;
constexpr float side_min_width = 250.0f;
constexpr float side_max_width = 560.0f;

// The square, shadowless frame of a panel.
class PanelFrame {
 public:
  PanelFrame(Rgb fill, std::optional<Rgb> stroke, ImVec2 padding) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_Border, rgb_vec4(stroke.value_or(fill)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, stroke ? 1.0f : 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  }
  ~PanelFrame() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
  }
  PanelFrame(const PanelFrame&) = delete;
  PanelFrame& operator=(const PanelFrame&) = delete;
};

// The top bar is one row at least the interaction height tall, holding the
// brand at 19 points; the panel adds its margins of 9 above and below.
float top_panel_height() {
  const float brand = 19.0f + ImGui::GetStyle().FramePadding.y * 2;
  return std::max({20.0f, ImGui::GetFrameHeight(), brand}) + 9.0f * 2;
}

// The brand: "ZEPLOR" as a frameless button; primary click goes Home.
void brand_button(Rgb accent, PageActions& actions) {
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(accent));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, ImGui::GetStyle().FramePadding.y));
  bool clicked = false;
  {
    ScopedFont font(FontFamily::Bold, 19.0f);
    clicked = ImGui::Button("ZEPLOR");
  }
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(4);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Home");
  if (clicked) actions.home = true;
}

void ask_box(AppState& state, PageActions& actions) {
  const float w = std::max(ImGui::GetContentRegionAvail().x - 190.0f, 160.0f);
  ImGui::SetNextItemWidth(w - 70.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, ImGui::GetStyle().FramePadding.y));
  const bool entered =
      ImGui::InputTextWithHint("##ask", ask_hint, &state.ask_text, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::PopStyleVar();
  ImGui::SameLine();
  ImGui::BeginDisabled(text_is_blank(state.ask_text));
  const bool clicked = ImGui::Button("Ask");
  ImGui::EndDisabled();
  if (clicked || entered) actions.ask = true;
}

float button_width(const char* label) {
  return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
}

// "About" at the right edge, the theme switch left of it.
void top_bar_actions(const AppState& state, PageActions& actions) {
  const char* theme_label = state.dark ? "\u2600 Light" : "\u263E Dark";
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  const float theme_x = right - button_width("About") - spacing - button_width(theme_label);
  ImGui::SameLine(std::max(theme_x, ImGui::GetCursorPosX()));
  if (ImGui::Button(theme_label)) actions.switch_theme = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch theme");
  ImGui::SameLine();
  if (ImGui::Button("About")) actions.about = true;
}

}  // namespace

void page_panels(AppState& state, const Palette& palette, PageActions& actions) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const float top_height = top_panel_height();
  {
    PanelFrame frame(palette.faint, palette.border, ImVec2(14.0f, 9.0f));
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, top_height));
    ImGui::Begin("##top-panel", nullptr, panel_flags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar);
    app_top_panel(state, palette.accent, actions);
    ImGui::End();
  }
  const float below = std::max(1.0f, viewport->WorkSize.y - top_height);
  float side_width = side_default_width;
  {
    PanelFrame frame(palette.faint, palette.border, ImVec2(12.0f, 12.0f));
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + top_height));
    ImGui::SetNextWindowSize(ImVec2(side_default_width, below), ImGuiCond_FirstUseEver);
    // In a narrow window the side panel gives way to the page, down to its
    // minimum width: at most a third of the window.
    const float side_most = std::clamp(viewport->WorkSize.x / 3.0f, side_min_width, side_max_width);
    ImGui::SetNextWindowSizeConstraints(ImVec2(side_min_width, below), ImVec2(side_most, below));
    ImGui::Begin("##side-panel", nullptr, panel_flags | ImGuiWindowFlags_NoScrollbar);
    side_width = ImGui::GetWindowWidth();
    app_search_box(state, palette, actions);
    ImGui::End();
  }
  {
    PanelFrame frame(palette.background, std::nullopt, ImVec2(20.0f, 14.0f));
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + side_width, viewport->WorkPos.y + top_height));
    ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, viewport->WorkSize.x - side_width), below));
    // The scrollbar's room is always kept, so the cards do not change width
    // when an answer makes the page long enough to scroll.
    ImGui::Begin("##central-panel", nullptr,
                 panel_flags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysVerticalScrollbar);
    app_central_panel(state, palette, actions);
    ImGui::End();
  }
}

void app_top_panel(AppState& state, Rgb accent, PageActions& actions) {
  brand_button(accent, actions);
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 10.0f);
  ask_box(state, actions);
  top_bar_actions(state, actions);
}

ColumnPlacement app_column_placement(float available) {
  const float width = std::min(available - 14.0f, 1180.0f);
  return {width, std::max((available - width) / 2, 0.0f)};
}

void app_central_panel(AppState& state, const Palette& palette, PageActions& actions) {
  if (state.scroll_to_top) {
    ImGui::SetScrollY(0.0f);
    state.scroll_to_top = false;
  }
  const ColumnPlacement column = app_column_placement(ImGui::GetContentRegionAvail().x);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + column.margin);
  ImGui::BeginGroup();
  app_capability_page(state, palette, std::max(1.0f, column.width), actions);
  ImGui::EndGroup();
}

}  // namespace desk
