// Answers split over several messages, as hpt 1.9, CrashMail II and SBBSecho
// write them: one reply however their parts arrived, taken over whole and
// marked received together, or waiting for the parts still to come.
#include "replies/split_answers.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "netmail/netmail_base.h"
#include "replies/reply_actions.h"
#include "support/fakes.h"
#include "support/message_bytes.h"
#include "support/oracles.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

using test::MessageFields;

// An hpt row: flags, the tag, a dot fill and the quoted description ending in column 79.
std::string huskyRow(bool linked, const std::string& tag, const std::string& description) {
  std::string head = std::string(linked ? "*" : " ") + "S   " + tag + " ";
  std::string tail = " \"" + description + "\"";
  return head + std::string(79 - head.size() - tail.size(), '.') + tail;
}

std::string tag(int n) { return "AREA" + std::to_string(100 + n) + ".ECHO"; }

// hpt 1.9's answer to %LIST cut into parts of `per` areas each, as it writes
// them: subjects "(1)", "(2)", ..., each part its own MSGID, the REPLY kludge
// in part 1 alone, the header in the first and the footer and the quoted
// request in the last; every part in the same second. Area n is linked when
// n is odd.
std::vector<std::string> huskyListParts(int areas, int per, const std::string& date) {
  std::vector<std::string> parts;
  int count = (areas + per - 1) / per;
  for (int p = 1; p <= count; ++p) {
    MessageFields f = test::fromBossToPoint("AreaFix", "John Doe", date);
    f.subject = "Areafix reply: list request (" + std::to_string(p) + ")";
    f.text += "\x01MSGID: 2:2400/100 6b2200" + std::to_string(10 + p) + "\r";
    if (p == 1) f.text += "\x01REPLY: 2:2400/100.5 00000001\rAvailable areas for 2:2400/100.5\r\r";
    for (int n = (p - 1) * per + 1; n <= std::min(areas, p * per); ++n)
      f.text += huskyRow(n % 2 == 1, tag(n), "Area number " + std::to_string(n)) + "\r";
    if (p == count) {
      f.text += "\r'*' = area is active\r'S' = area is rescanable\r\r " + std::to_string(areas) +
                " area(s) available, " + std::to_string((areas + 1) / 2) + " area(s) linked\r\r" +
                "Following is the original message text\r" + std::string(38, '-') + "\r%LIST\r" +
                std::string(38, '-') + "\r\r";
    }
    f.text += "--- hpt/lnx 1.9.0-cur 2026-12-16\r";
    f.text += '\0';
    parts.push_back(test::messageBytes(f));
  }
  return parts;
}

// The list those parts give, as the program writes it.
std::string listOf(int areas) {
  std::string list;
  for (int n = 1; n <= areas; ++n)
    list += (n % 2 == 1 ? "*" : "") + tag(n) + " Area number " + std::to_string(n) + "\r\n";
  return list;
}

// A point 2:2400/100.5 whose request %LIST is on record.
struct Point : test::SessionFixture {
  Point() {
    fs.mkdir("NETMAIL");
    fs.write("AREAS.LST", "OLD.ECHO Old\r\n");
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = "NETMAIL";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().DESTADDR = "2:2400/100";
    session.aka().AREAFIXLIST = "AREAS.LST";
    RecordedRequest r;
    r.when = "2026-12-16 16:00:00";
    r.aka = 1;
    r.origAddr = "2:2400/100.5";
    r.robot = "AreaFix";
    r.uplink = "2:2400/100";
    r.msgid = "2:2400/100.5 00000001";
    r.sent = {"%LIST", "%QUERY"};
    appendToRequestRecord(fs, r);
    switchToAreaFixMode(session);
  }
  ReplyOutcome answer(const WaitingReply& w, ReplyChoice choice) {
    return answerReply(session, clock, progress, w, offerOf(session, w), choice);
  }
  bool received(const std::string& file) { return (fs.read(file)[186] & 0x04) != 0; }

  FakeClock clock;
  RecordingProgress progress;
};

