// Updates the tosser configuration after a request: Squish or AREA.BBS.
#pragma once

#include "arealist/session.h"

namespace tavimor {

/// Adds the ordered areas ('+') to and removes the cancelled ones ('-') from
/// the Squish configuration (SQUISHPATH) or else AREA.BBS (AREABBS).
void updateTosserConfig(Session& session);

}  // namespace tavimor
