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

// What one attempt at the lock gave: taken or not, and the record lock on
// the file's first byte, where it has it.
struct Attempt {
  bool taken = false;
  std::unique_ptr<FileLock> held;
};

// The lock file made here; a run that finds it sees it is held.
Attempt made(FileSystem& fs, const std::string& name) {
  if (!create(fs, name)) return {};
  return {true, fs.tryLockFirstByte(name)};
}

// husky's advisory lock: the record lock on the first byte of the file,
// made where it is missing. A file without that lock is stale, whoever left
// it, and is held as it is.
Attempt lockFirstByte(FileSystem& fs, const std::string& name) {
  if (!fileExists(fs, name)) create(fs, name);
  try {
    std::unique_ptr<FileLock> held = fs.tryLockFirstByte(name);
    return {held != nullptr, std::move(held)};
  } catch (const RuntimeError&) {
    if (fileExists(fs, name)) throw;
    return {};  // its holder removed it meanwhile: tried again
  }
}

Attempt attempt(FileSystem& fs, const std::string& name, LockJudgement judgement) {
  if (judgement == LockJudgement::ByRecordLock) return lockFirstByte(fs, name);
  if (Attempt a = made(fs, name); a.taken) return a;
  if (!leftByADeadRun(fs, name)) return {};
  removeQuietly(fs, name);
  return made(fs, name);
}

}  // namespace

TosserLock::TosserLock(FileSystem& fs, std::string name, std::unique_ptr<FileLock> held)
    : fs_(&fs),
      name_(std::move(name)),
      held_(std::move(held)),
      onSignal_(fs.removeOnTermination(name_)) {}

std::optional<TosserLock> TosserLock::take(FileSystem& fs, Clock& clock, const std::string& name,
                                           const std::function<bool(int)>& waiting,
                                           LockJudgement judgement) {
  for (int wait = 0;; ++wait) {
    if (Attempt a = attempt(fs, name, judgement); a.taken)
      return TosserLock(fs, name, std::move(a.held));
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
