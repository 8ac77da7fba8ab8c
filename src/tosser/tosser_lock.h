// The lock a tosser holds on its configuration while it runs: a file that is
// created only when it does not exist yet and removed by its holder, or with
// husky's AdvisoryLock a file whose first byte has a record lock while it is
// held. The program's own lock file says it is the program's, holds a record
// lock on its first byte while it is held (the lock husky's advisory locking
// looks at), and is removed when a signal ends the program; one that a dead
// run left is known by that and removed, one that a tosser made never, but
// with AdvisoryLock, where husky itself takes a file without the record lock
// for stale.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/pending_names.h"

namespace tavimor {

/// How long a request waits for a tosser that holds its lock.
constexpr int kLockWaitSeconds = 5;

/// How a tosser tells a lock file that is held from one that is not.
enum class LockJudgement {
  ByExistence,   // held while it exists (husky's AdvisoryLock 0, CrashMail II's .busy)
  ByRecordLock,  // held while its first byte has a record lock (husky's AdvisoryLock above 0)
};

class TosserLock {
 public:
  /// Takes the lock file name as the tosser judges it, trying again once a
  /// second for kLockWaitSeconds while it is held, waiting through clock
  /// (told before each wait how many seconds are left; false from it stops
  /// the waiting). ByExistence: the file is created, whole with its mark,
  /// or not at all, and a lock file of the program's own that no live run
  /// holds is removed first. ByRecordLock: the file (made with the mark
  /// where it is missing) is held by the record lock on its first byte, and
  /// one without that lock is stale, whoever left it. Nothing when the lock
  /// is still held then; throws RuntimeError when it cannot be made for
  /// another reason.
  static std::optional<TosserLock> take(FileSystem& fs, Clock& clock, const std::string& name,
                                        const std::function<bool(int seconds)>& waiting = {},
                                        LockJudgement judgement = LockJudgement::ByExistence);

  TosserLock(TosserLock&& other) noexcept;
  TosserLock& operator=(TosserLock&&) = delete;
  /// Releases the lock when release has not.
  ~TosserLock();

  /// Removes the lock file. A file that is gone already, or cannot be
  /// removed, is no failure of the work done under the lock: a run that
  /// finds it left knows it as the program's own.
  void release();

  const std::string& name() const { return name_; }

 private:
  TosserLock(FileSystem& fs, std::string name, std::unique_ptr<FileLock> held);

  FileSystem* fs_;
  std::string name_;
  std::unique_ptr<FileLock> held_;                  // the record lock on the first byte
  std::unique_ptr<RemovalOnTermination> onSignal_;  // removes the file if a signal ends the run
  bool taken_ = true;
};

/// The first word of the program's own tosser lock files.
inline constexpr std::string_view kOwnLockMark = "tavimor";
/// The lock file before it takes its name, beside it.
inline const PendingNames kLockFileNames = PendingNames::fresh("TAVLCK", ".$$$");

}  // namespace tavimor
