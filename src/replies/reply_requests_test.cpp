// Which request of the record a reply answers: by its REPLY kludge, else a
// request to its robot before it that asked for what it answers and has no
// such answer taken yet; and a forged answer that --take would act on none.
#include "replies/reply_requests.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "replies/reply_actions.h"
#include "support/fakes.h"
#include "support/message_bytes.h"
#include "support/oracles.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

using test::MessageFields;

// An entry of AKA 1 to the robot at 2:2400/100. The address and blank before the serial in its
// MSGID take 13 characters, which the table test below cuts off.
RecordedRequest request(const std::string& when, const std::string& serial,
                        std::vector<std::string> sent) {
  RecordedRequest r;
  r.when = when;
  r.aka = 1;
  r.origAddr = "2:2400/100.5";
  r.robot = "AreaFix";
  r.uplink = "2:2400/100";
  r.msgid = "2:2400/100.5 " + serial;
  r.sent = std::move(sent);
  return r;
}

// A reply of the uplink as the waiting replies read it.
WaitingReply reply(const std::string& date, std::initializer_list<std::string> lines,
                   const std::string& kludges = "") {
  // The message goes through the real parsers, so its kind, outcomes and date come from its text
  // as they would for a netmail on disk.
  MessageFields f = test::fromBossToPoint("AreaFix", "John Doe", date);
  f.text += kludges;
  std::optional<StoredMessage> m = parseStoredMessage(test::replyBytes(f, lines));
  WaitingReply w;
  w.file = "NETMAIL/9.msg";
  w.message = *m;
  w.reply = readRobotReply(w.message);
  // Text that is no date, such as "someday", leaves the date empty, which one of the cases needs.
  w.date = parseMessageDate(w.message.dateTime);
  return w;
}

// The two header lines differ in "available" and "connected", and that wording decides whether the
// reply is read as an area list or as linked areas.
const std::string kList = "This is a list of all available areas at 2:2400/100.0:";
const std::string kLinked = "This is a list of all connected areas at 2:2400/100.0:";
// Pads the command to 30 columns, as in the robot's table: "+A.ECHO" gets 23 blanks, then one more
// before the outcome. A command longer than 30 would be cut.
std::string crashOutcome(std::string command, const std::string& outcome) {
  command.resize(30, ' ');
  return command + " " + outcome;
}

