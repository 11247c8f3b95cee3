// Pattern methods and module functions: results against Python's re (the
// generated table), the argument rules, replacement templates and callables,
// and every failure the module words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"

namespace qo {
namespace {

// Checks compiled patterns, the module functions that take a pattern first, and the entries that
// work on plain C++ strings. Most tests flatten a result or an error into text with outcome and
// compare it with a literal or with the text that failure and re_failure build. The table tests
// compile the pattern themselves, while call hands it over as a str and leaves the compiling to
// re_call. The short helpers at the top keep argument lists readable.
Value S(const char* s) { return value_from_str(s); }
Value I(int64_t n) { return value_int(n); }
Value B(bool b) { return value_bool(b); }
Value N() { return value_none(); }

// The case types and value helpers stand before the include of re_cases.h, whose text lands inside
// this namespace and can use them.
struct PatternCase {
  const char* pattern;
  uint64_t flags;
  const char* method;
  std::vector<Value> args;
  const char* expected;
};
struct MatchCase {
  const char* pattern;
  const char* subject;
  const char* method;
  std::vector<Value> args;
  const char* expected;
};
struct RefusedCase {
  const char* pattern;
  uint64_t flags;
  const char* message;
};

#include "re_cases.h"

// A call that succeeds where a failure is expected gives its repr here, so the comparison fails
// and shows what came back.
std::string outcome(const PyResult& r) { return r ? value_repr(*r) : error_debug_text(r.error()); }
std::string failure(ErrorKind kind, const std::string& text) { return error_debug_text({kind, text}); }
// Errors of the module itself have kind Other and carry the "re.error: " prefix in their message,
// which sets them apart from Type or Unsupported errors.
std::string re_failure(const std::string& text) { return failure(ErrorKind::Other, "re.error: " + text); }

PyResult call(const char* pattern, const char* method, std::vector<Value> args) {
  return re_call(method, S(pattern), args);
}

TEST(RePattern, AgreesWithPythonsSearchesAndTheEmptyMatchRule) {
  for (const PatternCase& c : pattern_cases) {
    auto p = re_compile(c.pattern, c.flags);
    // An assertion rather than an expectation, because the next line dereferences p.
    ASSERT_TRUE(p) << c.pattern;
    EXPECT_EQ(outcome(pattern_call_method(*p, c.method, c.args)), c.expected)
        << c.pattern << " ." << c.method << " " << value_repr(value_list(c.args));
  }
}

TEST(ReMatchMethods, AgreeWithPython) {
  for (const MatchCase& c : match_cases) {
    auto p = re_compile(c.pattern, 0);
    ASSERT_TRUE(p) << c.pattern;
    auto m = re_match(*p, ReAnchor::Search, S(c.subject), 0, std::nullopt);
    ASSERT_TRUE(m && m->is(Kind::Match)) << c.pattern;
    EXPECT_EQ(outcome(match_call_method(*m, c.method, c.args)), c.expected) << c.pattern << " ." << c.method;
  }
}

// A recursion or a call of a group, which the engine would run, is no
// syntax of Python's: compiling it fails as Python's compile does, while
// the same text in a class or a comment stays text (the generated pattern
// cases).
TEST(RePattern, RefusesCallsOfGroupsAsPythonDoes) {
  for (const RefusedCase& c : refused_cases) {
    EXPECT_EQ(outcome(re_compile(c.pattern, c.flags)), re_failure(c.message)) << c.pattern;
  }
}

TEST(RePattern, ModuleFunctionsCompileTheirFirstArgument) {
  auto p = re_compile("a+", 0);
  ASSERT_TRUE(p);
  auto compiled = re_call("compile", *p, {});
  ASSERT_TRUE(compiled);
  // Compiling an already compiled pattern must hand back the same payload, not an equal copy.
  EXPECT_EQ(compiled->payload(), p->payload());
  EXPECT_EQ(outcome(call("a+", "sub", {S("-"), S("caab")})), "'c-b'");
  EXPECT_EQ(outcome(re_call("fullmatch", *p, std::vector<Value>{S("aa")})),
            "<re.Match object; span=(0, 2), match='aa'>");
  // The subject is a valid str, so the error can only come from the first argument, which is
  // neither a pattern nor a str.
  EXPECT_EQ(outcome(re_call("match", I(5), std::vector<Value>{S("a")})), failure(ErrorKind::Type, "a str is required"));
  // The pattern is compiled before the name is looked at.
  EXPECT_EQ(outcome(call("(a", "nosuch", {})), re_failure("missing closing parenthesis"));
  EXPECT_EQ(outcome(call("a", "nosuch", {})), failure(ErrorKind::Unsupported, "re.nosuch"));
}

TEST(RePattern, MethodsByNameReachBothKinds) {
  auto p = re_compile("(b)+", 0);
  ASSERT_TRUE(p);
  // With one group, findall lists that group and not the whole match. The matches are 'bb' and
  // 'b', yet both entries are 'b', the last repetition of the group.
  EXPECT_EQ(outcome(call_method(*p, "findall", std::vector<Value>{S("abbcb")})), "['b', 'b']");
  auto m = call_method(*p, "search", std::vector<Value>{S("abbcb")});
  ASSERT_TRUE(m);
  // A repeated group keeps its last repetition: the match spans (1, 3), and group 1 ends up on the
  // second b.
  EXPECT_EQ(outcome(call_method(*m, "span", std::vector<Value>{I(1)})), "(2, 3)");
  // Only the six methods of the module's table answer; Python's others are
  // refused by name, with or without arguments.
  for (const char* name : {"scanner", "finditer", "subn"}) {
    EXPECT_EQ(outcome(call_method(*p, name, {})), failure(ErrorKind::Unsupported, std::string("re.") + name));
    EXPECT_EQ(outcome(call_method(*p, name, std::vector<Value>{S("b"), S("abbcb")})),
              failure(ErrorKind::Unsupported, std::string("re.") + name));
  }
  EXPECT_EQ(outcome(call("b", "subn", {S("x"), S("abc")})), failure(ErrorKind::Unsupported, "re.subn"));
  EXPECT_EQ(outcome(call_method(*m, "lastindex", {})), failure(ErrorKind::Unsupported, "Match.lastindex"));
}

TEST(RePattern, ArgumentsAreCheckedInTheirOrder) {
  const Value big = value_from_int(ExactInt("123456789012345678901234567890", 10));
  struct Case {
    const char* method;
    std::vector<Value> args;
    std::string expected;
  };
  // All cases run with the pattern "a". Rows with several arguments put the bad one after valid
  // ones, so the expected error shows which argument was refused.
  const Case cases[] = {
      {"sub", {S("x")}, failure(ErrorKind::Type, "sub()")},
      {"match", {}, failure(ErrorKind::Type, "match()")},
      {"findall", {}, failure(ErrorKind::Type, "findall()")},
      {"split", {}, failure(ErrorKind::Type, "split()")},
      {"search", {I(3)}, failure(ErrorKind::Type, "a str is required")},
      {"sub", {S("x"), I(3)}, failure(ErrorKind::Type, "a str is required")},
      {"split", {N()}, failure(ErrorKind::Type, "a str is required")},
      {"match", {S("a"), N()}, failure(ErrorKind::Type, "an integer is required")},
      {"match", {S("a"), value_float(1.0)}, failure(ErrorKind::Type, "an integer is required")},
      {"search", {S("a"), big}, failure(ErrorKind::Unsupported, "an integer beyond 64 bits")},
      {"fullmatch", {S("a"), I(0), S("1")}, failure(ErrorKind::Type, "an integer is required")},
      {"findall", {S("a"), I(0), big}, failure(ErrorKind::Unsupported, "an integer beyond 64 bits")},
      {"findall", {S("a"), N()}, failure(ErrorKind::Type, "an integer is required")},
      {"split", {S("a"), value_float(1.0)}, failure(ErrorKind::Type, "an integer is required")},
      {"sub", {S("b"), S("a"), N()}, failure(ErrorKind::Type, "an integer is required")},
      // endpos only from exactly three arguments, count likewise.
      {"search", {S("ab"), I(0), S("x"), I(1)}, "<re.Match object; span=(0, 1), match='a'>"},
      {"sub", {S("b"), S("aa"), N(), N()}, "'bb'"},
      // repl is not looked at until there is a match to replace.
      {"sub", {I(5), S("xyz")}, "'xyz'"},
      {"sub", {I(5), S("xaz")}, failure(ErrorKind::Type, "repl must be a str or a function")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(call("a", c.method, c.args)), c.expected) << c.method << value_repr(value_list(c.args));
  }
}

TEST(RePattern, TemplateFailuresAndTheWholeMatch) {
  struct Case {
    const char* pattern;
    const char* repl;
    std::string expected;
  };
  // Group 0 stands for the whole match, so <\0> gives <ab>. A backslash at the end or before é
  // stays as text, while the unknown ASCII letter escapes here are errors. A signed or zero-padded
  // number such as +02 still means group 2, but twenty digits are reported as an unknown name.
  const Case cases[] = {
      {"(a)b", "<\\0>", "'x<ab>y'"},
      {"(a)b", "end\\", "'xend\\\\y'"},
      {"(a)b", "\\é", "'x\\\\éy'"},
      {"(a)b", "\\2", re_failure("invalid group reference 2")},
      {"(a)b", "\\g<2>", re_failure("invalid group reference 2")},
      {"(a)b", "\\g<+02>", re_failure("invalid group reference 2")},
      {"(a)b", "\\g<1", re_failure("missing >")},
      {"(a)b", "\\g>", re_failure("bad escape \\g")},
      {"(a)b", "\\g1", re_failure("bad escape \\g")},
      {"(a)b", "\\g<nope>", re_failure("unknown group name 'nope'")},
      {"(a)b", "\\g<>", re_failure("unknown group name ''")},
      {"(a)b", "\\g<99999999999999999999>", re_failure("unknown group name '99999999999999999999'")},
      {"(a)b", "\\b", re_failure("bad escape \\b")},
      {"(a)b", "\\Q", re_failure("bad escape \\Q")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(call(c.pattern, "sub", {S(c.repl), S("xaby")})), c.expected) << c.repl;
  }
}

TEST(RePattern, CallableReplacementsSeeEachMatch) {
  // The callback fills seen by reference, so the test can check which matches it received and in
  // what order. The int 7 it returns goes into the result as the text 7.
  std::vector<std::string> seen;
  Value record = value_function([&](std::span<const Value> args) -> PyResult {
    seen.push_back(value_repr(args[0]));
    return value_int(7);
  });
  EXPECT_EQ(outcome(call("é+", "sub", {record, S("aébééc")})), "'a7b7c'");
  EXPECT_EQ(seen, (std::vector<std::string>{"<re.Match object; span=(1, 2), match='é'>",
                                            "<re.Match object; span=(3, 5), match='éé'>"}));

  // An error returned by the callable ends the substitution and reaches the caller with its kind
  // and message unchanged.
  Value failing = value_function([](std::span<const Value>) -> PyResult { return error_value("no thanks"); });
  EXPECT_EQ(outcome(call("a", "sub", {failing, S("xa")})), failure(ErrorKind::Value, "no thanks"));
}

// A Str is UTF-8 by construction, but the C++ entries take any bytes: a
// broken text is refused as an error, never read past its end.
TEST(RePattern, BrokenTextsAndWrongKindsAreRefused) {
  auto p = re_compile("a.", 0);
  ASSERT_TRUE(p);
  // The broken texts are a byte that never occurs in UTF-8, a lead byte with nothing after it, and
  // a three-byte sequence cut after two bytes.
  for (const char* broken : {"a\xff", "\xc3", "ab\xe2\x82"}) {
    auto found = re_match(*p, ReAnchor::Search, S(broken), 0, std::nullopt);
    ASSERT_FALSE(found) << broken;
    EXPECT_EQ(found.error().kind, ErrorKind::Other);
    EXPECT_TRUE(found.error().message.starts_with("re.error: ")) << found.error().message;
  }
  EXPECT_EQ(outcome(re_findall(*p, I(1), 0, std::nullopt)), failure(ErrorKind::Type, "a str is required"));
  EXPECT_EQ(outcome(re_sub(*p, S(""), N(), 0)), failure(ErrorKind::Type, "a str is required"));
}

TEST(RePattern, PlainTextEntriesMatchTheValueOnes) {
  // The lookahead requires a letter or an opening parenthesis but does not consume it. In "3 (y)"
  // the match is "3 " with its space, so the replacement gives "3*" and the parenthesis stays.
  auto p = re_compile("(\\d)\\s*(?=[a-z(])", 0);
  ASSERT_TRUE(p);
  auto text = re_sub_text(*p, "\\1*", "2x + 3 (y)");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "2*x + 3*(y)");

