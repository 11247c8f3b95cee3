// The names of the math, cmath and re functions and of the Pattern and Match
// methods: a name that is no function's fails with the error it always
// gave, whatever finds the names. The misspellings are near misses of the
// kinds a lookup by hash or by prefix would confuse: another case, a letter
// more or less, the same length and first, middle and last letters, a name
// of another module, and the empty name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/runtime/math_module.h"
#include "qo/runtime/re.h"
#include "runtime/cmath_module.h"
#include "script_outcome.h"

namespace qo {
namespace {

using test::err;
using test::outcome;
using test::str;

struct NameCase {
  const char* name;
  const char* expected;
};

std::string unsupported(const std::string& what) { return err(ErrorKind::Unsupported, what); }

TEST(ModuleNames, AMisspeltMathOrCmathNameIsUnsupported) {
  for (const char* name : {"Sqrt", "sqr", "sqrtt", "sprt", "", "phase", "log3", "isinfinite", "trunc "}) {
    EXPECT_EQ(outcome(math_call(name, value_float(2.0))), unsupported(std::string("math.") + name)) << name;
    EXPECT_EQ(math_function(name), std::nullopt) << name;
  }
  // math converts the argument first; cmath looks at the name first.
  EXPECT_EQ(outcome(math_call("sqrtt", str("2"))), err(ErrorKind::Type, "a number is required"));
  for (const char* name : {"Exp", "ex", "expp", "pilar", "", "fabs", "log2", "isinf", "rect"}) {
    EXPECT_EQ(outcome(math_cmath_call(name, str("2"))), unsupported(std::string("cmath.") + name)) << name;
  }
}

TEST(ModuleNames, AMisspeltReNameIsUnsupported) {
  auto pattern = re_compile("(a)(b)?", 0);
  ASSERT_TRUE(pattern);
  const std::vector<Value> subject = {str("xab")};
  auto match = pattern_call_method(*pattern, "search", subject);
  ASSERT_TRUE(match);
  for (const char* name : {"Search", "searc", "searchh", "seirch", "", "Compile", "group", "subn", "finditer"}) {
    EXPECT_EQ(outcome(pattern_call_method(*pattern, name, subject)), unsupported(std::string("re.") + name)) << name;
    EXPECT_EQ(outcome(re_call(name, str("(a)"), subject)), unsupported(std::string("re.") + name)) << name;
  }
  // compile is the module's, not the Pattern's.
  EXPECT_EQ(outcome(pattern_call_method(*pattern, "compile", subject)), unsupported("re.compile"));
  for (const char* name : {"Group", "grou", "groupss", "grolp", "", "search", "lastindex", "expand", "spans"}) {
    EXPECT_EQ(outcome(match_call_method(*match, name, {})), unsupported(std::string("Match.") + name)) << name;
  }
}

// The names that are the module's answer as before, their arguments counted
// after the name is known.
TEST(ModuleNames, KnownReNamesCountTheirArguments) {
  auto pattern = re_compile("(a)(b)?", 0);
  ASSERT_TRUE(pattern);
  for (const char* name : {"search", "match", "fullmatch", "findall", "split", "sub"}) {
    EXPECT_EQ(outcome(pattern_call_method(*pattern, name, {})), err(ErrorKind::Type, std::string(name) + "()")) << name;
  }
  EXPECT_EQ(outcome(pattern_call_method(*pattern, "sub", std::vector<Value>{str("x")})), err(ErrorKind::Type, "sub()"));
  EXPECT_EQ(outcome(re_call("compile", str("(a)"), {})), "re.compile('(a)')");
  auto match = pattern_call_method(*pattern, "search", std::vector<Value>{str("xab")});
  ASSERT_TRUE(match);
  const NameCase methods[] = {
      {"group", "'ab'"}, {"groups", "('a', 'b')"}, {"groupdict", "{}"}, {"start", "1"},
      {"end", "3"},      {"span", "(1, 3)"},
  };
  for (const NameCase& c : methods) EXPECT_EQ(outcome(match_call_method(*match, c.name, {})), c.expected) << c.name;
}

}  // namespace
}  // namespace qo
