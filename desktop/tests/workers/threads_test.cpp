// The window's worker threads and the slots of its computations: stacks,
// failures kept inside a thread, threads joined as they end and at the
// close, the slots' replace, stop and drop, the redraw of a page's figures,
// a computation's cap, and a closing window that stops its running
// computation through the meter.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "pages/state.h"
#include "qo/runtime/error.h"
#include "workers/seam.h"
#include "workers/slots.h"
#include "workers/threads.h"

namespace desk {
namespace {

size_t own_stack_size() {
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

TEST(WorkerThreads, Have64MiBStacksAndKeepExceptionsInside) {
  WorkerThreads threads;
  size_t stack = 0;
  ASSERT_TRUE(threads.start([&stack] { stack = own_stack_size(); }));
  // A body that throws ends its own thread only; the process goes on.
  ASSERT_TRUE(threads.start([] { throw std::runtime_error("worker failure"); }));
  threads.join_all();
  EXPECT_GE(stack, size_t{64} << 20);
  EXPECT_EQ(threads.kept(), 0u);
}

TEST(WorkerThreads, EndedThreadsAreJoinedAsNewOnesStart) {
  WorkerThreads threads;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(threads.start([released] { released.wait(); }));
  // Quick threads end at once; each start joins those that have ended, so
  // soon only the waiting thread and the one just started are kept.
  do {
    ASSERT_TRUE(threads.start([] {}));
  } while (threads.kept() > 2);
  EXPECT_EQ(threads.kept(), 2u);
  release.set_value();
  threads.join_all();
  EXPECT_EQ(threads.kept(), 0u);
}

// ---- The slots of the window's computations ----

using Slots = ComputeSlots<int>;

TEST(ComputeSlots, ReplaceStopAndDrop) {
  Slots slots;
  EXPECT_TRUE(slots.idle());
  std::optional<Slots::Run> first = slots.submit(1);
  ASSERT_TRUE(first) << "an idle window starts a worker";
  EXPECT_EQ(first->job, 1);
  EXPECT_FALSE(first->stop->load());
  EXPECT_FALSE(slots.idle());

  EXPECT_FALSE(slots.submit(2)) << "the running worker takes it next";
  EXPECT_TRUE(first->stop->load()) << "the stale run is asked to stop";
  EXPECT_FALSE(slots.submit(3)) << "it replaces the waiting request";

  std::optional<Slots::Run> next = slots.next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->job, 3) << "the replaced request never runs";
  EXPECT_FALSE(next->stop->load()) << "the newest run gets a fresh flag";
  EXPECT_FALSE(slots.next()) << "nothing waits: the worker ends";
  EXPECT_TRUE(slots.idle());
}

TEST(ComputeSlots, DrainRunsTheFirstAndEveryRequestThatWaitsAtTheEndOfARun) {
  Slots slots;
  std::optional<Slots::Run> first = slots.submit(1);
  ASSERT_TRUE(first);
  std::vector<int> ran;
  slots.drain(std::move(*first), [&](const Slots::Run& run) {
    ran.push_back(run.job);
    if (run.job == 1) {
      EXPECT_FALSE(slots.submit(2));
    }
  });
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(slots.idle());
}

TEST(ComputeSlots, CloseStopsTheRunningAndDropsTheWaiting) {
  Slots slots;
  std::optional<Slots::Run> first = slots.submit(1);
  ASSERT_TRUE(first);
  EXPECT_FALSE(slots.submit(2));
  slots.close();
  EXPECT_TRUE(first->stop->load());
  EXPECT_FALSE(slots.next()) << "the waiting request was dropped";
  EXPECT_TRUE(slots.idle());
  slots.close();  // a closed, idle window stays so
  EXPECT_TRUE(slots.idle());
}

TEST(ComputeSlots, AWorkerThatCouldNotStartLeavesThemIdle) {
  Slots slots;
  ASSERT_TRUE(slots.submit(1));
  EXPECT_FALSE(slots.submit(2));
  slots.abandon();
  EXPECT_TRUE(slots.idle());
  EXPECT_TRUE(slots.submit(3)) << "the next request starts a worker of its own";
}

// The figures on screen are drawn at the scale asked for; one scrolled out
// of sight comes back as it was.
TEST(WorkerThreads, RerenderDrawsTheKeptSvgOfFiguresOnScreenAtTheScaleAskedFor) {
  auto [sender, receiver] = ResultChannel::open();
  std::vector<FigureImage> figures;
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"52\" height=\"34\">"
      "<rect width=\"52\" height=\"34\" fill=\"#85828f\"/></svg>";
  figures.push_back(FigureImage{"bars", "Bars", svg, "a caption", nullptr});
  figures.push_back(FigureImage{"broken", "Broken", "not svg", "", nullptr});
  auto old_image = std::make_shared<const FigureRaster>(FigureRaster{1, 1, {1, 2, 3, 4}});
  figures.push_back(FigureImage{"hidden", "Hidden", svg, "", old_image, {}, 1.5, false});
  app_rerender_job(figures, 0b011, 7, true, 2.0, {sender, {}})();

  std::optional<WorkerMessage> message = receiver.try_receive();
  ASSERT_TRUE(message);
  auto* redrawn = std::get_if<FiguresRerendered>(&*message);
  ASSERT_NE(redrawn, nullptr);
  EXPECT_EQ(redrawn->request_number, 7u);
  EXPECT_TRUE(redrawn->dark);
  ASSERT_EQ(redrawn->figures.size(), 3u);
  const FigureImage& bars = redrawn->figures[0];
  EXPECT_EQ(bars.slug, "bars");
  EXPECT_EQ(bars.caption, "a caption");
  EXPECT_EQ(bars.svg, svg) << "the kept text is the engine's, not the recoloured one";
  ASSERT_NE(bars.image, nullptr);
  EXPECT_EQ(bars.image->width, 104u);
  EXPECT_EQ(bars.image->height, 68u);
  const uint8_t* centre = &bars.image->pixels[(34 * 104 + 52) * 4];
  EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{0xb4, 0xb1, 0xbf, 255})) << "dark greys";
  EXPECT_EQ(bars.scale, 2.0);
  EXPECT_TRUE(bars.dark);
  EXPECT_EQ(redrawn->figures[1].image, nullptr);
  const FigureImage& hidden = redrawn->figures[2];
  EXPECT_EQ(hidden.image, old_image) << "off screen: not drawn again";
  EXPECT_EQ(hidden.scale, 1.5);
  EXPECT_FALSE(hidden.dark);
  EXPECT_FALSE(receiver.try_receive());

