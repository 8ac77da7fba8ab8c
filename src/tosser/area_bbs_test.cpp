// Tests of the AREA.BBS update: line types H, S and J, kept and cancelled lines.
#include "tosser/area_bbs.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// Runs the AREA.BBS update on tables of cases, each giving a line type, a starting file and tags
// to order or cancel, with the file text and counter that must result. runBbsCase builds a new
// session for each case, so no number carries over to the next. Tests that need an error, a second
// run or the list of skipped areas set up their sessions themselves.
struct BbsCase {
  const char* name;
  std::string typ;
  std::string content;
  std::vector<std::string> ordered, cancelled;
  std::string expected;
  // The whole text of AREABBS.DAT after the run, with no line end.
  std::string counterAfter;
};

void runBbsCase(const BbsCase& c, const char* counter) {
  SCOPED_TRACE(c.name);
  test::TosserSession t;
  t.session.settings.AREABBS = "AREA.BBS";
  t.session.settings.TYP = c.typ;
  t.session.settings.MSGBASE = "C:\\MAIL";
  t.fs.write("AREA.BBS", c.content);
  // A null counter starts without AREABBS.DAT, but the checks below still expect the file, since
  // the update creates it.
  if (counter) t.fs.write("AREABBS.DAT", counter);
  // Cancels enter the table before orders, so a tag in both lists has its "-" entry first.
  for (const std::string& name : c.cancelled) t.area(name, "-");
  for (const std::string& name : c.ordered) t.area(name, "+");
  t.update();
  EXPECT_EQ(t.fs.read("AREA.BBS"), c.expected);
  EXPECT_EQ(t.fs.read("AREABBS.DAT"), c.counterAfter);
  // An exact listing, so that a leftover working file would fail the case too.
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"AREA.BBS", "AREABBS.DAT"}));
}

// The board comes from the last line as it stood before the cancels: with AREA.B on 12 taken out,
// X still gets 13. A last line that does not begin with a number counts as board 0, so the next
// area gets 1. Numbers are 16 bits wide, so 65535 is followed by 0.
TEST(AreaBbsTypeH, NumbersOnFromTheLastLinesBoard) {
  const std::string board12 = "1  AREA.A  2:240/5\r\n12  AREA.B  2:240/5\r\n";
  BbsCase cases[] = {
      {"last board 12",
       "H",
       board12,
       {"X", "Y"},
       {},
       board12 + "13  X  2:240/5\r\n14  Y  2:240/5\r\n",
       "14"},
      {"nothing ordered keeps the last board", "H", board12, {}, {}, board12, "12"},
      {"comment last",
       "H",
       board12 + "; end\r\n",
       {"X"},
       {},
       board12 + "; end\r\n1  X  2:240/5\r\n",
       "1"},
      {"empty last line", "H", board12 + "\r\n", {"X"}, {}, board12 + "\r\n1  X  2:240/5\r\n", "1"},
      {"path last line",
       "H",
       "C:\\MAIL\\X  AREA.X\r\n",
       {"X"},
       {},
       "C:\\MAIL\\X  AREA.X\r\n1  X  2:240/5\r\n",
       "1"},
      {"no lines", "H", "", {"X"}, {}, "1  X  2:240/5\r\n", "1"},
      {"cancelled last line still counts",
       "H",
       board12,
       {"X"},
       {"AREA.B"},
       "1  AREA.A  2:240/5\r\n13  X  2:240/5\r\n",
       "13"},
      {"tab after the number",
       "H",
       "12\tAREA.B\t2:240/5\r\n",
       {"X"},
       {},
       "12\tAREA.B\t2:240/5\r\n13  X  2:240/5\r\n",
       "13"},
      {"leading blanks before the number",
       "H",
       "   7  AREA.C\r\n",
       {"X"},
       {},
       "7  AREA.C\r\n8  X  2:240/5\r\n",
       "8"},
      {"number glued to text", "H", "12AREA\r\n", {"X"}, {}, "12AREA\r\n1  X  2:240/5\r\n", "1"},
      {"typ as a whole word", "HUDSON", board12, {"X"}, {}, board12 + "13  X  2:240/5\r\n", "13"},
      {"board wraps after 65535",
       "H",
       "65535  A\r\n",
       {"X"},
       {},
       "65535  A\r\n0  X  2:240/5\r\n",
       "0"},
      {"lf only stays lf only",
       "H",
       "12  A  2:240/5\n",
       {"X"},
       {},
       "12  A  2:240/5\n13  X  2:240/5\n",
       "13"},
  };
  // For type H the counter file only receives the last board number.
  for (const auto& c : cases) runBbsCase(c, "500");
}

