// The methods of Str values: positions and widths in code points, the
// start argument, Unicode case mapping and properties, translate, and the
// exact failure texts.
#include <gtest/gtest.h>

#include <set>

#include "qo/runtime/methods.h"
#include "runtime/method_tables.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

// Each row makes one method call on a fresh str receiver and compares the rendered outcome with an
// exact text, so results and errors are checked in the same way. Most tests hand a table of rows
// to expect_cases; the long-pattern, ASCII and method-table tests call call_method themselves
// because they build their inputs in code. Errors that many rows share are built once with err,
// whose text has to equal what outcome gives for the failed call. The last test works on names
// instead of results and compares the runtime's own list with a generated list of Python's
// methods.
struct Case {
  // A C string ends at its first zero byte, so a receiver containing code 0 cannot be a row; the
  // ASCII test builds a std::string for that reason.
  const char* text;
  const char* name;
  std::vector<Value> args;
  // A str result is written quoted, as in 'hi', and an integer bare, as in 2, so the text also
  // checks the kind of the result.
  std::string expected;
};

// EXPECT lets the remaining rows run after a failure. The failure message shows the receiver and
// the method but not the arguments, so rows that differ only in arguments are told apart by their
// expected text.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(call_method(str(c.text), c.name, c.args)), c.expected) << "'" << c.text << "'." << c.name;
  }
}

// Also the answer for a wrong item inside an argument, such as the 1 in startswith((1, 'a')) or in
// join over [1].
const std::string type_str_required = err(ErrorKind::Type, "a str is required");
const std::string type_missing = err(ErrorKind::Type, "missing argument");
// A float is refused even when it is whole, as 1.0 is for a start. A bool passes as 0 or 1, and
// None as a start means the beginning.
const std::string type_integer = err(ErrorKind::Type, "an integer is required");
// The kind is Unsupported and not Type because the argument is an integer, only too large: 10^20
// exceeds the 64-bit maximum of about 9.2 * 10^18.
const std::string beyond_64 = err(ErrorKind::Unsupported, "an integer beyond 64 bits");

// In "héllo" the first l is at 2, where a byte offset would be 3. A negative start counts from the
// end and stops at 0: on "abc", -1 means 2 and -100 means 0. An empty pattern matches before each
// character and at the end, so it is found from start 3 but not from 4, and is counted 4 times in
// three characters. A third argument does not narrow the search: find("c", 0, 2) still gives 2.
// Matches do not overlap, so "aa" occurs twice in "aaaa".
TEST(StrSearch, CountsCodePointsFromTheStart) {
  expect_cases({
      {"héllo", "find", {str("l")}, "2"},
      {"abc", "find", {str("")}, "0"},
      {"abc", "find", {str(""), value_int(3)}, "3"},
      {"abc", "find", {str(""), value_int(4)}, "-1"},
      {"abc", "find", {str("c"), value_int(-1)}, "2"},
      {"abc", "find", {str("a"), value_int(-100)}, "0"},
      {"abc", "find", {str("b"), value_bool(true)}, "1"},
      {"abc", "find", {str("a"), value_none()}, "0"},
      {"abcabc", "find", {str("c"), value_int(0), value_int(2)}, "2"},
      {"abc", "find", {str("z")}, "-1"},
      {"abc", "find", {}, type_missing},
      {"abc", "find", {value_int(1)}, type_str_required},
      {"abc", "find", {str("a"), value_float(1.0)}, type_integer},
      {"abc", "find", {str("a"), big("100000000000000000000")}, beyond_64},
      {"abc", "index", {str("z")}, err(ErrorKind::Value, "substring not found")},
      {"abc", "index", {str("c"), value_int(5)}, err(ErrorKind::Value, "substring not found")},
      {"ñabc", "index", {str("c")}, "3"},
      {"abc", "count", {str("")}, "4"},
      {"abc", "count", {str(""), value_int(1)}, "3"},
      {"abc", "count", {str("a"), value_int(9)}, "0"},
      {"aaaa", "count", {str("aa")}, "2"},
      {"ééé", "count", {str("é"), value_int(1)}, "2"},
  });
}

// Patterns longer than the short-scan limit take the linear search.
TEST(StrSearch, LongPatternsAreFoundLikeShortOnes) {
  // Against a run of a's, this pattern agrees for forty characters before its final b decides, so
  // many starts nearly match.
  std::string needle(40, 'a');
  needle += 'b';
  // The first b is at 140, so the first match starts at 140 - 40 = 100 and ends at 140. Then x is
  // at 141, é at 142 and the second match at 143; counted in bytes it would be 144, since é takes
  // two.
  std::string hay = std::string(100, 'a') + needle + "xé" + needle;
  EXPECT_EQ(outcome(call_method(str(hay), "find", {{str(needle)}})), "100");
  // Start 101 is one past the first match, so only the second one can be found.
  EXPECT_EQ(outcome(call_method(str(hay), "find", std::vector<Value>{str(needle), value_int(101)})), "143");
  EXPECT_EQ(outcome(call_method(str(hay), "count", {{str(needle)}})), "2");
  // The four characters before the match contain a's and b's of their own and must survive; the
  // match starts at 4.
  EXPECT_EQ(outcome(call_method(str("abab" + needle), "replace", std::vector<Value>{str(needle), str("!")})),
            "'abab!'");
}

