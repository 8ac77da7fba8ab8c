// Robot replies: which messages are waiting, taking a list from a reply, the
// outcome of the request a reply answers, withdrawing refused orders, and
// marking a reply received.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "arealist/list_code_page.h"
#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "replies/reply_actions.h"
#include "replies/reply_lists.h"
#include "replies/waiting_replies.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/message_bytes.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

using test::MessageFields;
using test::replyBytes;

// A CrashMail II answer to a request, in its 30-column command field.
std::string crashOutcome(const std::string& command, const std::string& outcome) {
  // Pads the command to 30 characters, and would cut a longer one to that width. "+A.ECHO" has 7,
  // so 23 blanks follow, then the separating blank, and the outcome starts at column 32.
  std::string line = command;
  line.resize(30, ' ');
  return line + " " + outcome;
}

// A husky answer line: the tag, dots, the status from column 54.
std::string huskyOutcome(const std::string& tag, const std::string& status) {
  // The number of dots shrinks as the tag grows, which keeps the status in place: for "A.ECHO" it
  // is 49 - 6 = 43 dots, and 1 + 6 + 1 + 43 + 2 = 53 characters come before the status. The count
  // is unsigned, so a tag may have at most 49 characters.
  return " " + tag + " " + std::string(49 - tag.size(), '.') + "  " + status;
}

// Takes the reply up as J does on the screen: what it offers, then the reply
// marked received.
ReplyOutcome takeUp(Session& session, const WaitingReply& w) {
  // The clock and the progress sink live only for this call. A test that wants to look at the
  // sleeps calls answerReply with its own instead.
  FakeClock clock;
  RecordingProgress progress;
  return answerReply(session, clock, progress, w, offerOf(session, w), ReplyChoice::Act);
}

// A point whose uplink list and Squish configuration differ on purpose: all three areas are in the
// list with only A.ECHO marked, while the configuration defines A.ECHO and NOSUCH.ECHO but not
// B.ECHO. Tests that need another list write over AREAS.LST and then call switchToAreaFixMode
// again, because the table does not follow the file by itself.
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
    // Comes last because it builds the table from the list file and the settings above. The first
    // area then stands in row 7, which is why the tests below look at rows 7, 8 and 9.
    switchToAreaFixMode(session);
  }

  // A message from the uplink 2:2400/100 to the point .5, as robots address it.
  static MessageFields toPoint(const std::string& date) {
    return test::fromBossToPoint("AreaFix", "John Doe", date);
  }
  // Writes whatever bytes it is given under any name, so a test can also put files there that are
  // no messages.
  void drop(const std::string& name, const std::string& bytes) {
    fs.write("NETMAIL/" + name, bytes);
  }
};