TEST(ReplyRequests, WhichRequestAReplyAnswers) {
  const std::string at = "16 Dec 26  12:00:00";
  // Asks for an area and for the list at once, so the same entry can serve the list cases and the
  // outcome cases.
  RecordedRequest asked = request("2026-12-16 11:00:00", "00000001", {"+A.ECHO", "%LIST"});
  RecordedRequest answered = asked;
  // Same request and serial, but with its list answer noted: closed to another list by date, yet
  // still found through a REPLY kludge.
  answered.answered = {"list 2:2400/100 6b000001"};
  RecordedRequest later = request("2026-12-16 13:00:00", "00000001", {"%LIST"});
  RecordedRequest query = request("2026-12-16 11:00:00", "00000002", {"%QUERY"});
  // This copy and the next two each differ from the plain request in one field, so a case that
  // fails points at the one check of that field.
  RecordedRequest fileScan = asked;
  fileScan.fileScanMode = true;
  RecordedRequest otherAka = asked;
  otherAka.origAddr = "21:1/150";
  RecordedRequest otherUplink = asked;
  otherUplink.uplink = "2:2400/200";
  struct Case {
    const char* name;
    std::vector<RecordedRequest> record;
    WaitingReply reply;
    std::string answers;  // its MSGID's serial and what; "" for none
  } cases[] = {
      {"a list after %LIST", {asked}, reply(at, {kList}), "00000001 list"},
      {"a list with none asked", {query}, reply(at, {kList}), ""},
      {"a list asked for after it came", {later}, reply(at, {kList}), ""},
      {"a list answered already", {answered}, reply(at, {kList}), ""},
      {"the open one of two", {asked, query, answered}, reply(at, {kLinked}), "00000002 linked"},
      {"another mode's", {fileScan}, reply(at, {kList}), ""},
      {"another AKA's", {otherAka}, reply(at, {kList}), ""},
      {"to another robot", {otherUplink}, reply(at, {kList}), ""},
      {"a reply without a date", {asked}, reply("someday", {kList}), ""},
      {"by its REPLY kludge, whatever else",
       {answered},
       reply(at, {kLinked}, "\x01REPLY: 2:2400/100.5 00000001\r"),
       "00000001 linked"},
      {"an outcome of the areas asked",
       {asked},
       reply(at, {crashOutcome("+A.ECHO", "Attached")}),
       "00000001 outcome"},
      {"an outcome of others", {asked}, reply(at, {crashOutcome("+X.ECHO", "Attached")}), ""},
      {"an outcome to a request of no areas",
       {query},
       reply(at, {crashOutcome("+A.ECHO", "Attached")}),
       ""},
      {"a refusal of any request",
       {query},
       reply(at, {"Sorry, wrong password."}),
       "00000002 outcome"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<AnsweredRequest> found = requestOfReply(c.record, "2:2400/100.5", c.reply);
    // Drops the 13 characters of "2:2400/100.5 " and leaves, say, "00000001 list"; no request
    // found gives the empty string.
    std::string got = found ? found->request.msgid.substr(13) + " " + found->what : "";
    EXPECT_EQ(got, c.answers);
  }
}

// A point whose %LIST is on record; anyone may send it a netmail with its
// uplink's address.
struct Point : test::SessionFixture {
  Point() {
    fs.mkdir("NETMAIL");
    // An area that neither reply names, so that a list taken over shows by its absence.
    fs.write("AREAS.LST", "*OURS.ECHO Ours\r\n");
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = "NETMAIL";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().AREAFIXLIST = "AREAS.LST";
    appendToRequestRecord(fs, request("2026-12-16 11:00:00", "00000001", {"%LIST"}));
    switchToAreaFixMode(session);
  }
  // Drops an area-list reply with one area. The tag is padded to 30 columns, so it must not be
  // longer, or the count of blanks would wrap around. The blank before it marks the area as not
  // linked, and "x" becomes its description.
  void drop(const std::string& name, const std::string& date, const std::string& tag) {
    fs.write("NETMAIL/" + name,
             test::replyBytes(test::fromBossToPoint("AreaFix", "John Doe", date),
                              {kList, " " + tag + std::string(30 - tag.size(), ' ') + "x  ?",
                               "Totally 1 areas, you are connected to 0 of them."}));
  }
  // The offer is worked out afresh from the record as it stands at this moment, so a note made by
  // an earlier take is seen.
  ReplyOutcome take(const WaitingReply& w) {
    return answerReply(session, clock, progress, w, offerOf(session, w), ReplyChoice::Act);
  }
  FakeClock clock;
  RecordingProgress progress;
};

// The first answer to the request is taken and noted; a second one, forged or
// not, answers nothing of ours and is left for the sysop.
TEST(ReplyRequests, AnAnswerIsTakenOnceAndNotedInTheRecord) {
  Point p;
  p.drop("2.msg", "16 Dec 26  12:00:00", "REAL.ECHO");
  p.drop("3.msg", "16 Dec 26  12:30:00", "FORGED.ECHO");
  // The later reply comes first: found[0] is 3.msg of 12:30 and found[1] is 2.msg of 12:00.
  std::vector<WaitingReply> found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 2u);
  // Working out an offer only reads the record, so asking for one reply does not close the request
  // to the other.
  ASSERT_TRUE(offerOf(p.session, found[1]).answers);
  ASSERT_TRUE(offerOf(p.session, found[0]).answers) << "either could be the answer until one is";
  p.take(found[1]);
  // The old content is replaced, not merged: OURS.ECHO is gone, and REAL.ECHO has no star because
  // the robot showed it unlinked.
  EXPECT_EQ(p.fs.read("AREAS.LST"), "REAL.ECHO x\r\n");
  std::vector<RecordedRequest> record = readRequestRecord(p.fs);
  ASSERT_EQ(record.size(), 1u);
  // The dropped netmail carries no MSGID, so the note names the reply by its file instead.
  EXPECT_EQ(record[0].answered, std::vector<std::string>{"list NETMAIL/2.msg"});
  // Searched again because taking 2.msg also marked it received, which leaves 3.msg as the one
  // still waiting.
  found = findWaitingReplies(p.session);
  ASSERT_EQ(found.size(), 1u);
  // The only request now has a "list" answer noted, so 3.msg, though from the same address and
  // late enough, finds none open.
  EXPECT_FALSE(offerOf(p.session, found[0]).answers);
}

}  // namespace
}  // namespace tavimor
