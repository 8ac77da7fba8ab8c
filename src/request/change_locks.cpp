// Taking the locks of a change, each waited for a few seconds.
#include "request/change_locks.h"

#include <functional>

#include "netmail/netmail_base.h"
#include "platform/runtime_error.h"

namespace tavimor {

namespace {

// Takes a lock through attempt, trying again once a second for seconds,
// waiting through clock; throws RequestRefused (reason, name) when it is
// still held then or the waiting is stopped.
std::unique_ptr<FileLock> waitForLock(Clock& clock, RequestProgress& progress, LockHolder holder,
                                      const std::string& name, RequestRefused::Reason reason,
                                      int seconds,
                                      const std::function<std::unique_ptr<FileLock>()>& attempt) {
  for (int wait = 0;; ++wait) {
    if (std::unique_ptr<FileLock> lock = attempt()) return lock;
    if (wait == seconds || !progress.waiting(holder, name, seconds - wait))
      throw RequestRefused(reason, name);
    clock.sleepFor(std::chrono::seconds(1));
  }
}

// True when the files of config hold what they held when read.
bool unchanged(FileSystem& fs, const ConfigFiles& config) {
  for (const ConfigFile& file : config.files) {
    const TosserText& text = file.text;
    if (text.places ? !holdsAsRead(fs, text.places->file) : !fs.holds(file.name, *text.content))
      return false;
  }
  return true;
}

}  // namespace

std::string requestLockOf(const Settings& settings) { return ownFile(settings, "tavimor.lck"); }

std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                       int seconds, const std::string& lockFile) {
  return waitForLock(clock, progress, LockHolder::AnotherRequest, lockFile,
                     RequestRefused::Reason::AnotherRequest, seconds, [&fs, &lockFile] {
                       try {
                         return fs.tryLock(lockFile);
                       } catch (const RuntimeError&) {
                         throw RequestRefused(RequestRefused::Reason::NoRequestLock, lockFile);
                       }
                     });
}

std::unique_ptr<FileLock> waitForFirstByte(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                           const std::string& file) {
  return waitForLock(clock, progress, LockHolder::Tosser, file, RequestRefused::Reason::TosserBusy,
                     kLockWaitSeconds, [&] { return fs.tryLockFirstByte(file); });
}

std::unique_ptr<FileLock> lockNetmailBase(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                          const NetmailArea& area) {
  makeBaseWhereMissing(fs, clock, area);
  return waitForFirstByte(fs, clock, progress, baseLockFile(area));
}

std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                     const TosserFormat& format, const MarkedTags& marked,
                                     TosserInputs& files) {
  // A tosser whose files the change leaves alone is not waited for.
  if (!format.takesLock() || !format.carriesAreas()) return std::nullopt;
  std::string name = tosserLockFile(fs, format, files.config);
  if (name.empty()) return std::nullopt;
  LockJudgement judgement = files.config.facts.advisoryLock > 0 ? LockJudgement::ByRecordLock
                                                                : LockJudgement::ByExistence;
  std::optional<TosserLock> lock = TosserLock::take(
      fs, clock, name,
      [&](int seconds) { return progress.waiting(LockHolder::Tosser, name, seconds); }, judgement);
  if (!lock) throw RequestRefused(RequestRefused::Reason::TosserBusy, name);
  if (!unchanged(fs, files.config)) files = readTosserInputs(fs, format, marked);
  return lock;
}

void releaseTosserLock(std::optional<TosserLock>& lock) {
  if (lock) lock->release();
}

}  // namespace tavimor
