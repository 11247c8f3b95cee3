// The outcome, explanation and figures of a capability page (see
// page.h): what the last accepted computation produced, drawn every
// frame from the page's result and textures. Nothing here starts work or
// changes the page; Copy only records the text for the clipboard.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <span>

#include <imgui_internal.h>

#include "pages/page.h"
#include "pages/widgets.h"

namespace desk {
namespace {

constexpr size_t shown_characters = 1500;
constexpr std::string_view cut_mark = " \u2026";
constexpr float figure_grid_two_columns = 900.0f;
// The figure documents' own width, and the most a figure is shown at: 1.6
// times it.
constexpr float figure_width = 520.0f;
constexpr float figure_most_shown = 1.6f;
constexpr float figure_height = 340.0f;
// A card's inner margins, left and right.
constexpr float figure_card_margins = 32.0f;

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// ---- one text of several runs ----

struct TextRun {
  FontFamily family;
  float size;
  Rgb colour;
  std::string_view text;
};

// A place in a list of runs: the run and the byte within it.
struct RunPlace {
  size_t run = 0;
  size_t offset = 0;
};

struct RunFont {
  ImFont* font;
  float scale;
};

RunFont run_font(const TextRun& run) {
  ImFont* font = app_font(run.family, run.size);
  return {font, font ? run.size / font->FontSize : 1.0f};
}

size_t skip_blanks(std::string_view text, size_t offset) {
  while (offset < text.size() && text[offset] == ' ') ++offset;
  return offset;
}

// Lays out one line from `from` within `width`, calling
// `piece(run, font, text, x, text width)` for every piece of a run on it;
// returns where the next line starts. A line takes at least one character,
// however narrow.
template <class Piece>
RunPlace layout_line(std::span<const TextRun> runs, RunPlace from, float width, Piece&& piece) {
  float x = 0;
  RunPlace at = from;
  while (at.run < runs.size()) {
    const TextRun& run = runs[at.run];
    const RunFont face = run_font(run);
    const char* begin = run.text.data() + at.offset;
    const char* end = run.text.data() + run.text.size();
    if (!face.font || begin == end) {
      at = {at.run + 1, 0};
      continue;
    }
    const char* stop = face.font->CalcWordWrapPositionA(face.scale, begin, end, std::max(width - x, 0.0f));
    if (stop == begin) {
      if (x > 0) return at;
      do ++stop;
      while (stop < end && is_continuation_byte(*stop));
    }
    const float advance = face.font->CalcTextSizeA(run.size, FLT_MAX, 0.0f, begin, stop).x;
    piece(run, face, std::string_view(begin, static_cast<size_t>(stop - begin)), x, advance);
    x += advance;
    if (stop < end) return {at.run, skip_blanks(run.text, static_cast<size_t>(stop - run.text.data()))};
    at = {at.run + 1, 0};
  }
  return at;
}

bool at_end(std::span<const TextRun> runs, RunPlace place) { return place.run >= runs.size(); }

// The runs as one wrapped text item, the pieces of a line on one baseline;
// true while the item is hovered.
bool run_text(std::span<const TextRun> runs, float wrap_width) {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  float y = 0, widest = 0;
  for (RunPlace line; !at_end(runs, line);) {
    float ascent = 0, descent = 0, right = 0;
    const RunPlace next =
        layout_line(runs, line, wrap_width, [&](const TextRun&, RunFont face, std::string_view, float x, float w) {
          ascent = std::max(ascent, face.font->Ascent * face.scale);
          descent = std::max(descent, -face.font->Descent * face.scale);
          right = x + w;
        });
    layout_line(runs, line, wrap_width, [&](const TextRun& run, RunFont face, std::string_view text, float x, float) {
      const ImVec2 at(origin.x + x, origin.y + y + ascent - face.font->Ascent * face.scale);
      draw->AddText(face.font, run.size, at, rgb_u32(run.colour), text.data(), text.data() + text.size());
    });
    y += ascent + descent;
    widest = std::max(widest, right);
    line = next;
  }
  ImGui::Dummy(ImVec2(std::max(widest, 1.0f), std::max(y, 1.0f)));
  return ImGui::IsItemHovered();
}

// Every digit of a value, wrapped: a long value must neither run off the
// screen nor be cut by the toolkit's format buffer.
void exact_tooltip(std::string_view exact) {
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 40.0f);
  ImGui::TextUnformatted(exact.data(), exact.data() + exact.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

// ---- outcome ----

// What a value box shows first: the value in the unit the question asked it
// in where there is one, else the value as it was computed.
struct FirstShown {
  std::string_view shown;
  std::string_view exact;
  std::string_view unit;
};

FirstShown first_shown(const ValueRow& row) {
  if (const std::optional<ValueInUnit>& asked = row.in_unit_asked) return {asked->shown, asked->exact, asked->unit};
  return {row.shown, row.exact, row.unit};
}

void value_boxes(const ComputeResult& result, const Palette& palette, PageActions& actions) {
  const FramedBlock::Look look{ImVec4(12, 12, 8, 8), 8.0f, rgb_u32(palette.well), 0};
  for (size_t i = 0; i < result.rows.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    {
      FramedBlock box(ImGui::GetContentRegionAvail().x, look);
      page_value_box(result.rows[i], palette, actions);
    }
    ImGui::PopID();
    add_space(2.0f);
  }
}

void assumptions_line(const std::vector<std::string>& assumptions, Rgb muted) {
  std::string line = "Assumes: ";
  for (size_t i = 0; i < assumptions.size(); ++i) {
    if (i > 0) line += "; ";
    line += assumptions[i];
  }
  app_small(muted, line);
}

void elapsed_line(double ms, Rgb muted) {
  const std::string elapsed = page_elapsed_text(ms);
  ScopedFont small(FontFamily::Proportional, text_small);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(muted));
  ImGui::TextWrapped("Computed in %s on this computer.", elapsed.c_str());
  ImGui::PopStyleColor();
}

// Places a figure of w × h in its own units, centred in the available
// width and shown at most 1.6 times that size; returns its size on the page.
ImVec2 figure_place(float w, float h) {
  const float avail = ImGui::GetContentRegionAvail().x;
  const float d = std::min(avail, figure_most_shown * w);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((avail - d) / 2, 0.0f));
  return ImVec2(d, d * h / w);
}

}  // namespace

