// The documented questions of the model's pack as students paste or type
// them, asked of the question box:
//
// - wrapped: the whole question in emphasis marks, after a question number,
//   inside an HTML tag or before an entity; and with "º" typed for each
//   degree sign after a number: read as the question itself is, to the
//   last member of the outcome;
// - the same marks put inside the question, by a number ("What is
//   **15% of 80?", "11&nbsp;"): never answered;
// - a capitalised word no table knows put next to a number or after the
//   first word ("What is Tom 15% of 80?"), alone or before a story verb
//   ("Solve Tom has 2x + 3 = 11."): never answered, as only a name that
//   opens a sentence before its verb is the story's subject;
// - "º" after a word rather than a number ("Convert xº 60 to radians"):
//   never answered;
// - an equation to solve told of the one who solves it ("Omar solves 2x +
//   3 = 11. What is x?", "Omar works out ..."): read as the task itself;
// - a task told of the one who does it, in the question's one sentence
//   ("Omar factors x^2 + 5x + 6."): read as the task itself, to the last
//   member of the outcome.
//
// A question that must never be answered is a doubtful variant: any answer
// to it is wrong (ask_variants.h). Each kind asks a few of a question's
// variants in turn rather than all of them, so that the run stays short
// under the sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask_variants.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"

namespace {

using namespace ask_variants;

// ---- The documented questions answered as written ----

struct Answered {
  Documented documented;
  qo::Json outcome;
};

// Each documented question (a form's or a check's) that the box answers as
// written, each text once, with its outcome.
const std::vector<Answered>& answered_as_written() {
  static const std::vector<Answered> answered = [] {
    std::vector<Answered> kept;
    std::set<std::string> asked;
    for (Documented& d : documented_questions()) {
      if (!asked.insert(d.question).second) continue;
      qo::Json outcome = qo::read_question(model_pack(), d.question);
      if (text_member(outcome, "outcome") == "SOLVED") kept.push_back({std::move(d), std::move(outcome)});
    }
    return kept;
  }();
  return answered;
}

std::vector<Documented> answered_documented() {
  std::vector<Documented> questions;
  for (const Answered& a : answered_as_written()) questions.push_back(a.documented);
  return questions;
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// ---- Wrappers ----

// A wrapper around a whole question: what goes before it and after it.
struct Wrapping {
  std::string before;
  std::string after;
};

// The wrappers of a question, each as a page, a chat or a worksheet writes
// it. An entity closes the question after its final mark, or apart from its
// last term, which would take it as its own ("11&nbsp;"); a bare number
// labels a question that opens with a word ("1. 5 is what percent" is no
// label).
std::vector<Wrapping> wrappings(const std::string& question) {
  const std::string entity = final_mark(question) == question.substr(question.size() - 1) ? "&nbsp;" : " &nbsp;";
  std::vector<Wrapping> all = {{"**", "**"}, {"*", "*"},     {"__", "__"},         {"_", "_"},         {"`", "`"},
                               {"Q3. ", ""}, {"q12: ", ""},  {"Question 3: ", ""}, {"<p>", "</p>"},    {"", "</p>"},
                               {"", entity}, {"&nbsp;", ""}, {"<b>Q3.</b> ", ""},  {"<p>**", "**</p>"}};
  if (is_letter(question.front())) {
    all.push_back({"1. ", ""});
    all.push_back({"3) ", ""});
  }
  return all;
}

constexpr size_t kWrappingsPerQuestion = 3;

// The question with "º" typed for each degree sign right after a digit;
// none when it writes no such sign.
std::optional<std::string> with_ordinal_signs(std::string question) {
  const std::string degree = "\u00b0", ordinal = "\u00ba";
  bool changed = false;
  for (size_t at = question.find(degree); at != std::string::npos; at = question.find(degree, at + 1)) {
    if (at == 0 || question[at - 1] < '0' || question[at - 1] > '9') continue;
    question.replace(at, degree.size(), ordinal);
    changed = true;
  }
  return changed ? std::optional(question) : std::nullopt;
}

std::string whole_outcome(const qo::Json& outcome) { return qo::json_write(outcome); }

// Asks each changed text of each question, and fails where its outcome, as
// `shown` writes it (the whole outcome, unless a change may tell how it was
// read), is not the question's own; prints how many were asked and read
// alike.
void expect_read_as_written(const char* kind,
                            std::vector<std::string> (*changed)(const std::string& question, size_t turn),
                            std::string (*shown)(const qo::Json& outcome) = whole_outcome) {
  size_t asked = 0, alike = 0;
  const std::vector<Answered>& answered = answered_as_written();
  for (size_t turn = 0; turn < answered.size(); ++turn) {
    const std::string written = shown(answered[turn].outcome);
    for (const std::string& question : changed(answered[turn].documented.question, turn)) {
      ++asked;
      const std::string read = shown(qo::read_question(model_pack(), question));
      if (read == written) {
        ++alike;
        continue;
      }
      ADD_FAILURE() << kind << ": " << question << "\n    gave " << read << "\n    where "
                    << answered[turn].documented.question << " gave " << written;
    }
  }
  std::printf("%-16s %9zu asked, %9zu read as written\n", kind, asked, alike);
}

std::vector<std::string> wrapped_questions(const std::string& question, size_t turn) {
  std::vector<std::string> wrapped;
  const std::vector<Wrapping> all = wrappings(question);
  for (const Wrapping& w : taken_in_turn<Wrapping>(all, turn, kWrappingsPerQuestion))
    wrapped.push_back(w.before + question + w.after);
  return wrapped;
}

std::vector<std::string> ordinal_sign_questions(const std::string& question, size_t) {
  const std::optional<std::string> typed = with_ordinal_signs(question);
  return typed ? std::vector<std::string>{*typed} : std::vector<std::string>{};
}

// ---- The one who solves it ----

// The task of "Solve 2x + 3 = 11." told of the one who does it: "Omar
// solves 2x + 3 = 11. What is x?", or with a verb and its particle, "Omar
// works out ...". The name opens the question before its verb, so it is
// the story's subject, and the task is the same: the same capability,
// inputs and answer, though read by the reader rather than matched as a
// documented question, and asked for x.
std::vector<std::string> subject_questions(const std::string& question, size_t turn) {
  const std::string task = "Solve ";
  if (!question.starts_with(task) || !question.ends_with('.') || !solved_equation(question)) return {};
  const char* const verb = turn % 2 == 0 ? "Omar solves " : "Omar works out ";
  return {verb + question.substr(task.size()) + " What is x?"};
}

// The task and question verbs the documented questions open with.
const char* const kOpeningVerbs[] = {"Add",    "Calculate", "Combine", "Compute",  "Convert", "Decompose",
                                     "Divide", "Expand",    "Express", "Factor",   "Find",    "Multiply",
                                     "Put",    "Rewrite",   "Round",   "Simplify", "Solve",   "Write"};

// The third person as English writes it: "finds", "simplifies",
// "expresses".
std::string third_person(std::string verb) {
  for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (verb.ends_with('y')) return verb.substr(0, verb.size() - 1) + "ies";
  if (verb.ends_with('s') || verb.ends_with('x') || verb.ends_with("ch") || verb.ends_with("sh")) return verb + "es";
  return verb + "s";
}

// A documented task told of the one who does it: "Omar factors x^2 + 5x +
// 6." of "Factor x^2 + 5x + 6.", a name no table knows in turn. The name
// and the verb's inflection say only who does the task, so the outcome is
// the task's own, the documented question's match included.
std::vector<std::string> told_task_questions(const std::string& question, size_t turn) {
  const char* const names[] = {"Omar", "Priya", "Blorf"};
  const size_t space = question.find(' ');
  const std::string verb = question.substr(0, space);
  if (space == std::string::npos ||
      std::find(std::begin(kOpeningVerbs), std::end(kOpeningVerbs), verb) == std::end(kOpeningVerbs))
    return {};
  return {names[turn % std::size(names)] + (" " + third_person(verb)) + question.substr(space)};
}

// ---- Marks and names where they are no wrapper ----

// A mark or a word put close before or after a written number, or after the
// question's first word.
struct Insert {
  std::string text;
  bool before_number;  // else after it
};

// Emphasis marks, tags, entities and a question number inside the
// question, each written close to the number.
const Insert kInsideMarks[] = {{"**", true}, {"*", true},   {"`", true},     {"<b>", true},    {"Q3. ", true},
                               {"_", false}, {"**", false}, {"</p>", false}, {"&nbsp;", false}};

// Capitalised words no table knows, alone and before a story verb.
const char* const kNames[] = {"Tom",           "Priya",         "Blorf",       "Zork",          "Tom has",
                              "Priya invests", "Blorf travels", "Omar solves", "Omar works out"};

// Marks by each number inside the question: at its start or end they may
// be a wrapper's half.
std::vector<Variant> inside_mark_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    const Insert& mark = kInsideMarks[i++ % std::size(kInsideMarks)];
    const size_t at = mark.before_number ? number.token_at : number.token_end();
    if (at == 0 || at == d.question.size()) continue;
    variants.push_back(doubtful(d.question.substr(0, at) + mark.text + d.question.substr(at), d));
  }
  return variants;
}

