// Tests of the Squish configuration update and of the choice of tosser file.
#include "tosser/squish_config.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_test_fixture.h"
#include "tosser/tosser_update.h"

namespace tavimor {
namespace {

// Each test writes a configuration, and a counter where it matters, into the session's file
// system, marks areas, runs update() and compares the files and the TosserUpdate it returns. The
// mark '+' orders an area and '-' cancels one; '*' and ' ' leave the configuration as it is. New
// lines take their number from the counter file, past the numbers whose bases the configuration
// names. Tests with a table build a fresh TosserSession per row, so no file or counter passes from
// one row to the next; tests of one scenario use the fixture. The last test also covers the choice
// between the Squish configuration and AREA.BBS.
class SquishUpdate : public ::testing::Test, public test::TosserSession {
 protected:
  // A test that needs another path overwrites this one before it calls update(), which is when the
  // path is read.
  SquishUpdate() { session.settings.SQUISHPATH = "SQUISH.CFG"; }
};

// Pins the spacing that echoAreaLine puts between its parts: six blanks before the base, three
// before -$, two before -$d, three before -$m and seven before the uplink. An empty DAYSTOKEEP or
// MAXMSG drops its flag together with the blanks before it.
TEST(SquishLine, FormatsOfTheEchoAreaLine) {
  struct Case {
    const char* name;
    std::string days, maxMsg, destAddr, area, expected;
  } cases[] = {
      {"days only", "14", "", "2:240/5", "AREA.ONE",
       "EchoArea AREA.ONE      C:\\SQUISH\\AR000042   -$  -$d14       2:240/5"},
      {"days and max", "14", "500", "2:240/5", "AREA.ONE",
       "EchoArea AREA.ONE      C:\\SQUISH\\AR000042   -$  -$d14   -$m500       2:240/5"},
      {"max only", "", "500", "2:240/5", "AREA.ONE",
       "EchoArea AREA.ONE      C:\\SQUISH\\AR000042   -$   -$m500       2:240/5"},
      {"no flags", "", "", "2:240/5", "AREA.ONE",
       "EchoArea AREA.ONE      C:\\SQUISH\\AR000042   -$       2:240/5"},
      {"empty destaddr", "14", "", "", "AREA.ONE",
       "EchoArea AREA.ONE      C:\\SQUISH\\AR000042   -$  -$d14       "},
      {"cut to 255", "", "", "2:240/5", std::string(250, 'N'),
       ("EchoArea " + std::string(250, 'N')).substr(0, 255)},
  };
  // In the last row the keyword and its blank take 9 characters, so of the 250 N's 246 fit into
  // 255 and the base, flags and uplink are cut off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    t.session.settings.DAYSTOKEEP = c.days;
    t.session.settings.MAXMSG = c.maxMsg;
    // The uplink comes from the AKA and not from the settings. When it is empty the seven blanks
    // before it still end the line.
    t.session.aka().DESTADDR = c.destAddr;
    t.fs.write("SQUISH.CFG", "");
    // The counter holds the number given last, so 41 makes the new base AR000042 and 42 is written
    // back.
    t.fs.write("AREASQ.DAT", "41");
    t.area(c.area, "+");
    t.update();
    EXPECT_EQ(t.fs.read("SQUISH.CFG"), c.expected + "\r\n");
    // This holds for the cut line too: its number is used up although the line no longer shows it.
    EXPECT_EQ(t.fs.read("AREASQ.DAT"), "42");
  }
}

// Squish parts words at blanks and tabs and reads a ';' as the start of a
// comment: a tag holding one would define another area. A skipped area
// takes no number.
TEST(SquishLine, TagsSquishWouldReadOtherwiseAreSkipped) {
  // Blanks, a semicolon, control characters, the byte 7F and an empty name make a tag unusable;
  // other punctuation and bytes above 7F pass unchanged into the line.
  struct Case {
    std::string tag;
    bool skipped;
  } cases[] = {
      {"TAG;SEMI", true}, {"TAG SP", true},   {"TAG\tTAB", true},    {"TAG\x01", true},
      {"TAG\x7f", true},  {"", true},         {"TAG#1", false},      {"SPB.OS2.Q&A", false},
      {"$CRACK$", false}, {"\x8eTAG", false}, {"\"QUOTED\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    t.fs.write("SQUISH.CFG", "");
    t.area(c.tag, "+");
    // A second, harmless area shows by its number whether the first one used one up.
    t.area("NEXT", "+");
    TosserUpdate u = t.update();
    // With no counter file the numbers start at 1: NEXT gets 000001 after a skipped tag and 000002
    // after an accepted one.
    std::string next = "EchoArea NEXT      C:\\SQUISH\\AR00000" +
                       std::string(c.skipped ? "1" : "2") + "   -$       2:240/5\r\n";
    if (c.skipped) {
      // ASSERT rather than EXPECT, because the next lines index skipped[0] and must not run on an
      // empty vector.
      ASSERT_EQ(u.skipped.size(), 1u);
      EXPECT_EQ(u.skipped[0].tag, c.tag);
      EXPECT_EQ(u.skipped[0].reason, SkipReason::UnsafeTag);
      EXPECT_EQ(t.fs.read("SQUISH.CFG"), next);
    } else {
      EXPECT_TRUE(u.skipped.empty());
      EXPECT_EQ(t.fs.read("SQUISH.CFG"),
                "EchoArea " + c.tag + "      C:\\SQUISH\\AR000001   -$       2:240/5\r\n" + next);
    }
  }
}

// A missing counter file counts as 0. The number is 16 bits wide, so after 65535 comes 0 and then
// 1, which leaves 1 in the file.
TEST(SquishNumbering, CountsOnFromTheCounterFile) {
  struct Case {
    const char* name;
    const char* counter;  // nullptr: no counter file
    int ordered;
    std::vector<std::string> numbers;
    std::string counterAfter;
  } cases[] = {
      {"missing file", nullptr, 1, {"000001"}, "1"},
      {"seven", "7", 3, {"000008", "000009", "000010"}, "10"},
      {"wraps after 65535", "65535", 2, {"000000", "000001"}, "1"},
      {"nothing ordered, missing file", nullptr, 0, {}, "0"},
      {"nothing ordered keeps the number", " 17\r\n", 0, {}, "17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    // This area line names a base without a number, so it takes none from the new areas and must
    // come through unchanged.
    t.fs.write("SQUISH.CFG", "NetArea NETMAIL C:\\NETMAIL\r\n");
    if (c.counter) t.fs.write("AREASQ.DAT", c.counter);
    // The '*' areas stand between the ordered ones to show that they get no line and no number.
    for (int i = 0; i < c.ordered; ++i) {
      t.area("SUBSCRIBED." + std::to_string(i), "*");
      t.area("ORDERED." + std::to_string(i), "+");
    }
    t.update();
    std::string expected = "NetArea NETMAIL C:\\NETMAIL\r\n";
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
      expected += "EchoArea ORDERED." + std::to_string(i) + "      C:\\SQUISH\\AR" + c.numbers[i] +
                  "   -$       2:240/5\r\n";
    EXPECT_EQ(t.fs.read("SQUISH.CFG"), expected);
    // The counter is written even when nothing was ordered: a missing file becomes "0", and "
    // 17\r\n" is stored again as "17" without its blank and line end.
    EXPECT_EQ(t.fs.read("AREASQ.DAT"), c.counterAfter);
    // Just the two files may remain; a working copy left over would show up here.
    EXPECT_EQ(t.listing(), (std::vector<std::string>{"AREASQ.DAT", "SQUISH.CFG"}));
  }
}

// A counter file that is missing or behind must not give a new area a
// base that an area of the configuration has already.
TEST(SquishNumbering, SkipsNumbersWhoseBasesTheConfigurationNames) {
  // Numbers come from areaBase on each line, matched against the configured stem. With counter 1
  // and AR000002 named, 2 is passed over and the areas get 3 and 4. Without a counter 1 is free,
  // so they get 1 and 3. After 65535 comes 0, which is taken there, so they get 1 and 2.
  struct Case {
    const char* name;
    // areaBase passes over words that begin with '-' and stops at a ';', so a base after flags or
    // before a comment still counts. A base with five or seven digits, or a line whose first word
    // is ";" or EchoAreas, counts for nothing.
    std::string config;
    const char* counter;  // nullptr: no counter file
    std::vector<std::string> numbers;
    // The counter ends at the last number given, not at the highest one the configuration names.
    std::string counterAfter;
  } cases[] = {
      {"counter missing",
       "EchoArea A C:\\SQUISH\\AR000001 -$\r\nEchoArea B C:\\SQUISH\\AR000002 -$\r\n",
       nullptr,
       {"000003", "000004"},
       "4"},
      {"counter behind", "EchoArea A C:\\SQUISH\\AR000002\r\n", "1", {"000003", "000004"}, "4"},
      {"gaps are used", "EchoArea A C:\\SQUISH\\AR000002\r\n", nullptr, {"000001", "000003"}, "3"},
      {"any letter case and slash, any area line, flags first, comment after the base",
       "echoarea A c:/squish/ar000001\r\nBadArea BAD C:\\SQUISH\\AR000002;bad mail\r\n"
       "NetArea NET\tC:\\Squish\\Ar000003\r\nEchoArea B -$ -0 C:\\SQUISH\\AR000004\r\n",
       nullptr,
       {"000005", "000006"},
       "6"},
      {"other stems, other lengths and comments take nothing",
       "EchoArea A D:\\OTHER\\AR000001\r\nEchoArea B C:\\SQUISH\\AR00001\r\n"
       "EchoArea C C:\\SQUISH\\AR0000011\r\n; EchoArea D C:\\SQUISH\\AR000001\r\n"
       "EchoArea E C:\\SQUISH\\XR000001\r\nEchoAreas F C:\\SQUISH\\AR000002\r\n",
       nullptr,
       {"000001", "000002"},
       "2"},
      {"after 65535", "EchoArea A C:\\SQUISH\\AR000000\r\n", "65535", {"000001", "000002"}, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    t.fs.write("SQUISH.CFG", c.config);
    if (c.counter) t.fs.write("AREASQ.DAT", c.counter);
    t.area("NEW.ONE", "+");
    // The second area shows that the search goes on behind the first one's number and passes over
    // taken numbers again.
    t.area("NEW.TWO", "+");
    t.update();
    EXPECT_EQ(t.fs.read("SQUISH.CFG"),
              c.config + "EchoArea NEW.ONE      C:\\SQUISH\\AR" + c.numbers[0] +
                  "   -$       2:240/5\r\nEchoArea NEW.TWO      C:\\SQUISH\\AR" + c.numbers[1] +
                  "   -$       2:240/5\r\n");
    EXPECT_EQ(t.fs.read("AREASQ.DAT"), c.counterAfter);
  }
}

// There is no counter file, so 1 would be next. The numbers must be gathered from the lines as
// they were before the cancel; gathered afterwards, 1 would look free and NEW would open the old
// base.
TEST_F(SquishUpdate, CancelledAreasBaseStaysTaken) {
  // The cancelled area's base may still hold its messages.
  fs.write("SQUISH.CFG", "EchoArea OLD C:\\SQUISH\\AR000001\r\n");
  area("OLD", "-");
  area("NEW", "+");
  TosserUpdate u = update();
  EXPECT_EQ(u.removed, std::vector<std::string>{"OLD"});
  EXPECT_EQ(fs.read("SQUISH.CFG"), "EchoArea NEW      C:\\SQUISH\\AR000002   -$       2:240/5\r\n");
}

// When the whole range from 0 to 65535 is taken, the search for a number must end and report the
// area instead of going round for ever.
TEST_F(SquishUpdate, NoFreeNumberLeftSkipsTheAreaWithItsReason) {
  std::string config;
  // An int, because a 16-bit counter would wrap to 0 after 65535 and the loop would never end.
  for (int n = 0; n <= 65535; ++n)
    config += "EchoArea A" + std::to_string(n) + " C:\\SQUISH\\AR" +
              sixDigits(static_cast<std::uint16_t>(n)) + "\r\n";
  fs.write("SQUISH.CFG", config);
  fs.write("AREASQ.DAT", "17");
  area("NEW", "+");
  area("NEWER", "+");
  TosserUpdate u = update();
  ASSERT_EQ(u.skipped.size(), 2u);
  // The second area is checked to show that the search gives up for each order and not just for
  // the first.
  EXPECT_EQ(u.skipped[1].tag, "NEWER");
  EXPECT_EQ(u.skipped[1].reason, SkipReason::UnsafePath);
  EXPECT_TRUE(u.added.empty());
  EXPECT_EQ(fs.read("SQUISH.CFG"), config);
  // No number was given, so the counter keeps its value.
  EXPECT_EQ(fs.read("AREASQ.DAT"), "17");
}

TEST_F(SquishUpdate, GarbageCounterEndsWith106BeforeAnyFileIsTouched) {
  fs.write("SQUISH.CFG", "EchoArea AREA.ONE C:\\SQUISH\\AR000001\r\n");
  fs.write("AREASQ.DAT", "12abc");
  // The cancel alone would already change the configuration, so finding it unchanged below proves
  // that the counter is parsed before anything is replaced.
  area("AREA.ONE", "-");
  area("AREA.TWO", "+");
  try {
    update();
    // FAIL returns from the test at once, so the file checks below run after the expected error
    // and not without it.
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), kInvalidNumber);
  }
  EXPECT_EQ(fs.read("SQUISH.CFG"), "EchoArea AREA.ONE C:\\SQUISH\\AR000001\r\n");
  EXPECT_EQ(fs.read("AREASQ.DAT"), "12abc");
  EXPECT_EQ(listing(), (std::vector<std::string>{"AREASQ.DAT", "SQUISH.CFG"}));
}

// The keyword matches in any letter case but the tag must match exactly, as a whole second word.
// So AREA.ONE.LOCAL and area.one stay, and so does the line that has AREA.ONE in its path.
// AREA.TWO is defined twice and both lines go.
TEST_F(SquishUpdate, CancelRemovesOnlyTheAreasOwnDefinition) {
  std::vector<std::string> lines = {
      "; EchoArea AREA.ONE  an old comment naming the area",
      "EchoArea AREA.ONE  C:\\SQUISH\\AR000001 -$",  // cancelled
      "EchoArea AREA.ONE.LOCAL  C:\\SQUISH\\AR000002 -$",
      "echoAREA\tAREA.TWO\tC:\\SQUISH\\AR000003",  // cancelled: any case, tabs
      "EchoArea area.one C:\\SQUISH\\AR000004",
      "NetArea AREA.ONE C:\\NETMAIL",
      "EchoArea OTHER C:\\SQUISH\\AREA.ONE -$",
      "   EchoArea   AREA.TWO   C:\\SQUISH\\AR000005",  // cancelled
      "EchoArea",
      "EchoAreas AREA.ONE C:\\X",
  };
  fs.write("SQUISH.CFG", joinLines(lines));
  area("AREA.ONE", "-");
  area("AREA.TWO", "-");
  area("", "-");  // an empty name matches nothing
  area("AREA.THREE", " ");
  update();
  std::vector<std::string> kept = lines;
  // From the highest index down, so that an erase doesn't shift the lines still to be erased.
  for (int i : {7, 3, 1}) kept.erase(kept.begin() + i);
  EXPECT_EQ(fs.read("SQUISH.CFG"), joinLines(kept));
}

// A tag counts as defined as soon as this same update has added it, which is why the second NEW is
// reported beside OLD. Neither takes a number: from 7, NEW gets 8 and old gets 9.
TEST_F(SquishUpdate, AreaDefinedAlreadyGetsNoLineAndNoNumber) {
  fs.write("SQUISH.CFG", "EchoArea OLD C:\\SQUISH\\AR000001 -$\r\n");
  fs.write("AREASQ.DAT", "7");
  for (const char* name : {"OLD", "NEW", "NEW", "old"}) area(name, "+");
  TosserUpdate u = update();
  EXPECT_EQ(u.alreadyDefined, (std::vector<std::string>{"OLD", "NEW"}));
  EXPECT_EQ(u.added, (std::vector<std::string>{"NEW", "old"}));  // Squish tells tags apart by case
  EXPECT_EQ(fs.read("SQUISH.CFG"),
            "EchoArea OLD C:\\SQUISH\\AR000001 -$\r\n"
            "EchoArea NEW      C:\\SQUISH\\AR000008   -$       2:240/5\r\n"
            "EchoArea old      C:\\SQUISH\\AR000009   -$       2:240/5\r\n");
  EXPECT_EQ(fs.read("AREASQ.DAT"), "9");
}

// The limit of 255 holds for lines that echoAreaLine builds. Lines read from the file may be
// longer; they are kept to their last character, or removed with no remainder left behind.
TEST_F(SquishUpdate, LongLinesAreCopiedWhole) {
  std::string longLine =
      "EchoArea LONG.AREA C:\\SQUISH\\AR000001 -$n\"" + std::string(400, 'd') + "\"";
  std::string longCancelled = "EchoArea GONE C:\\SQUISH\\AR000002 " + std::string(300, 'x');
  fs.write("SQUISH.CFG", longLine + "\n" + longCancelled + "\n" + "EchoArea B C:\\B\n");
  area("GONE", "-");
  update();
  EXPECT_EQ(fs.read("SQUISH.CFG"), longLine + "\nEchoArea B C:\\B\n");
}

// The line end for new lines follows the file: LF if its lines end so, CRLF otherwise, also when
// it is empty. New lines go before a Ctrl-Z, since the text ends there.
TEST(SquishLineEnds, RewriteKeepsTheFilesLineEndStyle) {
  const std::string added = "EchoArea NEW.AREA      C:\\SQUISH\\AR000001   -$       2:240/5";
  struct Case {
    const char* name;
    // The literal is split after \x1a because the B would otherwise be read as a further hex
    // digit. In the last row the open line "B\r" is closed with CR LF although the file uses LF: a
    // lone LF would join the line's own CR into a line end, and the CR would be lost as text.
    std::string content, expected;
  } cases[] = {
      {"lf only stays lf only", "A\nB\n", "A\nB\n" + added + "\n"},
      {"crlf", "A\r\nB\r\n", "A\r\nB\r\n" + added + "\r\n"},
      {"empty file gets crlf", "", added + "\r\n"},
      {"no line end after the last line", "A\nB", "A\nB\n" + added + "\n"},
      {"ctrl z ends the text, what follows it stays",
       "A\r\n\x1a"
       "B\r\n",
       "A\r\n" + added +
           "\r\n\x1a"
           "B\r\n"},
      {"a bare cr is part of its line", "A\rB\r\n", "A\rB\r\n" + added + "\r\n"},
      {"an lf file's line that ends with a cr of its own stays so", "A\nB\r\r\nC\n",
       "A\nB\r\r\nC\n" + added + "\n"},
      {"an unended last line's own cr stays so", "A\nB\r", "A\nB\r\r\n" + added + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    t.fs.write("SQUISH.CFG", c.content);
    t.area("NEW.AREA", "+");
    t.update();
    EXPECT_EQ(t.fs.read("SQUISH.CFG"), c.expected);
  }
}

// A working copy named by swapping the extension for NEW would be the configuration itself here,
// and writing it would destroy the old lines.
TEST_F(SquishUpdate, SquishPathEndingInNewIsRewrittenNotLost) {
  session.settings.SQUISHPATH = "SQUISH.NEW";
  fs.write("SQUISH.NEW", "EchoArea OLD C:\\OLD\r\n");
  area("NEW.AREA", "+");
  update();
  EXPECT_EQ(fs.read("SQUISH.NEW"),
            "EchoArea OLD C:\\OLD\r\n"
            "EchoArea NEW.AREA      C:\\SQUISH\\AR000001   -$       2:240/5\r\n");
  EXPECT_EQ(listing(), (std::vector<std::string>{"AREASQ.DAT", "SQUISH.NEW"}));
}

TEST_F(SquishUpdate, KeepsTheRealNameAndPermissions) {
  // The setting uses a backslash and capitals while the file on disk is Max/Squish.cfg; the update
  // must find that file and not create a second one beside it.
  session.settings.SQUISHPATH = "MAX\\SQUISH.CFG";
  fs.write("Max/Squish.cfg", "EchoArea OLD C:\\OLD\n", 0640);
  area("NEW.AREA", "+");
  update();
  // The listing shows the top level, so the folder stands for the configuration in it; the check
  // for SQUISH.new below looks inside.
  EXPECT_EQ(listing(), (std::vector<std::string>{"AREASQ.DAT", "Max"}));
  EXPECT_EQ(fs.read("Max/Squish.cfg"),
            "EchoArea OLD C:\\OLD\n"
            "EchoArea NEW.AREA      C:\\SQUISH\\AR000001   -$       2:240/5\n");
  // The file is replaced by a renamed working copy, which has to be given the old file's mode.
  EXPECT_EQ(fs.mode("Max/Squish.cfg"), 0640u);
  EXPECT_FALSE(fs.exists("Max/SQUISH.new"));
}

TEST_F(SquishUpdate, ConfigurationBesideTheCounterKeepsBothApart) {
  // AREASQ.CFG and .\AREASQ.DAT would share the working copy name AREASQ.new.
  session.settings.SQUISHPATH = "AREASQ.CFG";
  fs.write("AREASQ.CFG", "EchoArea OLD C:\\OLD\r\n");
  fs.write("AREASQ.DAT", "4");
  area("NEW.AREA", "+");
  update();
  EXPECT_EQ(fs.read("AREASQ.CFG"),
            "EchoArea OLD C:\\OLD\r\n"
            "EchoArea NEW.AREA      C:\\SQUISH\\AR000005   -$       2:240/5\r\n");
  EXPECT_EQ(fs.read("AREASQ.DAT"), "5");
  EXPECT_EQ(listing(), (std::vector<std::string>{"AREASQ.CFG", "AREASQ.DAT"}));
}

// The stem is built from MSGBASE: a path with forward slashes keeps them and its letter case, and
// its closing slash is not doubled before AR.
TEST_F(SquishUpdate, HostMessageBaseIsWrittenAsConfigured) {
  fs.mkdir("Fido/MsgBase");
  session.settings.MSGBASE = "/Fido/MsgBase/";
  fs.write("SQUISH.CFG", "");
  area("NEW.AREA", "+");
  update();
  EXPECT_EQ(fs.read("SQUISH.CFG"), "EchoArea NEW.AREA      " +
                                       std::string("/Fido/MsgBase/AR000001") +
                                       "   -$       2:240/5\r\n");
}

// The lines name the bases of MSGBASE however they spell its folder: each
// number they take is taken, and a new line names MSGBASE as configured.
TEST_F(SquishUpdate, NumbersTakenInTheFolderHoweverItIsSpelled) {
  fs.mkdir("node/msgbase");
  fs.mkdir("node/other");
  session.settings.MSGBASE = "./node/msgbase";
  // A to D reach the folder without "./", through "..", with a backslash or in capitals, and take
  // 1 to 4. E lies in another folder and F has seven digits, so 5 is still free.
  fs.write("SQUISH.CFG",
           "EchoArea A ./node/msgbase/AR000001 -$ 2:240/5\r\n"
           "EchoArea B node/msgbase/ar000002 -$ 2:240/5\r\n"
           "EchoArea C /node/./other/../msgbase/AR000003 -$ 2:240/5\r\n"
           "EchoArea D node\\MSGBASE\\AR000004 -$ 2:240/5\r\n"
           "EchoArea E ./node/other/AR000005 -$ 2:240/5\r\n"
           "EchoArea F ./node/msgbase/AR0000077 -$ 2:240/5\r\n");
  area("NEW.AREA", "+");
  update();
  std::string config = fs.read("SQUISH.CFG");
  // rfind picks out the added line, which stands last.
  EXPECT_EQ(config.substr(config.rfind("EchoArea NEW.AREA")),
            "EchoArea NEW.AREA      ./node/msgbase/AR000005   -$       2:240/5\r\n");
}

// One session runs through three settings in turn. The area keeps its '+' between the updates, so
// it is ordered again in whichever file is chosen.
TEST(TosserUpdate, ChoosesSquishThenAreaBbsThenNothing) {
  test::TosserSession t;
  t.area("NEW.AREA", "+");
  t.update();
  EXPECT_TRUE(t.listing().empty());

  // Both files are configured now; the Squish path wins, and neither AREA.BBS nor its counter may
  // be touched.
  t.session.settings.AREABBS = "AREA.BBS";
  t.session.settings.TYP = "S";
  t.fs.write("AREA.BBS", "");
  t.session.settings.SQUISHPATH = "SQUISH.CFG";
  t.fs.write("SQUISH.CFG", "");
  t.update();
  EXPECT_EQ(t.fs.read("AREA.BBS"), "");
  EXPECT_NE(t.fs.read("SQUISH.CFG"), "");
  EXPECT_TRUE(t.fs.exists("AREASQ.DAT"));
  EXPECT_FALSE(t.fs.exists("AREABBS.DAT"));

  t.session.settings.SQUISHPATH = "";
  t.update();
  // The formats count separately: AREASQ.DAT already stands at 1, yet this base is AR000001 as
  // well because AREABBS.DAT starts from nothing.
  EXPECT_EQ(t.fs.read("AREA.BBS"), "$C:\\SQUISH\\AR000001    NEW.AREA    2:240/5\r\n");
  EXPECT_EQ(t.fs.read("AREABBS.DAT"), "1");
}

}  // namespace
}  // namespace tavimor
