// Tests of the key reading: the key put back, Ctrl+Z, a new terminal size,
// the summary on row 24 and the first table read whole before the first key.
#include "ui/key_reading.h"

#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using KeyReadingTest = UiTest;

TEST_F(KeyReadingTest, ThePutBackKeyComesFirstAndCtrlZSuspendsWhereverItComesFrom) {
  struct Case {
    const char* name;
    std::optional<int> back;
    const char* keys;
    int want;
    int suspends;
  } cases[] = {
      {"a key put back", 'x', "", 'x', 0},
      {"typed", std::nullopt, "y", 'y', 0},
      {"Ctrl+Z typed", std::nullopt, "<ctrl-z>y", 'y', 1},
      {"Ctrl+Z put back", kKeyCtrlZ, "<ctrl-z>y", 'y', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.suspends = 0;
    app.keyBack = c.back;
    keyboard.type(c.keys);
    EXPECT_EQ(awaitKey(app), c.want);
    EXPECT_EQ(terminal.suspends, c.suspends);
    EXPECT_TRUE(keyboard.empty());
  }
}

// A new size is the main loop's to lay out; a question or a window goes on
// waiting for a key.
TEST_F(KeyReadingTest, ANewTerminalSizeIsAKeyOfTheMainLoopOnly) {
  app.keyBack = kKeyResized;
  keyboard.type("y");
  EXPECT_EQ(awaitKey(app), 'y');
  app.keyBack = kKeyResized;
  EXPECT_EQ(awaitKey(app, Resizes::Read), kKeyResized);
  for (int key : {kKeyResized, static_cast<int>(kKeyCtrlZ)}) {
    app.keyBack = key;
    EXPECT_EQ(readKey(app), key) << "readKey gives a key as it comes";
  }
  EXPECT_EQ(terminal.suspends, 0);
}

TEST_F(KeyReadingTest, TheSummaryOfARequestStaysUntilTheKeyAfterIt) {
  makeEntries(5);
  console.writeAt(2, 24, "Written", kBlack, kLightGrey);
  app.summaryShown = true;
  app.keyBack = kKeyResized;
  keyboard.onWait = [&] { EXPECT_EQ(console.text(2, 8, 24), "Written"); };
  keyboard.type("y");
  awaitKey(app);
  EXPECT_FALSE(app.summaryShown);
  EXPECT_EQ(console.text(2, 8, 24), pattern(7)) << "the replies line, none waiting";
}

// The screen shows the first page of a long list; the first key is read
// once the session has the whole table.
TEST_F(KeyReadingTest, TheFirstKeyWaitsForTheWholeTable) {
  std::string list;
  for (int i = 1; i <= 40; ++i) list += " " + areaName(i) + "  Area " + std::to_string(i) + "\r\n";
  fs.write("AREAS.LST", list);
  session.aka().AREAFIXLIST = "AREAS.LST";
  loadFirstTable(app);
  ASSERT_TRUE(app.pendingTable);
  keyboard.onWait = [&] {
    EXPECT_EQ(terminal.presents, 1);
    EXPECT_FALSE(app.pendingTable);
    EXPECT_EQ(indexOf("AREA040"), session.table.entryCount());
  };
  keyboard.type("y");
  EXPECT_EQ(awaitKey(app), 'y');
}

}  // namespace
}  // namespace tavimor
