// Outcome lines in the shape of every robot, lines of other shapes, and a whole reply's
// outcomes with CrashMail's two-line form and commands from the quoted request.
#include "netmail/outcome_lines.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

using G = OutcomeGroup;
using R = RobotFamily;

/// CrashMail II: "%-30s %s".
std::string crashMail(std::string command, const std::string& words) {
  // The format pads but does not cut, so the size test matters: resize on a longer command would
  // chop it to 30 characters. "+A" gets 28 blanks, and with the separating blank below the words
  // begin at column 31, counted from 1 as 32. An empty command gives 31 blanks and then the words,
  // which is also the look of a rescan note.
  if (command.size() < 30) command.resize(30, ' ');
  return command + " " + words;
}

/// husky: " %s %s  %s" with 49 - strlen(tag) dots (none for a longer tag).
std::string husky(const std::string& area, const std::string& words) {
  // Sizes are unsigned, so a tag of 49 characters or more must not reach the subtraction, which
  // would wrap to a huge count. "LINUX.GENERAL" has 13 characters and gets 36 dots. A sign passed
  // in as part of area counts too: "+ FIDOTEST" is 10 long and gets 39.
  std::size_t dots = area.size() < 49 ? 49 - area.size() : 0;
  return " " + area + " " + std::string(dots, '.') + "  " + words;
}

/// FMail: "- %.40s " and dots, the words written over it from column 44.
std::string fmail(const std::string& tag, const std::string& words) {
  // 39 dots are just enough for a tag of one character: "- A " takes 4 places and the dots fill
  // the other 39 of the 43 kept below. Longer tags push the surplus dots past that limit.
  std::string s = "- " + tag.substr(0, 40) + " " + std::string(39, '.');
  // Cuts the dots where the words begin. A tag of 40 characters fills "- ", itself and a blank, 43
  // places in all, so no dot survives; with 39 characters exactly one does. Those two lengths are
  // the edge cases in the table.
  s.resize(43, ' ');
  // With the blank, the words start at index 44 whatever the length of the tag, because s is
  // exactly 43 long here.
  return s + " " + words;
}

// One row of the table: a line, the family that writes it and the result it must give. The name
// appears only in failure traces.
struct LineCase {
  std::string name, line;
  // Used in two ways: as the family passed to parseOutcomeLine, and as the family matchOutcomeLine
  // has to find by itself when it is told Unknown.
  RobotFamily robot;
  // nullopt means that the line has to be rejected, both by its own family's shape and when all
  // shapes are tried.
  std::optional<AreaOutcome> outcome;
};

// Takes plain C strings and copies them into the std::string members. That is why a row may pass
// the c_str() of a temporary such as std::string(40, 'T'): the temporary lives until the end of
// the full expression, and the copy is made before that.
AreaOutcome out(char command, const char* tag, G group, const char* text) {
  return {command, tag, group, text};
}

// 53 characters, above the 49 at which husky() stops writing dots, so only blanks separate this
// tag from the words.
const std::string kLongTag = "SU.VERY.LONG.AREA.TAG.NAME.OVER.FORTY.NINE.CHARACTERS";

