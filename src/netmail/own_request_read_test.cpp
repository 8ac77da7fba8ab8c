// The program's own request netmail read back: the reader sees the addresses and kludges the
// writer put there, and the request is never taken for a robot's reply.
#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "netmail/netmail_writer.h"
#include "netmail/robot_reply.h"
#include "netmail/stored_message.h"
#include "platform/text.h"
#include "support/fakes.h"
#include "support/oracles.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

// Sets up a session with one link and two marked areas, one to add and one to drop, and sends it
// through the writer and the reader.
class OwnRequestRead : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    fs.mkdir("netmail");
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = "NETMAIL";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().DESTADDR = "1:240/1.7";
    session.aka().PASSWORD = "SECRET";
    clock.time = DateTime{2003, 1, 5, 7, 8, 9};
    addCommands();
    addEntry("+", "A.ECHO", "Some area");
    addEntry("-", "B.ECHO", "Other area");
  }

  // The round trip goes through the file system object, so the reader gets the bytes as stored. A
  // name the writer failed to produce would show up as an unreadable message in the tests.
  std::optional<StoredMessage> writeAndRead() {
    std::uint32_t lastSerial = 0;
    // The writer takes the counter by reference; starting at 0 on each call keeps the tests
    // independent.
    std::string name = writeRequestNetmail(session, requestMarks(session), clock, lastSerial).file;
    return parseStoredMessage(fs.read(name));
  }

  FakeClock clock;
};

TEST_F(OwnRequestRead, AddressesAndKludgesAreThoseWritten) {
  std::optional<StoredMessage> m = writeAndRead();
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->fromUserName, "JOHN DOE");
  // The link's password travels as the subject.
  EXPECT_EQ(m->subject, "SECRET");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(m->from, (NetAddress{2, 2400, 100, 5}));
  EXPECT_EQ(m->to, (NetAddress{1, 240, 1, 7}));
  EXPECT_EQ(m->kludges.msgid.substr(0, 13), "2:2400/100.5 ");
  // 13 characters of address and blank, checked above, plus an eight-character serial make 21; a
  // stray line end would make it longer.
  EXPECT_EQ(m->kludges.msgid.size(), 21u) << "no LF of the CR LF line end in the value";
  EXPECT_TRUE(m->terminated);
  ASSERT_GE(m->bodyLines.size(), 3u);
  EXPECT_EQ(m->bodyLines[0], "+A.ECHO");
  EXPECT_EQ(m->bodyLines[1], "-B.ECHO");
}

// The request contains +AREA and -AREA lines too, yet they carry no robot's words and so must give
// no outcomes.
TEST_F(OwnRequestRead, ARequestIsNoReply) {
  std::optional<StoredMessage> m = writeAndRead();
  ASSERT_TRUE(m.has_value());
  RobotReply r = readRobotReply(*m);
  EXPECT_EQ(r.kind, ReplyKind::Unknown);
  EXPECT_EQ(r.robot, RobotFamily::Unknown);
  EXPECT_TRUE(r.outcomes.empty());
}

}  // namespace
}  // namespace tavimor
