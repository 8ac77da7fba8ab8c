// Running tasks on threads, or in line where no thread is to be had.
#include "platform/parallel.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tavimor {

void runTasks(std::span<const std::function<void()>> tasks, Threads threads) {
  std::vector<std::exception_ptr> failures(tasks.size());
  auto run = [&tasks, &failures](std::size_t i) {
    try {
      tasks[i]();
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> started;
  started.reserve(tasks.size());
  std::vector<std::size_t> inLine;
  inLine.reserve(tasks.size());
  for (std::size_t i = 1; i < tasks.size(); ++i) {
    if (threads == Threads::Some) {
      try {
        started.emplace_back(run, i);
        continue;
      } catch (const std::system_error&) {
        // No thread to be had: the task runs here, as without threads.
      }
    }
    inLine.push_back(i);
  }
  if (!tasks.empty()) run(0);
  for (std::size_t i : inLine) run(i);
  for (std::thread& t : started) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tavimor
