// Tasks run side by side where threads can be had.
#pragma once

#include <functional>
#include <span>

namespace tavimor {

/// Whether work may be spread over threads.
enum class Threads {
  None,  // every task in line, one after the other
  Some,  // a thread of its own for each task but the first, where one can be started
};

/// Runs every task and returns once all are done. With Threads::Some each task
/// but the first runs on a thread of its own; a thread that cannot be started
/// means its task runs in line. When tasks fail, the failure of the first of
/// them in task order is rethrown, after all are done.
void runTasks(std::span<const std::function<void()>> tasks, Threads threads);

}  // namespace tavimor
