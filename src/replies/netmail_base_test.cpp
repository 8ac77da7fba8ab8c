// Requests and replies in a JAM or Squish netmail base: the request appended
// under the base's lock, a base made where there is none, a damaged or locked
// base refused with nothing written, a stop at any step leaving the base
// readable, replies read from the base and marked received in place; and
// where the netmail area is found at start-up.
#include "netmail/netmail_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "arealist/modes.h"
#include "platform/runtime_error.h"
#include "replies/reply_actions.h"
#include "replies/waiting_replies.h"
#include "request/netmail_area.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/message_bytes.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Tests that loop over this run their whole body once for each base format, on a node made afresh,
// and name the format in the trace.
const NetmailKind kBases[] = {NetmailKind::Jam, NetmailKind::Squish};

const char* nameOf(NetmailKind kind) { return kind == NetmailKind::Jam ? "JAM" : "Squish"; }

// A point whose netmail area is a base in NETMAIL/, with one area marked.
struct BaseNode : test::SessionFixture {
  // NETMAIL/ exists as a folder but holds no base yet, so the first run() has to make one. The
  // area list and the settings must be in place before switchToAreaFixMode, and the table must be
  // filled before mark() can look up B.ECHO.
  explicit BaseNode(NetmailKind kind) : area{"NETMAIL/netmail", kind} {
    fs.mkdir("NETMAIL");
    fs.write("AREAS.LST", "A.ECHO first\r\nB.ECHO second\r\n");
    Settings& s = session.settings;
    s.SYSOPNAME = "John Doe";
    s.NETMAIL = area.path;
    // Set by hand, so the start-up search of findNetmailAreas plays no part here. It must name the
    // same base as area, since messages() and tossReply() read that one while the request works
    // from the settings.
    s.netmailAreas = {area};
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().PASSWORD = "PW";
    session.aka().AREAFIXLIST = "AREAS.LST";
    switchToAreaFixMode(session);
    mark();
  }
  void mark() { session.table.setMark(indexOf("B.ECHO"), '+'); }
  RequestResult run() { return runRequest(session, clock, progress, AfterRequest::SameAka); }
  // Reads the base from the files again at each call, so a test sees what was written and not what
  // a session still holds.
  std::vector<BaseMessage> messages() { return baseMessages(readBaseFiles(fs, area)); }
  // A robot's reply from the uplink, appended as a tosser would.
  void tossReply(const std::string& date) {
    // The reply is built as the bytes of a .msg file, parsed into a stored message and then
    // appended with the program's own appendToBase and commitChanges. Its list names A.ECHO alone.
    test::MessageFields f = test::fromBossToPoint("AreaFix", "John Doe", date);
    std::optional<StoredMessage> reply = parseStoredMessage(test::replyBytes(
        f, {"This is a list of all connected areas at 2:2400/100.0:", "", " Group: Echoes", "",
            " Tagname                       Description                         KB/week",
            " ----------------------------  ---------------------------------   -------",
            " A.ECHO                        first                                     ?", "",
            "1 linked areas."}));
    // Keeps *reply from being used when the bytes did not parse. ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(reply);
    commitChanges(fs, {appendToBase(readBaseFiles(fs, area), *reply)}, Threads::None);
  }

  NetmailArea area;
  FakeClock clock;
  RecordingProgress progress;
};

