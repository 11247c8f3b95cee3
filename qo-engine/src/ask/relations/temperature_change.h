// A story that heats or cools its body (temperature_change.cpp): "2 mol of
// gas is warmed in 0.05 m^3", "the gas cools", "heat up". A relation whose
// temperature has a default assumes the body stands at it (room
// temperature); where the story changes that temperature and no phrase of
// the model cancels the default, the reading that takes it would answer
// for a body that was never heated, and is left in doubt. Found once per
// question; each relation reading asks only whether it takes such a
// default.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/doubts/doubts.h"
#include "ask/ledger/question_tokens.h"
#include "qo/pack/pack.h"

namespace qo {

// The first word of the question that heats or cools, as written:
// "warmed"; none where the story changes no temperature.
std::optional<std::string> heating_or_cooling_word(const QuestionTokens& question);

// The doubt on the first of `defaulted`, the givens a reading takes at
// their default, that is a temperature the body stands at, where the story
// heats or cools (`word`). A change of temperature ("by 10 K") is no state
// of the body: a kind that is a difference does not count.
std::optional<Doubt> temperature_default_doubt(const std::optional<std::string>& word, const Pack& pack,
                                               std::span<const RelationSymbol* const> defaulted);

}  // namespace qo
