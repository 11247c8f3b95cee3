// Match values: their methods against Python's (the generated table),
// group keys that are no group, indexing and the text of a match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"

namespace qo {
namespace {

// Exercises match values built by the search helper, which compiles a pattern and searches one
// subject. Results and failures both go through outcome, which yields a repr or the error's debug
// text, so one string comparison covers either. The tests then look groups up by key and read a
// match's printed form.
std::string outcome(const PyResult& r) { return r ? value_repr(*r) : error_debug_text(r.error()); }

Value search(const char* pattern, const char* subject) {
  auto p = re_compile(pattern, 0);
  EXPECT_TRUE(p) << pattern;
  auto m = re_match(*p, ReAnchor::Search, value_from_str(subject), 0, std::nullopt);
  EXPECT_TRUE(m && m->is(Kind::Match)) << pattern;
  return m ? *m : value_none();
}

TEST(ReMatch, KeysThatAreNoGroupFailWithIndex) {
  const Value m = search("(?P<x>a)(b)?", "ab");
  const std::string index = error_debug_text({ErrorKind::Index, ""});
  // The pattern has two groups, so 3 is the first number past them. True and 0.0 are refused
  // although groups 1 and 0 exist.
  const Value bad_keys[] = {value_int(3),
                            value_int(-1),
                            value_from_str("nope"),
                            value_bool(true),
                            value_float(0.0),
                            value_none(),
                            value_from_int(ExactInt("99999999999999999999", 10))};
  for (const Value& key : bad_keys) {
    EXPECT_EQ(outcome(match_group_value(m, key)), index) << value_repr(key);
    EXPECT_EQ(outcome(match_call_method(m, "start", std::vector<Value>{key})), index) << value_repr(key);
  }
  EXPECT_EQ(outcome(match_call_method(m, "group", std::vector<Value>{value_int(1), value_int(5)})), index);
  EXPECT_EQ(outcome(match_call_method(m, "expand", {})), error_debug_text({ErrorKind::Unsupported, "Match.expand"}));
}

TEST(ReMatch, IndexingAndTextOfAMatch) {
  const Value m = search("(?P<x>é)(1)", "aé1b");
  EXPECT_EQ(outcome(value_getitem(m, value_from_str("x"))), "'é'");
  EXPECT_EQ(outcome(value_getitem(m, value_int(2))), "'1'");
  // Spans count characters, not bytes: é takes two bytes, so a byte span would read (1, 4).
  EXPECT_EQ(value_repr(m), "<re.Match object; span=(1, 3), match='é1'>");
  EXPECT_EQ(value_str(m), value_repr(m));
  EXPECT_EQ(value_type_name(m), "re.Match");
}

}  // namespace
}  // namespace qo