TEST(NetmailBase, RequestIsAppendedToABaseMadeWhereThereIsNone) {
  for (NetmailKind kind : kBases) {
    SCOPED_TRACE(nameOf(kind));
    BaseNode n(kind);
    RequestResult r = n.run();
    // The record names a message in a base by the path of the base, '#' and the message's number,
    // here the first in a new base.
    EXPECT_EQ(r.record.message, "NETMAIL/netmail#1");
    std::vector<BaseMessage> messages = n.messages();
    ASSERT_EQ(messages.size(), 1u);
    // A copy, not a reference: messages is assigned anew after the second request, and m.text is
    // still compared with it then.
    const StoredMessage m = messages[0].message;
    EXPECT_EQ(m.toUserName, "AreaFix");
    EXPECT_EQ(m.fromUserName, "John Doe");
    EXPECT_EQ(m.subject, "PW");
    EXPECT_EQ(m.kludges.msgid, r.record.msgid);
    // 0x0181 is 0x0001 + 0x0080 + 0x0100. The mask lets other attribute bits be set without
    // failing the test.
    EXPECT_EQ(m.attribute & 0x0181, 0x0181);  // private, kill/sent, local
    ASSERT_FALSE(m.bodyLines.empty());
    EXPECT_EQ(m.bodyLines[0], "+B.ECHO");
    // The request also changes the area list: B.ECHO gets the '*' of a linked area, and A.ECHO,
    // which was not marked, keeps its line.
    EXPECT_EQ(n.fs.read("AREAS.LST"), "A.ECHO first\r\n*B.ECHO second\r\n");
    EXPECT_EQ(readRequestRecord(n.fs).back().message, "NETMAIL/netmail#1");

    // The second request meets a base that exists: it must become message 2 and leave the text of
    // message 1 alone.
    n.session.table.setMark(n.indexOf("A.ECHO"), '+');
    EXPECT_EQ(n.run().record.message, "NETMAIL/netmail#2");
    messages = n.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message.text, m.text);  // the first one as it was
  }
}

// A tosser holding the base's lock: the request waits, then is refused with
// nothing written; a damaged base is refused by its name.
TEST(NetmailBase, LockedOrDamagedBaseChangesNothing) {
  for (NetmailKind kind : kBases) {
    SCOPED_TRACE(nameOf(kind));
    BaseNode n(kind);
    // The first request makes the base, so there is a file to lock and to damage. The marks set
    // next give the second request something to order.
    n.run();
    n.mark();
    n.session.table.setMark(n.indexOf("A.ECHO"), '+');
    const auto before = n.fs.contents();
    // The test plays the tosser by holding the lock on the first byte of the base's lock file
    // until tosser is reset.
    std::unique_ptr<FileLock> tosser = n.fs.tryLockFirstByte(baseLockFile(n.area));
    ASSERT_TRUE(tosser);
    try {
      n.run();
      ADD_FAILURE() << "not refused";
    } catch (const RequestRefused& e) {
      EXPECT_EQ(e.reason, RequestRefused::Reason::TosserBusy);
      EXPECT_EQ(e.file, baseLockFile(n.area));
    }
    EXPECT_EQ(n.fs.contents(), before);
    // The wait must have been reported with the name of the lock file, not only the refusal that
    // ended it.
    EXPECT_NE(std::find(n.progress.steps.begin(), n.progress.steps.end(),
                        "tosser " + baseLockFile(n.area) + " 1"),
              n.progress.steps.end());
    // Released first, or the next run would be refused for the lock before it could find the
    // damage.
    tosser.reset();

    std::string damaged = n.fs.read(baseLockFile(n.area));
    damaged[0] = 'X';  // no signature
    n.fs.write(baseLockFile(n.area), damaged);
    // Taken after the damage, so the comparison below shows that the refused request neither
    // repaired nor changed the damaged file.
    const auto broken = n.fs.contents();
    try {
      n.run();
      ADD_FAILURE() << "not refused";
    } catch (const RuntimeError& e) {
      EXPECT_NE(std::string(e.what()).find("NETMAIL/netmail"), std::string::npos) << e.what();
    }
    EXPECT_EQ(n.fs.contents(), broken);
    // Looking for replies does not throw on a damaged base: it finds none and names the base in
    // problem.
    std::string problem;
    EXPECT_TRUE(findWaitingReplies(n.session, &problem).empty());
    EXPECT_NE(problem.find("NETMAIL/netmail"), std::string::npos) << problem;
  }
}

