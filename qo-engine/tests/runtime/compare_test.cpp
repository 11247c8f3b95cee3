// Equality and ordering across number kinds, containers and texts, with the
// exact error of every unordered pair and the guard against containers that
// hold themselves.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

// The digits come in as text because the integers built this way, from 2^63 upwards, do not fit in
// an int64_t.
Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
// GMP does not reduce a rational built from two integers, and its arithmetic and comparisons
// expect reduced operands, so canonicalize must run before the value is handed on.
Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}
Value str(const char* s) { return value_from_str(s); }
Value ints(std::initializer_list<int64_t> xs) {
  std::vector<Value> items;
  for (int64_t x : xs) items.push_back(value_int(x));
  return value_list(std::move(items));
}
Value set_of(std::initializer_list<int64_t> xs) {
  std::vector<Value> items;
  for (int64_t x : xs) items.push_back(value_int(x));
  return value_set_of(std::move(items));
}

// 2^64 is exactly representable as a double while 2^64 + 1 is not, so the two together tell an
// exact comparison from one that rounds first.
const Value two64 = big("18446744073709551616");

TEST(Equality, FollowsPythonAcrossKinds) {
  struct Case {
    Value a;
    Value b;
    bool equal;
  };
  // The double nearest to 1/3 lies slightly below it, so the row for frac(1, 3) is false only if
  // the comparison is exact. Rounding the fraction to a double first would make the two sides
  // equal. The dict and set rows list their contents in different orders to show that insertion
  // order does not count.
  const Case cases[] = {
      {value_bool(true), value_int(1), true},
      {value_int(1), value_float(1.0), true},
      {value_none(), value_int(0), false},
      {value_none(), value_none(), true},
      {value_float(NAN), value_float(NAN), false},
      {value_list({value_float(NAN)}), value_list({value_float(NAN)}), false},
      {value_float(-0.0), value_int(0), true},
      // An Int meets a Float through doubles: 2^53 + 1 rounds to 2^53.
      {value_int(9007199254740993), value_float(9007199254740992.0), true},
      // A BigInt meets a Float exactly.
      {two64, value_float(18446744073709551616.0), true},
      {big("18446744073709551617"), value_float(18446744073709551616.0), false},
      {frac(1, 2), value_float(0.5), true},
      {frac(1, 3), value_float(1.0 / 3.0), false},
      {frac(2, 1), value_int(2), true},
      {frac(1, 2), str("1/2"), false},
      {value_complex(1, 0), value_int(1), true},
      {value_complex(1, 0), frac(1, 1), true},
      {value_complex(0, 1), value_complex(0, 1), true},
      {value_complex(1, 1), value_int(1), false},
      {str("ab"), str("ab"), true},
      {str("ab"), str("abc"), false},
      {ints({1, 2}), value_tuple({value_int(1), value_int(2)}), false},
      {ints({1, 2}), ints({1, 2}), true},
      {value_dict({{value_int(1), value_int(2)}, {value_int(3), value_int(4)}}),
       value_dict({{value_int(3), value_int(4)}, {value_int(1), value_int(2)}}), true},
      {value_dict({{value_int(1), value_int(2)}}), value_dict({{value_int(1), value_int(3)}}), false},
      {set_of({1, 2}), set_of({2, 1}), true},
      {set_of({1, 2}), ints({1, 2}), false},
      {value_float(INFINITY), two64, false},
  };
  for (const Case& c : cases) {
    // Each row is checked in both directions, because operands of different kinds may take a
    // different branch when they are swapped. A new row therefore has to hold both ways.
    EXPECT_EQ(value_eq(c.a, c.b), c.equal) << value_repr(c.a) << " == " << value_repr(c.b);
    EXPECT_EQ(value_eq(c.b, c.a), c.equal) << value_repr(c.b) << " == " << value_repr(c.a);
  }
}

TEST(Equality, AFunctionIsNotEqualToItself) {
  // The same handle is passed on both sides, so a shortcut that treats a shared payload as equal
  // would break this test.
  Value f = value_function([](std::span<const Value>) -> PyResult { return value_none(); });
  EXPECT_FALSE(value_eq(f, f));
}

