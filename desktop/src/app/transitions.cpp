// The transitions of the user interface (see transitions.h).
#include "app/transitions.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "display/display_data.h"
#include "qo/base/text.h"
#include "pages/typed_text.h"
#include "workers/form.h"
#include "app/model_entry.h"

namespace desk {
namespace {

// The display record's name, else the key with its underscores as spaces.
std::string page_name(const CapData* cap, std::string_view key) {
  if (cap) return cap->name;
  std::string name(key);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// The first topic of the model's catalogue entry (the first entry with its
// id, when there is one) that lists the key.
std::string topic_of(const IndexModel* model, std::string_view key) {
  if (!model) return {};
  for (const IndexTopic& topic : model->topics)
    for (const IndexCap& cap : topic.caps)
      if (cap.key == key) return topic.name;
  return {};
}

// The line above a capability's name: the display name of the model's
// catalogue entry (else its id) and the topic, in capitals.
std::string page_heading(const IndexModel* model, std::string_view model_id, std::string_view topic) {
  std::string line(model ? std::string_view(model->display) : model_id);
  line += " \u00b7 ";
  line += topic;
  return qo::text_upper(line);
}

const AskInput* find_input(const AskReply& reply, std::string_view name) {
  for (const AskInput& input : reply.inputs)
    if (input.name == name) return &input;
  return nullptr;
}

bool has_field(const CapabilityForm& form, std::string_view name) {
  return std::any_of(form.fields.begin(), form.fields.end(), [&](const FormField& f) { return f.name == name; });
}

// Fills the form's fields other than the target from the values read; a
// field that the question did not give is emptied.
void fill_from_reply(CapabilityForm& form, const AskReply& reply, const std::optional<std::string>& target) {
  for (FormField& field : form.fields) {
    if (field.name == target) continue;
    const AskInput* input = find_input(reply, field.name);
    if (!input) {
      field.value.clear();
      continue;
    }
    field.value = input->value;
    if (field_takes_unit(field)) field.unit = input->unit;
  }
}

size_t count_read_fields(const CapabilityForm& form, const AskReply& reply, const std::optional<std::string>& target) {
  return static_cast<size_t>(std::count_if(form.fields.begin(), form.fields.end(), [&](const FormField& field) {
    return field.name != target && find_input(reply, field.name) != nullptr;
  }));
}

std::optional<std::string> first_missing(const CapabilityForm& form, const std::optional<std::string>& target) {
  for (const FormField& field : form.fields)
    if (field.required && field.name != target && text_is_blank(field.value)) return field.name;
  return std::nullopt;
}

bool same_field(const FormField& a, const FormField& b) {
  return a.name == b.name && a.value == b.value && a.unit == b.unit;
}

// Whether a computation of the page for the theme `dark` would repeat the
// running one: the same inputs, target, asked output and theme.
bool same_run(const ComputeRequest& running, const CapabilityPage& page, bool dark) {
  const CapabilityForm& form = page.form;
  return running.dark == dark && running.form.key == form.key && running.form.target == form.target &&
         running.asked == page.asked &&
         std::equal(running.form.fields.begin(), running.form.fields.end(), form.fields.begin(), form.fields.end(),
                    same_field);
}

// The way back remembers this many pages; older ones are forgotten.
constexpr size_t back_pages_kept = 64;

PageMark mark_of(const Page& page) {
  if (const auto* model = std::get_if<ModelPage>(&page)) return {model->model_id, {}};
  if (const auto* cap = std::get_if<std::unique_ptr<CapabilityPage>>(&page))
    return {std::string((*cap)->entry ? (*cap)->entry->id : app_model_entry().id), (*cap)->key};
  return {};
}

bool same_mark(const PageMark& a, const PageMark& b) { return a.model_id == b.model_id && a.key == b.key; }

// Keeps the shown capability's form for a later return to it.
void keep_form(AppState& state) {
  const CapabilityPage* page = app_capability(state);
  if (!page) return;
  auto kept = std::ranges::find(state.left_forms, page->form.key, &CapabilityForm::key);
  if (kept != state.left_forms.end()) {
    *kept = page->form;
    return;
  }
  state.left_forms.push_back(page->form);
}

// Remembers the shown page for the way back, unless `next` is the same page.
void remember_page(AppState& state, const PageMark& next) {
  keep_form(state);
  const PageMark shown = mark_of(state.page);
  if (same_mark(shown, next)) return;
  if (!state.back_pages.empty() && same_mark(state.back_pages.back(), shown)) return;
  if (state.back_pages.size() == back_pages_kept) state.back_pages.erase(state.back_pages.begin());
  state.back_pages.push_back(shown);
}

const CapabilityForm* left_form(const AppState& state, std::string_view key) {
  auto kept = std::ranges::find(state.left_forms, key, &CapabilityForm::key);
  return kept == state.left_forms.end() ? nullptr : &*kept;
}

enum class Return { WorkedExample, LeftValues };

// The capability (model id, key) resolved once for one opening, or none for
// another model or an unknown key.
std::optional<CatalogCapability> resolve_capability(std::string_view model_id, std::string_view key) {
  if (model_id != app_model_entry().id) return std::nullopt;
  return catalog_capability(key);
}

// Opens the page of the resolved capability without touching the way back.
// The values left on the page are looked for only now: remembering the
// shown page may just have kept them.
void open_capability_page(AppState& state, std::string_view model_id, std::string_view key,
                          CatalogCapability capability, Return values) {
  const CapabilityForm* kept = values == Return::LeftValues ? left_form(state, key) : nullptr;
  const IndexModel* listed = catalog_find_entry(model_id);

  auto page = std::make_unique<CapabilityPage>();
  page->key = std::string(key);
  page->cap_data = capability.cap;
  page->name = page_name(page->cap_data, key);
  page->topic = topic_of(listed, key);
  page->heading = page_heading(listed, model_id, page->topic);
  page->open_key = std::string(model_id) + "/" + std::string(key);
  page->form = kept ? *kept : std::move(capability.form);
  page->entry = &app_model_entry();
  page->figures_dark = state.dark;
  state.page = std::move(page);

  state.last_opened = CapabilityRef{std::string(model_id), std::string(key)};
  state.ask_page.reset();
  state.scroll_to_top = true;
}

void finish_opening(AppState& state, UiContext& ctx, bool compute_now) {
  if (compute_now) {
    compute_start(state, ctx);
    return;
  }
  // Every opening makes the earlier requests stale, so a late result or
  // redrawn figure of the previous page never lands on this one.
  ++state.request_counter;
}

void open_capability(AppState& state, UiContext& ctx, std::string_view model_id, std::string_view key, bool compute_now,
                     Return values) {
  std::optional<CatalogCapability> capability = resolve_capability(model_id, key);
  if (!capability) return;
  remember_page(state, {std::string(model_id), std::string(key)});
  open_capability_page(state, model_id, key, std::move(*capability), values);
  finish_opening(state, ctx, compute_now);
}

}  // namespace

void app_show_page(AppState& state, Page page) {
  remember_page(state, mark_of(page));
  state.page = std::move(page);
}

void app_go_back(AppState& state, UiContext& ctx) {
  if (state.back_pages.empty()) return;
  const PageMark mark = std::move(state.back_pages.back());
  state.back_pages.pop_back();
  keep_form(state);
  if (mark.key.empty()) {
    if (mark.model_id.empty())
      state.page = HomePage{};
    else
      state.page = ModelPage{mark.model_id};
    state.scroll_to_top = true;
    return;
  }
  std::optional<CatalogCapability> capability = resolve_capability(mark.model_id, mark.key);
  if (!capability) return;
  open_capability_page(state, mark.model_id, mark.key, std::move(*capability), Return::LeftValues);
  finish_opening(state, ctx, true);
}

void app_open_capability(AppState& state, UiContext& ctx, std::string_view model_id, std::string_view key,
                         bool compute_now) {
  open_capability(state, ctx, model_id, key, compute_now, Return::LeftValues);
}

void app_ask(AppState& state, UiContext& ctx) {
  const std::string question(qo::text_trim(state.ask_text));
  if (question.empty()) return;
  AskRoute route = search_ask(question);
  if (auto* fallback = std::get_if<AskFallback>(&route)) {
    state.ask_reply.reset();
    state.ask_fallback = std::move(*fallback);
    return;
  }
  state.ask_fallback.reset();
  state.ask_reply = std::move(std::get<AskReply>(route));
  const SearchRow hit = state.ask_reply->hit;
  app_show_ask_result(state, ctx, hit.model_id, hit.key);
}

void app_show_ask_result(AppState& state, UiContext& ctx, std::string_view model_id, std::string_view key) {
  if (!state.ask_reply) {
    app_open_capability(state, ctx, model_id, key, true);
    return;
  }
  const AskReply reply = *state.ask_reply;
  const bool same = reply.hit.model_id == model_id && reply.hit.key == key;
  // A question fills the form from the worked example, never from values
  // left on an earlier visit.
  open_capability(state, ctx, model_id, key, false, Return::WorkedExample);
  state.ask_page = CapabilityRef{std::string(model_id), std::string(key)};
  CapabilityPage* page = app_capability(state);
  if (!page) return;

  CapabilityForm& form = page->form;
  if (form.is_relation && reply.target && has_field(form, *reply.target)) form.target = reply.target;
  // The output the question names is one of the capability that read it,
  // not of another reading offered beside it.
  if (same && reply.target) page->asked = AskedOutput{*reply.target, reply.unit_asked};
  const std::optional<std::string> target = form.target;
  if (count_read_fields(form, reply, target) == 0 && !same) {
    compute_start(state, ctx);
    return;
  }
  fill_from_reply(form, reply, target);
  const std::optional<std::string> missing = first_missing(form, target);
  if ((same && reply.answered) || (!same && !missing)) {
    compute_start(state, ctx);
    return;
  }
  state.focus_input = (same && !reply.needs.empty()) ? std::optional<std::string>(reply.needs.front()) : missing;
}

void compute_start(AppState& state, UiContext&) {
  CapabilityPage* page = app_capability(state);
  if (!page) return;
  // A held key repeats Enter every few frames: one computation of the same
  // inputs at a time is enough.
  if (page->busy && page->running && same_run(*page->running, *page, state.dark)) return;
  ++state.request_counter;
  // A page opened by the transitions names its model; one built without it
  // computes on the own model.
  const ModelEntry* entry = page->entry ? page->entry : &app_model_entry();
  ComputeRequest request{
      entry, page->form, state.request_counter, state.dark, state.figure_scale, page->figures_on_screen, page->asked};
  page->busy = true;
  page->running = request;
  std::optional<ComputeQueue::Run> run = state.computes->submit(std::move(request));
  if (!run) return;  // the running worker takes it next
  const bool started = state.workers.start(
      [run = std::move(*run), queue = state.computes, compute = state.workers.compute,
       reply = WorkerReply{state.sender, state.workers.repaint}] { compute_worker_loop(run, *queue, compute, reply); });
  if (started) return;
  state.computes->abandon();
  state.sender.send(app_stopped_done(state.request_counter, state.dark));
}

void app_open_first_page(AppState& state, UiContext& ctx, const LaunchOptions& options) {
  if (options.ask) {
    state.ask_text = *options.ask;
    app_ask(state, ctx);
    return;
  }
  if (!options.open) return;
  const std::string& open = *options.open;
  const size_t slash = open.find('/');
  const std::string model_id = open.substr(0, slash);
  const std::string key = slash == std::string::npos ? std::string() : open.substr(slash + 1);
  if (model_id != app_model_entry().id) return;
  if (key.empty()) {
    state.page = ModelPage{model_id};
    return;
  }
  app_open_capability(state, ctx, model_id, key, true);
}

}  // namespace desk