// Whichever step of the request fails, and wherever the program is stopped,
// the base reads with its message as it was and the request whole or not at
// all; a failure before anything took effect leaves every file as it was.
TEST(NetmailBase, AStopAtAnyStepLeavesTheBaseReadable) {
  // Derives from nothing, so a handler for RuntimeError or std::exception on the way out does not
  // catch it and treat the stop as a failed step.
  struct Stopped {};
  for (NetmailKind kind : kBases) {
    for (bool kill : {false, true}) {
      // A run without faults counts the steps of the second request, and the loop below then
      // breaks each of them in turn.
      BaseNode probe(kind);
      probe.run();
      probe.mark();
      FaultyFileSystem journaled(probe.fs);
      Session s(journaled);
      s.settings = probe.session.settings;
      switchToAreaFixMode(s);
      s.table.setMark(probe.indexOf("A.ECHO"), '+');
      // Counted from here, after the session has read its list, because the faults below are also
      // set only after that. With 10 entries now and 40 after the request, i would run from 0 to
      // 29.
      std::size_t first = journaled.journal().size();
      runRequest(s, probe.clock, probe.progress, AfterRequest::SameAka);
      std::size_t steps = journaled.journal().size() - first;
      for (std::size_t i = 0; i < steps; ++i) {
        SCOPED_TRACE(testing::Message()
                     << nameOf(kind) << (kill ? ", stopped" : ", failing") << " at step " << i);
        // Each step gets a new node whose base already holds message 1, so nothing left by the
        // step before can hide a fault.
        BaseNode n(kind);
        n.run();
        const auto before = n.fs.contents();
        const std::vector<BaseMessage> old = n.messages();
        // The faults lie on top of n.fs, so reading n.messages() and n.fs.contents() directly does
        // not set them off.
        FaultyFileSystem faulty(n.fs);
        Session t(faulty);
        t.settings = n.session.settings;
        switchToAreaFixMode(t);
        t.table.setMark(n.indexOf("A.ECHO"), '+');
        std::size_t step = 0;
        faulty.beforeStep = [&](const std::string&) {
          // Fires once. With i = 2, steps 0 and 1 pass, the third throws, and whatever comes
          // later, such as putting files back, goes through.
          if (step++ != i) return;
          if (kill) throw Stopped{};
          throw RuntimeError(kWriteError, "cannot write", "X", "disk full");
        };
        // Files are compared with before only for a failure that was undone. A stop makes no such
        // promise, nor does an error whose text says that something was not put back.
        bool partly = false, failed = false;
        try {
          runRequest(t, n.clock, n.progress, AfterRequest::SameAka);
        } catch (const Stopped&) {
          partly = true;
        } catch (const RuntimeError& e) {
          failed = true;
          partly = std::string(e.what()).find("not put back") != std::string::npos;
        }
        // The next run finishes what a stopped one left before it reads the base.
        finishStoppedChange(n.fs, n.clock, n.progress);
        std::vector<BaseMessage> now = n.messages();
        // Message 1 must survive in each case. A second message is there only if the request took
        // effect, and then its first order must read in full.
        ASSERT_GE(now.size(), 1u);
        ASSERT_LE(now.size(), 2u);
        EXPECT_EQ(now[0].message.text, old[0].message.text);
        if (now.size() == 2) {
          EXPECT_EQ(now[1].message.bodyLines[0], "+A.ECHO");
        }
        if (failed && !partly) {
          EXPECT_EQ(n.fs.contents(), before);
        }
      }
    }
  }
}

