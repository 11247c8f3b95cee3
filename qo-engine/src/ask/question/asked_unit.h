// The unit a question asks its answer in (asked_unit.cpp): a unit written
// right after "in", "into" or "to" in the asked clause, "in kJ", "into
// km/h", "in kilometres per hour", read by the unit table alone: a unit
// text the unit reader reads, or a unit's name written out. Which quantity
// the answer is, and whether the unit measures it, is the route's to judge.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
#include "qo/pack/units.h"

namespace qo {

struct AskedUnit {
  size_t opener = 0;    // "in", "into" or "to"
  size_t end = 0;       // past the unit's last token
  std::string written;  // as the question writes it: "kilojoules", "km/h"
  // As the unit table reads it: a unit text ("kJ", "km/h"), or the name of
  // a multiple of a unit that no unit text writes ("inches", "months").
  std::string text;
  UnitValue unit;
};

// The first unit the asked clause writes right after "in", "into" or "to",
// or none. A unit that words after it go on naming ("degrees Celsius",
// "metres per second squared") is none the reader reads whole, and none
// is read there.
std::optional<AskedUnit> read_asked_unit(const QuestionTokens& question, std::pair<size_t, size_t> asked_clause);

// The first unit word the asked clause's sentence writes after "in",
// "into" or "to" outside the unit read there (`read`, from
// read_asked_unit) and with no value before it: "years" of "in light
// years", "hour" of "in metres per hour squared", "kJ" of "In kJ, what is
// its kinetic energy?". The answer is then asked in a unit no reading
// writes it in, and an answer in the kind's own unit would drop it.
std::optional<size_t> unit_asked_unread(const QuestionDocument& doc, const std::optional<AskedUnit>& read);

}  // namespace qo
