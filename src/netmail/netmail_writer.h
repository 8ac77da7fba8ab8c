// The request netmail (*.MSG) to the uplink's robot.
#pragma once

#include <cstdint>
#include <string>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "platform/clock.h"

namespace tavimor {

/// Writes one new message into NETMAIL to the robot of the current AKA and
/// mode, one line per marked command and area. lastSerial is the MSGID serial
/// used last in this run (0 for none) and is updated. Returns the file's name.
std::string writeRequestNetmail(const Session& session, const RequestMarks& marks, Clock& clock,
                                std::uint32_t& lastSerial);

}  // namespace tavimor
