// End-to-end: the whole program on a copy of the demo node in a pseudo-terminal:
// the start screen and its colours, moving the bar, a confirmed request, the
// questions, every way out, a too small terminal, and the bytes per key.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "netmail/netmail_base.h"
#include "platform/posix_file_system.h"
#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kCommandEntries = 6;  // the robot commands above the areas in AreaFix mode
constexpr int kFirstListRow = 4;
constexpr int kLastListRow = 21;
constexpr int kLightRed = 12;
constexpr const char* kDown = "\x1b[B";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";

class ScreenE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
    // The areas of the uplink list in file order: entry kCommandEntries + i.
    std::istringstream list(test::fileBytes(dir_.file("areas.lst")));
    for (std::string line; std::getline(list, line);) {
      if (line.size() < 2 || line[0] == ';') continue;
      std::istringstream fields(line.substr(1));
      std::string name;
      fields >> name;
      areas_.push_back({line[0], name});
    }
    ASSERT_GT(areas_.size(), 40u) << "the demo node's list should fill several pages";
  }

  /// The messages of the demo node's JAM netmail base.
  std::vector<BaseMessage> netmailInBase() {
    PosixFileSystem files(dir_.path());
    return baseMessages(readBaseFiles(files, {"netmail/netmail", NetmailKind::Jam}));
  }

  /// Starts the program and waits for its first full screen.
  std::unique_ptr<PtyRun> start(int rows = 25, int columns = 80) {
    auto run = std::make_unique<PtyRun>(dir_.path(), rows, columns);
    EXPECT_TRUE(run->waitForText("Tavimor 1.3ß by Quillborne")) << run->screen();
    EXPECT_TRUE(run->waitForText("Hilfe")) << run->screen();
    run->settle();
    return run;
  }

  /// The list row showing the cursor bar (light red name), 0 when none.
  static int barRow(const PtyRun& run) {
    for (int y = kFirstListRow; y <= kLastListRow; ++y)
      if (run.fgAt(3, y) == kLightRed) return y;
    return 0;
  }

  /// Sends a key and waits until the bar is on row y.
  static bool pressUntilBar(PtyRun& run, const char* key, int y) {
    run.send(key);
    return run.waitUntil([&] { return barRow(run) == y; });
  }

  /// The area name shown on list row y.
  static std::string nameOn(const PtyRun& run, int y) {
    std::string text = run.text(3, 42, y);
    return text.substr(0, text.find(' '));
  }

  /// The first area with a blank mark, as (area index from 0).
  int firstUnmarkedArea() const {
    for (std::size_t i = 0; i < areas_.size(); ++i)
      if (areas_[i].mark == ' ') return static_cast<int>(i);
    return -1;
  }

  /// Checks that the terminal was handed back usable.
  static void expectTerminalRestored(const PtyRun& run) {
    EXPECT_TRUE(run.cursorVisible());
    EXPECT_TRUE(run.penReset());
    EXPECT_FALSE(run.altScreen());
  }

  struct Area {
    char mark;
    std::string name;
  };
  test::TempDir dir_;
  std::vector<Area> areas_;
};

