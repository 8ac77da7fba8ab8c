// The request pipeline as a whole: what each step writes, the table it ends
// on, and what a failing step leaves.
#include "request/request.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "platform/runtime_error.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

struct Node : test::SessionFixture {
  Node() : SessionFixture(2) {
    fs.write("AREAS.LST", "*KEPT Kept\r\nGONE Gone\r\nNEW New\r\n");
    fs.write("OTHER.LST", "OTHER Other\r\n");
    fs.write("SQUISH.CFG", "EchoArea GONE C:\\MAIL\\AR000001 -$\r\n");
    fs.mkdir("NETMAIL");
    Settings& s = session.settings;
    s.SYSOPNAME = "SYSOP";
    s.NETMAIL = "NETMAIL";
    s.SQUISHPATH = "SQUISH.CFG";
    s.MSGBASE = "C:\\MAIL";
    for (int aka : {1, 2}) {
      s.aka(aka).ORIGADDR = "2:240/5.1";
      s.aka(aka).PASSWORD = "PW";
      s.aka(aka).AREAFIXLIST = aka == 1 ? "AREAS.LST" : "OTHER.LST";
    }
    switchToAreaFixMode(session);
    session.table.at(indexOf("GONE")).mark = "-";
    session.table.at(indexOf("NEW")).mark = "+";
    session.table.at(4).mark = "+";  // %QUERY
  }
  RequestResult run(Session& s, AfterRequest after) {
    return runRequest(s, clock, lastSerial, after);
  }

  FakeClock clock;
  std::uint32_t lastSerial = 0;
};

TEST(Request, WritesListNetmailAndTosserThenReloads) {
  Node n;
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  EXPECT_EQ(r.listFile, "AREAS.LST");
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\n");
  std::string message = n.fs.read(r.record.message);
  EXPECT_NE(message.find("-GONE\r+NEW\r%QUERY" + std::string(34, ' ') + "\r"), std::string::npos);
  EXPECT_EQ(r.tosser.added, std::vector<std::string>{"NEW"});
  EXPECT_EQ(r.tosser.removed, std::vector<std::string>{"GONE"});
  EXPECT_EQ(n.fs.read("SQUISH.CFG"), "EchoArea NEW      C:\\MAIL\\AR000001   -$       \r\n");
  std::vector<RecordedRequest> record = readRequestRecord(n.fs);
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].sent, (std::vector<std::string>{"-GONE", "+NEW", "%QUERY"}));
  EXPECT_EQ(record[0].defined, std::vector<std::string>{"NEW"});
  EXPECT_EQ(record[0].message, r.record.message);
  EXPECT_NE(message.find("MSGID: " + record[0].msgid), std::string::npos);
  EXPECT_TRUE(r.events.tableRebuilt);
  EXPECT_FALSE(r.events.akaChanged);
  EXPECT_EQ(n.session.currentAka, 1);
  EXPECT_EQ(n.session.table.at(n.indexOf("NEW")).mark, "*");
  EXPECT_EQ(n.session.table.at(4).mark, " ");

  n.session.table.at(n.indexOf("KEPT")).mark = "-";
  r = n.run(n.session, AfterRequest::NextAka);
  EXPECT_TRUE(r.events.akaChanged);
  EXPECT_EQ(n.session.currentAka, 2);
  EXPECT_EQ(n.session.table.at(7).name, "OTHER");
}

// A step that fails ends the request: the steps before it have written
// their files, the later ones have not, and the table is not reloaded.
TEST(Request, FailingStepLeavesTheLaterStepsUndone) {
  Node n;
  FaultyFileSystem faulty(n.fs);
  Session s(faulty);
  s.settings = n.session.settings;
  s.table = n.session.table;
  faulty.failAt(FileStep::Move,
                2);  // the first move keeps the list's backup; the second, the netmail
  EXPECT_THROW(n.run(s, AfterRequest::SameAka), RuntimeError);
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\n");
  EXPECT_TRUE(n.fs.listDirectory("NETMAIL").empty());
  EXPECT_EQ(n.fs.read("SQUISH.CFG"), "EchoArea GONE C:\\MAIL\\AR000001 -$\r\n");
  EXPECT_EQ(s.table.at(n.indexOf("NEW")).mark, "+");
}

}  // namespace
}  // namespace tavimor
