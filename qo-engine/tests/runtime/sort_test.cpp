// sorted with and without a key and the list sort: stability, the two
// meanings of reverse, failures reported after the whole sort, no work
// step counted, and the comparisons charged to the work meter.
#include <cmath>

#include <gtest/gtest.h>

#include "meter_checks.h"
#include "qo/runtime/builtins.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

Value identity() {
  return value_function([](std::span<const Value> args) -> PyResult { return args[0]; });
}

// The key of a pair (a, b) is a.
Value first_item() {
  return value_function([](std::span<const Value> args) { return value_getitem(args[0], value_int(0)); });
}

Value pair(int64_t key, const char* tag) { return tuple({value_int(key), str(tag)}); }

TEST(Sorted, AscendingAndStable) {
  struct Case {
    Value items;
    bool reverse;
    std::string expected;
  };
  const Case cases[] = {
      {ints({3, 1, 2}), false, "[1, 2, 3]"},
      {ints({}), false, "[]"},
      {str("cab"), false, "['a', 'b', 'c']"},
      {list({value_float(1.0), value_int(1)}), true, "[1, 1.0]"},
      {list({value_int(1), value_float(1.0), value_bool(true)}), false, "[1, 1.0, True]"},
      {list({value_float(0.0), value_float(-0.0), value_float(-1.5)}), false, "[-1.5, 0.0, -0.0]"},
      {list({value_float(2.5), value_float(-1.0), value_float(1e300)}), true, "[1e+300, 2.5, -1.0]"},
      {list({frac(1, 2), value_int(0), value_float(0.25)}), false, "[0, 0.25, Fraction(1, 2)]"},
      {list({ints({1, 2}), ints({1}), ints({0, 5})}), false, "[[0, 5], [1], [1, 2]]"},
      {dict({{str("b"), value_int(1)}, {str("a"), value_int(2)}}), false, "['a', 'b']"},
      {list({value_int(1), str("a")}), false, err(ErrorKind::Type, "'<' not supported")},
      {list({value_float(1.0), value_float(std::nan(""))}), false, err(ErrorKind::Unsupported, "nan")},
      {value_int(5), false, err(ErrorKind::Type, "object is not iterable")},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(builtin_sorted(c.items, c.reverse)), c.expected) << value_repr(c.items);
}

// Long inputs go through the merges as well as the insertion runs; the
// expected order is the stable order computed independently.
TEST(Sorted, LongInputsKeepEqualItemsInInputOrder) {
  std::vector<Value> items;
  for (int64_t i = 0; i < 300; ++i) items.push_back(tuple({value_int((i * 37) % 11), value_int(i)}));
  // The stable order, by counting: each key in turn, its items in input order.
  std::vector<std::pair<int64_t, int64_t>> expected;
  for (int64_t key = 0; key < 11; ++key) {
    for (int64_t i = 0; i < 300; ++i) {
      if ((i * 37) % 11 == key) expected.emplace_back(key, i);
    }
  }
  auto sorted = builtin_sorted_key(value_list(items), first_item());
  ASSERT_TRUE(sorted);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(value_repr(sorted->seq().items[i]),
              "(" + std::to_string(expected[i].first) + ", " + std::to_string(expected[i].second) + ")");
  }
  std::vector<Value> numbers;
  for (int64_t i = 0; i < 1000; ++i) numbers.push_back(value_int((i * 7919) % 1009 - 500));
  auto plain = builtin_sorted(value_list(numbers));
  ASSERT_TRUE(plain);
  for (size_t i = 1; i < 1000; ++i) EXPECT_LE(plain->seq().items[i - 1].as_i64(), plain->seq().items[i].as_i64());
}

TEST(Sorted, CountsNoWorkStep) {
  uint64_t before = budget_steps();
  ASSERT_TRUE(builtin_sorted(list({value_float(2.0), value_int(1), frac(1, 2)})));
  EXPECT_EQ(budget_steps(), before);
}

// Every comparison of a string with a number fails; the sort still ends and
// reports the failure without a partial list.
TEST(Sorted, AFailingComparisonFailsTheWholeSort) {
  std::vector<Value> items;
  for (int i = 0; i < 100; ++i) items.push_back(i % 10 == 0 ? str("x") : value_int(i));
  EXPECT_EQ(outcome(builtin_sorted(value_list(items))), err(ErrorKind::Type, "'<' not supported"));
}

