// Table runners shared by the tests of the compiled procedures: requests
// run end to end through the embedded pack. (The tables that call a check
// directly on script values live in proc_check_cases.h.)
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "qo/pack/runner.h"
#include "qo/base/json.h"
#include "binding/model.h"

namespace proc_cases {

inline qo::Outcome run_text(std::string_view request) { return qo::run_request_text(tessary::model_pack(), request); }

// "part1=45.0 part2=75.0".
inline std::string outputs_text(const qo::Outcome& outcome) {
  std::string out;
  for (const qo::OutcomeOutput& output : outcome.outputs) {
    if (!out.empty()) out += ' ';
    out += output.symbol + "=" + qo::json_write(output.value);
  }
  return out;
}

struct Solved {
  const char* request;
  const char* outputs;
};

inline void expect_solved(std::span<const Solved> cases) {
  for (const Solved& c : cases) {
    qo::Outcome outcome = run_text(c.request);
    EXPECT_EQ(outcome.code, qo::OutcomeCode::Solved) << c.request << ": " << outcome.message;
    EXPECT_EQ(outputs_text(outcome), c.outputs) << c.request;
  }
}

struct Refused {
  const char* request;
  const char* message;
};

inline void expect_refused(std::span<const Refused> cases) {
  for (const Refused& c : cases) {
    qo::Outcome outcome = run_text(c.request);
    EXPECT_EQ(outcome.code, qo::OutcomeCode::InvalidInput) << c.request;
    EXPECT_EQ(outcome.message, c.message) << c.request;
    EXPECT_TRUE(outcome.outputs.empty()) << c.request;
  }
}

}  // namespace proc_cases
