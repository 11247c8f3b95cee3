// The worker slots of one window: at most one job running and one waiting.
// A newer request takes the waiting place and asks the running one to stop,
// whose answer would be dropped as stale anyway; so however fast the user
// presses Compute (or switches the theme, which redraws the figures), one
// worker thread runs and the work done is the first and the last request.
//
// The user-interface thread submits; the one worker takes the next request
// after each run and ends when none waits. A closing window asks the
// running computation to stop and drops the waiting one, so its worker
// ends within moments of the close. Every change happens under the
// lock, so a request submitted while the worker is ending either is taken
// by it or finds the slots idle and starts a new worker, never neither.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace desk {

template <typename T>
class ComputeSlots {
 public:
  // A request with the flag that asks its computation to stop.
  struct Run {
    T job;
    std::shared_ptr<std::atomic<bool>> stop;
  };

  // Queues `job`. Returns the run the caller must start a worker for when
  // none was running; otherwise `job` waits, replacing any waiting one, and
  // the running computation is asked to stop.
  std::optional<Run> submit(T job) {
    std::lock_guard guard(lock_);
    if (!running_stop_) {
      running_stop_ = std::make_shared<std::atomic<bool>>(false);
      return Run{std::move(job), running_stop_};
    }
    running_stop_->store(true, std::memory_order_relaxed);
    waiting_ = std::move(job);
    return std::nullopt;
  }

  // Called by the worker after each run: the waiting request to run next,
  // or none, and then the slots are idle and the worker ends.
  std::optional<Run> next() {
    std::lock_guard guard(lock_);
    if (!waiting_) {
      running_stop_.reset();
      return std::nullopt;
    }
    running_stop_ = std::make_shared<std::atomic<bool>>(false);
    Run run{std::move(*waiting_), running_stop_};
    waiting_.reset();
    return run;
  }

  // The body of the worker started for `first`: runs it, then every request
  // that waits when a run ends, until none waits.
  template <typename Body>
  void drain(Run first, Body&& body) {
    std::optional<Run> run = std::move(first);
    while (run) {
      body(*run);
      run = next();
    }
  }

  // The window closes: the running computation is asked to stop and the
  // waiting request is dropped, so the worker ends after this run.
  void close() {
    std::lock_guard guard(lock_);
    if (running_stop_) running_stop_->store(true, std::memory_order_relaxed);
    waiting_.reset();
  }

  // The worker for a submitted run could not be started: nothing runs.
  void abandon() {
    std::lock_guard guard(lock_);
    running_stop_.reset();
    waiting_.reset();
  }

  bool idle() const {
    std::lock_guard guard(lock_);
    return !running_stop_;
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<std::atomic<bool>> running_stop_;  // set while a worker runs
  std::optional<T> waiting_;
};

}  // namespace desk
