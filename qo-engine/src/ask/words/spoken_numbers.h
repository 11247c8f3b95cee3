// Numbers spoken with their parts (spoken_numbers.cpp): "6 and a quarter",
// "6 point five", "two thirds".
#pragma once

#include <vector>

#include "ask/tokens/tokens.h"

namespace qo {

// Numbers spoken with their parts are read whole, never by the whole part
// alone: "6 years and a quarter" is 6.25 years, "6 point five" 6.5 and
// "two thirds" 2/3; a part that may count periods, or an item of a list,
// is left as written.
std::vector<Token> spoken_numbers_as_numbers(std::vector<Token> tokens);

}  // namespace qo