// The counter file holds the last number used: from 41 the first new base is AR000042, two areas
// leave 43, and with nothing ordered it stays 41. A missing file counts as 0, so numbering begins
// at 1.
TEST(AreaBbsTypesSAndJ, NumberFromTheCounterFile) {
  BbsCase cases[] = {
      {"type S", "S", "", {"AREA.ONE"}, {}, "$C:\\MAIL\\AR000042    AREA.ONE    2:240/5\r\n", "42"},
      {"type J", "J", "", {"AREA.ONE"}, {}, "!C:\\MAIL\\AR000042    AREA.ONE    2:240/5\r\n", "42"},
      {"two areas",
       "S",
       "",
       {"A", "B"},
       {},
       "$C:\\MAIL\\AR000042    A    2:240/5\r\n$C:\\MAIL\\AR000043    B    2:240/5\r\n",
       "43"},
      {"nothing ordered", "J", "X\r\n", {}, {}, "X\r\n", "41"},
  };
  for (const auto& c : cases) runBbsCase(c, "41");
  runBbsCase(
      {"missing counter file", "S", "", {"A"}, {}, "$C:\\MAIL\\AR000001    A    2:240/5\r\n", "1"},
      nullptr);
}

// A counter file that is missing or behind must not give a new area a
// base that a line of AREA.BBS has already.
TEST(AreaBbsTypesSAndJ, SkipNumbersWhoseBasesTheFileNames) {
  // Bases 1, 2 and 4 are taken, the last by a pass-through line, so X gets 3 and Y skips to 5.
  const std::string taken =
      "Demo BBS ! Sysop\r\n$C:\\MAIL\\AR000001    A    2:240/5\r\n!c:/mail/ar000002 B\r\n"
      "#C:\\MAIL\\AR000004\tD\r\n";
  // Numbers 1 to 3 all appear here, but on the origin line, in a comment and on another drive, so
  // X still gets 1.
  const std::string notTaken =
      "C:\\MAIL\\AR000001 ! Sysop\r\n; $C:\\MAIL\\AR000002 A\r\n$D:\\MAIL\\AR000003 B\r\n";
  BbsCase cases[] = {
      {"signs of every type, any letter case and slash",
       "S",
       taken,
       {"X", "Y"},
       {},
       taken + "$C:\\MAIL\\AR000003    X    2:240/5\r\n$C:\\MAIL\\AR000005    Y    2:240/5\r\n",
       "5"},
      {"the origin line, comments and other stems take nothing",
       "J",
       notTaken,
       {"X"},
       {},
       notTaken + "!C:\\MAIL\\AR000001    X    2:240/5\r\n",
       "1"},
  };
  for (const auto& c : cases) runBbsCase(c, nullptr);
}

// Tags are compared whole and with their letter case: cancelling AREA.ONE leaves AREA.ONE.LOCAL,
// area.one and the line that has AREA.ONE only in its path. All three lines of AREA.TWO go, not
// just the first. Kept lines lose leading blanks but not a leading tab.
TEST(AreaBbsLines, KeptLinesLoseLeadingBlanksAndCancelledTagsGo) {
  // A kept line must come back at its full length; newArea bounds only the lines it adds.
  const std::string longTail(300, 'x');
  std::vector<std::string> lines = {
      "Hipposoft!Sysop",
      "; $C:\\MAIL\\X    AREA.ONE  (a comment)",
      "$C:\\MAIL\\AR000001    AREA.ONE    2:240/5",  // cancelled
      "$C:\\MAIL\\AR000002    AREA.ONE.LOCAL    2:240/5",
      "$C:\\MAIL\\AR000003    area.one    2:240/5",
      "#X AREA.TWO 2:240/5 2:240/6",           // cancelled
      "$/var/max/two\tAREA.TWO\t\t1:249/303",  // cancelled
      "  12  AREA.TWO  2:240/5",               // cancelled
      "$C:\\MAIL\\AREA.ONE    OTHER    2:240/5",
      "   ;AREA.ONE AREA.ONE",
      "      ",
      "\tTAB  AREA.THREE",
      "  $C:\\MAIL\\AR000009    LONG    " + longTail,
  };
  std::string expected =
      "Hipposoft!Sysop\r\n"
      "; $C:\\MAIL\\X    AREA.ONE  (a comment)\r\n"
      "$C:\\MAIL\\AR000002    AREA.ONE.LOCAL    2:240/5\r\n"
      "$C:\\MAIL\\AR000003    area.one    2:240/5\r\n"
      "$C:\\MAIL\\AREA.ONE    OTHER    2:240/5\r\n"
      ";AREA.ONE AREA.ONE\r\n"
      "\r\n"
      "\tTAB  AREA.THREE\r\n"
      "$C:\\MAIL\\AR000009    LONG    " +
      longTail + "\r\n";
  // With no area ordered the counter keeps its 5, whatever numbers the cancelled lines had.
  runBbsCase({"cancel", "S", joinLines(lines), {}, {"AREA.ONE", "AREA.TWO"}, expected, "5"}, "5");
}

// The first line is the origin line: never an area, never taken out, even
// when its second word is a cancelled tag or an ordered one.
TEST(AreaBbsLines, OriginLineIsNoArea) {
  const std::string origin = "Demo BBS ! Joe Sysop\r\n";
  // The old line with base 1 goes and the ordered area is numbered on from the counter, 2, to 3.
  runBbsCase({"cancel and order its second word",
              "S",
              origin + "$C:\\MAIL\\AR000001    BBS    2:240/5\r\n",
              {"BBS"},
              {"BBS"},
              origin + "$C:\\MAIL\\AR000003    BBS    2:240/5\r\n",
              "3"},
             "2");
}

