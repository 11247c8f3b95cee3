// The stuff a question puts its thing in or sends it through
// (medium_phrases.cpp): the words after "in", "into", "through" or
// "within", past an article, that may name a thing ("immersed in oil",
// "travels through the sea water"); never a unit, a number or a value ("in
// 3 s", "in km"), nor a noun of another class ("in series", "in total").
// Which default such stuff is none of is the relation rules' to say
// (relations/condition_words.h).
#pragma once

#include <string>
#include <vector>

#include "ask/question/question_tokens.h"

namespace qo {

struct MediumPhrase {
  std::string text;                // as written, with its lead: "in oil"
  std::vector<std::string> words;  // normalised, past the lead and article: "oil"
};

std::vector<MediumPhrase> read_medium_phrases(const QuestionTokens& q);

}  // namespace qo
