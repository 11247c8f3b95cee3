// Records and entries that the pages use but that other modules of the
// desktop own: the capability form, the question routing and the compute
// result. Each is declared here in the shape the pages read, so that the
// window can be built and tested before those modules join it; the owning
// module replaces the declaration and the stand-in definition in
// appseam.cpp, and the pages keep compiling unchanged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desk {

// One input row of a capability's form.
struct FormField {
  std::string name;
  std::string value;
  std::string unit;
  std::string kind_unit;
  bool required = false;
};

// The form of one capability, prefilled with its worked example.
struct CapabilityForm {
  std::string key;
  std::vector<FormField> fields;
  std::optional<std::string> target;
  std::optional<std::string> default_target;
  std::string model_id;
  bool is_relation = false;
};

// The form of the capability `key` of the own model, or none when the model
// has no such capability. Stand-in: a form without fields for every key the
// catalogue lists.
std::optional<CapabilityForm> catalog_capability_form(std::string_view key);

// One capability in a hit list.
struct SearchRow {
  std::string model_id;
  std::string model_display;
  std::string key;
  std::string name;
  std::string topic;
};

// The capabilities matching a search query (leading white space removed by
// the caller), best first, at most `limit`. Stand-in: the catalogue's
// capabilities whose name, key or topic contains every word of the query,
// in catalogue order.
std::vector<SearchRow> search_cached(std::string_view query, size_t limit);

// One value read from a question.
struct AskInput {
  std::string name;
  std::string value;
  std::string unit;
};

// A question that a capability reads.
struct AskReply {
  SearchRow hit;
  std::vector<AskInput> inputs;
  std::vector<SearchRow> alternatives;
  std::vector<std::string> needs;
  std::optional<std::string> target;
  std::string message;
  bool answered = false;
};

// A question that no capability reads.
struct AskFallback {
  std::string message;
  std::vector<SearchRow> closest;
};

using AskRoute = std::variant<AskReply, AskFallback>;

// Routes a question in words (already trimmed). Stand-in: none, the
// question reader is not part of this build, so asking changes nothing.
std::optional<AskRoute> search_ask(std::string_view question);

// A computation's result as the page shows it; defined by the compute
// module, held here only by shared pointer.
struct ComputeResult;

struct ComputeRequest;
struct ComputeOutput;

// Runs the request's capability and, when it is solved, rasterises its
// figures for the request's theme at the window's scale. Runs on a compute
// worker. Stand-in: no result, no figures, the empty request text.
ComputeOutput compute_output(const ComputeRequest& request);
// The result shown for a computation that stopped: the outcome
// "INTERNAL_ERROR" with "This computation stopped unexpectedly. Try other
// inputs.", the same shared record every time. Stand-in: none.
std::shared_ptr<const ComputeResult> compute_stopped_result();
// Loads the model pack and builds its search index, so that the first
// search and the first computation find them ready. Runs on the warm-up
// worker. Stand-in: the catalogue and the display data.
void app_warmup();

}  // namespace desk
