// Script values: integer normalisation, truthiness, shared payloads and
// their release, error texts and the per-thread work limit.
#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

// Checks the rules that script values and the step budget keep: which kind a number takes, what
// counts as true, how payloads are shared and released, and when counted operations are refused.
// The sharing tests read the holder count in the payload, so every copy alive at that moment
// matters to the expected number. The budget tests take steps by ordering two values. The step
// count carries over from earlier work on the thread, so limits are set relative to
// budget_steps(), and the WorkLimit fixture undoes limit, stop flag and exceeded mark after each
// test.
TEST(IntegerValues, FitIn64BitsAsIntOtherwiseBigInt) {
  ExactInt two63 = ExactInt(1) << 63;
  EXPECT_EQ(value_from_int(two63).kind(), Kind::BigInt);
  EXPECT_EQ(value_from_int(two63 - 1).kind(), Kind::Int);
  Value lowest = value_from_int(-two63);
  ASSERT_EQ(lowest.kind(), Kind::Int);
  EXPECT_EQ(lowest.as_i64(), INT64_MIN);
  EXPECT_EQ(value_from_int(-two63 - 1).kind(), Kind::BigInt);
}

TEST(IntegerValues, CheckedFormRefusesMoreThan4194304Bits) {
  // 2^4194304 - 1 has exactly 4194304 bits and is the widest accepted. The refused value below has
  // one bit more in its magnitude; its sign does not help it.
  ExactInt widest = (ExactInt(1) << 4194304) - 1;
  auto ok = value_from_int_checked(widest);
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->kind(), Kind::BigInt);
  auto refused = value_from_int_checked(-(ExactInt(1) << 4194304));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), (ScriptError{ErrorKind::Unsupported, "an integer beyond 64 bits"}));
}

TEST(FractionValues, StayFractionsWhenWhole) {
  ExactRational q(4, 2);
  // GMP expects fractions in lowest terms, and the constructor does not reduce: 4/2 becomes 2/1
  // here.
  q.canonicalize();
  Value v = value_from_rational(q);
  EXPECT_EQ(v.kind(), Kind::Fraction);
  EXPECT_EQ(v.fraction().get_num(), 2);
  EXPECT_EQ(v.fraction().get_den(), 1);
}

TEST(Truthiness, FollowsPython) {
  struct Case {
    Value v;
    bool truthy;
  };
  // NaN is true because it is not equal to zero, also as one part of a complex number. A complex
  // is false only when both parts are zero, of either sign.
  const Case cases[] = {
      {value_none(), false},
      {value_bool(false), false},
      {value_int(0), false},
      {value_int(-3), true},
      {value_from_int(ExactInt(1) << 80), true},
      {value_float(0.0), false},
      {value_float(-0.0), false},
      {value_float(NAN), true},
      {value_complex(0.0, 0.0), false},
      {value_complex(0.0, -0.0), false},
      {value_complex(NAN, 0.0), true},
      {value_complex(0.0, 2.0), true},
      {value_from_rational(ExactRational(0)), false},
      {value_from_rational(ExactRational(1, 3)), true},
      {value_from_str(""), false},
      {value_from_str("0"), true},
      {value_list({}), false},
      {value_list({value_none()}), true},
      {value_tuple({}), false},
      {value_dict({}), false},
      {value_dict({{value_int(1), value_int(2)}}), true},
      {value_set_of({}), false},
      {value_function([](std::span<const Value>) -> PyResult { return value_none(); }), true},
  };
  for (const Case& c : cases) EXPECT_EQ(value_truthy(c.v), c.truthy) << int(c.v.kind());
}

TEST(SharedPayloads, CopiesSeeChangesAndRebuiltListsDoNot) {
  Value list = value_list({value_int(1), value_int(2)});
  // The clone shares the payload and adds a holder, so a push through one name shows through the
  // other.
  Value copy = value_clone(list);
  copy.seq().items.push_back(value_int(3));
  EXPECT_EQ(list.seq().items.size(), 3u);
  EXPECT_EQ(list.payload(), copy.payload());
  EXPECT_EQ(list.payload()->holders, 2u);

  // Building from the items gives the new list a payload of its own, so the pop leaves the first
  // list at 3 items.
  Value rebuilt = value_list(list.seq().items);
  rebuilt.seq().items.pop_back();
  EXPECT_EQ(list.seq().items.size(), 3u);
  EXPECT_EQ(rebuilt.seq().items.size(), 2u);
}