// A counter that is not a number makes the update throw with both files left in place. Once the
// counter can be read, the same session succeeds.
TEST(AreaBbsLines, HostMessageBaseAndGarbageCounter) {
  test::TosserSession t;
  t.session.settings.AREABBS = "AREA.BBS";
  t.session.settings.TYP = "S";
  t.fs.mkdir("Fido/MsgBase");
  t.session.settings.MSGBASE = "/Fido/MsgBase";
  // The leading blanks serve as a marker: any rewrite strips them, so finding them after the error
  // shows that the file was not touched.
  t.fs.write("AREA.BBS", "  X  Y\r\n");
  t.area("NEW.AREA", "+");
  t.fs.write("AREABBS.DAT", "x1");
  try {
    t.update();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), kInvalidNumber);
  }
  EXPECT_EQ(t.fs.read("AREA.BBS"), "  X  Y\r\n");
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"AREA.BBS", "AREABBS.DAT", "Fido"}));

  // The order is still in the session's table, so a second update adds the area with number 2,
  // joined to MSGBASE with that path's own slashes.
  t.fs.write("AREABBS.DAT", "1");
  t.update();
  EXPECT_EQ(t.fs.read("AREA.BBS"),
            "X  Y\r\n$" + std::string("/Fido/MsgBase/AR000002") + "    NEW.AREA    2:240/5\r\n");
}

// OLD has a line already and NEW is ordered twice, yet only one line is added. Type S goes from
// counter 5 to 6; type H ignores the counter and goes from board 3 of the last line to 4.
TEST(AreaBbsLines, AreaDefinedAlreadyGetsNoLineAndNoNumber) {
  const std::string old = "Demo BBS ! Sysop\r\n$C:\\MAIL\\AR000001    OLD    2:240/5\r\n";
  runBbsCase({"type S",
              "S",
              old,
              {"OLD", "NEW", "NEW"},
              {},
              old + "$C:\\MAIL\\AR000006    NEW    2:240/5\r\n",
              "6"},
             "5");
  runBbsCase({"type H",
              "H",
              "Demo BBS ! Sysop\r\n3  OLD  2:240/5\r\n",
              {"OLD", "NEW", "NEW"},
              {},
              "Demo BBS ! Sysop\r\n3  OLD  2:240/5\r\n4  NEW  2:240/5\r\n",
              "4"},
             "5");
}

// AREA.BBS parts words at blanks and tabs, and its tossers read a ';' as
// the start of a comment: a tag holding one would define another area.
TEST(AreaBbsLines, TagsAreaBbsWouldReadOtherwiseAreSkipped) {
  // Tags such as $CRACK$ and TAG!# pass because the type signs are looked for only in a line's
  // first word, never in the tag.
  struct Case {
    std::string tag;
    bool skipped;
  } cases[] = {
      {"TAG;SEMI", true}, {"TAG SP", true},       {"TAG\tTAB", true}, {"TAG\x1a", true},
      {"", true},         {"SPB.OS2.Q&A", false}, {"$CRACK$", false}, {"TAG!#", false},
  };
  // Without a counter file type S begins at 1, and so does type H with no lines to number on from,
  // so one set of expected numbers serves both.
  for (const char* typ : {"S", "H"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(typ) + " " + c.tag);
      test::TosserSession t;
      t.session.settings.AREABBS = "AREA.BBS";
      t.session.settings.TYP = typ;
      t.fs.write("AREA.BBS", "");
      t.area(c.tag, "+");
      // NEXT follows each tag to show that a skipped area does not stop the update, and its number
      // tells whether the skip used one up.
      t.area("NEXT", "+");
      TosserUpdate u = t.update();
      std::vector<std::string> added = {"NEXT"};
      if (!c.skipped) added.insert(added.begin(), c.tag);
      EXPECT_EQ(u.added, added);
      ASSERT_EQ(u.skipped.size(), c.skipped ? 1u : 0u);
      for (const SkippedArea& skipped : u.skipped) EXPECT_EQ(skipped.reason, SkipReason::UnsafeTag);
      std::string number = c.skipped ? "1" : "2";
      EXPECT_EQ(t.fs.read("AREABBS.DAT"), number) << "a skipped area takes no number";
    }
  }
}

// 70000 - 65536 = 4464. The word -1 is no unsigned number, so it gives 0 and does not wrap to
// 65535.
TEST(AreaBbsLines, BoardNumberOfALine) {
  EXPECT_EQ(boardNumberOf("12  AREA"), 12);
  EXPECT_EQ(boardNumberOf("12"), 12);
  EXPECT_EQ(boardNumberOf("70000 A"), 4464);
  EXPECT_EQ(boardNumberOf("-1 A"), 0);
  EXPECT_EQ(boardNumberOf(""), 0);
}

}  // namespace
}  // namespace tavimor
