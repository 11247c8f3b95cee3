// The header and form cards of a capability page (see page.h): what the
// capability is, with its typeset formula and conditions, and the inputs
// with the buttons that compute them. Editors change only the texts of the
// form; nothing is checked or converted while the user types, the
// computation reads the texts as they are.
#include <algorithm>
#include <array>

#include "pages/page.h"
#include "pages/widgets.h"
#include "display/display_data.h"
#include "imgui_stdlib.h"
#include "typesetter/formula_tree.h"

namespace desk {
namespace {

constexpr float field_column_width = 330.0f;
// Taken off the value editor's width when a unit box follows: 84 for the box itself and 12 left
// for the gap that SameLine puts between them. Change it together with unit_box_width.
constexpr float unit_box_space = 96.0f;
constexpr float unit_box_width = 84.0f;
constexpr float least_editor_width = 60.0f;
constexpr float find_combo_width = 460.0f;
constexpr std::array<const char*, 2> boolean_choices = {"true", "false"};
constexpr const char* choose_text = "\u2014 choose \u2014";
constexpr const char* default_text = "\u2014 default \u2014";

// ---- header ----

// The i-th condition's formula, when the display data has a sound one.
const FormulaNode* condition_formula(const CapData& cap, size_t i) {
  // cond_math may be shorter than conditions; a condition past its end simply has no formula.
  if (i >= cap.cond_math.size()) return nullptr;
  const std::optional<qo::Json>& formula = cap.cond_math[i];
  // typeset_validate returns the fault it found, so a value here means an unsound tree. An absent
  // formula, a JSON null and an unsound tree all give nullptr, and the tree has to pass here
  // because layout assumes a validated one.
  if (!formula || formula->is_null() || typeset_validate(*formula)) return nullptr;
  // Points into `cap`, so it holds only while that record lives and its cond_math is unchanged.
  return &*formula;
}

void formula_box(const CapData& cap, const Palette& palette) {
  const FramedBlock::Look look{ImVec4(14, 14, 10, 10), 8.0f, rgb_u32(palette.well), rgb_u32(palette.border)};
  FramedBlock box(ImGui::GetContentRegionAvail().x, look);
  typeset_formula_widget(cap, palette);
}

void conditions_list(const CapData& cap, const Palette& palette) {
  app_section_heading(palette.muted, "Holds when");
  for (size_t i = 0; i < cap.conditions.size(); ++i) {
    // The index keeps the ImGui ids of two conditions apart even when their content is equal.
    ImGui::PushID(static_cast<int>(i));
    typeset_condition_widget(rgb_u32(palette.text), rgb_u32(palette.accent), condition_formula(cap, i),
                             cap.conditions[i]);
    ImGui::PopID();
  }
}

// The page's key, what --open takes to start on this page, at the right end
// of the heading's row (below it when the row has no room left).
void key_line(const CapabilityPage& page, const Palette& palette) {
  // Measured before drawing because the start position depends on it: with the right edge at 900
  // and a key 120 wide, the text starts at 780, provided the heading ends at or before that.
  const float width = app_text_width(FontFamily::Proportional, text_small, page.open_key);
  const float right = ImGui::GetContentRegionMax().x;
  ImGui::SameLine();
  // SameLine has already moved the cursor behind the heading, so this tests the room left on that
  // row. NewLine undoes the move when the key does not fit.
  if (ImGui::GetCursorPosX() + width <= right)
    ImGui::SetCursorPosX(right - width);
  else
    ImGui::NewLine();
  app_text(FontFamily::Proportional, text_small, palette.muted, page.open_key);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Open this page at start with --open %s", page.open_key.c_str());
}

// ---- form ----

const FormField* field_named(const CapabilityForm& form, std::string_view name) {
  // The first field of that name wins. The pointer refers into form.fields and must not be kept
  // across a change of that vector.
  auto found = std::ranges::find(form.fields, name, &FormField::name);
  return found == form.fields.end() ? nullptr : &*found;
}

// A form without a target matches no field, because an empty optional never equals a name; the
// grid then shows every field.
bool is_target(const CapabilityForm& form, const FormField& field) { return form.target == field.name; }

// The Find row of a relation: which quantity to compute. Choosing one only
// changes the form; the user presses Compute when ready.
void find_row(CapabilityPage& page) {
  CapabilityForm& form = page.form;
  {
    // The block ends the bold font before the combo box, which is drawn in the surrounding font.
    ScopedFont bold(FontFamily::Bold, text_body);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Find");
  }
  ImGui::SameLine();
  ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8.0f, find_combo_width));
  // A target that names no field still shows as its bare text in the preview; no target gives an
  // empty preview.
  const FormField* chosen = form.target ? field_named(form, *form.target) : nullptr;
  const std::string preview = chosen ? chosen->name + " \u2014 " + chosen->meaning : form.target.value_or("");
  // Scoping by the page's key gives each capability's Find box its own id, so an open list does
  // not carry over to another page.
  ImGui::PushID(page.key.c_str());
  if (ImGui::BeginCombo("##find", preview.c_str())) {
    for (size_t i = 0; i < form.fields.size(); ++i) {
      const FormField& field = form.fields[i];
      const bool selected = is_target(form, field);
      ImGui::PushID(static_cast<int>(i));
      const std::string row = field.name + " \u2014 " + field.meaning;
      // Takes effect within the same frame: page_form_card draws the grid after this row, so the
      // new target's field disappears and the former target's field returns with the texts it had.
      if (ImGui::Selectable(row.c_str(), selected) && !selected) form.target = field.name;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

void field_caption(const FormField& field, const Palette& palette) {
  app_text(FontFamily::Monospace, text_mono, palette.accent, field.name);
  const std::string_view optional = field_optional_mark(field);
  const float width = app_text_width(FontFamily::Proportional, text_small, field.meaning) +
                      app_text_width(FontFamily::Proportional, text_small, optional);
  // The width asked for is capped at the room available: a caption of 500 in a space of 300 asks
  // for 300, and TextWrapped breaks it over several lines.
  app_flow(std::min(width, ImGui::GetContentRegionAvail().x));
  ScopedFont small(FontFamily::Proportional, text_small);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(palette.muted));
  // The mark is a string_view, which need not end in a zero byte, so its length is passed along.
  // Going through "%s" also keeps a percent sign in the meaning from being read as a format.
  ImGui::TextWrapped("%s%.*s", field.meaning.c_str(), static_cast<int>(optional.size()), optional.data());
  ImGui::PopStyleColor();
}

// The shown fields (all but the target) in rows of `columns`.
void field_grid(CapabilityPage& page, const Palette& palette, const std::optional<std::string>& focus,
                PageActions& actions) {
  const float width = ImGui::GetContentRegionAvail().x;
  const int columns = page_form_columns(width);
  // Opened only when a field needs a cell, so a form with nothing to show leaves no empty row.
  // With two columns and fields A, B, C, D where B is the target, A and C fill the first row and D
  // opens a second, which is closed after the loop.
  std::optional<ColumnRow> row;
  int column = 0;
  for (size_t i = 0; i < page.form.fields.size(); ++i) {
    FormField& field = page.form.fields[i];
    // The target uses up no cell, but `i` still counts it: each editor's id follows the field's
    // place in the form and stays the same when the target changes.
    if (is_target(page.form, field)) continue;
    if (!row) row.emplace(width, columns);
    row->cell(column);
    field_caption(field, palette);
    page_input_editor(field, static_cast<int>(i), focus, actions);
    if (++column < columns) continue;
    row.reset();
    add_space(4.0f);
    column = 0;
  }
  if (!row) return;
  row.reset();
  add_space(4.0f);
}

bool enter_pressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

// Enter in a text box computes: the box gives up the focus as it takes the
// key, in the same frame.
void compute_on_enter(PageActions& actions) {
  // IsItemDeactivated asks about the last item drawn, so this must be called directly after the
  // text box. The key test tells Enter from leaving the box by Tab or a click.
  if (ImGui::IsItemDeactivated() && enter_pressed()) actions.compute = true;
}

// The two overloads let choice_editor run over both the fixed boolean texts and a field's own list
// of strings.
const char* choice_text(const char* choice) { return choice; }
const char* choice_text(const std::string& choice) { return choice.c_str(); }

// A combo box over the choices; an optional field can go back to its
// default (the empty value).
template <class Choices>
void choice_editor(FormField& field, const Choices& choices, float width) {
  ImGui::SetNextItemWidth(width);
  // The popup is a window of its own: the scope of the field's name must
  // close only after it, back in the page's window.
  ImGui::PushID(field.name.c_str());
  if (ImGui::BeginCombo("##choice", page_choice_preview(field))) {
    // A required field gets no such row, since the test stops before Selectable draws it.
    if (!field.required && ImGui::Selectable(default_text, field.value.empty())) field.value.clear();
    for (size_t i = 0; i < std::size(choices); ++i) {
      const char* choice = choice_text(choices[i]);
      ImGui::PushID(static_cast<int>(i));
      // Compares the text, not the pointer. A value that is not among the choices highlights no
      // row but still shows in the preview.
      if (ImGui::Selectable(choice, field.value == choice)) field.value = choice;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

const char* text_hint(const FormField& field) {
  // The format examples come before the test for required, so an optional vector or matrix shows
  // its format rather than the note about the default. A null result means a box without a hint.
  if (field.input_type == "vector") return "e.g. 1, 2, 3";
  if (field.input_type == "matrix") return "e.g. [[1, 2], [3, 4]]";
  return field.required ? nullptr : "leave empty for the default";
}

// A single-line monospace text box.
class TextBoxLook {
 public:
  // The font is pushed first and the padding second. On destruction the body pops the padding
  // before the member releases the font, which undoes them in reverse order.
  TextBoxLook() : font_(FontFamily::Monospace, text_mono) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, 4.0f));
  }
  ~TextBoxLook() { ImGui::PopStyleVar(); }
  // A copy would pop the style variable a second time for a single push.
  TextBoxLook(const TextBoxLook&) = delete;
  TextBoxLook& operator=(const TextBoxLook&) = delete;

 private:
  ScopedFont font_;
};

void value_box(FormField& field, float width, bool take_focus, PageActions& actions) {
  TextBoxLook look;
  ImGui::SetNextItemWidth(width);
  // Applies to the next item submitted, so it has to come before the input box.
  if (take_focus) ImGui::SetKeyboardFocusHere();
  const char* hint = text_hint(field);
  if (hint)
    ImGui::InputTextWithHint("##value", hint, &field.value);
  else
    ImGui::InputText("##value", &field.value);
  compute_on_enter(actions);
}

void unit_box(FormField& field, PageActions& actions) {
  TextBoxLook look;
  ImGui::SetNextItemWidth(unit_box_width);
  ImGui::InputText("##unit", &field.unit);
  compute_on_enter(actions);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Unit (any unit of the same kind, e.g. %s)", field.kind_unit.c_str());
}

// A button at least `least` large.
bool sized_button(const char* label, ImVec2 least) {
  // Measured in the current font, so a caller pushes its font first. The `true` leaves out any
  // part of the label after "##". With padding 8, a text 40 wide gives 56 and is raised to a least
  // width of 80, while a text 90 wide gives 106.
  const ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  return ImGui::Button(label,
                       ImVec2(std::max(least.x, text.x + padding.x * 2), std::max(least.y, text.y + padding.y * 2)));
}

// The Compute button: the brand fill in both themes, white bold text.
bool compute_button(bool busy) {
  const ImVec4 fill = rgb_vec4(Rgb{0xe0, 0x30, 0x6f});
  // Normal, hovered and pressed share one fill, so the button keeps its colour under the mouse.
  // Together with the text colour that makes the four pushes popped below.
  ImGui::PushStyleColor(ImGuiCol_Button, fill);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  ImGui::BeginDisabled(busy);
  bool clicked = false;
  {
    ScopedFont bold(FontFamily::Bold, text_button);
    clicked = sized_button("Compute", ImVec2(110.0f, 30.0f));
  }
  ImGui::EndDisabled();
  ImGui::PopStyleColor(4);
  // A disabled item normally does not count as hovered; the flag keeps the tooltip while a
  // computation runs.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Enter");
  return clicked && !busy;
}

}  // namespace

int page_form_columns(float width) { return app_column_count(width, field_column_width); }

const char* page_choice_preview(const FormField& field) {
  // The pointer refers to the field's own text and is good only until that text changes;
  // choice_editor hands it to BeginCombo before any choice can write to the field.
  if (!field.value.empty()) return field.value.c_str();
  return field.required ? choose_text : default_text;
}

// Replaces every typed value and unit, including those of the field hidden as the target, and then
// puts the target back. It only edits the form and requests no computation.
void page_reset_form(CapabilityForm& form) {
  for (FormField& field : form.fields) {
    field.value = field.example_value;
    field.unit = field.example_unit;
  }
  form.target = form.default_target;
}

void page_header_card(const CapabilityPage& page, const Palette& palette) {
  app_text(FontFamily::Bold, 11.5f, palette.muted, page.heading);
  // Must directly follow the heading, whose row it continues.
  key_line(page, palette);
  app_label(FontFamily::Bold, 24.0f, page.name);
  // Without display data the card ends after the heading, key and name.
  if (!page.cap_data) return;
  const CapData& cap = *page.cap_data;
  if (!cap.eq.empty() || cap.math) {
    add_space(4.0f);
    formula_box(cap, palette);
  }
  if (!cap.purpose.empty()) {
    add_space(4.0f);
    app_paragraph(cap.purpose);
  }
  if (!cap.conditions.empty()) {
    add_space(4.0f);
    conditions_list(cap, palette);
  }
}

void page_form_card(CapabilityPage& page, const Palette& palette, const std::optional<std::string>& focus,
                    PageActions& actions) {
  app_label(FontFamily::Bold, 17.0f, "Compute");
  app_small(palette.muted, page.form.is_relation
                               ? "Choose the quantity to find, fill in the others (any unit of the right kind), then "
                                 "press Compute."
                               : "Fill in the inputs (prefilled with a worked example), then press Compute.");
  add_space(6.0f);
  if (page.form.is_relation) {
    find_row(page);
    add_space(4.0f);
  }
  field_grid(page, palette, focus, actions);
  add_space(6.0f);
  page_compute_row(page.busy, palette, actions);
}

void page_input_editor(FormField& field, int position, const std::optional<std::string>& focus, PageActions& actions) {
  const bool takes_unit = field_takes_unit(field);
  const float unit_space = takes_unit ? unit_box_space : 0.0f;
  // With 330 available, a field with a unit gets 330 - 96 - 8 = 226 and one without gets 322. In a
  // space of 120 the first would come to 16 and is raised to 60.
  const float width = std::max(ImGui::GetContentRegionAvail().x - unit_space - 8.0f, least_editor_width);
  // Every field uses the same labels, "##value" and "##unit"; the position is what keeps their ids
  // distinct.
  ImGui::PushID(position);
  // Input types other than these two are edited as plain text. Only that text box takes the
  // requested focus; the combo boxes ignore it.
  if (field.input_type == "boolean")
    choice_editor(field, boolean_choices, width);
  else if (field.input_type == "choice")
    choice_editor(field, field.choices, width);
  else
    value_box(field, width, focus == field.name, actions);
  if (takes_unit) {
    ImGui::SameLine();
    unit_box(field, actions);
  }
  ImGui::PopID();
}

void page_compute_row(bool busy, const Palette& palette, PageActions& actions) {
  // Set only on a click and never cleared, because an Enter in a field drawn earlier in the frame
  // may already have recorded the request.
  if (compute_button(busy)) actions.compute = true;
  app_flow(80.0f);
  if (sized_button("Reset", ImVec2(80.0f, 30.0f))) actions.reset = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the worked example");
  if (busy) {
    app_flow(ImGui::GetFrameHeight());
    app_spinner(ImGui::GetFrameHeight(), palette.accent);
  }
  constexpr std::string_view offline = "Runs on this computer, offline.";
  // Measured in the same font and size as it is drawn in below, so the width asked for matches the
  // text.
  app_flow(app_text_width(FontFamily::Proportional, text_small, offline));
  ImGui::AlignTextToFramePadding();
  app_text(FontFamily::Proportional, text_small, palette.muted, offline);
}

}  // namespace desk
