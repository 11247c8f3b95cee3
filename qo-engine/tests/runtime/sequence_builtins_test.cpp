// sum, math.fsum, zip, enumerate and the in-place add: the phases of sum
// and the steps they count, fsum against Python's, and += on a shared list.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/builtins.h"
#include "qo/runtime/mpf.h"
#include "runtime/fsum_cases.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

// Runs builtin_sum, math_fsum, builtin_zip, builtin_enumerate and value_iadd on small values and
// compares each outcome as one string, so a result and an error fit the same column. Where the
// work count matters, a test reads budget_steps before and after the call and compares the
// difference, since the counter keeps running between calls. The += test holds a second handle to
// one list, which tells a change in place from a new list.
Value floats(std::vector<double> xs) { return value_list_from_floats(xs); }

TEST(Sum, AddsIntegersExactlyThenRealsWithCompensation) {
  struct Case {
    Value items;
    std::optional<Value> start;
    std::string expected;
    uint64_t steps;
  };
  // An integer costs one step and a Float none: [1, 2.5] counts 1. The start True skips the exact
  // integer phase, so [1, 2] gives the Float 4.0 and no step. Compensation shows in [1e100, 1.0,
  // -1e100], which a plain running sum of doubles would turn into 0.0. In [1, 1/2, 0.5] the steps
  // are 1 + 1 + 2 = 4.
  const Case cases[] = {
      {ints({1, 2, 3}), std::nullopt, "6", 3},
      {ints({}), std::nullopt, "0", 0},
      {ints({}), value_float(5.5), "5.5", 0},
      {floats(std::vector<double>(10, 0.1)), std::nullopt, "1.0", 0},
      {list({value_int(1), value_float(2.5)}), std::nullopt, "3.5", 1},
      {ints({1, 2}), value_bool(true), "4.0", 0},
      {list({value_int(INT64_MAX), value_int(1)}), std::nullopt, "9223372036854775808", 2},
      {floats({1e100, 1.0, -1e100}), std::nullopt, "1.0", 0},
      {floats({0.1, 0.2, 0.3}), std::nullopt, "0.6", 0},
      {floats({HUGE_VAL, 1.0}), std::nullopt, "inf", 0},
      {list({ints({1}), ints({2})}), ints({}), "[1, 2]", 2},
      {list({frac(1, 2), frac(1, 3)}), std::nullopt, "Fraction(5, 6)", 2},
      // A Fraction meeting a Float counts a second step.
      {list({value_int(1), frac(1, 2), value_float(0.5)}), std::nullopt, "2.0", 4},
      {list({value_complex(1, 1), value_int(1)}), std::nullopt, "(2+1j)", 2},
      {list({str("a"), str("b")}), std::nullopt, err(ErrorKind::Type, "unsupported operand for +"), 1},
      {value_int(3), std::nullopt, err(ErrorKind::Type, "object is not iterable"), 0},
  };
  for (const Case& c : cases) {
    uint64_t before = budget_steps();
    EXPECT_EQ(outcome(builtin_sum(c.items, c.start)), c.expected) << value_repr(c.items);
    EXPECT_EQ(budget_steps() - before, c.steps) << value_repr(c.items);
  }
  EXPECT_TRUE(builtin_sum(ints({1, 2}), value_bool(true))->is(Kind::Float));
}

// The compensated phase works in doubles, so Mpf items give a Float.
TEST(Sum, ArbitraryPrecisionItemsAddInDoubles) {
  MpfPrecisionScope scope;
  // With 30 digits in force, a sum kept in Mpf would show far more than the 16 digits expected
  // below.
  ASSERT_TRUE(mpf_set_dps(value_int(30)));
  Value third = *mpf_construct(str("0.333333333333333333333333333333"));
  EXPECT_EQ(outcome(builtin_sum(list({third, third}))), "0.6666666666666666");
}

TEST(Fsum, MatchesPythonsExactlyRoundedSum) {
  for (const FsumCase& c : fsum_cases) {
    auto sum = math_fsum(floats(c.items));
    ASSERT_TRUE(sum);
    // Compared for equality, not nearness, because a correctly rounded sum has a single right
    // double. The message reads items[0], so a case in this table needs at least one item; the
    // empty list is tested below.
    EXPECT_EQ(sum->as_f64(), c.sum) << c.items.size() << " items, first " << c.items[0];
  }
}

