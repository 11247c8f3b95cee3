// The cards of a capability page, drawn by the page router from the state
// every frame: the readings of an asked question, the header and the form,
// the outcome, the explanation and the figures.
//
// Cards never change the page while they draw it. A click inside a card
// only records what the user asked for in `PageActions`, which the frame
// acts on once its windows are laid out (pages/actions.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/actions.h"
#include "pages/state.h"
#include "render/theme.h"

namespace desk {

// ---- header and form ----

void page_header_card(const CapabilityPage& page, const Palette& palette);
void page_form_card(CapabilityPage& page, const Palette& palette, const std::optional<std::string>& focus,
                    PageActions& actions);
// The editor row of the field at `position` of the form.
void page_input_editor(FormField& field, int position, const std::optional<std::string>& focus, PageActions& actions);
void page_compute_row(bool busy, const Palette& palette, PageActions& actions);

// Columns of input fields for an available width: floor(width / 330)
// limited to 1..3.
int page_form_columns(float width);
// The closed text of a choice editor: the value, or what an empty one means.
const char* page_choice_preview(const FormField& field);
// The worked example back in every field, and the target chosen when the
// form was built.
void page_reset_form(CapabilityForm& form);

// ---- outcome, explanation and figures ----

void page_outcome_card(const ComputeResult& result, const Palette& palette, PageActions& actions);
void page_value_box(const ValueRow& row, const Palette& palette, PageActions& actions);
// Copy records the value's every digit and unit for the clipboard.
void page_copy_button(const ValueRow& row, PageActions& actions);
void page_explanation_card(std::string_view explanation);
// The figures grid, or the notice that none is drawn, or nothing; returns
// which figures are on screen.
FigureMask page_figures_section(const CapabilityPage& page, const Palette& palette, float width);
// True when the figure's image is on screen.
bool page_figure_card(const ShownFigure& shown, const Palette& palette);
// The scale at which figures in a section `width` points wide show pixel
// for pixel on a screen of `pixels_per_point`, within figure_scale_least
// and figure_scale.
double page_figure_scale(float width, float pixels_per_point);
// Whether a shown figure is to be drawn again for the theme `dark` at
// `scale`: it has an image, drawn for the other theme, or less sharp than
// that scale (under 0.95 of it) or more than a quarter larger than needed.
bool page_figure_stale(const FigureImage& figure, double scale, bool dark);

// The heading of an outcome code.
std::string_view page_outcome_heading(std::string_view code);
// "0.50 ms", "42.3 ms", "251 ms": two, one or no decimals by size.
std::string page_elapsed_text(double ms);
// How many bytes of a value's text are shown: all of it up to 1500
// characters, else the first 1500 (which the page follows with " …").
size_t page_shown_length(std::string_view shown);
// What Copy puts on the clipboard: every digit, then the unit, of the value
// in the unit the question asked it in where it asked one.
std::string page_copy_text(const ValueRow& row);
// Columns of figure cards: 2 from a width of 900, else 1.
int page_figure_columns(float width);

// ---- question readings ----

// Each card records a capability chosen among its links in `chosen`, or a
// wording that works, to be asked instead, in `ask`.
void page_not_read_card(std::string_view ask_text, const AskFallback& fallback, const Palette& palette,
                        std::optional<CapabilityRef>& chosen, std::optional<std::string>& ask);
void page_reading_card(const CapabilityPage& page, const AskReply& reply, bool is_hit, std::string_view ask_text,
                       const Palette& palette, std::optional<CapabilityRef>& chosen, std::optional<std::string>& ask);
// What a question not answered lacked, in plain words and the form's labels:
// "Not in the question: the principal (the amount invested). 2 numbers of
// the question could not be placed in the form."; empty when it lacked
// neither an input nor a place for a number.
std::string page_not_given_line(const CapabilityForm& form, const std::vector<std::string>& needs, size_t unplaced);
// The documented question of a capability of the own model, which its
// reader reads (the self-test holds it to that); empty for another model.
std::string page_nearest_wording(const SearchRow& row);

// Whether a listed capability is the page's: same model and key.
bool page_is_row(const SearchRow& row, const CapabilityPage& page);
// Whether the state's reading belongs on this page: the page is the one the
// reading opened, and it is the reading's capability or an alternative.
bool page_shows_reading(const AppState& state, const CapabilityPage& page);
// "n = 5, r = 2 m": the values read from the question.
std::string page_read_values(const std::vector<AskInput>& inputs);

}  // namespace desk
