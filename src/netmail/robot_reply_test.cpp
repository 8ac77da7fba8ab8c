// Recognising replies of every robot family: kind, robot, outcomes, refusals, the quoted
// request, split replies, and messages that are no reply.
#include "netmail/robot_reply.h"

#include <gtest/gtest.h>

#include <random>

#include "support/message_bytes.h"

namespace tavimor {
namespace {

using K = ReplyKind;
using R = RobotFamily;
using test::MessageFields;

// Sets just the two header fields that writerOf and subjectHint read; a test that needs a body
// fills in text itself or passes lines to reply().
MessageFields from(std::string fromName, std::string subject) {
  MessageFields f;
  f.fromUserName = std::move(fromName);
  f.subject = std::move(subject);
  return f;
}

// Goes through parseStoredMessage rather than filling a StoredMessage by hand, so the recogniser
// sees body lines and kludges as the real parser splits them.
RobotReply reply(const MessageFields& f, std::initializer_list<std::string> lines) {
  std::optional<StoredMessage> m = parseStoredMessage(test::replyBytes(f, lines));
  // EXPECT_TRUE records a failed parse but lets the function go on, so the return must still guard
  // the dereference; the caller then gets an Unknown reply with empty vectors.
  EXPECT_TRUE(m.has_value());
  return m ? readRobotReply(*m) : RobotReply{};
}

// One row of the table: a message and the verdict expected for it. The name serves only to label a
// failure.
struct KindCase {
  std::string name;
  MessageFields fields;
  std::vector<std::string> lines;
  ReplyKind kind;
  RobotFamily robot;
};

// Builds the text here instead of through replyBytes: each line ends with CR and is appended after
// whatever text the row's fields already hold.
RobotReply reply(const KindCase& c) {
  MessageFields f = c.fields;
  for (const std::string& line : c.lines) f.text += line + "\r";
  // A literal "\0" would append nothing, because it is read as an empty C string; the counted
  // constructor gives one real zero byte.
  f.text += std::string(1, '\0');
  std::optional<StoredMessage> m = parseStoredMessage(test::messageBytes(f));
  EXPECT_TRUE(m.has_value());
  return m ? readRobotReply(*m) : RobotReply{};
}

// "Status" starts at column 53 counted from 0 (5 characters of " Area" plus 48 blanks), the same
// column where the second run of dashes starts in the husky list test below (1 + 50 + 2).
const std::string kHuskyHeading = " Area" + std::string(48, ' ') + "Status";

// The rows differ in which evidence is left to decide. With From "Sysop" and subject "Re:
// something", for instance, neither names a family, so the robot can come only from the answer
// line. A From name of "SBBSecho" settles the family but not the kind, which needs a line or the
// subject. The Unknown rows keep ordinary mail and help texts from being taken for replies, so a
// new marker must leave them Unknown.
std::vector<KindCase> kindCases() {
  return {
      {"CrashMail refuses an unknown node",
       from("Sysop", "AreaFix response"),
       {"Sorry, your node is not configured here."},
       K::RequestRefused,
       R::CrashMail},
      {"CrashMail refuses a password",
       from("Sysop", "AreaFix response"),
       {"Sorry, wrong password."},
       K::RequestRefused,
       R::CrashMail},
      {"CrashMail answers only commands",
       from("Sysop", "AreaFix response"),
       {"%LIST                          Sending list of all areas"},
       K::RequestOutcome,
       R::CrashMail},
      {"CrashMail outcome without its subject",
       from("Sysop", "Re: something"),
       {"+A.ECHO                        Attached"},
       K::RequestOutcome,
       R::CrashMail},
      {"the text decides before the subject",
       from("Sysop", "AreaFix response"),
       {"This is a list of all connected areas at 2:2400/100.0:"},
       K::LinkedAreas,
       R::CrashMail},
      {"husky outcome heading",
       from("AreaFix", "Areafix reply: node change request"),
       {kHuskyHeading, " FIDOTEST .......  added"},
       K::RequestOutcome,
       R::Husky},
      {"husky unknown system",
       from("AreaFix", "Areafix reply: security violation"),
       {" ", " your system is unknown"},
       K::RequestRefused,
       R::Husky},
      {"husky file robot by its subject",
       from("FileFix", "Filefix reply: list request"),
       {"Available file areas"},
       K::AreaList,
       R::Husky},
      {"husky by its tear line",
       from("AreaFix", "Re: list"),
       {"Active areas for 2:5020/200", "", "--- hpt/lnx 1.9 areafix"},
       K::LinkedAreas,
       R::Husky},
      {"SBBSecho outcome",
       from("SBBSecho", "Area Management Request"),
       {"FIDOTEST added.", "BADAREA not found."},
       K::RequestOutcome,
       R::SBBSecho},
      {"SBBSecho nothing changed",
       from("SBBSecho", "Area Management Request"),
       {"No changes made."},
       K::RequestOutcome,
       R::SBBSecho},
      {"SBBSecho password",
       from("SBBSecho", "Area Management Request"),
       {"Invalid Password."},
       K::RequestRefused,
       R::SBBSecho},
      {"SBBSecho unknown node",
       from("SBBSecho", "Area Management Request"),
       {"Your node is not configured for AreaFix, please contact your hub sysop."},
       K::RequestRefused,
       R::SBBSecho},
      {"SBBSecho list of connected areas",
       from("SBBSecho", "List of Connected Areas"),
       {"FIDOTEST                                           Fido test echo"},
       K::LinkedAreas,
       R::SBBSecho},
      {"SBBSecho empty unlinked list",
       from("SBBSecho", "List of Unlinked Areas"),
       {"None."},
       K::UnlinkedAreas,
       R::SBBSecho},
      {"SBBSecho split list",
       from("SBBSecho", "List of Available Areas"),
       {"A.ECHO                                             First", "",
        "Continued in next message..."},
       K::AreaList,
       R::SBBSecho},
      {"FMail status report",
       from("FMail AreaMgr", "FMail AreaMgr status report"),
       {"FMail AreaMgr status report for 2:2400/100.5 on 2:2400/100", "",
        "Result of requested mutations:", "- FIDOTEST ................................. added"},
       K::RequestOutcome,
       R::FMail},
      {"FMail wrong password",
       from("FMail AreaMgr", "AreaMgr error report"),
       {"Your AreaMgr request contained a wrong password: 'SECRET'"},
       K::RequestRefused,
       R::FMail},
      {"FMail unknown node",
       from("FMail AreaMgr", "AreaMgr error report"),
       {"2:2400/100.5 is not authorized to make AreaMgr requests.", "Please contact Sysop."},
       K::RequestRefused,
       R::FMail},
      {"FMail area list",
       from("FMail AreaMgr", "Available areas"),
       {"Available areas for 2:2400/100.5:", "", "* FIDOTEST                  Fido test"},
       K::AreaList,
       R::FMail},
      {"FMail linked areas",
       from("FMail AreaMgr", "Re: query"),
       {"You are active for the following areas:", "", "FIDOTEST                  Fido"},
       K::LinkedAreas,
       R::FMail},
      {"FMail unlinked areas",
       from("FMail AreaMgr", "Re: unlinked"),
       {"You are not active for the following areas:"},
       K::UnlinkedAreas,
       R::FMail},
      {"jNode list",
       from("Station", "AreaFix list"),
       {"Hello, John!", "", "Legend: * - subscribed", "", "========== List of echoareas ==========",
        "* FIDOTEST - Fido test", "========== List of echoareas =========="},
       K::AreaList,
       R::JNode},
      {"jNode query",
       from("Station", "AreaFix query"),
       {"========== List of subscribed areas ==========", "* FIDOTEST - Fido test"},
       K::LinkedAreas,
       R::JNode},
      {"jNode wrong password",
       from("Station", "Access denied"),
       {"Wrong password"},
       K::RequestRefused,
       R::JNode},
      {"jNode robot switched off",
       from("Station", "You are not welcome"),
       {"Sorry, AreaFix is off for you"},
       K::RequestRefused,
       R::JNode},
      {"a personal netmail",
       from("John Doe", "Hello"),
       {"Hi, how are you?", "", "--- GoldED+/LNX 1.1.5"},
       K::Unknown,
       R::Unknown},
      {"a robot's help text",
       from("Sysop", "AreaFix help"),
       {"Send %LIST for a list of areas."},
       K::Unknown,
       R::Unknown},
      {"an empty message", from("AreaFix", ""), {}, K::Unknown, R::Unknown},
  };
}

TEST(RobotReply, KindAndRobotOfEveryFamily) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    RobotReply r = reply(c);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.robot, c.robot);
    // Both sides are booleans: a refusal text must be there exactly when the expected kind is
    // RequestRefused.
    EXPECT_EQ(r.refusal.empty(), c.kind != K::RequestRefused);
    // readRobotReply calls readOutcomes for RequestOutcome alone. Rows of that kind are checked
    // here for kind and robot only; the tests below look at the outcomes themselves.
    if (c.kind != K::RequestOutcome) {
      EXPECT_TRUE(r.outcomes.empty());
    }
  }
}

