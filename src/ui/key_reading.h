// Reading the sysop's keys: a key as it comes, and the steps the screen takes
// around every key it waits for.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Whether a new terminal size (kKeyResized) is handed on: the main loop lays
/// the screen out anew for it; elsewhere the screen stays as it is until the
/// main loop has it again.
enum class Resizes { Read, Skipped };

/// The next key: the key put back (App::keyBack), else the keyboard's next,
/// every key in the order it was pressed.
int readKey(App& app);
/// The key the screen waits for, in order: the console shown on the terminal,
/// the pending table given to the session whole (takePendingTable), a key read
/// (readKey), row 24's summary of a request giving way to the replies line;
/// Ctrl+Z is never returned: it suspends the program, which then reads on.
int awaitKey(App& app, Resizes resizes = Resizes::Skipped);
/// The main loop's key: the console shown and the pending table taken whole,
/// then while no key waits the areas' traffic read into the page shown
/// (fillInTraffic), then awaitKey handing new terminal sizes on.
int awaitListKey(App& app);

}  // namespace tavimor
