// The method call by name on numbers, lists, tuples, dicts and sets: the
// choice of table by kind, the exact failure texts, the in-place changes
// seen through every holder, and the receiver left unchanged by a failure.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/methods.h"
#include "qo/runtime/mpf.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

// One call by name. The expected text is the repr of what the call returns, or its error; what the
// call does to the receiver is checked through after.
struct Case {
  Value receiver;
  const char* name;
  std::vector<Value> args;
  std::string expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The repr is taken before the call because methods such as pop change the receiver in place,
    // even through a const reference. Taken later, the failure message would show the changed
    // value.
    std::string before = value_repr(c.receiver);
    EXPECT_EQ(outcome(call_method(c.receiver, c.name, c.args)), c.expected) << before << "." << c.name;
  }
}

// After the call: the receiver's repr, or the error.
std::string after(const Value& receiver, const char* name, std::vector<Value> args) {
  // The call's own result is dropped. On failure the error comes back instead of the receiver's
  // repr, so a test that a failed call changed nothing has to look at the receiver itself.
  auto r = call_method(receiver, name, args);
  if (!r) return error_debug_text(r.error());
  return value_repr(receiver);
}

TEST(MethodDispatch, UnknownNamesNameTheMethod) {
  // The wording depends on the receiver: "str.name" for strings, "method set.name" for sets, and
  // "method .name" for the other kinds, including None and functions, on which these names find
  // nothing. Names are case-sensitive, so Get is not get.
  expect_cases({
      {value_int(1), "upper", {}, err(ErrorKind::Unsupported, "method .upper")},
      {ints({1}), "sort", {}, err(ErrorKind::Unsupported, "method .sort")},
      {tuple({value_int(1)}), "append", {value_int(2)}, err(ErrorKind::Unsupported, "method .append")},
      {dict({}), "Get", {}, err(ErrorKind::Unsupported, "method .Get")},
      {value_none(), "get", {}, err(ErrorKind::Unsupported, "method .get")},
      {value_function([](std::span<const Value>) -> PyResult { return value_none(); }),
       "x",
       {},
       err(ErrorKind::Unsupported, "method .x")},
      {str("a"), "frobnicate", {}, err(ErrorKind::Unsupported, "str.frobnicate")},
      // Names beside a table's entries: before the first, after the last,
      // a prefix of one, one with a letter more, the empty name.
      {str("a"), "aaa", {}, err(ErrorKind::Unsupported, "str.aaa")},
      {str("a"), "zzz", {}, err(ErrorKind::Unsupported, "str.zzz")},
      {str("a"), "splitline", {}, err(ErrorKind::Unsupported, "str.splitline")},
      {str("a"), "", {}, err(ErrorKind::Unsupported, "str.")},
      {ints({1}), "popleftt", {}, err(ErrorKind::Unsupported, "method .popleftt")},
      {ints({1}), "", {}, err(ErrorKind::Unsupported, "method .")},
      {tuple({value_int(1)}), "counts", {}, err(ErrorKind::Unsupported, "method .counts")},
      {dict({}), "cop", {}, err(ErrorKind::Unsupported, "method .cop")},
      {value_int(1), "is_integers", {}, err(ErrorKind::Unsupported, "method .is_integers")},
      // A set collects its arguments before it looks the name up.
      {set({value_int(1)}), "frob", {}, err(ErrorKind::Unsupported, "method set.frob")},
      {set({value_int(1)}), "frob", {value_int(7)}, err(ErrorKind::Type, "object is not iterable")},
      {set({value_int(1)}), "unions", {ints({2})}, err(ErrorKind::Unsupported, "method set.unions")},
  });
}

TEST(MethodDispatch, MpfValuesHaveNoMethods) {
  MpfPrecisionScope scope;
  ASSERT_TRUE(mpf_set_dps(value_int(30)));
  Value x = *mpf_construct(str("1.5"));
  // A Float answers is_integer, so treating this value as one would give False; an
  // arbitrary-precision float must be refused as having no such method.
  EXPECT_EQ(outcome(call_method(x, "is_integer", {})), err(ErrorKind::Unsupported, "method .is_integer"));
}

