// Where a story names the one it is about (story_subject.cpp): a name that
// opens a sentence before a verb told of it ("Tom invests", "Omar
// factors"), the story's subject, which no reading reads and both routes
// pass over. The tests of a sentence's opening name and of its verb are
// shared with the entry's reading of a task told of the subject as the
// task itself (ask_tasks_told_of_subject, procedure/unknown_words.cpp).
// Whether any table knows the name (the lexicon, the unit table, the
// pack's texts) is the index's to say, which ranks above this folder: the
// caller asks it and hands its test in.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "ask/tokens/tokens.h"
#include "ask/tokens/word_classes.h"

namespace qo {

// A test of whether a word is one no table knows, made of the caller's own
// test and holding it by reference: it lives for the call it is passed to,
// never longer, and allocates nothing.
class UnknownWordTest {
 public:
  template <typename Test>
  UnknownWordTest(const Test& test)  // NOLINT: made where it is passed
      : test_(&test), call_([](const void* held, const Token& word) {
          return static_cast<bool>((*static_cast<const Test*>(held))(word));
        }) {}
  bool operator()(const Token& word) const { return call_(test_, word); }

 private:
  const void* test_;
  bool (*call_)(const void* held, const Token& word);
};

// The verbs a subject is set a task by: a task or a question verb
// ("factors", "finds", "works out") or one that wants what follows
// ("needs"). "What", "how" and "which" ask, but are no one's verbs
// (third_person_verb_at).
inline constexpr WordClasses kSubjectTaskVerbs = WordClass::TaskVerb | WordClass::QuestionVerb | WordClass::Wants;

// Whether the token at `i` is a word that opens a sentence before another,
// as the story's subject is written ("Tom invests"), before it is asked
// whether it is written as a name.
bool word_opens_sentence(std::span<const Token> tokens, size_t i);
// A name as a story writes it: two or more letters, the first a capital.
bool written_as_name(const Token& t);
// A verb of a class of `c` in the third person at `i`, before `end`, as the
// lexicon writes it bare ("factor", "work out"); empty where none stands
// there.
std::string_view third_person_verb_at(std::span<const Token> tokens, size_t i, size_t end, WordClasses c);

// The positions of the story's subject: a word of two or more letters, the
// first a capital, that no table knows (`unknown`) or that the lexicon
// knows only as another verb's form among the words to read ("Rose", the
// past of "rise"), that opens a sentence and is followed at once by a story
// verb ("Tom invests", "Rose has") or a task or question verb in the third
// person ("Omar factors"); none where two different names open sentences
// so, as a story has one subject.
std::vector<size_t> ask_story_subjects(std::span<const Token> tokens, UnknownWordTest unknown);

}  // namespace qo
