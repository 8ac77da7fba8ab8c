// FMail AreaMgr lists: marks, group headings, long tags and continued messages.
#include "arealist/list_format_samples.h"
#include "arealist/list_formats_test_util.h"

namespace tavimor {
namespace {

using samples::fmailListRow;
using samples::fmailQueryRow;
using test::linked;
using test::unlinked;

// 29 characters; used in both row layouts, the marked one of %LIST and the unmarked one of %QUERY
// and %UNLINKED.
const std::string kLongTag = "A.VERY.LONG.REGIONAL.ECHO.TAG";
// The legend lines begin with the very marks that rows use, followed by a blank, so a reader going
// by the first column alone would find an area named "indicates". The closing count is fixed text
// and does not match the cases, which hold two or eight areas; the expected areas don't depend on
// it.
const std::string kFooter =
    "\r* indicates that you are connected to this area.\r"
    "+ indicates that you are connected, but cannot disconnect this area yourself.\r"
    "- indicates that you are not connected and cannot connect this area yourself.\r"
    "R indicates that you are read-only connected and cannot disconnect this area yourself.\r"
    "W indicates that you are write-only connected and cannot connect this area yourself.\r"
    "You are connected to 4 of 7 available areas.\r";

TEST(FMailList, MarksHeadingsAndLongTags) {
  // The heading "R Regional echoes" starts like a read-only row and must not give an area
  // "Regional". Blank lines around a line do not make it a heading either, as ONLY.ECHO stands
  // alone between them. Rows of %QUERY and %UNLINKED have no mark, so the header decides, and the
  // word "not" in it is the whole difference between linked and unlinked. The indented ReadOnly
  // note must neither become an area nor be added to the description above it.
  test::checkListCases({
      {"%LIST: '*', '+', 'R' and 'W' are connected; ' ' and '-' are not",
       "Available areas for 2:500/1:\r\rFidoNet international\r\r" +
           fmailListRow('*', "FN.LINKED", "Linked") +
           fmailListRow('+', "FN.LOCKED", "Cannot disconnect") +
           fmailListRow('-', "FN.CLOSED", "Cannot connect") +
           fmailListRow(' ', "FN.OPEN", "Available") +
           fmailListRow('R', "FN.READONLY", "Read-only link") +
           fmailListRow('W', "FN.WRITEONLY", "Write-only link") + "\rR Regional echoes\r\r" +
           fmailListRow(' ', kLongTag, "Long tag") + fmailListRow('*', "NO.DESC", "") + kFooter,
       ListFormat::FMail,
       {linked("FN.LINKED", "Linked"), linked("FN.LOCKED", "Cannot disconnect"),
        unlinked("FN.CLOSED", "Cannot connect"), unlinked("FN.OPEN", "Available"),
        linked("FN.READONLY", "Read-only link"), linked("FN.WRITEONLY", "Write-only link"),
        unlinked(kLongTag, "Long tag"), linked("NO.DESC")}},
      {"a group of one area between blank lines",
       "Available areas for 2:500/1:\r\rGroup A\r\r" + fmailListRow('*', "ONLY.ECHO", "Only") +
           "\rGroup B\r\r" + fmailListRow(' ', "B.ECHO", "B") + kFooter,
       ListFormat::FMail,
       {linked("ONLY.ECHO", "Only"), unlinked("B.ECHO", "B")}},
      {"%QUERY: all linked; read-only notes are no description",
       "You are active for the following areas:\r\r" + fmailQueryRow("FN.LINKED", "Linked") +
           fmailQueryRow("FN.READONLY", "Read only") +
           "                          The area is ReadOnly\r" + fmailQueryRow(kLongTag, "Long") +
           "--- FMail-lnx64 2.3.2.0\r",
       ListFormat::FMail,
       {linked("FN.LINKED", "Linked"), linked("FN.READONLY", "Read only"),
        linked(kLongTag, "Long")}},
      {"%UNLINKED",
       "You are not active for the following areas:\r\r" + fmailQueryRow("FN.OPEN", "Open") +
           fmailQueryRow(kLongTag, "Long"),
       ListFormat::FMail,
       {unlinked("FN.OPEN", "Open"), unlinked(kLongTag, "Long")}},
      {"areas from the uplinks are not connected",
       "Available areas from uplinks for 2:500/1:\r\r" + fmailListRow(' ', "UP.ECHO", "Up"),
       ListFormat::FMail,
       {unlinked("UP.ECHO", "Up")}},
  });
}

TEST(FMailList, ContinuedMessagesAndEmptyLists) {
  // The second message does not repeat the "Available areas" header, so the list has to stay open
  // across the tear line and the MSGID line. The repeated heading "- Group A" looks like an
  // unconnected area "Group" described as "A". In the empty lists the header alone is enough to
  // recognise FMail, and the notes framed in "===" or "---" are no rows, though the latter begins
  // with a mark.
  test::checkListCases({
      {"the group heading repeats after the break",
       "Available areas for 2:500/1:\r\rGroup A\r\r" + fmailListRow('*', "FIRST.ECHO", "1") +
           "\r*** Listing is continued in the next message ***\r--- FMail\r"
           "\x01MSGID: 2:500/1 2\r*** Following list is a continuation of the previous "
           "message ***\r\r\r- Group A\r\r" +
           fmailListRow('-', "SECOND.ECHO", "2") + kFooter,
       ListFormat::FMail,
       {linked("FIRST.ECHO", "1"), unlinked("SECOND.ECHO", "2")}},
      {"no areas available",
       "Available areas for 2:500/1:\r\r=== There are no areas available to you ===\r",
       ListFormat::FMail,
       {}},
      {"active for no area",
       "You are active for the following areas:\r\r\r--- You are not active for any areas ---\r",
       ListFormat::FMail,
       {}},
  });
}

}  // namespace
}  // namespace tavimor
