// str and repr of every built-in kind, complex parts, the 4300-digit limit
// on integer text, and printing of containers that hold themselves.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

// Fixes the exact text of values: value_repr for the built-in kinds, value_str where it differs,
// and bigint_to_text at its digit limit. The helpers frac and ten_to build exact fractions and
// powers of ten. The last tests build containers that hold themselves or nest very deeply, where
// printing has to stop with a marker.
Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}

// The result has n + 1 digits, so ten_to(4300) is the smallest integer over the limit and one less
// is the largest within it.
ExactInt ten_to(unsigned long n) {
  ExactInt r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
  return r;
}

TEST(Repr, PrintsEachKindAsPython) {
  struct Case {
    Value v;
    const char* repr;
  };
  // A complex number drops a real part of positive zero, giving 1j, but keeps a negative zero,
  // giving (-0+1j). A text switches to double quotes when it holds only single ones, and escapes
  // them when it holds both.
  const Case cases[] = {
      {value_none(), "None"},
      {value_bool(true), "True"},
      {value_int(INT64_MIN), "-9223372036854775808"},
      {value_from_int(ExactInt(1) << 64), "18446744073709551616"},
      {value_float(1e16), "1e+16"},
      {value_float(-0.0), "-0.0"},
      {value_complex(0.0, 1.0), "1j"},
      {value_complex(0.0, -1.0), "-1j"},
      {value_complex(-0.0, 1.0), "(-0+1j)"},
      {value_complex(1.5, -0.0), "(1.5-0j)"},
      {value_complex(0.0, 0.0), "0j"},
      {value_complex(NAN, INFINITY), "(nan+infj)"},
      {value_complex(0.0, NAN), "nanj"},
      {value_complex(1e16, 1.5e-7), "(1e+16+1.5e-07j)"},
      {frac(-1, 2), "Fraction(-1, 2)"},
      {frac(3, 1), "Fraction(3, 1)"},
      {value_from_str("it's"), "\"it's\""},
      {value_from_str("it's \"x\""), "'it\\'s \"x\"'"},
      {value_from_str("a\tb\x01\\é"), "'a\\tb\\x01\\\\é'"},
      {value_list({}), "[]"},
      {value_list({value_from_str("a"), value_float(0.5)}), "['a', 0.5]"},
      {value_tuple({}), "()"},
      {value_tuple({value_int(1)}), "(1,)"},
      {value_tuple({value_int(1), value_int(2)}), "(1, 2)"},
      {value_dict({}), "{}"},
      {value_dict({{value_from_str("a"), value_int(1)}, {value_int(2), value_none()}}), "{'a': 1, 2: None}"},
      {value_set_of({}), "set()"},
      {value_set_of({value_int(1), value_int(2)}), "{1, 2}"},
      {value_function([](std::span<const Value>) -> PyResult { return value_none(); }), "<function>"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_repr(c.v), c.repr);
}

TEST(Str, DiffersFromReprOnlyForTextsAndFractions) {
  EXPECT_EQ(value_str(value_from_str("a'b")), "a'b");
  EXPECT_EQ(value_str(frac(3, 1)), "3");
  EXPECT_EQ(value_str(frac(-1, 2)), "-1/2");
  // Elements of a container print as their repr even under str, so the quotes stay.
  EXPECT_EQ(value_str(value_list({value_from_str("a")})), "['a']");
  EXPECT_EQ(value_str(value_float(0.1)), "0.1");
}

TEST(IntegerText, StopsAt4300Digits) {
  ExactInt longest = ten_to(4300) - 1;  // 4300 digits, 14285 bits
  auto printed = bigint_to_text(longest);
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(printed->size(), 4300u);
  // The sign does not count towards the limit: 4300 digits and a minus make 4301 characters.
  EXPECT_EQ(bigint_to_text(-longest)->size(), 4301u);

  // Both neighbours of the limit have the same bit length, so bits alone cannot decide whether a
  // number is refused.
  ExactInt too_long = ten_to(4300);  // 4301 digits, also 14285 bits
  auto refused = bigint_to_text(too_long);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), (ScriptError{ErrorKind::Value,
                                          "Exceeds the limit (4300 digits) for integer string conversion; "
                                          "use sys.set_int_max_str_digits() to increase the limit"}));
  // Where bigint_to_text fails, repr still gives a text, naming the size in bits.
  EXPECT_EQ(value_repr(value_from_int(too_long)), "<int of 14285 bits>");
  EXPECT_EQ(value_repr(value_from_int(ExactInt(1) << 20000)), "<int of 20001 bits>");
  EXPECT_EQ(bigint_to_text(ExactInt(1) << 14288).error().kind, ErrorKind::Value);
  // Fractions print without the limit.
  EXPECT_EQ(value_str(value_from_rational(ExactRational(too_long))).size(), 4301u);
}

TEST(SelfContainingContainers, PrintAsPythonDoes) {
  Value list = value_list({value_int(1)});
  // The pushed value shares its contents with list, which makes a real cycle; a separate copy
  // would print as [1, [1]].
  list.seq().items.push_back(list);
  EXPECT_EQ(value_repr(list), "[1, [...]]");
  Value dict = value_dict({});
  dict.dict().entries.push_back({value_from_str("me"), dict});
  dict.dict().entries.push_back({value_from_str("l"), value_list({dict, value_tuple({dict})})});
  EXPECT_EQ(value_repr(dict), "{'me': {...}, 'l': [{...}, ({...},)]}");
  // A shared but not recursive element prints in full each time.
  Value shared = value_list({value_int(2)});
  EXPECT_EQ(value_repr(value_list({shared, shared})), "[[2], [2]]");
  // Emptying both containers breaks the cycles before the locals go out of scope.
  list.seq().items.clear();
  dict.dict().entries.clear();
}

// Printing goes max_nesting_depth containers deep and no further, as it
// stops at a container that holds itself.
TEST(NestedContainers, PrintToTheNestingLimit) {
  Value nested = value_list({});
  Value nested_dicts = value_dict({});
  for (uint32_t i = 0; i < max_nesting_depth + 10; ++i) {
    nested = value_list({nested});
    nested_dicts = value_dict({{value_int(1), nested_dicts}});
  }
  std::string limit(max_nesting_depth, ']');
  // The chain is deeper than the limit, so max_nesting_depth brackets print and the next list
  // becomes [...]. The innermost empty list is never reached.
  EXPECT_EQ(value_repr(nested), std::string(max_nesting_depth, '[') + "[...]" + limit);
  std::string dicts;
  for (uint32_t i = 0; i < max_nesting_depth; ++i) dicts += "{1: ";
  dicts += "{...}" + std::string(max_nesting_depth, '}');
  EXPECT_EQ(value_repr(nested_dicts), dicts);
}

}  // namespace
}  // namespace qo
