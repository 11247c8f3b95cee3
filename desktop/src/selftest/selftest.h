// The batch self-test of `--selftest`: computes every capability's worked
// example with its figures and explanation, reads the worked questions,
// typesets every formula and prints a report ending in PASS or FAIL.
#pragma once

#include <string_view>

#include "workers/compute.h"

namespace desk {

// Runs the self-test of `model`, the program's own, whose title heads the
// report, and returns the process exit status (0 for PASS).
int selftest_run(const ModelEntry& model, std::string_view title);

}  // namespace desk
