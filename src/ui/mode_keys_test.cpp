// Tests of the keys that switch mode and AKA, on real list files.
#include "ui/main_loop.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using ModeKeyTest = NodeTest;

TEST_F(ModeKeyTest, ModeAndAkaKeysActOnlyWhenTheirConditionHolds) {
  struct Case {
    const char* name;
    std::function<void(Session&)> setUp;
    std::string keys;  // after moving the bar down once; a rebuild puts it back on 1
    int aka;
    bool fileScan;
    bool rebuilt;
  };
  const auto none = [](Session&) {};
  const Case cases[] = {
      {"f to FileScan", none, "f", 1, true, true},
      {"f without FILESCANLIST", [](Session& s) { s.settings.aka(1).FILESCANLIST.clear(); }, "f", 1,
       false, false},
      {"a in AreaFix mode", none, "a", 1, false, false},
      {"f in FileScan mode", none, "f<down>f", 1, true, false},
      {"a back to AreaFix", none, "fa", 1, false, true},
      {"upper-case F", none, "F", 1, true, true},
      {"upper-case F and A", none, "F<down>A", 1, false, true},
      {"Ctrl+A to AKA 2", none, "<ctrl-a>", 2, false, true},
      {"Ctrl+A wraps to AKA 1", none, "<ctrl-a><down><ctrl-a>", 1, false, true},
      {"Ctrl+A with one AKA", [](Session& s) { s.settings.akaCount = 1; }, "<ctrl-a>", 1, false,
       false},
      {"Ctrl+A to an AKA without list", [](Session& s) { s.settings.aka(2).AREAFIXLIST.clear(); },
       "<ctrl-a>", 1, false, false},
      {"Ctrl+A in FileScan mode without list", none, "f<down><ctrl-a>", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpNode();
    c.setUp(session);
    session.currentAka = 1;
    switchToAreaFixMode(session);
    drawScreenFrame(app);
    runKeys("<down>" + c.keys);
    EXPECT_EQ(app.view.currentIndex == 1, c.rebuilt);
    EXPECT_EQ(session.currentAka, c.aka);
    EXPECT_EQ(session.fileScanMode, c.fileScan);
    EXPECT_EQ(session.table.entryCount(), c.fileScan ? 9 : c.aka == 1 ? 9 : 8);
    EXPECT_EQ(console.text(34, 48, 23),
              c.fileScan ? "FileScan Mode" + pattern(2) : "AreaFix Mode" + pattern(3));
    EXPECT_EQ(console.text(9, 8 + int(session.aka().ORIGADDR.size()), 2), session.aka().ORIGADDR);
  }
}

// A list that is not there is named on row 23, and the AKA, its table and
// its marks stay.
TEST_F(ModeKeyTest, MissingListOfAModeOrAkaIsNamedAndNothingMoves) {
  struct Case {
    const char* name;
    const char* missing;
    std::string keys;  // after ordering the entry under the bar
  };
  const Case cases[] = {
      {"f", "FILES.LST", "f"},
      {"a back from FileScan", "AREAS.LST", ""},
      {"Ctrl+A, marks dropped", "OTHER.NA", "<ctrl-a>N"},
      {"Ctrl+A after taking the marks back", "OTHER.NA", " <ctrl-a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpNode();
    session.settings.LANGUAGE = "EN";
    session.currentAka = 1;
    bool fileScan = std::string(c.missing) == "AREAS.LST";
    fileScan ? switchToFileScanMode(session) : switchToAreaFixMode(session);
    app.loop = LoopState{};
    drawScreenFrame(app);
    fs.remove(c.missing);
    std::string keys = downs(8) + "+" + c.keys + (fileScan ? "a" : "");
    runKeys(keys);
    std::string notice = std::string(c.missing) + " is missing or cannot be read";
    EXPECT_NE(console.text(1, 80, 23).find(notice), std::string::npos) << console.text(1, 80, 23);
    EXPECT_EQ(session.currentAka, 1);
    EXPECT_EQ(session.fileScanMode, fileScan);
    EXPECT_EQ(app.view.currentIndex, 9);
    bool takenBack = c.keys[0] == ' ';
    EXPECT_EQ(session.table.at(9).mark, takenBack ? " " : "+");
  }
}

// The marks Space goes back to are those of the table on the screen: a mode
// switch reads the other table with its own.
TEST_F(ModeKeyTest, ModeSwitchKeepsPendingChangesAndUndoesToTheNewTable) {
  switchToAreaFixMode(session);
  ASSERT_EQ(session.table.at(7).mark, "*");
  runKeys(downs(6) + "-f" + downs(6) + " ");
  EXPECT_TRUE(session.fileScanMode);
  EXPECT_EQ(session.table.at(7).mark, " ");  // as FILES.LST has it, not AreaFix's '*'
  EXPECT_EQ(app.loop.undoMark(7), LoopState::kNoUndoMark);
  EXPECT_TRUE(app.loop.changesPending);
}

}  // namespace
}  // namespace tavimor