TEST(WaitingReplies, OnlyUnreadRobotRepliesForThisAkaNewestFirst) {
  Point p;
  // 48 seconds older than the outcome below, so this reply must come second in the result.
  MessageFields query = Point::toPoint("16 Dec 26  16:40:12");
  p.drop("3.msg", replyBytes(query, {"This is a list of all connected areas at 2:2400/100.0:"}));
  MessageFields outcome = Point::toPoint("16 Dec 26  16:41:00");
  p.drop("4.msg", replyBytes(outcome, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields received = outcome;
  // 0x0004 is the Received bit of the attribute word. Everything else equals 4.msg, so this bit
  // alone keeps 5.msg out.
  received.attribute |= 0x0004;
  p.drop("5.msg", replyBytes(received, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields otherSysop = outcome;
  otherSysop.toUserName = "Jane Roe";
  p.drop("6.msg", replyBytes(otherSysop, {crashOutcome("+A.ECHO", "Attached")}));
  MessageFields otherNode = outcome;
  // INTL names the destination first and the origin second. The message still goes to point 5 of
  // 2:2400/100, but it comes from node 999 and not from the uplink.
  otherNode.text = "\x01INTL 2:2400/100 2:2400/999\r\x01TOPT 5\r";
  p.drop("7.msg", replyBytes(otherNode, {crashOutcome("+A.ECHO", "Attached")}));
  p.drop("8.msg", replyBytes(outcome, {"Hello John, how are you?"}));
  // Long enough to hold the 190-byte header of a stored message, but filled with junk. The next
  // file is shorter than that header. Neither may stop the search or be reported as a reply.
  p.drop("9.msg", std::string(300, '\x07'));
  p.drop("10.MSG", "short");
  // The bytes are those of a good reply, so only the file name rules it out.
  p.drop("notes.txt", replyBytes(outcome, {crashOutcome("+A.ECHO", "Attached")}));
  // Over 1 MB of text: a robot's list is named as not read, a letter is no reply.
  std::string areas;
  // Each line has 47 bytes, so 40000 of them make 1,880,000 bytes, well over the limit.
  for (int i = 0; i < 40000; ++i) areas += " S   SOME.LONG.AREA.NAME ..... \"a description\"\r";
  p.drop("11.msg", replyBytes(query, {"Available areas for 2:2400/100.5", areas}));
  p.drop("12.msg", replyBytes(outcome, {"Hello John, how are you?", areas}));

  std::string problem;
  std::vector<std::string> tooLarge;
  std::vector<WaitingReply> found = findWaitingReplies(p.session, &problem, &tooLarge);
  // 12.msg is just as large but does not open like a robot's reply, so it must not be named here.
  EXPECT_EQ(tooLarge, std::vector<std::string>{"NETMAIL/11.msg"});
  ASSERT_EQ(found.size(), 2u);
  // 4.msg is dated 16:41:00 and 3.msg 16:40:12, hence this order.
  EXPECT_EQ(found[0].file, "NETMAIL/4.msg");
  EXPECT_EQ(found[0].reply.kind, ReplyKind::RequestOutcome);
  EXPECT_EQ(found[1].file, "NETMAIL/3.msg");
  EXPECT_EQ(found[1].reply.kind, ReplyKind::LinkedAreas);
  EXPECT_FALSE(found[1].fileScan);
}

TEST(ReplyActions, LinkedAreasReplyMarksTheListAndIsMarkedReceived) {
  Point p;
  FakeClock clock;
  RecordingProgress progress;
  // Kept for the comparison with AREAS.old, which must hold the list as it was before the reply
  // was taken up.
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
  // The tag comes out starred because a linked-areas reply lists only what is linked. The
  // headings, the rule and the closing count make no lines of the list.
  EXPECT_EQ(listOfReply(found[0]), "*B.ECHO second\r\n");
  // Read after the search and before the action, so the comparison below shows just what the
  // action did to the message file.
  const std::string before = p.fs.read("NETMAIL/3.msg");
  ReplyOutcome taken = answerReply(p.session, clock, progress, found[0],
                                   offerOf(p.session, found[0]), ReplyChoice::Act);
  EXPECT_TRUE(taken.events.tableRebuilt);
  EXPECT_TRUE(taken.received);
  // The reply decides the marks and nothing else: A.ECHO is not named and loses its star, B.ECHO
  // gains one, and NOSUCH.ECHO stays in the list though the reply does not mention it.
  EXPECT_EQ(p.fs.read("AREAS.LST"), "A.ECHO first\r\n*B.ECHO second\r\nNOSUCH.ECHO third\r\n");
  EXPECT_EQ(p.fs.read("AREAS.old"), original);
  EXPECT_EQ(p.session.table.at(7).mark, " ");
  EXPECT_EQ(p.session.table.at(8).mark, "*");

  std::string after = p.fs.read("NETMAIL/3.msg");
  ASSERT_EQ(after.size(), before.size());
  // Offset 186 holds the low byte of the little-endian attribute word in a stored message, so the
  // Received bit 0x0004 shows up here as 0x04.
  EXPECT_EQ(after[186], before[186] | 0x04);
  // With this one byte put back, the whole files must be equal, which proves that nothing else in
  // the message was touched.
  after[186] = before[186];
  EXPECT_EQ(after, before);
  EXPECT_TRUE(findWaitingReplies(p.session).empty());
  // Also shows that rewriting the message leaves no backup or temporary file in the netmail
  // directory.
  EXPECT_EQ(p.fs.listDirectory("NETMAIL"), std::vector<std::string>{"3.msg"});
}

// A row of a CrashMail II area table: mark, tag, description, KB/week.
std::string crashRow(std::string tag, std::string description) {
  // Works on copies of its arguments, padding or cutting them to the column widths of 28 and 33.
  // The row opens with a blank in the mark column; a caller that wants a marked row replaces that
  // first character.
  tag.resize(28, ' ');
  description.resize(33, ' ');
  return " " + tag + "  " + description + "         ?";
}

// A linked-areas reply names what the uplink carries for us: taken over, it
// marks the list, which keeps its areas.
TEST(ReplyActions, LinkedAreasReplyOnlyMarksTheAreasOfTheList) {
  // Holds every kind of mark the cases need. The expected lists show that an area named by the
  // reply gets a star whatever mark it had, as D.ECHO does, that a star is dropped when its area
  // is not named, and that # and ~ stay on areas not named.
  const std::string list =
      "*A.ECHO Alpha\r\nB.ECHO Bravo\r\n*C.ECHO Charlie\r\n#D.ECHO Delta\r\nE.ECHO "
      "Echo\r\n~F.ECHO Foxtrot\r\n";
  const std::string header = "This is a list of all connected areas at 2:2400/100.0:";
  struct Case {
    const char* name;
    std::vector<std::string> replyLines;
    std::string listAfter;
    // linked counts the list's areas named by the reply, including those starred before; unlinked
    // counts only stars that were taken away. In the first case B.ECHO and C.ECHO give 2, though
    // C.ECHO had its star already, and A.ECHO gives 1.
    std::size_t linked, unlinked;
    // Areas the reply names but the list lacks. They are reported here and not added to the list:
    // NEW.ECHO appears in no expected file.
    std::vector<std::string> notInList;
  } cases[] = {
      {"two areas, one in another letter case",
       {header, crashRow("b.echo", "Bravo"), crashRow("C.ECHO", "Charlie"), "2 linked areas."},
       "A.ECHO Alpha\r\n*B.ECHO Bravo\r\n*C.ECHO Charlie\r\n#D.ECHO Delta\r\nE.ECHO "
       "Echo\r\n~F.ECHO Foxtrot\r\n",
       2,
       1,
       {}},
      {"an area the list does not have",
       {header, crashRow("NEW.ECHO", "Brand new"), crashRow("D.ECHO", "Delta"), "2 linked areas."},
       "A.ECHO Alpha\r\nB.ECHO Bravo\r\nC.ECHO Charlie\r\n*D.ECHO Delta\r\nE.ECHO "
       "Echo\r\n~F.ECHO Foxtrot\r\n",
       1,
       2,
       {"NEW.ECHO"}},
      {"none linked",
       {header, "0 linked areas."},
       "A.ECHO Alpha\r\nB.ECHO Bravo\r\nC.ECHO Charlie\r\n#D.ECHO Delta\r\nE.ECHO "
       "Echo\r\n~F.ECHO Foxtrot\r\n",
       0,
       2,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p;
    p.fs.write("AREAS.LST", list);
    // Point's constructor has already built the table from its own list, so it has to be built
    // again from the one just written.
    switchToAreaFixMode(p.session);
    MessageFields f = Point::toPoint("16 Dec 26  16:40:12");
    for (const std::string& line : c.replyLines) f.text += line + "\r";
    // The text is put together by hand here, so the zero byte that ends the text of a stored
    // message is added by hand too.
    p.drop("3.msg", test::messageBytes(f) + '\0');
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].reply.kind, ReplyKind::LinkedAreas);
    ReplyOutcome taken = takeUp(p.session, found[0]);
    EXPECT_EQ(p.fs.read("AREAS.LST"), c.listAfter);
    EXPECT_EQ(p.fs.read("AREAS.old"), list);
    EXPECT_EQ(taken.linked, c.linked);
    EXPECT_EQ(taken.unlinked, c.unlinked);
    EXPECT_EQ(taken.notInList, c.notInList);
    EXPECT_FALSE(taken.listMissing);
    EXPECT_TRUE(taken.events.tableRebuilt);
    EXPECT_EQ(formatUplinkList(p.session.table, 7), c.listAfter) << "the table shows the list";

    // Taken over again, the backup still holds the list as it was first.
    takeUp(p.session, found[0]);
    EXPECT_EQ(p.fs.read("AREAS.LST"), c.listAfter);
    EXPECT_EQ(p.fs.read("AREAS.old"), list);
  }
}

TEST(ReplyActions, AreaListReplyReplacesTheListAndLinkedAreasMakeNoList) {
  Point p;
  MessageFields f = Point::toPoint("16 Dec 26  16:40:12");
  p.drop("3.msg",
         replyBytes(f, {"This is a list of all available areas at 2:2400/100.0:",
                        "*" + crashRow("B.ECHO", "second").substr(1), crashRow("Z.ECHO", "last"),
                        "Totally 2 areas, you are connected to 1 of them."}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].reply.kind, ReplyKind::AreaList);
  takeUp(p.session, found[0]);
  // A full area list replaces the file as a whole: A.ECHO and NOSUCH.ECHO, which the reply does
  // not name, are gone, and Z.ECHO is new. Compare the linked-areas replies above, which keep such
  // areas.
  EXPECT_EQ(p.fs.read("AREAS.LST"), "*B.ECHO second\r\nZ.ECHO last\r\n");

  // A FileScan list that does not exist is not made from the linked areas alone.
  p.session.aka().FILESCANLIST = "FILES.LST";
  p.drop("4.msg", replyBytes(test::fromBossToPoint("FileScan", "John Doe", "16 Dec 26  16:41:00"),
                             {"This is a list of all connected areas at 2:2400/100.0:",
                              crashRow("NODEDIFF", "Nodelist differences")}));
  found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u) << "the list taken over was marked received with it";
  // The screen is still in AreaFix mode, so this follows from the robot that sent the reply and
  // not from the session.
  ASSERT_TRUE(found[0].fileScan);
  ReplyOutcome taken = takeUp(p.session, found[0]);
  EXPECT_TRUE(taken.listMissing);
  // Nothing was taken over, so the reply must stay unread and be offered again.
  EXPECT_FALSE(taken.received);
  EXPECT_FALSE(taken.events.tableRebuilt);
  EXPECT_FALSE(p.fs.exists("FILES.LST"));
  EXPECT_FALSE(p.fs.exists("FILES.old"));
}

// A sample request with two orders to link, one to unlink and one robot command. Its addresses are
// those of Point and of its uplink, so requestAnswered can match it with replies made by toPoint.
// The message id and the time are left to the caller, because they decide which of several
// requests a reply answers.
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
  // Holds the tags of the two orders to link, but neither the unlinked B.ECHO nor the % command.
  r.defined = {"A.ECHO", "NOSUCH.ECHO"};
  return r;
}

TEST(ReplyActions, OutcomeOfTheAnsweredRequestAndWithdrawalOfRefusedOrders) {
  Point p;
  MessageFields f = Point::toPoint("16 Dec 26  16:44:06");
  // Carries the message id of the earlier of the two requests recorded below.
  f.text += "\x01REPLY: 2:2400/100.5 6b22aaaa\r";
  p.drop("3.msg",
         replyBytes(f, {" Area" + std::string(48, ' ') + "Status",
                        " " + std::string(50, '-') + "  " + std::string(25, '-'),
                        huskyOutcome("A.ECHO", "added"), huskyOutcome("NOSUCH.ECHO", "not found"),
                        huskyOutcome("B.ECHO", "unlinked")}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  // Both requests are older than the reply. By time alone the one from 16:43 would be chosen, so
  // getting the one from 16:40 proves that the kludge takes precedence.
  std::vector<RecordedRequest> record = {
      sentRequest("2:2400/100.5 6b22aaaa", "2026-12-16 16:40:00"),
      sentRequest("2:2400/100.5 6b22bbbb", "2026-12-16 16:43:00")};
  std::optional<RecordedRequest> answered =
      requestAnswered(record, p.session.aka().ORIGADDR, found[0]);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->msgid, "2:2400/100.5 6b22aaaa") << "the REPLY kludge decides";

  std::vector<AreaResult> results = resultsOf(*answered, found[0]);
  // The request has four lines, but %QUERY names no area and gives no result.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].group, OutcomeGroup::Done);
  EXPECT_EQ(results[1].group, OutcomeGroup::Refused);
  EXPECT_EQ(results[1].text, "not found");
  EXPECT_EQ(results[2].command, '-');
  EXPECT_EQ(results[2].group, OutcomeGroup::Done);
  std::vector<std::string> refused = refusedOrders(results);
  EXPECT_EQ(refused, std::vector<std::string>{"NOSUCH.ECHO"});

  // NOSUCH.ECHO is now starred, as it would be after the order was sent, so its withdrawal can be
  // seen as the loss of that star.
  p.fs.write("AREAS.LST", "*A.ECHO first\r\nB.ECHO second\r\n*NOSUCH.ECHO third\r\n");
  // offerOf is not handed the vector above. It gets only the session and the reply, so both
  // requests are stored in the record file as well.
  p.fs.write("tavimor.req", formatRecordEntry(record[0]) + formatRecordEntry(record[1]));
  switchToAreaFixMode(p.session);  // the table as the request left it
  ReplyOffer offer = offerOf(p.session, found[0]);
  EXPECT_EQ(offer.refused, refused);
  FakeClock clock;
  RecordingProgress progress;
  ReplyOutcome outcome = answerReply(p.session, clock, progress, found[0], offer, ReplyChoice::Act);
  EXPECT_EQ(outcome.withdrawn, refused);
  ListEvents events = outcome.events;
  EXPECT_TRUE(events.tableRebuilt);
  EXPECT_EQ(p.fs.read("AREAS.LST"), "*A.ECHO first\r\nB.ECHO second\r\nNOSUCH.ECHO third\r\n");
  // Withdrawal reaches the tosser too: the EchoArea line of NOSUCH.ECHO is removed, and that of
  // A.ECHO, which was accepted, stays.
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
  // The reply is from 16:44:06, so the request of 16:50 cannot be the one it answers. Of the two
  // before it, the later one, from 16:43, is the match.
  std::vector<RecordedRequest> record = {
      sentRequest("2:2400/100.5 00000001", "2026-12-16 16:40:00"),
      sentRequest("2:2400/100.5 00000002", "2026-12-16 16:43:00"),
      sentRequest("2:2400/100.5 00000003", "2026-12-16 16:50:00")};
  std::optional<RecordedRequest> answered =
      requestAnswered(record, p.session.aka().ORIGADDR, found[0]);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->msgid, "2:2400/100.5 00000002");
  std::vector<AreaResult> results = resultsOf(*answered, found[0]);
  // The robot turned down the request as a whole and named no area, so each area in it counts as
  // failed.
  for (const AreaResult& r : results) EXPECT_EQ(r.group, OutcomeGroup::Failed);
  // Only orders to link can be withdrawn, so -B.ECHO is left out although it failed as well. The
  // exact list also makes sure that the loop above did not run over an empty vector.
  EXPECT_EQ(refusedOrders(results), (std::vector<std::string>{"A.ECHO", "NOSUCH.ECHO"}));
  // As FileScan requests the first two no longer fit an AreaFix reply, although their times still
  // do. The third is left out of the call, so no match may remain.
  record[0].fileScanMode = record[1].fileScanMode = true;
  EXPECT_FALSE(
      requestAnswered({record[0], record[1]}, p.session.aka().ORIGADDR, found[0]).has_value());
}

// The reply as read from its bytes.
WaitingReply replyOf(const std::string& bytes) {
  // Fills in only the message and what was read from it. The file name and the code page keep
  // their defaults, so a test that needs the code page must set it. value() throws if the bytes do
  // not parse as a stored message.
  WaitingReply w;
  w.message = parseStoredMessage(bytes).value();
  w.reply = readRobotReply(w.message);
  return w;
}

// Areas the robot answered, areas it did not mention, and CrashMail's answer to
// the request's tear line, which is no area.
TEST(ReplyActions, ResultsHoldEveryAreaOfTheRequestAndNothingElse) {
  RecordedRequest request = sentRequest("2:2400/100.5 00000001", "2026-12-16 16:40:00");
  // C.ECHO and D.ECHO are mentioned by none of the replies below, and %LIST is a command, so five
  // results are due from six lines.
  request.sent = {"+A.ECHO", "-B.ECHO", "+NOSUCH.ECHO", "+C.ECHO", "-D.ECHO", "%LIST"};
  MessageFields f = Point::toPoint("16 Dec 26  16:44:06");
  const std::string huskyHeading = " Area" + std::string(48, ' ') + "Status";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CrashMail, its answer to the tear line last",
       replyBytes(f, {crashOutcome("+A.ECHO", "Attached"), crashOutcome("-B.ECHO", "Detached"),
                      crashOutcome("+NOSUCH.ECHO", "Unknown area"),
                      crashOutcome("%LIST", "Sending list of all areas"),
                      crashOutcome("--- Tavimor 1.3\xE1", "Unknown area")})},
      {"CrashMail, a tear line without the program",
       replyBytes(
           f, {crashOutcome("+a.echo", "Attached"), crashOutcome("-b.echo", "Detached"),
               crashOutcome("+nosuch.echo", "Unknown area"), crashOutcome("---", "Unknown area")})},
      {"husky",
       replyBytes(
           f, {huskyHeading, huskyOutcome("A.ECHO", "added"), huskyOutcome("B.ECHO", "unlinked"),
               huskyOutcome("NOSUCH.ECHO", "not found"), huskyOutcome("---", "error line")})},
  };
  // In the order of the request and with its spelling: the second case answers in lower case, yet
  // the tags are expected as they were sent. The texts are left empty because the robots word them
  // differently; the loop checks only whether a text is there.
  const AreaResult expected[] = {{'+', "A.ECHO", OutcomeGroup::Done, ""},
                                 {'-', "B.ECHO", OutcomeGroup::Done, ""},
                                 {'+', "NOSUCH.ECHO", OutcomeGroup::Refused, ""},
                                 {'+', "C.ECHO", OutcomeGroup::NotAnswered, ""},
                                 {'-', "D.ECHO", OutcomeGroup::NotAnswered, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AreaResult> results = resultsOf(request, replyOf(c.bytes));
    // Must stop the test on a mismatch, since the loop indexes expected by the size of results.
    ASSERT_EQ(results.size(), std::size(expected));
    for (std::size_t i = 0; i < results.size(); ++i) {
      SCOPED_TRACE(expected[i].tag);
      EXPECT_EQ(results[i].command, expected[i].command);
      EXPECT_EQ(results[i].tag, expected[i].tag);
      EXPECT_EQ(results[i].group, expected[i].group);
      // A result has the robot's words exactly when the robot answered for that area.
      EXPECT_EQ(results[i].text.empty(), expected[i].group == OutcomeGroup::NotAnswered);
    }
    // C.ECHO was an order to link too, but silence is not a refusal: only NOSUCH.ECHO may be
    // withdrawn.
    EXPECT_EQ(refusedOrders(results), std::vector<std::string>{"NOSUCH.ECHO"});
  }
}