TEST(MethodDispatch, StrHandsOverTranslateAfterItsArgumentIsRead) {
  // The table given to translate is keyed by code point: 97 is 'a', so "abc" becomes "xbc". The
  // last row shows that upper ignores an argument it has no use for.
  expect_cases({
      {str("abc"), "translate", {}, err(ErrorKind::Type, "translate() missing an argument")},
      {str("abc"), "translate", {dict({{value_int(97), str("x")}})}, "'xbc'"},
      {str("abc"), "upper", {value_int(5)}, "'ABC'"},
  });
}

TEST(NumberMethods, FollowTheKindTable) {
  const double inf = HUGE_VAL;
  // bit_length counts the bits of the magnitude: -8 is 1000 in binary and gives 4, zero gives 0,
  // and -(2^70) gives 71. is_integer answers False for infinities and NaN instead of failing, and
  // True for 4/2, whose value is 2. A complex number has no is_integer even when its imaginary
  // part is 0. conjugate flips the sign of a zero too, hence (1-0j).
  expect_cases({
      {value_bool(true), "bit_length", {}, "1"},
      {value_int(-8), "bit_length", {}, "4"},
      {value_int(0), "bit_length", {}, "0"},
      {big("-1180591620717411303424"), "bit_length", {}, "71"},
      {value_float(1.0), "bit_length", {}, err(ErrorKind::Unsupported, "method .bit_length")},
      {frac(1, 2), "bit_length", {}, err(ErrorKind::Unsupported, "method .bit_length")},
      {value_float(0.0), "is_integer", {}, "True"},
      {value_float(-0.0), "is_integer", {}, "True"},
      {value_float(2.5), "is_integer", {}, "False"},
      {value_float(inf), "is_integer", {}, "False"},
      {value_float(std::nan("")), "is_integer", {}, "False"},
      {frac(4, 2), "is_integer", {}, "True"},
      {frac(1, 2), "is_integer", {}, "False"},
      {value_int(3), "is_integer", {}, "True"},
      {value_complex(1, 0), "is_integer", {}, err(ErrorKind::Unsupported, "method .is_integer")},
      {value_complex(1, 0), "conjugate", {}, "(1-0j)"},
      {value_complex(1, -2), "conjugate", {}, "(1+2j)"},
      {value_bool(true), "conjugate", {}, "1"},
      {frac(-1, 3), "conjugate", {}, "Fraction(-1, 3)"},
      {value_float(2.5), "conjugate", {}, "2.5"},
  });
  auto conjugated = call_method(value_bool(false), "conjugate", {});
  // The conjugate of a bool is an integer, so False must come back as 0 of kind Int and not as the
  // bool itself.
  EXPECT_TRUE(conjugated->is(Kind::Int));
}

