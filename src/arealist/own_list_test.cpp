// The own subscription list: which lines give names and which entries they mark.
#include "arealist/own_list.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "platform/text.h"
#include "support/oracles.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Follows an own list from its text to the '*' marks it sets: first what a single line yields in
// each mode, then which names a whole content yields, then which entries those names mark, and
// last the same path on a session with list files. Where a test runs over a table of cases, the
// label of each row goes into the failure message, so a failing row can be told from its
// neighbours.
TEST(ParseOwnListLine, LineTable) {
  struct Case {
    const char* what;
    std::string line;
    bool fileScan;
    LineKind kind;
    // Left out in rows that yield no name; it is compared only when the expected kind is Listed.
    std::string name = "";
  } cases[] = {
      {"a bare tag", "AREA", false, LineKind::Listed, "AREA"},
      {"a URL alone", "http://example.org/", false, LineKind::Skipped},
      {"name and blank", "AREA ", false, LineKind::Listed, "AREA"},
      {"rest ignored", "AREA [x] \"y\"", false, LineKind::Listed, "AREA"},
      {"marker dropped", "ab~AREA x", false, LineKind::Listed, "AREA"},
      {"'#*' keeps the star", "#*AREA x", false, LineKind::Listed, "*AREA"},
      {"long name kept whole", std::string(45, 'N') + " ", false, LineKind::Listed,
       std::string(45, 'N')},
      {"tab after the name", "AREA\tx", false, LineKind::Listed, "AREA"},
      {"comment", ";AREA x", false, LineKind::Skipped},
      {"'>'", "AREA >x", false, LineKind::Skipped},
      {"dash in FileScan", "AREA -- x", true, LineKind::Dash},
      {"dash in AreaFix", "AREA -- x", false, LineKind::Listed, "AREA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnListLine got = parseOwnListLine(c.line, c.fileScan);
    // A wrong kind ends the whole test here, so the rows after it are not run; a wrong name below
    // lets the loop go on.
    ASSERT_EQ(got.kind, c.kind);
    if (c.kind == LineKind::Listed) {
      EXPECT_EQ(got.name, c.name);
    }
  }
}

TEST(ReadOwnListNames, DashTakesBackTheLastNameOnly) {
  // In FileScan mode the first dash line finds nothing to take back, the second takes back ONE,
  // and TWO stays. In AreaFix mode a dash line takes nothing back, and hyphens alone are no name,
  // so both names stay.
  const std::string content = "------\r\nONE x\r\n------\r\nTWO x\r\n";
  EXPECT_EQ(readOwnListNames(content, true), std::vector<std::string>{"TWO"});
  EXPECT_EQ(readOwnListNames(content, false), (std::vector<std::string>{"ONE", "TWO"}));
}

// The description is the same for all entries because marking looks only at mark and name.
Entry area(const char* mark, const char* name) { return Entry{mark, name, "text"}; }

TEST(MarkOwnListNames, ExactMatchesBecomeStarred) {
  EntryTable table;
  for (const Entry& e :
       {area(" ", "%HELP"), area(" ", "AREA1"), area("#", "AREA2"), area("~", "AREA3"),
        area(" ", "Area4"), area(" ", "DUP"), area("-", "DUP"), area("+", "OTHER")})
    table.append(e);
  const std::string own =
      "AREA1\r\n"   // a bare tag
      "AREA2 \r\n"  // '#' becomes '*'
      "* AREA3 subscribed\r\n"
      "area4 \r\n"      // letter case counts
      "DUP x\r\n"       // marks both entries of that name
      "%HELP \r\n"      // command entries take part
      "MISSING x\r\n";  // not in the table: nothing added
  markOwnListNames(table, readOwnListNames(own, false));
  std::vector<std::string> marks;
  for (const Entry& e : test::entriesOf(table)) marks.push_back(e.mark);
  EXPECT_EQ(marks, (std::vector<std::string>{"*", "*", "*", "*", " ", "*", "*", "+"}));
}

TEST(ApplyOwnList, ReadsTheListOfTheModeWhenPresent) {
  test::SessionFixture f;
  // Both modes read the same uplink list, while each own list names a different area of it, so the
  // starred area shows which own list was used.
  f.fs.write("ECHO.LST", "AREA x\r\nFILES x\r\n");
  f.fs.write("MY.ECH", "AREA \r\n");
  f.fs.write("MY.FIL", "FILES \r\n");
  AkaSettings& aka = f.session.aka();
  aka.AREAFIXLIST = "ECHO.LST";
  aka.FILESCANLIST = "ECHO.LST";
  struct Case {
    const char* what;
    bool fileScan;
    std::string myEcho, myFiles;
    std::vector<std::string> marks;  // of AREA and FILES
  } cases[] = {
      {"AreaFix mode", false, "MY.ECH", "MY.FIL", {"*", " "}},
      {"FileScan mode", true, "MY.ECH", "MY.FIL", {" ", "*"}},
      {"missing file", false, "NONE.LST", "", {" ", " "}},
      {"not named", false, "", "MY.FIL", {" ", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aka.MYECHOLIST = c.myEcho;
    aka.MYFILESCANLIST = c.myFiles;
    c.fileScan ? switchToFileScanMode(f.session) : switchToAreaFixMode(f.session);
    applyOwnList(f.session);
    // The mode decides the slot: 7 in AreaFix mode, 8 in FileScan mode, which has one command
    // entry more.
    const int first = f.session.firstAreaSlot();
    // The two areas take slots first and first + 1, so in AreaFix mode 8 entries are expected. The
    // check must stop the test, since at() throws for a slot past the end.
    ASSERT_EQ(f.session.table.entryCount(), first + 1);
    EXPECT_EQ(f.session.table.at(first).mark, c.marks[0]);
    EXPECT_EQ(f.session.table.at(first + 1).mark, c.marks[1]);
  }
}

// A robot's reply saved as the own list names the areas it shows as linked.
TEST(ReadOwnListNames, RobotRepliesGiveTheirLinkedAreas) {
  struct Case {
    const char* what;
    std::string content;
    // Only the starred row counts in the first reply; the second has no stars, but lists connected
    // areas only, so both rows count.
    std::vector<std::string> names;
  } cases[] = {
      {"husky %LIST: the '*' rows",
       "Available areas for 2:5020/200\r\r"
       "*S   FIDOTEST ................................................ \"Fido test echo\"\r"
       " S   LINUX.GENERAL ............................................... \"Linux talk\"\r\r"
       "'*' = area is active\r\r 2 area(s) available, 1 area(s) linked\r",
       {"FIDOTEST"}},
      {"CrashMail %QUERY: every row",
       "This is a list of all connected areas at 2:5020/100.0:\r\r Group: A\r\r"
       " Tagname                       Description                         KB/week\r"
       " ----------------------------  ---------------------------------  --------\r"
       " ONE                           First                                     ?\r"
       " TWO                           Second                                    ?\r\r"
       "2 linked areas.\r",
       {"ONE", "TWO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readOwnListNames(c.content, false), c.names);
  }
}

}  // namespace
}  // namespace tavimor
