// The story's subject; see story_subject.h. A name is asked of the tables
// last, as the dearest test: most words that open a sentence before a verb
// are no name.
#include "ask/question/story_subject.h"

#include <algorithm>
#include <string>

#include "ask/question/words_to_read.h"
#include "ask/tokens/lexicon.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Whether the token at `i` opens a sentence: the question's first token, or
// one after a sentence's end mark (the dots of "0.111..." end none).
bool opens_sentence(std::span<const Token> tokens, size_t i) { return i == 0 || ends_clause(tokens, i - 1); }

// Whether a story verb stands at `i`: a word the lexicon holds as one, as
// written or without its inflection ("invests", "solves"), or a verb with
// the particle after it ("works out"), whose verb alone says nothing of
// whom the story is about ("Omar works 5 hours").
bool story_verb_at(std::span<const Token> tokens, size_t i) {
  if (lexicon_word_classes(tokens[i].lower).has(WordClass::StoryVerb)) return true;
  if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word) return false;
  auto with_particle = [&](std::string_view verb) {
    return word_has_class(std::string(verb) + " " + tokens[i + 1].lower, WordClass::StoryVerb);
  };
  const std::vector<std::string> lemmas = word_lemmas(tokens[i].lower);
  return with_particle(tokens[i].lower) || std::any_of(lemmas.begin(), lemmas.end(), with_particle);
}

// Whether a verb that tells what the one a story is about does stands at
// `i`: a story verb ("invests"), or a task or question verb in the third
// person ("factors"), which a story tells as it tells any other.
bool subject_verb_at(std::span<const Token> tokens, size_t i) {
  return !third_person_verb_at(tokens, i, tokens.size(), kSubjectTaskVerbs).empty() || story_verb_at(tokens, i);
}

// Whether the lexicon knows the word only as a form of a verb of change,
// one of the words every reading must read: "rose" is the past of "rise"
// and nothing else. Written as a name before a verb told of it ("Rose
// invests", "Rose has"), no verb's past stands there, so it names the one
// the story is about. The verb's own row ("heat", "rise") names a quantity
// too ("Heat is needed"), and a determiner or a particle is no one's name
// ("Each has 12 eggs"): neither is ever taken so.
bool known_only_as_word_to_read(const Token& t) {
  if (!may_be_read_word(t.lower) || word_has_class(t.lower, kAlwaysReadWords)) return false;
  const std::string_view verb = lexicon_form(t.lower, kVerbClasses);
  if (verb.empty() || verb == t.lower) return false;
  const WordClasses& classes = lexicon_classes(t.lower);
  return (lexicon_classes(verb) & classes) == classes;
}

}  // namespace

bool word_opens_sentence(std::span<const Token> tokens, size_t i) {
  return i + 1 < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i + 1].kind == TokenKind::Word &&
         opens_sentence(tokens, i);
}

bool written_as_name(const Token& t) {
  const std::u32string chars = text_to_chars(t.text);
  return chars.size() >= 2 && char_is_uppercase(chars[0]) &&
         std::all_of(chars.begin(), chars.end(), char_is_alphabetic);
}

std::string_view third_person_verb_at(std::span<const Token> tokens, size_t i, size_t end, WordClasses c) {
  auto verb = [c](std::string_view written) {
    const std::string_view base = lexicon_third_person_base(written, c);
    return word_has_class(base, WordClass::Question) ? std::string_view() : base;
  };
  // A third person ends in "s", with its particle too: most words are
  // none, and are asked nothing more.
  if (i >= end || tokens[i].kind != TokenKind::Word || !tokens[i].lower.ends_with('s')) return {};
  if (i + 1 < end && tokens[i + 1].kind == TokenKind::Word) {
    const std::string_view with_particle = verb(tokens[i].lower + " " + tokens[i + 1].lower);
    if (!with_particle.empty()) return with_particle;
  }
  return verb(tokens[i].lower);
}

// A story has one subject: where its sentences open with two different
// names ("Tom has a rectangle 14 cm long. Ann has one 9 cm wide."), each
// states values of their own, and reading them as one story's answers
// neither. Then no name is the subject; the same name twice is one.
std::vector<size_t> ask_story_subjects(std::span<const Token> tokens, UnknownWordTest unknown) {
  std::vector<size_t> subjects;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!word_opens_sentence(tokens, i) || !subject_verb_at(tokens, i + 1)) continue;
    if (!written_as_name(tokens[i]) || !(unknown(tokens[i]) || known_only_as_word_to_read(tokens[i]))) continue;
    if (!subjects.empty() && tokens[subjects.front()].text != tokens[i].text) return {};
    subjects.push_back(i);
  }
  return subjects;
}

}  // namespace qo