TEST(ReplyActions, RealCrashMailAnswerLeavesTheAreaItDidNotMentionNotAnswered) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  // Binary mode, so that no platform translates line ends or stops at a control byte inside the
  // message.
  std::ifstream in(test::corpusDir() + "/replies/crashmail/result.msg", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  WaitingReply w = replyOf(bytes.str());
  RecordedRequest request = sentRequest("2:2400/100.5 00000001", "2026-12-16 16:40:00");
  // The three % commands give no results, which leaves the four areas.
  request.sent = {"+A.ECHO", "-B.ECHO", "+NOSUCH.ECHO", "+C.ECHO", "%LIST", "%QUERY", "%UNLINKED"};
  std::vector<AreaResult> results = resultsOf(request, w);
  ASSERT_EQ(results.size(), 4u);  // its answer to the tear line is none of them
  EXPECT_EQ(results[0].group, OutcomeGroup::Done);
  EXPECT_EQ(results[1].group, OutcomeGroup::Done);
  EXPECT_EQ(results[2].group, OutcomeGroup::Refused);
  EXPECT_EQ(results[2].text, "Unknown area");
  EXPECT_EQ(results[3].tag, "C.ECHO");
  EXPECT_EQ(results[3].group, OutcomeGroup::NotAnswered);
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
  // Stands for the other request. The lock is held as long as this object lives, so it must
  // outlast the calls below.
  std::unique_ptr<FileLock> held = p.fs.tryLock(kRequestLock);
  ASSERT_TRUE(held);
  const std::string list = p.fs.read("AREAS.LST"), message = p.fs.read("NETMAIL/3.msg");
  FakeClock clock;
  RecordingProgress progress;
  // Making the offer is outside the expectation of a throw: it has to work while the lock is held,
  // and only acting on it is refused.
  ReplyOffer offer = offerOf(p.session, found[0]);
  // Receive changes nothing but the message file, yet it must be refused just as Act is.
  for (ReplyChoice choice : {ReplyChoice::Act, ReplyChoice::Receive})
    EXPECT_THROW(answerReply(p.session, clock, progress, found[0], offer, choice), RequestRefused);
  EXPECT_EQ(p.fs.read("AREAS.LST"), list);
  EXPECT_EQ(p.fs.read("NETMAIL/3.msg"), message);
  // The fake clock records its sleeps, so the retries for the lock can be seen here.
  EXPECT_FALSE(clock.sleeps.empty()) << "it waited before giving up";
}

