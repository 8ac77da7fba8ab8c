// What a terminal is sent for a console character: the character itself where
// the locale's encoding has it, else one of the terminal's line-drawing
// characters (an ACS letter) where one stands in for it, else '?'.
#pragma once

namespace tavimor {

/// True when c is ASCII, or the locale's encoding (LC_CTYPE) has c and shows
/// it in cells cells.
bool localeShows(char32_t c, int cells);
/// The ACS letter of the line-drawing character that stands in for c (a box
/// line by the directions it goes, double lines as single ones, blocks,
/// shades and a few signs); 0 when none does.
char lineDrawingOf(char32_t c);

}  // namespace tavimor
