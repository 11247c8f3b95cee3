// The search view (see search.h).
#include "qo/base/ascii.h"
#include "pages/search.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "qo/ask/ask.h"
#include "display/display_data.h"
#include "binding/model.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Applies to both sources of a fallback's closest list: it is the limit passed to the search and
// the cut made on the outcome's own alternatives.
constexpr size_t kClosestLimit = 6;
constexpr size_t kAlternativesLimit = 6;
// A capability ranked below the first 20 hits for its question gets score 0, the same as an
// unknown score.
constexpr size_t kScoreLimit = 20;

// The model pack lives until the process ends: the engine's caches may hold
// it without owning it.
std::shared_ptr<const qo::Pack> own_pack() {
  // The aliasing constructor with an empty owner gives a pointer that is not null but has no
  // control block, so no copy of it, however long the engine keeps one, ever deletes the pack.
  return std::shared_ptr<const qo::Pack>(std::shared_ptr<const qo::Pack>(), &tessary::model_pack_force());
}

std::string string_member(const qo::Json& object, std::string_view key) {
  const std::string* text = object.find_string(key);
  return text ? *text : std::string();
}

// The query from its first character that is not white space; empty when
// there is none.
std::string_view without_leading_space(std::string_view query) {
  const std::string_view trimmed = qo::text_trim(query);
  if (trimmed.empty()) return {};
  // The offset is a pointer difference, which holds because the trimmed view points into the query
  // itself. Only the front is cut: "  ohm " becomes "ohm ".
  return query.substr(static_cast<size_t>(trimmed.data() - query.data()));
}

float hit_score(const qo::Json& hit) {
  const qo::Json* score = hit.find("score");
  double x = 0;
  // Rejecting values that are not finite also keeps NaN away from the comparison in sort_rows,
  // which would otherwise stop being a valid ordering.
  if (!score || !score->number_as_f64(x) || !std::isfinite(x)) return 0;
  return static_cast<float>(x);
}

std::vector<SearchRow> rows_of_hits(std::string_view hits_text) {
  std::vector<SearchRow> rows;
  const auto hits = qo::json_parse(hits_text);
  if (!hits || !hits->is_array()) return rows;
  for (const qo::Json& hit : hits->items()) {
    const std::string* key = hit.find_string("key");
    // The key is the row's identity for links and comparisons, so a hit without one is dropped,
    // while a missing name, topic or score only falls back.
    if (!key) continue;
    rows.push_back(
        search_make_hit(own_model_id, *key, string_member(hit, "name"), hit_score(hit), string_member(hit, "topic")));
  }
  return rows;
}

// Best first; equal scores by model id, then key, so that the list does not
// depend on the engine's order among equals.
void sort_rows(std::vector<SearchRow>& rows) {
  // Rows equal in score, model and key keep the order they came in, because the sort is stable.
  std::ranges::stable_sort(rows, [](const SearchRow& a, const SearchRow& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.model_id != b.model_id) return a.model_id < b.model_id;
    return a.key < b.key;
  });
}

// ---- Routing a question ----

// The rows of an outcome's "alternatives" that name a capability, in order.
std::vector<SearchRow> alternative_rows(const qo::Json& outcome) {
  std::vector<SearchRow> rows;
  const qo::Json* alternatives = outcome.find("alternatives");
  if (!alternatives) return rows;
  for (const qo::Json& item : alternatives->items()) {
    const std::string* key = item.find_string("capability");
    if (key) rows.push_back(search_make_hit(own_model_id, *key, string_member(item, "name"), 0, ""));
  }
  return rows;
}

AskFallback fallback_of(SearchCache& cache, const SearchEngine& engine, const qo::Json& outcome,
                        std::string_view question) {
  AskFallback fallback;
  fallback.closest = alternative_rows(outcome);
  // Only an ambiguous outcome has its own message shown; any other outcome, or an ambiguous one
  // with no message, gets the general text below.
  if (string_member(outcome, "outcome") == "AMBIGUOUS") fallback.message = string_member(outcome, "message");
  // The search runs only when the outcome names no alternatives. It goes through the given cache,
  // so it replaces the one remembered search, and the hit list's next different query has to
  // search again.
  if (fallback.closest.empty()) fallback.closest = search_cached_in(cache, engine, question, kClosestLimit);
  if (fallback.closest.size() > kClosestLimit) fallback.closest.resize(kClosestLimit);
  if (fallback.message.empty())
    fallback.message =
        "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
  return fallback;
}

float question_score(const SearchEngine& engine, std::string_view question, std::string_view key) {
  // Asks the engine directly rather than through search_cached_in, so scoring a question leaves
  // the remembered hit list in place.
  const auto hits = qo::json_parse(engine.search(question, kScoreLimit));
  if (!hits || !hits->is_array()) return 0;
  for (const qo::Json& hit : hits->items()) {
    const std::string* hit_key = hit.find_string("key");
    if (hit_key && *hit_key == key) return hit_score(hit);
  }
  return 0;
}

