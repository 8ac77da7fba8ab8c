// DOS colours as colour pairs and attributes.
#include "platform/terminal_colours.h"

#include <array>

#include "platform/console.h"

namespace tavimor {

namespace {

// DOS colour 0..7 to the ANSI colour of the same name.
constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int pairOf(int fg, int bg) { return 1 + fg * 8 + bg; }

// Without colours, what stands out by its colour stands out by reverse video
// or bold, as the screen uses its colours: light red on black (the cursor
// bar, the text being searched for) and the grey and red lines (status
// lines, key bar, notices) in reverse video; coloured text on black (marked
// areas, the marks) and white on a colour (titles, key names) in bold. The
// list's white and grey text and the blue windows, which their frame sets
// apart, stay plain, so that a bar in a window stands out too.
CellStyle monoStyle(int fg, int bg) {
  CellStyle style;
  if (bg == kBlack) {
    style.reverse = fg == kLightRed;
    style.bold = !style.reverse && fg != kWhite && fg != kLightGrey && fg != kBlack;
  } else if (bg == kBlue) {
    style.bold = fg == kWhite;
  } else {
    style.reverse = true;
    style.bold = fg == kRed || fg == kWhite;
  }
  return style;
}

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
  if (!support.colours) return monoStyle(fg, bg);
  CellStyle style;
  if (support.sixteen) {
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
