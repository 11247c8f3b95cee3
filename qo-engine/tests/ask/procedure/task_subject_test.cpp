// A task told of the one who does it ("Omar factors x^2 + 5x + 6.") reads as
// the task itself ("Factor x^2 + 5x + 6."): the name and the verb's
// inflection are taken away, every task and question verb of the lexicon
// in the third person, found by its class, and nothing else changes; and a
// sentence that tells what the subject got or claims, one a later sentence
// asks after (a question of its own, or about the subject), a name some
// table knows and a story of two people stay as written, the name then the
// story's subject where it is one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/story_subject.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "relations_pack.h"

namespace qo {
namespace {

std::vector<Token> told_as_task(std::string_view question) {
  return ask_tasks_told_of_subject(*ask_index_get(relations_pack()), ask_tokenize(question));
}

// The tokens as a text: each token's text as written, a space before it
// where one was typed between two tokens.
std::string shown(const std::vector<Token>& tokens) {
  std::string text;
  for (const Token& t : tokens) text += (t.space_before && !text.empty() ? " " : "") + t.text;
  return text;
}

// Whether two token lists are alike in every member a step reads.
bool same_tokens(const std::vector<Token>& a, const std::vector<Token>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool same_value = (std::isnan(a[i].value) && std::isnan(b[i].value)) || a[i].value == b[i].value;
    if (a[i].text != b[i].text || a[i].lower != b[i].lower || a[i].kind != b[i].kind ||
        a[i].space_before != b[i].space_before || !same_value)
      return false;
  }
  return true;
}

// The third person as English writes it, apart from the reader's own rule:
// "finds", "simplifies", "expresses"; a verb with its particle in its
// first word ("works out").
std::string third_person(std::string_view verb) {
  const size_t space = verb.find(' ');
  std::string first(verb.substr(0, space));
  const std::string rest(space == std::string_view::npos ? "" : verb.substr(space));
  const char last = first.back();
  const bool after_consonant =
      first.size() > 1 && std::string_view("aeiou").find(first[first.size() - 2]) == std::string_view::npos;
  if (last == 'y' && after_consonant) return first.substr(0, first.size() - 1) + "ies" + rest;
  if (first.ends_with("s") || first.ends_with("x") || first.ends_with("z") || first.ends_with("ch") ||
      first.ends_with("sh"))
    return first + "es" + rest;
  return first + "s" + rest;
}

std::string capitalised(std::string word) {
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

TEST(TaskSubject, EveryTaskAndQuestionVerbInTheThirdPersonIsItsTask) {
  const WordClasses verbs = WordClass::TaskVerb | WordClass::QuestionVerb | WordClass::Wants;
  for (const LexiconWord& w : lexicon()) {
    if (!w.classes.has(verbs)) continue;
    const std::string told = "Omar " + third_person(w.word) + " 2x + 3 = 11.";
    const std::vector<Token> read = told_as_task(told);
    // "What", "how" and "which" ask, but no one "whats".
    if (w.classes.has(WordClass::Question)) {
      EXPECT_EQ(shown(read), told) << w.word;
      continue;
    }
    const std::vector<Token> bare = ask_tokenize(capitalised(std::string(w.word)) + " 2x + 3 = 11.");
    EXPECT_TRUE(same_tokens(read, bare)) << told << " read as " << shown(read);
  }
}

TEST(TaskSubject, TheThirdPersonIsFoundOfTheVerbItInflects) {
  struct Case {
    std::string_view word;
    WordClasses c;
    std::string_view base;
  } cases[] = {
      {"factors", WordClass::TaskVerb, "factor"},
      {"simplifies", WordClass::TaskVerb, "simplify"},
      {"expresses", WordClass::QuestionVerb, "express"},
      {"writes", WordClass::TaskVerb, "write"},
      {"works out", WordClass::TaskVerb, "work out"},
      {"needs", WordClass::Wants, "need"},
      // A word the lexicon holds of another class is still a verb's.
      {"rounds", WordClass::TaskVerb, "round"},
      {"gives", WordClass::QuestionVerb, "give"},
      // Not the bare verb, nor another inflection, nor another class.
      {"find", WordClass::QuestionVerb, ""},
      {"solved", WordClass::TaskVerb, ""},
      {"solving", WordClass::TaskVerb, ""},
      {"factorials", WordClass::TaskVerb, ""},
      {"works", WordClass::TaskVerb, ""},
      {"finds", WordClass::TaskVerb, ""},
      // Words of their own, never a two-letter word's.
      {"its", WordClass::StatementOpener, ""},
      {"does", WordClass::StatementOpener, ""},
      {"is", WordClass::StatementOpener, ""},
      {"s", WordClass::StatementOpener, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lexicon_third_person_base(c.word, c.c), c.base) << c.word;
}

TEST(TaskSubject, OnlyTheNameAndTheInflectionAreTakenAway) {
  struct Case {
    const char* question;
    const char* read;  // none: as written
  };
  const Case cases[] = {
      {"Omar factors x^2 + 5x + 6.", "Factor x^2 + 5x + 6."},
      {"Omar works out 2x + 3 = 11.", "Work out 2x + 3 = 11."},
      {"Omar simplifies (x + 1)(x + 2)", "Simplify (x + 1)(x + 2)"},
      {"Omar needs the weight of a 2 kg box.", "Need the weight of a 2 kg box."},
      {"Omar wants to find the weight of a 2 kg box.", "Want to find the weight of a 2 kg box."},
      // The task's sentence may follow others, of the same subject too.
      {"A ball moves at 3 m/s. Omar finds its speed.", "A ball moves at 3 m/s. Find its speed."},
      {"Omar has a 2 kg box. Omar finds its weight.", "Omar has a 2 kg box. Find its weight."},
      {"Omar finds 15% of 80. Thanks!", "Find 15% of 80. Thanks!"},
      // A value stated in a clause of its own, and a person named in the
      // task's own sentence, are the task's.
      {"Omar finds the amount when 1000 is invested at 5%.", "Find the amount when 1000 is invested at 5%."},
      {"Omar finds the perimeter of a rectangle whose length is 6 and whose width is 2.",
       "Find the perimeter of a rectangle whose length is 6 and whose width is 2."},
      {"Omar finds the area of his garden.", "Find the area of his garden."},
      // What the subject got, found or claims is no task.
      {"Omar solves 2x + 3 = 11 and gets x = 6.", nullptr},
      {"Omar solves 2x + 3 = 11 and gets it wrong.", nullptr},
      {"Omar solves 2x + 3 = 11 and says x = 6.", nullptr},
      {"Omar solves 2x + 3 = 11, then checks x = 4.", nullptr},
      {"Omar solves 2x + 3 = 11 incorrectly.", nullptr},
      {"Omar finds that 2x + 3 = 11 has no root.", nullptr},
      {"Omar finds the root of 2x + 3 = 11 is 6.", nullptr},
      {"Omar finds the root of 2x + 3 = 11 to be 6.", nullptr},
      {"Omar finds the area of a square whose side is 5 and gets 25.", nullptr},
      // A later sentence that asks, of its own or about the subject, by
      // name or as a person: the task's sentence is its story.
      {"Omar solves 2x + 3 = 11. What is x?", nullptr},
      {"Omar factors x^2 + 5x + 6. Expand the factors.", nullptr},
      {"Omar solves 2x + 3 = 11. Is he right?", nullptr},
      {"Omar solves 2x + 3 = 11. Is Omar's answer right?", nullptr},
      {"Omar solves 2x + 3 = 11. Check her work.", nullptr},
      // No subject: no third person, no name opening a sentence, a name a
      // table knows, or two people.
      {"Omar solved 2x + 3 = 11.", nullptr},
      {"Omar works 2x + 3 = 11.", nullptr},
      {"omar solves 2x + 3 = 11.", nullptr},
      {"Then Omar solves 2x + 3 = 11.", nullptr},
      {"Omar, solve 2x + 3 = 11.", nullptr},
      {"Will solves 2x + 3 = 11.", nullptr},
      {"Newton computes the force on a 2 kg body.", nullptr},
      {"Tom has a 2 kg box. Ann finds its weight.", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(told_as_task(c.question)), c.read ? c.read : c.question);
}

// The story's subject is the name before a task or question verb in the
// third person as before a story verb, wherever its sentence stands; it is
// passed over by the unknown-word check and the ledger where the sentence
// is the story of a later question.
TEST(TaskSubject, ANameBeforeATaskVerbIsTheStorysSubject) {
  struct Case {
    const char* question;
    std::vector<size_t> subjects;
  };
  const Case cases[] = {
      {"Omar factors x^2 + 5x + 6. What are the factors?", {0}},
      {"Omar works out 2x + 3 = 11. What is x?", {0}},
      {"A box is 2 kg. Omar lifts it. Omar raises it by 3 m. What is its potential energy?", {10}},
      {"Omar factors x^2 + 5x + 6. Ann expands it. What is the result?", {}},
      {"Omar factored x^2 + 5x + 6. What are the factors?", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ask_story_subjects(ask_tokenize(c.question), KnownToNoTable{*ask_index_get(relations_pack())}),
              c.subjects)
        << c.question;
  }
}

// A name the lexicon knows only as another verb's form among the words
// every reading must read ("Rose", the past of "rise") is the story's
// subject where it opens a sentence before a verb told of it; the verb's
// own form, a word that names a quantity too, and a determiner are never
// one, and the verb is read as a verb wherever it stands so.
TEST(TaskSubject, ANameTheLexiconKnowsOnlyAsAVerbsFormIsTheStorysSubject) {
  struct Case {
    const char* question;
    std::vector<size_t> subjects;
  };
  const Case cases[] = {
      {"Rose invests $2000 at 4% interest compounded quarterly for 6 years. How much is in the account?", {0}},
      {"Rose has $2000 invested at 4% interest compounded quarterly for 6 years. How much is in the account?", {0}},
      {"A box is 2 kg. Rose raises it by 3 m. What is its potential energy?", {6}},
      {"Rose invests $2000. Rose has $500 more. How much does she have?", {0, 5}},
      {"Rose invests $2000. Tom invests $500. How much do they have?", {}},
      {"The price rose by 5%. What is the new price?", {}},
      {"Rose by 5%, the price is now 210.", {}},
      {"rose has $2000.", {}},
      {"Heat has to be added to 2 kg of water.", {}},
      {"Each has 12 eggs. How many eggs are in 3 boxes?", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ask_story_subjects(ask_tokenize(c.question), KnownToNoTable{*ask_index_get(relations_pack())}),
              c.subjects)
        << c.question;
  }
}

}  // namespace
}  // namespace qo
