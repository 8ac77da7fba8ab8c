// Tests of the whole run on fakes: missing or bad configuration, normal end, errors, Ctrl+C.
#include "main/startup.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/file_system_parts.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

// Runs the whole program on fakes and checks its exit status, the lines printed and the state the
// terminal is left in. A test writes a configuration, queues keys or supplies a keyboard that
// throws, and then calls runProgram, directly or through run. What the screen shows has to be
// caught while the program waits for a key, because shutting down clears it. The file system,
// terminal and console are shared by all runs within one test.
class StartupTest : public ::testing::Test {
 protected:
  // The environment is left out and so has no variables: the locale and FIDOCONFIG of the machine
  // running the tests cannot change a result.
  int run(const std::string& configFile = kConfigFileName, const std::string& givenName = "") {
    Platform p{fs, parts, terminal, keyboard, clock, console};
    return runProgram(p, configFile, givenName);
  }

  // Gives a configuration that passes every check; extra is put at its end, so each test adds just
  // the lines it is about.
  void writeNode(const std::string& extra = "") {
    fs.write("tavimor.cfg",
             "ANZAKA 1\r\nSYSOPNAME Joe Sysop\r\nORIGADDR 2:2400/100.5\r\nPASSWORD pw\r\n"
             "AREAFIXLIST areas.lst\r\nNETMAIL netmail\r\n" +
                 extra);
    fs.write("areas.lst", "*AREA.ONE first\r\nAREA.TWO second\r\n");
    fs.mkdir("netmail");
  }

  test::MemoryFileSystem fs;
  // Must stay below fs, which it refers to: members are initialised in the order they are
  // declared.
  test::FileSystemParts parts{fs};
  RecordingTerminal terminal;
  ScriptedKeyboard keyboard;
  FakeClock clock;
  Console console;
};

TEST_F(StartupTest, MissingConfigurationFile) {
  EXPECT_EQ(run(), 20);
  // The empty line comes from startUp, which prints it ahead of the message.
  EXPECT_EQ(terminal.lines, (std::vector<std::string>{"", "Config File not found"}));
  EXPECT_FALSE(terminal.cursorHidden);
  EXPECT_FALSE(terminal.screenActive);
}

TEST_F(StartupTest, ConfigurationUnderAnotherName) {
  writeNode();
  fs.write("point.cfg", fs.read("tavimor.cfg"));
  // A run that read this file instead of point.cfg would end with 20, so the 0 below proves which
  // one was read.
  fs.write("tavimor.cfg", "ANZAKA 1\r\n");  // would fail its checks
  keyboard.type("<esc>");
  EXPECT_EQ(run("./point.cfg"), 0);
  // The empty name is what launch hands over in that case. tavimor.cfg exists, yet it must not be
  // used in its place.
  EXPECT_EQ(run("", "none/point.cfg"), 20);  // a folder the command line could not enter
  EXPECT_EQ(terminal.lines,
            (std::vector<std::string>{"", "Config File not found: none/point.cfg"}));
}

TEST_F(StartupTest, FailedChecksEndWithStatus20) {
  fs.write("tavimor.cfg", "ANZAKA 1\r\nSYSOPNAME Joe\r\n");
  EXPECT_EQ(run(), 20);
  // Every failed check is told at once, so the user can mend the file in one go.
  EXPECT_EQ(terminal.lines,
            (std::vector<std::string>{"Arealist not found! Please reconfigure...",
                                      "Netmail Path not found! Please reconfigure...",
                                      "No address given! Please reconfigure...",
                                      "No password given! Please reconfigure..."}));
  EXPECT_FALSE(terminal.cursorHidden);
}

TEST_F(StartupTest, UnknownLanguageIsAConfigurationMessage) {
  writeNode("LANGUAGE fr\r\n");
  EXPECT_EQ(run(), 20);
  EXPECT_EQ(terminal.lines,
            std::vector<std::string>{"Unknown language FR (LANGUAGE)! Please reconfigure..."});
}

