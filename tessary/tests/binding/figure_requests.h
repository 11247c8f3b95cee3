// The figure requests the whole-pack figure tests and the figure benchmark
// share: every worked example, every documented form with its check
// questions, edge inputs that once pushed texts off the canvas or onto each
// other, and the inputs whose figure step was once the slowest. A request is
// computed as the desktop's compute step computes it, and the run is
// remembered for the planner.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../qo-engine/tests/figures/example.h"
#include "qo/base/json.h"
#include "qo/figures/planner.h"
#include "qo/figures/work_window.h"
#include "qo/pack/pack.h"
#include "qo/pack/runner.h"

namespace figrequests {

// The compute step: one run, remembered with its step count.
inline qo::Outcome compute(const qo::Pack& pack, const qo::Json& request) {
  qo::RunRequest parts = qo::request_from_json(request);
  qo::Outcome outcome;
  qo::StepWindow w =
      qo::fig_run_counted(std::nullopt, [&] { outcome = qo::run(pack, parts.key, parts.inputs, parts.target); });
  qo::fig_remember_run(request, outcome, w.used);
  return outcome;
}

inline qo::Json request(const std::string& key, qo::Json inputs) {
  return qo::Json::object({{"key", qo::Json::string(key)}, {"inputs", std::move(inputs)}});
}

inline std::vector<qo::Json> worked_example_requests(const qo::Pack& pack) {
  std::vector<qo::Json> requests;
  for (const qo::Procedure& procedure : pack.procedures)
    requests.push_back(figexample::request_of(procedure.key, procedure.structured_example));
  return requests;
}

// The documented questions' forms and their check questions.
inline std::vector<qo::Json> form_requests(const qo::Pack& pack) {
  std::vector<qo::Json> requests;
  for (const qo::Json& form : pack.forms) {
    const std::string* key = form.find_string("key");
    const qo::Json* inputs = form.find("inputs");
    if (!key || !inputs || !inputs->is_object()) continue;
    requests.push_back(request(*key, *inputs));
    const qo::Json* checks = form.find("checks");
    if (!checks || !checks->is_array()) continue;
    for (const qo::Json& check : checks->items()) {
      const qo::Json* check_inputs = check.find("inputs");
      if (check_inputs && check_inputs->is_object()) requests.push_back(request(*key, *check_inputs));
    }
  }
  return requests;
}

// Long answer lines, wide legends and root labels, huge and tiny tick
// values, markers at the end of a sweep.
inline std::vector<qo::Json> edge_requests() {
  const std::pair<const char*, const char*> edges[] = {
      {"trig_equation_interval", "solve('trig_equation_interval', func='tan', k=1, n=2, unit='degrees')"},
      {"quadratic_discriminant", "solve('quadratic_discriminant', a=1, b=4, c=4)"},
      {"quadratic_discriminant", "solve('quadratic_discriminant', a=1, b=1, c=1)"},
      {"quartic_roots", "solve('quartic_roots', a=2, b=0, c=-5, d=0, e=4)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=0, d=0, e=1)"},
      // Repeated roots, which the runtime's iteration does not settle: found
      // from the exact coefficients, also in the figures' re-runs.
      {"cubic_roots", "solve('cubic_roots', a=1, b=-3, c=3, d=-1)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=-2, c=-3, d=4, e=4)"},
      // Roots near ±1e100 and ±5e102, or one near -1e20: tick values written
      // with exponents, as wide as the gutter beside the y axis title.
      {"cubic_roots", "solve('cubic_roots', a=1, b=-6, c=11, d=1e300)"},
      {"cubic_roots", "solve('cubic_roots', a=1, b=-6, c=11, d=-1e300)"},
      {"cubic_roots", "solve('cubic_roots', a=1, b=-6, c=11, d=1e308)"},
      {"cubic_roots", "solve('cubic_roots', a=1, b=-6, c=11, d=-1e308)"},
      {"cubic_roots", "solve('cubic_roots', a=1, b=1e20, c=11, d=-6)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=-5, d=0, e=1e300)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=-5, d=0, e=-1e300)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=-5, d=0, e=1e308)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=-5, d=0, e=-1e308)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=1e20, c=-5, d=0, e=4)"},
      {"quartic_roots", "solve('quartic_roots', a=1, b=0, c=-5, d=1e300, e=4)"},
      {"percent_change", "solve('percent_change', old=2000, new=2150)"},
      {"percent_change", "solve('percent_change', old=1e9, new=-1e9)"},
      {"percent_change", "solve('percent_change', old=1e-300, new=1e300)"},
      {"complex_modulus_argument", "solve('complex_modulus_argument', a=-1, b=0)"},
      {"complex_modulus_argument", "solve('complex_modulus_argument', a=1e9, b=-1e9)"},
  };
  std::vector<qo::Json> requests;
  for (const auto& [key, call] : edges) requests.push_back(figexample::request_of(key, call));
  return requests;
}

// Inputs whose figure re-runs were once the costliest: the widest binomial
// expansion, a four-fold root, and rational root searches over end
// coefficients with very many divisors.
inline std::vector<qo::Json> costly_requests() {
  std::vector<qo::Json> requests{
      figexample::request_of("binomial_coefficient_term", "solve('binomial_coefficient_term', a=2, b=-1, n=60, k=30)"),
      figexample::request_of("quartic_roots", "solve('quartic_roots', a=1, b=0, c=0, d=0, e=0)"),
      figexample::request_of("cubic_roots", "solve('cubic_roots', a=1, b=0, c=0, d=0)"),
  };
  for (const char* coefficients : {"8648640, 1, 1, 1, 1, 1, 1, 1, 8648640", "720720, -1, 1, -1, 1, 720720"})
    requests.push_back(request("rational_roots", qo::Json::object({{"coefficients", qo::Json::string(coefficients)}})));
  return requests;
}

// Every request above once, in that order.
inline std::vector<qo::Json> all_requests(const qo::Pack& pack) {
  std::vector<qo::Json> all;
  std::set<std::string> seen;
  for (std::vector<qo::Json> part :
       {worked_example_requests(pack), form_requests(pack), edge_requests(), costly_requests()}) {
    for (qo::Json& r : part) {
      if (seen.insert(qo::json_write(r)).second) all.push_back(std::move(r));
    }
  }
  return all;
}

}  // namespace figrequests
