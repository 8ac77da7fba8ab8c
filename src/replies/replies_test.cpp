// Robot replies: which messages are waiting, taking a list from a reply, the
// outcome of the request a reply answers, withdrawing refused orders, and
// marking a reply received.
#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "replies/reply_actions.h"
#include "replies/waiting_replies.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/message_bytes.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

using test::MessageFields;
using test::replyBytes;

// A CrashMail II answer to a request, in its 30-column command field.
std::string crashOutcome(const std::string& command, const std::string& outcome) {
  std::string line = command;
  line.resize(30, ' ');
  return line + " " + outcome;
}

// A husky answer line: the tag, dots, the status from column 54.
std::string huskyOutcome(const std::string& tag, const std::string& status) {
  return " " + tag + " " + std::string(49 - tag.size(), '.') + "  " + status;
}

struct Point : test::SessionFixture {
  Point() {
    fs.mkdir("NETMAIL");
    fs.write("AREAS.LST", "*A.ECHO first\r\nB.ECHO second\r\nNOSUCH.ECHO third\r\n");
    fs.write(
        "SQUISH.CFG",
        "EchoArea A.ECHO C:\\MAIL\\AR000001 -$\r\nEchoArea NOSUCH.ECHO C:\\MAIL\\AR000002 -$\r\n");
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = "NETMAIL";
    session.settings.SQUISHPATH = "SQUISH.CFG";
    session.settings.MSGBASE = "C:\\MAIL";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().AREAFIXLIST = "AREAS.LST";
    switchToAreaFixMode(session);
  }

  // A message from the uplink 2:2400/100 to the point .5, as robots address it.
  static MessageFields toPoint(const std::string& date) {
    return test::fromBossToPoint("AreaFix", "John Doe", date);
  }
  void drop(const std::string& name, const std::string& bytes) {
    fs.write("NETMAIL/" + name, bytes);
  }
};

