// The compute step: the one place where the desktop runs a capability.
//
// From a copy of a capability's form it writes the run request text, hands
// it to the engine's JSON entry (parse, run, remember the run for the figure
// planner on this thread, write the answer JSON), and reads the answer back
// into the rows, headline, assumptions and filled explanation that the page
// shows; the rows lead with the output a question asked for, in the unit it
// asked. It runs on whatever thread calls it (a compute worker or a
// self-test worker, never the window's thread), takes no locks and touches
// only per-thread state (the run memo, the step counter) and data that is
// read-only after its one-time initialisation. Nothing the user types makes
// it fail: every failure is an outcome code with a message.
//
// Whoever runs a computation gives it `compute_work_cap`, its run and its
// figures together, on the thread's work meter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workers/form.h"
#include "qo/base/json.h"
#include "render/raster.h"

namespace qo {
struct Pack;
}

namespace desk {

// The static record of a model the program computes with. Every consumer
// holds a plain reference for the life of the process.
struct ModelEntry {
  std::string_view id;
  // The model's pack, loaded on the first call from any thread and shared
  // read-only afterwards.
  const qo::Pack& (*pack)() = nullptr;
  // The model's embedded display data document.
  std::string_view data;
};

// The work one computation may do, in the work meter's units of about ten
// nanoseconds: 2^28, some 2.7 s of work. The heaviest computations of the
// worked examples, the self-test and the edge sweep, figures included,
// measure at most 2.1e7 units (quartic roots with a coefficient of 1e20,
// about 0.2 s), so a computation is refused only when it would run more
// than ten times that long; sin or tan of 1e10000000 at 50 digits, which
// MPFR would take half a minute over, is refused before it starts.
inline constexpr uint64_t compute_work_cap = uint64_t(1) << 28;

// What a question asked of the capability it opened: the output it names,
// whose row the page leads with, and the unit it asks that output in, where
// it names one ("kJ", "km/h").
struct AskedOutput {
  std::string name;
  std::optional<std::string> unit;
  friend bool operator==(const AskedOutput&, const AskedOutput&) = default;
};

// A value written in a unit other than its kind's.
struct ValueInUnit {
  std::string shown;
  std::string exact;
  std::string unit;
};

// One value of the answer as the page shows it.
struct ValueRow {
  std::string name;   // an output symbol, or the target
  std::string label;  // the meaning of the form field or output of this name
  std::string shown;  // the text shown
  std::string exact;  // every digit, for copying
  std::string unit;   // empty for "1"
  // The value in the unit the question asked it in, where it asked one of
  // the value's quantity: shown first, the value above beside it.
  std::optional<ValueInUnit> in_unit_asked = std::nullopt;
};

struct ComputeResult {
  std::string outcome;  // "INTERNAL_ERROR" when the answer names none
  std::string message;
  std::vector<ValueRow> rows;  // empty unless solved
  std::string headline;        // "name" or "name: equation"; empty unless solved
  std::vector<std::string> assumptions;
  std::optional<std::string> explanation;
  double elapsed_ms = 0;  // the engine's part only: parse to answer text
  bool solved = false;
  std::string request;  // the run request text, which the figure step re-reads
};

// The run request of a form and the inputs its explanation is filled from.
struct FormRequest {
  std::string text;         // compact {"key","inputs","target"}
  qo::Json explain_inputs;  // {name: {"value": typed value, "unit": text}}
};

// The answer JSON text of a request text and the milliseconds it took.
struct EngineAnswer {
  std::string text;
  double elapsed_ms = 0;
};

// Runs the form's capability of the model `entry` and reads the answer,
// its rows led by the output `asked` names where it names one of them.
ComputeResult compute_run(const ModelEntry& entry, const CapabilityForm& form,
                          const std::optional<AskedOutput>& asked = std::nullopt);
// The same over a given pack; `model_id` decides whether the own model's
// display data labels and explains the answer.
ComputeResult compute_run_on(const qo::Pack& pack, std::string_view model_id, const CapabilityForm& form,
                             const std::optional<AskedOutput>& asked = std::nullopt);

// The steps of a run, each usable alone.
FormRequest compute_form_request(const CapabilityForm& form);
// The engine's JSON entry. Replaces this thread's run memo unless the text
// is not a JSON request.
EngineAnswer compute_engine_answer(const qo::Pack& pack, std::string_view request_text);
// The result read from an answer text (without elapsed_ms and request).
ComputeResult compute_read_answer(std::string_view answer_text, const CapabilityForm& form,
                                  const qo::Json& explain_inputs, std::string_view model_id);
// The rows led by the row of the asked output, the others after it in their
// order, that row written in the asked unit too where the unit measures the
// output's quantity (of the capability `key` of `pack`); nothing changes
// where no row is the asked output's.
void compute_lead_with_asked(ComputeResult& result, const qo::Pack& pack, std::string_view key,
                             const AskedOutput& asked);

// The figures of a solved run's request text (`ComputeResult::request`), in
// the planner's order, each rasterised at `scale` for the dark theme when
// `dark` is set. Called on the thread that ran the request, so the planner
// reuses that run instead of running the capability again. A figure that
// cannot be rasterised keeps its texts and has no image; one not in `draw`
// is not drawn yet (scale 0).
std::vector<FigureImage> compute_figures(const qo::Pack& pack, std::string_view request_text, bool dark, float scale,
                                         FigureMask draw = all_figures);
// The figures of a figure list text (a JSON array of objects with "slug",
// "title", "svg" and "caption"); none when the text is not such an array,
// and the empty text for a missing or mistyped member.
std::vector<FigureImage> compute_read_figures(std::string_view list_text, bool dark, float scale,
                                              FigureMask draw = all_figures);

}  // namespace desk