TEST_F(ScreenE2e, StartScreenShowsFrameAndFirstPageInColour) {
  auto run = start();
  // Title and the background pattern around it.
  EXPECT_EQ(run->text(24, 49, 1), "Tavimor 1.3ß by Quillborne");
  EXPECT_EQ(run->fgAt(24, 1), 0);
  EXPECT_EQ(run->bgAt(24, 1), 7);
  EXPECT_EQ(run->charAt(1, 1), U'\u2591');
  EXPECT_EQ(run->fgAt(1, 1), 9);
  EXPECT_EQ(run->bgAt(1, 1), 7);
  EXPECT_EQ(run->charAt(80, 24), U'\u2591');
  // AKA line: own address in red, the destination ending at column 77.
  EXPECT_EQ(run->text(3, 8, 2), "AKA : ");
  EXPECT_EQ(run->text(9, 20, 2), "2:2400/100.5");
  EXPECT_EQ(run->fgAt(9, 2), 4);
  EXPECT_EQ(run->text(60, 77, 2), "Dest. : 2:2400/100");
  EXPECT_EQ(run->fgAt(77, 2), 4);
  EXPECT_EQ(run->charAt(78, 2), U'\u2591');
  // Mode label and key bar.
  EXPECT_EQ(run->text(34, 45, 23), "AreaFix Mode");
  EXPECT_EQ(run->fgAt(34, 23), 0);
  EXPECT_EQ(run->bgAt(34, 23), 7);
  EXPECT_EQ(run->text(1, 80, 25),
            " F1 Hilfe  EINF/+ Area bestellen  DEL/- Area abbestellen  F10 Confirm  ESC Quit ");
  EXPECT_EQ(run->fgAt(2, 25), 4);
  EXPECT_EQ(run->fgAt(5, 25), 0);
  EXPECT_EQ(run->bgAt(80, 25), 7);
  // First page: the bar on the first entry, marks light cyan, '*' areas green,
  // the others white, column 79 black.
  EXPECT_EQ(barRow(*run), kFirstListRow);
  for (int i = 0; kCommandEntries + i + 1 <= 18; ++i) {
    int y = kFirstListRow + kCommandEntries + i;
    SCOPED_TRACE(areas_[i].name);
    EXPECT_EQ(nameOn(*run, y), areas_[i].name);
    EXPECT_EQ(run->fgAt(2, y), 11);
    EXPECT_EQ(run->bgAt(3, y), 0);
    EXPECT_EQ(run->fgAt(3, y), run->charAt(2, y) == U'*' ? 2 : 15);
    EXPECT_EQ(run->bgAt(79, y), 0);
  }
  EXPECT_EQ(run->charAt(2, kFirstListRow + kCommandEntries), U'*');  // FIDONEWS, subscribed
}

// Descriptions come from the uplink: their control bytes are shown as
// code-page-437 glyphs and never reach the terminal as controls. A name with
// one is no area.
TEST_F(ScreenE2e, ControlBytesFromTheListShowAsGlyphs) {
  {
    std::ofstream list(dir_.file("areas.lst"), std::ios::binary | std::ios::app);
    list << " ZZ.CTRL \x01\x07 x\x1b[2J\x0e\x7f end\r\n";
    list << " ZZ.NAME\x01\x07 no area\r\n";
  }
  auto run = start();
  ASSERT_TRUE(pressUntilBar(*run, kEnd, kLastListRow)) << run->screen();
  std::string last = run->row(kLastListRow);
  EXPECT_NE(last.find("ZZ.CTRL "), std::string::npos) << last;
  EXPECT_NE(last.find("\u263a\u2022 x\u2190[2J\u266b\u2302 end"), std::string::npos) << last;
  EXPECT_EQ(run->text(24, 49, 1), "Tavimor 1.3ß by Quillborne");  // no clear reached the terminal
  EXPECT_EQ(run->output().find('\x07'), std::string::npos);       // no bell
}

// A terminal of 8 colours shows DOS colours 8..15 as their dark forms in bold.
TEST_F(ScreenE2e, EightColourTerminalUsesBoldForBrightColours) {
  auto run = std::make_unique<PtyRun>(dir_.path(), 25, 80, "xterm");
  ASSERT_TRUE(run->waitForText("Hilfe")) << run->screen();
  run->settle();
  EXPECT_EQ(run->fgAt(1, 1), 1);  // light blue pattern
  EXPECT_TRUE(run->boldAt(1, 1));
  EXPECT_EQ(run->bgAt(1, 1), 7);
  EXPECT_EQ(run->fgAt(24, 1), 0);  // black title
  EXPECT_FALSE(run->boldAt(24, 1));
  EXPECT_EQ(run->fgAt(3, kFirstListRow), 4);  // light red bar
  EXPECT_TRUE(run->boldAt(3, kFirstListRow));
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
  expectTerminalRestored(*run);
}

