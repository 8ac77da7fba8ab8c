// Everything on screen but the list: pattern, title, AKA line, mode label, key bar.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "ui/app.h"

namespace tavimor {

/// Light shade (code page 437) of the background pattern.
inline constexpr unsigned char kPattern = 176;

/// Writes count pattern cells (light blue on light grey) from column x of row y.
void drawPattern(Console& console, int x, int y, int count);
/// Writes text from column x of row y, dropping what falls left of column 1 or
/// right of column 80 instead of wrapping.
void drawClipped(Console& console, int x, int y, std::string_view text, int fg, int bg);
/// Fills the screen with the pattern, blanks row 25 and draws the key bar, the
/// title and the AreaFix mode label.
void drawScreenFrame(App& app);
/// Redraws row 2 for the current AKA: own address, "Dest. : " and the uplink
/// right-aligned to column 77; blanks the list window when the list is short.
void drawAkaLine(App& app);
/// Redraws the mode label at column 34 of row 23.
void drawModeLabel(App& app);

}  // namespace tavimor
