// The request netmail (*.MSG) to the uplink's robot.
#pragma once

#include <cstdint>
#include <string>

#include "arealist/session.h"
#include "platform/clock.h"

namespace tavimor {

/// Writes one new message into NETMAIL from the marks of the table and empties
/// the marks of the command entries it writes. lastSerial is the MSGID serial
/// used last in this run (0 for none) and is updated. Returns the file's name.
std::string writeRequestNetmail(Session& session, Clock& clock, std::uint32_t& lastSerial);

}  // namespace tavimor