// An empty pattern cuts around every character, so replace writes its text at both ends too and
// split returns an empty first and last piece. A count argument has no effect: with 1, both dots
// are replaced and split still gives three pieces. Split without an argument cuts at Unicode white
// space and drops empty pieces, so "" gives [], while split(",") gives ['']. In splitlines a final
// line break adds no empty line, and a lone \r is not a break.
TEST(StrReplaceAndSplit, CutAtEveryOccurrence) {
  expect_cases({
      {"abc", "replace", {str(""), str("-")}, "'-a-b-c-'"},
      {"aéb", "replace", {str(""), str("-")}, "'-a-é-b-'"},
      {"a.b.c", "replace", {str("."), str("::"), value_int(1)}, "'a::b::c'"},
      {"aaa", "replace", {str("aa"), str("b")}, "'ba'"},
      {"abc", "replace", {str("b")}, type_missing},
      {"abc", "replace", {str("b"), value_none()}, type_str_required},
      {"a,b,c", "split", {str(","), value_int(1)}, "['a', 'b', 'c']"},
      {"a,,b", "split", {str(",")}, "['a', '', 'b']"},
      {"", "split", {str(",")}, "['']"},
      {"ab", "split", {str("")}, "['', 'a', 'b', '']"},
      {"  a\tb\n", "split", {}, "['a', 'b']"},
      {"a\u00a0b\u3000", "split", {}, "['a', 'b']"},
      {"", "split", {}, "[]"},
      {"a b", "split", {value_none()}, type_str_required},
      {"a\r\nb\n", "splitlines", {}, "['a', 'b']"},
      {"a\n\nb", "splitlines", {}, "['a', '', 'b']"},
      {"a\rb", "splitlines", {}, "['a\\rb']"},
      {"a\r", "splitlines", {}, "['a\\r']"},
      {"", "splitlines", {}, "[]"},
      {"\n", "splitlines", {}, "['']"},
  });
}

// The argument is a set of characters, not a prefix: lstrip("ba") on "abcba" removes a, then b,
// and stops at c. An empty set removes nothing, whereas leaving the argument out removes Unicode
// white space such as U+2003 and U+00A0. None does not count as leaving it out; it is a type
// error.
TEST(StrStrip, RemovesWhiteSpaceOrTheGivenCharacters) {
  expect_cases({
      {"xxhixx", "strip", {str("x")}, "'hi'"},
      {"hi", "strip", {str("")}, "'hi'"},
      {" \u2003hi\u00a0 ", "strip", {}, "'hi'"},
      {"  hi  ", "lstrip", {}, "'hi  '"},
      {"  hi  ", "rstrip", {}, "'  hi'"},
      {"éaé", "strip", {str("é")}, "'a'"},
      {"abcba", "lstrip", {str("ba")}, "'cba'"},
      {"abcba", "rstrip", {str("ab")}, "'abc'"},
      {"xx", "strip", {str("x")}, "''"},
      {"hi", "strip", {value_none()}, type_str_required},
  });
}

// A tuple is tried in order and the first match ends the test, so ("a", 1) answers True without
// reaching the 1, while (1, "a") fails on it. The empty prefix matches at start 3, the end of
// "abc", but not at 4. For endswith the suffix must fit in what follows the start: from 1 only
// "bc" is left, too short for "abc".
TEST(StrAffixes, TestPrefixesAndSuffixesFromTheStart) {
  expect_cases({
      {"abc", "startswith", {tuple({str("x"), str("a")})}, "True"},
      {"abc", "startswith", {str("b"), value_int(1)}, "True"},
      {"abc", "startswith", {str(""), value_int(4)}, "False"},
      {"abc", "startswith", {str(""), value_int(3)}, "True"},
      {"abc", "startswith", {tuple({value_int(1), str("a")})}, type_str_required},
      {"abc", "startswith", {tuple({str("a"), value_int(1)})}, "True"},
      {"abc", "startswith", {tuple({})}, "False"},
      {"abc", "startswith", {value_int(1)}, type_str_required},
      {"abc", "startswith", {}, type_missing},
      {"abc", "endswith", {str("bc")}, "True"},
      {"abc", "endswith", {str("abc"), value_int(1)}, "False"},
      {"abc", "endswith", {tuple({str("c")}), value_int(-1)}, "True"},
      {"héllo", "endswith", {str("llo"), value_float(1.0)}, type_integer},
  });
}

