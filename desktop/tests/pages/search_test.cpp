// The search view over a scripted engine (the one-entry cache, the reading
// of hit lists, the routing of questions and of the values read from them)
// and over the shipped model.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "pages/frame.h"
#include "pages/search.h"

namespace desk {
namespace {

// An engine that answers from fixed texts and records every call.
struct ScriptedEngine {
  // Returned for any query and limit, so filtering, sorting and cutting seen in a test are the
  // work of the code under test.
  std::string hits = "[]";
  std::string outcome = "{}";
  // These are views, so the text behind them must outlive the reports; the tests use string
  // literals, which do.
  std::vector<std::string_view> unplaced;  // the causes the reader reports
  std::vector<std::string> searches;       // "query|limit"
  std::vector<std::string> questions;

  // The callbacks hold a pointer to this object, so it must outlive the engine and stay in place.
  // They read hits and outcome at each call, which lets a test change the texts after building the
  // engine.
  SearchEngine engine() {
    return {[this](std::string_view query, size_t limit) {
              // The limit is recorded but not applied: a search for 2 rows still gets the whole
              // text.
              searches.push_back(std::string(query) + "|" + std::to_string(limit));
              return hits;
            },
            [this](std::string_view question) {
              questions.emplace_back(question);
              // An outcome that does not parse is reported as JSON null rather than failing here.
              return qo::AskReport{qo::json_parse(outcome).value_or(qo::Json::null()), {}, unplaced};
            }};
  }
};

// Joins the keys in row order, so that one string comparison checks which rows are present, their
// order and their number. No rows give an empty string.
std::string keys_of(const std::vector<SearchRow>& rows) {
  std::string text;
  for (const SearchRow& row : rows) text += (text.empty() ? "" : " ") + row.key;
  return text;
}

TEST(SearchCache, BlankQueriesNeverSearchAndKeepTheEntry) {
  ScriptedEngine scripted;
  scripted.hits = R"([{"key":"a","score":1}])";
  const SearchEngine engine = scripted.engine();
  SearchCache cache;
  // Fills the entry first, so that there is something for the blank queries to disturb.
  ASSERT_EQ(keys_of(search_cached_in(cache, engine, "ohm", 60)), "a");
  // The last query contains an ideographic space (U+3000), which has to count as white space just
  // as tabs and newlines do.
  for (const char* blank : {"", "   ", "\t\t", " \u3000\n"})
    EXPECT_TRUE(search_cached_in(cache, engine, blank, 60).empty());
  EXPECT_EQ(scripted.searches, std::vector<std::string>{"ohm|60"});
  EXPECT_EQ(cache.query, "ohm");
}

TEST(SearchCache, OneEntryKeyedByStrippedQueryAndLimit) {
  ScriptedEngine scripted;
  // The loop's six queries cause three searches: "ohm" fills the entry and the next two strip to
  // it, "ohm " replaces it and is then repeated, and the last "ohm" has to search again because
  // only one entry is kept.
  scripted.hits = R"([{"key":"a","score":1}])";
  const SearchEngine engine = scripted.engine();
  SearchCache cache;
  // Leading white space is stripped; trailing white space is part of the
  // query (the engine then reads the last word as complete).
  for (const char* query : {"ohm", "  ohm", "\tohm", "ohm ", "ohm ", "ohm"}) search_cached_in(cache, engine, query, 60);
  // The limit is part of the key too, so 6 replaces the entry for 60, and going back to 60
  // searches a fifth time.
  search_cached_in(cache, engine, "ohm", 6);
  search_cached_in(cache, engine, "ohm", 60);
  const std::vector<std::string> expected{"ohm|60", "ohm |60", "ohm|60", "ohm|6", "ohm|60"};
  EXPECT_EQ(scripted.searches, expected);
  EXPECT_EQ(cache.query, "ohm");
  EXPECT_EQ(cache.limit, 60u);
  EXPECT_EQ(keys_of(cache.rows), "a");
}

TEST(SearchCache, RowsReadLenientlySortedAndCut) {
  ScriptedEngine scripted;
  // Eleven hits give nine rows: the one without a key and the one whose key is a number are
  // dropped, whatever their score. A score that is absent, is text or overflows (1e400) counts as
  // 0 and keeps its row.
  scripted.hits = R"([
    {"key":"zeta","score":2},
    {"key":"alpha","score":2},
    {"name":"no key","score":9},
    {"key":7,"score":9},
    {"key":"missing"},
    {"key":"text_score","score":"5"},
    {"key":"huge","score":1e400},
    {"key":"top","score":3.25},
    {"key":"percent_of_number","name":"engine name","topic":"engine topic","score":1},
    {"key":"unlisted","name":"Unlisted thing","topic":"Elsewhere","score":0.5},
    {"key":"nameless","name":"","topic":7,"score":0.5}
  ])";
  const SearchEngine engine = scripted.engine();
  SearchCache cache;
  const std::vector<SearchRow> rows = search_cached_in(cache, engine, "q", 60);
  // Highest score first, and equal scores in key order: zeta comes before alpha in the hits, but
  // alpha leads in the rows.
  EXPECT_EQ(keys_of(rows), "top alpha zeta percent_of_number nameless unlisted huge missing text_score");
  EXPECT_EQ(rows[0].score, 3.25f);
  // The last row is text_score, whose score "5" is a string and is not converted.
  EXPECT_EQ(rows.back().score, 0.0f);
  // A key the catalogue lists is named after the catalogue.
  const SearchRow& listed = rows[3];
  EXPECT_EQ(listed.name, "Percent of a number");
  EXPECT_EQ(listed.topic, "Arithmetic");
  EXPECT_EQ(listed.model_id, "tessary");
  EXPECT_EQ(listed.model_display, "Tessary");
  // Other keys keep the engine's name (or the key) and topic.
  EXPECT_EQ(rows[4].name, "nameless");
  // The engine's topic was the number 7, and a topic that is not text becomes empty.
  EXPECT_EQ(rows[4].topic, "");
  EXPECT_EQ(rows[5].name, "Unlisted thing");
  EXPECT_EQ(rows[5].topic, "Elsewhere");

