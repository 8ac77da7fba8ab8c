// Updates AREA.BBS: cancelled areas' lines out, one line of type H, S or J
// per ordered area appended, with the number kept in AREABBS.DAT.
#pragma once

#include <cstdint>
#include <string_view>

#include "arealist/session.h"

namespace tavimor {

/// The board number that begins a line (its first word, up to a blank or
/// tab), modulo 65536; 0 when that word is not a decimal number.
std::uint16_t boardNumberOf(std::string_view line);

/// Rewrites AREABBS (kept lines without leading blanks) and .\AREABBS.DAT.
void updateAreaBbs(Session& session);

}  // namespace tavimor