  figures.pop_back();
  app_rerender_job(figures, 0b011, 8, false, 0.5, {sender, {}})();
  message = receiver.try_receive();
  ASSERT_TRUE(message);
  const FigureImage& small = std::get<FiguresRerendered>(*message).figures[0];
  ASSERT_NE(small.image, nullptr);
  EXPECT_EQ(small.image->width, 26u);
  EXPECT_EQ(small.image->height, 17u);
}

// ---- A computation's limits ----

// A computation that does nothing but work, until the meter refuses; the
// work it did is its request text.
ComputeOutput work_until_refused(const ComputeRequest&) {
  const uint64_t before = qo::meter_reading();
  while (qo::meter_charge(1)) {
  }
  return ComputeOutput{nullptr, std::to_string(qo::meter_reading() - before), {}};
}

uint64_t work_of(const WorkerMessage& message) { return std::stoull(std::get<ComputeDone>(message).request); }

TEST(ComputeWorker, ARunawayComputationEndsAtItsCap) {
  auto [sender, receiver] = ResultChannel::open();
  compute_worker(ComputeRequest{}, work_until_refused, {sender, {}});
  std::optional<WorkerMessage> message = receiver.try_receive();
  ASSERT_TRUE(message);
  EXPECT_EQ(work_of(*message), compute_work_cap + 1) << "the refused unit is charged too";
  // The cap and the refusal end with the computation.
  EXPECT_FALSE(qo::meter_refuses());
  EXPECT_FALSE(qo::budget_exceeded());
  EXPECT_TRUE(qo::meter_charge(compute_work_cap));
}

TEST(ComputeWorker, AClosingWindowStopsItsComputationThroughTheMeter) {
  std::promise<void> started;
  std::future<void> running = started.get_future();
  auto [reply, replies] = ResultChannel::open();
  {
    auto state = app_new_state(true);
    state->workers.compute = [&started](const ComputeRequest& request) {
      started.set_value();
      return work_until_refused(request);
    };
    std::optional<ComputeQueue::Run> run = state->computes->submit(ComputeRequest{});
    ASSERT_TRUE(run);
    ASSERT_TRUE(
        state->workers.start([run = std::move(*run), queue = state->computes, compute = state->workers.compute,
                              reply = WorkerReply{reply, {}}] { compute_worker_loop(run, *queue, compute, reply); }));
    running.wait();
    // The state goes as the window closes.
  }
  // Its worker was joined: the computation's message is in, and the stop,
  // not the cap, ended it.
  std::optional<WorkerMessage> message = replies.try_receive();
  ASSERT_TRUE(message);
  EXPECT_LT(work_of(*message), compute_work_cap);
}

}  // namespace
}  // namespace desk
