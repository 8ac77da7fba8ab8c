// Tests of the frame, the AKA line and the mode label on the console model.
#include "ui/screen_frame.h"

#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using FrameTest = UiTest;

TEST_F(FrameTest, FrameShowsPatternTitleModeLabelAndKeyBar) {
  drawScreenFrame(app);
  const std::string title = "Tavimor 1.3\xE1 by Quillborne";
  // The title has 26 characters and starts in column 24, leaving 23 pattern cells before it and 31
  // after it.
  EXPECT_EQ(console.row(1), pattern(23) + title + pattern(31));
  EXPECT_TRUE(coloured(console, 24, 49, 1, kBlack, kLightGrey));
  // Filling the last cell scrolls the screen by one line, yet rows 2 to 24 must still be full of
  // pattern. Row 24 is bare here because the frame does not draw the replies line.
  for (int y = 2; y <= 24; ++y) {
    if (y == 23) continue;
    SCOPED_TRACE(y);
    EXPECT_EQ(console.row(y), pattern(80));
    EXPECT_TRUE(coloured(console, 1, 80, y, kLightBlue, kLightGrey));
  }
  EXPECT_EQ(console.row(23), pattern(33) + "AreaFix Mode" + pattern(35));
  EXPECT_TRUE(coloured(console, 34, 45, 23, kBlack, kLightGrey));

  EXPECT_EQ(console.row(25),
            " F1 Hilfe  EINF/+ Area bestellen  DEL/- Area abbestellen  F10 Confirm  ESC Quit ");
  struct Span {
    int x1, x2, fg;
  };
  // The light blue spans at columns 1, 4 and 80 are cells the key bar does not write: they keep
  // the colours the frame was filled with.
  const Span spans[] = {{1, 1, kLightBlue},  {2, 3, kRed},     {4, 4, kLightBlue}, {5, 9, kBlack},
                        {12, 15, kRed},      {16, 16, kBlack}, {17, 17, kRed},     {19, 32, kBlack},
                        {35, 37, kRed},      {38, 38, kBlack}, {39, 39, kRed},     {41, 56, kBlack},
                        {59, 61, kRed},      {63, 69, kBlack}, {72, 74, kRed},     {76, 79, kBlack},
                        {80, 80, kLightBlue}};
  for (const Span& s : spans) {
    SCOPED_TRACE(s.x1);
    EXPECT_TRUE(coloured(console, s.x1, s.x2, 25, s.fg, kLightGrey));
  }
}

