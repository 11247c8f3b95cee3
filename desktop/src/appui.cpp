// Drawing helpers shared by the pages (see appui.h).
#include "appui.h"

#include <algorithm>
#include <numbers>

namespace desk {

// Draws the pages' shared pieces through ImGui's window draw list. FramedBlock splits that list
// into two channels and lays its contents in the upper one; end() then measures the contents,
// paints the frame in the lower channel and merges, so the frame lies behind text that was drawn
// first. The group, wrap position and item width opened here stay in force until end() undoes
// them.
FramedBlock::FramedBlock(float width, const Look& look)
    : start_(ImGui::GetCursorScreenPos()), width_(width), look_(look) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->ChannelsSplit(2);
  draw->ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(ImVec2(start_.x + look_.margin.x, start_.y + look_.margin.z));
  ImGui::BeginGroup();
  // Kept at 1 or more for blocks narrower than their margins; a 400-point card with margins of 16
  // leaves 368.
  const float inner = std::max(1.0f, width_ - look_.margin.x - look_.margin.y);
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
  ImGui::PushItemWidth(inner);
  // A zero-size item so that an empty block still has a group rectangle.
  ImGui::Dummy(ImVec2(inner, 0));
}

ScreenRect FramedBlock::end() {
  ImGui::PopItemWidth();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  // Keeps the destructor from ending the block a second time.
  open_ = false;
  // After EndGroup the last item is the whole group, so this is the lower edge of the contents.
  const ImVec2 content_max = ImGui::GetItemRectMax();
  const ScreenRect rect{start_, ImVec2(start_.x + width_, content_max.y + look_.margin.w)};
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->ChannelsSetCurrent(0);
  if (look_.fill) draw->AddRectFilled(rect.min, rect.max, look_.fill, look_.rounding);
  if (look_.stroke) draw->AddRect(rect.min, rect.max, look_.stroke, look_.rounding, 0, 1.0f);
  draw->ChannelsMerge();
  // Submits one item of the frame's full size, so that what follows is placed after the margins
  // and not just after the contents.
  ImGui::SetCursorScreenPos(rect.min);
  ImGui::Dummy(ImVec2(width_, rect.max.y - rect.min.y));
  return rect;
}

FramedBlock::~FramedBlock() {
  if (open_) end();
}

FramedBlock::Look card_look(const Palette& palette) {
  return {ImVec4(16, 16, 16, 16), 10.0f, rgb_u32(palette.card), rgb_u32(palette.border)};
}

void add_space(float amount) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + amount); }

bool app_link(std::string_view text, Rgb colour, float size) {
  app_text(FontFamily::Proportional, size, colour, text);
  if (!ImGui::IsItemHovered()) return false;
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, rgb_u32(colour), 1.0f);
  ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return ImGui::IsMouseClicked(ImGuiMouseButton_Left);
}

void app_spinner(float size, Rgb colour) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  const float thickness = std::max(2.0f, size / 9.0f);
  // The stroke is centred on the path, so the radius stays a whole thickness inside the box: size
  // 36 gives thickness 4 and radius 14, with the outer edge at 16 of 18.
  const float radius = size / 2 - thickness;
  const ImVec2 centre(at.x + size / 2, at.y + size / 2);
  const float start = static_cast<float>(ImGui::GetTime()) * 2.0f * std::numbers::pi_v<float>;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PathArcTo(centre, radius, start, start + 1.5f * std::numbers::pi_v<float>, 24);
  draw->PathStroke(rgb_u32(colour), 0, thickness);
}

void app_wrapped(FontFamily family, float size, Rgb colour, std::string_view text) {
  ScopedFont font(family, size);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(colour));
  // The length is passed because a string_view need not end in a zero byte, and the fixed format
  // keeps percent signs in the text literal.
  ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
  ImGui::PopStyleColor();
}

}  // namespace desk
