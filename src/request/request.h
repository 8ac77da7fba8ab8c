// A confirmed request: the request lock taken (one request at a time on a
// node), the uplink list checked against what the table was read from, what
// the request is made from read, the tosser's lock taken, what a stopped run
// left removed, the request planned, its files committed (every new file
// written and synced before any takes its name), then the new table shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "request/request_plan.h"
#include "request/request_record.h"
#include "tosser/tosser_lock.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// The lock file of the request sequence, beside tavimor.cfg.
inline constexpr const char* kRequestLock = "./tavimor.lck";
/// How long a request waits for another one on the same node to end.
constexpr int kRequestWaitSeconds = 5;

/// Which table the request ends on.
enum class AfterRequest {
  SameAka,  // the current AKA again, read from its new list
  NextAka,  // on to the next AKA
};

/// What a request wrote, and what the reload did to the table.
struct RequestResult {
  std::string listFile;  // the rewritten uplink list
  TosserUpdate tosser;
  RecordedRequest record;  // the entry appended to the request record
  ListEvents events;
  // NextAka whose lists could not be read: the table shows the current AKA
  // from its new list, and this says why it stayed.
  std::optional<RuntimeError> stayed;
};

/// Who holds a lock a request waits for.
enum class LockHolder {
  AnotherRequest,  // another request on this node
  Tosser,          // the tosser, while it runs
};

/// What a request tells whoever shows it while it runs.
class RequestProgress {
 public:
  virtual ~RequestProgress() = default;
  /// The request waits for the lock file that holder holds, and gives up
  /// after seconds more; false stops the waiting now (the request is then
  /// refused as when the time is up).
  virtual bool waiting(LockHolder holder, const std::string& lockFile, int seconds) = 0;
  /// Every lock is held: the files are being written.
  virtual void writing() = 0;
};

/// A request stopped before it wrote anything. The program goes on with the
/// marks as they were; the screen says why.
class RequestRefused : public std::runtime_error {
 public:
  enum class Reason {
    TosserBusy,      // the tosser held its lock file all the while we waited
    AnotherRequest,  // another request on this node held the request lock all the while
    ListChanged,     // the uplink list on disk is not what the table was read from
    NoRequestLock,   // the request lock file cannot be made (a read-only folder)
  };
  RequestRefused(Reason reason, std::string file)
      : std::runtime_error("request refused: " + file), reason(reason), file(std::move(file)) {}

  Reason reason;
  std::string file;  // the lock file that was held, or the list that changed
};

/// Takes the request lock (kRequestLock), trying again once a second for
/// kRequestWaitSeconds, waiting through clock; throws RequestRefused
/// (AnotherRequest) when it is still held then. Everything that writes the
/// node's lists, netmail or tosser files holds it.
std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock, RequestProgress& progress);
/// The lock the tossers take on the netmail base area (the first byte of its
/// .jhr or .sqd), waited for as the tosser's lock is; a base not there yet is
/// made empty first, as a tosser makes it. Throws RequestRefused (TosserBusy,
/// the locked file) when a tosser holds it all the while.
std::unique_ptr<FileLock> lockNetmailBase(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                          const NetmailArea& area);
/// The lock of format's tosser, which files (as read) names, waited for as a
/// request waits; nothing when that tosser has none. A tosser that ran
/// meanwhile may have changed its files: they are read again under the lock,
/// keeping the definitions of the areas marked. Throws RequestRefused when the
/// tosser holds its lock all the while.
std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                     const TosserFormat& format, const MarkedTags& marked,
                                     TosserInputs& files);

/// What the request for the marks of the current table would write now:
/// planned as runRequest plans it, from the files as they stand, without a
/// lock and without writing. Throws RuntimeError when a file cannot be read.
RequestPlan previewRequest(Session& session, Clock& clock, std::uint32_t lastSerial);

/// Runs the request for the marks of the current table. lastSerial is the
/// MSGID serial used last in this run and is updated. Nothing is written
/// before the request lock and the tosser's lock are held; they are held to
/// the end. Throws RequestRefused, having written nothing, when either lock
/// is still held after waiting or when the uplink list on disk differs from
/// listAsRead. A failure throws RuntimeError: before the first file takes its
/// new content nothing has changed, after it the error names the files that
/// have theirs.
RequestResult runRequest(Session& session, Clock& clock, RequestProgress& progress,
                         std::uint32_t& lastSerial, AfterRequest after);

}  // namespace tavimor