TEST(SharedPayloads, ReleaseFreesContainersWithTheirLastHolder) {
  Value inner = value_from_str("kept");
  {
    Value outer = value_list({inner, value_tuple({inner})});
    // The three holders are the local variable, the list and the tuple inside it.
    EXPECT_EQ(inner.payload()->holders, 3u);
    // Moving hands the payload over without adding a holder and leaves None behind.
    Value moved = std::move(outer);
    EXPECT_EQ(outer.kind(), Kind::None);
    EXPECT_EQ(inner.payload()->holders, 3u);
  }
  EXPECT_EQ(inner.payload()->holders, 1u);
}

// A list nested a million deep takes a few lines of script to build.
// Releasing it must not recurse once per level, which would overflow the
// stack; a container still held elsewhere survives the release.
TEST(SharedPayloads, ReleaseOfDeeplyNestedContainersNeedsNoRecursion) {
  struct Shape {
    const char* name;
    Value (*wrap)(Value inner, int level);
  };
  const Shape shapes[] = {
      {"list", [](Value inner, int) { return value_list({std::move(inner)}); }},
      {"dict value",
       [](Value inner, int) {
         return value_dict({{value_int(0), std::move(inner)}});
       }},
      {"tuple, set and dict key in turn",
       [](Value inner, int level) {
         if (level % 3 == 0) return value_tuple({value_int(level), std::move(inner)});
         if (level % 3 == 1) return value_set_of({std::move(inner)});
         return value_dict({{std::move(inner), value_none()}});
       }},
  };
  Value kept = value_list({value_int(7)});
  for (const Shape& shape : shapes) {
    Value nested = kept;
    // Moving the value in keeps each level at a single holder, so dropping the outermost one has
    // to release the whole chain.
    for (int level = 0; level < 1'000'000; ++level) nested = shape.wrap(std::move(nested), level);
    // The two holders are the variable kept and the innermost container. Once the chain is
    // released, only the variable is left.
    EXPECT_EQ(kept.payload()->holders, 2u) << shape.name;
    nested = value_none();
    EXPECT_EQ(kept.payload()->holders, 1u) << shape.name;
  }
  EXPECT_EQ(value_repr(kept), "[7]");
}

TEST(TypeNames, NameEachKind) {
  EXPECT_EQ(value_type_name(value_none()), "NoneType");
  EXPECT_EQ(value_type_name(value_from_int(ExactInt(1) << 64)), "int");
  EXPECT_EQ(value_type_name(value_from_rational(ExactRational(1, 2))), "Fraction");
  EXPECT_EQ(kind_type_name(Kind::Pattern), "re.Pattern");
  EXPECT_EQ(kind_type_name(Kind::SymExpr), "Expr");
  EXPECT_EQ(kind_type_name(Kind::Mpf), "mpf");
}

// An error without a message prints as its bare kind. Otherwise the message follows in quotes,
// with inner quotes and line breaks escaped.
TEST(ScriptErrors, DebugTextNamesTheKindAndQuotesTheMessage) {
  EXPECT_EQ(error_debug_text(error_index().error()), "Index");
  EXPECT_EQ(error_debug_text(error_zero_division().error()), "ZeroDivision");
  EXPECT_EQ(error_debug_text(error_type("an integer is required").error()), "Type(\"an integer is required\")");
  EXPECT_EQ(error_debug_text(error_value("say \"hi\"\n").error()), "Value(\"say \\\"hi\\\"\\n\")");
}

// Restores an unlimited budget whatever a test did.
class WorkLimit : public ::testing::Test {
 protected:
  void TearDown() override {
    // The flag is a local of the test body and is gone by now, so the budget must stop pointing at
    // it.
    budget_set_stop(nullptr);
    budget_set_limit(UINT64_MAX);
    budget_clear_exceeded();
  }
};

TEST_F(WorkLimit, StopsCountedOperationsPastTheLimit) {
  uint64_t s0 = budget_steps();
  budget_set_limit(s0 + 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(value_lt(value_int(1), value_int(2)).has_value());
  auto refused = value_le(value_int(1), value_int(2));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), (ScriptError{ErrorKind::Unsupported, "work limit"}));
  EXPECT_TRUE(budget_exceeded());
  // Three steps were allowed and the refused fourth is counted too.
  EXPECT_EQ(budget_steps(), s0 + 4);

  // Equality and the three-way order never count and never stop.
  EXPECT_TRUE(value_eq(value_int(1), value_int(1)));
  EXPECT_TRUE(value_cmp(value_int(1), value_int(2)).has_value());
  EXPECT_EQ(budget_steps(), s0 + 4);

  // Raising the limit lets steps run again, but the exceeded mark stays until
  // budget_clear_exceeded.
  budget_set_limit(UINT64_MAX);
  EXPECT_TRUE(value_lt(value_int(1), value_int(2)).has_value());
  EXPECT_TRUE(budget_exceeded());
}

