// Everything on screen but the list: pattern, title, AKA line, mode label, key bar.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "ui/app.h"

namespace tavimor {

/// Light shade (code page 437) of the background pattern.
inline constexpr unsigned char kPattern = 176;

/// The three bottom lines: the mode label and the questions (row 23 at
/// 80x25), the replies (24), the key bar (25).
inline int questionRow(const Console& console) { return console.height() - 2; }
inline int repliesRow(const Console& console) { return console.height() - 1; }
inline int keyBarRow(const Console& console) { return console.height(); }
/// The column from which text centred on console starts (40 - half at 80).
inline int centredFrom(const Console& console, int length) {
  return console.width() / 2 - length / 2;
}

/// Writes count pattern cells (light blue on light grey) from column x of row y.
void drawPattern(Console& console, int x, int y, int count);
/// Writes text from column x of row y, dropping what falls left of column 1 or
/// right of the last column instead of wrapping.
void drawClipped(Console& console, int x, int y, std::string_view text, int fg, int bg);
/// Tells the console the code page of the language's texts, fills the screen
/// with the pattern, blanks row 25 and draws the key bar, the title and the
/// AreaFix mode label.
void drawScreenFrame(App& app);
/// Redraws row 2 for the current AKA: own address, "Dest. : " and the uplink
/// right-aligned to column 77; blanks the list window when the list is short.
void drawAkaLine(App& app);
/// Redraws the mode label at column 34 of the question row.
void drawModeLabel(App& app);
/// Makes the console as large as the terminal (at least 80x25) and, when that
/// changed its size, draws the whole screen anew for it: frame, AKA line,
/// mode label, replies row; the view keeps its entry under the bar.
void fitConsoleToTerminal(App& app);

}  // namespace tavimor