  // The cut comes after the sort. Cutting the raw hits to two first would leave zeta and alpha and
  // lose top.
  EXPECT_EQ(keys_of(search_cached_in(cache, engine, "q", 2)), "top alpha");
  // The text also serves as the query, because a repeated query and limit would be answered from
  // the entry without reading the new text. An object in place of the list, a list without objects
  // and an unclosed list give no rows.
  for (const char* broken : {"", "{\"key\":\"a\"}", "[1, \"a\", null]", "[{\"key\":\"a\"}"}) {
    scripted.hits = broken;
    EXPECT_TRUE(search_cached_in(cache, engine, broken, 60).empty()) << broken;
  }
}

TEST(SearchMakeHit, CatalogueNamesWinOverTheEngines) {
  const SearchRow listed = search_make_hit("tessary", "what_percent", "x", 2.5f, "y");
  EXPECT_EQ(listed.key, "what_percent");
  EXPECT_NE(listed.name, "x");
  EXPECT_NE(listed.topic, "y");
  EXPECT_EQ(listed.score, 2.5f);
  // The catalogue name belongs to the model and key together. Under another model the same key
  // falls back to the key as its name, the given topic, and the model id as its display name.
  const SearchRow unknown_model = search_make_hit("other", "what_percent", "", 0, "t");
  EXPECT_EQ(unknown_model.name, "what_percent");
  EXPECT_EQ(unknown_model.topic, "t");
  EXPECT_EQ(unknown_model.model_display, "other");
}

// ---- Routing a question -----------------------------------------------------

const AskReply& reply_of(const AskRoute& route) {
  // Gives the failure path something to refer to, so a wrong route fails the check without a null
  // dereference. On success the result points into the route, which the caller must therefore keep
  // alive.
  static const AskReply none;
  const AskReply* reply = std::get_if<AskReply>(&route);
  EXPECT_TRUE(reply);
  return reply ? *reply : none;
}

const AskFallback& fallback_of(const AskRoute& route) {
  static const AskFallback none;
  const AskFallback* fallback = std::get_if<AskFallback>(&route);
  EXPECT_TRUE(fallback);
  return fallback ? *fallback : none;
}

const std::string kNobodyReads =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

