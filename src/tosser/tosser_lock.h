// The lock a tosser holds on its configuration while it runs: a file that is
// created only when it does not exist yet and removed by its holder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace tavimor {

/// How long a request waits for a tosser that holds its lock.
constexpr int kLockWaitSeconds = 5;

class TosserLock {
 public:
  /// Creates the lock file name; while it exists, tries again once a second
  /// for kLockWaitSeconds, waiting through clock (told before each wait how
  /// many seconds are left; false from it stops the waiting). Nothing when it
  /// is still there then; throws RuntimeError when it cannot be created for
  /// another reason.
  static std::optional<TosserLock> take(FileSystem& fs, Clock& clock, const std::string& name,
                                        const std::function<bool(int seconds)>& waiting = {});

  TosserLock(TosserLock&& other) noexcept;
  TosserLock& operator=(TosserLock&&) = delete;
  /// Removes the lock file when release has not; a failure goes unreported.
  ~TosserLock();

  /// Removes the lock file; throws RuntimeError when it cannot.
  void release();

  const std::string& name() const { return name_; }

 private:
  TosserLock(FileSystem& fs, std::string name) : fs_(&fs), name_(std::move(name)) {}

  FileSystem* fs_;
  std::string name_;
  bool held_ = true;
};

}  // namespace tavimor
