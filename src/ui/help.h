// The help window shown by F1.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Draws the framed key help over the list and waits for any one key, whose
/// code is dropped.
void showHelp(App& app);

}  // namespace tavimor