TEST(SortedKey, ComputesEachKeyOnceAndReversesByNegation) {
  int calls = 0;
  Value counting = value_function([&calls](std::span<const Value> args) -> PyResult {
    ++calls;
    return args[0];
  });
  EXPECT_EQ(outcome(builtin_sorted_key(ints({5, 3, 4, 1, 2}), counting)), "[1, 2, 3, 4, 5]");
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(outcome(builtin_sorted_key(list({value_float(1.0), value_int(1)}), identity(), true)), "[1.0, 1]");
  EXPECT_EQ(outcome(builtin_sorted_key(list({pair(1, "a"), pair(2, "b"), pair(1, "c")}), first_item(), true)),
            "[(2, 'b'), (1, 'a'), (1, 'c')]");
  EXPECT_EQ(outcome(builtin_sorted_key(ints({}), value_int(3))), "[]");
  EXPECT_EQ(outcome(builtin_sorted_key(ints({1}), value_int(3))), err(ErrorKind::Type, "object is not callable"));
  Value failing = value_function([](std::span<const Value>) -> PyResult { return error_value("bad key"); });
  EXPECT_EQ(outcome(builtin_sorted_key(ints({1, 2}), failing)), err(ErrorKind::Value, "bad key"));
}

TEST(ListSort, ReplacesTheItemsOnlyOnSuccess) {
  Value xs = list({pair(2, "a"), pair(1, "b"), pair(2, "c")});
  Value alias = xs;
  EXPECT_EQ(outcome(list_sort(xs, first_item())), "None");
  EXPECT_EQ(value_repr(alias), "[(1, 'b'), (2, 'a'), (2, 'c')]");
  Value mixed = list({value_int(1), str("a")});
  EXPECT_EQ(outcome(list_sort(mixed, identity())), err(ErrorKind::Type, "'<' not supported"));
  EXPECT_EQ(value_repr(mixed), "[1, 'a']");
  EXPECT_EQ(outcome(list_sort(tuple({value_int(1)}), identity())), err(ErrorKind::Type, "sort of a non-list"));
}

// `count` values from a fixed pseudo-random sequence: Ints, or Ints and
// Floats mixed, which the sort compares as values rather than as bare
// numbers.
Value shuffled(size_t count, bool mixed) {
  std::vector<Value> items;
  items.reserve(count);
  uint32_t state = 12345;
  for (size_t k = 0; k < count; ++k) {
    state = state * 1103515245 + 12345;
    const int64_t n = state >> 8;
    items.push_back(mixed && k % 2 == 1 ? value_float(double(n) + 0.5) : value_int(n));
  }
  return value_list(std::move(items));
}

// Each way the runtime sorts, over `items`.
std::vector<std::pair<const char*, meter_checks::Work>> sorts_of(const Value& items) {
  using meter_checks::error_of;
  return {
      {"sorted", [items] { return error_of(builtin_sorted(items)); }},
      {"sorted, reversed", [items] { return error_of(builtin_sorted(items, true)); }},
      {"sorted with a key", [items] { return error_of(builtin_sorted_key(items, identity())); }},
      {"list.sort", [items] { return error_of(list_sort(value_list(items.seq().items), identity())); }},
  };
}

// A long sort charges its comparisons as it goes, on the path of bare
// numbers and on the general one: a stop from another thread ends the
// longest, and half of what a shorter one costs refuses it.
TEST(Sorted, TheWorkMeterEndsALongSort) {
  for (bool mixed : {false, true}) {
    for (const auto& [what, work] : sorts_of(shuffled(1 << 20, mixed))) {
      SCOPED_TRACE(std::string(what) + (mixed ? " of Ints and Floats" : " of Ints"));
      EXPECT_EQ(meter_checks::stopped_from_another_thread(work), meter_checks::work_limit());
    }
    for (const auto& [what, work] : sorts_of(shuffled(5000, mixed))) {
      SCOPED_TRACE(std::string(what) + (mixed ? " of Ints and Floats" : " of Ints"));
      meter_checks::expect_charged_throughout(work);
    }
  }
}

}  // namespace
}  // namespace qo
