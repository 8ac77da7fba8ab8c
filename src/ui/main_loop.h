// The main loop: draw the page, read a key, act on it by the key table.
#pragma once

#include <vector>

#include "ui/app.h"
#include "ui/texts.h"

namespace tavimor {

/// Draws the AKA line and the empty list window, then handles keys until ESC
/// without pending changes or an agreed discard.
void runMainLoop(App& app);
/// Says on row 23, until a key is pressed, that a change a run stopped was
/// finished (or put back), when one was since the last key.
void sayStoppedChange(App& app);
/// Acts on one key code as the main loop does; false when the loop must end
/// at once (ESC without pending changes).
bool dispatchKey(App& app, int code);
/// The help lines of the key table's keys in t's texts, in the table's order.
std::vector<HelpLine> helpLines(const ScreenTexts& t);
/// The key bar's items of the key table's keys in t's texts, in the table's order.
std::vector<BarItem> barItems(const ScreenTexts& t);

}  // namespace tavimor
