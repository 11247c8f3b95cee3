// Seeded mutation of outside texts for the fuzz tests of every reader.
//
// Each fuzz test starts from texts the reader accepts, damages them with a
// few random edits (replace, insert, delete, duplicate a slice) drawn from
// an alphabet of characters its grammar cares about, and checks an
// invariant of the outcome. The seed is fixed so that a run is repeatable;
// QO_FUZZ_SEED in the environment replaces it to explore further or to
// replay a reported failure. The seed is printed and attached to every
// failure message.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace qo_test {

// The seed of this run: QO_FUZZ_SEED when it is a number, else `fixed`.
inline uint32_t fuzz_seed(uint32_t fixed) {
  const char* given = std::getenv("QO_FUZZ_SEED");
  uint32_t seed = fixed;
  if (given && *given) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(given, &end, 10);
    if (end && *end == '\0') seed = static_cast<uint32_t>(value);
  }
  std::printf("fuzz seed %u (QO_FUZZ_SEED=%u replays it)\n", seed, seed);
  return seed;
}

// `text` after 1 to `max_edits` random edits, each replacing one character
// by, or inserting, the piece `pick(rng)` draws (a character, a word, a
// digit run), deleting a few characters, or repeating a slice.
template <typename Pick>
std::string mutate_by(std::string text, std::mt19937& rng, Pick pick, unsigned max_edits) {
  const unsigned edits = 1 + static_cast<unsigned>(rng() % max_edits);
  for (unsigned e = 0; e < edits; ++e) {
    const size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    const std::string piece = pick(rng);
    switch (rng() % 4) {
      case 0:
        if (at < text.size()) text.replace(at, 1, piece);
        break;
      case 1: text.insert(at, piece); break;
      case 2:
        if (at < text.size()) text.erase(at, 1 + rng() % 3);
        break;
      default: {
        // A slice repeated: nesting and long runs come from here.
        if (at >= text.size()) break;
        const size_t length = 1 + rng() % std::min<size_t>(12, text.size() - at);
        text.insert(at, text.substr(at, length));
      }
    }
  }
  return text;
}

// `text` after 1 to `max_edits` random edits; characters come from
// `alphabet`, which may hold multi-byte UTF-8 (a cut through one is a
// malformed text, which readers must also survive).
inline std::string mutate(std::string text, std::mt19937& rng, std::string_view alphabet, unsigned max_edits = 4) {
  return mutate_by(
      std::move(text), rng, [alphabet](std::mt19937& r) { return std::string(1, alphabet[r() % alphabet.size()]); },
      max_edits);
}

}  // namespace qo_test
