// The DOS colours on terminals of 16, 8 and no colours.
#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace tavimor {
namespace {

// Checks three steps that build on each other: the support derived from a terminal's colour and
// pair counts, the pairs made for it, and the style a cell gets. The later tests take their
// support from colourSupport instead of writing it out, so they depend on its 16-colour rule too.
// Expected pair numbers follow 1 + fg * 8 + bg, which leaves pair 0 to the terminal.
TEST(TerminalColours, WhatATerminalOffers) {
  EXPECT_EQ(colourSupport(false, 256, 256).colours, false);
  EXPECT_EQ(colourSupport(true, 256, 256).sixteen, true);
  // The highest pair is 1 + 15 * 8 + 7 = 128 and numbering starts at 0, so at least 129 pairs must
  // exist.
  EXPECT_EQ(colourSupport(true, 256, 128).sixteen, false) << "pair 128 is needed";
  EXPECT_EQ(colourSupport(true, 8, 64).sixteen, false);
  EXPECT_EQ(colourSupport(true, 8, 64).pairs, 64);
}

TEST(TerminalColours, DosColoursAsAnsiColours) {
  EXPECT_EQ(ansiColour(kBlack), 0);
  EXPECT_EQ(ansiColour(kBlue), 4);
  EXPECT_EQ(ansiColour(kCyan), 6);
  EXPECT_EQ(ansiColour(kRed), 1);
  EXPECT_EQ(ansiColour(kBrown), 3);
  EXPECT_EQ(ansiColour(kLightGrey), 7);
  EXPECT_EQ(ansiColour(kDarkGrey), 8);
  // The low three bits are mapped and the bright bit is kept: light blue 9 becomes 4 + 8 = 12.
  EXPECT_EQ(ansiColour(kLightBlue), 12);
  EXPECT_EQ(ansiColour(kYellow), 11);
  EXPECT_EQ(ansiColour(kWhite), 15);
}

TEST(TerminalColours, ThePairsMadeAreThoseTheTerminalHas) {
  std::vector<ColourPair> sixteen = colourPairs(colourSupport(true, 256, 256));
  ASSERT_EQ(sixteen.size(), 128u);
  EXPECT_EQ(sixteen[0], (ColourPair{1, 0, 0}));
  // Entries run by foreground, then background, so index 12 is DOS foreground 1 on background 4,
  // which map to ANSI 4 and 1.
  EXPECT_EQ(sixteen[12], (ColourPair{13, 4, 1})) << "blue on red";
  EXPECT_EQ(sixteen.back(), (ColourPair{128, 15, 7}));
  std::vector<ColourPair> eight = colourPairs(colourSupport(true, 8, 64));
  // Grey on grey would be pair 1 + 7 * 8 + 7 = 64, but 64 pairs are numbered 0 to 63.
  ASSERT_EQ(eight.size(), 63u) << "grey on grey has no pair left";
  EXPECT_EQ(eight.back(), (ColourPair{63, 7, 3}));
  EXPECT_TRUE(colourPairs(colourSupport(false, 0, 0)).empty());
}

// With 8 foregrounds, yellow 14 shares pair 1 + 6 * 8 + 1 = 50 with brown 6, and bold tells them
// apart. On grey, foregrounds 7 and 15 both reach the missing pair 64 and fall back to pair 8 with
// the invisible mark.
TEST(TerminalColours, HowACellIsDrawn) {
  const ColourSupport none = colourSupport(false, 0, 0), eight = colourSupport(true, 8, 64),
                      sixteen = colourSupport(true, 256, 256);
  struct Case {
    const char* name;
    int fg, bg;
    ColourSupport support;
    CellStyle style;
  } cases[] = {
      {"no colours: plain", kLightGrey, kBlack, none, {0, false, false, false}},
      {"sixteen: the pair of both", kYellow, kBlue, sixteen, {1 + 14 * 8 + 1, false, false, false}},
      {"eight: bright as bold", kYellow, kBlue, eight, {1 + 6 * 8 + 1, true, false, false}},
      {"eight: grey on grey invisible", kLightGrey, kLightGrey, eight, {1 + 7, false, false, true}},
      {"eight: white on grey invisible", kWhite, kLightGrey, eight, {1 + 7, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellStyle(c.fg, c.bg, c.support), c.style);
  }
}

// Without colours, each thing the screen sets apart by its colours stays
// apart from what is around it: the bar from the list and from a window, a
// marked area from the others, a key name from its text.
TEST(TerminalColours, WithoutColoursReverseVideoAndBoldSetApartWhatColoursDo) {
  const ColourSupport none = colourSupport(false, 0, 0);
  struct Case {
    const char* name;
    int fg, bg;
    bool bold, reverse;
  } cases[] = {
      {"an area", kWhite, kBlack, false, false},
      {"a subscribed area", kGreen, kBlack, true, false},
      {"a mark", kLightCyan, kBlack, true, false},
      {"the cursor bar, the text searched for", kLightRed, kBlack, false, true},
      {"the frame's pattern", kLightBlue, kLightGrey, false, true},
      {"a status line, a question", kBlack, kLightGrey, false, true},
      {"a key name on the key bar", kRed, kLightGrey, true, true},
      {"a damaged netmail base", kWhite, kRed, true, true},
      {"a window's text", kYellow, kBlue, false, false},
      {"a window's title, a help key", kWhite, kBlue, true, false},
      {"the screen cleared", kLightGrey, kBlack, false, false},
  };
  // Comparing whole styles also checks that neither a colour pair nor the invisible mark is set
  // without colours.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellStyle style = cellStyle(c.fg, c.bg, none);
    EXPECT_EQ(style, (CellStyle{0, c.bold, c.reverse, false}));
  }
}

}  // namespace
}  // namespace tavimor
