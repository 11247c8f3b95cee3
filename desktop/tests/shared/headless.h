// A toolkit context with the program's fonts, a display size and the Enter
// key mapped, but no window: whole frames of the window are laid out and
// their state checked, or frames of the panels alone, whose recorded
// actions nothing acts on. Keys and characters are fed in before a frame;
// widgets are clicked by activating their identity.
#pragma once

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "app/frame.h"
#include "pages/frame.h"
#include "render/theme.h"

namespace desk {

class HeadlessFrame : public ::testing::Test {
 protected:
  static constexpr int enter_key = 13;

  void SetUp() override {
    context_ = app_create_headless_context(1320, 860);
    ImGui::GetIO().KeyMap[ImGuiKey_Enter] = enter_key;
    app_apply_theme(true);
    ctx_.imgui = context_;
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  // One whole frame; the number of vertices drawn.
  int frame(AppState& state, FrameKeys keys = {}) {
    ImGui::NewFrame();
    app_update(state, ctx_, keys);
    ImGui::Render();
    return ImGui::GetDrawData()->TotalVtxCount;
  }

  // A frame in which Enter goes down, then one in which it is released.
  void press_enter(AppState& state) {
    ImGui::GetIO().KeysDown[enter_key] = true;
    frame(state, FrameKeys{false, false, 1});
    ImGui::GetIO().KeysDown[enter_key] = false;
    frame(state);
  }

  // One frame of the panels alone: what the user asked for in it, which
  // nothing acts on.
  PageActions panels(AppState& state) {
    ImGui::NewFrame();
    PageActions actions;
    page_panels(state, palette_for(state.dark), actions);
    ImGui::Render();
    return actions;
  }

  // Clicks a widget of the panels in the next frame of the panels alone.
  PageActions click_in_panels(AppState& state, ImGuiID id) {
    ImGui::ActivateItem(id);
    return panels(state);
  }

  // The identity of a widget of a window: its ID scopes (texts or
  // numbers), then its label.
  using Scope = std::variant<std::string_view, int>;
  static ImGuiID central_id(std::initializer_list<Scope> path) { return widget_id("##central-panel", path); }
  static ImGuiID widget_id(const char* window_name, std::initializer_list<Scope> path) {
    ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    EXPECT_NE(window, nullptr) << window_name;
    ImGuiID id = window ? window->ID : 0;
    for (const Scope& scope : path) {
      if (const auto* text = std::get_if<std::string_view>(&scope))
        id = ImHashStr(text->data(), text->size(), id);
      else
        id = ImHashData(&std::get<int>(scope), sizeof(int), id);
    }
    return id;
  }

  // The same in the side panel's scrolled list, a child window.
  static ImGuiID side_list_id(std::initializer_list<Scope> path) {
    constexpr const char* prefix = "##side-panel/##side-scroll";
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
      if (std::strncmp(window->Name, prefix, std::strlen(prefix)) == 0) return widget_id(window->Name, path);
    ADD_FAILURE() << "no side list";
    return 0;
  }

  // Clicks a widget in the next frame, as keyboard navigation would.
  void click(AppState& state, ImGuiID id) {
    ImGui::ActivateItem(id);
    frame(state);
  }

  ImGuiContext* context_ = nullptr;
  UiContext ctx_;
};

}  // namespace desk
