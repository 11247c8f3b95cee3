// What the relation reader reads a condition whole by, found once in the
// pack's texts for its index (condition_texts.cpp): of the "context" and
// "implied" phrases, the words no other text writes outside them, and of
// each assumption of a relation, the words it sets aside. Both are facts of
// the pack, which a question only looks up; the question's own words are
// compared with them as written here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"

namespace qo {

// The question's words as the term tables' phrases are compared with them,
// with "'s" taken off: "the Moon's surface" is "the", "moon", "surface".
// They are views of the question's words, and live no longer.
std::vector<std::string_view> words_without_possessives(const QuestionTokens& question);

// Whether the word at `at` is inside a run of `words` that is the phrase.
bool phrase_covers(const std::vector<std::string>& phrase, std::span<const std::string> words, size_t at);

// The words of the "context" and "implied" phrases, but function and stop
// words, that no other text of the pack writes outside such a phrase: its
// relations' keys, names, examples, assumptions and descriptions, with
// their defaults' assumptions and bodies, its labels and the phrases of
// its other tables. Free fall's name writes "rest" only in "from rest":
// "rest" is such a word; its example writes "falls" alone: "falls" of
// "falls freely" is none.
std::vector<PhraseWord> phrase_bound_words(const Pack& pack, const RelationTerms& terms);

// The word that sets aside the words [begin, end) where they stand, by the
// classes of each word: one before them, past an article ("no heat loss",
// "ignoring the air resistance"), or one after them, past the links that
// lead to it ("air resistance is neglected", "... can be ignored").
std::optional<size_t> setting_aside(std::span<const WordClasses> classes, size_t begin, size_t end);

// The words an assumption sets aside: after the word that sets them aside,
// up to a function word ("no heat loss to the air" sets aside "heat loss"),
// or before it, from the assumption's first word that is no function word
// ("the air resistance is neglected"); none of an assumption that sets
// nothing aside ("the resistor is ohmic", "the speed does not change").
std::optional<AssumedAway> assumption_set_aside(std::string_view assumption);

// What an assumption says holds, where it is written in one of two shapes:
// a noun, after an article or a possessive, that does not change ("the
// mass does not change", "its speed will not change"), or that an
// adjective holds of ("the resistor is ohmic"); none of an assumption of
// any other shape ("the body is near the surface", "no heat loss", "air
// resistance is neglected").
std::optional<AssumedHeld> assumption_held(std::string_view assumption);

}  // namespace qo
