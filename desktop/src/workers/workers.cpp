// Worker threads of the window and the bodies they run (see threads.h and
// seam.h).
#include "workers/threads.h"

#include <pthread.h>

#include <cstdio>
#include <exception>

#include "qo/runtime/error.h"
#include "workers/seam.h"

namespace desk {
namespace {

// Says on standard error what a worker caught, so that a failure the user
// sees only as a short message can still be traced.
void log_caught(const char* where) {
  try {
    throw;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeplor-tessary: %s stopped: %s\n", where, error.what());
  } catch (...) {
    std::fprintf(stderr, "zeplor-tessary: %s stopped: an unknown exception\n", where);
  }
}

// What a started thread runs: the body, then the mark that it has ended.
struct ThreadStart {
  std::function<void()> body;
  std::shared_ptr<std::atomic<bool>> ended;
};

void* run_body(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  // Nothing may leave a thread body, or the whole program would end; a
  // worker that fails here simply sends nothing.
  try {
    start->body();
  } catch (...) {
    log_caught("a worker thread");
  }
  start->ended->store(true, std::memory_order_release);
  return nullptr;
}

// The limits of one computation on this thread: the stop flag of its run
// and a work cap of its own, both gone when it ends, with the exceeded
// flag, so that the next computation on the thread starts afresh.
class ComputeLimits {
 public:
  explicit ComputeLimits(const std::atomic<bool>* stop) : cap_(compute_work_cap) { qo::budget_set_stop(stop); }
  ~ComputeLimits() {
    qo::budget_set_stop(nullptr);
    qo::budget_clear_exceeded();
  }
  ComputeLimits(const ComputeLimits&) = delete;
  ComputeLimits& operator=(const ComputeLimits&) = delete;

 private:
  qo::MeterCap cap_;
};

}  // namespace

bool WorkerThreads::start(std::function<void()> body) {
  join_ended();
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setstacksize(&attr, worker_stack_bytes);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto* owned = new ThreadStart{std::move(body), ended};
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, run_body, owned) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    delete owned;
    return false;
  }
  threads_.push_back({thread, std::move(ended)});
  return true;
}

void WorkerThreads::join_ended() {
  std::erase_if(threads_, [](const Thread& t) {
    if (!t.ended->load(std::memory_order_acquire)) return false;
    pthread_join(t.handle, nullptr);
    return true;
  });
}

void WorkerThreads::join_all() {
  for (const Thread& t : threads_) pthread_join(t.handle, nullptr);
  threads_.clear();
}

void WorkerReply::send(WorkerMessage message) const {
  channel.send(std::move(message));
  if (repaint) repaint();
}

ComputeDone app_stopped_done(uint64_t request_number, bool dark) {
  return ComputeDone{compute_stopped_result(), std::string(), {}, request_number, dark};
}

void compute_worker(const ComputeRequest& request, const ComputeFunction& compute, const WorkerReply& reply,
                    const std::atomic<bool>* stop) {
  ComputeDone done;
  try {
    ComputeLimits limits(stop);
    ComputeOutput output = compute(request);
    done = ComputeDone{std::move(output.result), std::move(output.request), std::move(output.figures),
                       request.request_number, request.dark};
  } catch (...) {
    // Whatever the computation made is dropped with it; the user may try
    // other inputs.
    log_caught("a computation");
    done = app_stopped_done(request.request_number, request.dark);
  }
  reply.send(std::move(done));
}

void compute_worker_loop(ComputeQueue::Run first, ComputeQueue& queue, const ComputeFunction& compute,
                         const WorkerReply& reply) {
  queue.drain(std::move(first),
              [&](const ComputeQueue::Run& run) { compute_worker(run.job, compute, reply, run.stop.get()); });
}

std::function<void()> app_rerender_job(std::vector<FigureImage> figures, FigureMask on_screen, uint64_t request_number,
                                       bool dark, double scale, WorkerReply reply) {
  return [figures = std::move(figures), on_screen, request_number, dark, scale, reply = std::move(reply)]() mutable {
    for (size_t i = 0; i < figures.size(); ++i)
      if (figure_on_screen(on_screen, i)) figure_render(figures[i], dark, scale);
    reply.send(FiguresRerendered{std::move(figures), request_number, dark});
  };
}

}  // namespace desk