// The length of the number at the start of `text`: a sign, digits and
// points, then an exponent only when at least one digit follows it.
size_t leading_number_length(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  while (at < text.size() && (qo::is_ascii_digit(text[at]) || text[at] == '.')) ++at;
  if (at == text.size() || (text[at] != 'e' && text[at] != 'E')) return at;
  // The exponent is scanned on a second index so that it can be given up whole: "1e-3 m" gives 4,
  // while "3em" finds no digit after the "e" and gives 1.
  size_t exp = at + 1;
  if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
  const size_t digits_from = exp;
  while (exp < text.size() && qo::is_ascii_digit(text[exp])) ++exp;
  return exp > digits_from ? exp : at;
}

bool starts_with_white_space(std::string_view text) {
  // Four bytes are the longest UTF-8 character, so the first one is decoded whole even when it is
  // a space outside ASCII. A later character may be cut short, but only the first is looked at.
  const std::u32string first = qo::text_to_chars(text.substr(0, std::min<size_t>(text.size(), 4)));
  return !first.empty() && qo::char_is_white_space(first.front());
}

// "3 kg" is a value and a unit; "3kg", "12" and "abc" are values alone.
AskInput text_input(std::string name, std::string_view text) {
  const std::string_view trimmed = qo::text_trim(text);
  const size_t length = leading_number_length(trimmed);
  // The length alone does not prove there is a number: "- m" has length 1 from its sign, has no
  // digit, and so stays one value.
  const bool has_digit = std::ranges::any_of(trimmed.substr(0, length), qo::is_ascii_digit);
  // All three conditions are needed to split. "1e-3 m" gives the value "1e-3" and the unit "m";
  // "1,000 m" stops at the comma, which is not white space, and stays whole. As the text is
  // already trimmed, white space here means a unit follows.
  if (has_digit && length < trimmed.size() && starts_with_white_space(trimmed.substr(length)))
    return {std::move(name), std::string(trimmed.substr(0, length)),
            std::string(qo::text_trim(trimmed.substr(length)))};
  return {std::move(name), std::string(trimmed), ""};
}

bool is_scalar(const qo::Json& value) { return !value.is_array() && !value.is_object(); }

std::string list_value_text(const qo::Json& list) {
  // A flat list reads as a person would type it, so ["a", 2] becomes "a, 2" without quotes. One
  // nested array or object makes the whole list stay JSON, since joining would lose its structure.
  if (!std::ranges::all_of(list.items(), is_scalar)) return qo::json_write(list);
  std::vector<std::string> parts;
  for (const qo::Json& item : list.items()) parts.push_back(item.is_string() ? item.text() : qo::json_write(item));
  return qo::join_texts(parts, ", ");
}

AskInput ask_input(std::string name, const qo::Json& value) {
  // Only strings are searched for a unit; every other type leaves the unit empty. There is no
  // default case, so compilers that check enum switches can point out a type added later.
  switch (value.type()) {
    case qo::Json::Type::Null: return {std::move(name), "", ""};
    case qo::Json::Type::Bool: return {std::move(name), value.as_bool() ? "true" : "false", ""};
    case qo::Json::Type::Number: return {std::move(name), value.text(), ""};
    case qo::Json::Type::Object: return {std::move(name), qo::json_write(value), ""};
    case qo::Json::Type::Array: return {std::move(name), list_value_text(value), ""};
    case qo::Json::Type::String: return text_input(std::move(name), value.text());
  }
  return {std::move(name), "", ""};
}

// Accepts null so that lookups can be chained without a check between them, as read_inputs does
// with the request.
const qo::Json* object_member(const qo::Json* object, std::string_view key) {
  const qo::Json* member = object ? object->find(key) : nullptr;
  return member && member->is_object() ? member : nullptr;
}

std::vector<AskInput> read_inputs(const qo::Json& outcome) {
  const qo::Json* inputs = object_member(outcome.find("request"), "inputs");
  // The outcome's own inputs are used only when the request has no inputs object; an empty object
  // there counts as present and gives no inputs.
  if (!inputs) inputs = object_member(&outcome, "inputs");
  std::vector<AskInput> read;
  if (!inputs) return read;
  for (const auto& [name, value] : inputs->members()) read.push_back(ask_input(name, value));
  return read;
}

bool same_capability(const SearchRow& a, const SearchRow& b) { return a.model_id == b.model_id && a.key == b.key; }

std::vector<SearchRow> distinct_alternatives(const qo::Json& outcome, const SearchRow& hit) {
  std::vector<SearchRow> kept;
  for (SearchRow& row : alternative_rows(outcome)) {
    // The limit counts rows kept, not rows looked at, so the hit itself and repeated capabilities
    // do not use up places.
    if (kept.size() == kAlternativesLimit) break;
    const bool seen = same_capability(row, hit) ||
                      std::ranges::any_of(kept, [&](const SearchRow& k) { return same_capability(row, k); });
    if (!seen) kept.push_back(std::move(row));
  }
  return kept;
}

