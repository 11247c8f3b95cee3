// The model table of the program: the record of the one model compiled into
// it, which names the model's pack and its embedded display data, and the
// program's version. Only the program's entry and what it starts use the
// table; the folders below it are handed the record they need.
#pragma once

#include <string_view>

#include "workers/compute.h"

namespace desk {

// The model table: this program holds exactly one model, at position 0.
const ModelEntry& app_model_entry();

inline constexpr std::string_view app_version = "1.2.0";

}  // namespace desk
