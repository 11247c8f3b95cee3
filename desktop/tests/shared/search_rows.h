// A search row of the program's own model, as the tests of the ask box and
// its fallbacks hand them to the window.
#pragma once

#include <string>
#include <utility>

#include "pages/search.h"

namespace desk {

inline SearchRow tessary_row(std::string key, std::string name = {}) {
  SearchRow row;
  row.key = std::move(key);
  row.name = std::move(name);
  row.model_id = "tessary";
  row.model_display = "Tessary";
  return row;
}

}  // namespace desk