AskReply reply_of(const SearchEngine& engine, const qo::AskReport& report, const std::string& key,
                  std::string_view question) {
  const qo::Json& outcome = report.outcome;
  AskReply reply;
  reply.hit =
      search_make_hit(own_model_id, key, string_member(outcome, "name"), question_score(engine, question, key), "");
  reply.inputs = read_inputs(outcome);
  // The outcome's own target, not its run request's: a procedure runs
  // without one and answers its primary output first, whatever was asked.
  if (const std::string* target = outcome.find_string("target")) reply.target = *target;
  if (const std::string* unit = outcome.find_string("unit_asked")) reply.unit_asked = *unit;
  reply.alternatives = distinct_alternatives(outcome, reply.hit);
  reply.outcome = string_member(outcome, "outcome");
  reply.message = string_member(outcome, "message");
  const qo::Json* answer = outcome.find("answer");
  // Whether the question was answered rests on an answer that is present and not null, not on the
  // outcome code.
  reply.answered = answer && !answer->is_null();
  reply.needs = ask_string_items(outcome.find("needs"));
  reply.unplaced = report.unplaced.size();
  return reply;
}

SearchCache& shared_cache() {
  // A function-local static is built on first use, and safely so if threads race. The cache holds
  // a mutex and cannot be copied, hence the reference.
  static SearchCache cache;
  return cache;
}

}  // namespace

const SearchEngine& search_model_engine() {
  static const SearchEngine engine{
      [](std::string_view query, size_t limit) { return qo::search_capabilities(own_pack(), query, limit); },
      [](std::string_view question) { return qo::read_question_report(own_pack(), question); }};
  return engine;
}

SearchRow search_make_hit(std::string_view model_id, std::string_view key, std::string_view fallback_name, float score,
                          std::string_view fallback_topic) {
  SearchRow row{std::string(key),
                std::string(fallback_name.empty() ? key : fallback_name),
                std::string(fallback_topic),
                std::string(model_id),
                std::string(model_id),
                score};
  const IndexModel* model = catalog_find_entry(model_id);
  if (!model) return row;
  row.model_display = model->display;
  for (const IndexTopic& topic : model->topics) {
    auto cap = std::ranges::find(topic.caps, key, &IndexCap::key);
    if (cap == topic.caps.end()) continue;
    row.name = cap->name;
    row.topic = topic.name;
    return row;
  }
  // The model is known but lists no such key: the row has the model's display name and keeps the
  // fallback name and topic.
  return row;
}

std::vector<std::string> ask_string_items(const qo::Json* array) {
  std::vector<std::string> texts;
  if (!array) return texts;
  for (const qo::Json& item : array->items())
    if (item.is_string()) texts.push_back(item.text());
  return texts;
}

std::vector<SearchRow> search_cached_in(SearchCache& cache, const SearchEngine& engine, std::string_view query,
                                        size_t limit) {
  const std::string_view stripped = without_leading_space(query);
  if (stripped.empty()) return {};
  {
    std::lock_guard lock(cache.mutex);
    // An unused cache holds no query, and an empty optional equals no text, so it cannot match.
    // The limit is compared too, since rows cut for a smaller limit would be too few for a larger
    // one.
    if (cache.query == stripped && cache.limit == limit) return cache.rows;
  }
  // No lock is held here, so two callers that both miss may both search; each returns its own rows
  // and the later one is remembered.
  std::vector<SearchRow> rows = rows_of_hits(engine.search(stripped, limit));
  sort_rows(rows);
  // The cut must follow the sort, or better hits late in the engine's order could be lost.
  if (rows.size() > limit) rows.resize(limit);
  // Query, limit and rows change under one lock, so a reader cannot pair one search's query with
  // another's rows.
  std::lock_guard lock(cache.mutex);
  cache.query = std::string(stripped);
  cache.limit = limit;
  cache.rows = rows;
  return rows;
}

AskRoute search_ask_in(SearchCache& cache, const SearchEngine& engine, std::string_view question) {
  const std::string_view trimmed = qo::text_trim(question);
  if (trimmed.empty()) return AskFallback{"Type a question, e.g. one of the worked examples.", {}};
  const qo::AskReport report = engine.read(trimmed);
  const std::string* key = report.outcome.find_string("capability");
  // A named capability alone decides the route. A question that lacks inputs still becomes a
  // reply, with its needs listed and answered false.
  if (!key) return fallback_of(cache, engine, report.outcome, trimmed);
  return reply_of(engine, report, *key, trimmed);
}

std::vector<SearchRow> search_cached(std::string_view query, size_t limit) {
  return search_cached_in(shared_cache(), search_model_engine(), query, limit);
}

AskRoute search_ask(std::string_view question) {
  // Readings are not remembered: each call with a question that is not blank runs the reader
  // again, so this is for a question being asked, not for every frame.
  return search_ask_in(shared_cache(), search_model_engine(), question);
}

}  // namespace desk
