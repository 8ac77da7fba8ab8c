// Telling list formats apart (plain look-alikes stay plain) and reading
// SBBSecho, jNode and FILEBONE lists.
#include "arealist/list_format_samples.h"
#include "arealist/list_formats_test_util.h"

namespace tavimor {
namespace {

using test::linked;
using test::unlinked;

TEST(ListFormat, PlainListsThatResembleAReplyInOneLineStayPlain) {
  // One hint must not be enough, because a false match would read a plain list by the wrong rules.
  // A header counts only with an address after it, and a single husky, CrashMail or FILEBONE row
  // is not sufficient. The tear line here names none of the robots, and the jNode and FMail
  // look-alikes lack the rule or header that those replies carry. The expected areas are empty
  // since nothing is read for Plain.
  test::checkListCases({
      {"empty", "", ListFormat::Plain, {}},
      {"blank lines only", "\r\n\r\n   \n", ListFormat::Plain, {}},
      {"a tag named Available",
       "Available Areas for sale\r\nFOO.ECHO Foo\r\n",
       ListFormat::Plain,
       {}},
      {"a header without an address",
       "Available areas for everybody\r\nFOO Foo\r\n",
       ListFormat::Plain,
       {}},
      {"descriptions with dots and quotes",
       "FOO.BAR ........ \"Quoted\"\r\n BAZ ...... \"Baz\"\r\nQUX Qux...\r\n",
       ListFormat::Plain,
       {}},
      {"a line None.", "None.\r\nFOO Foo\r\n", ListFormat::Plain, {}},
      {"one husky row",
       samples::huskyRow("*S  ", "FOO", "Foo") + "BAR Bar\r",
       ListFormat::Plain,
       {}},
      {"one CrashMail row",
       samples::crashMailRow('*', "FOO", "Foo") + "BAR Bar\r",
       ListFormat::Plain,
       {}},
      {"one FILEBONE row", "Area FOO 0 ! Foo\nBAR Bar\n", ListFormat::Plain, {}},
      {"a count like a footer", "3 linked areas.\r\nFOO Foo\r\n", ListFormat::Plain, {}},
      {"an ordinary tear and origin line",
       "FOO Foo\r--- GoldED+/LNX 1.1.5\r * Origin: somewhere (2:5020/1)\r",
       ListFormat::Plain,
       {}},
      {"marks and dashes like jNode and FMail rows",
       "* FOO - Foo\r\n  BAR - Bar\r\n+ BAZ                      Baz\r\n",
       ListFormat::Plain,
       {}},
  });
}

TEST(ListFormat, PlainIsNotReadHere) {
  // Both lines would make good areas, but for Plain the reader returns nothing; a caller has to
  // handle that format by other means.
  EXPECT_TRUE(readFormattedList("FOO Foo\r\nBAR Bar\r\n", ListFormat::Plain).empty());
}

TEST(SbbsechoList, RowsWithoutMarks) {
  // This line or the tear line is what tells an SBBSecho reply apart: "None." without them stays
  // plain in the test above, while between them it is an empty list.
  const std::string pid = "\x01PID: SBBSecho 3.20-Linux master/0b8c GCC 12.2\r";
  const std::string tear = "--- SBBSecho 3.20-Linux\r";
  // The tag width is 12 in the first case, the length of LONGEST_TAG1, and 6 in the last, so the
  // reader can't rely on a fixed column. A TAB in a description becomes one blank, while the two
  // blanks after "and" are kept. Rows carry no mark, so all areas come out as unlinked. "C_ECHO
  // added." follows the rows directly and must still not be taken for one.
  test::checkListCases({
      {"tags padded to the longest; %LIST says nothing of links",
       "\x01MSGID: 1:103/705 1\r" + pid + samples::sbbsechoRow("FSX_GEN", 12, "General Chat") +
           samples::sbbsechoRow("FSX_MYSTIC", 12, "") +
           samples::sbbsechoRow("LONGEST_TAG1", 12, "Tabs\tand  blanks") + tear,
       ListFormat::SBBSecho,
       {unlinked("FSX_GEN", "General Chat"), unlinked("FSX_MYSTIC"),
        unlinked("LONGEST_TAG1", "Tabs and  blanks")}},
      {"an empty list", pid + "None.\r" + tear, ListFormat::SBBSecho, {}},
      {"two messages; answers to +TAG are no areas",
       pid + samples::sbbsechoRow("A_ECHO", 6, "A") + "\r\nContinued in next message...\r\n" +
           tear + pid + samples::sbbsechoRow("B_ECHO", 6, "B") + "C_ECHO added.\r\n" + tear,
       ListFormat::SBBSecho,
       {unlinked("A_ECHO", "A"), unlinked("B_ECHO", "B")}},
  });
}

TEST(JNodeList, RowsBetweenTheRules) {
  // The same line opens and closes the list, so a reader has to keep track of which of the two it
  // has met.
  const std::string rule = "========== List of echoareas ==========\n";
  // Only the first " - " separates tag and description, so "Test - dash" keeps its own dash.
  // Answers before and after the rules, such as "ru.sysop not found", are no areas. A row needs a
  // blank after its mark and a dash before its description; lines without these are skipped and
  // the rows after them still count.
  test::checkListCases({
      {"%LIST",
       "Legend: * - subscribed\n\n" + rule + samples::jnodeRow(true, "fido.test", "Test - dash") +
           samples::jnodeRow(false, "jnode.support", "") +
           samples::jnodeRow(false, "ru.sysop", "Sysops") + rule,
       ListFormat::JNode,
       {linked("fido.test", "Test - dash"), unlinked("jnode.support"),
        unlinked("ru.sysop", "Sysops")}},
      {"%QUERY among the answers to other commands",
       "fido.test subscribed\n\n========== List of subscribed areas ==========\n" +
           samples::jnodeRow(true, "fido.test", "Test") +
           "========== List of subscribed areas ==========\nru.sysop not found\n",
       ListFormat::JNode,
       {linked("fido.test", "Test")}},
      {"rows of the wrong shape",
       rule + "* broken.row description without dash\n*no.blank\n" +
           samples::jnodeRow(false, "good.row", "Good") + rule,
       ListFormat::JNode,
       {unlinked("good.row", "Good")}},
  });
}

TEST(FileBoneList, OnlyAreaLinesNameAreas) {
  // The number field must be a number, so "area broken level !" is dropped although its first word
  // and its '!' fit. The keyword matches in any case, and blanks or TABs may separate the fields.
  // Lines starting with '%' and the indented text name no area, nor is that text added to the
  // description of UTILS. The format has no link marks, so its areas are unlinked.
  test::checkListCases({
      {"blanks, TABs, any case of Area, header and per-area text",
       "% FILEBONE.NA\n% ---------------\nArea UTILS  0  !  Utilities for the network\n"
       "     Per-area text line\n" +
           samples::fileBoneRow("TAB_AREA", "Tab separated") +
           "AREA NODESC 0 !\narea broken level ! Wrong shape\n",
       ListFormat::FileBone,
       {unlinked("UTILS", "Utilities for the network"), unlinked("TAB_AREA", "Tab separated"),
        unlinked("NODESC")}},
  });
}

}  // namespace
}  // namespace tavimor