TEST(ListMethods, ReadAndChangeInPlace) {
  // pop on an empty list reports the index error before it looks at its argument, so [].pop('x')
  // and [1].pop('x') fail differently. count and index compare by value: 1, 1.0 and True are all
  // equal to 1, which gives 3. Tuples share the list's wording, "is not in list". Lists also
  // answer popleft, a deque's method.
  expect_cases({
      {ints({1, 2, 3}), "pop", {value_int(-1)}, "3"},
      {ints({1, 2, 3}), "pop", {}, "3"},
      {ints({1, 2, 3}), "pop", {value_int(0)}, "1"},
      {ints({}), "pop", {value_int(0)}, err(ErrorKind::Index)},
      {ints({}), "pop", {str("x")}, err(ErrorKind::Index)},
      {ints({1}), "pop", {str("x")}, err(ErrorKind::Type, "an integer is required")},
      {ints({1}), "pop", {value_int(1)}, err(ErrorKind::Index)},
      {ints({1}), "pop", {value_int(-2)}, err(ErrorKind::Index)},
      {ints({1, 2}), "popleft", {}, "1"},
      {ints({}), "popleft", {}, err(ErrorKind::Index)},
      {list({value_int(1), value_float(1.0), value_bool(true), value_int(2)}), "count", {value_int(1)}, "3"},
      {ints({5, 6, 5}), "index", {value_int(5)}, "0"},
      {ints({5, 6}), "index", {str("x")}, err(ErrorKind::Value, "'x' is not in list")},
      {tuple({value_int(1), value_int(2)}), "index", {value_int(3)}, err(ErrorKind::Value, "3 is not in list")},
      {tuple({value_int(1), value_int(2), value_int(1)}), "count", {value_float(1.0)}, "2"},
      {ints({1}), "index", {}, err(ErrorKind::Type, "index() missing an argument")},
      {ints({1}), "append", {}, err(ErrorKind::Type, "append() missing an argument")},
      {ints({1}), "remove", {value_int(2)}, err(ErrorKind::Value, "list.remove(x): x not in list")},
      {ints({1}), "extend", {value_int(2)}, err(ErrorKind::Type, "object is not iterable")},
      {ints({1}), "insert", {value_int(0)}, err(ErrorKind::Type, "insert() missing an argument")},
      {ints({1}), "insert", {value_float(0.0), value_int(1)}, err(ErrorKind::Type, "an integer is required")},
      {ints({1}), "insert", {}, err(ErrorKind::Type, "insert() missing an argument")},
      {ints({1, 2}), "copy", {}, "[1, 2]"},
  });
  // insert clamps positions out of range to the nearer end instead of failing. A negative position
  // counts from the end, so -1 puts the new item before the last one.
  EXPECT_EQ(after(ints({1, 2, 3}), "insert", {value_int(-100), value_int(0)}), "[0, 1, 2, 3]");
  EXPECT_EQ(after(ints({1, 2, 3}), "insert", {value_int(100), value_int(4)}), "[1, 2, 3, 4]");
  EXPECT_EQ(after(ints({1, 2, 3}), "insert", {value_int(-1), value_int(9)}), "[1, 2, 9, 3]");
  // remove takes out the first equal item and leaves the later 1 in place; the argument 1.0
  // matches the integer 1.
  EXPECT_EQ(after(ints({1, 2, 1}), "remove", {value_float(1.0)}), "[2, 1]");
  // Extending by a string adds its characters one by one.
  EXPECT_EQ(after(ints({1, 2}), "extend", {str("ab")}), "[1, 2, 'a', 'b']");
  EXPECT_EQ(after(ints({1, 2}), "appendleft", {value_int(0)}), "[0, 1, 2]");
  EXPECT_EQ(after(ints({1, 2}), "reverse", {}), "[2, 1]");
  EXPECT_EQ(after(ints({1, 2}), "clear", {}), "[]");
  // On a list, add behaves as on a set: 2.0 equals the 2 already there, so nothing is appended and
  // the old item stays.
  EXPECT_EQ(after(ints({1, 2}), "add", {value_float(2.0)}), "[1, 2]");
  EXPECT_EQ(after(ints({1, 2}), "add", {value_int(3)}), "[1, 2, 3]");
  // Items are checked against those just added as well, so the second 3 is skipped.
  EXPECT_EQ(after(ints({1, 2}), "update", {ints({2, 3, 3, 4})}), "[1, 2, 3, 4]");
  // discard removes the first match, as remove does, but an absent item is no error.
  EXPECT_EQ(after(ints({1, 2, 1}), "discard", {value_int(1)}), "[2, 1]");
  EXPECT_EQ(after(ints({1}), "discard", {value_int(5)}), "[1]");
}

TEST(ListMethods, ChangesAreSeenByEveryHolderAndSelfExtendDoubles) {
  Value xs = ints({1, 2});
  Value alias = xs;
  // Copying a Value shares the list, so alias sees the append. The list now contains itself, and
  // its repr must stop at [...] instead of recursing without end.
  ASSERT_TRUE(call_method(xs, "append", {{xs}}));
  EXPECT_EQ(value_repr(alias), "[1, 2, [...]]");
  Value ys = ints({1, 2});
  // Here the source grows while it is being read. The items to add must be fixed before the first
  // append, or the loop would never reach the end.
  ASSERT_TRUE(call_method(ys, "extend", {{ys}}));
  EXPECT_EQ(value_repr(ys), "[1, 2, 1, 2]");
  // update adds what is absent, and every item of ys is already in ys. The duplicates from the
  // extend stay, since update does not clean the list up.
  ASSERT_TRUE(call_method(ys, "update", {{ys}}));
  EXPECT_EQ(value_repr(ys), "[1, 2, 1, 2]");
  // A list holding itself breaks the cycle so that it is released.
  ASSERT_TRUE(call_method(xs, "clear", {}));
}

