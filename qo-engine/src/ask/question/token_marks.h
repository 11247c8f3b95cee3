// A mark on some of a question's tokens, set a run of tokens at a time and
// asked of one token: the nouns a relation's story makes known with the
// verbs' forms that modify them ("cooling fan"), which the question-wide
// steps read as known words of every relation reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qo {

class TokenMarks {
 public:
  // No token marked of a question of `tokens` tokens.
  explicit TokenMarks(size_t tokens = 0) : marks_(tokens, false) {}

  // Marks the tokens [begin, end) the question holds.
  void mark(size_t begin, size_t end) {
    const auto at = [&](size_t i) { return marks_.begin() + static_cast<std::ptrdiff_t>(std::min(i, marks_.size())); };
    std::fill(at(begin), at(end), true);
  }
  // Whether the token at `i` is marked; none past the last.
  bool marked(size_t i) const { return i < marks_.size() && marks_[i]; }

 private:
  std::vector<bool> marks_;
};

}  // namespace qo