// The rows are generated by gen_str_case_cases.py from Python 3's str
// methods, except where the runtime raises only after a space (title) or
// uses the upper-case mapping for the first letter (capitalize of ß).
TEST(StrCase, UsesTheFullUnicodeMappings) {
  // The include is pasted into this initialiser list, so the generated file may hold only Case
  // rows separated by commas.
  expect_cases({
#include "str_case_cases.inc"
  });
}

// Every ASCII character, at every offset within a word, maps as the
// letter-by-letter definition says (the ASCII path works eight bytes at a
// time).
TEST(StrCase, AsciiTextMapsOnlyItsLetters) {
  for (size_t shift = 0; shift < 8; ++shift) {
    // The dots move every character one byte further on each pass and, not being letters, must
    // come back unchanged.
    std::string text(shift, '.');
    for (int c = 0; c < 128; ++c) text += static_cast<char>(c);
    std::string upper = text;
    std::string lower = text;
    // The range test keeps the expectation independent of the locale. It also fixes the borders:
    // codes 96 and 123, on either side of a to z, stay as they are.
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    // The raw text is compared, since outcome would quote it and escape the control characters.
    EXPECT_EQ(call_method(str(text), "upper", {})->text(), upper) << shift;
    EXPECT_EQ(call_method(str(text), "lower", {})->text(), lower) << shift;
  }
}

// When center has an odd number of fill characters, the extra one goes left for an odd width and
// right for an even one: "ab" in 5 gets 2 and 1, "abc" in 6 gets 1 and 2. Only the first character
// of the fill is used, and an empty fill means a space. zfill puts its zeros after a leading sign,
// so "-42" in 5 becomes "-0042".
TEST(StrPadding, WidthsCountCodePoints) {
  expect_cases({
      {"héllo", "center", {value_int(7)}, "' héllo '"},
      {"ab", "center", {value_int(5), str("*")}, "'**ab*'"},
      {"abc", "center", {value_int(6)}, "' abc  '"},
      {"ab", "center", {value_int(6), str("*")}, "'**ab**'"},
      {"abc", "center", {value_int(4), str("é")}, "'abcé'"},
      {"ab", "ljust", {value_int(4), str("xyz")}, "'abxx'"},
      {"ab", "ljust", {value_int(4), str("")}, "'ab  '"},
      {"ab", "rjust", {value_int(4), str("0")}, "'00ab'"},
      {"ab", "rjust", {value_bool(true)}, "'ab'"},
      {"ab", "rjust", {}, err(ErrorKind::Type, "width")},
      {"ab", "ljust", {str("4")}, type_integer},
      {"ab", "ljust", {value_int(4), value_int(0)}, type_str_required},
      {"ab", "center", {big("100000000000000000000")}, beyond_64},
      {"42", "zfill", {value_int(1)}, "'42'"},
      {"+7", "zfill", {value_int(3)}, "'+07'"},
      {"-42", "zfill", {value_int(5)}, "'-0042'"},
      {"7", "zfill", {value_int(3)}, "'007'"},
      {"", "zfill", {value_int(2)}, "'00'"},
      {"é", "zfill", {value_int(2)}, "'0é'"},
      {"7", "zfill", {}, err(ErrorKind::Type, "zfill")},
  });
}

// A width comes from arithmetic, so it may be negative or enormous: a
// negative one leaves the text as it is, and one past the size cap is
// refused instead of exhausting memory.
TEST(StrPadding, NegativeAndHugeWidthsAreSafe) {
  // At this extreme, adding to the width or multiplying it would overflow 64 bits. The 2^40 row is
  // far from that and so tests the size cap itself, with a fill of two bytes per character.
  const int64_t huge = INT64_MAX;
  expect_cases({
      {"ab", "center", {value_int(-5)}, "'ab'"},
      {"ab", "ljust", {value_int(INT64_MIN)}, "'ab'"},
      {"ab", "zfill", {value_int(-1)}, "'ab'"},
      {"ab", "rjust", {value_int(huge)}, err(ErrorKind::Overflow)},
      {"ab", "center", {value_int(int64_t(1) << 40), str("é")}, err(ErrorKind::Overflow)},
      {"ab", "zfill", {value_int(huge)}, err(ErrorKind::Overflow)},
  });
}

