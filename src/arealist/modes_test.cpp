// Mode switches, the AKA switch and the first table of a run.
#include "arealist/modes.h"

#include <gtest/gtest.h>

#include "arealist/test_session.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {
namespace {

using Calls = std::vector<std::string>;
const Calls kModeSwitchCalls = {"resetView", "drawAkaLine", "drawModeLabel"};

std::vector<std::string> trimmedNames(const EntryTable& table) {
  std::vector<std::string> names;
  for (const Entry& e : table.entries) names.emplace_back(trimRightBlanks(e.name));
  return names;
}

TEST(ModeSwitch, CommandEntriesThenAreas) {
  test::ListFixture f;
  f.dir.write("ECHO.LST", "*ECHO1 Echo one\r\n");
  f.dir.write("FILE.LST", "#FILES1 Files one\r\n");
  f.session.aka().AREAFIXLIST = "echo.lst";
  f.session.aka().FILESCANLIST = "FILE.LST";
  struct Case {
    const char* what;
    void (*switchTo)(Session&);
    bool fileScanMode;
    std::vector<std::string> names;
    std::string areaMark;
  } cases[] = {
      {"FileScan",
       switchToFileScanMode,
       true,
       {"%HELP", "%LIST", "%QUERY", "%UNLINKED", "%INFO", "%PAUSE", "%RESUME", "FILES1"},
       "#"},
      {"AreaFix",
       switchToAreaFixMode,
       false,
       {"%HELP", "%AVAIL", "%INFO", "%QUERY", "%LIST", "%RESCAN", "ECHO1"},
       "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.screen.calls.clear();
    c.switchTo(f.session);
    EXPECT_EQ(f.session.fileScanMode, c.fileScanMode);
    EXPECT_EQ(trimmedNames(f.session.table), c.names);
    for (int i = 1; i < f.session.firstAreaSlot(); ++i) {
      const Entry& command = f.session.table.at(i);
      EXPECT_EQ(command.mark, " ");
      EXPECT_EQ(command.name.size(), 40u);
      EXPECT_EQ(command.description, std::string(36, ' '));
    }
    EXPECT_EQ(f.session.table.at(f.session.firstAreaSlot()).mark, c.areaMark);
    EXPECT_EQ(f.screen.calls, kModeSwitchCalls);
  }
}

TEST(ModeSwitch, ListWithoutUsableLinesLeavesCommandsOnly) {
  test::ListFixture f;
  f.dir.write("ECHO.LST", "; comment\r\nabc\r\nNAMEONLY\r\n");
  f.session.aka().AREAFIXLIST = "ECHO.LST";
  switchToAreaFixMode(f.session);
  EXPECT_EQ(f.session.table.entryCount(), 6);
}

TEST(ModeSwitch, MissingOrUnnamedListIsARuntimeError) {
  test::ListFixture f;
  f.session.aka().AREAFIXLIST = "GONE.LST";
  try {
    switchToAreaFixMode(f.session);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("GONE.LST"), std::string::npos);
  }
  // FILESCANLIST not set: a clear error rather than reading something else.
  try {
    switchToFileScanMode(f.session);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("FILESCANLIST of AKA 1"), std::string::npos);
  }
}

// Two AKAs, each with lists for both modes and own lists that name AREA.
struct TwoAkas : test::ListFixture {
  TwoAkas() : ListFixture(2) {
    for (int i = 1; i <= 2; ++i) {
      std::string n = std::to_string(i);
      dir.write("E" + n + ".LST", "AREA echo\r\nECHO" + n + " x\r\n");
      dir.write("F" + n + ".LST", "AREA files\r\nFILE" + n + " x\r\n");
      dir.write("MY.LST", "AREA \r\n");
      AkaSettings& aka = session.settings.aka(i);
      aka.AREAFIXLIST = "E" + n + ".LST";
      aka.FILESCANLIST = "F" + n + ".LST";
      aka.MYECHOLIST = "MY.LST";
      aka.MYFILESCANLIST = "MY.LST";
    }
  }
};

TEST(SwitchToNextAka, WrapsKeepsModeAndAppliesOwnList) {
  TwoAkas f;
  f.session.currentAka = 2;
  switchToFileScanMode(f.session);
  EXPECT_EQ(f.session.table.at(8).mark, " ");  // a mode switch reads no own list
  f.screen.calls.clear();
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_TRUE(f.session.fileScanMode);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "FILE1");
  EXPECT_EQ(f.session.table.at(8).mark, "*");
  EXPECT_EQ(f.screen.calls, (Calls{"resetView", "drawAkaLine", "drawModeLabel", "resetView",
                                   "drawAkaLine", "clearLastKey"}));
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 2);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "FILE2");
}

TEST(SwitchToNextAka, SingleAkaReloadsItself) {
  test::ListFixture f;
  f.dir.write("E.LST", "AREA x\r\n");
  f.session.aka().AREAFIXLIST = "E.LST";
  switchToAreaFixMode(f.session);
  f.session.table.at(7).mark = "+";
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_EQ(f.session.table.entryCount(), 7);
  EXPECT_EQ(f.session.table.at(7).mark, " ");  // marks of the old table are gone
}

TEST(LoadFirstTable, AreaFixModeOfAkaOneWithOwnList) {
  TwoAkas f;
  f.session.currentAka = 2;
  f.session.fileScanMode = true;
  f.session.screen = nullptr;  // start-up draws nothing yet
  loadFirstTable(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_FALSE(f.session.fileScanMode);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "ECHO1");
  EXPECT_EQ(f.session.table.at(7).mark, "*");
}

}  // namespace
}  // namespace tavimor
