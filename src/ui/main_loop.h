// The main loop: draw the page, read a key, act on it by the key table.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Draws the AKA line and the empty list window, then handles keys until ESC
/// without pending changes or an agreed discard.
void runMainLoop(App& app);
/// Acts on one key code as the main loop does; false when the loop must end
/// at once (ESC without pending changes).
bool dispatchKey(App& app, int code);

}  // namespace tavimor
