// Small drawing helpers shared by the pages: framed blocks (cards, hit rows,
// value and formula boxes), rows of equal columns, links, flowing rows, and
// spaces with the layout rules of the pages.
#pragma once

#include <string_view>

#include <imgui.h>

#include "render/theme.h"

namespace desk {

struct ScreenRect {
  ImVec2 min;
  ImVec2 max;
};

// A framed block: its contents are laid out inside an inner margin and the
// frame is painted behind them when the block ends, so its height follows
// its contents in the same frame. Inside the block the available width is
// the inner width. Blocks nest (a value box inside a card).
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
  FramedBlock(const FramedBlock&) = delete;
  FramedBlock& operator=(const FramedBlock&) = delete;

 private:
  ImVec2 start_;
  float width_;
  Look look_;
  float kept_right_ = 0;
  int depth_ = 0;
  bool open_ = true;
};

// A card of the central column: fill `card`, 1-point stroke `border`,
// inner margin 16, corner radius 10.
FramedBlock::Look card_look(const Palette& palette);
// After a card: 10 points of space.
inline constexpr float card_gap = 10.0f;

// One row of equal columns across `width`: each cell is laid out at its
// column's place, with the column's width as its available width, and the
// row ends below its tallest cell.
class ColumnRow {
 public:
  ColumnRow(float width, int columns);
  ~ColumnRow();
  ColumnRow(const ColumnRow&) = delete;
  ColumnRow& operator=(const ColumnRow&) = delete;
  float column_width() const { return column_width_; }
  // Starts the cell of column `index` (0 first), ending the previous cell.
  void cell(int index);

 private:
  void end_cell();
  ImVec2 start_;
  float width_;
  float column_width_;
  float bottom_;
  float kept_right_ = 0;
  bool in_cell_ = false;
};

// Columns for an available width: floor(width / column_width) limited to
// 1..3 (1 also for a negative or not-a-number quotient).
int app_column_count(float width, float column_width);

// Adds `amount` of vertical space on top of the item spacing.
void add_space(float amount);
// A text link in `colour` (the theme's accent), underlined while hovered;
// true when clicked. Its identity is its text in the current ID scope.
bool app_link(std::string_view text, Rgb colour, float size = text_body);
// The width of `text` in `family` at `size`.
float app_text_width(FontFamily family, float size, std::string_view text);
// In a row that wraps: keeps the next item, `next_width` wide, on the line
// of the previous one when it fits there.
void app_flow(float next_width);
// The busy sign: an open ring `size` points tall turning once a second in
// `colour`, drawn from the toolkit's clock.
void app_spinner(float size, Rgb colour);
// A label in the given family and size, in the toolkit's text colour.
void app_label(FontFamily family, float size, std::string_view text);
// A text in the current font and colour that wraps at the current wrap
// position, or at the window's edge when none is set.
void app_paragraph(std::string_view text);
// A wrapped text in the Small style, in `colour`.
void app_small(Rgb colour, std::string_view text);
// A label in the given family, size and colour that wraps at the current
// wrap position.
void app_wrapped(FontFamily family, float size, Rgb colour, std::string_view text);

}  // namespace desk
