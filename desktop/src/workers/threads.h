// The worker threads of one window: each started with the 64 MiB stack
// every computation of the program gets, owned here, and joined before the
// window goes, so that no thread outlives the state it answers to.
//
// Threads are started and joined from one thread, the window's. A thread
// that has ended is joined when the next one starts, so only the running
// ones are kept. Nothing a body throws leaves its thread: it is said on
// standard error and the thread ends.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace desk {

// The stack of every thread that runs a computation (compute, re-render,
// warm-up and self-test workers): deep recursion in a capability must not
// overflow a default-sized stack.
inline constexpr size_t worker_stack_bytes = 64u * 1024u * 1024u;

class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { join_all(); }

  // Starts `body` on a thread of its own; false when none could be started.
  bool start(std::function<void()> body);
  // Waits for every thread started and joins it.
  void join_all();
  // The threads started and not joined yet.
  size_t kept() const { return threads_.size(); }

 private:
  struct Thread {
    pthread_t handle;
    std::shared_ptr<const std::atomic<bool>> ended;
  };
  void join_ended();

  std::vector<Thread> threads_;
};

}  // namespace desk