TEST(DictMethods, LookUpStoreAndRemovePairs) {
  // Keys match by value, so 1.0 finds the key 1. A missing key gives None from get but a key error
  // from pop, unless a default follows. setdefault needs its second argument only when the key is
  // absent; without it the call is refused, where Python would store None. keys, values and items
  // return lists in insertion order.
  expect_cases({
      {dict({{str("a"), value_int(1)}}), "get", {str("a")}, "1"},
      {dict({{value_int(1), str("x")}}), "get", {value_float(1.0)}, "'x'"},
      {dict({}), "get", {str("a")}, "None"},
      {dict({}), "get", {str("a"), value_int(0)}, "0"},
      {dict({}), "get", {}, err(ErrorKind::Type, "get() missing an argument")},
      {dict({}), "pop", {str("k")}, err(ErrorKind::Key, "'k'")},
      {dict({}), "pop", {str("k"), value_int(0)}, "0"},
      {dict({{str("k"), value_int(5)}}), "pop", {str("k")}, "5"},
      {dict({{str("a"), value_int(1)}}), "setdefault", {str("a")}, "1"},
      {dict({{str("a"), value_int(1)}}),
       "setdefault",
       {str("b")},
       err(ErrorKind::Type, "setdefault() missing an argument")},
      {dict({{str("a"), value_int(1)}}), "setdefault", {str("b"), value_int(2)}, "2"},
      {dict({}), "update", {ints({1})}, err(ErrorKind::Unsupported, "dict.update with a non-dict")},
      {dict({}), "update", {}, err(ErrorKind::Type, "update() missing an argument")},
      {dict({{str("a"), value_int(1)}, {str("b"), value_int(2)}}), "keys", {}, "['a', 'b']"},
      {dict({{str("a"), value_int(1)}, {str("b"), value_int(2)}}), "values", {}, "[1, 2]"},
      {dict({{str("a"), value_int(1)}}), "items", {}, "[('a', 1)]"},
  });
  // The steps below share this dict and build on each other, so their order matters.
  Value d = dict({{str("a"), value_int(1)}});
  EXPECT_EQ(outcome(call_method(d, "setdefault", {{str("b")}})),
            err(ErrorKind::Type, "setdefault() missing an argument"));
  // The refused setdefault must not have left a half-made entry for 'b'.
  EXPECT_EQ(value_repr(d), "{'a': 1}");
  EXPECT_EQ(after(d, "setdefault", {str("b"), value_int(2)}), "{'a': 1, 'b': 2}");
  // An existing key keeps its place and takes the new value; a new key goes to the end.
  EXPECT_EQ(after(d, "update", {dict({{str("b"), value_int(3)}, {str("c"), value_int(4)}})}),
            "{'a': 1, 'b': 3, 'c': 4}");
  EXPECT_EQ(after(d, "pop", {str("a")}), "{'b': 3, 'c': 4}");
  // The copy is made before the clear and must keep its pairs, which shows that it has its own
  // storage, unlike a copied Value.
  Value copy = *call_method(d, "copy", {});
  EXPECT_EQ(after(d, "clear", {}), "{}");
  EXPECT_EQ(value_repr(copy), "{'b': 3, 'c': 4}");
}

// The typed call answers as the call by name does, and refuses any other
// receiver as an unknown method.
TEST(DictMethods, TypedGetAnswersAsTheCallByName) {
  // The integer key 2 is there to be found by the float 2.0 below.
  Value d = dict({{str("a"), value_int(1)}, {value_int(2), str("two")}});
  EXPECT_EQ(outcome(dict_get(d, str("a"))), "1");
  EXPECT_EQ(outcome(dict_get(d, value_float(2.0))), "'two'");
  EXPECT_EQ(outcome(dict_get(d, str("b"))), "None");
  // A list has no get, and the typed call must say so in the same words as call_method, so that
  // callers can swap one for the other.
  EXPECT_EQ(outcome(dict_get(ints({1}), str("a"))), err(ErrorKind::Unsupported, "method .get"));
  EXPECT_EQ(outcome(dict_get(value_none(), str("a"))), err(ErrorKind::Unsupported, "method .get"));
}

