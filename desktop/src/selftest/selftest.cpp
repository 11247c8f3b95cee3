// The batch self-test of `--selftest`. The capability checks run on scoped
// worker threads with the 64 MiB stacks that every computation of the
// program gets, which share the capabilities one at a time; meanwhile the
// question checks run on the calling thread and the formula checks on one
// more, in a toolkit context of their own that never sees a window. Without
// ZEPLOR_SELFTEST_VERBOSE the failures caught while the workers run are told
// to no one, so that the report stays readable.
#include "selftest/selftest.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <vector>

#include <imgui.h>

#include "render/theme.h"
#include "selftest/phase.h"
#include "workers/threads.h"
#include "qo/runtime/error.h"

namespace desk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float figure_scale = 1.0f;

// Processors this process may run on, or none when no count can be read.
std::optional<size_t> available_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<size_t>(online);
  return std::nullopt;
}

// Ends the process abnormally, without a report: the run's hook decides
// whether the reason is seen.
[[noreturn]] void stop_run(PanicHook hook, std::string_view message) {
  hook(message);
  std::fflush(stderr);
  std::abort();
}

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// ---- the capability check on the built-in model ----

CapabilityRun run_worked_example(const ModelEntry& model, const CapabilityForm& form) {
  // Under the window's cap, so that a worked example the window would
  // refuse fails here.
  qo::MeterCap cap(compute_work_cap);
  CapabilityRun run{compute_run(model, form), {}};
  if (run.result.solved) run.figures = compute_figures(model.pack(), run.result.request, false, figure_scale);
  return run;
}

CapabilityCheck check_own_capability(const ModelEntry& model, const CapabilityJob& job, PanicHook hook) {
  const CapabilitySteps steps{catalog_capability_form,
                              [&model](const CapabilityForm& form) { return run_worked_example(model, form); }};
  return selftest_check_capability(model.id, job.key, steps, hook);
}

// ---- scoped workers ----

struct WorkerStart {
  SelftestJobs* jobs = nullptr;
  std::atomic<bool>* failed = nullptr;
};

void* worker_body(void* raw) {
  const WorkerStart& start = *static_cast<const WorkerStart*>(raw);
  // Nothing may leave a thread body; a failure outside a capability's own
  // catcher ends the whole run once every worker has stopped.
  try {
    selftest_worker(*start.jobs);
  } catch (...) {
    start.failed->store(true);
  }
  return nullptr;
}

// The workers of one run, started over the jobs.
class Workers {
 public:
  Workers(SelftestJobs& jobs, unsigned count, PanicHook hook) : start_{&jobs, &failed_}, hook_(hook) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, worker_stack_bytes) != 0)
      stop_run(hook, "a self-test thread starts");
    for (unsigned i = 0; i < count; ++i) {
      pthread_t thread;
      if (pthread_create(&thread, &attr, worker_body, &start_) != 0) stop_run(hook, "a self-test thread starts");
      threads_.push_back(thread);
    }
    pthread_attr_destroy(&attr);
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  // Whatever ends the run early, no worker outlives the jobs.
  ~Workers() { join(); }

  // Waits for every worker.
  void join() {
    for (pthread_t thread : threads_) pthread_join(thread, nullptr);
    threads_.clear();
    if (failed_.load()) stop_run(hook_, "a scoped thread panicked");
  }

 private:
  std::atomic<bool> failed_{false};
  WorkerStart start_;
  PanicHook hook_;
  std::vector<pthread_t> threads_;
};

// ---- the phases on the calling thread ----

// Prints the table and the lists of the models' rows in model order;
// returns their totals.
SelftestTotals print_capability_report(const SelftestJobs& jobs) {
  print(selftest_table_header());
  SelftestTotals totals;
  for (const SelftestRow& row : selftest_rows(jobs)) {
    print(selftest_table_row(jobs.model_ids[row.model_index], row));
    selftest_add_row(totals, row);
  }
  print(selftest_list_lines(totals));
  std::fflush(stdout);
  return totals;
}

// The formulas of `data` (none without data) measured in a toolkit context
// without a window, with the program's fonts loaded by one empty frame.
SelftestMath typeset_phase(std::string_view model_id, const ModelData* data) {
  ImGuiContext* context = app_create_headless_context(1320, 860);
  ImGui::NewFrame();
  SelftestMath math = data ? selftest_typeset_formulas(model_id, *data) : SelftestMath{};
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
  return math;
}

double seconds_since(Clock::time_point start) {
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  return std::max(0.0, elapsed.count());
}

}  // namespace

int selftest_run(const ModelEntry& model, std::string_view title) {
  const Clock::time_point start = Clock::now();
  constexpr size_t models = 1;
  print(selftest_banner(title, models));
  std::fflush(stdout);

  const bool verbose = std::getenv("ZEPLOR_SELFTEST_VERBOSE") != nullptr;
  const PanicHook hook = verbose ? selftest_default_hook : selftest_silent_hook;
  const unsigned threads = selftest_thread_count(available_processors());
  SelftestJobs jobs;
  jobs.model_ids = {std::string(model.id)};
  jobs.capabilities = selftest_capability_jobs(0, catalog_find_entry(model.id));
  jobs.checks.resize(jobs.capabilities.size());
  jobs.check = [&model, hook](const CapabilityJob& job) { return check_own_capability(model, job, hook); };
  jobs.verbose = verbose;
  Workers workers(jobs, threads, hook);

  // While the workers compute, this thread reads the questions and one more
  // sets the formulas (the only thread that uses the toolkit); their lines
  // follow the table all the same. The display data is checked only for a
  // model that the catalogue lists.
  const ModelData* data = catalog_find_entry(model.id) ? &catalog_model_data(0) : nullptr;
  std::future<SelftestMath> math_ahead = std::async(std::launch::async, typeset_phase, model.id, data);
  const SelftestAsk ask =
      data ? selftest_ask_questions(model.id, *data, [](std::string_view q) { return search_ask(q); }) : SelftestAsk{};
  const SelftestMath math = math_ahead.get();
  workers.join();

  const SelftestTotals totals = print_capability_report(jobs);
  print(selftest_ask_line(ask));
  print(selftest_math_lines(math));

  const bool passed = selftest_passed(totals, math);
  print(selftest_summary_line(models, totals, seconds_since(start), threads, passed));
  std::fflush(stdout);
  return passed ? 0 : 1;
}

}  // namespace desk
