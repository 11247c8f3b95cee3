// The two cards that report how a question in words was read (see
// page.h): the not-read card with the closest capabilities, and the
// reading card on the page a reading opened, with the values read and the
// other readings. A question not answered is followed by what it lacked,
// in the form's own labels, and by a wording of the nearest capability that
// works. Their links only record the choice, for the frame to act on.

#include "display/display_data.h"
#include "pages/page.h"
#include "pages/widgets.h"
#include "qo/base/text.h"

namespace desk {
namespace {

void question_line(std::string_view ask_text, Rgb muted) {
  const std::string_view question = qo::text_trim(ask_text);
  ScopedFont italic(FontFamily::MathIt, text_body);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(muted));
  ImGui::TextWrapped("Your question: %.*s", static_cast<int>(question.size()), question.data());
  ImGui::PopStyleColor();
}

// The lead text of a row of links, small and muted.
void links_lead(std::string_view text, Rgb muted) { app_text(FontFamily::Proportional, text_small, muted, text); }

// One link of a row of links; records its capability when clicked.
void row_link(const SearchRow& row, std::string_view text, Rgb colour, std::optional<CapabilityRef>& chosen) {
  app_flow(app_text_width(FontFamily::Proportional, text_small, text));
  ImGui::PushID(row.model_id.c_str());
  ImGui::PushID(row.key.c_str());
  if (app_link(text, colour, text_small)) chosen = CapabilityRef{row.model_id, row.key};
  ImGui::PopID();
  ImGui::PopID();
}

std::string name_with_model(const SearchRow& row) { return row.name + " (" + row.model_display + ")"; }

// The label of an input on the form: its meaning, or its symbol when the
// form has no such field.
std::string field_label(const CapabilityForm& form, std::string_view name) {
  for (const FormField& field : form.fields)
    if (field.name == name) return field.meaning.empty() ? field.name : field.meaning;
  return std::string(name);
}

// "A wording that works:" and the question as a link that asks it.
void wording_link(std::string_view question, const Palette& palette, std::optional<std::string>& ask) {
  if (question.empty()) return;
  links_lead("A wording that works:", palette.muted);
  ImGui::PushID("wording");
  app_flow(app_text_width(FontFamily::Proportional, text_small, question));
  if (app_link(question, palette.accent, text_small)) ask = std::string(question);
  ImGui::PopID();
}

// The other readings: the reply's own capability unless it is this page,
// then every alternative that is not this page, in order.
template <class Visit>
void for_each_other_reading(const CapabilityPage& page, const AskReply& reply, Visit&& visit) {
  if (!page_is_row(reply.hit, page)) visit(reply.hit);
  for (const SearchRow& row : reply.alternatives)
    if (!page_is_row(row, page)) visit(row);
}

void other_readings(const CapabilityPage& page, const AskReply& reply, const Palette& palette,
                    std::optional<CapabilityRef>& chosen) {
  bool any = false;
  for_each_other_reading(page, reply, [&](const SearchRow&) { any = true; });
  if (!any) return;
  links_lead("Or read as:", palette.muted);
  for_each_other_reading(page, reply, [&](const SearchRow& row) {
    const bool own_model = page.entry && row.model_id == page.entry->id;
    row_link(row, own_model ? row.name : name_with_model(row), palette.accent, chosen);
  });
}

}  // namespace

bool page_is_row(const SearchRow& row, const CapabilityPage& page) {
  return page.entry && row.model_id == page.entry->id && row.key == page.key;
}

bool page_shows_reading(const AppState& state, const CapabilityPage& page) {
  if (!state.ask_reply || !state.ask_page || !page.entry) return false;
  if (state.ask_page->model_id != page.entry->id || state.ask_page->key != page.key) return false;
  const AskReply& reply = *state.ask_reply;
  if (page_is_row(reply.hit, page)) return true;
  for (const SearchRow& row : reply.alternatives)
    if (page_is_row(row, page)) return true;
  return false;
}

std::string page_read_values(const std::vector<AskInput>& inputs) {
  std::string text;
  for (const AskInput& input : inputs) {
    if (!text.empty()) text += ", ";
    text += input.name + " = " + input.value;
    if (!input.unit.empty()) text += " " + input.unit;
  }
  return text;
}

std::string page_not_given_line(const CapabilityForm& form, const std::vector<std::string>& needs, size_t unplaced) {
  std::string line;
  if (!needs.empty()) {
    line = "Not in the question: ";
    for (size_t i = 0; i < needs.size(); ++i) line += (i ? "; " : "") + field_label(form, needs[i]);
    line += ".";
  }
  if (unplaced == 0) return line;
  if (!line.empty()) line += " ";
  line += unplaced == 1 ? "1 number of the question" : std::to_string(unplaced) + " numbers of the question";
  return line + " could not be placed in the form.";
}

std::string page_nearest_wording(const SearchRow& row) {
  if (row.model_id != own_model_id) return {};
  const CapData* cap = model_find_cap(catalog_model_data(0), row.key);
  return cap ? cap->question : std::string();
}

void page_not_read_card(std::string_view ask_text, const AskFallback& fallback, const Palette& palette,
                        std::optional<CapabilityRef>& chosen, std::optional<std::string>& ask) {
  app_label(FontFamily::Bold, text_body, "Not read");
  question_line(ask_text, palette.muted);
  app_wrapped(FontFamily::Proportional, text_body, palette.alert, fallback.message);
  if (fallback.closest.empty()) return;
  wording_link(page_nearest_wording(fallback.closest.front()), palette, ask);
  links_lead("Closest capabilities:", palette.muted);
  ImGui::PushID("closest");
  for (const SearchRow& row : fallback.closest) row_link(row, name_with_model(row), palette.accent, chosen);
  ImGui::PopID();
}

void page_reading_card(const CapabilityPage& page, const AskReply& reply, bool is_hit, std::string_view ask_text,
                       const Palette& palette, std::optional<CapabilityRef>& chosen, std::optional<std::string>& ask) {
  app_label(FontFamily::Bold, text_body, "Read as:");
  app_flow(app_text_width(FontFamily::Bold, text_body, page.name));
  app_text(FontFamily::Bold, text_body, palette.accent, page.name);
  if (!is_hit) {
    app_flow(app_text_width(FontFamily::Proportional, text_small, "(your choice)"));
    app_text(FontFamily::Proportional, text_small, palette.muted, "(your choice)");
  }
  question_line(ask_text, palette.muted);
  if (is_hit && !reply.answered && !reply.message.empty()) {
    app_wrapped(FontFamily::Proportional, text_body, palette.alert, reply.message);
    const std::string not_given = page_not_given_line(page.form, reply.needs, reply.unplaced);
    if (!not_given.empty()) app_wrapped(FontFamily::Proportional, text_body, palette.text, not_given);
    if (page.cap_data) wording_link(page.cap_data->question, palette, ask);
  }
  if (is_hit && !reply.inputs.empty())
    app_small(palette.muted, "Read from the question: " + page_read_values(reply.inputs) + ".");
  ImGui::PushID("readings");
  other_readings(page, reply, palette, chosen);
  ImGui::PopID();
}

}  // namespace desk
