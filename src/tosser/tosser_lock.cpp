// Taking and releasing a tosser's lock file.
#include "tosser/tosser_lock.h"

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/termination.h"

namespace tavimor {

namespace {

// True when the lock file was made here, whole: written under a pending
// name, then moved to its name only where none is.
bool create(FileSystem& fs, const std::string& name) {
  PendingFile pending =
      PendingFile::fresh(fs, freshStemBeside(name, kLockFileNames.stem), kLockFileNames.extension);
  pending.write(std::string(kOwnLockMark) + " " + std::to_string(processId()) + "\n");
  return pending.moveTo(name);
}

// True when name is a lock file of the program's own that no live run
// holds: a run that was killed left it.
bool leftByADeadRun(FileSystem& fs, const std::string& name) {
  try {
    std::string content = fs.readFile(name);
    if (!content.starts_with(kOwnLockMark)) return false;
    return fs.tryLockFirstByte(name) != nullptr;
  } catch (const RuntimeError&) {
    return false;  // gone meanwhile, or not ours to judge
  }
}

}  // namespace

TosserLock::TosserLock(FileSystem& fs, std::string name)
    : fs_(&fs),
      name_(std::move(name)),
      held_(fs.tryLockFirstByte(name_)),
      onSignal_(fs.removeOnTermination(name_)) {}

std::optional<TosserLock> TosserLock::take(FileSystem& fs, Clock& clock, const std::string& name,
                                           const std::function<bool(int)>& waiting) {
  for (int wait = 0;; ++wait) {
    if (create(fs, name)) return TosserLock(fs, name);
    if (leftByADeadRun(fs, name)) {
      removeQuietly(fs, name);
      if (create(fs, name)) return TosserLock(fs, name);
    }
    if (wait == kLockWaitSeconds) return std::nullopt;
    if (waiting && !waiting(kLockWaitSeconds - wait)) return std::nullopt;
    clock.sleepFor(std::chrono::seconds(1));
  }
}

TosserLock::TosserLock(TosserLock&& other) noexcept
    : fs_(other.fs_),
      name_(std::move(other.name_)),
      held_(std::move(other.held_)),
      onSignal_(std::move(other.onSignal_)),
      taken_(other.taken_) {
  other.taken_ = false;
}

void TosserLock::release() {
  if (!taken_) return;
  taken_ = false;
  removeQuietly(*fs_, name_);
  held_.reset();
  onSignal_.reset();
}

TosserLock::~TosserLock() { release(); }

}  // namespace tavimor