TEST_F(ScreenE2e, DownPgDnAndEndMoveTheBar) {
  auto run = start();
  ASSERT_TRUE(pressUntilBar(*run, kDown, kFirstListRow + 1));
  // PgDn moves the page by 17 entries, the bar stays on its row: entry 19 there.
  run->send(kPgDn);
  int entry19 = 19 - kCommandEntries - 1;
  ASSERT_TRUE(run->waitUntil([&] {
    return nameOn(*run, kFirstListRow + 1) == areas_[entry19].name;
  })) << run->screen();
  EXPECT_EQ(barRow(*run), kFirstListRow + 1);
  // End: the last entry under the bar on the last row.
  ASSERT_TRUE(pressUntilBar(*run, kEnd, kLastListRow)) << run->screen();
  EXPECT_EQ(nameOn(*run, kLastListRow), areas_.back().name);
  EXPECT_EQ(run->fgAt(2, kLastListRow), 11);
}

// Keys as the terminal sends them: Ctrl+PgUp goes to the top, Ins and Del
// mark the entry under the bar, Up moves back.
TEST_F(ScreenE2e, KeySequencesAndTypedCharactersReachTheProgram) {
  auto run = start();
  ASSERT_TRUE(pressUntilBar(*run, kEnd, kLastListRow));
  ASSERT_TRUE(pressUntilBar(*run, "\x1b[5;5~", kFirstListRow)) << run->screen();
  ASSERT_TRUE(pressUntilBar(*run, "\x1b[6;5~", kLastListRow));  // Ctrl+PgDn
  ASSERT_TRUE(pressUntilBar(*run, "\x1bOH", kFirstListRow));    // Home
  ASSERT_TRUE(pressUntilBar(*run, kDown, kFirstListRow + 1));
  run->send("\x1b[2~");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstListRow + 1) == U'+'; }));
  ASSERT_TRUE(pressUntilBar(*run, "\x1b[A", kFirstListRow));
  run->send("\x1b[3~");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstListRow) == U'-'; }));
  run->send("\x03");
  EXPECT_EQ(run->waitExit(), 255);
}

TEST_F(ScreenE2e, OrderedAreaIsRequestedWrittenAndShownSubscribed) {
  int area = firstUnmarkedArea();
  ASSERT_GE(area, 0);
  ASSERT_LT(kCommandEntries + area, 18) << "the test expects the area on the first page";
  const std::string name = areas_[area].name;
  const std::string counterBefore = test::fileBytes(dir_.file("AREASQ.DAT"));
  auto run = start();
  int row = kFirstListRow + kCommandEntries + area;
  for (int y = kFirstListRow + 1; y <= row; ++y) ASSERT_TRUE(pressUntilBar(*run, kDown, y));
  run->send("+");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, row) == U'+'; })) << run->screen();
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
  run->send("J");
  // The reloaded list: the bar back on the first entry, the area '*' in green.
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, row) == U'*' && barRow(*run) == 4; }))
      << run->screen();
  EXPECT_EQ(nameOn(*run, row), name);
  EXPECT_EQ(run->fgAt(3, row), 2);
  EXPECT_EQ(run->screen().find("NetMail erstellen"), std::string::npos);

  // The netmail in the node's JAM base, the rewritten list with its backup,
  // the tosser files.
  std::vector<std::string> backups;
  std::vector<BaseMessage> msgs = netmailInBase();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message.bodyLines.at(0), "+" + name);
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    std::string file = e.path().filename().string();
    if (file.size() > 3 && file.substr(file.size() - 3) == "old") backups.push_back(file);
  }
  EXPECT_EQ(backups.size(), 1u);
  EXPECT_NE(test::fileBytes(dir_.file("areas.lst")).find("*" + name + " "), std::string::npos);
  EXPECT_NE(test::fileBytes(dir_.file("squish.cfg")).find("EchoArea " + name), std::string::npos);
  EXPECT_NE(test::fileBytes(dir_.file("AREASQ.DAT")), counterBefore);

  run->send(kEsc);  // no changes pending: leaves at once
  EXPECT_EQ(run->waitExit(), 0);
  expectTerminalRestored(*run);
}