// A refused order is withdrawn from the tosser in the mode it was made in,
// whichever mode the screen shows: a FileScan order's FileArea goes, an
// EchoArea of the same tag stays, and the other way round.
TEST(ReplyActions, WithdrawnOrderLeavesTheOtherModesAreaOfItsTag) {
  // Both lines carry the same tag, so the mode of the order is all that tells which one to remove.
  const std::string echoArea = "EchoArea FILES.NEW /msg/files.new 2:2400/100\n";
  const std::string fileArea = "FileArea FILES.NEW /files/files.new 2:2400/100\n";
  for (bool fileScan : {true, false}) {
    SCOPED_TRACE(fileScan ? "FileScan order" : "AreaFix order");
    Point p;
    p.session.settings.SQUISHPATH = "";
    // The husky configuration takes the place of the Squish one, because the test needs a file
    // that holds EchoArea and FileArea lines side by side.
    p.session.settings.FIDOCONFIG = "FIDO.CFG";
    p.fs.write("FIDO.CFG", echoArea + fileArea);
    RecordedRequest request = sentRequest("2:2400/100.5 6b22cccc", "2026-12-16 16:40:00");
    request.fileScanMode = fileScan;
    request.sent = {"+FILES.NEW"};
    request.defined = {"FILES.NEW"};
    p.drop("3.msg", replyBytes(Point::toPoint("16 Dec 26  16:44:06"),
                               {huskyOutcome("FILES.NEW", "not found")}));
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    // Built by hand: the reply comes from AreaFix in both rounds and the screen stays in AreaFix
    // mode, so the request inside the offer is the only thing that says FileScan.
    ReplyOffer offer;
    offer.action = ReplyAction::ShowOutcome;
    offer.request = request;
    offer.refused = {"FILES.NEW"};
    FakeClock clock;
    RecordingProgress progress;
    answerReply(p.session, clock, progress, found[0], offer, ReplyChoice::Act);
    // The line of the other mode is what must be left: the EchoArea after a FileScan order, the
    // FileArea after an AreaFix order.
    EXPECT_EQ(p.fs.read("FIDO.CFG"), fileScan ? echoArea : fileArea);
  }
}

