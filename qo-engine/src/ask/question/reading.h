// One reading of a question by one capability or relation: what either
// route makes of the question (the procedure reader, procedure/, and the
// relation reader, relations/, side by side), ranked and decided on by the
// entry. It holds no rule of either route.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/question/read_marks.h"
#include "qo/pack/request.h"

namespace qo {

// What one capability (`key`) reads in a question: its inputs, the inputs
// it still needs, its doubts, the output asked for, and the stated values
// it could not place, each with why.
struct Reading {
  std::string key;
  std::vector<NamedInput> inputs;
  std::vector<std::string> needs;
  std::vector<Doubt> doubts;
  std::optional<std::string> target;
  std::vector<Unplaced> unplaced;
  float score = 0;
  float reader_score = 0;
  // How the values were read: 3 or more from a written expression shaped as
  // a documented one, each number in its place (3 and the number of numbers
  // the shape fixes: "x^2 + bx + c" says more than "ax^2 + bx + c"); 2 from
  // one read whole (a text, a value); 1 from one rewritten to a documented
  // shape ("P" as "P = 0"); 0 from the words around the numbers.
  uint8_t written = 0;
  // The sibling whose words the question does not tell from this
  // capability's (a doubt names it), or empty.
  std::string told_from{};
  // What its steps applied of the question's words, by rule (read_marks.h).
  ReadMarks marks{};
  // The unit the answer is asked in, as the unit table reads it ("kJ"),
  // where the reading shows its answer in it beside its own; none else.
  std::optional<std::string> unit_asked{};
};

}  // namespace qo
