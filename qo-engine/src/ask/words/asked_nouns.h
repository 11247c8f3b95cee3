// The nouns a question asks for (asked_nouns.cpp): the noun of a phrase of
// asked words, and every noun asked besides the one the asked clause opens
// with. Both routes read them, each by its own rule: a procedure gives each
// as an output it names, a relation gives one target.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

// A noun asked, normalised, with the word before it joined to it as a
// hyphened noun is written ("y intercepts" is the y-intercept), or empty.
struct AskedNoun {
  std::string noun;
  std::string hyphened;
  size_t end = 0;  // of a noun asked besides, the token past its phrase
};

// The noun of a phrase of asked words: its last word, normalised, with the
// words before it joined to it as a hyphened noun is written ("y
// intercepts" is the y-intercept); none for a phrase of plain words.
std::optional<AskedNoun> asked_noun(const std::vector<std::string>& head);

// Every noun a question asks for besides the one its asked clause opens
// with: each one joined to it by "and" ("the area ... and also its
// perimeter", "the foci and eccentricity"), and those asked by an earlier
// question verb ("what is the 15th term, and what is the sum ..."). Of the
// tokens, `classes` are the classes of each in lower case
// (lexicon_token_classes), `ends` where each ends a clause, both read once
// with the tokens.
std::vector<AskedNoun> ask_further_asked_nouns(std::span<const Token> tokens, std::span<const WordClasses> classes,
                                               const TokenEnds& ends, std::pair<size_t, size_t> asked_clause);

}  // namespace qo