// The code page of a reply: its CHRS (or CHARSET) kludge's, an IBMPC one's
// CODEPAGE, else the AKA's CHARSET; a list taken from a reply in another page
// is written in the AKA's.
TEST(ReplyCodePages, TheKludgeNamesTheReplysPageAndTheListIsWrittenInTheAkas) {
  const std::string row = " B.ECHO                        ";
  struct Case {
    const char* name;
    std::string charset;  // the AKA's setting
    // In the cases "\x01" stands as a literal of its own because C is a hex digit: "\x01CHRS"
    // would be read as the single character 0x1C followed by "HRS".
    std::string kludges;
    std::string description;  // as the reply has it
    // The page the reply is expected to be read in. An IBMPC kludge without CODEPAGE and an
    // unknown identifier both fall back to the AKA's setting, so there it equals the page named by
    // charset.
    CodePage page;
    // Differs from description only where the text was converted: F0 D2 C9 in a KOI8-R reply
    // becomes 8F E0 A8 for a CP866 node. If the conversion would lose something, the bytes stay as
    // they came and head names their page.
    std::string written;    // the description in the list taken over
    std::string head = "";  // before the areas: the list's page where the AKA's lacks it
  } cases[] = {
      {"no kludge: the setting", "CP866", "", "\x8F\xE0\xA8", CodePage::Cp866, "\x8F\xE0\xA8"},
      {"KOI8-R reply, CP866 node", "CP866",
       "\x01"
       "CHRS: KOI8-R 2\r",
       "\xF0\xD2\xC9", CodePage::Koi8R, "\x8F\xE0\xA8"},
      {"older CHARSET name", "LATIN-1",
       "\x01"
       "CHARSET: CP850\r",
       "\x82t\x82", CodePage::Cp850, "\xE9t\xE9"},
      {"a page without the letters: the reply's kept", "",
       "\x01"
       "CHRS: CP866 2\r",
       "\x8F\xE0\xA8", CodePage::Cp866, "\x8F\xE0\xA8", ";CHRS: CP866 2\r\n"},
      {"UTF-8 reply, KOI8-R node", "KOI8-R",
       "\x01"
       "CHRS: UTF-8 4\r",
       "\xD0\x9F\xD1\x80", CodePage::Utf8, "\xF0\xD2"},
      {"a damaged UTF-8 reply keeps its bytes", "KOI8-R",
       "\x01"
       "CHRS: UTF-8 4\r",
       "\xD0\x9F\xD1\x80\xD0", CodePage::Utf8, "\xD0\x9F\xD1\x80\xD0", ";CHRS: UTF-8 4\r\n"},
      {"same page: bytes kept", "UTF-8",
       "\x01"
       "CHRS: UTF-8 4\r",
       "\xD0\x9F\xD1\x80\xD0", CodePage::Utf8, "\xD0\x9F\xD1\x80\xD0"},
      {"IBMPC with CODEPAGE", "KOI8-R",
       "\x01"
       "CHRS: IBMPC 2\r\x01"
       "CODEPAGE: 866\r",
       "\x8F\xE0\xA8", CodePage::Cp866, "\xF0\xD2\xC9"},
      {"IBMPC alone: the setting", "CP866",
       "\x01"
       "CHRS: IBMPC 2\r",
       "\x8F\xE0\xA8", CodePage::Cp866, "\x8F\xE0\xA8"},
      {"unknown identifier: the setting", "CP866",
       "\x01"
       "CHRS: CP1251 2\r",
       "\x8F\xE0\xA8", CodePage::Cp866, "\x8F\xE0\xA8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p;
    p.session.aka().CHARSET = c.charset;
    MessageFields f = Point::toPoint("16 Dec 26  16:40:12");
    f.text += c.kludges;
    p.drop("3.msg", replyBytes(f, {"Available areas for 2:2400/100.5", "",
                                   " S   B.ECHO ..... \"" + c.description + "\"",
                                   " S   C.ECHO ..... \"plain\""}));
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].codePage, c.page);
    // listOfReply only takes the list out and leaves the bytes in the reply's page. The conversion
    // happens when the list is taken over, as the file checked below shows.
    EXPECT_EQ(listOfReply(found[0]), "B.ECHO " + c.description + "\r\nC.ECHO plain\r\n");
    takeUp(p.session, found[0]);
    EXPECT_EQ(p.fs.read("AREAS.LST"), c.head + "B.ECHO " + c.written + "\r\nC.ECHO plain\r\n");
    // Read again in the page it is written in.
    EXPECT_EQ(listCodePage(p.session), c.head.empty() ? codePageOf(p.session.aka()) : c.page);
    // Compares characters, not bytes, so it holds for converted and for kept descriptions. Row 7
    // is still B.ECHO when the file has a CHRS line, so that line takes no area's place in the
    // table.
    EXPECT_EQ(decodeText(p.session.table.at(7).description, listCodePage(p.session)),
              decodeText(c.description, c.page));
  }
}

