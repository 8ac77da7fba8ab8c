// Tests of the page of entries and the cursor bar.
#include "ui/list_view.h"

#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using ListViewTest = UiTest;

TEST_F(ListViewTest, RowsShowMarkNameAndDescriptionInTheirColours) {
  const char* marks[] = {" ", "*", "+", "-", "#", "~", ""};
  for (const char* m : marks) addEntry(m, std::string("NAME_") + m, std::string("Text ") + m);
  clearListWindow(console);
  drawPage(app, 1, 18);
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    EntryView e = session.table.at(i);
    int y = i + 3;
    EXPECT_EQ(console.text(2, 2, y), e.mark.empty() ? " " : e.mark);
    EXPECT_EQ(console.text(3, 78, y), padTo(e.name, 40) + padTo(e.description, 36));
    EXPECT_TRUE(coloured(console, 2, 2, y, kLightCyan, kBlack));
    EXPECT_TRUE(coloured(console, 3, 78, y, e.mark == "*" ? kGreen : kWhite, kBlack));
    EXPECT_TRUE(coloured(console, 79, 79, y, kBlack, kBlack));
  }
}

TEST_F(ListViewTest, CursorBarIsLightRedEvenOnSubscribedEntry) {
  addEntry("*", "SUBSCRIBED", "Some area");
  clearListWindow(console);
  drawPage(app, 1, 18);
  // The bar paints over a row drawPage has already drawn, so the order matters: the page drawn
  // last would turn this name green again.
  drawCursorBar(app, 1, 1);
  EXPECT_EQ(console.text(2, 3, 4), "*S");
  EXPECT_TRUE(coloured(console, 2, 2, 4, kLightCyan, kBlack));
  EXPECT_TRUE(coloured(console, 3, 78, 4, kLightRed, kBlack));
}

TEST_F(ListViewTest, ShortListLeavesRowsAfterItsEndBlank) {
  makeEntries(10);
  clearListWindow(console);
  // Asks for 18 entries; drawPage stops at entryCount, so the last one, entry 10, lands on row 13
  // and the rows below stay as cleared.
  drawPage(app, 1, 18);
  EXPECT_EQ(console.text(3, 9, 13), "AREA010");
  for (int y = 14; y <= 21; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(console.text(2, 79, y), std::string(78, ' '));
    EXPECT_TRUE(coloured(console, 2, 79, y, kBlack, kBlack));
  }
}

TEST_F(ListViewTest, PageStartsAtFirstAndDrawsNothingWhenFirstExceedsLast) {
  makeEntries(40);
  clearListWindow(console);
  // With first 5 and last 4 the loop in drawPage has nothing to run over, not even entry 5.
  drawPage(app, 5, 4);
  EXPECT_EQ(console.text(2, 79, 4), std::string(78, ' '));
  // Entries 23 to 40 are exactly 18, so they fill rows 4 to 21.
  drawPage(app, 23, 40);
  EXPECT_EQ(console.text(3, 9, 4), "AREA023");
  EXPECT_EQ(console.text(3, 9, 21), "AREA040");
  EXPECT_EQ(console.row(22), std::string(80, ' '));  // nothing below the window
}

// Names and descriptions are decoded in the list's code page and laid out in
// cells: a wide character takes two, one that would cross the end of its
// column leaves a blank there, the table keeps the bytes; a control
// character never reaches the screen as itself.
TEST_F(ListViewTest, TextsInTheListsCodePageAreLaidOutInCells) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, two cells
  const std::string wide = "\xE4\xB8\xAD";       // three bytes, two cells
  struct Case {
    const char* name;
    const char* charset;
    std::string areaName, description;
    std::string shown;  // columns 3 to 78, UTF-8
  } cases[] = {
      {"cp866", "CP866", "RU.FIDO", "\x8F\xE0\xA8\xA2\xA5\xE2",
       "RU.FIDO" + std::string(33, ' ') + "Привет" + std::string(30, ' ')},
      {"koi8-r", "KOI8-R", "RU.FIDO", "\xF0\xD2\xC9\xD7\xC5\xD4",
       "RU.FIDO" + std::string(33, ' ') + "Привет" + std::string(30, ' ')},
      {"wide character fits the last two cells", "UTF-8", "A", std::string(34, 'x') + emoji + "z",
       "A" + std::string(39, ' ') + std::string(34, 'x') + emoji},
      {"wide character across the column's end", "UTF-8", "A", std::string(35, 'x') + emoji + "z",
       "A" + std::string(39, ' ') + std::string(35, 'x') + " "},
      {"wide name across the name's end", "UTF-8",
       "B" +
           [&] {
             std::string s;
             for (int i = 0; i < 20; ++i) s += wide;
             return s;
           }(),
       "d",
       "B" +
           [&] {
             std::string s;
             for (int i = 0; i < 19; ++i) s += wide;
             return s;
           }() +
           " d" + std::string(35, ' ')},
      {"control characters", "CP437", "C",
       "a\x1B[2J\x07"
       "b",
       "C" + std::string(39, ' ') +
           "a\xE2\x86\x90[2J\xE2\x80\xA2"
           "b" +
           std::string(29, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.table.clear();
    session.aka().CHARSET = c.charset;
    addEntry(" ", c.areaName, c.description);
    clearListWindow(console);
    drawPage(app, 1, 18);
    EXPECT_EQ(console.textUtf8(3, 78, 4), c.shown);
    EXPECT_EQ(console.text(79, 80, 4), "  ");  // nothing reaches the frame
    EXPECT_EQ(session.table.at(1).description, c.description);
    for (int x = 1; x <= 80; ++x) {
      char32_t ch = console.cell(x, 4).ch;
      EXPECT_FALSE(ch != kRightHalf && (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F))) << x;
    }
  }
}

}  // namespace
}  // namespace tavimor