// Covers both sources of the refusal text: the marker line that decided the kind, with the blanks
// around it trimmed, and the fallback when only the subject tells of a refusal.
TEST(RobotReply, RefusalIsTheRobotsSentence) {
  RobotReply r = reply(from("FMail AreaMgr", "AreaMgr error report"),
                       {"", "  Your AreaMgr request contained a wrong password: 'X'  "});
  EXPECT_EQ(r.refusal, "Your AreaMgr request contained a wrong password: 'X'");
  // The kind is expected from the subject "Access denied", so the scan leaves no sentence and
  // firstNonBlank supplies it, passing over the empty first line.
  r = reply(from("Station", "Access denied"), {"", "Something else entirely"});
  EXPECT_EQ(r.kind, K::RequestRefused);
  EXPECT_EQ(r.refusal, "Something else entirely");
}

TEST(RobotReply, SbbsEchoOutcomes) {
  RobotReply r = reply(
      from("SBBSecho", "Area Management Request"),
      {"FIDOTEST added.", "OLD.ECHO removed.", "NOSUCH not found.", "", "--- SBBSecho 3.20-Linux"});
  // ASSERT rather than EXPECT, since the indexing below would run past the end of a shorter
  // vector. The count also shows that the empty line and the tear line give no outcome.
  ASSERT_EQ(r.outcomes.size(), 3u);
  EXPECT_EQ(r.outcomes[0].group, OutcomeGroup::Done);
  EXPECT_EQ(r.outcomes[1].command, '-');
  EXPECT_EQ(r.outcomes[2].tag, "NOSUCH");
  EXPECT_EQ(r.outcomes[2].group, OutcomeGroup::Refused);
}