TEST(ThreeWayOrder, OrdersComparableValues) {
  struct Case {
    Value a;
    Value b;
    Ordering order;
  };
  // For sequences the first differing element decides, and length counts only when one is a prefix
  // of the other: [1, 3] is greater than [1, 2, 0] because of 3 against 2, while [1, 2] is less
  // because it runs out first. The text "é" sorts after "z" by character value, not by any
  // language's alphabet.
  const Case cases[] = {
      {str("B"), str("a"), Ordering::Less},
      {str("ab"), str("abc"), Ordering::Less},
      {str("é"), str("z"), Ordering::Greater},
      {ints({1, 2}), ints({1, 2, 0}), Ordering::Less},
      {ints({1, 3}), ints({1, 2, 0}), Ordering::Greater},
      {value_tuple({value_int(1)}), value_tuple({value_int(1)}), Ordering::Equal},
      {two64, value_float(INFINITY), Ordering::Less},
      {value_float(-INFINITY), two64, Ordering::Less},
      {frac(1, 3), value_float(1.0 / 3.0), Ordering::Greater},
      {value_int(-1), value_bool(false), Ordering::Less},
      {value_float(-0.0), value_int(0), Ordering::Equal},
  };
  for (const Case& c : cases) {
    auto order = value_cmp(c.a, c.b);
    // The assertion leaves the test on failure, so the dereference below is reached only when an
    // ordering exists.
    ASSERT_TRUE(order.has_value()) << value_repr(c.a) << " " << order.error().message;
    EXPECT_EQ(*order, c.order) << value_repr(c.a) << " vs " << value_repr(c.b);
  }
}

TEST(ThreeWayOrder, FailsWithTheExactError) {
  struct Case {
    Value a;
    Value b;
    ScriptError error;
  };
  // The first row fails inside the lists, on the pair 1 and "a", and reports the same error as
  // those two values do on their own. None against None is equal under value_eq yet has no order.
  // A BigInt operand words its refusal differently from a small Int, and the table fixes both
  // texts.
  const Case cases[] = {
      {ints({1}), value_list({str("a")}), {ErrorKind::Type, "'<' not supported"}},
      {value_int(1), str("a"), {ErrorKind::Type, "'<' not supported"}},
      {two64, str("a"), {ErrorKind::Type, "unsupported operand for <"}},
      {value_float(1.0), value_float(NAN), {ErrorKind::Unsupported, "nan"}},
      {frac(1, 2), value_float(NAN), {ErrorKind::Unsupported, "nan"}},
      {ints({1}), value_tuple({value_int(1)}), {ErrorKind::Type, "'<' not supported"}},
      {value_none(), value_none(), {ErrorKind::Type, "'<' not supported"}},
  };
  for (const Case& c : cases) {
    auto order = value_cmp(c.a, c.b);
    ASSERT_FALSE(order.has_value()) << value_repr(c.a) << " vs " << value_repr(c.b);
    // The whole ScriptError is compared, so a change of kind fails here as much as a change of
    // wording.
    EXPECT_EQ(order.error(), c.error) << value_repr(c.a) << " vs " << value_repr(c.b);
  }
}

// Float and Int operands meet as doubles, where a comparison with NaN is simply false. A fraction
// or BigInt is compared exactly, and NaN has no exact value, so that path must return an error.
TEST(OrderingOperators, NanIsFalseOnTheDoublePathAndAnErrorOnTheExactOne) {
  EXPECT_EQ(value_lt(value_float(NAN), value_int(1)), false);
  EXPECT_EQ(value_le(value_float(NAN), value_float(NAN)), false);
  EXPECT_EQ(value_lt(frac(1, 2), value_float(NAN)).error().message, "nan");
  EXPECT_EQ(value_lt(two64, value_float(NAN)).error().message, "nan");
  // 2^53 + 1 rounds to 2^53 as a double, so the two sides count as equal: less-than is false and
  // less-or-equal is true.
  EXPECT_EQ(value_lt(value_int(9007199254740993), value_float(9007199254740992.0)), false);
  EXPECT_EQ(value_le(value_int(9007199254740993), value_float(9007199254740992.0)), true);
  EXPECT_EQ(value_lt(big("9223372036854775808"), value_int(INT64_MAX)), false);
  EXPECT_EQ(value_lt(str("a"), str("b")), true);
}

