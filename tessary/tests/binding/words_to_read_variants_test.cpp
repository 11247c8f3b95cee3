// Every documented question of the model and every example of the relation
// test models, with a word that can change what it asks (a particle, a
// determiner, "per", a verb of change) put into a few places: before its
// first number, after the word after that number (a modifier before the
// noun a value names, "a 2 kg rising box"), after the noun after it (a
// particle after a verb's object, "lifts a 2 kg box down"), before its
// first article after its first word (a direction before a place, "goes
// down the hill"), after its first word and before its last. Each such
// question is refused, or the word is read there by one of the reader's
// rules that read such words, and on a relation model by a rule that reads
// the phrase such a word belongs to: a reading answers no question with one
// of them passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/embed.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"
#include "shared/ask_model.h"
#include "shared/question_tables.h"

QO_RESOURCE_DECLARE(question_set_documented);

namespace qo {
namespace {

// The rules that read a word to read where they apply it.
const std::set<std::string, std::less<>> kReadingRules = {
    "asked_question_words",
    "task_verb",
    "story_subject",
    "talk",
    "stated_value",
    "expression",
    "assignment",
    "named_value",
    "value_unit",
    "percent",
    "framed_number",
    "list_run",
    "list_value",
    "rate_period",
    "placed_number",
    "choice",
    "such_that",
    "value_lead",
    "asked_output",
    "target",
    "target_each",
    "asked_verb",
    "capability_text",
    "asked_unit",
    "asked_of_thing",
    "situation",
    "thing_phrase",
    "thing_count",
    "implied_value",
    "assumed_away",
    "ledger_applied",
    "relation_text",
    "temperature_change",
    "value_role",
    "verb_particle",
    "set_aside_negation",
};

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

bool is_article(const std::string& word) { return word == "a" || word == "an" || word == "the"; }

// The places a word is put before: the first number, the word after the
// word after it and the one after that, the first article after the first
// word, the second word and the last.
std::vector<size_t> places(const std::vector<std::string>& words) {
  std::vector<size_t> at = {1, words.size() - 1};
  const auto number = std::find_if(words.begin(), words.end(),
                                   [](const std::string& w) { return std::isdigit(static_cast<unsigned char>(w[0])); });
  if (number != words.end()) {
    const size_t k = static_cast<size_t>(number - words.begin());
    at.push_back(k);
    if (k + 2 < words.size()) at.push_back(k + 2);
    if (k + 3 < words.size()) at.push_back(k + 3);
  }
  const auto article = std::find_if(words.begin() + 1, words.end(), is_article);
  if (article != words.end()) at.push_back(static_cast<size_t>(article - words.begin()));
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  return at;
}

// A word put into the questions, with the rules that may read it: none
// named reads it by any rule that reads such words.
struct Inserted {
  std::string_view word;
  std::set<std::string, std::less<>> rules = {};
};

// On a relation model a word is read by the rules of the phrases it may
// belong to, or by the words every reading shares: a particle by its verb
// phrase, the thing's phrase it opens or the situation it stands in, a
// determiner by the thing it leads or counts or the assumption it sets
// aside, a verb of change by the value it says the change of, the examples
// or the situation that tell it, or the temperature it leaves as the
// reading takes it.
const std::set<std::string, std::less<>> kShared = {"asked_question_words", "task_verb", "story_subject", "talk",
                                                    "stated_value",         "target"};
std::set<std::string, std::less<>> with_shared(std::set<std::string, std::less<>> rules) {
  rules.insert(kShared.begin(), kShared.end());
  return rules;
}
const std::set<std::string, std::less<>> kParticleRules =
    with_shared({"verb_particle", "thing_phrase", "situation", "implied_value", "relation_text", "value_role",
                 "temperature_change", "assumed_away"});
const std::set<std::string, std::less<>> kDeterminerRules =
    with_shared({"thing_phrase", "thing_count", "assumed_away", "set_aside_negation", "situation", "implied_value"});
const std::set<std::string, std::less<>> kChangeRules =
    with_shared({"value_role", "relation_text", "temperature_change", "ledger_applied", "situation", "implied_value",
                 "thing_phrase", "assumed_away"});

// Asks each question with each word in each place; says how many variants
// were answered, and fails for each answered with the word read by none of
// the rules, or by none of the word's own where it names them.
size_t expect_read_or_refused(const std::shared_ptr<const Pack>& pack, const std::vector<std::string>& questions,
                              const std::vector<Inserted>& inserted) {
  size_t answered = 0;
  for (const std::string& question : questions) {
    const std::vector<std::string> words = split_words(question);
    if (words.size() < 3) continue;
    for (size_t at : places(words)) {
      for (const auto& [word, rules] : inserted) {
        std::vector<std::string> variant = words;
        variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), std::string(word));
        const std::string asked = joined(variant);
        const AskWordsRead read = read_question_words(pack, asked);
        const Json* outcome = read.outcome.find("outcome");
        if (outcome == nullptr || !outcome->is_string() || outcome->text() != "SOLVED") continue;
        ++answered;
        const auto found =
            std::find_if(read.words.begin(), read.words.end(), [&](const WordRead& w) { return w.word == word; });
        if (found == read.words.end()) {
          ADD_FAILURE() << asked << ": '" << word << "' is no word to read";
          continue;
        }
        EXPECT_TRUE(kReadingRules.contains(found->rule) && (rules.empty() || rules.contains(found->rule)))
            << asked << ": '" << word << "' read by '" << found->rule << "'";
      }
    }
  }
  return answered;
}