TEST(SearchAsk, BlankQuestionAsksForOne) {
  ScriptedEngine scripted;
  SearchCache cache;
  const AskRoute route = search_ask_in(cache, scripted.engine(), " \t\n ");
  const AskFallback& fallback = fallback_of(route);
  EXPECT_EQ(fallback.message, "Type a question, e.g. one of the worked examples.");
  EXPECT_TRUE(fallback.closest.empty());
  // A blank question stops before the reader and the search, so neither list has an entry.
  EXPECT_TRUE(scripted.questions.empty());
  EXPECT_TRUE(scripted.searches.empty());
}

TEST(SearchAsk, UnreadQuestionGetsAMessageAndTheClosestCapabilities) {
  struct Case {
    std::string outcome;
    std::string message;
    std::string closest;
    // Stays empty where the engine's alternatives supply the closest capabilities; the search is
    // run only when they give none.
    std::vector<std::string> searches;
  };
  // The entry without a capability is skipped before the cut to six. Cutting first would end the
  // list at a5 instead of a6.
  const std::string seven_alternatives =
      R"([{"capability":"a1"},{"capability":"a2","name":"Two"},{"name":"no key"},{"capability":"a3"},)"
      R"({"capability":"a4"},{"capability":"a5"},{"capability":"a6"},{"capability":"a7"}])";
  const Case cases[] = {
      // The engine's alternatives are the closest; its message counts only
      // for an ambiguous question.
      {R"({"outcome":"AMBIGUOUS","message":"Which one?","capability":null,"alternatives":)" + seven_alternatives + "}",
       "Which one?",
       "a1 a2 a3 a4 a5 a6",
       {}},
      {R"({"outcome":"OUT_OF_SCOPE","message":"engine words","alternatives":[{"capability":"a1"}]})",
       kNobodyReads,
       "a1",
       {}},
      {R"({"outcome":"AMBIGUOUS","message":""})", kNobodyReads, "s1 s2 s3 s4 s5 s6", {"how far|6"}},
      {R"({"outcome":"OUT_OF_SCOPE","capability":7,"alternatives":{}})",
       kNobodyReads,
       "s1 s2 s3 s4 s5 s6",
       {"how far|6"}},
      {"[]", kNobodyReads, "s1 s2 s3 s4 s5 s6", {"how far|6"}},
  };
  for (const Case& c : cases) {
    // A new engine and cache for each case, so that the recorded calls belong to that case alone.
    ScriptedEngine scripted;
    scripted.outcome = c.outcome;
    scripted.hits = R"([{"key":"s1","score":7},{"key":"s2","score":6},{"key":"s3","score":5},{"key":"s4","score":4},)"
                    R"({"key":"s5","score":3},{"key":"s6","score":2},{"key":"s7","score":1}])";
    SearchCache cache;
    const AskRoute route = search_ask_in(cache, scripted.engine(), "  how far \n");
    const AskFallback& fallback = fallback_of(route);
    // A question is stripped at both ends, unlike a query of the cached search, which keeps its
    // trailing white space.
    EXPECT_EQ(scripted.questions, std::vector<std::string>{"how far"});
    EXPECT_EQ(fallback.message, c.message) << c.outcome;
    EXPECT_EQ(keys_of(fallback.closest), c.closest) << c.outcome;
    EXPECT_EQ(scripted.searches, c.searches) << c.outcome;
    // The key check above does not stop the test when it fails, so an empty list must not be
    // indexed. Alternatives carry no score and show 0, while searched rows keep theirs, here 7 for
    // s1.
    if (!fallback.closest.empty()) {
      EXPECT_EQ(fallback.closest[0].score, c.searches.empty() ? 0.0f : 7.0f);
    }
  }
}