// splitQuote drops the first "Original message" line, collects until the second one and ignores
// the rest. The tear line after the quote therefore never reaches answerLines, and writerOf cannot
// use it to name jNode.
TEST(RobotReply, JNodeQuoteIsCutOffAndGivesTheCommands) {
  RobotReply r =
      reply(from("Station", "AreaFix reply"),
            {"Hello, John!", "", "fidotest subscribed", "", "nosuch not found", "", "", "",
             "========== Original message ==========", "From: John (2:5020/200)", "-nosuch",
             "+fidotest", "========== Original message ==========", "", "--- jNode ver. 1.5"});
  EXPECT_EQ(r.kind, K::RequestOutcome);
  EXPECT_EQ(r.robot, R::JNode);
  ASSERT_EQ(r.outcomes.size(), 2u);
  EXPECT_EQ(r.outcomes[1].tag, "nosuch");
  // "nosuch not found" does not say which command was sent; the minus comes from the quoted
  // "-nosuch". The quote lists the areas in the opposite order to the answer, so pairing by
  // position would give '+' here.
  EXPECT_EQ(r.outcomes[1].command, '-');
  EXPECT_EQ(r.quotedRequest,
            (std::vector<std::string>{"From: John (2:5020/200)", "-nosuch", "+fidotest"}));
  // Five lines up to "nosuch not found" and the three empty ones after it; the quote's heading
  // belongs to neither vector.
  EXPECT_EQ(r.answerLines.size(), 8u);
}