TEST(OrderingOperators, SetsCompareAsSubsets) {
  EXPECT_EQ(value_lt(set_of({1}), set_of({1, 2})), true);
  EXPECT_EQ(value_lt(set_of({1}), set_of({1})), false);
  EXPECT_EQ(value_le(set_of({1}), set_of({1})), true);
  // Neither of these sets contains the other, so the order is partial: a false answer here does
  // not mean that the reverse comparison is true.
  EXPECT_EQ(value_le(set_of({3}), set_of({1, 2})), false);
  // The refusal names the operator that was asked for, so value_lt and value_le cannot share one
  // fixed message.
  EXPECT_EQ(value_lt(set_of({1}), ints({1, 2})).error(), (ScriptError{ErrorKind::Type, "unsupported operand for <"}));
  EXPECT_EQ(value_le(ints({1}), set_of({1})).error(), (ScriptError{ErrorKind::Type, "unsupported operand for <="}));
}

// A list that holds itself: comparing it must end, not exhaust the stack.
TEST(SelfContainingContainers, CompareWithoutEndlessRecursion) {
  Value a = value_list({value_int(1)});
  Value b = value_list({value_int(1)});
  // The leading 1 is equal in both lists, so the comparison has to go on to the second element,
  // which is the pair (a, b) again.
  a.seq().items.push_back(a);
  b.seq().items.push_back(b);
  // value_eq returns a plain bool and has no way to report the recursion, so it answers false,
  // while value_cmp on the same pair returns an error.
  EXPECT_FALSE(value_eq(a, b));
  auto order = value_cmp(a, b);
  ASSERT_FALSE(order.has_value());
  EXPECT_EQ(order.error(), (ScriptError{ErrorKind::Other, "maximum recursion depth exceeded in comparison"}));
  Value d = value_dict({});
  d.dict().entries.push_back({value_int(1), d});
  // The outer dicts are different objects, but their values are both d, so the comparison goes on
  // to d against itself and meets the cycle there.
  EXPECT_FALSE(value_eq(d, value_dict({{value_int(1), d}})));
  // Break the cycles so that the payloads are freed.
  a.seq().items.clear();
  b.seq().items.clear();
  d.dict().entries.clear();
}

// A container that holds itself several times would make every level of
// the comparison branch: each pair of containers is compared once at a time.
TEST(SelfContainingContainers, HeldSeveralTimesStillCompareInLinearDepth) {
  Value d = value_dict({});
  ASSERT_TRUE(value_setitem(d, d, value_int(1)));
  // The same key is set twice on purpose: the lookup compares d with itself, finds no match and
  // appends a second entry.
  ASSERT_TRUE(value_setitem(d, d, value_int(2)));
  ASSERT_EQ(d.dict().entries.size(), 2u);  // the key d never equals itself
  EXPECT_FALSE(value_eq(d, d));
  Value s = value_set_of({});
  // The items are assigned directly, so the set refers to itself at once, through a list and twice
  // through a tuple, with no insertion step comparing them.
  s.set().items = {s, value_list({s}), value_tuple({s, s})};
  EXPECT_FALSE(value_eq(s, s));
  Value l = value_list({});
  // With three references to itself, a comparison that followed each one down to depth n would
  // make about 3^n visits.
  l.seq().items = {l, l, l};
  EXPECT_EQ(value_cmp(l, l).error().message, "maximum recursion depth exceeded in comparison");
  // Nested containers that are equal but hold no cycle must still compare as equal, so the guard
  // may not mistake ordinary nesting for recursion.
  EXPECT_TRUE(value_eq(value_list({value_list({value_int(1)})}), value_list({value_list({value_int(1)})})));
  d.dict().entries.clear();
  s.set().items.clear();
  l.seq().items.clear();
}

}  // namespace
}  // namespace qo
