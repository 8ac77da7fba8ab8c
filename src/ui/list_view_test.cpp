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
    const Entry& e = session.table.at(i);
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
  drawCursorBar(app, 1, 1);
  EXPECT_EQ(console.text(2, 3, 4), "*S");
  EXPECT_TRUE(coloured(console, 2, 2, 4, kLightCyan, kBlack));
  EXPECT_TRUE(coloured(console, 3, 78, 4, kLightRed, kBlack));
}

TEST_F(ListViewTest, ShortListLeavesRowsAfterItsEndBlank) {
  makeEntries(10);
  clearListWindow(console);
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
  drawPage(app, 5, 4);
  EXPECT_EQ(console.text(2, 79, 4), std::string(78, ' '));
  drawPage(app, 23, 40);
  EXPECT_EQ(console.text(3, 9, 4), "AREA023");
  EXPECT_EQ(console.text(3, 9, 21), "AREA040");
  EXPECT_EQ(console.row(22), std::string(80, ' '));  // nothing below the window
}

}  // namespace
}  // namespace tavimor
