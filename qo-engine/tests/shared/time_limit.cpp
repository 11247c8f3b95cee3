// The time limit of one test, linked into every test program.
//
// A test that uses more than QO_TEST_TIME_LIMIT seconds of processor time
// (set per build tree by cmake/Tests.cmake) ends its process at once with
// a line naming it. Processor time, all threads together, rather than time
// on the clock: a machine running other builds stretches the clock time of
// a test several times over but not the work it does, and a limit that
// fails a sound test on a busy machine would be turned off. A test that
// hangs without working (a deadlock, a wait) is ended by ctest's limit on
// the clock instead. The timer is set when a test starts and cleared when
// it ends, so start-up and the checks at exit are not counted. Nothing here
// runs when no test overruns.
#include <sys/time.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The line written when the limit passes, prepared when each test starts
// because the signal handler may only write bytes out.
char overdue_line[512];
size_t overdue_length = 0;

void on_overdue(int) {
  ssize_t written = write(STDERR_FILENO, overdue_line, overdue_length);
  static_cast<void>(written);
  _exit(1);
}

void set_timer(long seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_PROF, &timer, nullptr);
}

class TimeLimit : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    std::string line = "\ntime limit: " + std::string(test.test_suite_name()) + "." + test.name() + " used more than " +
                       std::to_string(QO_TEST_TIME_LIMIT) + " s of processor time\n";
    overdue_length = std::min(line.size(), sizeof overdue_line);
    std::memcpy(overdue_line, line.data(), overdue_length);
    set_timer(QO_TEST_TIME_LIMIT);
  }
  void OnTestEnd(const testing::TestInfo&) override { set_timer(0); }
};

// Installed before main, so that GoogleTest's own main needs no change.
[[maybe_unused]] const bool installed = [] {
  std::signal(SIGPROF, on_overdue);
  testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
  return true;
}();

}  // namespace
