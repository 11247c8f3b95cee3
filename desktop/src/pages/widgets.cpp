// Drawing helpers shared by the pages (see widgets.h).
#include "pages/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <imgui_internal.h>

namespace desk {
namespace {

// A block paints its frame behind contents laid out before it, so it draws
// on two channels of the window's draw list. Nested blocks need splitters
// of their own; these are kept for the life of the thread so that a frame
// reuses their buffers instead of allocating new ones.
constexpr int max_block_depth = 4;
thread_local std::array<ImDrawListSplitter, max_block_depth> block_splitters;
// Number of blocks now open on this thread, which is also the splitter index the next block takes.
thread_local int block_depth = 0;

ImDrawListSplitter& splitter_at(int depth) { return block_splitters[static_cast<size_t>(depth)]; }

// Narrows the available width of the current window to end at `right`;
// returns the right edge it had.
float narrow_content(float right) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float kept = window->ContentRegionRect.Max.x;
  // Both rectangles are changed because the toolkit's widgets take their available width from one
  // or the other.
  window->ContentRegionRect.Max.x = right;
  window->WorkRect.Max.x = right;
  return kept;
}

void restore_content(float right) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->ContentRegionRect.Max.x = right;
  window->WorkRect.Max.x = right;
}

}  // namespace

// Everything opened here (channels, narrowed width, group, wrap position, item width) is undone by
// end(), so blocks must close in the reverse order of their opening.
FramedBlock::FramedBlock(float width, const Look& look)
    : start_(ImGui::GetCursorScreenPos()), width_(width), look_(look), depth_(block_depth) {
  IM_ASSERT(depth_ < max_block_depth);
  ++block_depth;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Contents go to channel 1 and the frame later to channel 0. Merging puts channel 0 first, so
  // the frame lies behind contents drawn before it.
  splitter_at(depth_).Split(draw, 2);
  splitter_at(depth_).SetCurrentChannel(draw, 1);
  // A 300-point card with side margins of 16 leaves 268. The floor of 1 keeps the width positive
  // when the margins use up the block.
  const float inner = std::max(1.0f, width_ - look_.margin.x - look_.margin.y);
  const float left = start_.x + look_.margin.x;
  ImGui::SetCursorScreenPos(ImVec2(left, start_.y + look_.margin.z));
  kept_right_ = narrow_content(left + inner);
  ImGui::BeginGroup();
  // Wrap positions are relative to the window, unlike the screen position set above, so the cursor
  // is read again in window terms.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
  ImGui::PushItemWidth(inner);
  // A zero-size item so that an empty block still has a group rectangle.
  ImGui::Dummy(ImVec2(inner, 0));
}

ScreenRect FramedBlock::end() {
  ImGui::PopItemWidth();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  restore_content(kept_right_);
  open_ = false;
  --block_depth;
  // The last item is the group just ended, so this is the lower corner of the contents. It must be
  // read before the Dummy below becomes the last item.
  const ImVec2 content_max = ImGui::GetItemRectMax();
  const ScreenRect rect{start_, ImVec2(start_.x + width_, content_max.y + look_.margin.w)};
  ImDrawList* draw = ImGui::GetWindowDrawList();
  splitter_at(depth_).SetCurrentChannel(draw, 0);
  if (look_.fill) draw->AddRectFilled(rect.min, rect.max, look_.fill, look_.rounding);
  if (look_.stroke) draw->AddRect(rect.min, rect.max, look_.stroke, look_.rounding, 0, 1.0f);
  splitter_at(depth_).Merge(draw);
  // Submits the whole rectangle as one item, so that the layout continues below the bottom margin
  // and not just below the contents.
  ImGui::SetCursorScreenPos(rect.min);
  ImGui::Dummy(ImVec2(width_, rect.max.y - rect.min.y));
  return rect;
}

FramedBlock::~FramedBlock() {
  // Covers a block whose caller never needed the rectangle; after an explicit end() nothing is
  // left to do.
  if (open_) end();
}

FramedBlock::Look card_look(const Palette& palette) {
  return {ImVec4(16, 16, 16, 16), 10.0f, rgb_u32(palette.card), rgb_u32(palette.border)};
}

ColumnRow::ColumnRow(float width, int columns) : start_(ImGui::GetCursorScreenPos()), width_(width), bottom_(start_.y) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float count = static_cast<float>(std::max(columns, 1));
  // Three columns share two gaps: a width of 320 with spacing 10 gives (320 - 20) / 3 = 100 each.
  // A column count below 1 is treated as 1.
  column_width_ = std::max(1.0f, (width - spacing * (count - 1)) / count);
}

void ColumnRow::cell(int index) {
  end_cell();
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // With columns of 100 and spacing 10, cells start at 0, 110 and 220 from the row's left edge,
  // all at the row's top.
  const float left = start_.x + static_cast<float>(index) * (column_width_ + spacing);
  ImGui::SetCursorScreenPos(ImVec2(left, start_.y));
  kept_right_ = narrow_content(left + column_width_);
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + column_width_);
  ImGui::PushItemWidth(column_width_);
  in_cell_ = true;
}

