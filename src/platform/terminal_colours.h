// The console's DOS colours on a terminal: ANSI colour pairs where it has
// them (16 foregrounds, or 8 with bold for the bright ones), reverse video
// and bold where it has none.
#pragma once

#include <vector>

namespace tavimor {

/// What a terminal offers for colours.
struct ColourSupport {
  bool colours = false;  // colour pairs can be used
  bool sixteen = false;  // 16 foreground colours without bold
  int pairs = 0;         // the number of colour pairs (pair 0 is the terminal's own)
};

/// A colour pair to make: its number and ANSI colours.
struct ColourPair {
  short number;
  short fg;
  short bg;
  bool operator==(const ColourPair&) const = default;
};

/// How a cell is drawn: its colour pair and attributes.
struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
  bool invisible = false;  // no pair left for its colours: drawn as a blank on its background
  bool operator==(const CellStyle&) const = default;
};

/// The support of a terminal that has colours (or not), with colourCount
/// colours and pairs colour pairs.
ColourSupport colourSupport(bool colours, int colourCount, int pairs);
/// The ANSI colour of DOS colour 0..15 (8..15: the bright ANSI colours 8..15).
short ansiColour(int dosColour);
/// The colour pairs the console's colours need, each that the terminal has.
std::vector<ColourPair> colourPairs(const ColourSupport& support);
/// How a cell of DOS foreground fg (0..15) and background bg (0..7) is drawn;
/// without colours: light red on black and any background but black and
/// blue reversed, other colours than white and grey on black and white on
/// blue bold, red and white on a reversed background bold.
CellStyle cellStyle(int fg, int bg, const ColourSupport& support);

}  // namespace tavimor
