// The sysop's own subscription list: marks the entries it names with '*'.
#pragma once

#include "arealist/session.h"

namespace tavimor {

/// Reads the own subscription list of the current AKA and mode (when named and
/// present) and marks every entry whose name it lists with '*'.
void applyOwnList(Session& session);

}  // namespace tavimor
