// The table runners shared by the tests of the procedures' checks: a wrong
// result handed to a wrapper, whose check must give a stated residual, and
// requests dispatched under the work limit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "binding/dispatch.h"
#include "helpers/wrap.h"
#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace proc_cases {

// A capability's check, of either shape, behind the shared result wrapper:
// what the dispatcher does with a solve body's result.
class Wrap {
 public:
  Wrap(tessary::ProcCheck check) : check_(check) {}
  Wrap(tessary::ProcCheckFloat check) : check_float_(check) {}
  qo::NativeResult operator()(qo::PyResult result, const qo::InputMap& inputs) const {
    if (check_ != nullptr) return tessary::proc_wrap(std::move(result), inputs, check_);
    return tessary::proc_wrap(std::move(result), inputs, check_float_);
  }

 private:
  tessary::ProcCheck check_ = nullptr;
  tessary::ProcCheckFloat check_float_ = nullptr;
};

struct Checked {
  const char* label;
  qo::InputMap inputs;
  qo::Value result;
  double residual;  // NaN: the check cannot be computed
};

// The wrapper answered with outputs whose residual is exactly `residual`
// (NaN: also NaN).
inline void expect_residual(const char* label, const qo::NativeResult& wrapped, double residual) {
  const auto* outputs = std::get_if<qo::NativeOutputs>(&wrapped);
  ASSERT_NE(outputs, nullptr) << label;
  if (std::isnan(residual)) {
    EXPECT_TRUE(std::isnan(outputs->residual)) << label;
  } else {
    EXPECT_EQ(outputs->residual, residual) << label;
  }
}

inline void expect_residuals(Wrap wrap, std::span<const Checked> cases) {
  for (const Checked& c : cases) expect_residual(c.label, wrap(c.result, c.inputs), c.residual);
}

using Request = std::pair<const char*, qo::InputMap>;

// Each request stops at the first counted operation past the work limit and
// answers nothing rather than an answer computed in part, and answers again,
// passing its check, once the limit is lifted.
inline void expect_stops_at_work_limit(std::span<const Request> requests) {
  for (const auto& [key, inputs] : requests) {
    qo::budget_set_limit(qo::budget_steps() + 1);
    qo::NativeResult limited = tessary::model_native_dispatch(key, inputs);
    qo::budget_set_limit(UINT64_MAX);
    qo::budget_clear_exceeded();
    EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(limited)) << key;
    const qo::NativeResult free = tessary::model_native_dispatch(key, inputs);
    const auto* outputs = std::get_if<qo::NativeOutputs>(&free);
    ASSERT_NE(outputs, nullptr) << key;
    EXPECT_LE(outputs->residual, 1e-9) << key;
  }
}

inline qo::Value str(const char* text) { return qo::value_from_str(text); }

// A result Dict of Floats, in the order given.
inline qo::Value floats(std::initializer_list<std::pair<const char*, double>> entries) {
  std::vector<qo::DictEntry> items;
  for (const auto& [key, value] : entries) items.emplace_back(str(key), qo::value_float(value));
  return qo::value_dict(std::move(items));
}

// A result Dict of one Float.
inline qo::Value one(const char* key, double value) { return floats({{key, value}}); }

// A solve body's refusal: a Value error with exactly this message.
inline void expect_refusal(qo::PyResult solved, const char* message) {
  ASSERT_FALSE(solved.has_value()) << message;
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, message);
}

}  // namespace proc_cases
