// The side panel: the search box with its hit list, and the catalogue
// browser shown while the query is blank. A capability or model picked in
// them is recorded for the frame to open.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <imgui_internal.h>

#include "display/display_data.h"
#include "pages/frame.h"
#include "pages/widgets.h"
#include "pages/typed_text.h"
#include "imgui_stdlib.h"

namespace desk {
namespace {

// Draws the search field, then either the rows of the hits or the catalogue tree, depending on
// whether the query is blank. app_search_box runs once a frame: it takes the edited text,
// refreshes the cached hits, applies the keys to the selection and then draws the list, so one
// frame works with one set of hits. Picks from Enter, a hit row or the tree go through pick into
// PageActions, and no page is changed here. The selection, the query and the pending reveal live
// in AppState.
bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); }

// The highlighted row's fill: the accent with all four channels scaled.
FramedBlock::Look hit_look(const Palette& palette, bool dark, bool selected) {
  // Margins run left, right, top, bottom, so text sits 8 points in from the sides and 5 from top
  // and bottom. With fill and stroke both 0, an unselected row paints no frame at all.
  FramedBlock::Look look{ImVec4(8, 8, 5, 5), 6.0f, 0, 0};
  if (selected) look.fill = ImGui::GetColorU32(rgba_straight(rgb_scaled(palette.accent, dark ? 0.22f : 0.10f)));
  return look;
}

// Both texts wrap at the edge set by the surrounding FramedBlock, so a long name makes the row
// taller rather than running out of it.
void hit_row(const SearchRow& hit, Rgb name_colour, Rgb detail_colour) {
  app_wrapped(FontFamily::Proportional, text_body, name_colour, hit.name);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(detail_colour));
  ImGui::TextWrapped("%s \u00b7 %s", hit.model_display.c_str(), hit.topic.c_str());
  ImGui::PopStyleColor();
}

// Records a capability picked in the hit list, or in the catalogue browser
// (`in_view`), which shows it already.
void pick(PageActions& actions, CapabilityRef capability, bool in_view) {
  // There is a single slot, so a later pick in the same frame replaces an earlier one.
  actions.open = std::move(capability);
  actions.open_in_view = in_view;
}

void hit_list(const AppState& state, const Palette& palette, const std::vector<SearchRow>& hits, PageActions& actions) {
  if (hits.empty()) {
    app_wrapped(FontFamily::Proportional, text_body, palette.muted, "Nothing matches. Try fewer or shorter words.");
    return;
  }
  const float width = ImGui::GetContentRegionAvail().x;
  for (size_t i = 0; i < hits.size(); ++i) {
    const bool selected = i == state.selected_hit;
    FramedBlock block(width, hit_look(palette, state.dark, selected));
    hit_row(hits[i], palette.text, palette.muted);
    const ScreenRect rect = block.end();
    // Ending the block leaves the cursor below it. Moving back to its corner lays one invisible
    // button over the whole row, whose size is known only now that its texts are laid out.
    ImGui::SetCursorScreenPos(rect.min);
    // Every button has the label "##hit", so the index is what keeps their identities apart.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::InvisibleButton("##hit", ImVec2(rect.max.x - rect.min.x, rect.max.y - rect.min.y)))
      pick(actions, CapabilityRef{hits[i].model_id, hits[i].key}, false);
    ImGui::PopID();
    // Acts on the button just submitted, and scrolls only as far as needed to bring the selected
    // row into view.
    if (selected && hits.size() > 1) ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
  }
}

bool lists_key(const IndexTopic& topic, std::string_view key) {
  return std::any_of(topic.caps.begin(), topic.caps.end(), [&](const IndexCap& cap) { return cap.key == key; });
}

// One capability row of the browser: a name too long for the panel ends in
// an ellipsis instead of being cut mid-word, and shows in full on hover.
bool browser_row(const std::string& name, bool selected) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 text = ImGui::CalcTextSize(name.c_str());
  // The label is hidden, so Selectable draws only the highlight and takes the click; the name is
  // painted over it below. The row's identity comes from the key that browser_topic pushes.
  const bool clicked = ImGui::Selectable("##cap", selected, 0, ImVec2(width, text.y));
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), min, max, max.x, max.x, name.c_str(), nullptr, &text);
  // Compares the full text width with the panel's, so only names that were shortened get a
  // tooltip.
  if (text.x > width && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", name.c_str());
  return clicked;
}

void browser_topic(const IndexModel& model, const IndexTopic& topic, const std::optional<CapabilityRef>& current,
                   bool reveal_selected, PageActions& actions) {
  ScopedFont font(FontFamily::Proportional, 13.5f);
  for (const IndexCap& cap : topic.caps) {
    const bool selected = current && current->model_id == model.id && current->key == cap.key;
    ImGui::PushID(cap.key.c_str());
    if (browser_row(cap.name, selected)) pick(actions, CapabilityRef{model.id, cap.key}, true);
    ImGui::PopID();
    // Centres the selected row. The caller passes true only in the frame that consumes
    // last_opened, so the user can scroll freely afterwards.
    if (selected && reveal_selected) ImGui::SetScrollHereY(0.5f);
  }
}