// Both table tests run over these rows, so a new row must hold in two ways: for its own family,
// and among the shapes of all families at once. A line that a second family could also claim would
// fail the second test. Near twins are told apart by small things: "A not found." with its dot is
// SBBSecho, "a not found" without it is jNode. The expected command depends on the family as well:
// "not found" gives '+' for SBBSecho but '?' for husky, FMail and jNode.
std::vector<LineCase> shapeCases() {
  return {
      {"CrashMail attached", crashMail("+A.ECHO", "Attached"), R::CrashMail,
       out('+', "A.ECHO", G::Done, "Attached")},
      {"CrashMail read-only", crashMail("+A.ECHO", "Attached as read-only"), R::CrashMail,
       out('+', "A.ECHO", G::Done, "Attached as read-only")},
      {"CrashMail detached", crashMail("-B.ECHO", "Detached"), R::CrashMail,
       out('-', "B.ECHO", G::Done, "Detached")},
      {"CrashMail unknown area", crashMail("+NOSUCH", "Unknown area"), R::CrashMail,
       out('+', "NOSUCH", G::Refused, "Unknown area")},
      {"CrashMail already", crashMail("+A", "You are already attached to that area"), R::CrashMail,
       out('+', "A", G::NoChange, "You are already attached to that area")},
      {"CrashMail not attached", crashMail("-A", "You are not attached to that area"), R::CrashMail,
       out('-', "A", G::NoChange, "You are not attached to that area")},
      {"CrashMail no access", crashMail("+A", "You don't have access to that area"), R::CrashMail,
       out('+', "A", G::Refused, "You don't have access to that area")},
      {"CrashMail banned", crashMail("+A", "You have been banned from that area"), R::CrashMail,
       out('+', "A", G::Refused, "You have been banned from that area")},
      {"CrashMail mandatory", crashMail("-A", "You are not allowed to detach from that area"),
       R::CrashMail, out('-', "A", G::Refused, "You are not allowed to detach from that area")},
      {"CrashMail invalid pattern", crashMail("+A[", "Invalid pattern"), R::CrashMail,
       out('+', "A[", G::Refused, "Invalid pattern")},
      {"CrashMail forwarded", crashMail("+NEW", "Request sent to 2:5020/1.0"), R::CrashMail,
       out('+', "NEW", G::Forwarded, "Request sent to 2:5020/1.0")},
      {"CrashMail options cut off", crashMail("+A,R=50", "Attached"), R::CrashMail,
       out('+', "A", G::Done, "Attached")},
      {"CrashMail words never seen", crashMail("+A", "Area is being created"), R::CrashMail,
       out('+', "A", G::Unknown, "Area is being created")},
      {"CrashMail command", crashMail("%LIST", "Sending list of all areas"), R::CrashMail,
       std::nullopt},
      {"CrashMail tear line", crashMail("---", "Unknown area"), R::CrashMail, std::nullopt},
      {"CrashMail tear line text", crashMail("--- Tavimor 1.3", "Unknown area"), R::CrashMail,
       std::nullopt},
      {"CrashMail tear line with code page 437 text",
       crashMail("--- Tavimor 1.3\xE1", "Unknown area"), R::CrashMail, std::nullopt},
      {"CrashMail tear line over 30 columns",
       crashMail("--- Tavimor/lnx-x86_64 1.3 (2026-12-16)", "Unknown area"), R::CrashMail,
       std::nullopt},
      {"CrashMail rescan note", crashMail("", "Rescanned 12 messages"), R::CrashMail, std::nullopt},
      {"CrashMail list row", "*A.ECHO                        area 1        ?", R::CrashMail,
       std::nullopt},
      {"husky added", husky("LINUX.GENERAL", "added"), R::Husky,
       out('+', "LINUX.GENERAL", G::Done, "added")},
      {"husky unlinked", husky("FIDOTEST", "unlinked"), R::Husky,
       out('-', "FIDOTEST", G::Done, "unlinked")},
      {"husky already linked", husky("A", "already linked"), R::Husky,
       out('+', "A", G::NoChange, "already linked")},
      {"husky not linked", husky("A", "not linked"), R::Husky,
       out('-', "A", G::NoChange, "not linked")},
      {"husky not found", husky("NOSUCH", "not found"), R::Husky,
       out('?', "NOSUCH", G::Refused, "not found")},
      {"husky no access", husky("A", "no access"), R::Husky,
       out('+', "A", G::Refused, "no access")},
      {"husky full limit", husky("A", "no access (full limit)"), R::Husky,
       out('+', "A", G::Refused, "no access (full limit)")},
      {"husky mandatory", husky("A", "unlink is not possible"), R::Husky,
       out('-', "A", G::Refused, "unlink is not possible")},
      {"husky forwarding refused", husky("A", "forwarding refused"), R::Husky,
       out('+', "A", G::Refused, "forwarding refused")},
      {"husky no uplinks", husky("A", "no uplinks to forward"), R::Husky,
       out('+', "A", G::Refused, "no uplinks to forward")},
      {"husky forwarded", husky("A", "request forwarded"), R::Husky,
       out('+', "A", G::Forwarded, "request forwarded")},
      {"husky config error", husky("A", "error. report to sysop!"), R::Husky,
       out('?', "A", G::Failed, "error. report to sysop!")},
      {"husky error line", husky("+ FIDOTEST", "error line"), R::Husky,
       out('+', "FIDOTEST", G::Failed, "error line")},
      {"husky long error line", " +" + kLongTag + " .......... error line", R::Husky,
       out('+', kLongTag.c_str(), G::Failed, "error line")},
      {"husky tag too long for dots", husky(kLongTag, "added"), R::Husky,
       out('+', kLongTag.c_str(), G::Done, "added")},
      {"husky words never seen", husky("A", "frobnicated"), R::Husky,
       out('?', "A", G::Unknown, "frobnicated")},
      {"husky rescan note", husky("A", "rescanned 12 mails"), R::Husky, std::nullopt},
      {"husky command", husky("%RESCAN", "error line"), R::Husky, std::nullopt},
      {"husky heading", " Area" + std::string(48, ' ') + "Status", R::Husky, std::nullopt},
      {"husky rule", " " + std::string(50, '-') + "  " + std::string(25, '-'), R::Husky,
       std::nullopt},
      {"husky list row", " S   LINUX.GENERAL ........ \"Linux talk\"", R::Husky, std::nullopt},
      {"husky list row without description", " S   NODESC.ECHO", R::Husky, std::nullopt},
      {"husky bare tear line", husky("---", "error line"), R::Husky, std::nullopt},
      {"FMail added", fmail("FIDOTEST", "added"), R::FMail, out('+', "FIDOTEST", G::Done, "added")},
      {"FMail removed", fmail("A", "removed"), R::FMail, out('-', "A", G::Done, "removed")},
      {"FMail already active", fmail("A", "already active"), R::FMail,
       out('+', "A", G::NoChange, "already active")},
      {"FMail not active", fmail("A", "not active"), R::FMail,
       out('-', "A", G::NoChange, "not active")},
      {"FMail not found", fmail("A", "not found"), R::FMail,
       out('?', "A", G::Refused, "not found")},
      {"FMail not allowed", fmail("A", "not allowed"), R::FMail,
       out('?', "A", G::Refused, "not allowed")},
      {"FMail not available", fmail("A", "not available from uplink"), R::FMail,
       out('+', "A", G::Refused, "not available from uplink")},
      {"FMail requested", fmail("A", "requested"), R::FMail,
       out('+', "A", G::Forwarded, "requested")},
      {"FMail tag of 40", fmail(std::string(40, 'T'), "added"), R::FMail,
       out('+', std::string(40, 'T').c_str(), G::Done, "added")},
      {"FMail tag of 39", fmail(std::string(39, 'T'), "added"), R::FMail,
       out('+', std::string(39, 'T').c_str(), G::Done, "added")},
      {"FMail words never seen", fmail("A", "queued"), R::FMail,
       out('?', "A", G::Unknown, "queued")},
      {"FMail rescan", fmail("A", "rescan requested"), R::FMail, std::nullopt},
      {"FMail heading", "FMail AreaMgr status report for 2:2400/100.5", R::FMail, std::nullopt},
      {"SBBSecho added", "FIDOTEST added.", R::SBBSecho, out('+', "FIDOTEST", G::Done, "added")},
      {"SBBSecho removed", "A removed.", R::SBBSecho, out('-', "A", G::Done, "removed")},
      {"SBBSecho already", "A already connected.", R::SBBSecho,
       out('+', "A", G::NoChange, "already connected")},
      {"SBBSecho not connected", "A not connected.", R::SBBSecho,
       out('-', "A", G::NoChange, "not connected")},
      {"SBBSecho not found", "A not found.", R::SBBSecho, out('+', "A", G::Refused, "not found")},
      {"SBBSecho rescan", "A rescanned and 5 messages exported.", R::SBBSecho, std::nullopt},
      {"SBBSecho without its dot", "A added", R::SBBSecho, std::nullopt},
      {"SBBSecho words never seen", "A frobnicated.", R::SBBSecho, std::nullopt},
      {"SBBSecho list row", "FIDOTEST                 Fido test added.", R::SBBSecho, std::nullopt},
      {"SBBSecho bare tear line", "--- not found.", R::SBBSecho, std::nullopt},
      {"jNode subscribed", "fidotest subscribed", R::JNode,
       out('+', "fidotest", G::Done, "subscribed")},
      {"jNode unsubscribed", "A unsubscribed", R::JNode, out('-', "A", G::Done, "unsubscribed")},
      {"jNode already", "A already subscribed", R::JNode,
       out('+', "A", G::NoChange, "already subscribed")},
      {"jNode not subscribed", "A is not subscribed", R::JNode,
       out('-', "A", G::NoChange, "is not subscribed")},
      {"jNode not found", "a not found", R::JNode, out('?', "a", G::Refused, "not found")},
      {"jNode access denied", "A access denied", R::JNode,
       out('+', "A", G::Refused, "access denied")},
      {"jNode rescan", "A rescanned 5 messages", R::JNode, std::nullopt},
      {"jNode words never seen", "Hello, John!", R::JNode, std::nullopt},
      {"jNode list row", "* FIDOTEST - Fido test", R::JNode, std::nullopt},
      {"jNode bare tear line", "--- not found", R::JNode, std::nullopt},
  };
}

