// Stand-ins for the entries declared in appseam.h, until their modules join
// the desktop. They never invent a result: a form has no fields, a question
// is not routed and a computation answers with no result.
#include "appseam.h"

#include "data.h"
#include "appstate.h"
#include "text.h"

namespace desk {

// Answers the pages' calls from the catalogue alone or with empty values. The form lookup and the
// search both walk the catalogue in order, and the search lowers query and text alike before
// comparing. app_warmup triggers the catalogue's one-time loads, so later callers find them done.
std::optional<CapabilityForm> catalog_capability_form(std::string_view key) {
  const IndexModel* own = catalog_find_entry("tessary");
  if (!own) return std::nullopt;
  for (const IndexTopic& topic : own->topics)
    for (const IndexCap& cap : topic.caps)
      if (cap.key == key) return CapabilityForm{cap.key, {}, std::nullopt, std::nullopt, own->id, false};
  return std::nullopt;
}

namespace {

// Runs of separators produce no empty words, so a blank query gives an empty list.
std::vector<std::string> query_words(std::string_view query) {
  std::vector<std::string> words;
  std::string word;
  for (char c : qo::text_lower(query)) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // gathered.
      word.clear();
      continue;
    }
    word.push_back(c);
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// An empty word list would match everything; search_cached returns before that can happen.
bool matches_all(const std::string& haystack, const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (haystack.find(word) == std::string::npos) return false;
  return true;
}

}  // namespace

std::vector<SearchRow> search_cached(std::string_view query, size_t limit) {
  const std::vector<std::string> words = query_words(query);
  std::vector<SearchRow> rows;
  if (words.empty()) return rows;
  for (const IndexModel& model : catalog_entries())
    for (const IndexTopic& topic : model.topics)
      for (const IndexCap& cap : topic.caps) {
        // Tested before a row is added, so a limit of 0 yields no rows.
        if (rows.size() >= limit) return rows;
        // The joining spaces stop a word from matching across two parts, since query words contain
        // no space.
        const std::string haystack = qo::text_lower(cap.name + " " + cap.key + " " + topic.name);
        if (matches_all(haystack, words)) rows.push_back({model.id, model.display, cap.key, cap.name, topic.name});
      }
  return rows;
}

std::optional<AskRoute> search_ask(std::string_view) { return std::nullopt; }

ComputeOutput compute_output(const ComputeRequest&) { return {}; }

std::shared_ptr<const ComputeResult> compute_stopped_result() { return nullptr; }

void app_warmup() {
  catalog_entries();
  catalog_model_data(0);
}

}  // namespace desk
