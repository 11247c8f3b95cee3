// The formula widgets inside a toolkit frame without a window: a formula
// that fits takes one line, a too-wide one is broken into several, an
// unsound tree falls back to its plain-text equation, and a condition shows
// its formula or its text.
#include <gtest/gtest.h>

#include <functional>

#include "render/theme.h"
#include "display/display_data.h"
#include "typesetter/formula_tree.h"

namespace desk {
namespace {

struct Drawn {
  float height = 0;  // of the space the widget took in the page
  int vertices = 0;  // painted by it
};

class Widgets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ImGui::GetCurrentContext()) return;
    app_create_headless_context(2400, 800);
  }

  // Runs `draw` in one frame inside a window whose content is `width` wide.
  static Drawn in_frame(float width, const std::function<void()>& draw) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width + 2 * ImGui::GetStyle().WindowPadding.x, 800));
    ImGui::Begin("formula", nullptr, ImGuiWindowFlags_NoDecoration);
    const float top = ImGui::GetCursorPosY();
    const int before = ImGui::GetWindowDrawList()->VtxBuffer.Size;
    draw();
    Drawn drawn{ImGui::GetCursorPosY() - top, ImGui::GetWindowDrawList()->VtxBuffer.Size - before};
    ImGui::End();
    ImGui::EndFrame();
    return drawn;
  }
};

CapData cap_with(const char* math) {
  CapData cap;
  cap.name = "test";
  cap.eq = {{"x", 0}, {"2", 1}, {" + 1 = y", 0}};
  auto tree = qo::json_parse(math);
  EXPECT_TRUE(tree.has_value());
  cap.math = *tree;
  return cap;
}

const char* wide_formula =
    R"~(["g", [["i","a"],["o","="],["n","1"],["o","+"],["n","2"],["o","+"],["n","3"],["s",1.0],)~"
    R"~(["i","b"],["o","="],["n","4"],["o","+"],["n","5"],["o","+"],["n","6"],["s",1.0],)~"
    R"~(["i","c"],["o","="],["n","7"],["o","+"],["n","8"],["o","+"],["n","9"]]])~";

TEST_F(Widgets, AWideFormulaBreaksAtItsSpaces) {
  const CapData cap = cap_with(wide_formula);
  const Palette& palette = palette_for(false);
  Drawn wide = in_frame(2000, [&] { typeset_formula_widget(cap, palette); });
  Drawn narrow = in_frame(200, [&] { typeset_formula_widget(cap, palette); });
  EXPECT_GT(wide.vertices, 0);
  EXPECT_GT(narrow.vertices, 0);
  EXPECT_GT(narrow.height, 2 * wide.height);
}

TEST_F(Widgets, AnUnsoundTreeShowsThePlainEquationWrapped) {
  CapData cap = cap_with(R"~(["g", [["i", 1]]])~");
  Drawn one_line = in_frame(400, [&] { typeset_formula_widget(cap, palette_for(true)); });
  EXPECT_GT(one_line.vertices, 0);
  cap.eq.push_back({" where every word of this long plain equation must find a place on some line", 0});
  Drawn wrapped = in_frame(200, [&] { typeset_formula_widget(cap, palette_for(true)); });
  EXPECT_GE(wrapped.height, one_line.height + 3 * 20.0f);
}

TEST_F(Widgets, AConditionShowsItsFormulaOrItsText) {
  auto formula = qo::json_parse(R"~(["g", [["i","a"],["o","≠"],["n","0"]]])~");
  ASSERT_TRUE(formula.has_value());
  const qo::Json text = qo::Json::string("a != 0");
  Drawn typeset = in_frame(400, [&] { typeset_condition_widget(IM_COL32_WHITE, IM_COL32_BLACK, &*formula, text); });
  Drawn plain = in_frame(400, [&] { typeset_condition_widget(IM_COL32_WHITE, IM_COL32_BLACK, nullptr, text); });
  EXPECT_GT(typeset.vertices, 0);
  EXPECT_GT(plain.vertices, 0);
}

TEST_F(Widgets, EveryShippedFormulaPaints) {
  const Palette& palette = palette_for(false);
  for (const auto& [key, cap] : catalog_model_data(0).caps) {
    Drawn drawn = in_frame(600, [&] { typeset_formula_widget(cap, palette); });
    EXPECT_GT(drawn.vertices, 0) << key;
  }
}

}  // namespace
}  // namespace desk
