// End-to-end: terminals other than a colour xterm. One without colours
// (vt100) sets the bar, the marks and the status lines apart by reverse video
// and bold; one that cannot address the cursor (dumb), or whose type terminfo
// does not know, is refused with status 2 before the screen starts; one too
// small shows a notice in the screen's language that ESC and q leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstListRow = 4;
constexpr int kFidonewsRow = 10;   // linked: '*'
constexpr int kAdventureRow = 12;  // not linked
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEsc = "\x1b";

class TerminalsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
  }

  /// The lines of the screen that hold text, joined by blanks: a notice
  /// as it reads, wherever it was broken.
  static std::string words(const PtyRun& run) {
    std::istringstream rows(run.screen());
    std::string all;
    for (std::string row; std::getline(rows, row);) {
      row = trimmed(row);
      if (!row.empty()) all += (all.empty() ? "" : " ") + row;
    }
    return all;
  }

  static void expectTerminalRestored(const PtyRun& run) {
    EXPECT_TRUE(run.cursorVisible());
    EXPECT_TRUE(run.penReset());
    EXPECT_FALSE(run.altScreen());
  }

  test::TempDir dir_;
};

TEST_F(TerminalsE2e, WithoutColoursTheBarTheMarksAndTheKeyBarStandOut) {
  PtyRun run(dir_.path(), 25, 80, "vt100");
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  ASSERT_TRUE(run.waitUntil([&] { return run.reverseAt(3, kFirstListRow); })) << run.screen();
  EXPECT_FALSE(run.reverseAt(3, kFirstListRow + 1));
  EXPECT_TRUE(run.boldAt(3, kFidonewsRow)) << "a linked area";
  EXPECT_TRUE(run.boldAt(2, kFidonewsRow)) << "its mark";
  EXPECT_FALSE(run.boldAt(3, kAdventureRow));
  EXPECT_FALSE(run.reverseAt(3, kAdventureRow));
  EXPECT_TRUE(run.reverseAt(5, 25)) << "the key bar";
  EXPECT_TRUE(run.boldAt(2, 25)) << "F1, a key name";
  EXPECT_FALSE(run.boldAt(5, 25)) << "Hilfe";
  std::string down;
  for (int i = 0; i < 10; ++i) down += kDown;
  run.send(down);
  ASSERT_TRUE(run.waitUntil([&] { return run.reverseAt(3, kFirstListRow + 10); })) << run.screen();
  EXPECT_FALSE(run.reverseAt(3, kFirstListRow));
  run.send(kEsc);
  EXPECT_EQ(run.waitExit(), 0);
  expectTerminalRestored(run);
}

TEST_F(TerminalsE2e, ATerminalThatCannotAddressTheCursorIsRefusedWithStatus2) {
  struct Case {
    const char* term;
    std::string message;
  } cases[] = {
      {"dumb", "tavimor: the terminal type \"dumb\" cannot address the cursor"},
      {"no-such-terminal", "tavimor: cannot use the terminal type \"no-such-terminal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyRun run(dir_.path(), 25, 80, c.term);
    EXPECT_EQ(run.waitExit(), 2);
    EXPECT_NE(run.screen().find(c.message), std::string::npos) << run.screen();
    EXPECT_EQ(run.screen().find("Hilfe"), std::string::npos);
    EXPECT_FALSE(run.altScreen());
  }
}

TEST_F(TerminalsE2e, EscAndQLeaveTheNoticeOfASmallTerminal) {
  {
    PtyRun run(dir_.path(), 24, 80);
    ASSERT_TRUE(run.waitUntil([&] { return words(run).ends_with("mit ESC oder q verlassen."); }))
        << run.screen();
    EXPECT_EQ(words(run),
              "Das Terminal ist zu klein: Tavimor braucht 80 Spalten und 25 Zeilen, dieses hat "
              "80x24. Bitte vergrößern oder mit ESC oder q verlassen.");
    run.send(kEsc);
    EXPECT_EQ(run.waitExit(), 0);
    expectTerminalRestored(run);
  }
  std::ofstream(dir_.file("tavimor.cfg"), std::ios::app) << "LANGUAGE EN\r\n";
  PtyRun run(dir_.path(), 25, 60);
  ASSERT_TRUE(run.waitUntil([&] { return words(run).ends_with("leave with ESC or q."); }))
      << run.screen();
  EXPECT_NE(words(run).find("this one has 60x25."), std::string::npos) << words(run);
  run.send("xq");  // typed blind: x is dropped
  EXPECT_EQ(run.waitExit(), 0);
  expectTerminalRestored(run);
}

}  // namespace
}  // namespace tavimor::e2e
