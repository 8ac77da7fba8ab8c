// husky (hpt) AreaFix replies: flag columns, dot fills, wrapped descriptions,
// the quoted request and split messages.
#include "arealist/list_format_samples.h"
#include "arealist/list_formats_test_util.h"

namespace tavimor {
namespace {

using samples::huskyRow;
using test::linked;
using test::unlinked;

// Starts with the legend for '*', which the unlinked file areas case cuts off by starting at 'R'.
const std::string kLegends =
    "\r'*' = area is active\r'R' = area is readonly for you\r'W' = area is writeonly for you\r"
    "'M' = area is mandatory for you\r'S' = area is rescanable\r\r";
// Holds a perfectly formed row, QUOTED.ECHO, between the dashed lines. It belongs to the request
// and must not be listed, so the reader can't judge a line by its shape alone.
const std::string kQuotedRequest =
    "\rFollowing is the original message text\r--------------------------------------\r"
    "%LIST\r*S   QUOTED.ECHO ................... \"not an area\"\r\r"
    "--------------------------------------\r\r--- hpt/lnx 1.9 2026-12-16 areafix\r"
    " * Origin: hub (2:5020/100)\r";

// Has blanks to break at; expected back as one string with single blanks where the lines were
// joined.
const std::string kWrapping = "A description too long to stand beside its tag, so it wraps";
// Offers no blank to break at. Together with the 43-character tag below it tests a long tag and a
// long description in one row.
const std::string kUnbreakable = "Unbreakable-description-without-any-blank-at-all-in-it";
const std::string kLongTag = "SU.VERY.LONG.AREA.TAG.NAME.OVER.FORTY.CHARS";

TEST(HuskyList, FlagColumnsWrapsAndQuotedRequest) {
  // In an "Available" reply only the first column decides: " SW " is not linked although other
  // flags are set. In a "Passive" reply the header decides, so PAUSED.ECHO is linked without a
  // '*'. The heading "*** Other areas" begins with the linked mark but is no row. The older layout
  // has two flag columns, so its tags start at offset 3 and not at 5 as in "*S   QUOTED.ECHO"; a
  // reader with a fixed tag offset would fail on it.
  test::checkListCases({
      {"%LIST: column 1 '*' is linked, whatever the other flags say",
       "\x01MSGID: 2:5020/100 6b22bfd3\rAvailable areas for 2:5020/200\r\r*** Other areas\r\r" +
           huskyRow("*SRM", "ALL.FLAGS", "Every flag") +
           huskyRow(" SW ", "WRITE.ONLY", "Write only, not linked") +
           huskyRow("*  M", "MANDATORY", "Mandatory") + huskyRow(" S  ", "NO.DESCRIPTION", "") +
           huskyRow(" S  ", "WRAPPED.ECHO", kWrapping) + huskyRow("*S  ", kLongTag, kUnbreakable) +
           kLegends + " 6 area(s) available, 3 area(s) linked\r" + kQuotedRequest,
       ListFormat::Husky,
       {linked("ALL.FLAGS", "Every flag"), unlinked("WRITE.ONLY", "Write only, not linked"),
        linked("MANDATORY", "Mandatory"), unlinked("NO.DESCRIPTION"),
        unlinked("WRAPPED.ECHO", kWrapping), linked(kLongTag, kUnbreakable)}},
      {"every area of an Active or Passive reply is linked",
       "Passive areas for 2:5020/200\r\r" + huskyRow(" S  ", "PAUSED.ECHO", "Paused link") +
           kLegends + " 1 area(s) linked\r",
       ListFormat::Husky,
       {linked("PAUSED.ECHO", "Paused link")}},
      {"unlinked file areas",
       "Unlinked fileareas for 2:5020/200\r\r" + huskyRow(" S  ", "FILE.AREA", "Files") +
           huskyRow("    ", kLongTag, kWrapping) + kLegends.substr(kLegends.find("'R'")) +
           " 2 area(s) available\r",
       ListFormat::Husky,
       {unlinked("FILE.AREA", "Files"), unlinked(kLongTag, kWrapping)}},
      {"older hpt wrote two flag columns",
       "Available areas for 2:5020/200\r\r*S FIDOTEST ....... \"Fido test\"\r"
       " S LINUX.GENERAL ... \"Linux\"\r   NODESC\r\r'*' = area is active\r\r"
       " 3 area(s) available, 1 area(s) active\r",
       ListFormat::Husky,
       {linked("FIDOTEST", "Fido test"), unlinked("LINUX.GENERAL", "Linux"), unlinked("NODESC")}},
  });
}

TEST(HuskyList, SplitMessageBetweenARowAndItsWrappedRest) {
  const std::string wrapped = huskyRow(" S  ", "WRAPPED.ECHO", kWrapping);
  // Just past the first line end, so the first half keeps its own CR and the second half is only
  // the wrapped description.
  const std::size_t cut = wrapped.find('\r') + 1;
  // WRAPPED.ECHO must stay open for its description while the split note, the tear line and the
  // MSGID line go by, and none of those may be taken for the description. NEXT.ECHO then shows
  // that the list goes on in the second part without a new header.
  test::checkListCases({
      {"the rest follows the next part's kludges",
       "Available areas for 2:5020/200\r\r" + wrapped.substr(0, cut) +
           "\r > message splitted...\r\r--- hpt/lnx 1.9\r\x01MSGID: 2:5020/100 1\r" +
           wrapped.substr(cut) + huskyRow("*S  ", "NEXT.ECHO", "Next") + kLegends +
           " 2 area(s) available, 1 area(s) linked\r",
       ListFormat::Husky,
       {unlinked("WRAPPED.ECHO", kWrapping), linked("NEXT.ECHO", "Next")}},
  });
}

TEST(HuskyList, RepliesSavedOneAfterAnother) {
  // The second header comes right after the quoted request of the first reply. It has to end the
  // quote and replace the link state, or LINUX.GENERAL would be lost or come out as linked.
  test::checkListCases({
      {"a linked reply, then an unlinked one: each header says what its rows are",
       "Active areas for 2:5020/200\r\r" + huskyRow("*S  ", "FIDOTEST", "Fido test") + kLegends +
           " 1 area(s) linked\r" + kQuotedRequest + "Unlinked areas for 2:5020/200\r\r" +
           huskyRow(" S  ", "LINUX.GENERAL", "Linux talk") + kLegends + " 1 area(s) available\r",
       ListFormat::Husky,
       {linked("FIDOTEST", "Fido test"), unlinked("LINUX.GENERAL", "Linux talk")}},
  });
}

TEST(HuskyList, RowsOfTheWrongShapeAreSkipped) {
  // A description needs both the dot fill and the quotes: BROKEN.ECHO lacks both and UNQUOTED.ECHO
  // the quotes. The heading " S   Local areas of the hub" looks like flags and a tag "Local". In
  // the status report the dots lead to "added" without quotes, and the only true row sits in the
  // quoted request, so the format is recognised but no area comes out.
  test::checkListCases({
      {"no dot fill before the description, no quote, a group heading like a row",
       "Available areas for 2:5020/200\r\r*S   BROKEN.ECHO some words\r"
       "*S   UNQUOTED.ECHO ..... Unquoted\r S   Local areas of the hub\r" +
           huskyRow("*S  ", "GOOD.ECHO", "Good") + kLegends +
           " 1 area(s) available, 1 area(s) linked\r",
       ListFormat::Husky,
       {linked("GOOD.ECHO", "Good")}},
      {"a status report and a refusal hold no list",
       " Area                                                Status\r"
       " --------------------------------------------------  -------------------------\r"
       " LINUX.GENERAL ....................................  added\r\r" +
           kQuotedRequest,
       ListFormat::Husky,
       {}},
  });
}

}  // namespace
}  // namespace tavimor
