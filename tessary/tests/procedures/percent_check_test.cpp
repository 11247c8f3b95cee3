// The checks of the percent procedures catch wrong answers: each wrapper is
// handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms), so
// the runner withholds it. A result missing an output fails outright.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

struct Case {
  const char* label;
  proc_cases::Wrap wrap;
  qo::InputMap inputs;
  qo::Value result;
  double residual;  // NaN: the check cannot be computed
};

TEST(PercentCheck, WrongAnswersGiveTheirResiduals) {
  const Case cases[] = {
#include "check_cases/percent_checks.inc"
  };
  for (const Case& c : cases) proc_cases::expect_residual(c.label, c.wrap(c.result, c.inputs), c.residual);
}

}  // namespace
