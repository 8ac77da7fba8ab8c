// The request netmail (*.MSG) to the uplink's robot.
#pragma once

#include <cstdint>
#include <string>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "platform/clock.h"

namespace tavimor {

/// A request message as written.
struct WrittenNetmail {
  std::string file;   // its name in NETMAIL
  std::string msgid;  // the value of its MSGID line: origin address and serial
};

/// Writes one new message into NETMAIL to the robot of the current AKA and
/// mode, one line per marked area and command. lastSerial is the MSGID serial
/// used last (0 for none) and is updated.
WrittenNetmail writeRequestNetmail(const Session& session, const RequestMarks& marks, Clock& clock,
                                   std::uint32_t& lastSerial);

}  // namespace tavimor
