// The two modes and the AKA switch: each rebuilds the entry table from the
// list files of the current AKA.
#pragma once

#include "arealist/session.h"

namespace tavimor {

/// AreaFix mode for the current AKA: command entries, then the uplink's echo
/// areas; resets the view and redraws the AKA line and the mode label.
void switchToAreaFixMode(Session& session);
/// FileScan mode for the current AKA, as switchToAreaFixMode.
void switchToFileScanMode(Session& session);
/// On to the next AKA (after the last: AKA 1) in the current mode, with its
/// own subscription list applied.
void switchToNextAka(Session& session);

}  // namespace tavimor
