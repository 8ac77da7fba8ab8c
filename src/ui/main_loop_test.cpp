// Tests of the main loop's key table: movement, paging, marks and undo.
#include "ui/main_loop.h"

#include <tuple>

#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using MainLoopTest = UiTest;

// Packs the four view fields in the order top, bottom, bar row, current entry, so one comparison
// checks them together; the tuples the tests compare with must keep that order.
auto viewOf(const View& v) {
  return std::make_tuple(v.topIndex, v.bottomIndex, v.cursorRow, v.currentIndex);
}

TEST_F(MainLoopTest, MovementAndPagingFollowTheKeyTable) {
  struct Case {
    const char* name;
    int entries;
    std::string keys;
    int top, bottom, row, current;
  };
  std::string down17, up17;
  // At 80x25 the list shows 18 entries, so 17 steps take the bar from row 1 to row 18 without
  // scrolling; one more Down is the first that moves the page.
  for (int i = 0; i < 17; ++i) {
    down17 += "<down>";
    up17 += "<up>";
  }
  // Paging moves by 17 and keeps one entry in view: Down puts the bar on row 2, then PgDn goes
  // from 1-18 to 18-35 with the bar still on row 2, on entry 19. A move that would not leave a
  // whole page is refused: from top 18 the next page would end at 52 of 40, and from top 6 PgUp
  // would start at -11.
  const Case cases[] = {
      {"PgDn keeps the bar row", 40, "<down><pgdn>", 18, 35, 2, 19},
      {"second PgDn refused", 40, "<pgdn><pgdn>", 18, 35, 1, 18},
      {"End after PgDn", 40, "<pgdn><pgdn><end>", 23, 40, 18, 40},
      {"End on 12", 12, "<end>", 1, 12, 12, 12},
      {"End on 18", 18, "<end>", 1, 18, 18, 18},
      {"End on 19", 19, "<end>", 2, 19, 18, 19},
      {"PgUp refused at top 6", 40, down17 + "<down><down><down><down><down><pgup>", 6, 23, 18, 23},
      {"PgUp from top 18", 40, "<pgdn><pgup>", 1, 18, 1, 1},
      {"Down on row 18 scrolls", 40, down17 + "<down>", 2, 19, 18, 19},
      {"Up on row 1 scrolls back", 22, "<end>" + up17 + "<up>", 4, 21, 1, 4},
      {"Down on last entry", 3, "<end><down>", 1, 3, 3, 3},
      {"Up on first entry", 40, "<up>", 1, 18, 1, 1},
      {"Home", 40, "<pgdn><down><home>", 1, 18, 1, 1},
      {"letters of scan codes move nothing", 40, "<down><down>HQIOGKMvä", 1, 18, 3, 3},
      {"Ctrl+PgDn", 19, "<ctrl-pgdn>", 2, 19, 18, 19},
      {"Ctrl+PgUp from the end", 40, "<ctrl-pgdn><ctrl-pgup>", 1, 18, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeEntries(c.entries);
    // The view outlives the case, so it goes back to its defaults before the next keys are counted
    // from entry 1.
    app.view = View{};
    EXPECT_FALSE(runKeys(c.keys));
    EXPECT_EQ(viewOf(app.view), std::make_tuple(c.top, c.bottom, c.row, c.current));
  }
}

TEST_F(MainLoopTest, PageAndBarAreRedrawnAfterEachKey) {
  makeEntries(40);
  runKeys("<down><pgdn>");
  // List row n is drawn on screen row n + 3: entry 18 is on row 4, the bar's entry 19 on row 5 and
  // the last entry, 35, on row 21.
  EXPECT_EQ(console.text(3, 9, 4), "AREA018");
  EXPECT_EQ(console.text(3, 9, 5), "AREA019");
  EXPECT_EQ(console.text(3, 9, 21), "AREA035");
  EXPECT_TRUE(coloured(console, 3, 78, 5, kLightRed, kBlack));
  EXPECT_TRUE(coloured(console, 3, 78, 4, kWhite, kBlack));
  EXPECT_GE(terminal.presents, 3);  // shown before every key is read
}

TEST_F(MainLoopTest, MarkingKeysAndUndo) {
  struct Case {
    const char* name;
    std::string mark, keys, want;
    bool pending;
  };
  // Space goes back to the mark the entry had when it was read, not to the one before the last
  // key: on a blank entry Ins, Del, Space ends blank. The pending flag stays set even when the old
  // mark is back, while Space alone never sets it.
  const Case cases[] = {
      {"Del then Space on subscribed", "*", "<del> ", "*", true},
      {"Del twice then Space", " ", "<del><del> ", " ", true},
      {"Ins then Space", " ", "<ins> ", " ", true},
      {"Ins, Del, Space: the mark as read", " ", "<ins><del> ", " ", true},
      {"Ins then Space on subscribed", "*", "<ins> ", "*", true},
      {"Del, Ins, Space on hash", "#", "-+ ", "#", true},
      {"Space on subscribed", "*", " ", "*", false},
      {"Space on hash", "#", " ", "#", false},
      {"Space on tilde", "~", " ", "~", false},
      {"Del then Space on hash", "#", "-  ", "#", true},
      {"Ins on subscribed", "*", "+", "+", true},
      {"R and S are letters, not Ins and Del", " ", "R", " ", false},
      {"F and A do nothing", " ", "FA", " ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.table.clear();
    addEntry(c.mark, "AREA", "");
    // The undo marks and the pending flag live in LoopState; without a new one, entry 1 would be
    // undone to the mark of an earlier case.
    app.loop = LoopState{};
    runKeys(c.keys);
    EXPECT_EQ(session.table.at(1).mark, c.want);
    EXPECT_EQ(app.loop.changesPending, c.pending);
  }
}

TEST_F(MainLoopTest, EveryEntryHasAnUndoSlot) {
  makeEntries(1500);
  // A mark other than blank shows that Space really restored the stored one.
  session.table.setMark(1500, '#');
  runKeys("<end><del><ins> ");
  EXPECT_EQ(session.table.at(1500).mark, "#");
  EXPECT_EQ(app.loop.undoMark(1500), '#');
  // An entry no key has marked and an index beyond the table both give kNoUndoMark, so callers may
  // ask for either.
  EXPECT_EQ(app.loop.undoMark(1499), LoopState::kNoUndoMark);
  EXPECT_EQ(app.loop.undoMark(5000), LoopState::kNoUndoMark);
}

TEST_F(MainLoopTest, EscWithoutChangesLeavesAtOnceAndF10DoesNothing) {
  makeEntries(5);
  keyboard.onWait = [&] { EXPECT_EQ(console.text(28, 52, 23), std::string(25, ' ')); };
  EXPECT_TRUE(runKeys("<f10>D<esc>"));
  // The loop can end in two ways: ESC without changes ends it directly, and only an agreed discard
  // sets quitRequested.
  EXPECT_FALSE(app.loop.quitRequested);
}

TEST_F(MainLoopTest, KeysWaitingTogetherAllAct) {
  makeEntries(5);
  keyboard.typeAhead("+<down><down>-<down>");
  runKeys("");
  // Marking does not move the bar: two Downs lead from entry 1 to 3, and the last one to 4.
  EXPECT_EQ(session.table.at(1).mark, "+");
  EXPECT_EQ(session.table.at(3).mark, "-");
  EXPECT_EQ(app.view.currentIndex, 4);
}

// Ctrl+Z suspends the program wherever it reads a key (the main loop, a
// question, the search field); the key after it acts as it would have.
TEST_F(MainLoopTest, CtrlZSuspendsAndTheNextKeyActs) {
  makeEntries(40);
  EXPECT_FALSE(runKeys("<ctrl-z><down>+<esc><ctrl-z>N"));
  EXPECT_EQ(terminal.suspends, 2);
  EXPECT_EQ(app.view.currentIndex, 2);
  EXPECT_EQ(session.table.at(2).mark, "+");
  EXPECT_FALSE(app.loop.quitRequested) << "N answered the question asked before the stop";
}

// On a terminal larger than 80x25 the page is as long as the rows allow (36
// on 132x43) and paging keeps one entry in view; back at 80x25 the entry
// under the bar stays under it.
TEST_F(MainLoopTest, PagesAreAsLongAsTheTerminalAllows) {
  makeEntries(100);
  terminal.terminalSize = {132, 43};
  EXPECT_FALSE(runKeys("<pgdn>"));
  EXPECT_EQ(console.width(), 132);
  EXPECT_EQ(console.height(), 43);
  // The 18 rows beyond 25 all go to the list, 18 + 18 = 36, so PgDn moves by 35, from top 1 to top
  // 36.
  EXPECT_EQ(viewOf(app.view), std::make_tuple(36, 71, 1, 36));
  EXPECT_EQ(console.text(3, 9, 4), "AREA036");
  EXPECT_EQ(console.text(43, 55, 4), "Description 3");
  EXPECT_EQ(console.text(2, 3, 43), "F1");
  EXPECT_FALSE(runKeys("<end>"));
  EXPECT_EQ(viewOf(app.view), std::make_tuple(65, 100, 36, 100));
  terminal.terminalSize = {80, 25};
  EXPECT_FALSE(runKeys("x"));
  EXPECT_EQ(console.width(), 80);
  // The page shrinks to 18 rows around the bar: entry 100 was on row 36 and is now on row 18,
  // which makes the top 100 - 17 = 83.
  EXPECT_EQ(viewOf(app.view), std::make_tuple(83, 100, 18, 100));
  EXPECT_EQ(console.text(3, 9, 21), "AREA100");
  EXPECT_EQ(console.text(2, 3, 25), "F1");
}

}  // namespace
}  // namespace tavimor
