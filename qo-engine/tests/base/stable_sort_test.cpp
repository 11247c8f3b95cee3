// The engine's stable sort: the order of std::stable_sort at every length
// around the insertion runs and the merge widths, items that have no
// default value, a comparison that is no order, and a sort the charge ends.
#include "base/stable_sort.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace qo {
namespace {

struct Item {
  int key;
  int arrival;
  bool operator==(const Item&) const = default;
};

bool key_less(const Item& a, const Item& b) { return a.key < b.key; }

// Few distinct keys, so that ties, whose order only stability fixes, are
// everywhere.
std::vector<Item> random_items(size_t n, std::mt19937& random) {
  std::vector<Item> items;
  for (size_t i = 0; i < n; ++i) items.push_back({int(random() % 7), int(i)});
  return items;
}

TEST(StableSort, OrdersAsTheStandardStableSortAtEveryBoundary) {
  std::mt19937 random(20240611);
  const size_t lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 100, 257, 1000};
  for (size_t n : lengths) {
    for (int round = 0; round < 5; ++round) {
      std::vector<Item> items = random_items(n, random);
      std::vector<Item> expected = items;
      std::stable_sort(expected.begin(), expected.end(), key_less);
      stable_sort_by(items, key_less);
      EXPECT_EQ(items, expected) << "length " << n;
    }
  }
}

TEST(StableSort, MergesBareNumbersAndItemsWithoutADefaultValue) {
  std::mt19937 random(7);
  std::vector<double> numbers;
  for (int i = 0; i < 200; ++i) numbers.push_back(double(random() % 50) - 25.0);
  std::vector<double> expected = numbers;
  std::stable_sort(expected.begin(), expected.end());
  stable_sort_by(numbers, [](double a, double b) { return a < b; });
  EXPECT_EQ(numbers, expected);

  // Move-only and without a default constructor, as the symbolic layer's
  // nodes are.
  std::vector<std::unique_ptr<std::string>> texts;
  for (int i = 99; i >= 0; --i) texts.push_back(std::make_unique<std::string>(std::to_string(i % 10)));
  stable_sort_by(texts, [](const auto& a, const auto& b) { return *a < *b; });
  ASSERT_EQ(texts.size(), 100u);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(*texts[i], std::to_string(i / 10)) << i;
}

// A comparison that is no order (it answers at random) must still leave
// every item in the vector exactly once.
TEST(StableSort, KeepsEveryItemWhateverTheComparisonAnswers) {
  std::mt19937 random(99);
  for (size_t n : {17u, 64u, 300u}) {
    std::vector<Item> items = random_items(n, random);
    stable_sort_by(items, [&random](const Item&, const Item&) { return random() % 2 == 0; });
    std::vector<bool> seen(n, false);
    for (const Item& item : items) {
      ASSERT_FALSE(seen[size_t(item.arrival)]);
      seen[size_t(item.arrival)] = true;
    }
  }
}

TEST(StableSort, ChargesItsComparisonsAndStopsWhenRefused) {
  std::mt19937 random(3);
  std::vector<Item> items = random_items(100, random);
  size_t charged = 0;
  bool done = stable_sort_by(items, key_less, [&charged](size_t comparisons) {
    charged += comparisons;
    return true;
  });
  EXPECT_TRUE(done);
  // Six runs of 16 and one of 4 by insertion (16*16/2 each, 4*4/2),
  // then three passes of merges over all 100 items.
  EXPECT_EQ(charged, 6 * 128 + 8 + 3 * 100);

  std::vector<Item> refused = random_items(100, random);
  size_t calls = 0;
  done = stable_sort_by(refused, key_less, [&calls](size_t) { return ++calls < 3; });
  EXPECT_FALSE(done);
  EXPECT_EQ(calls, 3u);
}

}  // namespace
}  // namespace qo
