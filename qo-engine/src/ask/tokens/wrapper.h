// The formatting a whole question comes wrapped in when it is pasted from a
// page, a chat or a worksheet: the same emphasis marks at both ends
// ("**...**", "_..._", "`...`", quotes), a question number before it ("Q3.",
// "Question 3:", "3)", "1."), an HTML tag or an entity of white space at
// either end ("<p>", "</p>", "&nbsp;"). None of it says anything of the
// question. The same marks inside the question are no wrapper, and an
// entity that writes a character is the question's own at an end too
// ("&minus;3x", "2 &pi;"): they stay, for the readers to doubt ("x&sup2;",
// "20 **% of").
#pragma once

#include <vector>

#include "ask/tokens/tokens.h"

namespace qo {

// The tokens without the wrapper around the whole question, taken off layer
// by layer ("<p>**Q3. ...**</p>"); what a wrapper would leave empty is no
// wrapper, and stays.
std::vector<Token> ask_unwrapped(std::vector<Token> tokens);

}  // namespace qo
