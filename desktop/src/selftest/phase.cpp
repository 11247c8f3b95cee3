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

// Checks one model in three ways: its capabilities are run, its worked questions asked and its
// formulas measured, each yielding counts and failure lists for the report. For capabilities, a
// job list is built first, workers then claim jobs through a shared atomic counter and store each
// check in the slot of the same index, and the rows are folded from those slots. The slots must be
// sized before the first worker starts, and the fold must wait until the last one has ended, since
// neither takes a lock.
constexpr float formula_size = 21.0f;
constexpr float condition_size = 15.5f;

double ms_since(Clock::time_point start, Clock::time_point end) {
  const std::chrono::duration<double, std::milli> elapsed = end - start;
  return std::max(0.0, elapsed.count());
}

std::string capability_label(std::string_view model_id, std::string_view key) {
  return std::string(model_id) + "/" + std::string(key);
}

// The run of the form, or none when it stopped with a failure.
std::optional<CapabilityRun> run_caught(const CapabilitySteps& steps, const CapabilityForm& form,
                                        const std::string& label, PanicHook hook) {
  // The handler for everything else is needed because a thrown value need not derive from
  // std::exception; either way the caller sees an empty result and the worker goes on to its next
  // job.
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

void record_run(CapabilityCheck& check, const CapabilityRun& run) {
  const ComputeResult& result = run.result;
  check.solved = result.solved;
  // An explanation counts only for a solved run, so the explained count of a row can't exceed its
  // solved count.
  check.explained = result.solved && result.explanation.has_value();
  check.outcome = result.outcome;
  check.message = result.message;
  check.figures = run.figures.size();
  // The figure count above includes figures without an image; here their slugs are kept as well,
  // so 3 figures with 1 undrawn give a count of 3 and one slug.
  for (const FigureImage& figure : run.figures)
    if (!figure.image) check.figures_not_drawn.push_back(figure.slug);
}

// Each check ends up in exactly one of three places: the solved count, the crashed list or the
// not-answered list. The early returns keep it so, hence 10 capabilities with 1 crashed and 2 not
// answered leave 7 solved. The time is noted before them, so a crashed run can still be the
// slowest.
void add_check(SelftestRow& row, const CapabilityCheck& check) {
  ++row.capabilities;
  note_time(row, check.label, check.ms);
  if (!check.has_form) {
    row.not_answered.push_back(check.label + ": not in the model's data");
    return;
  }
  if (check.crashed) {
    row.crashed.push_back(check.label);
    return;
  }
  if (check.solved) {
    ++row.solved;
    if (check.explained) ++row.explained;
  } else {
    row.not_answered.push_back(check.label + ": " + check.outcome + " " + check.message);
  }
  if (check.figures == 0) return;
  ++row.with_figures;
  row.figures += check.figures;
  for (const std::string& slug : check.figures_not_drawn) row.figures_not_drawn.push_back(check.label + "#" + slug);
}

// The first job of each model starts it.
bool starts_model(const SelftestJobs& jobs, size_t job) {
  // Testing for job 0 first keeps the index job - 1 from wrapping around. Comparing neighbours
  // works only while the jobs of a model stand together in the list.
  return job == 0 || jobs.capabilities[job - 1].model_index != jobs.capabilities[job].model_index;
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

std::vector<CapabilityJob> selftest_capability_jobs(size_t model_index, const IndexModel* entry) {
  // A null entry gives an empty list, and a key listed under two topics gives two jobs, as nothing
  // is filtered.
  std::vector<CapabilityJob> jobs;
  if (!entry) return jobs;
  for (const IndexTopic& topic : entry->topics)
    for (const IndexCap& cap : topic.caps) jobs.push_back({model_index, cap.key});
  return jobs;
}

CapabilityCheck selftest_check_capability(std::string_view model_id, std::string_view key, const CapabilitySteps& steps,
                                          PanicHook hook) {
  CapabilityCheck check;
  check.label = capability_label(model_id, key);
  check.started = Clock::now();
  // What the form step throws passes through here to the worker's caller; only the run step is
  // guarded.
  const std::optional<CapabilityForm> form = steps.form(key);
  std::optional<CapabilityRun> run;
  if (form) run = run_caught(steps, *form, check.label, hook);
  check.ended = Clock::now();
  check.ms = ms_since(check.started, check.ended);
  check.has_form = form.has_value();
  // A missing form is not a crash: crashed means that a form was there but its run gave nothing
  // back.
  check.crashed = form && !run;
  if (run) record_run(check, *run);
  return check;
}

void selftest_worker(SelftestJobs& jobs) {
  for (;;) {
    // fetch_add hands each index to one worker only. Each worker also takes one index past the end
    // before it stops, so 5 jobs and 2 workers leave the counter at 7; that is harmless, as the
    // bound is tested before any access.
    const size_t job = jobs.next.fetch_add(1);
    if (job >= jobs.capabilities.size()) return;
    const CapabilityJob& capability = jobs.capabilities[job];
    if (jobs.verbose && starts_model(jobs, job))
      std::fprintf(stderr, "start %s\n", jobs.model_ids[capability.model_index].c_str());
    jobs.checks[job] = jobs.check(capability);
  }
}

std::vector<SelftestRow> selftest_rows(const SelftestJobs& jobs) {
  std::vector<SelftestRow> rows(jobs.model_ids.size());
  std::vector<std::optional<std::pair<Clock::time_point, Clock::time_point>>> spans(rows.size());
  // Set for every model up front, so that a model without capabilities still gets a row, with zero
  // counts and zero time.
  for (size_t position = 0; position < rows.size(); ++position) rows[position].model_index = position;
  for (size_t job = 0; job < jobs.capabilities.size(); ++job) {
    const size_t position = jobs.capabilities[job].model_index;
    const CapabilityCheck& check = jobs.checks[job];
    add_check(rows[position], check);
    auto& span = spans[position];
    // Checks of one model overlap on several workers, so its time is the span from the earliest
    // start to the latest end, not a sum: checks at 0 to 50 ms and 20 to 90 ms give 90 ms, not
    // 120.
    span = span ? std::pair(std::min(span->first, check.started), std::max(span->second, check.ended))
                : std::pair(check.started, check.ended);
  }
  for (size_t position = 0; position < rows.size(); ++position)
    if (spans[position]) rows[position].total_ms = ms_since(spans[position]->first, spans[position]->second);
  return rows;
}

SelftestAsk selftest_ask_questions(std::string_view model_id, const ModelData& data,
                                   const std::function<AskRoute(std::string_view)>& ask) {
  SelftestAsk counts;
  for (const auto& [key, cap] : data.caps) {
    if (cap.question.empty()) continue;
    ++counts.questions;
    const AskRoute route = ask(cap.question);
    const AskReply* reply = std::get_if<AskReply>(&route);
    // A route that holds no reply still counts as a question asked, which lowers both percentages.
    if (!reply) continue;
    if (is_capability(reply->hit, model_id, key)) {
      ++counts.read_as_own;
      // An own hit counts in both figures, and the continue keeps the alternatives from counting
      // it again; so own_in_top6 is never below read_as_own.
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
    // A formula counts when it has text or a tree, but only a tree can be measured below. The
    // typeset count therefore stays at or below this one, which the report's subtraction relies
    // on.
    if (!cap.eq.empty() || cap.math) ++math.formulas;
    if (cap.math && typesets(*cap.math, formula_size, name, math)) ++math.typeset;
    math.conditions += cap.conditions.size();
    for (const std::optional<FormulaNode>& condition : cap.cond_math)
      if (condition && typesets(*condition, condition_size, name + " (condition)", math)) ++math.conditions_typeset;
  }
  return math;
}

}  // namespace desk
