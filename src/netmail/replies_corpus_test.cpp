// The real robot replies of the corpus: header, addresses, kludges, kind, robot and outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "netmail/robot_reply.h"
#include "netmail/stored_message.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Binary mode keeps CR, LF and zero bytes as they are, which the tests on termination and on
// single bytes depend on. A file that cannot be opened gives an empty string and no error here, so
// the loss shows only in the caller's checks.
std::string readReply(const std::string& name) {
  std::ifstream in(test::corpusDir() + "/replies/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What one stored reply must read as. Empty msgid and reply mean that the message has no such
// kludge value, as in the CrashMail rows.
struct CorpusCase {
  std::string file;
  std::string from, to, subject, date;
  NetAddress fromAddress, toAddress;
  std::string msgid, reply;
  ReplyKind kind;
  RobotFamily robot;
  bool terminated;  // hpt ends the text without a byte 0
};

// CrashMail's list, query and unlinked replies share one subject but expect three different kinds,
// so the kind must be settled by the text of the message. The husky rows have a distinct subject
// for each kind.
const CorpusCase kCases[] = {
    {"crashmail/list.msg",
     "Uplink Sysop",
     "Hanna Sysop",
     "AreaFix list of areas",
     "16 Dec 26  16:40:12",
     {0, 2400, 100, 0},
     {0, 2400, 100, 5},
     "",
     "",
     ReplyKind::AreaList,
     RobotFamily::CrashMail,
     true},
    {"crashmail/query.msg",
     "Uplink Sysop",
     "Hanna Sysop",
     "AreaFix list of areas",
     "16 Dec 26  16:40:12",
     {0, 2400, 100, 0},
     {0, 2400, 100, 5},
     "",
     "",
     ReplyKind::LinkedAreas,
     RobotFamily::CrashMail,
     true},
    {"crashmail/unlinked.msg",
     "Uplink Sysop",
     "Hanna Sysop",
     "AreaFix list of areas",
     "16 Dec 26  16:40:12",
     {0, 2400, 100, 0},
     {0, 2400, 100, 5},
     "",
     "",
     ReplyKind::UnlinkedAreas,
     RobotFamily::CrashMail,
     true},
    {"crashmail/result.msg",
     "Uplink Sysop",
     "Hanna Sysop",
     "AreaFix response",
     "16 Dec 26  16:40:12",
     {0, 2400, 100, 0},
     {0, 2400, 100, 5},
     "",
     "",
     ReplyKind::RequestOutcome,
     RobotFamily::CrashMail,
     true},
    {"husky/list.msg",
     "AreaFix",
     "POINT SYSOP",
     "Areafix reply: list request",
     "16 Dec 26  16:44:02",
     {2, 5020, 100, 0},
     {2, 5020, 200, 0},
     "2:5020/100 6b22bfd3",
     "2:5020/200 24440000",
     ReplyKind::AreaList,
     RobotFamily::Husky,
     false},
    {"husky/query.msg",
     "AreaFix",
     "POINT SYSOP",
     "Areafix reply: linked request",
     "16 Dec 26  16:44:04",
     {2, 5020, 100, 0},
     {2, 5020, 200, 0},
     "2:5020/100 6b22bfd4",
     "2:5020/200 47104000",
     ReplyKind::LinkedAreas,
     RobotFamily::Husky,
     false},
    {"husky/unlinked.msg",
     "AreaFix",
     "POINT SYSOP",
     "Areafix reply: unlinked request",
     "16 Dec 26  16:44:04",
     {2, 5020, 100, 0},
     {2, 5020, 200, 0},
     "2:5020/100 6b22bfd5",
     "2:5020/200 35768000",
     ReplyKind::UnlinkedAreas,
     RobotFamily::Husky,
     false},
    {"husky/result.msg",
     "AreaFix",
     "POINT SYSOP",
     "Areafix reply: node change request",
     "16 Dec 26  16:44:06",
     {2, 5020, 100, 0},
     {2, 5020, 200, 0},
     "2:5020/100 6b22bfd6",
     "2:5020/200 43704000",
     ReplyKind::RequestOutcome,
     RobotFamily::Husky,
     false},
    {"husky/refused.msg",
     "AreaFix",
     "Point Sysop",
     "Areafix reply: security violation",
     "16 Dec 26  16:26:04",
     {2, 5020, 100, 0},
     {2, 5020, 200, 0},
     "2:5020/100 6b22bb9d",
     "2:5020/200.0 22bb9b01",
     ReplyKind::RequestRefused,
     RobotFamily::Husky,
     false},
};

class RepliesCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so without the corpus the tests count as
    // skipped and not as failed.
    if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  }

  // Shared by the tests that look at a single file. It has to use EXPECT, because the ASSERT
  // macros return without a value and do not compile in a function that returns one.
  static RobotReply replyOf(const std::string& file) {
    std::optional<StoredMessage> m = parseStoredMessage(readReply(file));
    EXPECT_TRUE(m.has_value()) << file;
    // An unreadable message gives an empty reply instead of a dereferenced empty optional; the
    // failure has been recorded just above.
    return m ? readRobotReply(*m) : RobotReply{};
  }
};