// A husky robot's %LIST reply saved as the AreaFix list: each row is read as
// the robot meant it, and an order names the real tag.
TEST_F(ScreenE2e, RobotReplyAsUplinkListShowsItsAreas) {
  const std::string reply =
      "\x01MSGID: 2:5020/100 6b22bfd3\r\x01PID: hpt/lnx 1.9\r"
      "Available areas for 2:5020/200\r\r"
      "*S   FIDOTEST ................................................ \"Fido test echo\"\r"
      " S   LINUX.GENERAL ............................................... \"Linux talk\"\r"
      " S   NODESC.ECHO\r"
      "*SR  RO.ECHO ................................................. \"Read only echo\"\r\r"
      "'*' = area is active\r'R' = area is readonly for you\r'S' = area is rescanable\r\r"
      " 4 area(s) available, 2 area(s) linked\r\r--- hpt/lnx 1.9 areafix\r";
  dir_.write("areas.lst", reply);
  auto run = start();
  const int first = kFirstListRow + kCommandEntries;
  const char* names[] = {"FIDOTEST", "LINUX.GENERAL", "NODESC.ECHO", "RO.ECHO"};
  const char* descriptions[] = {"Fido test echo", "Linux talk", "[no description]",
                                "Read only echo"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(nameOn(*run, first + i), names[i]);
    EXPECT_EQ(run->text(43, 42 + int(std::string(descriptions[i]).size()), first + i),
              descriptions[i]);
    bool linked = i == 0 || i == 3;
    EXPECT_EQ(run->charAt(2, first + i), linked ? U'*' : U' ');
    EXPECT_EQ(run->fgAt(3, first + i), linked ? 2 : 15);
  }
  EXPECT_EQ(nameOn(*run, first + 4), "");  // footer, legend and tear line are no areas
  for (int y = kFirstListRow + 1; y <= first + 1; ++y) ASSERT_TRUE(pressUntilBar(*run, kDown, y));
  run->send("+");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, first + 1) == U'+'; }));
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, first + 1) == U'*'; })) << run->screen();
  std::vector<BaseMessage> msgs = netmailInBase();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message.bodyLines.at(0), "+LINUX.GENERAL");
  EXPECT_EQ(test::fileBytes(dir_.file("areas.old")), reply);
  EXPECT_EQ(test::fileBytes(dir_.file("areas.lst")),
            "*FIDOTEST Fido test echo\r\n*LINUX.GENERAL Linux talk\r\n"
            "NODESC.ECHO \r\n*RO.ECHO Read only echo\r\n");
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

TEST_F(ScreenE2e, EscWithPendingChangesAsksBeforeLeaving) {
  const std::string listBefore = test::fileBytes(dir_.file("areas.lst"));
  auto run = start();
  run->send("+");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstListRow) == U'+'; }));
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("Änderungen verwerfen J/N")) << run->screen();
  EXPECT_EQ(run->text(28, 51, 23), "Änderungen verwerfen J/N");
  run->send("N");
  ASSERT_TRUE(run->waitForText("AreaFix Mode"));
  EXPECT_EQ(run->screen().find("verwerfen"), std::string::npos);
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("Änderungen verwerfen J/N"));
  run->send("j");
  EXPECT_EQ(run->waitExit(), 0);
  expectTerminalRestored(*run);
  EXPECT_EQ(test::fileBytes(dir_.file("areas.lst")), listBefore);  // nothing written
}

