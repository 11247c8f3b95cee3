// Compiling patterns: the translation into the engine's dialect, compile
// failures, the per-thread cache, and the limits that end runaway searches.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "meter_checks.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"
#include "runtime/re_engine.h"

namespace qo {
namespace {

std::string outcome(const Result<std::string>& r) { return r ? *r : error_debug_text(r.error()); }
std::string outcome(const PyResult& r) { return r ? value_repr(*r) : error_debug_text(r.error()); }
std::string other(const std::string& text) { return error_debug_text({ErrorKind::Other, text}); }

TEST(ReTranslate, RewritesOnlyWhatTheDialectsReadDifferently) {
  struct Case {
    const char* python;
    uint64_t flags;
    const char* engine;
  };
  const Case cases[] = {
      {"a{2,}", 0, "a{2,}"},
      {"a{2,5}", 0, "a{2,5}"},
      {"a{3}", 0, "a{3}"},
      {"a{,3}", 0, "a{0,3}"},
      {"{x}", 0, "\\{x\\}"},
      {"a{}", 0, "a\\{\\}"},
      {"a{,}", 0, "a\\{,\\}"},
      {"a{1, 2}", 0, "a\\{1, 2\\}"},
      {"a{1,2,3}", 0, "a\\{1,2,3\\}"},
      {"a{-1}", 0, "a\\{-1\\}"},
      {"a{2", 0, "a\\{2"},
      {"a{{2}", 0, "a\\{{2}"},
      {"[]a]", 0, "[\\]a]"},
      {"[^]]", 0, "[^\\]]"},
      {"[a[b]", 0, "[a\\[b]"},
      {"[$]", 0, "[$]"},
      {"[{]", 0, "[{]"},
      {"[\\]]x", 0, "[\\]]x"},
      {"x$", 0, "x(?:\\z|(?=\\n\\z))"},
      {"x$", re_flag_multiline, "x$"},
      {"\\Z", 0, "\\z"},
      {"[\\Z]", 0, "[\\Z]"},
      {"\\\\Z", 0, "\\\\Z"},
      {"\\d+\\.é", 0, "\\d+\\.é"},
      {"\\s", 0, "[\\s\\x{1c}-\\x{1f}\\x{85}]"},
      {"[^\\s,]", 0, "[^\\s\\x{1c}-\\x{1f}\\x{85},]"},
      {"\\S", 0, "[^\\s\\x{1c}-\\x{1f}\\x{85}]"},
      {"\\u00e9\\U0001F600", 0, "\\x{00e9}\\x{0001F600}"},
      {"[\\u0041-\\u005a]", 0, "[\\x{0041}-\\x{005a}]"},
      {"\\u12345", 0, "\\x{1234}5"},
      {"\\\\u0041", 0, "\\\\u0041"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(re_translate(c.python, c.flags)), c.engine) << c.python;
}

TEST(ReCompile, FailuresNameTheProblem) {
  struct Case {
    const char* pattern;
    uint64_t flags;
    std::string expected;
  };
  const Case cases[] = {
      {"ab\\", 0, other("re.error: bad escape (end of pattern)")},
      {"(a", 0, other("re.error: missing closing parenthesis")},
      {"a)", 0, other("re.error: unmatched closing parenthesis")},
      {"*a", 0, other("re.error: quantifier does not follow a repeatable item")},
      // Python's escapes that the engine would refuse in its own name.
      {"\\u12", 0, other("re.error: incomplete escape \\u12")},
      {"[\\u12G4]", 0, other("re.error: incomplete escape \\u12")},
      {"\\U0010FFFG", 0, other("re.error: incomplete escape \\U0010FFF")},
      {"\\U00110000", 0, other("re.error: bad escape \\U00110000")},
      {"\\ud800", 0, other("re.error: disallowed Unicode code point (>= 0xd800 && <= 0xdfff)")},
      {"\\N{EM DASH}", 0, other("re.error: bad escape \\N")},
      {"a\\L", 0, other("re.error: bad escape \\L")},
      {"a", 4, error_debug_text({ErrorKind::Unsupported, "re flags 4"})},
      {"a", 2 | 256, error_debug_text({ErrorKind::Unsupported, "re flags 258"})},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(re_compile(c.pattern, c.flags)), c.expected) << c.pattern;
}

TEST(ReCompile, OneCompiledPatternPerTextAndFlagsOnEachThread) {
  auto first = re_compile("b+", 0);
  auto again = re_compile("b+", 0);
  auto other_flags = re_compile("b+", re_flag_ignorecase);
  ASSERT_TRUE(first && again && other_flags);
  EXPECT_EQ(first->payload(), again->payload());
  EXPECT_NE(first->payload(), other_flags->payload());
  EXPECT_EQ(outcome(first), "re.compile('b+')");

  const Shared* on_other_thread = nullptr;
  std::thread([&] {
    auto there = re_compile("b+", 0);
    on_other_thread = there ? there->payload() : nullptr;
  }).join();
  EXPECT_NE(on_other_thread, nullptr);
  EXPECT_NE(on_other_thread, first->payload());
}

// A thread keeps its 512 latest patterns: the oldest compile goes first,
// and finding a pattern in the cache does not make it younger.
TEST(ReCompile, TheCacheHoldsTheLatest512Patterns) {
  std::thread([] {
    auto text = [](int k) { return "p" + std::to_string(k); };
    auto payload = [&](int k) { return re_compile(text(k), 0)->payload(); };
    std::vector<Value> first;
    for (int k = 0; k < 512; ++k) first.push_back(*re_compile(text(k), 0));
    EXPECT_EQ(payload(0), first[0].payload());
    EXPECT_EQ(payload(511), first[511].payload());
    re_compile(text(512), 0);  // the 513th drops p0
    EXPECT_EQ(payload(1), first[1].payload());
    EXPECT_NE(payload(0), first[0].payload());  // compiled anew, which drops p1
    EXPECT_NE(payload(1), first[1].payload());  // and so on: this drops p2
    EXPECT_EQ(payload(3), first[3].payload());
  }).join();
}

TEST(ReCompile, AFailedCompileFailsAgainTheSameWay) {
  for (int i = 0; i < 2; ++i) EXPECT_EQ(outcome(re_compile("x\\", 0)), other("re.error: bad escape (end of pattern)"));
}

TEST(ReCompile, GroupCountAndNames) {
  auto p = re_compile("(?P<b>x)(y)(?:z)(?P<a>w)", 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(re_group_count(*p), 3u);
  auto m = re_match(*p, ReAnchor::Match, value_from_str("xyzw"), 0, std::nullopt);
  ASSERT_TRUE(m);
  EXPECT_EQ(outcome(match_call_method(*m, "groupdict", {})), "{'b': 'x', 'a': 'w'}");
}

// A search that would backtrack for ages stops at the engine's limits as an
// error instead of holding the thread, and so do a match and a fullmatch,
// which try one start position only.
TEST(ReLimits, RunawayBacktrackingEndsAsAnError) {
  struct Case {
    const char* pattern;
    std::string subject;
  };
  const Case cases[] = {
      {"(a+)+$", std::string(40, 'a') + "b"},        {"(x+x+)+y", std::string(60, 'x') + "-y"},
      {"(?:a|a)*c", std::string(60, 'a') + "bc"},    {"((a*)*)*b", std::string(300, 'a') + "cb"},
      {"(\\w+\\s?)+$", std::string(300, 'a') + "!"},
  };
  for (const Case& c : cases) {
    auto p = re_compile(c.pattern, 0);
    ASSERT_TRUE(p) << c.pattern;
    for (ReAnchor anchor : {ReAnchor::Search, ReAnchor::Match, ReAnchor::Fullmatch}) {
      auto found = re_match(*p, anchor, value_from_str(c.subject), 0, std::nullopt);
      if (found) {
        ADD_FAILURE() << c.pattern << " gave " << value_repr(*found);
        continue;
      }
      EXPECT_EQ(found.error().kind, ErrorKind::Other);
      EXPECT_TRUE(found.error().message.starts_with("re.error: ")) << found.error().message;
    }
  }
}

// A callout follows an opening item that must consume something, whole
// with its quantifier; goes into each branch of an opening group that
// cannot be skipped; and precedes any other opening. Text whose structure
// free spacing, comments, quoting or verbs could hide gets one callout at
// its head, behind the options that must open it.
TEST(ReStopPoints, PlacedWhereTheyChangeNothing) {
  struct Case {
    const char* engine;
    bool free_spacing;
    const char* placed;
  };
  const Case cases[] = {
      {R"p(sqrt)p", false, R"p(s(?C)qrt)p"},
      {R"p(\)\s*x)p", false, R"p(\)(?C)\s*x)p"},
      {R"p(\d{2,3}+x|[]a]+?|é+)p", false, R"p(\d{2,3}+(?C)x|[]a]+?(?C)|é+(?C))p"},
      {R"p([^\]|(]x)p", false, R"p([^\]|(](?C)x)p"},
      {R"p((\d)\s*(?P<n>a|))p", false, R"p((\d(?C))\s*(?P<n>a|))p"},
      {R"p((?:(a+)+b|c)+$)p", false, R"p((?:(a+(?C))+b|c(?C))+$)p"},
      {R"p((a)?b|(?<n>c){0,2}|(?i:d))p", false, R"p((?C)(a)?b|(?C)(?<n>c){0,2}|(?C)(?i:d))p"},
      {R"p(a*b|a**|\bx|\1|\x{41}|$|(?=a)b|(?(1)a|b))p", false,
       R"p((?C)a*b|(?C)a**|(?C)\bx|(?C)\1|(?C)\x{41}|(?C)$|(?C)(?=a)b|(?C)(?(1)a|b))p"},
      {R"p(a||b|)p", false, R"p(a(?C)|(?C)|b(?C)|(?C))p"},
      {R"p()p", false, R"p((?C))p"},
      {R"p(a)b)p", false, R"p(a(?C))b)p"},
      {R"p(a b)p", true, R"p((?C)a b)p"},
      {R"p((?x)a b)p", false, R"p((?C)(?x)a b)p"},
      {R"p((*UTF)(*LIMIT_MATCH=9)a|(*SKIP)b)p", false, R"p((*UTF)(*LIMIT_MATCH=9)(?C)a|(*SKIP)b)p"},
      {R"p(\Qa|b\E)p", false, R"p((?C)\Qa|b\E)p"},
  };
  for (const Case& c : cases) EXPECT_EQ(re_with_stop_points(c.engine, c.free_spacing), c.placed) << c.engine;
}

// Each start position of these searches backtracks a quarter of a million
// times or so, within the match limit, and each block of the subject
// brings as many start positions as it has a's: seconds in all, for each
// way a pattern may open and by the native code or the interpreter. A
// stop raised from another thread while it runs ends it with the
// work-limit refusal, as it ends every other computation.
TEST(ReLimits, AStopEndsASearchThatTheLimitsWouldLetRunForSeconds) {
  struct Case {
    const char* pattern;
    uint64_t flags;
    size_t run;
  };
  const Case cases[] = {
      {"(a+)+$", 0, 18},          {"a(a+)+$", 0, 18}, {"x?(a+)+$", 0, 18}, {"(a+)+ $", re_flag_verbose, 18},
      {"(*NO_JIT)(a+)+$", 0, 15},
  };
  for (const Case& c : cases) {
    std::string subject;
    for (int block = 0; block < 1000; ++block) subject += std::string(c.run, 'a') + "b";
    const Value text = value_from_str(subject);
    auto p = re_compile(c.pattern, c.flags);
    ASSERT_TRUE(p) << outcome(p);
    std::atomic<bool> stop{false};
    PyResult ended = value_none();
    std::thread worker([&] {
      budget_set_stop(&stop);
      ended = re_match(*p, ReAnchor::Search, text, 0, std::nullopt);
      budget_set_stop(nullptr);
      budget_clear_exceeded();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.store(true);
    worker.join();
    EXPECT_EQ(outcome(ended), error_debug_text(error_work_limit().error())) << c.pattern;
  }
}

// The callouts of a pattern charge the meter as they ask it, so that a
// computation's cap bounds its searches as it bounds its other loops: half
// of what a backtracking search or fullmatch costs ends it with the
// work-limit refusal, its whole cost lets it finish. A stop raised while
// such calls repeat ends them the same way; without it they would repeat
// until the test's time limit. A fullmatch tries one start position, where
// the end anchor refuses every shorter match and sends the engine back
// into its choices; both the native code and the interpreter (which runs
// a pattern with an atomic group) are asked.
TEST(ReLimits, AFullmatchIsChargedAndStoppedAsASearchIs) {
  const Value subject = value_from_str(std::string(20, 'a') + "xc");
  for (const char* pattern : {"(a|aa)+c", "(a|aa)+c|(?>b)"}) {
    auto p = re_compile(pattern, 0);
    ASSERT_TRUE(p) << outcome(p);
    for (ReAnchor anchor : {ReAnchor::Search, ReAnchor::Fullmatch}) {
      SCOPED_TRACE(std::string(pattern) + (anchor == ReAnchor::Search ? " search" : " fullmatch"));
      const meter_checks::Work once = [&] {
        PyResult found = re_match(*p, anchor, subject, 0, std::nullopt);
        if (found && !found->is(Kind::None)) ADD_FAILURE() << value_repr(*found);
        return meter_checks::error_of(found);
      };
      meter_checks::expect_charged_throughout(once);
      const meter_checks::Work repeated = [&]() -> std::optional<ScriptError> {
        for (;;) {
          if (auto ended = once()) return ended;
        }
      };
      EXPECT_EQ(meter_checks::stopped_from_another_thread(repeated), meter_checks::work_limit());
    }
  }
}

// Where a search that cannot fail early meets a long text, the native
// stack runs out before the heap limit; the interpreter finishes the job.
TEST(ReLimits, LongTextsStillMatch) {
  auto p = re_compile("(?:a|b)*c", 0);
  ASSERT_TRUE(p);
  std::string subject(20000, 'a');
  subject += 'c';
  auto found = re_match(*p, ReAnchor::Match, value_from_str(subject), 0, std::nullopt);
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_TRUE(found->is(Kind::Match));
}

}  // namespace
}  // namespace qo