// Called before each new cell and by the destructor, so it does nothing when no cell is open. It
// gives back the window's width and keeps the lowest bottom edge reached so far.
void ColumnRow::end_cell() {
  if (!in_cell_) return;
  ImGui::PopItemWidth();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  restore_content(kept_right_);
  bottom_ = std::max(bottom_, ImGui::GetItemRectMax().y);
  in_cell_ = false;
}

ColumnRow::~ColumnRow() {
  end_cell();
  // The cursor stands below the last cell, which need not be the tallest, so it is moved to the
  // lowest bottom before the layout goes on.
  ImGui::SetCursorScreenPos(ImVec2(start_.x, bottom_));
  ImGui::Dummy(ImVec2(width_, 0));
}

int app_column_count(float width, float column_width) {
  const float n = std::floor(width / column_width);
  // Written as a negated comparison because a not-a-number quotient fails every comparison and so
  // lands here too.
  if (!(n >= 1)) return 1;
  // The limit is applied while still a float, so a huge or infinite quotient never reaches the
  // integer conversion. 700 / 300 gives 2, and 1500 / 300 gives 5, cut to 3.
  return static_cast<int>(std::min(n, 3.0f));
}

void add_space(float amount) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + amount); }

bool app_link(std::string_view text, Rgb colour, float size) {
  ScopedFont font(FontFamily::Proportional, size);
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The identity and the text size are taken from the begin and end pointers, since a string_view
  // need not end in a zero byte.
  const ImGuiID id = window->GetID(begin, end);
  const ImVec2 text_size = ImGui::CalcTextSize(begin, end);
  const ImVec2 min = window->DC.CursorPos;
  const ImRect box(min, ImVec2(min.x + text_size.x, min.y + text_size.y));
  // Space is reserved before the visibility test, so a link scrolled out of view still takes its
  // place in the layout; it just draws nothing and reports no click.
  ImGui::ItemSize(text_size);
  if (!ImGui::ItemAdd(box, id)) return false;
  bool hovered = false, held = false;
  const bool pressed = ImGui::ButtonBehavior(box, id, &hovered, &held);
  ImDrawList* draw = window->DrawList;
  draw->AddText(min, rgb_u32(colour), begin, end);
  if (hovered) {
    draw->AddLine(ImVec2(box.Min.x, box.Max.y), box.Max, rgb_u32(colour), 1.0f);
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  return pressed;
}

float app_text_width(FontFamily family, float size, std::string_view text) {
  ScopedFont font(family, size);
  return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

void app_flow(float next_width) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetCurrentWindow()->ContentRegionRect.Max.x;
  // If the last item ends at 200, the spacing is 8 and the next is 90 wide, it needs 298 and stays
  // on the line when the edge is at 300. Otherwise nothing is done and the next item starts a new
  // line.
  if (ImGui::GetItemRectMax().x + spacing + next_width <= right) ImGui::SameLine();
}

void app_spinner(float size, Rgb colour) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  const float thickness = std::max(2.0f, size / 9.0f);
  // The stroke is centred on the radius, so a full thickness is taken off to keep it inside the
  // box: size 36 gives thickness 4, radius 14 and an outer edge at 16 of 18.
  const float radius = size / 2 - thickness;
  const ImVec2 centre(at.x + size / 2, at.y + size / 2);
  const float start = static_cast<float>(ImGui::GetTime()) * 2.0f * std::numbers::pi_v<float>;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The arc spans three quarters of a circle, and the moving start angle turns the gap.
  draw->PathArcTo(centre, radius, start, start + 1.5f * std::numbers::pi_v<float>, 24);
  draw->PathStroke(rgb_u32(colour), 0, thickness);
}

void app_label(FontFamily family, float size, std::string_view text) {
  ScopedFont font(family, size);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void app_paragraph(std::string_view text) {
  // Unformatted, so that no length limit of the toolkit's format buffer
  // cuts a long text; it wraps at the block's edge, else the window's.
  const bool no_wrap_set = ImGui::GetCurrentWindow()->DC.TextWrapPos < 0.0f;
  // A negative position means that none is set, and 0 wraps at the window's edge. The pop below
  // depends on the same flag, so a position set by an enclosing block is left alone.
  if (no_wrap_set) ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  if (no_wrap_set) ImGui::PopTextWrapPos();
}

void app_wrapped(FontFamily family, float size, Rgb colour, std::string_view text) {
  ScopedFont font(family, size);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(colour));
  app_paragraph(text);
  ImGui::PopStyleColor();
}

void app_small(Rgb colour, std::string_view text) { app_wrapped(FontFamily::Proportional, text_small, colour, text); }

}  // namespace desk
