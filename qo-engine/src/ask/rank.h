// The ranking of a question's readings and their rivals (rank.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/procedure/reading.h"
#include "qo/pack/pack.h"

namespace qo {

bool reading_complete(const Reading& reading);
// Readings that place every stated value first, and among them those read
// from a written expression; then score descending, then key ascending by
// bytes; stable.
void sort_readings(std::vector<Reading>& readings);
// The complete readings after `best` (an index into the ranked readings) that
// rival it: close in score, or asking for the same target and not far behind.
std::vector<size_t> ask_rivals(const Pack& pack, const std::vector<Reading>& readings, size_t best);
std::optional<std::vector<std::string>> target_meaning_words(const Pack& pack, const Reading& reading);

}  // namespace qo