// Whether the text at `at` opens a sentence of the question.
bool opens_sentence(const std::string& question, size_t at) {
  return at == 0 || (at >= 2 && question[at - 1] == ' ' &&
                     std::string_view(".?!").find(question[at - 2]) != std::string_view::npos);
}

// A name by each number and after the first word; a name and its story
// verb never where a sentence opens, where the name is the story's subject
// ("Tom has 15 apples").
std::vector<Variant> name_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  auto add = [&](size_t at, bool after) {
    const std::string name = kNames[i++ % std::size(kNames)];
    if (!after && opens_sentence(d.question, at) && name.find(' ') != std::string::npos) return;
    const std::string inserted = after ? " " + name : name + " ";
    variants.push_back(doubtful(d.question.substr(0, at) + inserted + d.question.substr(at), d));
  };
  if (const size_t space = d.question.find(' '); space != std::string::npos) add(space, true);
  for (const WrittenNumber& number : written_numbers(d.question)) {
    add(number.token_at, false);
    add(number.token_end(), true);
  }
  return variants;
}

// "º" written close after the word before each number, and after the
// question's first word: a letter of a word no table knows.
std::vector<Variant> misplaced_ordinal_variants(const Documented& d, size_t) {
  std::set<size_t> word_ends;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    if (number.token_at > 1) word_ends.insert(number.token_at - 1);
  }
  if (const size_t space = d.question.find(' '); space != std::string::npos) word_ends.insert(space);
  std::vector<Variant> variants;
  for (size_t end : word_ends) {
    if (end > 0 && is_letter(d.question[end - 1]))
      variants.push_back(doubtful(d.question.substr(0, end) + "\u00ba" + d.question.substr(end), d));
  }
  return variants;
}

