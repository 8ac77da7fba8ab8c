// Taking and releasing a tosser's lock file.
#include "tosser/tosser_lock.h"

namespace tavimor {

namespace {

// True when the lock file was created here; it is closed at once, empty, as
// the tossers make theirs.
bool create(FileSystem& fs, const std::string& name) {
  std::unique_ptr<OutputFile> file = fs.createExclusive(name);
  if (!file) return false;
  try {
    file->close();
  } catch (...) {
    fs.remove(name);
    throw;
  }
  return true;
}

}  // namespace

std::optional<TosserLock> TosserLock::take(FileSystem& fs, Clock& clock, const std::string& name,
                                           const std::function<bool(int)>& waiting) {
  for (int wait = 0;; ++wait) {
    if (create(fs, name)) return TosserLock(fs, name);
    if (wait == kLockWaitSeconds) return std::nullopt;
    if (waiting && !waiting(kLockWaitSeconds - wait)) return std::nullopt;
    clock.sleepFor(std::chrono::seconds(1));
  }
}

TosserLock::TosserLock(TosserLock&& other) noexcept
    : fs_(other.fs_), name_(std::move(other.name_)), held_(other.held_) {
  other.held_ = false;
}

void TosserLock::release() {
  held_ = false;
  fs_->remove(name_);
}

TosserLock::~TosserLock() {
  if (!held_) return;
  try {
    fs_->remove(name_);
  } catch (...) {
    // Only a request that failed already gets here; its failure is the one reported.
  }
}

}  // namespace tavimor
