// The set of a class enum's classes holds as many 64-bit words as the
// enum's count needs: a class on either side of a word's boundary is a
// member of its own, and every operation reaches the last word.
#include "ask/tokens/class_set.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace qo {
namespace {

// Three words of classes, as the lexicon's would be past 128 classes.
enum class WideClass : uint8_t { ClassCount = 192 };
using WideSet = ClassSet<WideClass>;

constexpr WideClass wide(size_t bit) { return static_cast<WideClass>(bit); }

// The classes on each side of each boundary between words.
constexpr size_t kEdges[] = {0, 63, 64, 127, 128, 191};

TEST(ClassSet, EachClassAtAWordBoundaryIsAMemberOfItsOwn) {
  for (size_t a : kEdges) {
    const WideSet one(wide(a));
    EXPECT_FALSE(one.empty()) << a;
    EXPECT_TRUE(one.has(wide(a))) << a;
    for (size_t b : kEdges) {
      if (a == b) continue;
      EXPECT_FALSE(one.has(wide(b))) << a << " holds " << b;
      EXPECT_NE(one, WideSet(wide(b))) << a << " is " << b;
      EXPECT_TRUE((one & wide(b)).empty()) << a << " and " << b;
    }
  }
}

TEST(ClassSet, UnionAndIntersectionReachEveryWord) {
  WideSet all;
  for (size_t bit : kEdges) all = all | wide(bit);
  for (size_t bit : kEdges) EXPECT_TRUE(all.has(wide(bit))) << bit;
  EXPECT_FALSE(all.has(wide(1)));
  EXPECT_FALSE(all.has(wide(190)));

  const WideSet ends = WideSet(wide(0)) | wide(191);
  const WideSet middle = WideSet(wide(64)) | wide(127);
  EXPECT_EQ(all & ends, ends);
  EXPECT_EQ(all & middle, middle);
  EXPECT_TRUE((ends & middle).empty());
  EXPECT_FALSE(ends.has(middle));
  EXPECT_TRUE(all.has(middle));
  EXPECT_EQ(ends | middle | wide(63) | wide(128), all);
  EXPECT_TRUE(WideSet().empty());
  EXPECT_FALSE(WideSet().has(all));
}

TEST(ClassSet, BeforeHoldsEveryClassBelowItsBound) {
  struct Case {
    size_t bound;
    size_t last_in;  // the last class held; none where the bound is 0
  } cases[] = {{1, 0}, {63, 62}, {64, 63}, {65, 64}, {128, 127}, {129, 128}, {191, 190}, {192, 191}};
  for (const Case& c : cases) {
    const WideSet below = WideSet::before(wide(c.bound));
    EXPECT_TRUE(below.has(wide(0))) << c.bound;
    EXPECT_TRUE(below.has(wide(c.last_in))) << c.bound;
    if (c.bound < 192) {
      EXPECT_FALSE(below.has(wide(c.bound))) << c.bound;
    }
    for (size_t bit : kEdges) EXPECT_EQ(below.has(wide(bit)), bit < c.bound) << c.bound << " " << bit;
  }
  EXPECT_TRUE(WideSet::before(wide(0)).empty());
}

TEST(ClassSet, OperationsHoldWhenTheProgramIsCompiled) {
  static_assert(WideSet::kWords == 3);
  constexpr WideSet kSet = WideSet::before(wide(129)) | wide(191);
  static_assert(kSet.has(wide(128)) && kSet.has(wide(191)) && !kSet.has(wide(129)));
  static_assert((kSet & wide(64)) == WideSet(wide(64)));
  static_assert(!kSet.empty() && WideSet().empty());
}

}  // namespace
}  // namespace qo