// Gives an empty string if the file cannot be opened. Callers check corpusDir() first and skip the
// test when there is no corpus.
std::string corpusBytes(const std::string& name) {
  std::ifstream in(test::corpusDir() + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Real hpt replies in three code pages taken over by a node that keeps its
// lists in CP866: the same descriptions come out.
TEST(ReplyCodePages, RealRepliesInOtherPagesReadRight) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  struct Case {
    const char* file;
    CodePage page;
  } cases[] = {
      {"list-cp866.msg", CodePage::Cp866},
      {"list-cp866-nochrs.msg", CodePage::Cp866},
      {"list-koi8r.msg", CodePage::Koi8R},
      {"list-utf8.msg", CodePage::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The plain fixture and not Point, because these replies are addressed to another sysop and
    // other nodes; names and addresses must match them or the search finds nothing.
    test::SessionFixture f;
    f.fs.mkdir("NETMAIL");
    f.fs.write("NETMAIL/2.msg", corpusBytes(std::string("replies/husky-charsets/") + c.file));
    // The list has to exist, though empty, before the replies are taken over.
    f.fs.write("AREAS.LST", "");
    f.session.settings.SYSOPNAME = "POINT SYSOP";
    f.session.settings.NETMAIL = "NETMAIL";
    f.session.aka().ORIGADDR = "2:5020/200";
    f.session.aka().DESTADDR = "2:5020/100";
    f.session.aka().AREAFIXLIST = "AREAS.LST";
    f.session.aka().CHARSET = "CP866";
    std::vector<WaitingReply> found = findWaitingReplies(f.session);
    ASSERT_EQ(found.size(), 1u);
    // CP866 is the AKA's setting as well, so a reply that names no page is also read in it.
    EXPECT_EQ(found[0].codePage, c.page);
    takeUp(f.session, found[0]);
    std::u32string list = decodeText(f.fs.read("AREAS.LST"), CodePage::Cp866);
    // Searched one by one, since the list may hold more areas. The third is expected without a
    // star, so the marks are checked along with the text.
    for (const char32_t* line : {U"*R50.LINUX Обсуждение Linux\r\n",
                                 U"*RU.FIDONET.TODAY ФидоНет сегодня: новости сети\r\n",
                                 U"SU.GENERAL Общие вопросы и разговоры обо всём\r\n"})
      EXPECT_NE(list.find(line), std::u32string::npos) << encodeText(line, CodePage::Utf8);
  }
}

// hpt wrote a byte of a cut character into a UTF-8 reply: the screen reads a
// stand-in there, and a UTF-8 node keeps the bytes as they came.
TEST(ReplyCodePages, DamagedUtf8ReplyKeepsItsBytes) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::string bytes = corpusBytes("replies/husky-charsets/list-utf8-overlong.msg");
  WaitingReply w = replyOf(bytes);
  // Cp437 is the fallback for a message that names no page. As it differs from UTF-8, the check
  // below proves that the page came from the message itself.
  w.codePage = codePageOfMessage(w.message, CodePage::Cp437);
  ASSERT_EQ(w.codePage, CodePage::Utf8);
  AkaSettings aka;
  aka.CHARSET = "UTF-8";
  std::string list = listTakenOver(w, aka);
  // The first D0 of the pair in the middle has no second byte: the D0 after it already starts the
  // next letter.
  const std::string damaged = "\xD0\xBA\xD0\xB8\xD0\xD0\xBF\xD0\xBB";  // "ки", a cut byte, "пл"
  EXPECT_NE(list.find(damaged), std::string::npos);
  // Decoding puts U+FFFD in place of the lone byte and goes on with the next letter, so the damage
  // costs no more than that one character.
  EXPECT_NE(decodeText(list, CodePage::Utf8).find(U"ки\uFFFDпл"), std::u32string::npos);
  // A CP866 node cannot hold the cut byte: the list keeps the reply's page.
  aka.CHARSET = "CP866";
  list = listTakenOver(w, aka);
  // The CHRS line at the head makes the kept bytes readable later, because without it the list
  // would be taken to be in CP866.
  EXPECT_TRUE(list.starts_with(";CHRS: UTF-8 4\r\n")) << list.substr(0, 20);
  EXPECT_NE(list.find(damaged), std::string::npos);
}

}  // namespace
}  // namespace tavimor
