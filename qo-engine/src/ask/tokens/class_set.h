// A set of the classes of one class enum, a bit each, in as many 64-bit
// words as the enum's count needs. The enum ends with `ClassCount`, the
// number of its classes, so that a class added to it widens the set rather
// than reading past its last word. Every operation loops over that constant
// number of words, which the compiler unrolls: the lexicon's classes are
// asked of every word of every reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qo {

template <typename Enum>
class ClassSet {
 public:
  static constexpr size_t kClasses = static_cast<size_t>(Enum::ClassCount);
  static constexpr size_t kWordBits = 64;
  static constexpr size_t kWords = (kClasses + kWordBits - 1) / kWordBits;
  static_assert(kClasses > 0, "a class enum holds at least one class before its count");
  static_assert(kWords * kWordBits >= kClasses, "every class is a bit of the words");

  constexpr ClassSet() = default;
  constexpr ClassSet(Enum c) {  // NOLINT: a class is a set of one
    const auto bit = static_cast<size_t>(c);
    words_[bit / kWordBits] = uint64_t{1} << (bit % kWordBits);
  }
  // Every class before `c`.
  static constexpr ClassSet before(Enum c) {
    ClassSet set;
    const auto end = static_cast<size_t>(c);
    for (size_t w = 0; w < end / kWordBits; ++w) set.words_[w] = ~uint64_t{0};
    if (end % kWordBits != 0) set.words_[end / kWordBits] = (uint64_t{1} << (end % kWordBits)) - 1;
    return set;
  }
  constexpr ClassSet operator|(ClassSet other) const {
    for (size_t w = 0; w < kWords; ++w) other.words_[w] |= words_[w];
    return other;
  }
  constexpr ClassSet operator&(ClassSet other) const {
    for (size_t w = 0; w < kWords; ++w) other.words_[w] &= words_[w];
    return other;
  }
  // Whether the two sets share a class.
  constexpr bool has(ClassSet other) const {
    uint64_t shared = 0;
    for (size_t w = 0; w < kWords; ++w) shared |= words_[w] & other.words_[w];
    return shared != 0;
  }
  constexpr bool empty() const {
    uint64_t any = 0;
    for (size_t w = 0; w < kWords; ++w) any |= words_[w];
    return any == 0;
  }
  constexpr bool operator==(const ClassSet&) const = default;

 private:
  std::array<uint64_t, kWords> words_{};
};

}  // namespace qo
