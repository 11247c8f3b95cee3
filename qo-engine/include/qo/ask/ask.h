// The question reader: what the program asks of it.
//
// `read_question` reads a question in words and answers it, and
// `search_capabilities` ranks the pack's capabilities for a short query.
// Both work on one shared, immutable index per pack, built on first use and
// kept in a small process-wide cache. Nothing here throws or reports
// failure other than as a value: a question that cannot be read is an
// outcome with a code and a sentence.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/runner.h"

namespace qo {

// The ask outcome of a question in words. Never fails; text that is not
// UTF-8 is read with U+FFFD in place of what does not decode.
Json read_question(const std::shared_ptr<const Pack>& pack, std::string_view question);

// The outcome with why the reading it reports is incomplete, by the ids of
// the reader's doubt table: its doubts ("meaning_change", "asks_length"),
// or, when no capability reads the question, the remarks its message
// gives; and the cause of each stated value the reading could not place
// ("no_input_fits", "unit_disagrees"), in the order the reading met them.
// The message says the same in words; the ids are what a program reads.
struct AskReport {
  Json outcome;
  std::vector<std::string_view> doubts;
  std::vector<std::string_view> unplaced;
};
AskReport read_question_report(const std::shared_ptr<const Pack>& pack, std::string_view question);

// The words of a question that every reading must read, those that can
// change what it asks (a particle, a determiner, "per", a verb of change),
// each with the rule of the reported reading that read it, or none: what
// holds the reader to reading every such word or refusing. None for a
// documented question, which reads every word.
struct WordRead {
  std::string word;  // as written
  std::string rule;  // the rule's name ("verb_particle", "target_each"); empty where none read it
};
struct AskWordsRead {
  Json outcome;
  std::vector<WordRead> words;  // in question order
};
AskWordsRead read_question_words(const std::shared_ptr<const Pack>& pack, std::string_view question);

// The ids of the reader's doubt table, in its order: every id a report's
// `doubts` may hold.
std::vector<std::string_view> doubt_names();

// A run's outcome as the "answer" member writes it, its texts and values
// moved in.
Json ask_answer_json(Outcome outcome);

// The hits JSON text of a query: [{"key","name","kind","topic","score",
// "snippet"}, ...], at most `limit` hits. Never fails; no match gives "[]".
std::string search_capabilities(const std::shared_ptr<const Pack>& pack, std::string_view query, size_t limit);

// Whether a value read from a question agrees with a documented one.
bool ask_values_agree(const Json& a, const Json& b, bool by_si);

}  // namespace qo
