// CrashMail II AreaFix lists: marks, long tags, groups and message breaks.
#include "arealist/list_format_samples.h"
#include "arealist/list_formats_test_util.h"

namespace tavimor {
namespace {

using samples::crashMailRow;
using test::linked;
using test::unlinked;

// The tag column is 28 wide after the one-character mark, then two blanks, so descriptions start
// at offset 31 (1 + 28 + 2). The hand-written description lines in the tests below use the same 31
// blanks.
const std::string kGroup =
    "\r Group: Echoes\r\r"
    " Tagname                       Description                         KB/week\r"
    " ----------------------------  ---------------------------------   -------\r";
// These lines hold the mark characters and follow the rows directly, yet must not become areas.
const std::string kLegends =
    "A '*' means that you are connected to the area.\r"
    "A '%' means that you are the feed for the area.\r";

TEST(CrashMailList, RowsMarksLongTagsAndMessageBreaks) {
  // 36 characters, so it overflows the tag column. In the message-break case its two lines are
  // written by hand: mark and tag first, the description 31 blanks in after the break.
  const std::string longTag = "A.TAG.LONGER.THAN.TWENTY.EIGHT.CHARS";
  // In a list of all areas the row's mark decides, and '%' counts as linked. In the %QUERY and
  // %UNLINKED replies the header decides, so A.ECHO is linked there without a mark. CUT.ECHO loses
  // its end to the 33-character description column and the reader returns what is left. Across a
  // message break the long tag and its '*' must be kept until the description arrives, past the
  // Via line and the continuation notes. The AreaFix response is recognised, but "+A.ECHO ...
  // Attached" is an answer and not a row.
  test::checkListCases({
      {"%LIST: '*' linked, '%' fed by the requester, blank not linked",
       "\x01TOPT 5\rThis is a list of all available areas at 2:2400/100.0:\r" + kGroup +
           crashMailRow('*', "A.ECHO", "area 1") + crashMailRow('%', "FED.ECHO", "we feed", "12") +
           crashMailRow(' ', "B.ECHO", "") +
           crashMailRow(' ', "CUT.ECHO", "a description longer than thirty-three") +
           crashMailRow('*', longTag, "area 5") +
           "\rTotally 5 areas, you are connected to 3 of them.\r" + kLegends,
       ListFormat::CrashMail,
       {linked("A.ECHO", "area 1"), linked("FED.ECHO", "we feed"), unlinked("B.ECHO"),
        unlinked("CUT.ECHO", "a description longer than thirty-"), linked(longTag, "area 5")}},
      {"%QUERY lists the linked areas without a mark",
       "This is a list of all connected areas at 2:2400/100.0:\r" + kGroup +
           crashMailRow(' ', "A.ECHO", "area 1") + crashMailRow('%', "FED.ECHO", "fed") +
           "\r2 linked areas.\rA '%' means that you are the feed for the area.\r",
       ListFormat::CrashMail,
       {linked("A.ECHO", "area 1"), linked("FED.ECHO", "fed")}},
      {"%UNLINKED",
       "This is a list of all unlinked areas at 2:2400/100.0:\r" + kGroup +
           crashMailRow(' ', longTag, "area 5") + crashMailRow(' ', "B.ECHO", "area 2") +
           "\r2 unlinked areas.\r",
       ListFormat::CrashMail,
       {unlinked(longTag, "area 5"), unlinked("B.ECHO", "area 2")}},
      {"a long tag's description after a message break; a second group",
       "This is a list of all available areas at 2:2400/100:\r" + kGroup +
           crashMailRow('*', "LOCAL.ECHO", "first") + "*" + samples::padded(longTag, 70) +
           "\r\r(Continued in next message)\r\x01Via 2:2400/100 CrashMail II/Linux 1.7\r"
           "(Continued from previous message)\r\r" +
           std::string(31, ' ') + samples::padded("after the break", 33) + "         ?\r" +
           "\r Group: Local 2\r\r" + kGroup.substr(kGroup.find(" Tagname")) +
           crashMailRow(' ', "LAST.ECHO", "last one", "7") +
           "\rTotally 3 areas, you are connected to 2 of them.\r" + kLegends,
       ListFormat::CrashMail,
       {linked("LOCAL.ECHO", "first"), linked(longTag, "after the break"),
        unlinked("LAST.ECHO", "last one")}},
      {"the AreaFix response holds no list",
       "+A.ECHO                        Attached\r"
       "%LIST                          Sending list of all areas\r"
       "\x01Via 2:2400/100 @20261216.164012 CrashMail II/Linux 1.7\r",
       ListFormat::CrashMail,
       {}},
  });
}

TEST(CrashMailList, RowsOfTheWrongShapeAreSkipped) {
  // The order of the lines matters. The orphan description comes straight after NO.KB.ECHO, so a
  // rejected row must not be kept as a long tag waiting for its description. The Group line begins
  // with a blank like an unlinked row, and '+' is no mark in this format. GOOD.ECHO after them
  // shows that bad lines do not end the list.
  test::checkListCases({
      {"no KB/week column, a stray description line, a group named like a row",
       "This is a list of all available areas at 2:2400/100.0:\r" + kGroup +
           "*NO.KB.ECHO                   cut off here\r" + std::string(31, ' ') +
           "orphan description       ?\r" + " Group: Echoes 2\r" +
           crashMailRow('*', "GOOD.ECHO", "kept") + "+PLUS.ECHO  not a mark  ?\r" +
           "\rTotally 1 areas, you are connected to 1 of them.\r",
       ListFormat::CrashMail,
       {linked("GOOD.ECHO", "kept")}},
  });
}

}  // namespace
}  // namespace tavimor