// A str is iterated by character, so it can be joined like a list. An empty list gives '' because
// there is no item to refuse.
TEST(StrJoin, JoinsTextItemsOnly) {
  expect_cases({
      {"-", "join", {str("abc")}, "'a-b-c'"},
      {", ", "join", {list({str("x"), str("y")})}, "'x, y'"},
      {"-", "join", {ints({})}, "''"},
      {"-", "join", {ints({1})}, type_str_required},
      {"-", "join", {value_int(1)}, err(ErrorKind::Type, "object is not iterable")},
      {"-", "join", {}, err(ErrorKind::Type, "join")},
  });
}

// Of the tests on empty text only isascii is True. isdigit takes ASCII digits alone, refusing ²
// and ٣. 中 is a letter without case and passes both isupper and islower, while "123" has no letter
// and fails isupper. A surplus argument is ignored.
TEST(StrTests, ReadUnicodeProperties) {
  expect_cases({
      {"", "isspace", {}, "False"},
      {"", "isalpha", {}, "False"},
      {"", "isdigit", {}, "False"},
      {"", "isascii", {}, "True"},
      {"0129", "isdigit", {}, "True"},
      {"²", "isdigit", {}, "False"},
      {"٣", "isdigit", {}, "False"},
      {"abé", "isascii", {}, "False"},
      {"abé", "isalpha", {}, "True"},
      {"ab1", "isalpha", {}, "False"},
      {"\t\u2028 ", "isspace", {}, "True"},
      {"ABC1", "isupper", {}, "True"},
      {"AbC", "isupper", {}, "False"},
      {"123", "isupper", {}, "False"},
      {"abc1", "islower", {}, "True"},
      {"中", "isupper", {}, "True"},
      {"中", "islower", {}, "True"},
      {"abc", "isupper", {value_int(1)}, "False"},
  });
}

// Keys match by value, so 97.0 finds a where the str "a" does not. 1114112 is one past the last
// code point, U+10FFFF, and 55296 is the first surrogate, U+D800. True is refused as a replacement
// although it passes as a width. The table's own type matters only once there is a character to
// map, so "" accepts even 5.
TEST(StrTranslate, MapsCodePointNumbers) {
  // In "abc", 97 becomes x, 98 maps to None and is dropped, and 99 becomes code point 100, which
  // is d: the result is "xd".
  Value table = dict({{value_int(97), str("x")}, {value_int(98), value_none()}, {value_int(99), value_int(100)}});
  expect_cases({
      {"abc", "translate", {table}, "'xd'"},
      {"aé", "translate", {dict({{value_int(233), str("e")}})}, "'ae'"},
      {"a", "translate", {dict({{str("a"), str("b")}})}, "'a'"},
      {"a", "translate", {dict({{value_float(97.0), str("b")}})}, "'b'"},
      {"a",
       "translate",
       {dict({{value_int(97), value_int(1114112)}})},
       err(ErrorKind::Value, "chr() arg not in range")},
      {"a", "translate", {dict({{value_int(97), value_int(55296)}})}, err(ErrorKind::Value, "chr() arg not in range")},
      {"a", "translate", {dict({{value_int(97), value_int(-1)}})}, err(ErrorKind::Value, "chr() arg not in range")},
      {"a",
       "translate",
       {dict({{value_int(97), value_bool(true)}})},
       err(ErrorKind::Type, "character mapping must return integer, None or str")},
      {"", "translate", {value_int(5)}, "''"},
      {"a", "translate", {value_int(5)}, err(ErrorKind::Type, "unsupported operand for translate")},
  });
}

struct PythonStrMethod {
  std::string_view name;
  bool supported;
};

constexpr PythonStrMethod python_str_methods[] = {
#include "str_method_names.inc"
};

// The table answers exactly the supported names of Python's list: a name
// misspelt in the table is both missing here and refused there.
TEST(StrMethodTable, AnswersPythonsNamesThatItSupportsAndRefusesTheRest) {
  std::set<std::string_view> supported;
  for (const PythonStrMethod& m : python_str_methods) {
    if (m.supported) supported.insert(m.name);
  }
  std::vector<std::string_view> names = str_method_names();
  std::set<std::string_view> answered(names.begin(), names.end());
  // Inserted by hand, so the set comparison holds whether or not the list names translate; the
  // call in the loop below is what shows that it is answered.
  answered.insert("translate");
  EXPECT_EQ(answered, supported);

  const std::string receiver = "a";
  for (const PythonStrMethod& m : python_str_methods) {
    const std::string refusal = err(ErrorKind::Unsupported, "str." + std::string(m.name));
    // Called without arguments, so a supported method may well fail, as find does with "missing
    // argument". It only has to fail differently from the refusal.
    std::string got = outcome(call_method(str(receiver), m.name, {}));
    if (m.supported) {
      EXPECT_NE(got, refusal) << m.name;
    } else {
      EXPECT_EQ(got, refusal) << m.name;
    }
  }
}

}  // namespace
}  // namespace qo