void browser_model(const IndexModel& model, const Palette& palette, const std::optional<CapabilityRef>& last,
                   const std::optional<CapabilityRef>& current, PageActions& actions) {
  char overview[64];
  std::snprintf(overview, sizeof overview, "Overview \u00b7 %zu capabilities", app_capability_count(model));
  if (app_link(overview, palette.accent)) actions.model = model.id;
  for (const IndexTopic& topic : model.topics) {
    // `last` is the page just opened and is set for one frame, while `current` is the page being
    // shown. Only the topic listing the opened key is forced open; the others keep the state the
    // user gave them.
    const bool reveal = last && last->model_id == model.id && lists_key(topic, last->key);
    if (reveal) ImGui::SetNextItemOpen(true);
    // All topic nodes share the label "##topic", so the model and topic names tell them apart. The
    // capability rows are drawn inside the same scope.
    ImGui::PushID(model.id.c_str());
    ImGui::PushID(topic.name.c_str());
    bool open = false;
    {
      ScopedFont font(FontFamily::Proportional, 13.5f);
      ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(palette.muted));
      open = ImGui::TreeNodeEx("##topic", ImGuiTreeNodeFlags_SpanAvailWidth, "%s", topic.name.c_str());
      ImGui::PopStyleColor();
    }
    if (open) {
      browser_topic(model, topic, current, last.has_value(), actions);
      // TreeNodeEx pushes a tree level only when it returns true, so the pop belongs inside this
      // branch.
      ImGui::TreePop();
    }
    ImGui::PopID();
    ImGui::PopID();
  }
}

// For index 0 the searched range is empty, so the first model always starts a new field.
bool field_seen_before(const std::vector<IndexModel>& models, size_t index) {
  return std::any_of(models.begin(), models.begin() + static_cast<std::ptrdiff_t>(index),
                     [&](const IndexModel& earlier) { return earlier.field == models[index].field; });
}

// Models grouped by field in order of first appearance; only the own
// model's entries are listed, without headings.
void catalogue_browser(AppState& state, const Palette& palette, PageActions& actions) {
  // Taking the value clears it, which limits the reveal to one frame. While hits are listed this
  // function does not run, so a pending reveal waits until the browser is drawn again.
  const std::optional<CapabilityRef> last = std::exchange(state.last_opened, std::nullopt);
  std::optional<CapabilityRef> current;
  if (const CapabilityPage* page = app_capability(state))
    current = CapabilityRef{std::string(page->entry->id), page->key};
  const std::vector<IndexModel>& models = catalog_entries();
  for (size_t first = 0; first < models.size(); ++first) {
    // With fields A, B, A the first pass covers both A entries, the second covers B, and the third
    // is skipped.
    if (field_seen_before(models, first)) continue;
    for (const IndexModel& model : models)
      if (model.field == models[first].field && model.id == own_model_id)
        browser_model(model, palette, last, current, actions);
  }
}

void side_list(AppState& state, const Palette& palette, const std::vector<SearchRow>& hits, PageActions& actions) {
  if (!text_is_blank(state.search_query)) {
    hit_list(state, palette, hits, actions);
    return;
  }
  catalogue_browser(state, palette, actions);
}

// Trailing white space stays: "  gas " becomes "gas ". The result is a view into the caller's text
// and must not outlive it.
std::string_view without_leading_space(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
  return text;
}

// The hits of the query, searched again only when the query changed.
const std::vector<SearchRow>& current_hits(AppState& state) {
  const std::string_view query = without_leading_space(state.search_query);
  // hits_query starts without a value, which differs from any query, even an empty one, so the
  // first frame does search.
  if (state.hits_query != query) {
    state.hits = search_cached(query, 60);
    // Stored as a copy, because `query` only points into search_query, which the field edits.
    state.hits_query = std::string(query);
  }
  return state.hits;
}

}  // namespace

void app_search_box(AppState& state, const Palette& palette, PageActions& actions) {
  ImGui::SetNextItemWidth(-FLT_MIN);
  // The focus request applies to the next widget, so it has to come before the input field.
  // Clearing the flag makes it happen once.
  if (state.focus_search) {
    ImGui::SetKeyboardFocusHere();
    state.focus_search = false;
  }
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
  ImGui::InputTextWithHint("##search", "Search this model  (Ctrl+K)", &state.search_query);
  ImGui::PopStyleVar();
  // These three queries refer to the last submitted item, so no other widget may come between them
  // and the field. An edit sends the selection back to the first hit.
  if (ImGui::IsItemEdited()) state.selected_hit = 0;
  const bool focused = ImGui::IsItemActive();
  const bool lost_focus = ImGui::IsItemDeactivated();

  // Fetched after the field, so a letter typed in this frame is already searched for.
  const std::vector<SearchRow>& hits = current_hits(state);
  // Enter and Escape end the editing in the frame they are pressed, so the field may already be
  // inactive here; lost_focus covers that frame.
  if (focused || lost_focus) {
    // Adding one on the left avoids subtracting from an unsigned size. With 3 hits and row 2
    // selected, 3 < 3 stops the move; with no hits, 1 < 0 does too.
    if (key_pressed(ImGuiKey_DownArrow) && state.selected_hit + 1 < hits.size()) ++state.selected_hit;
    if (key_pressed(ImGuiKey_UpArrow) && state.selected_hit > 0) --state.selected_hit;
    if (key_pressed(ImGuiKey_Escape)) state.search_query.clear();
  }
  // Losing focus by a click elsewhere must not open anything, hence the key test. The range test
  // covers an empty list, where selected_hit is 0.
  if (lost_focus && (key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter)) &&
      state.selected_hit < hits.size()) {
    const SearchRow& hit = hits[state.selected_hit];
    pick(actions, CapabilityRef{hit.model_id, hit.key}, false);
  }

  add_space(6.0f);
  // The list scrolls in a child window of its own while the field stays in place. EndChild is due
  // whatever BeginChild returns.
  ImGui::BeginChild("##side-scroll", ImVec2(0, 0), false);
  side_list(state, palette, hits, actions);
  ImGui::EndChild();
}

}  // namespace desk