// The kind is set once, so the later "Active areas for" line cannot turn the reply into
// LinkedAreas. readOutcomes still receives all the answer lines, list included, and must itself
// pass over list rows, although the dotted FIDOTEST row resembles an outcome.
TEST(RobotReply, HuskyListAfterTheOutcomesGivesNoOutcomes) {
  RobotReply r = reply(
      from("AreaFix", "Areafix reply: node change request"),
      {kHuskyHeading, " " + std::string(50, '-') + "  " + std::string(25, '-'),
       " FIDOTEST ......................................  added", "", "Active areas for 2:5020/200",
       "", "*S   FIDOTEST ..................................... \"Fido test echo\"",
       " S   NODESC.ECHO", "", " 1 area(s) linked"});
  EXPECT_EQ(r.kind, K::RequestOutcome);
  ASSERT_EQ(r.outcomes.size(), 1u);
  EXPECT_EQ(r.outcomes[0].tag, "FIDOTEST");
}

// A reply counts as continued from an earlier one when its subject's part number is at least 2 or
// a line says so; part 1 alone does not count.
TEST(RobotReply, SplitRepliesSayWhichPartTheyAre) {
  RobotReply first =
      reply(from("Sysop", "AreaFix list of areas (part 1)"),
            {"This is a list of all available areas at 2:2400/100.0:", "",
             "*A.ECHO                        area 1         ?", "", "(Continued in next message)"});
  EXPECT_EQ(first.kind, K::AreaList);
  EXPECT_TRUE(first.continuedInNext);
  EXPECT_FALSE(first.continuedFromPrevious);
  RobotReply last =
      reply(from("Sysop", "AreaFix list of areas (part 2)"),
            {"(Continued from previous message)", "",
             " B.ECHO                        area 2         ?", "", "2 unlinked areas."});
  // The closing count line outweighs the subject's "list of areas". This works only while the area
  // row above it matches no outcome shape, as the first line that gives a kind wins.
  EXPECT_EQ(last.kind, K::UnlinkedAreas);
  EXPECT_EQ(last.robot, R::CrashMail);
  EXPECT_TRUE(last.continuedFromPrevious);
  EXPECT_FALSE(last.continuedInNext);
  // No line tells anything here: the kind comes from the subject with its suffix removed, and the
  // continuation from 3 >= 2.
  RobotReply middle = reply(from("Sysop", "AreaFix list of areas (part 3)"),
                            {" C.ECHO                        area 3         ?"});
  EXPECT_EQ(middle.kind, K::AreaList);
  EXPECT_TRUE(middle.continuedFromPrevious);
  // Husky's suffix is a bare number, and " > message splitted..." is the marker being tested, so
  // its spelling must stay as it is.
  RobotReply husky = reply(from("AreaFix", "Areafix reply: list request (2)"),
                           {" S   C.ECHO", "", " > message splitted..."});
  EXPECT_EQ(husky.kind, K::AreaList);
  EXPECT_TRUE(husky.continuedInNext);
  EXPECT_TRUE(husky.continuedFromPrevious);
}

TEST(RobotReply, ForeignAndBinaryTextIsUnknownAndNeverCrashes) {
  // The fixed seed makes every run use the same bytes, so a failing round can be repeated.
  std::mt19937 gen(7);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    // Odd rounds carry a robot's subject over a garbage body, even rounds (0, 2, ...) a subject
    // that names no robot.
    MessageFields f = from("AreaFix", round % 2 ? "AreaFix response" : "Garbage");
    f.text.resize(3000);
    // About one byte in four is CR, which cuts the 3000 bytes into hundreds of short lines instead
    // of a few long ones.
    for (char& c : f.text) c = static_cast<char>(gen() % 4 == 0 ? '\r' : gen() & 0xFF);
    std::optional<StoredMessage> m = parseStoredMessage(test::messageBytes(f));
    ASSERT_TRUE(m.has_value());
    RobotReply r = readRobotReply(*m);
    // Odd rounds get no check of the kind, because their subject may supply one; for even rounds
    // random text must not pass for a reply.
    if (round % 2 == 0) {
      EXPECT_EQ(r.kind, K::Unknown);
    }
    // Holds in both sorts of round: whatever garbage is read as an outcome must still name an
    // area.
    for (const AreaOutcome& o : r.outcomes) EXPECT_FALSE(o.tag.empty());
  }
}

}  // namespace
}  // namespace tavimor