// 600 areas at hpt's msgsize 16 came as three parts; part 3 was tossed first,
// in files numbered in the order they were tossed.
TEST(SplitAnswers, HuskyPartsInAnyOrderAreOneReplyTakenOverWhole) {
  Point p;
  std::vector<std::string> parts = huskyListParts(600, 204, "16 Dec 26  16:44:02");
  p.fs.write("NETMAIL/5.msg", parts[2]);
  p.fs.write("NETMAIL/6.msg", parts[0]);
  p.fs.write("NETMAIL/7.msg", parts[1]);
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  const WaitingReply& w = found[0];
  EXPECT_EQ(w.file, "NETMAIL/6.msg");
  ASSERT_EQ(w.laterParts.size(), 2u);
  EXPECT_EQ(w.laterParts[0].file, "NETMAIL/7.msg");
  EXPECT_EQ(w.laterParts[1].file, "NETMAIL/5.msg");
  EXPECT_TRUE(w.complete());
  EXPECT_EQ(w.reply.kind, ReplyKind::AreaList);
  ReplyOffer offer = offerOf(p.session, w);
  ASSERT_TRUE(offer.answers) << "its REPLY names the request";
  ReplyOutcome outcome = p.answer(w, ReplyChoice::Act);
  EXPECT_TRUE(outcome.received);
  EXPECT_EQ(p.fs.read("AREAS.LST"), listOf(600));
  EXPECT_EQ(p.session.table.entryCount(), 6 + 600);
  for (const char* file : {"NETMAIL/5.msg", "NETMAIL/6.msg", "NETMAIL/7.msg"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(p.received(file));
  }
  EXPECT_TRUE(findWaitingReplies(p.session).empty());
  EXPECT_NE(p.fs.read("tavimor.req").find("answered list 2:2400/100 6b220011\r\n"),
            std::string::npos);
}

// Parts tossed in different runs: until all are here the answer says what it
// waits for and takes nothing over; it may be marked received as it is.
TEST(SplitAnswers, AnAnswerWaitsForItsMissingParts) {
  std::vector<std::string> parts = huskyListParts(30, 10, "16 Dec 26  16:44:02");
  struct Case {
    const char* name;
    std::vector<int> here;  // the parts tossed so far
    std::vector<int> missing;
    bool after;
    std::string told;
  } cases[] = {
      {"the first alone", {1}, {}, true, "..."},
      {"the middle one missing", {3, 1}, {2}, false, "2"},
      {"the first missing", {2, 3}, {1}, false, "1"},
      {"the last missing", {2, 1}, {}, true, "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p;
    for (int part : c.here)
      p.fs.write("NETMAIL/" + std::to_string(10 + part) + ".msg", parts[part - 1]);
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    const WaitingReply& w = found[0];
    EXPECT_EQ(w.missingParts, c.missing);
    EXPECT_EQ(w.missingAfter, c.after);
    EXPECT_FALSE(w.complete());
    EXPECT_EQ(missingPartsText(w), c.told);
    EXPECT_TRUE(offerOf(p.session, w).partsMissing);
    ReplyOutcome acted = p.answer(w, ReplyChoice::Act);
    EXPECT_FALSE(acted.received);
    EXPECT_EQ(p.fs.read("AREAS.LST"), "OLD.ECHO Old\r\n");
    for (int part : c.here)
      EXPECT_FALSE(p.received("NETMAIL/" + std::to_string(10 + part) + ".msg"));
    EXPECT_TRUE(p.answer(w, ReplyChoice::Receive).received);
    for (int part : c.here)
      EXPECT_TRUE(p.received("NETMAIL/" + std::to_string(10 + part) + ".msg"));
    EXPECT_EQ(p.fs.read("AREAS.LST"), "OLD.ECHO Old\r\n");
  }
  // The rest tossed in a later run: the answer is whole and taken over.
  Point p;
  p.fs.write("NETMAIL/11.msg", parts[0]);
  p.fs.write("NETMAIL/13.msg", parts[2]);
  EXPECT_FALSE(findWaitingReplies(p.session).front().complete());
  p.fs.write("NETMAIL/20.msg", parts[1]);
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].complete());
  p.answer(found[0], ReplyChoice::Act);
  EXPECT_EQ(p.fs.read("AREAS.LST"), listOf(30));
}