TEST(NetmailBase, RepliesAreReadFromTheBaseAndMarkedReceivedInPlace) {
  for (NetmailKind kind : kBases) {
    SCOPED_TRACE(nameOf(kind));
    BaseNode n(kind);
    // The request becomes message 1, so the reply tossed next is message 2.
    n.run();
    n.tossReply("18 Dec 26  10:00:00");
    std::vector<WaitingReply> found = findWaitingReplies(n.session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "NETMAIL/netmail#2");
    EXPECT_EQ(found[0].reply.kind, ReplyKind::LinkedAreas);
    const std::vector<BaseMessage> before = n.messages();
    answerReply(n.session, n.clock, n.progress, found[0], offerOf(n.session, found[0]),
                ReplyChoice::Receive);
    EXPECT_TRUE(findWaitingReplies(n.session).empty());
    std::vector<BaseMessage> after = n.messages();
    ASSERT_EQ(after.size(), 2u);
    // Marking the reply may add the received bit to message 2 and nothing else; the attributes of
    // the request before it must not move.
    EXPECT_EQ(after[0].message.attribute, before[0].message.attribute);
    EXPECT_EQ(after[1].message.attribute, before[1].message.attribute | kAttributeReceived);
    EXPECT_EQ(after[1].message.text, before[1].message.text);
  }
}

TEST(NetmailBase, TheNetmailAreaIsFoundAtStartUp) {
  struct Case {
    const char* name;
    std::function<void(test::MemoryFileSystem&, Settings&)> setUp;
    // One area for each AKA, in the order of the AKAs.
    std::vector<NetmailArea> areas;
    const char* problem;  // part of the one problem, or ""
  };
  // Two AKAs with different addresses, so a case can show whether they share one area or get one
  // each.
  auto base = [](test::MemoryFileSystem& fs, Settings& s) {
    s.akas.resize(2);
    s.akas[0].ORIGADDR = "2:2400/100.5";
    s.akas[1].ORIGADDR = "2:5020/200";
    fs.mkdir("fido");
  };
  const Case cases[] = {
      {"a folder",
       [](auto& fs, Settings& s) { fs.mkdir("fido/mail"), s.NETMAIL = "fido/mail"; },
       {{"fido/mail", NetmailKind::Msg}, {"fido/mail", NetmailKind::Msg}},
       ""},
      {"a JAM base on disk",
       [](auto& fs, Settings& s) { fs.write("fido/net.jhr", "JAM"), s.NETMAIL = "fido/net"; },
       {{"fido/net", NetmailKind::Jam}, {"fido/net", NetmailKind::Jam}},
       ""},
      {"a Squish base to be made",
       [](auto&, Settings& s) { s.NETMAIL = "fido/net", s.NETMAILTYPE = "SQUISH"; },
       {{"fido/net", NetmailKind::Squish}, {"fido/net", NetmailKind::Squish}},
       ""},
      {"a folder and a base",
       [](auto& fs, Settings& s) {
         // The folder fido/net and the base fido/net.sqd both answer to the same NETMAIL, so the
         // choice is reported, not guessed.
         fs.mkdir("fido/net"), fs.write("fido/net.sqd", "x"), s.NETMAIL = "fido/net";
       },
       {},
       "NETMAIL names more than one netmail area (fido/net, fido/net.sqd)"},
      {"husky, -b Jam",
       [](auto& fs, Settings& s) {
         fs.write("fido/config", "include net.inc\n");
         // The area stands in an included file, so the search has to follow the include to find
         // it.
         fs.write("fido/net.inc", "NetmailArea NETMAIL /var/fido/net -b Jam\n");
         s.FIDOCONFIG = "fido/config";
       },
       {{"/var/fido/net", NetmailKind::Jam}, {"/var/fido/net", NetmailKind::Jam}},
       ""},
      {"husky, no -b",
       [](auto& fs, Settings& s) {
         // Without -b the area is expected to be a Squish base.
         fs.write("fido/config", "NetmailArea NETMAIL /var/fido/net\n");
         s.FIDOCONFIG = "fido/config";
       },
       {{"/var/fido/net", NetmailKind::Squish}, {"/var/fido/net", NetmailKind::Squish}},
       ""},
      {"CrashMail II, one per address",
       [](auto& fs, Settings& s) {
         // The second AKA gets N2 by its address. No line names 2:2400/100.5, and that AKA is
         // expected to get N1, the first one listed.
         fs.write("fido/prefs",
                  "NETMAIL \"N1\" 2:9/9 MSG \"/n/msg\"\n"
                  "NETMAIL \"N2\" 2:5020/200 JAM \"/n/jam\"\n");
         s.CRASHMAILPREFS = "fido/prefs";
       },
       {{"/n/msg", NetmailKind::Msg}, {"/n/jam", NetmailKind::Jam}},
       ""},
      {"none in the tosser's configuration",
       [](auto& fs, Settings& s) {
         fs.write("fido/config", "Address 2:2400/100.5\n"), s.FIDOCONFIG = "fido/config";
       },
       {},
       "No netmail area in fido/config and no NETMAIL given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryFileSystem fs;
    Settings s;
    base(fs, s);
    c.setUp(fs, s);
    std::vector<std::string> problems = findNetmailAreas(fs, s);
    // An empty problem means the search must succeed. The areas are compared only then, so the {}
    // of the failing cases is not checked.
    if (*c.problem) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(s.netmailAreas, c.areas);
    }
  }
}