// LANGUAGE EN: the same screens with English texts and Y/N answers.
TEST_F(ScreenE2e, EnglishScreensAnswerWithYAndN) {
  std::ofstream(dir_.file("tavimor.cfg"), std::ios::app) << "LANGUAGE EN\r\n";
  auto run = std::make_unique<PtyRun>(dir_.path());
  ASSERT_TRUE(run->waitForText("Order area")) << run->screen();
  run->settle();
  EXPECT_EQ(run->text(1, 80, 25),
            " F1 Help   INS/+ Order area       DEL/- Cancel area       F10 Confirm  ESC Quit ");
  EXPECT_EQ(run->fgAt(12, 25), 4);
  run->send("+");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstListRow) == U'+'; }));
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("Create netmail Y/N")) << run->screen();
  run->send("J");  // not an answer in English
  run->settle(200);
  EXPECT_NE(run->screen().find("Create netmail Y/N"), std::string::npos);
  run->send("n");
  ASSERT_TRUE(run->waitForText("AreaFix Mode"));
  run->send("\x1bOP");  // F1
  ASSERT_TRUE(run->waitForText("Press any key to go on")) << run->screen();
  EXPECT_EQ(run->text(9, 29, 8), "Ins/+    Order the ma");
  run->send("x");
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("Discard changes Y/N")) << run->screen();
  run->send("Y");
  EXPECT_EQ(run->waitExit(), 0);
  expectTerminalRestored(*run);
  EXPECT_TRUE(fs::is_empty(dir_.file("netmail")) ||
              fs::directory_iterator(dir_.file("netmail"))->path().filename() == ".keep");
}

// A run-time error during the request: the terminal is handed back first,
// then the one-line report; its number is the exit status.
TEST_F(ScreenE2e, RunTimeErrorReportsAfterHandingTheTerminalBack) {
  dir_.write("AREASQ.DAT", "no number\r\n");
  auto run = start();
  run->send("+");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstListRow) == U'+'; }));
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
  run->send("J");
  EXPECT_EQ(run->waitExit(), 106);
  EXPECT_NE(run->screen().find("Runtime error 106"), std::string::npos) << run->screen();
  expectTerminalRestored(*run);
}

TEST_F(ScreenE2e, CtrlCEndsWith255AndShowsCaret) {
  auto run = start();
  run->send("\x03");
  EXPECT_EQ(run->waitExit(), 255);
  EXPECT_NE(run->screen().find("^C"), std::string::npos) << run->screen();
  expectTerminalRestored(*run);
}

TEST_F(ScreenE2e, TerminationSignalsHandTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    auto run = start();
    run->signal(sig);
    EXPECT_EQ(run->waitExit(), sig == SIGINT ? 255 : 128 + sig);
    expectTerminalRestored(*run);
  }
}

TEST_F(ScreenE2e, SmallTerminalGetsAMessageUntilItIsLargeEnough) {
  {
    PtyRun run(dir_.path(), 24, 80);
    ASSERT_TRUE(run.waitForText("zu klein")) << run.screen();
    EXPECT_EQ(run.screen().find("Quillborne"), std::string::npos);
    run.resize(25, 80);
    ASSERT_TRUE(run.waitForText("Tavimor 1.3ß by Quillborne")) << run.screen();
    EXPECT_EQ(run.screen().find("zu klein"), std::string::npos);
  }
  // Shrunk while running: the message; keys typed blind are dropped; grown
  // again (larger than needed): the same state, laid out for 100x30.
  auto run = start();
  ASSERT_TRUE(pressUntilBar(*run, kDown, kFirstListRow + 1));
  run->resize(20, 70);
  ASSERT_TRUE(run->waitForText("zu klein")) << run->screen();
  run->send(kDown);
  run->settle(200);
  run->resize(30, 100);
  ASSERT_TRUE(run->waitForText("Tavimor 1.3ß by Quillborne")) << run->screen();
  run->settle();
  EXPECT_EQ(run->text(34, 59, 1), "Tavimor 1.3ß by Quillborne");
  EXPECT_EQ(run->text(2, 3, 30), "F1");
  EXPECT_EQ(run->text(34, 45, 28), "AreaFix Mode");
  EXPECT_EQ(barRow(*run), kFirstListRow + 1);
  EXPECT_EQ(run->charAt(100, 1), U'░');  // the pattern to the last column
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
  expectTerminalRestored(*run);
}

