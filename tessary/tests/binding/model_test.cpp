// The model's one loaded pack: many threads asking for it at once, before
// anyone has loaded it, all get the same pack with the dispatcher installed.
// Its own program, so that these really are the first calls.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "binding/dispatch.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

namespace {

TEST(Model, ConcurrentFirstCallsShareOneLoadedPack) {
  constexpr int kThreads = 8;
  std::barrier start(kThreads);
  std::vector<const qo::Pack*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &tessary::model_pack();
    });
  }
  for (std::thread& t : threads) t.join();
  for (const qo::Pack* pack : seen) EXPECT_EQ(pack, seen[0]);

  const qo::Pack& pack = tessary::model_pack();
  EXPECT_EQ(&pack, seen[0]);
  EXPECT_EQ(&tessary::model_pack_force(), seen[0]);
  EXPECT_EQ(pack.native, &tessary::model_native_dispatch);
  EXPECT_EQ(pack.model, "tessary");
  EXPECT_EQ(pack.procedures.size(), 100u);
}

}  // namespace
