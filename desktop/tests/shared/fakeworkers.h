// Worker threads that start nothing: each body is kept, to be run by the
// test when it likes. The computation answers with `answer` (by default no
// result and a numbered request text) or throws.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/state.h"

namespace desk {

struct FakeWorkers {
  std::vector<std::function<void()>> bodies;
  bool can_start = true;
  bool compute_throws = false;
  std::function<ComputeOutput(const ComputeRequest&)> answer = [](const ComputeRequest& request) {
    return ComputeOutput{nullptr, "req-" + std::to_string(request.request_number), {}};
  };

  void install(AppState& state) {
    state.workers.start = [this](std::function<void()> body) {
      if (!can_start) return false;
      bodies.push_back(std::move(body));
      return true;
    };
    state.workers.compute = [this](const ComputeRequest& request) {
      if (compute_throws) throw std::runtime_error("broken");
      return answer(request);
    };
  }

  // Runs every kept body, oldest first, and forgets them.
  void run_all() {
    for (auto& body : bodies) body();
    bodies.clear();
  }
};

}  // namespace desk