  auto comma = re_compile("(,)|;", 0);
  ASSERT_TRUE(comma);
  auto pieces = re_split_text(*comma, "a,b;c");
  ASSERT_TRUE(pieces);
  // Captured separators appear between the pieces. At the semicolon group 1 took no part, which
  // shows as nullopt and not as an empty string.
  std::vector<std::optional<std::string>> expected = {"a", ",", "b", std::nullopt, "c"};
  EXPECT_EQ(*pieces, expected);

  auto token = re_compile("\\s*([a-z]+)", 0);
  ASSERT_TRUE(token);
  std::vector<ReSpan> spans;
  // Offsets here are bytes, both for the start and in the spans. é fills bytes 0 and 1, the blanks
  // 2 and 3, and "ab" runs from 4 to 6.
  auto at = re_find_bytes(*token, ReAnchor::Match, "é  ab", 2, spans);
  ASSERT_TRUE(at && *at);
  EXPECT_EQ(spans[1].start, 4u);
  EXPECT_EQ(spans[1].end, 6u);
  // Byte 6 is the exclamation mark and 7 is the end of the subject. Starting at either is a valid
  // call that finds nothing, so the result holds false and no error.
  for (size_t start : {6u, 7u}) {
    auto none = re_find_bytes(*token, ReAnchor::Match, "é  ab!", start, spans);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
  }
}

}  // namespace
}  // namespace qo