TEST_F(FrameTest, AkaLinePlacesOwnAddressAndDestinationRightAligned) {
  struct Case {
    const char* name;
    std::string orig, destAddr, shown;
  };
  const Case cases[] = {
      {"point cut before its dot", "2:240/5832.7", "", "2:240/5832"},
      {"own address without point", "2:240/5832", "", "2:240/5832"},
      {"DESTADDR as it stands", "2:240/5832.7", "2:240/1", "2:240/1"},
      {"DESTADDR with point kept", "2:240/5832", "2:240/1.5", "2:240/1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame is drawn anew for each case because drawAkaLine refills only columns 9 to 28 and
    // 40 to 78; text in between would survive from the case before.
    drawScreenFrame(app);
    session.aka().ORIGADDR = c.orig;
    session.aka().DESTADDR = c.destAddr;
    drawAkaLine(app);
    // At 80 columns the label starts at 70 minus the length of the address: "2:240/1" has 7
    // characters, so the label takes columns 63 to 70 and the address 71 to 77.
    int start = 70 - static_cast<int>(c.shown.size());
    std::string want = pattern(2) + "AKA : " + c.orig + pattern(80 - 8 - int(c.orig.size()));
    want.replace(start - 1, 8 + c.shown.size(), "Dest. : " + c.shown);
    EXPECT_EQ(console.row(2), want);
    EXPECT_TRUE(coloured(console, 3, 8, 2, kBlack, kLightGrey));
    EXPECT_TRUE(coloured(console, 9, 8 + int(c.orig.size()), 2, kRed, kLightGrey));
    EXPECT_TRUE(coloured(console, start, start + 7, 2, kBlack, kLightGrey));
    EXPECT_TRUE(coloured(console, start + 8, 77, 2, kRed, kLightGrey));
    EXPECT_TRUE(coloured(console, 78, 80, 2, kLightBlue, kLightGrey));
  }
}

TEST_F(FrameTest, TenCharacterDestinationTakesColumns60To77) {
  drawScreenFrame(app);
  session.aka().ORIGADDR = "2:240/5832.7";
  drawAkaLine(app);
  EXPECT_EQ(console.text(60, 67, 2), "Dest. : ");
  EXPECT_EQ(console.text(68, 77, 2), "2:240/5832");
}

TEST_F(FrameTest, OverlongDestinationIsCutToEndAtColumn77AndStaysOnRow2) {
  // At 69 the label starts exactly in column 1 and is whole; at 70 it starts in column 0 and loses
  // its "D". At 100 the label is gone and the first 23 characters of the address are dropped,
  // which leaves 77.
  for (int length : {69, 70, 75, 100}) {
    SCOPED_TRACE(length);
    drawScreenFrame(app);
    std::string dest(static_cast<std::size_t>(length), 'X');
    dest[0] = 'A';
    session.aka().DESTADDR = dest;
    drawAkaLine(app);
    int shown = std::min(length, 77);
    EXPECT_EQ(console.text(78 - shown, 77, 2), dest.substr(dest.size() - shown));
    if (length == 69) {
      EXPECT_EQ(console.text(1, 8, 2), "Dest. : ");
    }
    if (length == 70) {
      EXPECT_EQ(console.text(1, 7, 2), "est. : ");
    }
    // The end of the address is fixed, so these three cells stay background whatever its length.
    EXPECT_EQ(console.text(78, 80, 2), pattern(3));
    EXPECT_EQ(console.row(1).substr(0, 23), pattern(23));
    EXPECT_EQ(console.row(3), pattern(80));
  }
}

TEST_F(FrameTest, OwnAddressBeyondColumn28IsNotErasedAndNeverWraps) {
  drawScreenFrame(app);
  session.aka().ORIGADDR = "2:240/5832.7@FIDONET.ORG";  // 24 characters: columns 9 to 32
  drawAkaLine(app);
  session.aka().ORIGADDR = "2:240/1";
  drawAkaLine(app);
  // Only 20 cells are refilled before the new address is written: 7 characters and 13 pattern
  // cells. Columns 29 to 32 keep the last four characters of the longer address.
  EXPECT_EQ(console.text(9, 32, 2), "2:240/1" + pattern(13) + ".ORG");

  session.aka().ORIGADDR = std::string(100, '9');
  drawAkaLine(app);
  // drawClipped cuts the 100 characters at the last column, so none of them wraps onto row 3.
  EXPECT_EQ(console.row(3), pattern(80));
}

TEST_F(FrameTest, AkaLineBlanksListWindowOnlyForShortLists) {
  // The list window has 18 rows, 4 to 21, so 17 entries are the longest list that counts as short
  // and 18 the shortest that does not.
  for (int n : {17, 18}) {
    SCOPED_TRACE(n);
    drawScreenFrame(app);
    makeEntries(n);
    drawAkaLine(app);
    bool blanked = n < 18;
    EXPECT_EQ(console.text(2, 79, 4) == std::string(78, ' '), blanked);
    EXPECT_EQ(coloured(console, 2, 79, 21, kBlack, kBlack), blanked);
    // Clearing reaches columns 2 to 79 only; the pattern at both edges has to survive it.
    EXPECT_EQ(console.text(1, 1, 4), pattern(1));
    EXPECT_EQ(console.text(80, 80, 21), pattern(1));
  }
}

TEST_F(FrameTest, ModeLabelRefillsItsFifteenColumns) {
  drawScreenFrame(app);
  session.fileScanMode = true;
  drawModeLabel(app);
  // The label field is columns 34 to 48. "FileScan Mode" has 13 characters and "AreaFix Mode" 12,
  // so without the refill the last letter of the longer label would stay in column 46 after
  // switching back.
  EXPECT_EQ(console.text(34, 48, 23), "FileScan Mode" + pattern(2));
  session.fileScanMode = false;
  drawModeLabel(app);
  EXPECT_EQ(console.text(34, 48, 23), "AreaFix Mode" + pattern(3));
  EXPECT_TRUE(coloured(console, 34, 45, 23, kBlack, kLightGrey));
  EXPECT_TRUE(coloured(console, 46, 48, 23, kLightBlue, kLightGrey));
}

}  // namespace
}  // namespace tavimor