// Updating a dict with itself reads a snapshot of its pairs first, instead
// of writing while its own pairs are being read.
TEST(DictMethods, UpdateWithItselfLeavesTheDictUnchanged) {
  Value d = dict({{str("a"), value_int(1)}, {str("b"), value_int(2)}});
  EXPECT_EQ(after(d, "update", {d}), "{'a': 1, 'b': 2}");
}

TEST(SetMethods, AnswerAgainstASnapshotInInsertionOrder) {
  auto from = [](std::initializer_list<int64_t> xs) { return *value_to_set(ints(xs)); };
  // pop takes the member inserted first, so {3, 1, 2} gives 3. intersection keeps the receiver's
  // order, {2, 3}, although the argument lists 3 first, and with no argument it returns the whole
  // set. For symmetric_difference the argument [3, 2, 3] has to be reduced to distinct members
  // first, or the second 3 could cancel the first. A string is a valid argument, read as its
  // characters. Key errors carry the repr of the key, hence the inner quotes.
  expect_cases({
      {from({3, 1, 2}), "pop", {}, "3"},
      {set({}), "pop", {}, err(ErrorKind::Key, "'pop from an empty set'")},
      {from({1, 2}), "union", {ints({2, 2, 5}), ints({5, 6})}, "{1, 2, 5, 6}"},
      {from({1, 2}), "intersection", {}, "{1, 2}"},
      {from({1, 2, 3}), "intersection", {ints({3, 2}), ints({2, 3, 4})}, "{2, 3}"},
      {from({1, 2, 3}), "difference", {ints({2}), str("a")}, "{1, 3}"},
      {from({1, 2}), "symmetric_difference", {ints({3, 2, 3})}, "{1, 3}"},
      {from({1, 2}), "symmetric_difference", {}, err(ErrorKind::Type, "symmetric_difference() missing an argument")},
      {from({1, 2}), "issubset", {ints({2, 1, 0})}, "True"},
      {set({}), "issubset", {ints({})}, "True"},
      {from({1, 2}), "issuperset", {ints({1, 3})}, "False"},
      {from({1, 2}), "isdisjoint", {ints({3})}, "True"},
      {from({1, 2}), "issubset", {}, err(ErrorKind::Type, "issubset() missing an argument")},
      {from({1}), "remove", {str("x")}, err(ErrorKind::Key, "'x'")},
      {from({1}), "remove", {}, err(ErrorKind::Type, "remove() missing an argument")},
      {from({1}), "add", {}, err(ErrorKind::Type, "add() missing an argument")},
      {from({1}), "copy", {}, "{1}"},
  });
  // One set goes through all the steps below, each starting from what the previous one left.
  Value s = from({1, 2});
  // 1.0 equals the member 1, so the set does not grow and the integer stays as the member.
  EXPECT_EQ(after(s, "add", {value_float(1.0)}), "{1, 2}");
  EXPECT_EQ(after(s, "add", {value_int(3)}), "{1, 2, 3}");
  EXPECT_EQ(after(s, "discard", {value_int(7)}), "{1, 2, 3}");
  EXPECT_EQ(after(s, "remove", {value_int(2)}), "{1, 3}");
  EXPECT_EQ(after(s, "update", {ints({4, 1})}), "{1, 3, 4}");
  // The survivors keep the receiver's order, 3 before 4, not the order of the argument.
  EXPECT_EQ(after(s, "intersection_update", {ints({4, 3})}), "{3, 4}");
  EXPECT_EQ(after(s, "difference_update", {ints({3})}), "{4}");
  // The set is receiver and argument at once, so its members must be read before it is written.
  EXPECT_EQ(after(s, "update", {s}), "{4}");
  // An empty set prints as set(), because {} is the empty dict.
  EXPECT_EQ(after(s, "clear", {}), "set()");
}

}  // namespace
}  // namespace qo
