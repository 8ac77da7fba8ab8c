// The local date and time, and waiting.
#pragma once

#include <chrono>
#include <cstdint>

namespace tavimor {

struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  /// The local date and time of day.
  virtual DateTime now() = 0;
  /// Seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t unixSeconds() = 0;
  /// Waits for the given time before it returns.
  virtual void sleepFor(std::chrono::milliseconds time) = 0;
};

/// The host's clock.
class SystemClock : public Clock {
 public:
  DateTime now() override;
  std::int64_t unixSeconds() override;
  void sleepFor(std::chrono::milliseconds time) override;
};

}  // namespace tavimor