// Infinities take no special path: one alone comes back, and with any
// other item the sum is NaN (Python answers inf for [inf, 1.0]).
TEST(Fsum, HandlesEdgesWithoutSpecialCases) {
  struct Case {
    Value items;
    std::string expected;
  };
  const Case cases[] = {
      {ints({}), "0.0"},
      {floats({HUGE_VAL}), "inf"},
      {floats({HUGE_VAL, 1.0}), "nan"},
      {floats({std::nan(""), 1.0}), "nan"},
      {list({value_int(1), frac(1, 2), value_bool(true)}), "2.5"},
      {list({value_int(1), str("a")}), err(ErrorKind::Type, "a number is required")},
      {value_none(), err(ErrorKind::Type, "object is not iterable")},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(math_fsum(c.items)), c.expected) << value_repr(c.items);
  // Unlike sum, fsum adds no step to the budget.
  uint64_t before = budget_steps();
  ASSERT_TRUE(math_fsum(floats({1.0, 2.0})));
  EXPECT_EQ(budget_steps(), before);
}

// zip stops at the shorter input, so 3 is dropped against "ab", and it refuses a non-iterable on
// either side. enumerate counts from 0 unless given a start, and walks the keys of a dict.
TEST(ZipEnumerate, PairItemsInOrder) {
  EXPECT_EQ(outcome(builtin_zip(ints({1, 2, 3}), str("ab"))), "[(1, 'a'), (2, 'b')]");
  EXPECT_EQ(outcome(builtin_zip(ints({}), str("ab"))), "[]");
  EXPECT_EQ(outcome(builtin_zip(value_int(5), value_none())), err(ErrorKind::Type, "object is not iterable"));
  EXPECT_EQ(outcome(builtin_zip(ints({1}), value_int(5))), err(ErrorKind::Type, "object is not iterable"));
  EXPECT_EQ(outcome(builtin_enumerate(str("ab"), 1)), "[(1, 'a'), (2, 'b')]");
  EXPECT_EQ(outcome(builtin_enumerate(dict({{str("k"), value_int(9)}}))), "[(0, 'k')]");
  // The second index is one past INT64_MAX: it must grow into an exact integer, not wrap to a
  // negative one.
  EXPECT_EQ(outcome(builtin_enumerate(ints({7, 8}), INT64_MAX)),
            "[(9223372036854775807, 7), (9223372036854775808, 8)]");
  EXPECT_EQ(outcome(builtin_enumerate(value_float(1.0))), err(ErrorKind::Type, "object is not iterable"));
}

TEST(InPlaceAdd, ExtendsASharedListOrAdds) {
  Value xs = ints({1});
  Value alias = xs;
  auto result = value_iadd(xs, tuple({value_int(2), value_int(3)}));
  ASSERT_TRUE(result);
  EXPECT_TRUE(value_is(*result, xs));
  EXPECT_EQ(value_repr(alias), "[1, 2, 3]");
  // Adding a list to itself must take its three items as they stood before the call; a loop that
  // read the list while it grew would never reach the end.
  ASSERT_TRUE(value_iadd(xs, xs));
  EXPECT_EQ(value_repr(alias), "[1, 2, 3, 1, 2, 3]");
  // A str is refused although a tuple was accepted above, and the refusal leaves the list as it
  // was.
  EXPECT_EQ(outcome(value_iadd(xs, str("ab"))), err(ErrorKind::Type, "unsupported operand for +"));
  EXPECT_EQ(value_repr(alias), "[1, 2, 3, 1, 2, 3]");
  uint64_t before = budget_steps();
  EXPECT_EQ(outcome(value_iadd(value_int(1), value_int(2))), "3");
  EXPECT_EQ(budget_steps() - before, 1u);
  // A tuple is not extended: the sum is a new value and t keeps its single item.
  Value t = tuple({value_int(1)});
  EXPECT_EQ(outcome(value_iadd(t, tuple({value_int(2)}))), "(1, 2)");
  EXPECT_EQ(value_repr(t), "(1,)");
}

}  // namespace
}  // namespace qo
