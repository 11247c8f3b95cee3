// The ask outcome object that `read_question` returns (outcome_json.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/procedure/reading.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace qo {

Json base_outcome(std::string_view code, std::string_view message);
// Runs the capability when the reading is complete.
Json reading_outcome(const Pack& pack, const Reading& reading, std::string_view reading_kind,
                     std::vector<Json> alternatives);
std::vector<Json> alternatives_json(const Pack& pack, const std::vector<std::string>& keys);
// (display name, "procedure" or "formula"); both empty for an unknown key.
std::pair<std::string, std::string> capability_label(const Pack& pack, std::string_view key);
std::optional<Json> outcome_remove_answer(Json& outcome);

}  // namespace qo
