// Mode switches, the AKA switch and the first table of a run.
#include "arealist/modes.h"

#include <gtest/gtest.h>

#include "arealist/list_format_samples.h"
#include "arealist/uplink_list.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Names come in slot order with the command entries first, so comparing the whole vector checks
// order and count too, and back() is the last area of the list.
std::vector<std::string> trimmedNames(const EntryTable& table) {
  std::vector<std::string> names;
  for (const Entry& e : test::entriesOf(table)) names.emplace_back(trimRightBlanks(e.name));
  return names;
}

TEST(ModeSwitch, CommandEntriesThenAreas) {
  test::SessionFixture f;
  f.fs.write("ECHO.LST", "*ECHO1 Echo one\r\n");
  f.fs.write("FILE.LST", "#FILES1 Files one\r\n");
  // The setting is in lower case and the file was written in upper case, so the switch succeeds
  // only if the lookup ignores case.
  f.session.aka().AREAFIXLIST = "echo.lst";
  f.session.aka().FILESCANLIST = "FILE.LST";
  struct Case {
    const char* what;
    ListEvents (*switchTo)(Session&);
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
  // Both cases run on one session. The second builds its 7 entries in the room of the first
  // table's 8, so the exact comparison of names also shows that nothing of the old table is left
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListEvents events = c.switchTo(f.session);
    EXPECT_EQ(f.session.fileScanMode, c.fileScanMode);
    EXPECT_EQ(trimmedNames(f.session.table), c.names);
    // Slots count from 1, and the first area follows the commands: slot 8 in FileScan mode, slot 7
    // in AreaFix mode.
    for (int i = 1; i < f.session.firstAreaSlot(); ++i) {
      EntryView command = f.session.table.at(i);
      EXPECT_EQ(command.mark, " ");
      EXPECT_EQ(command.description, "");
    }
    // A mode switch applies no own list, so this mark can only come from the character that leads
    // the area's line in the uplink list.
    EXPECT_EQ(f.session.table.at(f.session.firstAreaSlot()).mark, c.areaMark);
    EXPECT_TRUE(events.tableRebuilt);
    EXPECT_FALSE(events.akaChanged);
  }
}

// The dash line here is bare and gives no area. One with a text after it, such as "--- x", is an
// area in AreaFix mode, as a case of LoadFirstRows shows.
TEST(ModeSwitch, ListWithoutUsableLinesLeavesCommandsOnly) {
  test::SessionFixture f;
  f.fs.write("ECHO.LST", "; comment\r\nabc\r\nhttp://example.org/areas\r\n-----\r\n");
  f.session.aka().AREAFIXLIST = "ECHO.LST";
  switchToAreaFixMode(f.session);
  EXPECT_EQ(f.session.table.entryCount(), 6);
}

TEST(ModeSwitch, MissingOrUnnamedListIsARuntimeError) {
  test::SessionFixture f;
  f.session.aka().AREAFIXLIST = "GONE.LST";
  // The error is caught by hand because both its code and its text are checked. FAIL() returns
  // from the test, so the FILESCANLIST half runs only once this half has thrown.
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
struct TwoAkas : test::SessionFixture {
  TwoAkas() : SessionFixture(2) {
    // The last name differs by AKA and by mode (ECHO1, FILE2 and so on), so it tells which list a
    // table was read from. AREA stands first in each list, in the first area slot.
    for (int i = 1; i <= 2; ++i) {
      std::string n = std::to_string(i);
      fs.write("E" + n + ".LST", "AREA echo\r\nECHO" + n + " x\r\n");
      fs.write("F" + n + ".LST", "AREA files\r\nFILE" + n + " x\r\n");
      // One own list serves both AKAs and both modes. It names AREA alone, so a '*' on AREA shows
      // that the own list was applied.
      fs.write("MY.LST", "AREA \r\n");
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
  // Starting at the last AKA makes the first switch wrap: 2 + 1 is above the AKA count of 2, so it
  // goes to 1. The second switch below is the plain step from 1 to 2.
  f.session.currentAka = 2;
  switchToFileScanMode(f.session);
  EXPECT_EQ(f.session.table.at(8).mark, " ");  // a mode switch reads no own list
  ListEvents events = switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_TRUE(f.session.fileScanMode);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "FILE1");
  EXPECT_EQ(f.session.table.at(8).mark, "*");
  EXPECT_TRUE(events.tableRebuilt);
  EXPECT_TRUE(events.akaChanged);
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 2);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "FILE2");
}