// Compares field by field, so a failure names the member that differs. A failed ASSERT here leaves
// only this helper; the caller's loop goes on with the next row.
void expectSame(const std::optional<AreaOutcome>& got, const std::optional<AreaOutcome>& want) {
  // Must come first and must be an ASSERT: the lines below dereference got, which is only allowed
  // once it is known to hold a value whenever want does.
  ASSERT_EQ(got.has_value(), want.has_value());
  // After the check above an empty want means an empty got as well, so there is nothing left to
  // compare.
  if (!want) return;
  EXPECT_EQ(got->command, want->command);
  EXPECT_EQ(got->tag, want->tag);
  EXPECT_EQ(got->group, want->group);
  EXPECT_EQ(got->text, want->text);
}

// Each line is read with its family known, the narrow case in which only one shape has to fit.
TEST(OutcomeLines, EveryRobotShape) {
  for (const LineCase& c : shapeCases()) {
    // The brackets make leading and trailing blanks visible, which matters because these shapes
    // depend on columns.
    SCOPED_TRACE(c.name + ": [" + c.line + "]");
    expectSame(parseOutcomeLine(c.line, c.robot), c.outcome);
  }
}

// The same rows without the hint. A row expecting nullopt now demands that no family at all
// accepts the line, and a matched row demands that the right family is named.
TEST(OutcomeLines, WithoutAFamilyEveryShapeIsTriedAndNamed) {
  for (const LineCase& c : shapeCases()) {
    SCOPED_TRACE(c.name + ": [" + c.line + "]");
    std::optional<MatchedOutcome> m = matchOutcomeLine(c.line, R::Unknown);
    // The wrapped outcome gives both branches of the conditional a common type,
    // std::optional<AreaOutcome>; nullopt converts to it.
    expectSame(m ? std::optional(m->outcome) : std::nullopt, c.outcome);
    // Only guards the dereference. A match that is missing where one was expected has already been
    // reported by expectSame.
    if (m) {
      EXPECT_EQ(m->robot, c.robot);
    }
  }
}