std::string_view page_outcome_heading(std::string_view code) {
  struct Heading {
    std::string_view code, heading;
  };
  static constexpr Heading headings[] = {
      {"SOLVED", "Answer"},
      {"NO_SOLUTION", "No admissible answer"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"AMBIGUOUS", "More than one reading"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
  };
  for (const Heading& h : headings)
    if (h.code == code) return h.heading;
  return "Not computed";
}

std::string page_elapsed_text(double ms) {
  char text[64];
  const int decimals = ms < 1 ? 2 : ms < 100 ? 1 : 0;
  std::snprintf(text, sizeof text, "%.*f ms", decimals, ms);
  return text;
}

size_t page_shown_length(std::string_view shown) {
  size_t characters = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (is_continuation_byte(shown[i])) continue;
    if (characters == shown_characters) return i;
    ++characters;
  }
  return shown.size();
}

std::string page_copy_text(const ValueRow& row) {
  const FirstShown first = first_shown(row);
  std::string text(first.exact);
  if (first.unit.empty()) return text;
  text += ' ';
  text += first.unit;
  return text;
}

int page_figure_columns(float width) { return width >= figure_grid_two_columns ? 2 : 1; }

void page_outcome_card(const ComputeResult& result, const Palette& palette, PageActions& actions) {
  app_text(FontFamily::Bold, 17.0f, result.solved ? palette.good : palette.alert, page_outcome_heading(result.outcome));
  if (!result.solved) {
    app_paragraph(result.message);
    return;
  }
  value_boxes(result, palette, actions);
  if (!result.headline.empty()) app_small(palette.muted, result.headline);
  if (!result.assumptions.empty()) assumptions_line(result.assumptions, palette.muted);
  elapsed_line(result.elapsed_ms, palette.muted);
}

