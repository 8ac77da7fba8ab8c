// DOS colours as colour pairs and attributes.
#include "platform/terminal_colours.h"

#include <array>

namespace tavimor {

namespace {

// DOS colour 0..7 to the ANSI colour of the same name.
constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int pairOf(int fg, int bg) { return 1 + fg * 8 + bg; }

}  // namespace

ColourSupport colourSupport(bool colours, int colourCount, int pairs) {
  if (!colours) return ColourSupport{};
  return ColourSupport{true, colourCount >= 16 && pairs > 128, pairs};
}

short ansiColour(int dosColour) {
  return static_cast<short>(kAnsi[dosColour & 7] + (dosColour & 8));
}

std::vector<ColourPair> colourPairs(const ColourSupport& support) {
  std::vector<ColourPair> pairs;
  if (!support.colours) return pairs;
  int foregrounds = support.sixteen ? 16 : 8;
  for (int fg = 0; fg < foregrounds; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      int pair = pairOf(fg, bg);
      if (pair >= support.pairs) continue;
      pairs.push_back({static_cast<short>(pair), ansiColour(fg), ansiColour(bg)});
    }
  }
  return pairs;
}

CellStyle cellStyle(int fg, int bg, const ColourSupport& support) {
  CellStyle style;
  if (!support.colours) {
    style.bold = fg >= 8;
    style.reverse = bg != 0;
  } else if (support.sixteen) {
    style.pair = static_cast<short>(pairOf(fg, bg));
  } else {
    int pair = pairOf(fg & 7, bg);
    style.bold = fg >= 8;
    if (pair >= support.pairs) {  // no pair left: the text is invisible anyway
      pair = 1 + bg;
      style.invisible = true;
    }
    style.pair = static_cast<short>(pair);
  }
  return style;
}

}  // namespace tavimor
