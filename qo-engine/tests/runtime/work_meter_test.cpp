// The work meter: charges and steps under one cap, the planner's step limit
// beside it, the stop flag, and the scope of a cap.
#include <gtest/gtest.h>

#include <atomic>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

class Meter : public ::testing::Test {
 protected:
  void TearDown() override {
    budget_set_stop(nullptr);
    budget_set_limit(UINT64_MAX);
    budget_clear_exceeded();
  }
};

bool one_step() { return value_lt(value_int(1), value_int(2)).has_value(); }

TEST_F(Meter, StepsAndChargesShareTheCap) {
  struct Case {
    const char* what;
    uint64_t charge_first;  // units charged before the steps
    uint64_t steps_allowed;
  };
  const Case cases[] = {{"steps only", 0, 10}, {"a charge, then steps", 4, 6}, {"the cap charged whole", 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeterCap cap(10);
    if (c.charge_first > 0) {
      EXPECT_TRUE(meter_charge(c.charge_first));
    }
    for (uint64_t i = 0; i < c.steps_allowed; ++i) EXPECT_TRUE(one_step());
    EXPECT_FALSE(meter_refuses());
    EXPECT_FALSE(budget_exceeded());
    auto refused = value_add(value_int(1), value_int(1));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (ScriptError{ErrorKind::Unsupported, "work limit"}));
    EXPECT_TRUE(budget_exceeded());
    EXPECT_TRUE(meter_refuses());
    EXPECT_FALSE(meter_charge(0)) << "nothing runs past the cap";
    budget_clear_exceeded();
  }
}

TEST_F(Meter, AChargePastTheCapRefusesAndSoDoesEveryLaterStep) {
  MeterCap cap(100);
  EXPECT_TRUE(meter_charge(60));
  EXPECT_FALSE(meter_charge(41));
  EXPECT_TRUE(budget_exceeded());
  EXPECT_FALSE(one_step());
  EXPECT_FALSE(meter_charge(1));
  // A limit set anew, as the figure planner sets one around each run,
  // does not lift the cap.
  budget_set_limit(budget_steps() + 1000);
  EXPECT_FALSE(one_step());
}

TEST_F(Meter, ChargesLeaveTheStepCountAndTheStepLimitAlone) {
  const uint64_t s0 = budget_steps();
  const uint64_t w0 = meter_reading();
  budget_set_limit(s0 + 3);
  EXPECT_TRUE(meter_charge(1000000));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(one_step());
  EXPECT_FALSE(one_step());
  EXPECT_EQ(budget_steps(), s0 + 4);
  EXPECT_EQ(meter_reading(), w0 + 1000000 + 4);
  // Past the step limit the meter still admits work: only steps are
  // limited by it.
  EXPECT_FALSE(meter_refuses());
  EXPECT_TRUE(meter_charge(1));
}

TEST_F(Meter, ACapEndsWithItsScopeAndNestedCapsOnlyTighten) {
  {
    MeterCap outer(1000);
    {
      MeterCap inner(5000);  // cannot widen the outer cap
      EXPECT_TRUE(meter_charge(1000));
      EXPECT_FALSE(meter_charge(1));
    }
    EXPECT_TRUE(meter_refuses());
    budget_clear_exceeded();
  }
  EXPECT_FALSE(meter_refuses());
  EXPECT_TRUE(meter_charge(1000000));
  EXPECT_TRUE(one_step());
  {
    MeterCap outer(1000);
    {
      MeterCap inner(10);
      EXPECT_FALSE(meter_charge(11));
    }
    EXPECT_TRUE(meter_charge(900)) << "the inner cap's refusal ends with it";
    budget_clear_exceeded();
  }
}

TEST_F(Meter, ARaisedStopRefusesTheNextChargeAndStep) {
  std::atomic<bool> stop{false};
  budget_set_stop(&stop);
  EXPECT_TRUE(meter_charge(10));
  EXPECT_TRUE(one_step());
  stop.store(true);
  EXPECT_TRUE(meter_refuses());
  EXPECT_FALSE(meter_charge(0));
  EXPECT_TRUE(budget_exceeded());
  EXPECT_FALSE(one_step()) << "a refused charge refuses the next step at once, not at the next checkpoint";
  budget_set_stop(nullptr);
  EXPECT_FALSE(meter_refuses());
  EXPECT_TRUE(meter_charge(10));
  EXPECT_TRUE(one_step());
}

TEST_F(Meter, AFlagRaisedBeforeItsInstallationRefusesTheFirstStep) {
  std::atomic<bool> stop{true};
  budget_set_stop(&stop);
  EXPECT_FALSE(one_step());
}

}  // namespace
}  // namespace qo
