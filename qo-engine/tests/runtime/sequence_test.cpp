// Looking inside containers: indexing by code point, slicing, membership,
// collecting and the live list iterator; set building and item assignment.
#include <gtest/gtest.h>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

// Exercises the container operations: lookup, slicing, membership, collecting, iteration, set
// building and item assignment. Small builders make the values, and the outcome overloads turn a
// value, a bool or a bare success into text, so a table needs one expected string whether the call
// succeeds or fails. Tests of mutation also look at the container afterwards, through the same
// handle or an alias, because a correct return value alone would not show what was changed.
Value str(const char* s) { return value_from_str(s); }
// Takes decimal text because the cases need integers that no int64_t literal can hold, such as
// 2^70.
Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
Value ints(std::initializer_list<int64_t> xs) {
  std::vector<Value> items;
  for (int64_t x : xs) items.push_back(value_int(x));
  return value_list(std::move(items));
}
Value dict1(Value key, Value value) {
  std::vector<DictEntry> entries;
  entries.emplace_back(std::move(key), std::move(value));
  return value_dict(std::move(entries));
}
// The order a, then b is relied on by the slice, collect and iterator tests. Each call builds a
// new dict, so a test may change its own.
Value dict_ab() {
  std::vector<DictEntry> entries;
  entries.emplace_back(str("a"), value_int(1));
  entries.emplace_back(str("b"), value_int(2));
  return value_dict(std::move(entries));
}

// The result's repr, or the error's kind and text.
std::string outcome(const PyResult& r) { return r ? value_repr(*r) : error_debug_text(r.error()); }
// Two questions are asked in turn: r says whether the call succeeded, *r what it answered. A
// successful "no" therefore reads "false" and is not mistaken for an error.
std::string outcome(const Result<bool>& r) { return r ? (*r ? "true" : "false") : error_debug_text(r.error()); }
std::string outcome(const Result<void>& r) { return r ? "ok" : error_debug_text(r.error()); }