TEST_F(RepliesCorpus, EveryReplyReadsWithItsHeaderAddressesKindAndRobot) {
  for (const CorpusCase& c : kCases) {
    SCOPED_TRACE(c.file);
    std::optional<StoredMessage> m = parseStoredMessage(readReply(c.file));
    // Stands directly in the test body, so one unreadable file ends the whole loop and the files
    // after it are not checked.
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->fromUserName, c.from);
    EXPECT_EQ(m->toUserName, c.to);
    EXPECT_EQ(m->subject, c.subject);
    EXPECT_EQ(m->dateTime, c.date);
    // Addresses are compared in their printed form, so a failure shows them as readable text.
    EXPECT_EQ(formatNetAddress(m->from), formatNetAddress(c.fromAddress));
    EXPECT_EQ(formatNetAddress(m->to), formatNetAddress(c.toAddress));
    EXPECT_EQ(m->kludges.msgid, c.msgid);
    EXPECT_EQ(m->kludges.reply, c.reply);
    EXPECT_EQ(m->terminated, c.terminated);
    // The stored replies are all unread. MarkingReceivedChangesOnlyTheAttributeBit relies on this
    // same starting point to show that the bit was set by the call.
    EXPECT_FALSE(isReceived(*m));
    RobotReply r = readRobotReply(*m);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.robot, c.robot);
    // Each of these replies is complete in one message, so neither continuation flag may be raised
    // by ordinary text.
    EXPECT_FALSE(r.continuedInNext);
    EXPECT_FALSE(r.continuedFromPrevious);
  }
}

TEST_F(RepliesCorpus, CrashMailResultGivesOneOutcomePerAreaLine) {
  RobotReply r = replyOf("crashmail/result.msg");
  // Must be an ASSERT: the lambda below indexes outcomes without a check of its own.
  ASSERT_EQ(r.outcomes.size(), 3u);
  // Names the tag in the trace, so a failure tells which line of the reply is wrong. The order of
  // the calls is the order of the lines in the reply.
  auto expect = [&](std::size_t i, char command, const char* tag, OutcomeGroup group,
                    const char* text) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(r.outcomes[i].command, command);
    EXPECT_EQ(r.outcomes[i].tag, tag);
    EXPECT_EQ(r.outcomes[i].group, group);
    EXPECT_EQ(r.outcomes[i].text, text);
  };
  expect(0, '+', "A.ECHO", OutcomeGroup::Done, "Attached");
  expect(1, '-', "B.ECHO", OutcomeGroup::Done, "Detached");
  expect(2, '+', "NOSUCH.ECHO", OutcomeGroup::Refused, "Unknown area");
}

// The outcome lines of husky carry no sign. "added" and "unlinked" imply one, but "not found" does
// not, so the '+' of NOSUCH.ECHO can only come from the request quoted under the answer.
TEST_F(RepliesCorpus, HuskyResultTakesTheCommandsFromTheQuotedRequest) {
  RobotReply r = replyOf("husky/result.msg");
  ASSERT_EQ(r.outcomes.size(), 4u);
  auto expect = [&](std::size_t i, char command, const char* tag, OutcomeGroup group,
                    const char* text) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(r.outcomes[i].command, command);
    EXPECT_EQ(r.outcomes[i].tag, tag);
    EXPECT_EQ(r.outcomes[i].group, group);
    EXPECT_EQ(r.outcomes[i].text, text);
  };
  expect(0, '+', "LINUX.GENERAL", OutcomeGroup::Done, "added");
  expect(1, '+', "NOSUCH.ECHO", OutcomeGroup::Refused, "not found");
  expect(2, '-', "FIDOTEST", OutcomeGroup::Done, "unlinked");
  expect(3, '-', "NODESC.ECHO", OutcomeGroup::NoChange, "not linked");
  // The blank line at the end of the quoted part is kept as an entry, so readers of quotedRequest
  // must cope with empty strings.
  EXPECT_EQ(r.quotedRequest, (std::vector<std::string>{"+LINUX.GENERAL", "+NOSUCH.ECHO",
                                                       "-FIDOTEST", "-NODESC.ECHO", ""}));
}

// The refusal is the bare sentence, without the text around it, and a refused request yields no
// outcomes.
TEST_F(RepliesCorpus, HuskyRefusalIsTheRobotsSentence) {
  RobotReply r = replyOf("husky/refused.msg");
  EXPECT_EQ(r.refusal, "password error");
  EXPECT_TRUE(r.outcomes.empty());
}

// Checks the border between the two halves of a reply: nothing of the quoted request may leak into
// the answer lines.
TEST_F(RepliesCorpus, HuskyAnswerEndsBeforeTheQuotedRequest) {
  RobotReply r = replyOf("husky/list.msg");
  ASSERT_FALSE(r.answerLines.empty());
  EXPECT_EQ(r.answerLines.front(), "Available areas for 2:5020/200");
  // The blank line closing the answer is kept, which is why the totals are looked for at the last
  // entry but one.
  EXPECT_EQ(r.answerLines.back(), "");
  EXPECT_EQ(r.answerLines[r.answerLines.size() - 2], " 5 area(s) available, 2 area(s) linked");
  ASSERT_EQ(r.quotedRequest.size(), 2u);
  // Six characters, blank included, so the command itself is tested and whatever follows it on the
  // line is left open.
  EXPECT_EQ(r.quotedRequest[0].substr(0, 6), "%LIST ");
}

TEST_F(RepliesCorpus, MarkingReceivedChangesOnlyTheAttributeBit) {
  for (const CorpusCase& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string bytes = readReply(c.file);
    std::optional<std::string> marked = withReceivedBit(bytes);
    ASSERT_TRUE(marked.has_value());
    std::string expected = bytes;
    // OR sets the one bit and leaves the other seven alone: a byte of 0x01 would become 0x05. The
    // cast is needed because the OR yields an int.
    expected[186] = static_cast<char>(expected[186] | 0x04);
    // Comparing the whole strings also proves that the length and all other bytes are unchanged.
    EXPECT_EQ(*marked, expected);
    std::optional<StoredMessage> m = parseStoredMessage(*marked);
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE(isReceived(*m));
    // The reader has to see the same text before and after, so marking a message does not disturb
    // what was read from it.
    EXPECT_EQ(m->text, parseStoredMessage(bytes)->text);
  }
}

}  // namespace
}  // namespace tavimor
