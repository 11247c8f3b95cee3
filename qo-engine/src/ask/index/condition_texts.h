// What the relation reader reads a condition whole by, found once in the
// pack's texts for its index (condition_texts.cpp): of the "context" and
// "implied" phrases, the words no other text writes outside them, and of
// each assumption of a relation, the words it sets aside. Both are facts of
// the pack, which a question only looks up. The pack's texts are read as a
// question is (question_tokens.h): their words without possessives, and
// the word that sets words aside, are read by the same rules.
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

// The words of the "context" and "implied" phrases, but function and stop
// words, that no other text of the pack writes outside such a phrase: its
// relations' keys, names, examples, assumptions and descriptions, with
// their defaults' assumptions and bodies, its labels and the phrases of
// its other tables. Free fall's name writes "rest" only in "from rest":
// "rest" is such a word; its example writes "falls" alone: "falls" of
// "falls freely" is none.
std::vector<PhraseWord> phrase_bound_words(const Pack& pack, const RelationTerms& terms);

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

// The stuff an assumption holds its default for, normalised: the words
// after the form of "be" that follows its noun, where no article or number
// opens them ("the fluid is fresh water": "fresh water"; never "the cell is
// a standard 1.5 V cell"), or after a word that leads to a medium ("the
// sound travels through air at room temperature": "air"), each up to a
// function word; none where it names neither ("standard gravity at the
// Earth's surface").
WordSet assumption_medium(std::vector<Token> assumption);

}  // namespace qo
