// Every documented question of the model that asks with "the ..." after its
// verb or "how far apart", asked again with its asked clause changed: a
// word that picks part of the asked quantity ("horizontal", "vertically")
// or names another output of its capability put before the asked noun, a unit of another dimension
// than a length or an angle asked, or a second quantity no capability
// gives asked with it. Each variant is refused, or answered with the output
// its words name: never with the value it gave before under another name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ask_variants.h"
#include "qo/ask/ask.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;
using ask_variants::documented_questions;

// Where a word goes into the asked clause, with the words that pick part
// of what it asks there: past the article after the verb that asks ("Find
// the ", "What is the "), an adjective; after "How far apart ", an adverb.
struct AskedPlace {
  size_t at = 0;
  std::vector<std::string> picking;
};

std::optional<AskedPlace> asked_place(const std::string& question) {
  static const std::regex asks(R"((^|[.?!] )(Find|find|What is|what is|What are|what are) the )");
  static const std::regex how_far(R"((^|[.?!] )(How|how) far apart )");
  std::smatch m;
  if (std::regex_search(question, m, asks))
    return AskedPlace{static_cast<size_t>(m.position(0) + m.length(0)), {"horizontal", "vertical"}};
  if (std::regex_search(question, m, how_far))
    return AskedPlace{static_cast<size_t>(m.position(0) + m.length(0)), {"horizontally", "vertically"}};
  return std::nullopt;
}

// Whether the words asked, up to the first value, join two nouns by "and".
bool asks_two(const std::string& question, size_t at) {
  size_t end = at;
  while (end < question.size() && (std::isalpha(static_cast<unsigned char>(question[end])) || question[end] == ' '))
    ++end;
  return question.substr(at, end - at).find(" and ") != std::string::npos;
}

const qo::OutputSpec* output_of(const qo::Procedure& procedure, std::string_view symbol) {
  for (const qo::OutputSpec& output : procedure.outputs) {
    if (output.symbol == symbol) return &output;
  }
  return nullptr;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The words of each other output's meaning that no other output of the
// capability writes, nor its name: what names that output alone ("second"
// of "second root"), at least four letters and no word that says nothing
// of a quantity ("with", "value"), which the reader reads as plain.
std::vector<std::string> telling_words_of_others(const qo::Procedure& procedure, std::string_view target) {
  static const std::set<std::string, std::less<>> plain = {
      "also", "both",  "each",  "from",   "given", "into", "less",  "more",  "must", "number",
      "only", "other", "over",  "point",  "same",  "than", "that",  "them",  "then", "there",
      "this", "under", "value", "values", "what",  "when", "where", "which", "with"};
  static const std::regex word(R"([a-z]{4,})");
  const std::string name = lower(procedure.name);
  std::vector<std::string> words;
  for (const qo::OutputSpec& output : procedure.outputs) {
    if (output.symbol == target) continue;
    const std::string meaning = lower(output.meaning);
    for (auto it = std::sregex_iterator(meaning.begin(), meaning.end(), word); it != std::sregex_iterator(); ++it) {
      const std::string w = it->str();
      const bool alone = std::none_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const auto& other) {
        return other.symbol != output.symbol && lower(other.meaning).find(w) != std::string::npos;
      });
      if (alone && !plain.contains(w) && name.find(w) == std::string::npos) words.push_back(w);
    }
  }
  return words;
}

// What the documented question gives: the capability's outcome and target.
struct Asked {
  qo::Json outcome;
  const qo::OutputSpec* target = nullptr;
};

Asked asked_of(const ask_variants::Documented& d) {
  Asked asked{qo::read_question_report(model_pack(), d.question).outcome, nullptr};
  if (text_member(asked.outcome, "outcome") == "SOLVED")
    asked.target = output_of(*d.procedure, text_member(asked.outcome, "target"));
  return asked;
}

// A variant with a word put before the asked noun is refused, or its
// target's meaning writes the word.
void expect_word_read_or_refused(const ask_variants::Documented& d, size_t at, const std::string& word) {
  const std::string question = d.question.substr(0, at) + word + " " + d.question.substr(at);
  const qo::Json outcome = qo::read_question_report(model_pack(), question).outcome;
  if (text_member(outcome, "outcome") != "SOLVED") return;
  const std::string key = text_member(outcome, "capability");
  const qo::Procedure* procedure = qo::pack_find_procedure(model_pack()->procedures, key);
  ASSERT_NE(procedure, nullptr) << question;
  const qo::OutputSpec* target = output_of(*procedure, text_member(outcome, "target"));
  EXPECT_TRUE(target && lower(target->meaning).find(word) != std::string::npos)
      << question << ": answered with " << text_member(outcome, "target") << " of " << key;
}

void expect_refused(const std::string& question) {
  const qo::Json outcome = qo::read_question_report(model_pack(), question).outcome;
  EXPECT_NE(text_member(outcome, "outcome"), "SOLVED")
      << question << ": answered with " << text_member(outcome, "target");
}

// A unit of another dimension than the target's, where its meaning names
// a length or an angle.
std::optional<std::string> unit_of_other_dimension(const qo::OutputSpec& target) {
  static const std::regex length(R"(\b(distance|length|side|hypotenuse|radius|leg)\b)");
  static const std::regex angle(R"(\bangle\b)");
  const std::string meaning = lower(target.meaning);
  if (std::regex_search(meaning, angle)) return " in metres";
  if (std::regex_search(meaning, length)) return " in seconds";
  return std::nullopt;
}

TEST(AskedWordsVariants, EachIsRefusedOrAnsweredWithTheOutputItsWordsName) {
  std::set<std::string> asked_once;
  size_t variants = 0;
  for (const ask_variants::Documented& d : documented_questions()) {
    const std::optional<AskedPlace> place = asked_place(d.question);
    if (!place || !asked_once.insert(d.question).second) continue;
    const Asked asked = asked_of(d);
    if (!asked.target) continue;
    // Where two quantities are asked ("the magnitude and direction"), a
    // word may be the second one's.
    std::vector<std::string> words = place->picking;
    for (std::string& w : telling_words_of_others(*d.procedure, asked.target->symbol)) words.push_back(std::move(w));
    if (asks_two(d.question, place->at)) words.clear();
    for (const std::string& word : words) {
      if (lower(d.question).find(word) != std::string::npos) continue;
      expect_word_read_or_refused(d, place->at, word);
      ++variants;
    }
    const std::string kept = ask_variants::without_final_mark(d.question);
    const std::string mark = ask_variants::final_mark(d.question);
    if (const std::optional<std::string> unit = unit_of_other_dimension(*asked.target)) {
      expect_refused(kept + *unit + mark);
      ++variants;
    }
    expect_refused(kept + ", and also its mass" + mark);
    ++variants;
  }
  EXPECT_GT(variants, 100u);
}

}  // namespace
