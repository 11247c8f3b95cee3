// A story that heats or cools its body; see temperature_change.h.
//
// A default that cancels itself by a situation does so only where the
// model writes the situation's phrase: the ideal gas's room temperature is
// set aside by "heated" and was taken for "2 mol of gas is warmed", "the
// gas is chilled" or "during heating", which tell the same story in words
// the model does not list. Heating and cooling are read by their role, as
// the lexicon gives it, on any model: no model has to write every verb of
// them.
#include "ask/relations/temperature_change.h"

#include "ask/tokens/lexicon.h"

namespace qo {

namespace {

bool is_temperature(const Pack& pack, const std::string& kind) {
  const auto found = pack.kinds.find(kind);
  return found != pack.kinds.end() && !found->second.difference && found->second.dim == base_dimension(kTemperatureDim);
}

}  // namespace

std::optional<std::string> heating_or_cooling_word(const QuestionTokens& question) {
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    if (question.token_words[i].own.has(WordClass::HeatsOrCools)) return question.tokens[i].text;
  }
  return std::nullopt;
}

std::optional<Doubt> temperature_default_doubt(const std::optional<std::string>& word, const Pack& pack,
                                               std::span<const RelationSymbol* const> defaulted) {
  if (!word) return std::nullopt;
  for (const RelationSymbol* symbol : defaulted) {
    if (!is_temperature(pack, symbol->kind)) continue;
    return doubt(DoubtId::TemperatureDefaultChanged, {*word, symbol->name});
  }
  return std::nullopt;
}

}  // namespace qo
