// A confirmed request, step by step: the request lock taken (one request at a
// time on a node), the uplink list checked against what the table was read
// from, the tosser's lock taken, what a killed run left removed, the uplink
// list rewritten from the marks, the netmail to the robot, the tosser
// configuration, the entry in the request record, then the table reloaded.
// Each step reads the table as the sysop left it.
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"
#include "request/request_record.h"
#include "tosser/tosser_lock.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// The lock file of the request sequence, beside tavimor.cfg.
inline constexpr const char* kRequestLock = ".\\tavimor.lck";
/// How long a request waits for another one on the same node to end.
constexpr int kRequestWaitSeconds = 5;

/// Which table the request ends on.
enum class AfterRequest {
  SameAka,  // the current AKA again, read from its rewritten list
  NextAka,  // on to the next AKA
};

/// What a request wrote, and what the reload did to the table.
struct RequestResult {
  std::string listFile;  // the rewritten uplink list
  TosserUpdate tosser;
  RecordedRequest record;  // the entry appended to the request record
  ListEvents events;
};

/// A request stopped before it wrote anything. The program goes on with the
/// marks as they were; the screen says why.
class RequestRefused : public std::runtime_error {
 public:
  enum class Reason {
    TosserBusy,      // the tosser held its lock file all the while we waited
    AnotherRequest,  // another request on this node held the request lock all the while
    ListChanged,     // the uplink list on disk is not what the table was read from
  };
  RequestRefused(Reason reason, std::string file)
      : std::runtime_error("request refused: " + file), reason(reason), file(std::move(file)) {}

  Reason reason;
  std::string file;  // the lock file that was held, or the list that changed
};

/// The lock of the tosser the settings name, waited for as a request waits;
/// nothing when that tosser has none. Throws RequestRefused when the tosser
/// holds it all the while.
std::optional<TosserLock> takeTosserLock(const Session& session, Clock& clock);
/// Takes the request lock (kRequestLock), trying again once a second for
/// kRequestWaitSeconds, waiting through clock; throws RequestRefused
/// (AnotherRequest) when it is still held then. Everything that writes the
/// node's lists, netmail or tosser files holds it.
std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock);

/// Runs the request for the marks of the current table. lastSerial is the
/// MSGID serial used last in this run and is updated. The request lock and
/// the tosser's lock are held from before the first step to the end. Throws
/// RequestRefused, having written nothing, when either lock is still held
/// after waiting or when the uplink list on disk differs from listAsRead.
/// Temporary files of the program that a killed run left are removed, and
/// the tosser configuration is read, before the first step. A failing step
/// throws RuntimeError; the steps before it have written their files.
RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after);

}  // namespace tavimor