TEST(SearchAsk, ReadQuestionGivesItsCapabilityInputsAndReadings) {
  ScriptedEngine scripted;
  // The inputs are taken from the request, and the outcome's own "inputs" is passed over because
  // the request has a usable object.
  scripted.outcome = R"({
    "capability": "percent_of_number", "name": "engine name", "outcome": "NEEDS_INPUT", "message": "give x",
    "target": "part", "unit_asked": "kJ",
    "request": {"key": "percent_of_number", "target": "result", "inputs": {
      "speed": "4 m/s", "big": " -2.5e3   m/s ", "glued": "3kg", "plain": "12", "word": "abc", "blank": "  ",
      "exp": "1e m", "bare_exponent": "e5 m", "sci": "6.02E+23 per mol", "points": "... x", "tabbed": "7\tkg",
      "list": [1, 2, 3], "mixed": ["a", true, null, 2.50], "nested": [[1, 2], [3, 4]], "pairs": [{"a": 1}],
      "yes": true, "no": false, "nothing": null, "number": 2.50, "object": {"re": 1, "im": -2}}},
    "inputs": {"ignored": 1},
    "alternatives": [{"capability": "percent_of_number"}, {"capability": "what_percent"}, {"name": "none"},
                     {"capability": "what_percent"}, {"capability": "b1", "name": "B one"}, {"capability": "b2"},
                     {"capability": "b3"}, {"capability": "b4"}, {"capability": "b5"}, {"capability": "b6"}],
    "needs": ["x", 3, "y"],
    "answer": null})";
  // The reading's score is found by its key, not by position: its capability is the second hit, so
  // 4.5 is expected and not 9.
  scripted.hits = R"([{"key":"what_percent","score":9},{"key":"percent_of_number","score":4.5}])";
  // The count of unplaced values comes from the report's causes, never
  // from the message's words.
  scripted.unplaced = {"no_input_fits", "unit_disagrees"};
  SearchCache cache;
  const AskRoute route = search_ask_in(cache, scripted.engine(), " 15% of what? ");
  const AskReply& reply = reply_of(route);
  EXPECT_EQ(reply.hit.key, "percent_of_number");
  EXPECT_EQ(reply.hit.name, "Percent of a number");
  EXPECT_EQ(reply.hit.score, 4.5f);
  // The score comes from its own search, past the cache.
  EXPECT_EQ(scripted.searches, std::vector<std::string>{"15% of what?|20"});
  EXPECT_FALSE(cache.query);

  // Values that are not strings become text: a flat list is joined with commas, a list holding
  // lists or objects stays compact JSON, and 2.50 keeps its digits as written. A null is empty by
  // itself but spelled out inside a list.
  struct Expected {
    const char* name;
    const char* value;
    const char* unit;
  };
  // Strings are trimmed, then split at white space into value and unit, so "3kg" stays whole. "1e
  // m" and "... x" are not split, but "e5 m" is.
  const Expected inputs[] = {
      {"speed", "4", "m/s"},
      {"big", "-2.5e3", "m/s"},
      {"glued", "3kg", ""},
      {"plain", "12", ""},
      {"word", "abc", ""},
      {"blank", "", ""},
      {"exp", "1e m", ""},
      {"bare_exponent", "e5", "m"},
      {"sci", "6.02E+23", "per mol"},
      {"points", "... x", ""},
      {"tabbed", "7", "kg"},
      {"list", "1, 2, 3", ""},
      {"mixed", "a, true, null, 2.50", ""},
      {"nested", "[[1,2],[3,4]]", ""},
      {"pairs", "[{\"a\":1}]", ""},
      {"yes", "true", ""},
      {"no", "false", ""},
      {"nothing", "", ""},
      {"number", "2.50", ""},
      {"object", "{\"re\":1,\"im\":-2}", ""},
  };
  // Stops the test on a wrong count, since the loop indexes both lists. Inputs are expected in the
  // order of the JSON text.
  ASSERT_EQ(reply.inputs.size(), std::size(inputs));
  for (size_t i = 0; i < std::size(inputs); ++i) {
    EXPECT_EQ(reply.inputs[i].name, inputs[i].name);
    EXPECT_EQ(reply.inputs[i].value, inputs[i].value) << inputs[i].name;
    EXPECT_EQ(reply.inputs[i].unit, inputs[i].unit) << inputs[i].name;
  }
  // What the question asks is the reading's own target, not its run's.
  EXPECT_EQ(reply.target, "part");
  EXPECT_EQ(reply.unit_asked, "kJ");
  // Its own capability and repeats are dropped, at most six kept.
  EXPECT_EQ(keys_of(reply.alternatives), "what_percent b1 b2 b3 b4 b5");
  EXPECT_EQ(reply.alternatives[1].name, "B one");
  EXPECT_EQ(reply.alternatives[0].score, 0.0f);
  EXPECT_EQ(reply.outcome, "NEEDS_INPUT");
  EXPECT_EQ(reply.message, "give x");
  // The 3 in the list is not text and is skipped.
  EXPECT_EQ(reply.needs, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(reply.unplaced, 2u);
  EXPECT_FALSE(reply.answered);
}

