// The list window (columns 2 to 79, rows 4 to 21 at 80x25; on a larger
// console every row between the AKA line and the three bottom lines, and the
// description as wide as the columns allow, from 100 columns on beside the
// traffic): a page of entries, the cursor bar.
#pragma once

#include "platform/console.h"
#include "ui/app.h"

namespace tavimor {

inline constexpr int kPageRows = 18;  // rows of the list window at 80x25

/// The rows of the list window on console.
inline int pageRows(const Console& console) { return console.height() - 7; }

/// Blanks the list window, black on black.
void clearListWindow(Console& console);
/// Draws entries first..last (those that exist) from the window's first row:
/// mark light cyan, name and description in the entry's colour (entryColour:
/// green for '*', brown for a silent area, white otherwise), the traffic
/// where it is shown.
void drawPage(App& app, int first, int last);
/// Redraws entry index on window row row: mark light cyan, the rest light red.
void drawCursorBar(App& app, int row, int index);
/// Draws the view's page and its cursor bar.
void drawList(App& app);
/// Puts the view on the first page with the bar on entry 1.
void resetView(App& app);

}  // namespace tavimor
