// The locks a change takes: the request lock (one change at a time on a
// node), the tosser's lock while its configuration is edited, and the record
// lock the tossers take on a netmail base.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config/settings.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "request/change.h"
#include "tosser/tosser_lock.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// The lock file of the request sequence, beside tavimor.cfg (in the
/// program's own folder without one: requestLockOf).
inline constexpr const char* kRequestLock = "./tavimor.lck";
/// The request lock of a node of settings.
std::string requestLockOf(const Settings& settings);
/// How long a change waits for another one on the same node to end.
constexpr int kRequestWaitSeconds = 5;

/// Takes the request lock lockFile, trying again once a second for
/// seconds, waiting through clock; throws RequestRefused
/// (AnotherRequest) when it is still held then. Everything that writes the
/// node's lists, netmail or tosser files holds it.
std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                       int seconds = kRequestWaitSeconds,
                                       const std::string& lockFile = kRequestLock);
/// The lock the tossers take on the netmail base area (the first byte of its
/// .jhr or .sqd), waited for as the tosser's lock is; a base not there yet is
/// made empty first, as a tosser makes it. Throws RequestRefused (TosserBusy,
/// the locked file) when a tosser holds it all the while.
std::unique_ptr<FileLock> lockNetmailBase(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                          const NetmailArea& area);
/// The lock the tossers take on the first byte of file, waited for as the
/// tosser's lock is; throws RequestRefused (TosserBusy) when it stays held.
std::unique_ptr<FileLock> waitForFirstByte(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                           const std::string& file);
/// The lock of format's tosser, which files (as read) names, waited for as a
/// request waits; nothing when that tosser has none. A tosser that ran
/// meanwhile may have changed its files: they are read again under the lock,
/// keeping the definitions of the areas marked. Throws RequestRefused when the
/// tosser holds its lock all the while.
std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                     const TosserFormat& format, const MarkedTags& marked,
                                     TosserInputs& files);
/// Gives the tosser its lock back as soon as the files are written, so that
/// a tosser started meanwhile need not wait for the rest of the change.
void releaseTosserLock(std::optional<TosserLock>& lock);

}  // namespace tavimor
