// The self-test's checks of one model. A capability's failure is caught
// around its computation and figures only: the form is built outside, so
// that a fault there stops the worker instead of passing for a crash of the
// capability.
#include "selftest/phase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "typesetter/formula_tree.h"

namespace desk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float formula_size = 21.0f;
constexpr float condition_size = 15.5f;

double ms_since(Clock::time_point start) {
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
  return std::max(0.0, elapsed.count());
}

std::string capability_label(std::string_view model_id, std::string_view key) {
  return std::string(model_id) + "/" + std::string(key);
}

// The run of the form, or none when it stopped with a failure.
std::optional<CapabilityRun> run_caught(const CapabilitySteps& steps, const CapabilityForm& form,
                                        const std::string& label, PanicHook hook) {
  try {
    return steps.run(form);
  } catch (const std::exception& failure) {
    hook(label + " stopped: " + failure.what());
  } catch (...) {
    hook(label + " stopped");
  }
  return std::nullopt;
}

void note_time(SelftestRow& row, const std::string& label, double ms) {
  // Strictly greater: on a tie the earlier capability stays the slowest.
  if (ms <= row.slowest_ms) return;
  row.slowest_ms = ms;
  row.slowest_label = label;
}

void record_figures(SelftestRow& row, const std::string& label, const std::vector<FigureImage>& figures) {
  if (figures.empty()) return;
  ++row.with_figures;
  row.figures += figures.size();
  for (const FigureImage& figure : figures)
    if (!figure.image) row.figures_not_drawn.push_back(label + "#" + figure.slug);
}

void record_run(SelftestRow& row, const std::string& label, const CapabilityRun& run) {
  const ComputeResult& result = run.result;
  if (result.solved) {
    ++row.solved;
    if (result.explanation) ++row.explained;
  } else {
    row.not_answered.push_back(label + ": " + result.outcome + " " + result.message);
  }
  record_figures(row, label, run.figures);
}

void check_capability(SelftestRow& row, std::string_view model_id, std::string_view key, const CapabilitySteps& steps,
                      PanicHook hook) {
  ++row.capabilities;
  const std::string label = capability_label(model_id, key);
  const Clock::time_point start = Clock::now();
  const std::optional<CapabilityForm> form = steps.form(key);
  std::optional<CapabilityRun> run;
  if (form) run = run_caught(steps, *form, label, hook);
  note_time(row, label, ms_since(start));
  if (!form) {
    row.not_answered.push_back(label + ": not in the model's data");
    return;
  }
  if (!run) {
    row.crashed.push_back(label);
    return;
  }
  record_run(row, label, *run);
}

bool is_capability(const SearchRow& row, std::string_view model_id, std::string_view key) {
  return row.model_id == model_id && row.key == key;
}

// Measures one tree; a failure is listed under `name`.
bool typesets(const FormulaNode& tree, float size, const std::string& name, SelftestMath& math) {
  const std::expected<FormulaMetrics, std::string> measured = typeset_measure(tree, size);
  if (measured) return true;
  math.failures.push_back(name + ": " + measured.error());
  return false;
}

}  // namespace

void selftest_default_hook(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void selftest_silent_hook(std::string_view) {}

SelftestRow selftest_check_model(size_t model_index, std::string_view model_id, const IndexModel* entry,
                                 const CapabilitySteps& steps, PanicHook hook) {
  SelftestRow row;
  row.model_index = model_index;
  if (!entry) return row;
  const Clock::time_point start = Clock::now();
  for (const IndexTopic& topic : entry->topics)
    for (const IndexCap& cap : topic.caps) check_capability(row, model_id, cap.key, steps, hook);
  row.total_ms = ms_since(start);
  return row;
}

void selftest_worker(SelftestJobs& jobs) {
  for (;;) {
    const size_t job = jobs.next.fetch_add(1);
    if (job >= jobs.model_ids.size()) return;
    if (jobs.verbose) std::fprintf(stderr, "start %s\n", jobs.model_ids[job].c_str());
    SelftestRow row = jobs.check(job);
    const std::lock_guard<std::mutex> lock(jobs.mutex);
    jobs.rows.push_back(std::move(row));
  }
}

SelftestAsk selftest_ask_questions(std::string_view model_id, const ModelData& data,
                                   const std::function<AskRoute(std::string_view)>& ask) {
  SelftestAsk counts;
  for (const auto& [key, cap] : data.caps) {
    if (cap.question.empty()) continue;
    ++counts.questions;
    const AskRoute route = ask(cap.question);
    const AskReply* reply = std::get_if<AskReply>(&route);
    if (!reply) continue;
    if (is_capability(reply->hit, model_id, key)) {
      ++counts.read_as_own;
      ++counts.own_in_top6;
      continue;
    }
    const auto own = [&](const SearchRow& row) { return is_capability(row, model_id, key); };
    if (std::ranges::any_of(reply->alternatives, own)) ++counts.own_in_top6;
  }
  return counts;
}

SelftestMath selftest_typeset_formulas(std::string_view model_id, const ModelData& data) {
  SelftestMath math;
  for (const auto& [key, cap] : data.caps) {
    const std::string name = capability_label(model_id, key);
    if (!cap.eq.empty() || cap.math) ++math.formulas;
    if (cap.math && typesets(*cap.math, formula_size, name, math)) ++math.typeset;
    math.conditions += cap.conditions.size();
    for (const std::optional<FormulaNode>& condition : cap.cond_math)
      if (condition && typesets(*condition, condition_size, name + " (condition)", math)) ++math.conditions_typeset;
  }
  return math;
}

}  // namespace desk
