// The search view: the side panel's hit list and the routing of a question
// in words, as records the window lists and acts on.
//
// The engine answers searches and questions in JSON; this module reads
// those answers leniently (a missing or mistyped member counts as absent,
// nothing here fails) and names each hit after the catalogue. The hit list
// keeps a one-entry, process-wide cache of its last (query, limit) behind a
// mutex, so the window may ask for it on every frame; the mutex is never
// held while the engine searches. Everything runs on the calling thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"

namespace desk {

// One capability in a list of hits.
struct SearchRow {
  std::string key;
  std::string name;
  std::string topic;  // may be empty
  std::string model_display;
  std::string model_id;
  float score = 0;  // 0 when unknown
};

// One input value read from a question, in the form a form field takes it.
struct AskInput {
  std::string name;
  std::string value;
  std::string unit;
};

// A question that a capability reads.
struct AskReply {
  SearchRow hit;                        // with its search score for the question
  std::vector<AskInput> inputs;         // in the order of the run request's inputs
  std::vector<SearchRow> alternatives;  // at most 6, score 0
  std::string outcome;                  // "SOLVED", "NEEDS_INPUT", ...; empty when absent
  std::string message;
  std::vector<std::string> needs;  // inputs the question did not give
  size_t unplaced = 0;             // stated values the reading could not place
  // The output the question asks for, as the reading names it: for a
  // relation the quantity solved for, for a procedure the output asked,
  // which need not be the one its run answers first.
  std::optional<std::string> target;
  std::optional<std::string> unit_asked;  // the unit that output is asked in ("kJ"), where one is
  bool answered = false;
};

// A question that no capability reads.
struct AskFallback {
  std::string message;
  std::vector<SearchRow> closest;  // at most 6
};

using AskRoute = std::variant<AskReply, AskFallback>;

// The engine entries the view calls: the capability search (query, limit ->
// hits JSON text) and the question reader (trimmed question -> outcome and
// why its reading is incomplete).
struct SearchEngine {
  std::function<std::string(std::string_view, size_t)> search;
  std::function<qo::AskReport(std::string_view)> read;
};

// The own model's engine entries; each loads the model pack first.
const SearchEngine& search_model_engine();

// The one remembered search: its query, its limit and its rows.
struct SearchCache {
  std::mutex mutex;
  std::optional<std::string> query;
  size_t limit = 0;
  std::vector<SearchRow> rows;
};

// The hits of `query` (leading white space removed, trailing kept), best
// first, at most `limit`: through the process-wide cache and the own model.
std::vector<SearchRow> search_cached(std::string_view query, size_t limit);
// Routes a question in words to the capability that reads it, or to a
// message with the closest capabilities.
AskRoute search_ask(std::string_view question);

// The same over a given cache and engine.
std::vector<SearchRow> search_cached_in(SearchCache& cache, const SearchEngine& engine, std::string_view query,
                                        size_t limit);
AskRoute search_ask_in(SearchCache& cache, const SearchEngine& engine, std::string_view question);

// A hit named after the catalogue's entry for the key, else after the
// engine's name (or the key) and topic.
SearchRow search_make_hit(std::string_view model_id, std::string_view key, std::string_view fallback_name, float score,
                          std::string_view fallback_topic);

// The text items of an optional JSON array, other items skipped.
std::vector<std::string> ask_string_items(const qo::Json* array);

}  // namespace desk