// Covers blank lines, ordinary text, a kludge line, a tear line and an origin line, along with
// beginnings of real shapes that have no words after them, such as "+A" for CrashMail or " A" for
// husky.
TEST(OutcomeLines, LinesOfNoShapeGiveNothing) {
  // In "\x01MSGID" the hex escape ends at the M, which is no hex digit, so the string starts with
  // the single byte 1.
  for (const char* line : {"", " ", "Hello", "----------", "- ", "+", "+A", " A",
                           "\x01MSGID: 2:5020/100 1", "--- hpt/lnx 1.9", " * Origin: x (1:2/3)"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(matchOutcomeLine(line, R::Unknown).has_value());
  }
}

// Six lines must give three outcomes: the rescan note and the answer to %QUERY drop out, and the
// long command and the line under it become one.
TEST(OutcomeLines, ReplyOutcomesJoinCrashMailsTwoLineForm) {
  // 34 characters with the sign, so it does not fit the 30 columns and stands alone on its line.
  std::string longCommand = "+THIS.IS.A.VERY.LONG.AREA.TAG.NAME";
  // The rescan note and the second half of the two-line form look alike, 31 blanks and then words.
  // What differs is the line before: the note follows a complete outcome, while "Unknown area"
  // follows a command still without its words.
  std::vector<std::string> lines = {
      crashMail("+A.ECHO", "Attached"),
      crashMail("", "Rescanned 12 messages"),
      longCommand,
      std::string(31, ' ') + "Unknown area",
      crashMail("%QUERY", "Sending query"),
      crashMail("-B.ECHO", "Detached"),
  };
  // The quoted request is empty because CrashMail's lines carry the sign themselves.
  std::vector<AreaOutcome> o = readOutcomes(lines, R::CrashMail, {});
  // An ASSERT, since the checks below index up to o[2].
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[0].tag, "A.ECHO");
  EXPECT_EQ(o[1].command, '+');
  EXPECT_EQ(o[1].tag, "THIS.IS.A.VERY.LONG.AREA.TAG.NAME");
  EXPECT_EQ(o[1].group, G::Refused);
  EXPECT_EQ(o[2].tag, "B.ECHO");
  // The joining has to work as well when the family is not known in advance.
  EXPECT_EQ(readOutcomes(lines, R::Unknown, {}).size(), 3u);
}