// The bases husky wrote on a node: the robot's two replies are found among
// its four messages, and marking one leaves the others as husky wrote them.
TEST(NetmailBase, RepliesInBasesHuskyWrote) {
  const std::string corpus = test::corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  for (NetmailKind kind : kBases) {
    SCOPED_TRACE(nameOf(kind));
    test::SessionFixture node;
    const bool jam = kind == NetmailKind::Jam;
    // Tries the extensions of both formats; a file that the folder of this format does not have is
    // skipped.
    for (const char* extension : {".jhr", ".jdt", ".jdx", ".sqd", ".sqi"}) {
      std::ifstream in(
          corpus + "/netmail-bases/" + (jam ? "jam" : "squish") + "/netmail" + extension,
          std::ios::binary);
      if (in)
        node.fs.write(std::string("fido/netmail") + extension,
                      std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Settings& s = node.session.settings;
    s.SYSOPNAME = "Ivan Petrov";
    s.netmailAreas = {{"fido/netmail", kind}};
    node.session.aka().ORIGADDR = "2:5020/200";
    node.session.aka().DESTADDR = "2:5020/100";
    std::vector<WaitingReply> found = findWaitingReplies(node.session);
    ASSERT_EQ(found.size(), 2u);
    // Sorted, so the test does not depend on the order in which replies are found.
    std::vector<long> numbers = {found[0].number, found[1].number};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<long>{1, 3}));
    const std::vector<BaseMessage> before = baseMessages(readBaseFiles(node.fs, found[0].area));
    // Message 2, an ordinary netmail in CP866, says so in its CHRS kludge.
    EXPECT_EQ(codePageOfMessage(before.at(1).message, CodePage::Cp437), CodePage::Cp866);
    FakeClock clock;
    RecordingProgress progress;
    answerReply(node.session, clock, progress, found[0], offerOf(node.session, found[0]),
                ReplyChoice::Receive);
    std::vector<BaseMessage> after = baseMessages(readBaseFiles(node.fs, found[0].area));
    ASSERT_EQ(after.size(), 4u);
    // Goes through all four messages by number: the one answered gains the received bit, the
    // others keep their attributes, and no text changes.
    for (std::size_t i = 0; i < after.size(); ++i) {
      bool marked = after[i].number == found[0].number;
      EXPECT_EQ(after[i].message.attribute,
                before[i].message.attribute | (marked ? kAttributeReceived : 0));
      EXPECT_EQ(after[i].message.text, before[i].message.text);
    }
    // Of the two replies only the one not yet answered is still waiting.
    EXPECT_EQ(findWaitingReplies(node.session).size(), 1u);
  }
}

}  // namespace
}  // namespace tavimor
