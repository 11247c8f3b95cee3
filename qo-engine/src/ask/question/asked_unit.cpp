// The unit a question asks its answer in; see asked_unit.h. A unit's symbol
// is read only where its first word is no English word the reader knows
// ("in", "am"), as the question's unit words are; two units joined by
// "per" are read as the one unit text the table reads ("kilometres per
// hour" is "km/h"), where each has a text.
#include "ask/question/asked_unit.h"

#include <string_view>

#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"

namespace qo {

namespace {

struct UnitRead {
  UnitValue unit;
  std::string text;  // as the unit table reads it: a unit text, else a unit's name
  size_t end = 0;
};

std::optional<UnitRead> name_at(const QuestionTokens& q, size_t i) {
  if (!q.is_word(i)) return std::nullopt;
  const std::string name = ask_remove_apostrophes(q.tokens[i].lower);
  const std::optional<UnitValue> unit = unit_name_lookup(name);
  if (!unit) return std::nullopt;
  return UnitRead{*unit, std::string(unit_name_text(name).value_or(name)), i + 1};
}

// Whether a unit's symbol may open at `i`: a unit's word, the degree sign,
// or a unit's atom written with a capital that its lower case, a word the
// reader knows, is not ("A", no article).
bool opens_symbol(const QuestionTokens& q, size_t i) {
  if (q.is_unit_word(i)) return true;
  if (i >= q.tokens.size()) return false;
  const Token& token = q.tokens[i];
  if (token.kind == TokenKind::Symbol) return token.text == "\u00b0";
  return token.kind == TokenKind::Word && token.text != token.lower && unit_atom(token.text);
}

// A unit text from `i` on ("kJ", "km/h", "°C", "A").
std::optional<UnitRead> symbol_at(const QuestionTokens& q, size_t i) {
  if (i == 0 || !opens_symbol(q, i)) return std::nullopt;
  const std::optional<UnitSpan> span = read_unit_after(q.tokens, i - 1);
  if (!span || dim_is_dimensionless(span->unit.dim)) return std::nullopt;
  return UnitRead{span->unit, span->text, i + span->tokens};
}

std::optional<UnitRead> unit_at(const QuestionTokens& q, size_t i) {
  if (std::optional<UnitRead> name = name_at(q, i)) return name;
  return symbol_at(q, i);
}

// "kilometres per hour": one unit over the other, where each is one the
// table writes and the second no product or quotient of its own.
std::optional<UnitRead> joined_by_per(const QuestionTokens& q, const UnitRead& first) {
  const std::optional<UnitRead> second = unit_at(q, first.end + 1);
  if (!second || second->text.find_first_of("/*") != std::string::npos) return std::nullopt;
  std::string text = first.text + "/" + second->text;
  const std::expected<UnitValue, std::string> unit = parse_quantity(text);
  if (!unit) return std::nullopt;
  return UnitRead{*unit, std::move(text), second->end};
}

// "kg m/s", "newton metres": units written side by side multiply, where
// the table reads their product as one unit.
std::optional<UnitRead> joined_side_by_side(const QuestionTokens& q, const UnitRead& first) {
  const std::optional<UnitRead> second = unit_at(q, first.end);
  if (!second) return std::nullopt;
  std::string text = first.text + "*" + second->text;
  const std::expected<UnitValue, std::string> unit = parse_quantity(text);
  if (!unit) return std::nullopt;
  return UnitRead{*unit, std::move(text), second->end};
}

// The unit from `i` on, with a second one "per" joins to it; none where
// the words after it go on naming a unit ("degrees Celsius", "per second
// squared"), which is then no unit read whole.
std::optional<UnitRead> asked_unit_at(const QuestionTokens& q, size_t i) {
  std::optional<UnitRead> unit = unit_at(q, i);
  if (unit && q.is_unit_word(unit->end)) unit = joined_side_by_side(q, *unit);
  if (unit && q.typed_as(unit->end, WordClass::PerUnit)) unit = joined_by_per(q, *unit);
  if (!unit || q.is_unit_word(unit->end) || q.written_as(unit->end, WordClass::Operation)) return std::nullopt;
  return unit;
}

}  // namespace

std::optional<AskedUnit> read_asked_unit(const QuestionTokens& question, std::pair<size_t, size_t> asked_clause) {
  constexpr WordClasses kOpeners = WordClass::AskedIn | WordClass::ConvertsTo;
  for (size_t i = asked_clause.first; i + 1 < asked_clause.second; ++i) {
    if (!question.written_as(i, kOpeners)) continue;
    std::optional<UnitRead> unit = asked_unit_at(question, i + 1);
    if (!unit || unit->end > asked_clause.second) continue;
    return AskedUnit{i, unit->end, tokens_written(question.tokens, i + 1, unit->end), std::move(unit->text),
                     unit->unit};
  }
  return std::nullopt;
}

std::optional<size_t> unit_asked_unread(const QuestionDocument& question, const std::optional<AskedUnit>& read) {
  constexpr WordClasses kOpeners = WordClass::AskedIn | WordClass::ConvertsTo;
  const auto [first, end] = question.asked_clause;
  bool after_opener = false;
  for (size_t i = first < end ? question.sentence_begin(first) : end; i < end; ++i) {
    if (read && read->opener <= i && i < read->end) continue;
    // "in 30 s" states a value in its unit, and asks none.
    if (question.tokens[i].kind == TokenKind::Number) after_opener = false;
    after_opener = after_opener || question.written_as(i, kOpeners);
    const bool unit = question.is_unit_word(i) ||
                      (question.is_word(i) && unit_name_lookup(ask_remove_apostrophes(question.tokens[i].lower)));
    if (after_opener && unit) return i;
  }
  return std::nullopt;
}

}  // namespace qo