TEST(SearchAsk, ReadQuestionWithoutRequestUsesTheOutcomesInputs) {
  ScriptedEngine scripted;
  // The request's inputs are a list, not an object, so the outcome's inputs are used instead. A
  // null target and a numeric unit both count as not given.
  scripted.outcome =
      R"({"capability":"k","target":null,"unit_asked":5,"request":{"inputs":[1],"target":"r"},"inputs":{"a":"5"},)"
      R"("answer":{"target":"r"}})";
  scripted.hits = "not json";
  SearchCache cache;
  const AskRoute route = search_ask_in(cache, scripted.engine(), "q");
  const AskReply& reply = reply_of(route);
  ASSERT_EQ(reply.inputs.size(), 1u);
  EXPECT_EQ(reply.inputs[0].value, "5");
  EXPECT_FALSE(reply.target) << "neither the run's target nor the answer's";
  EXPECT_FALSE(reply.unit_asked);
  // Having an answer decides this, not the outcome word, which is absent here.
  EXPECT_TRUE(reply.answered);
  EXPECT_EQ(reply.hit.score, 0.0f);
  EXPECT_EQ(reply.hit.name, "k");
  EXPECT_EQ(reply.outcome, "");
  EXPECT_TRUE(reply.alternatives.empty() && reply.needs.empty());

  // Neither the request nor the inputs is an object, which leaves a reading with no inputs rather
  // than a fallback.
  scripted.outcome = R"({"capability":"k","request":"no","inputs":"none"})";
  const AskRoute bare = search_ask_in(cache, scripted.engine(), "q");
  EXPECT_TRUE(reply_of(bare).inputs.empty());
}

// ---- The shipped model ------------------------------------------------------

TEST(SearchShipped, FindsCapabilitiesAndRoutesAWorkedQuestion) {
  const std::vector<SearchRow> hits = search_cached("percent", 60);
  ASSERT_FALSE(hits.empty());
  EXPECT_LE(hits.size(), 60u);
  for (const SearchRow& hit : hits) {
    EXPECT_EQ(hit.model_id, "tessary");
    EXPECT_FALSE(hit.name.empty());
  }
  // Starts at 1 to compare each row with the one before; equal scores are allowed.
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);

  const AskRoute route = search_ask("  What is 15% of 80?  ");
  const AskReply& reply = reply_of(route);
  EXPECT_EQ(reply.hit.key, "percent_of_number");
  EXPECT_EQ(reply.hit.topic, "Arithmetic");
  EXPECT_EQ(reply.outcome, "SOLVED");
  EXPECT_TRUE(reply.answered);
  ASSERT_EQ(reply.inputs.size(), 2u);
  // The values are text, so the decimal point matters: the 15 of the question comes back as
  // "15.0".
  EXPECT_EQ(reply.inputs[0].name + "=" + reply.inputs[0].value, "p=15.0");
  EXPECT_EQ(reply.inputs[1].name + "=" + reply.inputs[1].value, "x=80.0");

  const AskRoute unread = search_ask("zzzz qqqq");
  const AskFallback& fallback = fallback_of(unread);
  EXPECT_FALSE(fallback.message.empty());
  EXPECT_LE(fallback.closest.size(), 6u);
}

// The ask box shows an example question; trying it must show its answer,
// not an unrelated capability with empty fields.
TEST(SearchShipped, TheAskHintsExampleIsAnswered) {
  const std::string_view hint = ask_hint;
  const size_t example = hint.find("e.g. ");
  // Must stop the test here: npos + 5 wraps round to 4, and the call below would ask an arbitrary
  // piece of the hint.
  ASSERT_NE(example, std::string_view::npos);
  // Skips the five characters of "e.g. " and asks all that follows, so the hint has to end with
  // its example.
  const AskRoute route = search_ask(hint.substr(example + 5));
  const AskReply& reply = reply_of(route);
  EXPECT_EQ(reply.hit.key, "percent_of_number");
  EXPECT_EQ(reply.outcome, "SOLVED");
  EXPECT_TRUE(reply.answered);
}

}  // namespace
}  // namespace desk