TEST(WaitingReplies, OnlyUnreadRobotRepliesForThisAkaNewestFirst) {
  Point p;
  MessageFields query = Point::toPoint("16 Dec 26  16:40:12");
  p.drop("3.msg", replyBytes(query, {"This is a list of all connected areas at 2:2400/100.0:"}));
  MessageFields outcome = Point::toPoint("16 Dec 26  16:41:00");
  p.drop("4.msg", replyBytes(outcome, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields received = outcome;
  received.attribute |= 0x0004;
  p.drop("5.msg", replyBytes(received, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields otherSysop = outcome;
  otherSysop.toUserName = "Jane Roe";
  p.drop("6.msg", replyBytes(otherSysop, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields otherNode = outcome;
  otherNode.text = "\x01INTL 2:2400/100 2:2400/999\r\x01TOPT 5\r";
  p.drop("7.msg", replyBytes(otherNode, {crashOutcome("+A.ECHO", "Attached")}));
  p.drop("8.msg", replyBytes(outcome, {"Hello John, how are you?"}));
  p.drop("9.msg", std::string(300, '\x07'));
  p.drop("10.MSG", "short");
  p.drop("notes.txt", replyBytes(outcome, {crashOutcome("+A.ECHO", "Attached")}));

  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].file, "NETMAIL/4.msg");
  EXPECT_EQ(found[0].reply.kind, ReplyKind::RequestOutcome);
  EXPECT_EQ(found[1].file, "NETMAIL/3.msg");
  EXPECT_EQ(found[1].reply.kind, ReplyKind::LinkedAreas);
  EXPECT_FALSE(found[1].fileScan);
}

TEST(ReplyActions, LinkedAreasReplyBecomesTheListAndIsMarkedReceived) {
  Point p;
  FakeClock clock;
  RecordingProgress progress;
  const std::string original = p.fs.read("AREAS.LST");
  MessageFields f = Point::toPoint("16 Dec 26  16:40:12");
  p.drop("3.msg", replyBytes(f, {"This is a list of all connected areas at 2:2400/100.0:", "",
                                 " Group: Echoes", "",
                                 " Tagname                       Description"
                                 "                         KB/week",
                                 " ----------------------------  -------------------------------"
                                 "--   -------",
                                 " B.ECHO                        second"
                                 "                                    ?",
                                 "", "1 linked areas."}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(listOfReply(found[0]), "*B.ECHO second\r\n");
  ListEvents events = takeListFromReply(p.session, clock, progress, found[0]);
  EXPECT_TRUE(events.tableRebuilt);
  EXPECT_EQ(p.fs.read("AREAS.LST"), "*B.ECHO second\r\n");
  EXPECT_EQ(p.fs.read("AREAS.old"), original);
  EXPECT_EQ(p.session.table.at(7).mark, "*");

  const std::string before = p.fs.read("NETMAIL/3.msg");
  markReceived(p.fs, clock, progress, found[0].file);
  std::string after = p.fs.read("NETMAIL/3.msg");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[186], before[186] | 0x04);
  after[186] = before[186];
  EXPECT_EQ(after, before);
  EXPECT_TRUE(findWaitingReplies(p.session).empty());
  EXPECT_EQ(p.fs.listDirectory("NETMAIL"), std::vector<std::string>{"3.msg"});
}

RecordedRequest sentRequest(const std::string& msgid, const std::string& when) {
  RecordedRequest r;
  r.when = when;
  r.aka = 1;
  r.origAddr = "2:2400/100.5";
  r.robot = "AreaFix";
  r.uplink = "2:2400/100";
  r.message = "NETMAIL/2.msg";
  r.msgid = msgid;
  r.sent = {"+A.ECHO", "+NOSUCH.ECHO", "-B.ECHO", "%QUERY"};
  r.defined = {"A.ECHO", "NOSUCH.ECHO"};
  return r;
}

TEST(ReplyActions, OutcomeOfTheAnsweredRequestAndWithdrawalOfRefusedOrders) {
  Point p;
  MessageFields f = Point::toPoint("16 Dec 26  16:44:06");
  f.text += "\x01REPLY: 2:2400/100.5 6b22aaaa\r";
  p.drop("3.msg",
         replyBytes(f, {" Area" + std::string(48, ' ') + "Status",
                        " " + std::string(50, '-') + "  " + std::string(25, '-'),
                        huskyOutcome("A.ECHO", "added"), huskyOutcome("NOSUCH.ECHO", "not found"),
                        huskyOutcome("B.ECHO", "unlinked")}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  std::vector<RecordedRequest> record = {
      sentRequest("2:2400/100.5 6b22aaaa", "2026-12-16 16:40:00"),
      sentRequest("2:2400/100.5 6b22bbbb", "2026-12-16 16:43:00")};
  std::optional<RecordedRequest> answered = requestAnswered(record, p.session, found[0]);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->msgid, "2:2400/100.5 6b22aaaa") << "the REPLY kludge decides";

  std::vector<AreaResult> results = resultsOf(*answered, found[0]);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].group, OutcomeGroup::Done);
  EXPECT_EQ(results[1].group, OutcomeGroup::Refused);
  EXPECT_EQ(results[1].text, "not found");
  EXPECT_EQ(results[2].command, '-');
  EXPECT_EQ(results[2].group, OutcomeGroup::Done);
  std::vector<std::string> refused = refusedOrders(results);
  EXPECT_EQ(refused, std::vector<std::string>{"NOSUCH.ECHO"});

  p.fs.write("AREAS.LST", "*A.ECHO first\r\nB.ECHO second\r\n*NOSUCH.ECHO third\r\n");
  FakeClock clock;
  RecordingProgress progress;
  ListEvents events = withdrawRefusedOrders(p.session, clock, progress, *answered, refused);
  EXPECT_TRUE(events.tableRebuilt);
  EXPECT_EQ(p.fs.read("AREAS.LST"), "*A.ECHO first\r\nB.ECHO second\r\nNOSUCH.ECHO third\r\n");
  EXPECT_EQ(p.fs.read("SQUISH.CFG"), "EchoArea A.ECHO C:\\MAIL\\AR000001 -$\r\n");
  EXPECT_EQ(p.session.table.at(9).mark, " ");
}

TEST(ReplyActions, WithoutReplyKludgeTheLatestEarlierRequestIsMatched) {
  Point p;
  MessageFields f = Point::toPoint("16 Dec 26  16:44:06");
  p.drop("3.msg", replyBytes(f, {"Sorry, wrong password."}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].reply.kind, ReplyKind::RequestRefused);
  std::vector<RecordedRequest> record = {
      sentRequest("2:2400/100.5 00000001", "2026-12-16 16:40:00"),
      sentRequest("2:2400/100.5 00000002", "2026-12-16 16:43:00"),
      sentRequest("2:2400/100.5 00000003", "2026-12-16 16:50:00")};
  std::optional<RecordedRequest> answered = requestAnswered(record, p.session, found[0]);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->msgid, "2:2400/100.5 00000002");
  std::vector<AreaResult> results = resultsOf(*answered, found[0]);
  for (const AreaResult& r : results) EXPECT_EQ(r.group, OutcomeGroup::Failed);
  EXPECT_EQ(refusedOrders(results), (std::vector<std::string>{"A.ECHO", "NOSUCH.ECHO"}));
  record[0].fileScanMode = record[1].fileScanMode = true;
  EXPECT_FALSE(requestAnswered({record[0], record[1]}, p.session, found[0]).has_value());
}

// Every action that writes holds the request lock, as a request does.
TEST(ReplyActions, AnotherRequestRunningRefusesTheActionWithNothingChanged) {
  Point p;
  MessageFields f = Point::toPoint("16 Dec 26  16:40:12");
  p.drop("3.msg", replyBytes(f, {"This is a list of all connected areas at 2:2400/100.0:", "",
                                 " B.ECHO                        second"
                                 "                                    ?"}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  std::unique_ptr<FileLock> held = p.fs.tryLock(kRequestLock);
  ASSERT_TRUE(held);
  const std::string list = p.fs.read("AREAS.LST"), message = p.fs.read("NETMAIL/3.msg");
  FakeClock clock;
  RecordingProgress progress;
  EXPECT_THROW(takeListFromReply(p.session, clock, progress, found[0]), RequestRefused);
  EXPECT_THROW(markReceived(p.fs, clock, progress, found[0].file), RequestRefused);
  EXPECT_EQ(p.fs.read("AREAS.LST"), list);
  EXPECT_EQ(p.fs.read("NETMAIL/3.msg"), message);
  EXPECT_FALSE(clock.sleeps.empty()) << "it waited before giving up";
}

// A refused order is withdrawn from the tosser in the mode it was made in,
// whichever mode the screen shows: a FileScan order's FileArea goes, an
// EchoArea of the same tag stays, and the other way round.
TEST(ReplyActions, WithdrawnOrderLeavesTheOtherModesAreaOfItsTag) {
  const std::string echoArea = "EchoArea FILES.NEW /msg/files.new 2:2400/100\n";
  const std::string fileArea = "FileArea FILES.NEW /files/files.new 2:2400/100\n";
  for (bool fileScan : {true, false}) {
    SCOPED_TRACE(fileScan ? "FileScan order" : "AreaFix order");
    Point p;
    p.session.settings.SQUISHPATH = "";
    p.session.settings.FIDOCONFIG = "FIDO.CFG";
    p.fs.write("FIDO.CFG", echoArea + fileArea);
    RecordedRequest request = sentRequest("2:2400/100.5 6b22cccc", "2026-12-16 16:40:00");
    request.fileScanMode = fileScan;
    request.sent = {"+FILES.NEW"};
    request.defined = {"FILES.NEW"};
    FakeClock clock;
    RecordingProgress progress;
    withdrawRefusedOrders(p.session, clock, progress, request, {"FILES.NEW"});
    EXPECT_EQ(p.fs.read("FIDO.CFG"), fileScan ? echoArea : fileArea);
  }
}

}  // namespace
}  // namespace tavimor