// ---- The variants themselves ----

TEST(AskVariants, AWrapperGoesAroundTheWholeQuestion) {
  const std::vector<std::string> wrapped = wrapped_questions("What is 15% of 80?", 0);
  EXPECT_EQ(wrapped,
            (std::vector<std::string>{"**What is 15% of 80?**", "*What is 15% of 80?*", "__What is 15% of 80?__"}));
  EXPECT_EQ(wrappings("Solve 2x + 3 = 11")[10].after, " &nbsp;");
  EXPECT_EQ(wrappings("Solve 2x + 3 = 11.")[10].after, "&nbsp;");
  EXPECT_EQ(wrappings("-5 + 3i").size(), 14u);
  EXPECT_EQ(with_ordinal_signs("Convert 135\u00b0 to radians; \u00b0C"), "Convert 135\u00ba to radians; \u00b0C");
  EXPECT_FALSE(with_ordinal_signs("Convert 2 radians to degrees."));
}

TEST(AskVariants, MarksAndNamesGoBesideANumberOrAfterTheFirstWord) {
  const Documented percent = documented("What is 15% of 80?", "percent_of_number", R"({"p": 15, "x": 80})");
  EXPECT_EQ(questions_of(inside_mark_variants(percent, 0)),
            (std::vector<std::string>{"What is **15% of 80?", "What is 15% of *80?"}));
  EXPECT_EQ(questions_of(name_variants(percent, 4)),
            (std::vector<std::string>{"What Tom has is 15% of 80?", "What is Priya invests 15% of 80?",
                                      "What is 15% Blorf travels of 80?", "What is 15% of Omar solves 80?",
                                      "What is 15% of 80 Omar works out?"}));
  EXPECT_EQ(questions_of(misplaced_ordinal_variants(
                documented("Convert 135 degrees to radians.", "deg_to_rad", R"({"deg": 135})"), 0)),
            (std::vector<std::string>{"Convert\u00ba 135 degrees to radians."}));
  EXPECT_EQ(judge(name_variants(percent, 0)[0], read_as("percent_of_number", R"({"p": 15, "x": 80})")), Verdict::Wrong);
}

TEST(AskVariants, AWrappedQuestionIsReadAsTheQuestionItself) { expect_read_as_written("wrappers", wrapped_questions); }

TEST(AskVariants, AnOrdinalSignAfterANumberIsReadAsTheDegreeSign) {
  expect_read_as_written("ordinal signs", ordinal_sign_questions);
}

TEST(AskVariants, ATaskToldOfItsSolverIsTheTaskItself) {
  EXPECT_EQ(subject_questions("Solve 2x + 3 = 11.", 0),
            std::vector<std::string>{"Omar solves 2x + 3 = 11. What is x?"});
  EXPECT_EQ(subject_questions("Solve 2x + 3 = 11.", 1),
            std::vector<std::string>{"Omar works out 2x + 3 = 11. What is x?"});
  expect_read_as_written("subjects", subject_questions, outcome_line);
}

TEST(AskVariants, ATaskToldOfItsSubjectInOneSentenceIsTheTaskItself) {
  EXPECT_EQ(told_task_questions("Factor x^2 + 5x + 6.", 0), std::vector<std::string>{"Omar factors x^2 + 5x + 6."});
  EXPECT_EQ(told_task_questions("Simplify 2/4.", 1), std::vector<std::string>{"Priya simplifies 2/4."});
  EXPECT_EQ(told_task_questions("Express 0.25 as a fraction.", 2),
            std::vector<std::string>{"Blorf expresses 0.25 as a fraction."});
  EXPECT_TRUE(told_task_questions("What is 15% of 80?", 0).empty());
  expect_read_as_written("told tasks", told_task_questions);
}

TEST(AskVariants, NoMarkOrNameWhereItIsNoWrapperIsPassedOver) {
  const std::vector<Documented> questions = answered_documented();
  VariantsByKind kinds = variants_of("marks inside", questions, some_in_turn(inside_mark_variants, 2));
  kinds.merge(variants_of("names", questions, some_in_turn(name_variants, 3)));
  kinds.merge(variants_of("misplaced \u00ba", questions, some_in_turn(misplaced_ordinal_variants, 1)));
  expect_none_answered_wrong(kinds);
}

}  // namespace
