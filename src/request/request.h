// A confirmed request, step by step: the tosser's lock taken, the uplink list
// rewritten from the marks, the netmail to the robot, the tosser
// configuration, then the table reloaded. Each step reads the table as the
// sysop left it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"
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
  std::string netmail;   // the new message
  TosserUpdate tosser;
  ListEvents events;
};

/// A request stopped before it wrote anything; what() is the screen text
/// that says why. The program goes on with the marks as they were.
class RequestRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Runs the request for the marks of the current table. lastSerial is the
/// MSGID serial used last in this run and is updated. The tosser's lock is
/// held from before the first step to the end; when the tosser holds it
/// still after waiting, throws RequestRefused. The tosser configuration is
/// read before the first step. A failing step throws RuntimeError; the steps
/// before it have written their files.
RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after);

}  // namespace tavimor