// Two answers of one robot with the same subject are told apart by their
// second; replies of one second go by their number, the higher the later.
TEST(SplitAnswers, AnswersOfOtherSecondsStayApartAndOneSecondGoesByNumber) {
  Point p;
  std::vector<std::string> first = huskyListParts(4, 2, "16 Dec 26  16:44:02");
  std::vector<std::string> second = huskyListParts(4, 2, "17 Dec 26  08:00:00");
  p.fs.write("NETMAIL/2.msg", first[0]);
  p.fs.write("NETMAIL/3.msg", second[0]);
  p.fs.write("NETMAIL/4.msg", first[1]);
  MessageFields outcome = test::fromBossToPoint("AreaFix", "John Doe", "17 Dec 26  08:00:00");
  outcome.subject = "Areafix reply: node change request";
  p.fs.write("NETMAIL/10.msg", test::replyBytes(outcome, {" Area  Status"}));
  p.fs.write("NETMAIL/9.msg", test::replyBytes(outcome, {" Area  Status"}));
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].file, "NETMAIL/10.msg");
  EXPECT_EQ(found[1].file, "NETMAIL/9.msg");
  EXPECT_EQ(found[2].file, "NETMAIL/3.msg");
  EXPECT_FALSE(found[2].complete());
  EXPECT_EQ(found[3].file, "NETMAIL/2.msg");
  EXPECT_TRUE(found[3].complete());
  ASSERT_EQ(found[3].laterParts.size(), 1u);
  EXPECT_EQ(found[3].laterParts[0].file, "NETMAIL/4.msg");
}

// CrashMail II says "(Continued in next message)" and "(Continued from
// previous message)"; SBBSecho only "Continued in next message...".
TEST(SplitAnswers, ContinuedPartsFollowOneAnother) {
  auto crashRow = [](std::string tag, const std::string& description) {
    tag.resize(28, ' ');
    std::string d = description;
    d.resize(33, ' ');
    return " " + tag + "  " + d + "         ?";
  };
  struct Case {
    const char* name;
    std::string from, subject;
    std::vector<std::vector<std::string>> parts;
  } cases[] = {
      {"CrashMail II",
       "Uplink Sysop",
       "AreaFix list of areas",
       {{"This is a list of all available areas at 2:2400/100.0:", "", crashRow("A.ECHO", "A"), "",
         "(Continued in next message)"},
        {"(Continued from previous message)", "", crashRow("B.ECHO", "B"), "",
         "(Continued in next message)"},
        {"(Continued from previous message)", "", crashRow("C.ECHO", "C"), "",
         "Totally 3 areas, you are connected to 0 of them."}}},
      {"SBBSecho",
       "SBBSecho",
       "List of Available Areas",
       {{"A.ECHO A", "Continued in next message..."},
        {"B.ECHO B", "Continued in next message..."},
        {"C.ECHO C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      MessageFields f =
          test::fromBossToPoint(c.from, "John Doe", "16 Dec 26  16:44:0" + std::to_string(i));
      f.subject = c.subject;
      for (const std::string& line : c.parts[i]) f.text += line + "\r";
      f.text += '\0';
      p.fs.write("NETMAIL/" + std::to_string(4 - i) + ".msg", test::messageBytes(f));
    }
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].complete());
    EXPECT_EQ(found[0].file, "NETMAIL/4.msg");
    p.answer(found[0], ReplyChoice::Act);
    EXPECT_EQ(p.fs.read("AREAS.LST"), "A.ECHO A\r\nB.ECHO B\r\nC.ECHO C\r\n");
    for (const char* file : {"NETMAIL/2.msg", "NETMAIL/3.msg", "NETMAIL/4.msg"})
      EXPECT_TRUE(p.received(file)) << file;
  }
}

// In a JAM or Squish base every part is marked received in place, in the
// one change that takes the list over.
TEST(SplitAnswers, PartsInABaseAreMarkedReceivedTogether) {
  for (NetmailKind kind : {NetmailKind::Jam, NetmailKind::Squish}) {
    SCOPED_TRACE(kind == NetmailKind::Jam ? "JAM" : "Squish");
    Point p;
    NetmailArea area{"NETMAIL/netmail", kind};
    p.session.settings.NETMAIL = area.path;
    p.session.settings.netmailAreas = {area};
    FakeClock clock;
    makeBaseWhereMissing(p.fs, clock, area);
    std::vector<std::string> parts = huskyListParts(6, 2, "16 Dec 26  16:44:02");
    for (int part : {2, 3, 1}) {
      std::optional<StoredMessage> m = parseStoredMessage(parts[part - 1]);
      ASSERT_TRUE(m);
      commitChanges(p.fs, {appendToBase(readBaseFiles(p.fs, area), *m)}, Threads::None);
    }
    std::vector<WaitingReply> found = findWaitingReplies(p.session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].number, 3);
    p.answer(found[0], ReplyChoice::Act);
    EXPECT_EQ(p.fs.read("AREAS.LST"), listOf(6));
    for (const BaseMessage& m : baseMessages(readBaseFiles(p.fs, area)))
      EXPECT_TRUE(isReceived(m.message)) << m.number;
    EXPECT_TRUE(findWaitingReplies(p.session).empty());
  }
}

}  // namespace
}  // namespace tavimor