TEST(SwitchToNextAka, SingleAkaReloadsItself) {
  test::SessionFixture f;
  f.fs.write("E.LST", "AREA x\r\n");
  f.session.aka().AREAFIXLIST = "E.LST";
  switchToAreaFixMode(f.session);
  // The mark is set by hand on the only area, after six commands. The reload gives the same
  // entries again, so its loss is what shows that the table was built anew.
  f.session.table.setMark(7, '+');
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_EQ(f.session.table.entryCount(), 7);
  EXPECT_EQ(f.session.table.at(7).mark, " ");  // marks of the old table are gone
}

TEST(LoadFirstTable, AreaFixModeOfAkaOneWithOwnList) {
  TwoAkas f;
  // Both values differ from what the first table needs, so the test fails if loadFirstTable keeps
  // the session's AKA or mode instead of setting them.
  f.session.currentAka = 2;
  f.session.fileScanMode = true;
  loadFirstTable(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_FALSE(f.session.fileScanMode);
  EXPECT_EQ(trimmedNames(f.session.table).back(), "ECHO1");
  EXPECT_EQ(f.session.table.at(7).mark, "*");
}

// The list is read in two halves at once, cut at the line nearest the middle.
// Wherever that cut falls (among dash lines that take back areas of the half
// before, blank and comment lines, CR, LF and CR LF ends, an unended last
// line), the table is the one a single reading of the whole list gives.
TEST(ModeSwitch, ReadingInTwoHalvesGivesTheWholeList) {
  // Each run of neighbouring lines is tried as a list of its own: 15 lines give 120 lists for each
  // mode. "FIVE fifth" has no line end, so it is the unended last line when a run stops there and
  // otherwise joins with the line after it. The three dash lines at the end can outnumber the
  // areas before them; joinHalves then keeps 1 - min(1, 3) = 0 areas, where a bare unsigned
  // subtraction would wrap.
  const std::vector<std::string> lines = {
      "ONE first\r\n", "-- gone\r\n",   "TWO second\n",  "\r\n",           "-----\r",
      "-----\n",       "THREE third\r", "; comment\r\n", "*FOUR linked\n", "-- again\r\n",
      "FIVE fifth",    "SIX sixth\r\n", "--\r\n",        "--\r\n",         "--\r\n"};
  for (bool fileScan : {false, true}) {
    for (std::size_t first = 0; first < lines.size(); ++first) {
      for (std::size_t last = first + 1; last <= lines.size(); ++last) {
        std::string content;
        for (std::size_t i = first; i < last; ++i) content += lines[i];
        SCOPED_TRACE(testing::Message()
                     << "fileScan " << fileScan << ", lines " << first << ".." << last);
        test::SessionFixture f;
        f.fs.write("LIST.LST", content);
        (fileScan ? f.session.aka().FILESCANLIST : f.session.aka().AREAFIXLIST) = "LIST.LST";
        fileScan ? switchToFileScanMode(f.session) : switchToAreaFixMode(f.session);
        // The expected table borrows its command entries from the table under test, so only the
        // areas, appended here in a single pass, are really compared.
        EntryTable whole;
        for (int i = 1; i <= f.session.commandCount(); ++i)
          whole.append(f.session.table.at(i).value());
        appendUplinkAreas(whole, content, fileScan);
        // This has to be an ASSERT: equal names mean equal sizes, which the loop below relies on
        // when it indexes read by the size of once.
        ASSERT_EQ(trimmedNames(f.session.table), trimmedNames(whole));
        std::vector<Entry> read = test::entriesOf(f.session.table), once = test::entriesOf(whole);
        for (std::size_t i = 0; i < once.size(); ++i) {
          EXPECT_EQ(read[i].mark, once[i].mark);
          EXPECT_EQ(read[i].description, once[i].description);
        }
      }
    }
  }
}

// Start-up shows the first page of a long plain list before the whole table is
// read: those rows are already as the whole table has them.
TEST(LoadFirstRows, AreTheFirstRowsOfTheWholeTable) {
  // Six commands leave room for 12 areas, so AREA12 is the last row of the page and AREA13 the
  // first one after it.
  constexpr std::size_t kRows = 18;
  auto areas = [](int from, int to) {
    std::string list;
    for (int i = from; i <= to; ++i)
      list += "AREA" + std::to_string(i) + " area number " + std::to_string(i) + "\r\n";
    return list;
  };
  // Every third area is linked, which gives the 6 of 20 that the closing line states. With 20
  // areas the list is longer than a page, so it is its format and not its length that makes
  // loadFirstRows return nothing.
  std::string crashMail = "This is a list of all available areas at 2:2400/100.0:\r";
  for (int i = 1; i <= 20; ++i)
    crashMail += samples::crashMailRow(i % 3 == 0 ? '*' : ' ', "AREA" + std::to_string(i), "x");
  crashMail += "\rTotally 20 areas, you are connected to 6 of them.\r";
  // Rows come only when the list has more than the page holds: 12 areas make 6 + 12 = 18 entries
  // and give nothing, 13 make 19 and give rows. Ctrl+Z after AREA5 leaves 11 entries, however much
  // text follows.
  struct Case {
    const char* what;
    std::string list;
    const char* own;  // nullptr: no own list
    bool firstRows;   // the rows come before the rest
  } cases[] = {
      {"long plain list, own areas on and after the first page", "; header\r\n\r\n" + areas(1, 40),
       "AREA2\r\nAREA12\r\nAREA13\r\nAREA40\r\n", true},
      {"LF, CR and CR LF ends, comments between",
       areas(1, 5) + "; x\n" + "AREA6 a\rAREA7 b\n" + areas(8, 30), "AREA7\r\n", true},
      {"a dash line is an area in AreaFix mode", areas(1, 3) + "--- x\r\n" + areas(4, 30), nullptr,
       true},
      {"exactly the first page", areas(1, 12), "AREA1\r\n", false},
      {"shorter than a page", areas(1, 11), "AREA11\r\n", false},
      {"one more than a page", areas(1, 13), "AREA13\r\n", true},
      {"Ctrl+Z ends the list on the first page", areas(1, 5) + "\x1a" + areas(6, 30), nullptr,
       false},
      {"no own list", areas(1, 30), nullptr, true},
      {"a list in a robot's format is read at once", crashMail, "AREA4\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListContents lists{std::make_shared<const std::string>(c.list), nullptr, false};
    if (c.own) lists.own = std::make_shared<const OwnList>(c.own, false);
    EntryTable whole = loadTable(lists, Threads::Some);
    std::optional<EntryTable> rows = loadFirstRows(lists, kRows, Threads::Some);
    ASSERT_EQ(rows.has_value(), c.firstRows);
    if (!rows) continue;
    std::vector<Entry> first = test::entriesOf(*rows), all = test::entriesOf(whole);
    ASSERT_EQ(first.size(), kRows);
    // Besides keeping the index in range, this checks that rows were given only for a table that
    // goes on after them.
    ASSERT_GT(all.size(), kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
      EXPECT_EQ(first[i].mark, all[i].mark) << i;
      EXPECT_EQ(first[i].name, all[i].name) << i;
      EXPECT_EQ(first[i].description, all[i].description) << i;
    }
  }
}

}  // namespace
}  // namespace tavimor