// The budget is checked before the operands, so at the limit the error is the work limit and not
// the failed ordering. Both calls count, hence s0 + 2.
TEST_F(WorkLimit, CountsEvenWhenTheOperandsCannotBeOrdered) {
  uint64_t s0 = budget_steps();
  budget_set_limit(s0);
  auto refused = value_lt(value_from_str("a"), value_int(1));
  EXPECT_EQ(refused.error().message, "work limit");
  budget_set_limit(UINT64_MAX);
  auto unordered = value_lt(value_from_str("a"), value_int(1));
  EXPECT_EQ(unordered.error().message, "'<' not supported");
  EXPECT_EQ(budget_steps(), s0 + 2);
}

TEST_F(WorkLimit, IsPerThread) {
  // With the limit at the current count, this thread's next step would be refused, yet the new
  // thread's step succeeds.
  budget_set_limit(budget_steps());
  bool other_thread_ran = false;
  std::thread([&] { other_thread_ran = value_lt(value_int(1), value_int(2)).value_or(false); }).join();
  EXPECT_TRUE(other_thread_ran);
}

// Counts steps until one is refused, at most `most`; the number allowed.
uint64_t steps_until_refused(uint64_t most) {
  // The refused step is not part of the returned number, though budget_steps does count it.
  for (uint64_t n = 0; n < most; ++n)
    if (!value_lt(value_int(1), value_int(2)).has_value()) return n;
  return most;
}

TEST_F(WorkLimit, AStopRaisedElsewhereRefusesWithinOneCheckInterval) {
  std::atomic<bool> stop{false};
  budget_set_stop(&stop);
  // A flag that is installed but not raised must not cost any steps, even across several checks.
  EXPECT_EQ(steps_until_refused(3 * stop_check_interval), 3 * stop_check_interval);
  EXPECT_FALSE(budget_exceeded());

  stop.store(true);
  // The flag is looked at only at intervals, so some steps may still pass after it is raised, but
  // no more than one interval's worth.
  const uint64_t allowed = steps_until_refused(3 * stop_check_interval);
  EXPECT_LE(allowed, stop_check_interval);
  EXPECT_TRUE(budget_exceeded());
  // Every later step is refused, even after a limit is set anew, as the
  // figure planner does around each of its runs.
  EXPECT_EQ(steps_until_refused(10), 0u);
  budget_set_limit(UINT64_MAX);
  EXPECT_LE(steps_until_refused(3 * stop_check_interval), stop_check_interval);

  // Without the flag the computation runs on.
  budget_set_stop(nullptr);
  EXPECT_EQ(steps_until_refused(3 * stop_check_interval), 3 * stop_check_interval);
}

TEST_F(WorkLimit, ARequestedLimitHoldsExactlyBesideAStopFlag) {
  std::atomic<bool> stop{false};
  budget_set_stop(&stop);
  budget_set_limit(budget_steps() + 5);
  EXPECT_EQ(steps_until_refused(100), 5u);
  // This limit falls seven steps after a full interval, so it shows that a limit is not rounded to
  // the points where the flag is checked. It starts from a fresh count because the refused step
  // above was counted.
  budget_set_limit(budget_steps() + stop_check_interval + 7);
  EXPECT_EQ(steps_until_refused(3 * stop_check_interval), stop_check_interval + 7);
}

TEST_F(WorkLimit, AStopFromAnotherThreadEndsALongRun) {
  std::atomic<bool> stop{false};
  std::atomic<bool> started{false};
  bool refused = false;
  std::thread worker([&] {
    // The worker installs the flag itself because the budget belongs to the thread that takes the
    // steps. Only then does it report that it has started.
    budget_set_stop(&stop);
    started.store(true);
    // Runs until stopped; the loop has no other end.
    while (value_lt(value_int(1), value_int(2)).has_value()) {
    }
    // Read on the worker, whose mark it is; the join makes the plain bool visible to the test
    // thread.
    refused = budget_exceeded();
    budget_set_stop(nullptr);
  });
  while (!started.load()) std::this_thread::yield();
  stop.store(true);
  worker.join();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace qo
