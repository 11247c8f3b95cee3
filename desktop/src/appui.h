// Small drawing helpers shared by the pages: framed blocks (cards and hit
// rows), links, and spaces with the layout rules of the pages.
#pragma once

#include <string_view>

#include <imgui.h>

#include "apptheme.h"

namespace desk {

struct ScreenRect {
  ImVec2 min;
  ImVec2 max;
};

// A framed block: its contents are laid out inside an inner margin and the
// frame is painted behind them when the block ends, so its height follows
// its contents in the same frame. Blocks do not nest.
class FramedBlock {
 public:
  struct Look {
    ImVec4 margin;  // left, right, top, bottom
    float rounding = 0;
    ImU32 fill = 0;    // 0: no fill
    ImU32 stroke = 0;  // 0: no stroke
  };
  FramedBlock(float width, const Look& look);
  // Ends the block (once); returns its whole rectangle.
  ScreenRect end();
  ~FramedBlock();

 private:
  ImVec2 start_;
  float width_;
  Look look_;
  bool open_ = true;
};

// A card of the central column: fill `card`, 1-point stroke `border`,
// inner margin 16, corner radius 10.
FramedBlock::Look card_look(const Palette& palette);
// After a card: 10 points of space.
inline constexpr float card_gap = 10.0f;

// Adds `amount` of vertical space on top of the item spacing.
void add_space(float amount);
// A text link in `colour` (the theme's accent), underlined while hovered;
// true when clicked with the primary button.
bool app_link(std::string_view text, Rgb colour, float size = text_body);
// The busy sign: an open ring `size` points tall turning once a second in
// `colour`, drawn from the toolkit's clock.
void app_spinner(float size, Rgb colour);
// A label in the given family, size and colour that wraps at the current
// wrap position.
void app_wrapped(FontFamily family, float size, Rgb colour, std::string_view text);

}  // namespace desk
