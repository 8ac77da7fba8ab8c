// The framed window over the list (columns 5 to 76, rows 6 to 20, a double
// line in yellow on blue) that the help, the replies and the outcome of a
// request use, and a scrolling list of text lines inside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app.h"

namespace tavimor {

inline constexpr int kWindowTop = 6, kWindowBottom = 20;
inline constexpr int kWindowTextLeft = 8, kWindowTextWidth = 66;  // columns 8 to 73
inline constexpr int kWindowListTop = 8, kWindowListRows = 10;    // rows 8 to 17

/// Clears the window and draws its frame, with title centred in the top line
/// ("" for none).
void openWindow(Console& console, std::string_view title);

/// A key the window does not know, with the chosen line's index; true when
/// it opened something over the window, which is then drawn again.
using WindowKey = std::function<bool(int key, int chosen)>;

/// The lines of a window: decoded text, the program's own made so by ownText.
using WindowLines = std::vector<std::u32string>;

/// Shows lines in the window from row 8 on, ten at a time (each cut to the
/// window's 66 cells), with hint on row 19. Up, Down, PgUp, PgDn, Home and End move (a bar marks
/// the chosen line when choosing); Enter returns the chosen line's index (0 when not choosing), ESC
/// returns -1; any other key goes to other.
int runListWindow(App& app, std::string_view title, const WindowLines& lines, std::string_view hint,
                  bool choosing, const WindowKey& other = {});

/// line as window lines: a line wider than the window goes on over as many
/// lines as it takes, cut at the width (before a wide character that would
/// cross it); appended to lines.
void appendFolded(WindowLines& lines, std::u32string_view line);

/// After a window: the list window is cleared when the page does not cover it.
void closeWindow(App& app);

}  // namespace tavimor
