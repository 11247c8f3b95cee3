// Every documented question of the model and every example of both relation
// test models, with a word that can change what it asks (a particle, a
// determiner, "per", a verb of change) put into a few places: before its
// first number, after the word after that number, after its first word and
// before its last. Each such question is refused, or the word is read there
// by one of the reader's rules that read such words: a reading answers no
// question with one of them passed over.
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

// The places a word is put before: the first number, the word after the
// word after it, the second word and the last.
std::vector<size_t> places(const std::vector<std::string>& words) {
  std::vector<size_t> at = {1, words.size() - 1};
  const auto number = std::find_if(words.begin(), words.end(),
                                   [](const std::string& w) { return std::isdigit(static_cast<unsigned char>(w[0])); });
  if (number != words.end()) {
    const size_t k = static_cast<size_t>(number - words.begin());
    at.push_back(k);
    if (k + 2 < words.size()) at.push_back(k + 2);
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  return at;
}

// Asks each question with each word in each place; says how many variants
// were answered, and fails for each answered with the word read by none of
// the rules.
size_t expect_read_or_refused(const std::shared_ptr<const Pack>& pack, const std::vector<std::string>& questions,
                              const std::vector<std::string_view>& inserted) {
  size_t answered = 0;
  for (const std::string& question : questions) {
    const std::vector<std::string> words = split_words(question);
    if (words.size() < 3) continue;
    for (size_t at : places(words)) {
      for (std::string_view word : inserted) {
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
        EXPECT_TRUE(kReadingRules.contains(found->rule))
            << asked << ": '" << word << "' read by '" << found->rule << "'";
      }
    }
  }
  return answered;
}

TEST(WordsToReadVariants, TheDocumentedQuestions) {
  const std::shared_ptr<const Pack> pack = ask_model::model_pack();
  expect_read_or_refused(pack, question_tables::table_questions(QO_RESOURCE(question_set_documented)),
                         {"up", "down", "on", "out", "another", "each", "all", "per", "falls", "rising"});
}

TEST(WordsToReadVariants, TheRelationModelsExamples) {
  const std::vector<std::string_view> inserted = {
      "up",    "down", "on",  "off", "out", "some",  "any",   "such",  "another", "other",   "each",
      "every", "both", "all", "no",  "per", "rises", "falls", "heats", "cools",   "lowered", "rising"};
  for (const std::shared_ptr<const Pack>& pack : {relations_pack(), second_relations_pack()})
    EXPECT_GT(expect_read_or_refused(pack, ask_model::relation_examples(*pack), inserted), 0u);
}

}  // namespace
}  // namespace qo
