// Tasks side by side: every one runs, and the first failure in task order is
// the one reported.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace tavimor {
namespace {

TEST(RunTasks, EveryTaskRunsAndTheFirstFailureInOrderIsThrown) {
  for (Threads threads : {Threads::None, Threads::Some}) {
    std::atomic<int> ran = 0;
    const std::function<void()> tasks[] = {
        [&] { ++ran; },
        [&] {
          ++ran;
          throw std::runtime_error("second");
        },
        [&] { ++ran; },
        [&] {
          ++ran;
          throw std::runtime_error("fourth");
        },
    };
    try {
      runTasks(tasks, threads);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "second");
    }
    EXPECT_EQ(ran, 4);
  }
}

}  // namespace
}  // namespace tavimor