// In husky's shape "not found" can answer either sign, so the line alone gives '?'. The quoted
// request has to settle it.
TEST(OutcomeLines, AMissingCommandComesFromTheQuotedRequest) {
  std::vector<std::string> lines = {husky("NOSUCH", "not found"), husky("GONE", "not found"),
                                    husky("OTHER", "not found")};
  // The entries are deliberately untidy: another letter case, blanks around the command, an empty
  // line and a % command. None of this may stop a tag from being found or supply a false one.
  std::vector<std::string> quoted = {"", "+nosuch", " -GONE ", "%QUERY"};
  std::vector<AreaOutcome> o = readOutcomes(lines, R::Husky, quoted);
  ASSERT_EQ(o.size(), 3u);
  // "+nosuch" answers for NOSUCH although the case differs, and " -GONE " for GONE despite its
  // blanks.
  EXPECT_EQ(o[0].command, '+');
  EXPECT_EQ(o[1].command, '-');
  // OTHER does not occur in the quoted lines, so its command stays '?' instead of being guessed.
  EXPECT_EQ(o[2].command, '?');
}

TEST(OutcomeLines, FindOutcomeComparesTagsCaseBlind) {
  // The two tags are equal apart from letter case but differ in group, so the group shows which of
  // them was returned.
  std::vector<AreaOutcome> o = {out('+', "fidotest", G::Done, "subscribed"),
                                out('+', "FIDOTEST", G::NoChange, "already subscribed")};
  // Stops the test on nullptr, because the next line dereferences the result.
  ASSERT_NE(findOutcome(o, "FidoTest"), nullptr);
  // Done belongs to the first entry; NoChange would mean that a later duplicate had won.
  EXPECT_EQ(findOutcome(o, "FidoTest")->group, G::Done);
  // A tag that merely begins with a stored one is no match: whole tags are compared.
  EXPECT_EQ(findOutcome(o, "FIDOTEST2"), nullptr);
}

TEST(OutcomeLines, RobotNames) {
  EXPECT_EQ(robotFamilyName(R::CrashMail), "CrashMail II");
  EXPECT_EQ(robotFamilyName(R::Husky), "husky");
  EXPECT_EQ(robotFamilyName(R::SBBSecho), "SBBSecho");
  EXPECT_EQ(robotFamilyName(R::FMail), "FMail");
  EXPECT_EQ(robotFamilyName(R::JNode), "jNode");
  EXPECT_EQ(robotFamilyName(R::Unknown), "");
}

}  // namespace
}  // namespace tavimor