// A terminal larger than 80x25 is used whole: the list window takes every
// row between the AKA line and the three bottom lines, the description every
// column after the name; a resize re-lays the screen and keeps the marks.
TEST_F(ScreenE2e, LargerTerminalShowsMoreRowsAndLongerDescriptions) {
  PtyRun run(dir_.path(), 43, 132);
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  run.settle();
  EXPECT_EQ(run.text(50, 75, 1), "Tavimor 1.3ß by Quillborne");
  EXPECT_EQ(run.text(2, 3, 43), "F1");
  EXPECT_EQ(run.text(34, 45, 41), "AreaFix Mode");
  EXPECT_EQ(run.charAt(1, 40), U'░');  // the line under the list window
  EXPECT_EQ(trimmed(run.text(3, 42, 12)), "ADVENTURE.GAMES");
  EXPECT_EQ(trimmed(run.text(43, 130, 12)), "Text adventures and interactive fiction");
  EXPECT_NE(trimmed(run.text(3, 42, 39)), "") << "36 rows of entries";
  EXPECT_EQ(run.charAt(131, 39), U' ');
  EXPECT_EQ(run.charAt(132, 39), U'░');
  // A mark, then back to 80x25: every row where it was at 80x25.
  run.send("+");
  ASSERT_TRUE(run.waitUntil([&] { return run.charAt(2, kFirstListRow) == U'+'; }));
  run.resize(25, 80);
  ASSERT_TRUE(run.waitUntil([&] { return run.text(2, 3, 25) == "F1"; })) << run.screen();
  run.settle();
  EXPECT_EQ(run.text(24, 49, 1), "Tavimor 1.3ß by Quillborne");
  EXPECT_EQ(run.charAt(2, kFirstListRow), U'+');
  EXPECT_EQ(trimmed(run.text(43, 78, 12)), "Text adventures and interactive fict");
  run.send(kEsc);
  ASSERT_TRUE(run.waitForText("verwerfen")) << run.screen();
  run.send("J");
  EXPECT_EQ(run.waitExit(), 0);
}

// The bytes sent to the terminal for one Down and one PgDn, against the start
// (everything up to the first full screen) and a full repaint (forced by a
// resize); the figures are printed for the record.
TEST_F(ScreenE2e, KeysSendOnlyWhatChanged) {
  auto run = start();
  const std::size_t startScreen = run->bytesWritten();
  auto bytesFor = [&](const std::function<void()>& act) {
    std::size_t before = run->bytesWritten();
    act();
    run->settle();
    return run->bytesWritten() - before;
  };
  int entry19 = 19 - kCommandEntries - 1;
  std::size_t down = bytesFor([&] { ASSERT_TRUE(pressUntilBar(*run, kDown, kFirstListRow + 1)); });
  std::size_t pageDown = bytesFor([&] {
    run->send(kPgDn);
    ASSERT_TRUE(
        run->waitUntil([&] { return nameOn(*run, kFirstListRow + 1) == areas_[entry19].name; }));
  });
  std::size_t repaint = bytesFor([&] {
    std::size_t mark = run->bytesWritten();
    run->resize(25, 81);
    ASSERT_TRUE(run->waitUntil([&] { return run->bytesWritten() > mark + 1000; }));
  });
  EXPECT_EQ(nameOn(*run, kFirstListRow + 1), areas_[entry19].name);
  RecordProperty("start_bytes", static_cast<int>(startScreen));
  RecordProperty("full_repaint_bytes", static_cast<int>(repaint));
  RecordProperty("down_bytes", static_cast<int>(down));
  RecordProperty("pgdn_bytes", static_cast<int>(pageDown));
  std::cout << "bytes written: start " << startScreen << ", full repaint " << repaint << ", Down "
            << down << ", PgDn " << pageDown << "\n";
  EXPECT_LT(down * 10, repaint);
  EXPECT_LT(pageDown, repaint);
}

}  // namespace
}  // namespace tavimor::e2e
