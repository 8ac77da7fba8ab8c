// A confirmed request, step by step: the uplink list rewritten from the
// marks, the netmail to the robot, the tosser configuration, the entry in the
// request record, then the table reloaded. Each step reads the table as the
// sysop left it.
#pragma once

#include <cstdint>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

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

/// Runs the request for the marks of the current table. lastSerial is the
/// MSGID serial used last in this run and is updated. A failing step throws
/// RuntimeError; the steps before it have written their files.
RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after);

}  // namespace tavimor