void page_value_box(const ValueRow& row, const Palette& palette, PageActions& actions) {
  const float avail = ImGui::GetContentRegionAvail().x;
  const float row_left = ImGui::GetCursorPosX();
  const FirstShown first = first_shown(row);
  const size_t length = page_shown_length(first.shown);
  // The value as computed, in its kind's unit, stands beside the asked one:
  // "E = 0.016 kJ (16 J)".
  const bool beside = row.in_unit_asked.has_value();
  const std::string_view none;
  const TextRun runs[] = {
      {FontFamily::Monospace, 17.0f, palette.accent, row.name},
      {FontFamily::Monospace, 17.0f, palette.muted, " = "},
      {FontFamily::Bold, 19.0f, palette.text, first.shown.substr(0, length)},
      {FontFamily::Bold, 19.0f, palette.text, length < first.shown.size() ? cut_mark : none},
      {FontFamily::Proportional, 16.0f, palette.text, first.unit.empty() ? none : " "},
      {FontFamily::Proportional, 16.0f, palette.text, first.unit},
      {FontFamily::Proportional, 16.0f, palette.muted, beside ? " (" : none},
      {FontFamily::Proportional, 16.0f, palette.muted, beside ? std::string_view(row.shown) : none},
      {FontFamily::Proportional, 16.0f, palette.muted, beside && !row.unit.empty() ? " " : none},
      {FontFamily::Proportional, 16.0f, palette.muted, beside ? std::string_view(row.unit) : none},
      {FontFamily::Proportional, 16.0f, palette.muted, beside ? ")" : none},
  };
  if (run_text(runs, std::max(avail - 60.0f, 1.0f))) exact_tooltip(first.exact);
  ImGui::SameLine();
  {
    ScopedFont body(FontFamily::Proportional, text_body);
    const float button = ImGui::CalcTextSize("Copy").x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), row_left + avail - button));
    page_copy_button(row, actions);
  }
  if (!row.label.empty()) app_small(palette.muted, row.label);
}

void page_copy_button(const ValueRow& row, PageActions& actions) {
  if (ImGui::SmallButton("Copy")) actions.copy = page_copy_text(row);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy every digit");
}

void page_explanation_card(std::string_view explanation) {
  app_label(FontFamily::Bold, 17.0f, "What this means");
  app_paragraph(explanation);
}

FigureMask page_figures_section(const CapabilityPage& page, const Palette& palette, float width) {
  FigureMask on_screen = 0;
  if (page.textures.empty()) {
    if (page.result && page.result->solved && !page.busy)
      app_small(palette.muted, "No figure is drawn for these inputs.");
    return on_screen;
  }
  app_section_heading(palette.muted, "Figures for these inputs");
  const int columns = page_figure_columns(width);
  for (size_t first = 0; first < page.textures.size(); first += static_cast<size_t>(columns)) {
    {
      ColumnRow row(width, columns);
      for (int i = 0; i < columns && first + static_cast<size_t>(i) < page.textures.size(); ++i) {
        row.cell(i);
        ImGui::PushID(static_cast<int>(first) + i);
        FramedBlock card(row.column_width(), card_look(palette));
        const size_t index = first + static_cast<size_t>(i);
        if (page_figure_card(page.textures[index], palette) && index < 32) on_screen |= FigureMask{1} << index;
        card.end();
        ImGui::PopID();
      }
    }
    add_space(8.0f);
  }
  return on_screen;
}

bool page_figure_card(const ShownFigure& shown, const Palette& palette) {
  const FigureImage& figure = shown.figure;
  app_label(FontFamily::Bold, 15.0f, figure.title);
  bool on_screen = false;
  if (!figure.image && figure.scale == 0) {
    // Not drawn yet: its place, as large as the figure will be.
    const ImVec2 size = figure_place(figure_width, figure_height);
    on_screen = ImGui::IsRectVisible(size);
    ImGui::Dummy(size);
  } else if (shown.texture.id() == 0 || !figure.image || figure.image->width == 0) {
    ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(palette.alert));
    ImGui::TextWrapped("This figure could not be drawn.");
    ImGui::PopStyleColor();
  } else {
    // The figure's own size, whatever the scale it was drawn at.
    const double drawn_scale = figure.scale > 0 ? figure.scale : figure_scale;
    const ImVec2 size = figure_place(static_cast<float>(figure.image->width / drawn_scale),
                                     static_cast<float>(figure.image->height / drawn_scale));
    on_screen = ImGui::IsRectVisible(size);
    const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(shown.texture.id()));
    ImGui::Image(texture, size);
  }
  if (!figure.caption.empty()) app_small(palette.muted, figure.caption);
  return on_screen;
}

double page_figure_scale(float width, float pixels_per_point) {
  const int columns = page_figure_columns(width);
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float column = (width - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  const float shown = std::min(column - figure_card_margins, figure_most_shown * figure_width);
  const double scale = static_cast<double>(shown * pixels_per_point / figure_width);
  if (!(scale >= figure_scale_least)) return figure_scale_least;
  return std::min(scale, figure_scale);
}

bool page_figure_stale(const FigureImage& figure, double scale, bool dark) {
  if (!figure.image) return figure.scale == 0;
  return figure.dark != dark || figure.scale < 0.95 * scale || figure.scale > 1.25 * scale;
}

}  // namespace desk