TEST_F(StartupTest, NormalEndClearsTheScreenLightGreyOnBlack) {
  writeNode();
  bool hiddenWhileRunning = false;
  // Looked at during the wait for a key, since both flags are back to false once the run has
  // ended.
  keyboard.onWait = [&] { hiddenWhileRunning = terminal.cursorHidden && terminal.screenActive; };
  keyboard.type("<esc>");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_FALSE(terminal.cursorHidden);
  EXPECT_FALSE(terminal.screenActive);
  for (int y = 1; y <= Console::kHeight; ++y) EXPECT_EQ(console.row(y), std::string(80, ' '));
  EXPECT_EQ(console.cell(80, 25), (Cell{' ', kLightGrey, kBlack}));
}

TEST_F(StartupTest, OwnListMarksAtStart) {
  writeNode("MYECHOLIST mine.lst\r\n");
  fs.write("mine.lst", "AREA.TWO \r\n");
  std::string row;
  // The star can only come from mine.lst, as areas.lst has AREA.TWO without one. The space after
  // the name in mine.lst must not spoil the match.
  keyboard.onWait = [&] { row = console.text(2, 10, 11); };  // entry 8: AREA.TWO
  keyboard.type("<esc>");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row, "*AREA.TWO");
}

TEST_F(StartupTest, RuntimeErrorEndsWithItsNumberAndHandsTheTerminalBack) {
  writeNode();
  fs.write("netmail-file", "");
  // A regular file stands where a folder is needed. The checks at start let it pass, or the status
  // would be 20; the error comes up only once the keys below are worked through.
  fs.write("tavimor.cfg", fs.read("tavimor.cfg") + "NETMAIL netmail-file\r\n");
  keyboard.type("<down><down><down><down><down><down><ins><f10>J");
  int status = run();
  EXPECT_EQ(status, 3);
  ASSERT_FALSE(terminal.lines.empty());
  // A result of 0 from rfind with start 0 means the line begins with this text; what follows the
  // number is left open.
  EXPECT_EQ(terminal.lines.back().rfind("Runtime error 3: ", 0), 0u) << terminal.lines.back();
  EXPECT_FALSE(terminal.screenActive);
  EXPECT_FALSE(terminal.cursorHidden);
}

// The notice of a small terminal is in the screen's language, and leaving
// from it (ESC, q) is a normal end.
TEST_F(StartupTest, SmallTerminalsNoticeIsInTheScreensLanguageAndLeavingItEndsWith0) {
  // Throws at the first key asked for, as if the user left from the notice; runProgram turns that
  // into a normal end.
  struct LeavingKeyboard : Keyboard {
    int readKey() override { throw LeaveAtOnce(); }
    bool keyWaiting() override { return false; }
  } leaving;
  struct Case {
    const char* language;
    std::u32string starts;
  } cases[] = {
      {"DE",
       U"Das Terminal ist zu klein: Tavimor braucht 80 Spalten und 25 Zeilen, dieses hat %s."},
      {"EN", U"The terminal is too small: tavimor needs 80 columns and 25 rows, this one has %s."},
      {"RU",
       U"Терминал слишк"
       U"ом мал: Tavimor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    writeNode(std::string("LANGUAGE ") + c.language + "\r\n");
    Platform p{fs, parts, terminal, leaving, clock, console};
    EXPECT_EQ(runProgram(p), 0);
    // The text is set before the screen begins, so it is there although no key was ever read. Only
    // its start is compared, with %s still unfilled.
    EXPECT_EQ(terminal.tooSmallText.substr(0, c.starts.size()), c.starts);
    EXPECT_FALSE(terminal.screenActive);
    EXPECT_FALSE(terminal.cursorHidden);
    // A normal end prints nothing, unlike the ends that go through endWith.
    EXPECT_TRUE(terminal.lines.empty());
  }
}

TEST_F(StartupTest, CtrlBreakEndsWith255) {
  struct BreakingKeyboard : Keyboard {
    int readKey() override { throw CtrlBreak(); }
    bool keyWaiting() override { return false; }
  } breaking;
  writeNode();
  // Built by hand because run always uses the scripted keyboard.
  Platform p{fs, parts, terminal, breaking, clock, console};
  EXPECT_EQ(runProgram(p), 255);
  EXPECT_EQ(terminal.lines.back(), "^C");
  EXPECT_FALSE(terminal.screenActive);
}

}  // namespace
}  // namespace tavimor
