// The long loops of the runtime against the work meter: the sweeps of both
// root finders, a chain of arbitrary-precision products, and MPFR's
// functions, which are charged an estimate before they are called: what a
// computation's cap cannot pay for is refused at once, and ordinary calls
// cost little.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meter_checks.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"

namespace qo {
namespace {

using meter_checks::error_of;
using meter_checks::Work;

// `count` coefficients of ±1 in a fixed pseudo-random order.
Value signs(int count) {
  std::vector<Value> coeffs;
  uint32_t state = 12345;
  for (int k = 0; k < count; ++k) {
    state = state * 1103515245 + 12345;
    coeffs.push_back(value_int((state >> 16) & 1 ? 1 : -1));
  }
  return value_list(std::move(coeffs));
}

// polyroots of `coeffs` with these keywords at `digits` decimal digits
// (the double finder at 15).
Work roots_of(Value coeffs, int64_t digits, int64_t maxsteps, int64_t extraprec) {
  return [coeffs, digits, maxsteps, extraprec] {
    MpfPrecisionScope precision;
    (void)mpf_set_dps(value_int(digits));
    const MpmathKeyword keywords[] = {{"maxsteps", value_int(maxsteps)}, {"extraprec", value_int(extraprec)}};
    return error_of(mpf_mpmath_call("polyroots", coeffs, keywords));
  };
}

// `count` products of two arbitrary-precision floats at `digits`.
Work products_at(int64_t digits, int count) {
  return [digits, count]() -> std::optional<ScriptError> {
    MpfPrecisionScope precision;
    (void)mpf_set_dps(value_int(digits));
    const Value x = *mpf_mpmath_call("mpf", value_from_str("1.0000001"));
    Value product = x;
    for (int i = 0; i < count; ++i) {
      PyResult next = value_mul(product, x);
      if (!next) return next.error();
      product = std::move(*next);
    }
    return std::nullopt;
  };
}

struct Loop {
  const char* what;
  Work largest;
  Work small;
};

TEST(MeterCharges, AStopFromAnotherThreadEndsTheLargestLoopOfEachKindAndEachChargesAsItGoes) {
  const Loop loops[] = {
      {"roots in doubles", roots_of(signs(1001), 15, 100000, 10), roots_of(signs(60), 15, 50, 10)},
      {"roots at extended precision", roots_of(signs(31), 300, 100000, 4096), roots_of(signs(12), 30, 200, 60)},
      {"products of floats", products_at(1000000, 1000000), products_at(1000, 2000)},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.what);
    EXPECT_EQ(meter_checks::stopped_from_another_thread(loop.largest), meter_checks::work_limit());
    meter_checks::expect_charged_throughout(loop.small);
  }
}

// mpmath.name(mpf(argument)) at `digits`, under `cap` units of work.
PyResult mpmath_under_cap(const char* name, const char* argument, int64_t digits, uint64_t cap) {
  MpfPrecisionScope precision;
  (void)mpf_set_dps(value_int(digits));
  const Value x = *mpf_mpmath_call("mpf", value_from_str(argument));
  MeterCap limit(cap);
  PyResult result = mpf_mpmath_call(name, x);
  budget_clear_exceeded();
  return result;
}

// The cap the desktop gives a computation.
constexpr uint64_t computation_cap = uint64_t(1) << 28;

TEST(MeterCharges, MpfrCallsBeyondWhatTheCapLeavesAreRefusedBeforeTheyStart) {
  struct Case {
    const char* name;
    const char* argument;
    int64_t digits;
  };
  // The argument reductions of sin and tan at ten million digits, and
  // functions at the largest precision, each seconds of MPFR's time.
  const Case cases[] = {{"sin", "1e10000000", 50}, {"tan", "1e10000000", 50}, {"cos", "-3e9999999", 50},
                        {"exp", "1.5", 1262000},   {"log", "7", 1262000},     {"atan", "0.5", 1262000},
                        {"sec", "1e10000000", 50}, {"sinh", "2.5", 1262000}};
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(mpmath_under_cap(c.name, c.argument, c.digits, computation_cap)), meter_checks::work_limit())
        << c.name << "(" << c.argument << ") at " << c.digits << " digits";
  }
  const Value big = value_from_str("1.0000001");
  MpfPrecisionScope precision;
  (void)mpf_set_dps(value_int(1262000));
  const Value x = *mpf_mpmath_call("mpf", big);
  MeterCap limit(1000);
  EXPECT_EQ(error_of(value_pow(x, value_float(0.5))), meter_checks::work_limit()) << "a power at the largest precision";
  EXPECT_EQ(error_of(value_mul(x, x)), meter_checks::work_limit()) << "a product at the largest precision";
  budget_clear_exceeded();
}

TEST(MeterCharges, OrdinaryCallsCostLittleAndKeepTheirResults) {
  // Every elementary name at the precisions the procedures use, and at the
  // widest the fixed-point kernels serve: far below a computation's cap,
  // and the same value as without one.
  const char* const names[] = {"exp",  "log",  "sin",  "cos",  "tan",  "sec",  "csc",   "cot",  "sqrt",
                               "asin", "acos", "atan", "sinh", "cosh", "tanh", "expm1", "log1p"};
  for (int64_t digits : {30, 50, 300}) {
    for (const char* name : names) {
      const uint64_t before = meter_reading();
      PyResult capped = mpmath_under_cap(name, "0.375", digits, computation_cap);
      const uint64_t cost = meter_reading() - before;
      ASSERT_TRUE(capped) << name;
      EXPECT_LT(cost, computation_cap / 1000) << name << " at " << digits << " digits";
      MpfPrecisionScope precision;
      (void)mpf_set_dps(value_int(digits));
      PyResult free = mpf_mpmath_call(name, *mpf_mpmath_call("mpf", value_from_str("0.375")));
      EXPECT_EQ(value_repr(*capped), value_repr(*free)) << name;
    }
  }
}

}  // namespace
}  // namespace qo
