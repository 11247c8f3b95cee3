// What the user types into the window, as the pages and the transitions
// read it before acting on it.
#pragma once

#include <string_view>

#include "qo/base/text.h"

namespace desk {

// Whether a typed text holds nothing but white space: a blank question is
// not asked, a blank search shows the catalogue rather than hits, and a
// blank required field counts as missing.
inline bool text_is_blank(std::string_view text) { return qo::text_trim(text).empty(); }

}  // namespace desk
