// What the tests of the typed-formula code share: Str values, the text a
// result shows, and texts drawn at random from a list of pieces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "qo/runtime/operations.h"

namespace formula_cases {

inline qo::Value str(const std::string& text) { return qo::value_from_str(text); }

// The repr of the value, the message of a Value error, or the debug text
// of any other error.
inline std::string shown(const qo::PyResult& r) {
  if (r) return qo::value_repr(*r);
  if (r.error().kind == qo::ErrorKind::Value) return r.error().message;
  return qo::error_debug_text(r.error());
}

// `rounds` texts of 0 to `most` pieces each, drawn from the pieces by a
// generator with the seed, so every run draws the same texts.
inline std::vector<std::string> random_texts(std::span<const std::string> pieces, uint32_t seed, int rounds, int most) {
  std::mt19937 random(seed);
  std::vector<std::string> texts;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
      text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    texts.push_back(std::move(text));
  }
  return texts;
}

// Every text, read, gives a Fraction or a Float, or fails with a Value or
// an Overflow error: the errors the reader's callers expect.
template <class Read>
void expect_read_safely(std::span<const std::string> texts, Read read) {
  for (const std::string& text : texts) {
    qo::PyResult r = read(str(text));
    if (r) {
      ASSERT_TRUE(r->is(qo::Kind::Fraction) || r->is(qo::Kind::Float)) << text;
      continue;
    }
    ASSERT_TRUE(r.error().kind == qo::ErrorKind::Value || r.error().kind == qo::ErrorKind::Overflow)
        << text << " " << qo::error_debug_text(r.error());
  }
}

}  // namespace formula_cases
