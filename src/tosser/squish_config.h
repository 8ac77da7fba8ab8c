// Updates the Squish configuration: cancelled areas' EchoArea lines out,
// one EchoArea line per ordered area appended, numbered from AREASQ.DAT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arealist/session.h"

namespace tavimor {

/// The definition of a new area: "EchoArea ", the name, the message base
/// stem with the six-digit number, the flags and the uplink; cut to 255.
std::string echoAreaLine(const Settings& settings, std::string_view name, std::string_view baseStem,
                         std::uint16_t number, std::string_view destAddr);

/// Rewrites SQUISHPATH and .\AREASQ.DAT for the marks of the table.
void updateSquishConfig(Session& session);

}  // namespace tavimor