// The rule that reads `word` put into the question at `at`, where a reading
// answers the question so; empty where none does.
std::string rule_reading(const std::shared_ptr<const Pack>& pack, std::vector<std::string> words, size_t at,
                         std::string_view word) {
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), std::string(word));
  const AskWordsRead read = read_question_words(pack, joined(words));
  const Json* outcome = read.outcome.find("outcome");
  if (outcome == nullptr || !outcome->is_string() || outcome->text() != "SOLVED") return {};
  const auto found =
      std::find_if(read.words.begin(), read.words.end(), [&](const WordRead& w) { return w.word == word; });
  return found == read.words.end() ? std::string() : found->rule;
}

// A relation's examples tell a verb in one direction: of a verb and its
// opposite put in the same place, the examples read one at most.
void expect_one_direction_told(const std::shared_ptr<const Pack>& pack, const std::vector<std::string>& questions,
                               std::string_view up, std::string_view down) {
  for (const std::string& question : questions) {
    const std::vector<std::string> words = split_words(question);
    if (words.size() < 3) continue;
    for (size_t at : places(words)) {
      const bool both = rule_reading(pack, words, at, up) == "relation_text" &&
                        rule_reading(pack, words, at, down) == "relation_text";
      EXPECT_FALSE(both) << question << ": '" << up << "' and '" << down << "' both read by the examples at " << at;
    }
  }
}

TEST(WordsToReadVariants, TheDocumentedQuestions) {
  const std::shared_ptr<const Pack> pack = ask_model::model_pack();
  std::vector<Inserted> inserted;
  for (std::string_view word : {"up", "down", "on", "out", "another", "each", "all", "per", "falls", "rising"})
    inserted.push_back({word});
  expect_read_or_refused(pack, question_tables::table_questions(QO_RESOURCE(question_set_documented)), inserted);
}

TEST(WordsToReadVariants, TheRelationModelsExamples) {
  std::vector<Inserted> inserted;
  for (std::string_view word : {"up", "down", "on", "off", "out"}) inserted.push_back({word, kParticleRules});
  for (std::string_view word : {"some", "any", "such", "another", "other", "each", "every", "both", "all", "no"})
    inserted.push_back({word, kDeterminerRules});
  inserted.push_back({"per", with_shared({})});
  for (std::string_view word : {"rises", "falls", "heats", "cools", "lowered", "rising", "heating", "slows"})
    inserted.push_back({word, kChangeRules});
  for (const std::shared_ptr<const Pack>& pack : {relations_pack(), second_relations_pack(), third_relations_pack()}) {
    const std::vector<std::string> examples = ask_model::relation_examples(*pack);
    EXPECT_GT(expect_read_or_refused(pack, examples, inserted), 0u);
    expect_one_direction_told(pack, examples, "ascends", "descends");
  }
}

}  // namespace
}  // namespace qo
