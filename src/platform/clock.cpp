// The host's local time and waiting.
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace tavimor {

// Implements Clock with the host's time functions and a sleep of the calling thread.
DateTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0: 103 and 0 become 2003 and 1.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::int64_t SystemClock::unixSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void SystemClock::sleepFor(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

}  // namespace tavimor
