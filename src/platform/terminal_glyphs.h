// What a terminal is sent for a console character: the character itself where
// the locale's encoding has it, else one of the terminal's line-drawing
// characters (an ACS letter) where one stands in for it, else '?'; and the
// characters the locale's single-byte encoding gives the bytes it types.
#pragma once

#include <array>
#include <optional>

namespace tavimor {

/// True when c is ASCII, or the locale's encoding (LC_CTYPE) has c and shows
/// it in cells cells.
bool localeShows(char32_t c, int cells);
/// The ACS letter of the line-drawing character that stands in for c (a box
/// line by the directions it goes, double lines as single ones, blocks,
/// shades and a few signs); 0 when none does.
char lineDrawingOf(char32_t c);
/// The characters of bytes 128..255 (0: none) when the locale's encoding
/// (LC_CTYPE) is a single-byte one with characters there (KOI8-R,
/// ISO-8859-5, ...); nothing for UTF-8 and for ASCII alone, where a
/// terminal that sends more sends UTF-8.
std::optional<std::array<char32_t, 128>> localeHighBytes();

}  // namespace tavimor
