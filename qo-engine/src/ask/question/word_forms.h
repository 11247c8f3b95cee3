// The question's words as a rule compares them with words of its own
// (word_forms.cpp): with "'s" taken off, as the pack's phrases are
// compared with them ("the Moon's surface" is "the", "moon", "surface"),
// and with each word's forms (ask_word_forms), read only of the words that
// may have one of the words compared among them, as most words of a
// question have none. Which words are compared, and what a match says, is
// the rule's; where a run of them occurs, where a noun stands next to its
// verb and where an adjective is written negated is read here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/words/words.h"

namespace qo {

class ComparedWords {
 public:
  // `compared` are the words the question's words are compared with, each
  // in the form the rule compares it in; with none, no word's forms are
  // read. The words it holds are views of the question's, and live no
  // longer.
  ComparedWords(const QuestionTokens& question, std::span<const std::string_view> compared);

  // The places of the words whose forms are read, in order: no other word
  // has a word compared among its forms.
  std::span<const size_t> formed() const { return formed_; }
  // Whether the word at `k` has `form`, one of the words compared, among
  // its forms.
  bool has_form(size_t k, std::string_view form) const;

  // Each place at which the words of `phrase` begin a run of the words.
  std::vector<size_t> starts_of(std::span<const std::string> phrase) const;
  // The place of a word with the form `noun` next to the word at `verb`,
  // after it, else before it, past only what may stand between a noun and
  // the verb it is the subject or the object of: an article, a possessive,
  // an auxiliary, a modal or a link ("its speed is changing", "changes the
  // car's speed"); none where no such word is.
  std::optional<size_t> noun_next_to(size_t verb, std::string_view noun) const;
  // The token that writes `adjective` with a negating prefix, in one word
  // ("unsteady", "nonuniform") or before a dash ("non-ohmic"); none where
  // none does.
  std::optional<size_t> negated(std::string_view adjective) const;

 private:
  const QuestionTokens& question_;
  std::vector<std::string_view> words_;
  std::vector<WordForms> forms_;  // per word; empty for a word whose forms are not read
  std::vector<size_t> formed_;

  bool stands_between(size_t k) const;
};

}  // namespace qo
