// The interactive phase of the program.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Draws the frame and runs the main loop until the sysop leaves.
void runScreen(App& app);

}  // namespace tavimor