TEST(Getitem, SelectsByPositionOrEqualKey) {
  struct Case {
    Value obj;
    Value key;
    std::string expected;
  };
  // "héllo" has five code points in six bytes, so -1 must land on 'o' and 5 is already out of
  // range. True counts as index 1, but 1.0 is refused for a list, while as a dict key it finds 1
  // because the two are equal. An index of 2^70 is reported as Unsupported, not as out of range,
  // and a missing key puts its repr in the error.
  const Case cases[] = {
      {str("héllo"), value_int(1), "'é'"},
      {str("héllo"), value_int(-1), "'o'"},
      {str("héllo"), value_int(5), error_debug_text({ErrorKind::Index, ""})},
      {str("héllo"), value_int(-6), error_debug_text({ErrorKind::Index, ""})},
      {ints({10, 20}), value_bool(true), "20"},
      {ints({10, 20}), value_float(1.0), error_debug_text({ErrorKind::Type, "an integer is required"})},
      {ints({10, 20}), big("1180591620717411303424"),
       error_debug_text({ErrorKind::Unsupported, "an integer beyond 64 bits"})},
      {value_tuple({value_int(7)}), value_int(-1), "7"},
      {dict1(value_int(1), str("a")), value_float(1.0), "'a'"},
      {dict1(value_int(1), str("a")), str("x"), error_debug_text({ErrorKind::Key, "'x'"})},
      {value_set_of({value_int(1)}), value_int(0), error_debug_text({ErrorKind::Type, "object is not subscriptable"})},
      {value_int(5), value_int(0), error_debug_text({ErrorKind::Type, "object is not subscriptable"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_getitem(c.obj, c.key)), c.expected) << value_repr(c.obj) << "[" << value_repr(c.key) << "]";
  }
}

// Looking up a str key given as text finds what looking it up as a value
// finds, and fails the same way, whatever kinds of keys come first.
TEST(Getitem, TextKeyAgreesWithStrValueKey) {
  // The lookup of "x" has to pass over an Int key first, and the entry "x " shares its prefix, so
  // a match must compare whole keys.
  std::vector<DictEntry> mixed;
  mixed.emplace_back(value_int(1), str("one"));
  mixed.emplace_back(str("x"), value_int(5));
  mixed.emplace_back(str("x "), value_int(6));
  struct Case {
    Value obj;
    const char* key;
  };
  const Case cases[] = {
      {dict_ab(), "a"},
      {dict_ab(), "b"},
      {dict_ab(), "c"},
      {dict_ab(), ""},
      {value_dict(std::move(mixed)), "x"},
      {dict1(value_int(1), str("a")), "a"},
      {str("héllo"), "a"},
      {ints({10, 20}), "0"},
      {value_int(5), "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_getitem_text(c.obj, c.key)), outcome(value_getitem(c.obj, str(c.key))))
        << value_repr(c.obj) << "[" << c.key << "]";
  }
  // Agreement alone would also hold if both lookups were wrong in the same way, so one answer is
  // pinned.
  EXPECT_EQ(outcome(value_getitem_text(dict_ab(), "b")), "2");
}

TEST(Slice, RunsForwardWithClampedBounds) {
  using B = std::optional<int64_t>;
  struct Case {
    Value obj;
    B start;
    B stop;
    std::string expected;
  };
  // An empty bound means the start or the end of the container. A negative one counts from the end
  // and is then clamped: -1 on six letters is 5, and -100 becomes 0. A start past the stop gives
  // an empty result, not an error. Positions in text are code points, so 1 to 3 of "añb€" is "ñb".
  // A dict is sliced as the list of its keys.
  const Case cases[] = {
      {str("abcdef"), 1, -1, "'bcde'"},
      {str("abcdef"), -100, {}, "'abcdef'"},
      {str("abcdef"), 4, 2, "''"},
      {str("añb€"), 1, 3, "'ñb'"},
      {value_tuple({value_int(1), value_int(2), value_int(3)}), 1, {}, "(2, 3)"},
      {ints({1, 2, 3}), {}, 100, "[1, 2, 3]"},
      {dict_ab(), 1, {}, "['b']"},
      {value_int(5), 0, 1, error_debug_text({ErrorKind::Type, "object is not iterable"})},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(value_slice(c.obj, c.start, c.stop)), c.expected) << value_repr(c.obj);
}

TEST(Contains, ScansKeysItemsOrText) {
  struct Case {
    Value container;
    Value item;
    std::string expected;
  };
  // Text is searched for a substring, so "ca" is not in "abc" and a number is a type error. A dict
  // answers for its keys only: "x" is a value there and is not found. Items compare by value, so 1
  // is found in [1.0].
  const Case cases[] = {
      {str("abc"), str("bc"), "true"},
      {str("abc"), str(""), "true"},
      {str("abc"), str("ca"), "false"},
      {str("abc"), value_int(1), error_debug_text({ErrorKind::Type, "a str is required"})},
      {dict1(value_int(2), str("x")), value_int(2), "true"},
      {dict1(value_int(2), str("x")), str("x"), "false"},
      {value_list({value_float(1.0)}), value_int(1), "true"},
      {value_set_of({str("a")}), str("a"), "true"},
      {value_int(7), value_int(3), error_debug_text({ErrorKind::Type, "object is not iterable"})},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(value_contains(c.container, c.item)), c.expected);
}

TEST(Collect, TextsYieldOneStrPerCodePoint) {
  auto chars = value_collect(str("a\u00e9\u20ac\U0001F600"));
  ASSERT_TRUE(chars);
  ASSERT_EQ(chars->size(), 4u);
  // text().size() counts bytes, so these are the UTF-8 lengths of the four characters.
  const size_t widths[] = {1, 2, 3, 4};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ((*chars)[i].text().size(), widths[i]);
  EXPECT_EQ(outcome(value_list(*value_collect(dict_ab()))), "['a', 'b']");
  // The refusal comes from making the iterator, before any item is asked for.
  auto none_iter = value_iter(value_none());
  ASSERT_FALSE(none_iter);
  EXPECT_EQ(error_debug_text(none_iter.error()), error_debug_text({ErrorKind::Type, "object is not iterable"}));
}

TEST(Iter, ListLoopSeesItemsAppendedDuringTheLoop) {
  Value list = ints({1, 2, 3});
  auto it = value_iter(list);
  ASSERT_TRUE(it);
  std::vector<int64_t> seen;
  while (auto item = iter_next(*it)) {
    seen.push_back(item->as_i64());
    // Only the first three items append, giving 10, 20 and 30; without the limit each visited item
    // would add another and the loop would not end.
    if (seen.size() <= 3) list.seq().items.push_back(value_int(item->as_i64() * 10));
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 10, 20, 30}));
}

