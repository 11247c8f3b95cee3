// The batch self-test of `--selftest`: computes every capability's worked
// example with its figures and explanation, reads the worked questions,
// typesets every formula and prints a report ending in PASS or FAIL.
#pragma once

namespace desk {

// Runs the self-test and returns the process exit status (0 for PASS).
int selftest_run();

}  // namespace desk
