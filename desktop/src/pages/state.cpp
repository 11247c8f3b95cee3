// The records of the window's state (see state.h).
#include "pages/state.h"

namespace desk {

// Builds the window's state with its result channel and worker ports, shuts the workers down with
// it, and answers small queries about the catalogue and the shown page.
size_t app_capability_count(const IndexModel& model) {
  size_t count = 0;
  for (const IndexTopic& topic : model.topics) count += topic.caps.size();
  return count;
}

AppState::~AppState() {
  // Both queues are closed before the join, which waits for the threads.
  computes->close();
  rerenders->close();
  threads.join_all();
}

std::unique_ptr<AppState> app_new_state(bool dark) {
  auto [sender, receiver] = ResultChannel::open();
  auto state = std::make_unique<AppState>(std::move(sender), std::move(receiver));
  state->dark = dark;
  // The state lives on the heap, so this pointer stays valid when the unique_ptr moves to the
  // caller.
  WorkerThreads* threads = &state->threads;
  state->workers = {
      [threads](std::function<void()> body) { return threads->start(std::move(body)); }, compute_output, {}};
  return state;
}

CapabilityPage* app_capability(AppState& state) {
  auto* page = std::get_if<std::unique_ptr<CapabilityPage>>(&state.page);
  return page ? page->get() : nullptr;
}

const CapabilityPage* app_capability(const AppState& state) {
  auto* page = std::get_if<std::unique_ptr<CapabilityPage>>(&state.page);
  return page ? page->get() : nullptr;
}

}  // namespace desk