TEST(Iter, OtherKindsWalkASnapshot) {
  Value dict = dict_ab();
  auto it = value_iter(dict);
  ASSERT_TRUE(it);
  // The key is added after the iterator is made but before its first step, so the keys must have
  // been fixed when it was made.
  ASSERT_TRUE(value_setitem(dict, str("c"), value_int(3)));
  std::vector<std::string> seen;
  while (auto key = iter_next(*it)) seen.push_back(key->text());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(ToSet, KeepsFirstArrivalOfEqualValues) {
  EXPECT_EQ(outcome(value_to_set(str("abca"))), "{'a', 'b', 'c'}");
  // 1, 1.0 and True are equal, so only the first is kept, and the repr shows it is the Int. The
  // next case puts lists in a set, where they are matched by their contents.
  EXPECT_EQ(outcome(value_to_set(value_list({value_int(1), value_float(1.0), value_bool(true)}))), "{1}");
  EXPECT_EQ(outcome(value_to_set(value_list({ints({1}), ints({1})}))), "{[1]}");
  EXPECT_EQ(outcome(value_to_set(value_float(2.0))), error_debug_text({ErrorKind::Type, "object is not iterable"}));
}

TEST(Setitem, ListIndexRulesAndFailuresLeaveItUnchanged) {
  struct Case {
    Value key;
    std::string expected;
    std::string list_after;
  };
  // On three items -1 is position 2, -3 is position 0 and True is position 1; 3 and -4 are the
  // nearest indexes outside.
  const Case cases[] = {
      {value_int(-1), "ok", "[1, 2, 9]"},
      {value_int(-3), "ok", "[9, 2, 3]"},
      {value_bool(true), "ok", "[1, 9, 3]"},
      {value_int(3), error_debug_text({ErrorKind::Index, ""}), "[1, 2, 3]"},
      {value_int(-4), error_debug_text({ErrorKind::Index, ""}), "[1, 2, 3]"},
      {value_float(1.0), error_debug_text({ErrorKind::Type, "an integer is required"}), "[1, 2, 3]"},
      {big("18446744073709551616"), error_debug_text({ErrorKind::Unsupported, "an integer beyond 64 bits"}),
       "[1, 2, 3]"},
  };
  for (const Case& c : cases) {
    // A new list for each case, since a successful assignment would carry over into the next.
    Value list = ints({1, 2, 3});
    EXPECT_EQ(outcome(value_setitem(list, c.key, value_int(9))), c.expected) << value_repr(c.key);
    EXPECT_EQ(value_repr(list), c.list_after) << value_repr(c.key);
  }
}

TEST(Setitem, DictKeepsTheStoredKeyAndAppendsNewOnes) {
  Value dict = dict1(value_int(1), str("a"));
  // 1.0 and True both equal the stored key 1, so they replace its value, 'a' to 'b' to 'c', and
  // leave the key an Int. "k" matches nothing and goes to the end.
  ASSERT_TRUE(value_setitem(dict, value_float(1.0), str("b")));
  ASSERT_TRUE(value_setitem(dict, value_bool(true), str("c")));
  ASSERT_TRUE(value_setitem(dict, str("k"), value_none()));
  EXPECT_EQ(value_repr(dict), "{1: 'c', 'k': None}");
}

TEST(Setitem, SharedListSeesTheAssignmentAndItselfAsKey) {
  Value list = ints({1});
  Value alias = list;
  ASSERT_TRUE(value_setitem(alias, value_int(0), value_int(5)));
  EXPECT_EQ(value_repr(list), "[5]");

  Value dict = dict1(value_int(1), value_int(2));
  // Looking for the dict among its own keys compares it with 1, finds no match and appends it. The
  // dict then contains itself, which the repr must cut short as {...} instead of descending
  // forever.
  ASSERT_TRUE(value_setitem(dict, dict, value_int(3)));
  EXPECT_EQ(value_repr(dict), "{1: 2, {...}: 3}");
  dict.dict().entries.clear();  // breaks the cycle so the test frees it
}

TEST(Setitem, ImmutableKindsRefuse) {
  // Index 0 exists in the tuple and the text, so the error is about the kind of object and not the
  // position.
  const Value targets[] = {value_tuple({value_int(1)}), str("ab"), value_set_of({value_int(1)})};
  for (const Value& t : targets) {
    EXPECT_EQ(outcome(value_setitem(t, value_int(0), value_int(1))),
              error_debug_text({ErrorKind::Type, "object does not support item assignment"}));
  }
}

}  // namespace
}  // namespace qo
