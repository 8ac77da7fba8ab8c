// A confirmed request: the marks of the current table as one change of the
// node's files (the new uplink list, the netmail to the robot, the tosser's
// configuration, the request record), run through the change sequence, then
// the new table shown.
#pragma once

#include <optional>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "request/change.h"
#include "request/change_locks.h"
#include "request/request_plan.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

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

/// Whether the caller of a change holds the request lock already (a command,
/// which takes it before it reads anything).
enum class RequestLock { Take, Held };

/// The node of session as a change works on it, through clock and progress.
ChangeContext changeContextOf(Session& session, Clock& clock, RequestProgress& progress,
                              RequestLock lock = RequestLock::Take);

/// The request the marks of the current table make.
RequestOrder orderOf(const Session& session);

/// What the request for the marks of the current table would write now:
/// planned as runRequest plans it, from the files as they stand, without a
/// lock and without writing. Throws RuntimeError when a file cannot be read.
RequestPlan previewRequest(Session& session, Clock& clock);

/// Runs the request for the marks of the current table through runChange,
/// then shows the table it ends on. Throws RequestRefused, having written
/// nothing, when a lock is still held after waiting or when the uplink list
/// on disk differs from the content the table was read from (table.list()); RuntimeError as
/// runChange does.
RequestResult runRequest(Session& session, Clock& clock, RequestProgress& progress,
                         AfterRequest after, RequestLock lock = RequestLock::Take);

}  // namespace tavimor
