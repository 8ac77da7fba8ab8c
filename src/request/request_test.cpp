// The request as a whole: what it writes, the table it ends on, what a
// failure or a stop at any step leaves, and the locks it holds.
#include "request/request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "arealist/modes.h"
#include "netmail/stored_message.h"
#include "platform/posix_file_system.h"
#include "platform/runtime_error.h"
#include "request/request_plan.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"
#include "support/test_support.h"
#include "tosser/tosser_lock.h"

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
    session.table.setMark(indexOf("GONE"), '-');
    session.table.setMark(indexOf("NEW"), '+');
    session.table.setMark(4, '+');  // %QUERY
  }
  RequestResult run(Session& s, AfterRequest after) {
    return runRequest(s, clock, progress, after);
  }

  FakeClock clock;
  RecordingProgress progress;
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
  // AR000001 was the cancelled area's base: its files may still hold messages.
  EXPECT_EQ(n.fs.read("SQUISH.CFG"), "EchoArea NEW      C:\\MAIL\\AR000002   -$       \r\n");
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

  n.session.table.setMark(n.indexOf("KEPT"), '-');
  r = n.run(n.session, AfterRequest::NextAka);
  EXPECT_TRUE(r.events.akaChanged);
  EXPECT_EQ(n.session.currentAka, 2);
  EXPECT_EQ(n.session.table.at(7).name, "OTHER");
}

// The preview is the plan the request then carries out: the same netmail
// lines and tosser lines, and nothing is written by the preview.
TEST(Request, PreviewShowsWhatTheRequestThenWrites) {
  Node n;
  std::map<std::string, std::string> before = n.fs.contents();
  RequestPlan preview = previewRequest(n.session, n.clock);
  EXPECT_EQ(n.fs.contents(), before);
  EXPECT_EQ(preview.tosser.linesAdded,
            std::vector<std::string>{"EchoArea NEW      C:\\MAIL\\AR000002   -$       "});
  EXPECT_EQ(preview.tosser.linesRemoved,
            std::vector<std::string>{"EchoArea GONE C:\\MAIL\\AR000001 -$"});
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  std::optional<StoredMessage> sent = parseStoredMessage(n.fs.read(r.record.message));
  std::optional<StoredMessage> shown = parseStoredMessage(preview.netmail.content);
  ASSERT_TRUE(sent && shown);
  EXPECT_EQ(shown->bodyLines, sent->bodyLines);
  EXPECT_EQ(preview.record.message, r.record.message);
  EXPECT_EQ(n.fs.read("SQUISH.CFG"), preview.tosser.linesAdded.front() + "\r\n");
}

// The request is sent whatever the next AKA's list is: when it cannot be
// read, the table shows this AKA from its new list and the result says why.
TEST(Request, NextAkaWhoseListIsMissingLeavesTheTableOnThisAka) {
  Node n;
  n.fs.remove("OTHER.LST");
  RequestResult r = n.run(n.session, AfterRequest::NextAka);
  ASSERT_TRUE(r.stayed.has_value());
  EXPECT_EQ(r.stayed->file(), "OTHER.LST");
  EXPECT_FALSE(r.events.akaChanged);
  EXPECT_EQ(n.session.currentAka, 1);
  EXPECT_EQ(n.session.table.at(n.indexOf("NEW")).mark, "*");
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\n");
  EXPECT_EQ(readRequestRecord(n.fs).size(), 1u);
}

// A request lock that cannot be made (a read-only folder) refuses the request
// before anything is read or written.
TEST(Request, RequestLockThatCannotBeMadeRefusesTheRequest) {
  Node n;
  n.fs.makeSpecial("tavimor.lck");
  std::map<std::string, std::string> before = n.fs.contents();
  try {
    n.run(n.session, AfterRequest::SameAka);
    ADD_FAILURE() << "the request went through";
  } catch (const RequestRefused& refused) {
    EXPECT_EQ(refused.reason, RequestRefused::Reason::NoRequestLock);
    EXPECT_EQ(refused.file, "./tavimor.lck");
  }
  EXPECT_EQ(n.fs.contents(), before);
}

// A tag longer than the screen's name column and one from a TAB-separated
// line go into the request, the tosser line and the rewritten list whole.
TEST(Request, LongAndTabSeparatedTagsAreRequestedDefinedAndWrittenWhole) {
  const std::string tag = "COMP.LANG.PASCAL.DELPHI.COMPONENTS.WRITING";  // 42 characters
  Node n;
  n.fs.write("AREAS.LST", tag + " Writing components\r\nNEW.TAB\tTabbed\r\n");
  switchToAreaFixMode(n.session);
  ASSERT_EQ(n.session.table.at(n.indexOf(tag)).name, tag);
  n.session.table.setMark(n.indexOf(tag), '+');
  n.session.table.setMark(n.indexOf("NEW.TAB"), '+');
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*" + tag + " Writing components\r\n*NEW.TAB Tabbed\r\n");
  std::string message = n.fs.read(r.record.message);
  EXPECT_NE(message.find("+" + tag + "\r+NEW.TAB\r"), std::string::npos);
  std::string squish = n.fs.read("SQUISH.CFG");
  EXPECT_NE(squish.find("EchoArea " + tag + "      C:\\MAIL\\AR000002"), std::string::npos)
      << squish;
  EXPECT_NE(squish.find("EchoArea NEW.TAB      C:\\MAIL\\AR000003"), std::string::npos) << squish;
  EXPECT_EQ(n.session.table.at(n.indexOf(tag)).mark, "*");
}

// A step that fails ends the request: the steps before it have written
// their files, the later ones have not, and the table is not reloaded.
// The own list changes while the request writes its files (as its netmail
// is created), or after the table was marked from it and before the request:
// the table after the request is marked from the own list as it is then, as a
// reload reads it, though the new table was read meanwhile and the names of
// the own list as the table was read are at hand.
TEST(Request, TableAfterwardsIsMarkedFromTheOwnListAsItIsThen) {
  class ChangingOwnList : public FaultyFileSystem {
   public:
    ChangingOwnList(test::MemoryFileSystem& inner, std::function<void()> change)
        : FaultyFileSystem(inner), change_(std::move(change)) {}
    std::unique_ptr<OutputFile> createExclusive(const std::string& name) override {
      if (change_ && name.rfind("NETMAIL", 0) == 0) std::exchange(change_, nullptr)();
      return FaultyFileSystem::createExclusive(name);
    }
    std::string readFile(const std::string& name) override {
      if (broken && name == "MY.LST") throw RuntimeError(kReadError, "cannot read", name, "bad");
      return FaultyFileSystem::readFile(name);
    }
    bool broken = false;  // reading the own list fails

   private:
    std::function<void()> change_;
  };
  struct Case {
    const char* what;
    const char* before;  // nullptr: no own list
    std::function<void(test::MemoryFileSystem&)> change;
    bool fails;          // and reading the own list fails from then on
    bool early = false;  // changed before the request, not during it
  } cases[] = {
      {"unchanged", "GONE Gone\r\n", [](test::MemoryFileSystem&) {}, false},
      {"an area taken out", "GONE Gone\r\n",
       [](test::MemoryFileSystem& fs) { fs.write("MY.LST", "; none\r\n"); }, false},
      {"an area put in", "; none\r\n",
       [](test::MemoryFileSystem& fs) { fs.write("MY.LST", "GONE Gone\r\n"); }, false},
      {"written when there was none", nullptr,
       [](test::MemoryFileSystem& fs) { fs.write("MY.LST", "GONE Gone\r\n"); }, false},
      {"removed", "GONE Gone\r\n", [](test::MemoryFileSystem& fs) { fs.remove("MY.LST"); }, false},
      {"no longer readable", "GONE Gone\r\n", [](test::MemoryFileSystem&) {}, true},
      {"an area taken out before", "GONE Gone\r\n",
       [](test::MemoryFileSystem& fs) { fs.write("MY.LST", "; none\r\n"); }, false, true},
      {"an area put in before", "; none\r\n",
       [](test::MemoryFileSystem& fs) { fs.write("MY.LST", "GONE Gone\r\n"); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node n;
    if (c.before) n.fs.write("MY.LST", c.before);
    n.session.aka().MYECHOLIST = "MY.LST";
    ChangingOwnList* self = nullptr;
    ChangingOwnList changing(n.fs, [&] {
      if (!c.early) c.change(n.fs);
      self->broken = c.fails;
    });
    self = &changing;
    Session s(changing);
    s.settings = n.session.settings;
    s.table = n.session.table;
    if (c.early) c.change(n.fs);
    if (c.fails)
      EXPECT_THROW(n.run(s, AfterRequest::SameAka), RuntimeError);
    else
      n.run(s, AfterRequest::SameAka);
    Session reloaded(changing);
    reloaded.settings = s.settings;
    EXPECT_EQ(c.fails, [&] {
      try {
        reloadCurrentAka(reloaded);
        return false;
      } catch (const RuntimeError&) {
        return true;
      }
    }());
    ASSERT_EQ(s.table.entryCount(), reloaded.table.entryCount());
    for (int i = 1; i <= s.table.entryCount(); ++i) {
      EXPECT_EQ(s.table.at(i).mark, reloaded.table.at(i).mark) << s.table.at(i).name;
      EXPECT_EQ(s.table.at(i).name, reloaded.table.at(i).name);
      EXPECT_EQ(s.table.at(i).description, reloaded.table.at(i).description);
    }
  }
}

// A changed list stops the request first, whatever reading the configuration would give.
TEST(Request, ChangedListIsReportedBeforeAnUnreadableConfiguration) {
  Node n;
  n.fs.write("AREAS.LST", "*KEPT Kept\r\nLATER Added later\r\n");
  FaultyFileSystem faulty(n.fs);
  faulty.failOn(FileStep::Read, "SQUISH.CFG");
  n.fs.write("tavimor.lck", "");  // the request lock's file stays between requests
  Session s(faulty);
  s.settings = n.session.settings;
  s.table = n.session.table;
  const std::vector<std::string> files = n.fs.files();
  try {
    n.run(s, AfterRequest::SameAka);
    ADD_FAILURE() << "the request went ahead";
  } catch (const RequestRefused& e) {
    EXPECT_EQ(e.reason, RequestRefused::Reason::ListChanged);
  }
  EXPECT_EQ(n.fs.files(), files);
}

// Once the files take their new content, a failing step (a rename a file
// system refuses) puts back those that have theirs already: the request is
// made whole or not at all, and the error says that nothing changed.
TEST(Request, FailingRenamePutsBackWhatWasDone) {
  Node n;
  n.fs.write("tavimor.lck", "");
  const std::map<std::string, std::string> before = n.fs.contents();
  FaultyFileSystem faulty(n.fs);
  Session s(faulty);
  s.settings = n.session.settings;
  s.table = n.session.table;
  faulty.failOn(FileStep::Move, "NETMAIL/2.msg");
  try {
    n.run(s, AfterRequest::SameAka);
    ADD_FAILURE() << "the request went through";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("; nothing changed"), std::string::npos) << e.what();
  }
  EXPECT_EQ(n.fs.contents(), before);
  EXPECT_EQ(s.table.at(n.indexOf("NEW")).mark, "+");
}

// What a new user tried: a NETMAIL that cannot take a file, a disk that fills
// while the tosser's configuration is written. Every file is written and
// synced before any takes its name, so such a failure changes nothing.
TEST(Request, AFailureBeforeTheFilesTakeTheirNamesChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(Node&, FaultyFileSystem&)> breakIt;
    const char* error;
  } cases[] = {
      {"NETMAIL is a file",
       [](Node& n, FaultyFileSystem&) {
         n.fs.write("NETFILE", "a file");
         n.session.settings.NETMAIL = "NETFILE";
       },
       "Runtime error 3: cannot create NETFILE/TAVMSG00.TMP: path not found"},
      {"disk full on the Squish configuration",
       [](Node&, FaultyFileSystem& fs) { fs.failOn(FileStep::Write, "TAVCFG"); },
       "Runtime error 101: cannot write TAVCFG00.$$$: injected failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node n;
    FaultyFileSystem faulty(n.fs);
    c.breakIt(n, faulty);
    n.fs.write("tavimor.lck", "");  // the request lock's file stays between requests
    const std::map<std::string, std::string> before = n.fs.contents();
    Session s(faulty);
    s.settings = n.session.settings;
    s.table = n.session.table;
    try {
      n.run(s, AfterRequest::SameAka);
      ADD_FAILURE() << "the request went through";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(n.fs.contents(), before);
    EXPECT_EQ(s.table.at(n.indexOf("NEW")).mark, "+") << "the marks stay for another try";
  }
}

// The plan is made from what was read alone: on a disk that refuses every
// step it is the same plan, and the changes come in the order they take
// effect.
TEST(Request, PlanIsMadeFromTheInputsAlone) {
  class NoDisk : public FileSystem {
   public:
    std::string readFile(const std::string& n) override { return refuse(n); }
    bool canOpen(const std::string& n) override { return refuse(n), false; }
    bool findAny(const std::string& n) override { return refuse(n), false; }
    std::unique_ptr<OutputFile> create(const std::string& n, const std::string&) override {
      return refuse(n), nullptr;
    }
    std::unique_ptr<OutputFile> createExclusive(const std::string& n) override {
      return refuse(n), nullptr;
    }
    void rename(const std::string& n, const std::string&) override { refuse(n); }
    bool moveNoReplace(const std::string& n, const std::string&) override {
      return refuse(n), false;
    }
    void remove(const std::string& n) override { refuse(n); }
    void makeFolders(const std::string& n) override { refuse(n); }
    std::vector<std::string> listDirectory(const std::string& n) override {
      return refuse(n), std::vector<std::string>{};
    }
    std::string hostPath(const std::string& n) override { return refuse(n); }
    FileKind kindOf(const std::string& n) override { return refuse(n), FileKind::Missing; }
    std::unique_ptr<FileLock> tryLock(const std::string& n) override { return refuse(n), nullptr; }
    std::unique_ptr<UpdateFile> openForUpdate(const std::string& n) override {
      return refuse(n), nullptr;
    }
    std::unique_ptr<FileLock> tryLockFirstByte(const std::string& n) override {
      return refuse(n), nullptr;
    }

   private:
    static std::string refuse(const std::string& name) {
      throw std::logic_error("the plan touched the disk: " + name);
    }
  };
  Node n;
  std::unique_ptr<TosserFormat> tosser =
      tosserFormatOf(n.fs, n.session.settings, n.session.aka(), false);
  ChangeInputs in;
  in.list = n.session.table.list();
  in.now = DateTime{2026, 1, 1, 0, 0, 0};
  in.serial = 1;
  in.messageNumber = 7;
  in.tosserFiles = readTosserInputs(n.fs, *tosser, {*tosser, requestMarks(n.session)});
  in.record = "old record\r\n";
  NoDisk noDisk;
  Session offline(noDisk);
  offline.settings = n.session.settings;
  offline.table = n.session.table;
  RequestOrder order = orderOf(offline);
  RequestPlan plan = planRequest(order, tosser.get(), in);
  EXPECT_TRUE(plan.changes() == planRequest(orderOf(n.session), tosser.get(), in).changes());
  EXPECT_EQ(*order.newList, "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\n");
  std::vector<std::string> targets;
  for (const FileChange& change : plan.changes()) targets.push_back(change.target);
  EXPECT_EQ(targets, (std::vector<std::string>{"AREAS.LST", "NETMAIL/7.msg", "SQUISH.CFG",
                                               "./AREASQ.DAT", "./tavimor.req"}));
  EXPECT_EQ(plan.record.message, "NETMAIL/7.msg");
  EXPECT_EQ(plan.record.sent, (std::vector<std::string>{"-GONE", "+NEW", "%QUERY"}));
  EXPECT_EQ(plan.tosser.added, std::vector<std::string>{"NEW"});
  EXPECT_EQ(plan.recordFile.content.joined().substr(0, 13), "old record\r\nr");
}

// Another program gives a message the number the request planned for its
// netmail meanwhile: the netmail takes the next one, and the record says so.
TEST(Request, NetmailNumberTakenMeanwhileIsRecordedAsItIs) {
  class TakesTwo : public FaultyFileSystem {
   public:
    using FaultyFileSystem::FaultyFileSystem;
    test::MemoryFileSystem* memory = nullptr;
    std::unique_ptr<OutputFile> createExclusive(const std::string& name) override {
      if (name.find("TAVMSG") != std::string::npos) memory->write("NETMAIL/2.msg", "someone's");
      return FaultyFileSystem::createExclusive(name);
    }
  };
  Node n;
  TakesTwo fs(n.fs);
  fs.memory = &n.fs;
  Session s(fs);
  s.settings = n.session.settings;
  s.table = n.session.table;
  RequestResult r = n.run(s, AfterRequest::SameAka);
  EXPECT_EQ(r.record.message, "NETMAIL/3.msg");
  EXPECT_EQ(n.fs.read("NETMAIL/2.msg"), "someone's");
  EXPECT_EQ(readRequestRecord(n.fs).back().message, "NETMAIL/3.msg");
  EXPECT_NE(n.fs.read("NETMAIL/3.msg").find("+NEW\r"), std::string::npos);
}

// The node with a husky fidoconfig (a LockFile line) or CrashMail II prefs in
// place of the Squish configuration.
struct HostNode : Node {
  explicit HostNode(bool crashmail) {
    Settings& s = session.settings;
    s.SQUISHPATH = "";
    s.MSGBASE = "MAIL";
    fs.mkdir("MAIL");
    if (crashmail) {
      s.CRASHMAILPREFS = "CRASHMAIL.PREFS";
      fs.write(
          "CRASHMAIL.PREFS",
          "AKA 2:240/5.1\nNODE 2:240/5 \"\" \"\"\nAREA \"GONE\" 2:240/5.1 JAM \"/MAIL/gone\"\n");
      lock = "CRASHMAIL.PREFS.busy";
    } else {
      s.FIDOCONFIG = "FIDO.CFG";
      fs.write("FIDO.CFG", "LockFile hpt.lock\nEchoArea GONE /MAIL/gone 2:240/5\n");
      lock = "hpt.lock";
    }
    config = s.FIDOCONFIG.empty() ? s.CRASHMAILPREFS : s.FIDOCONFIG;
  }
  std::string lock, config;
};

TEST(Request, TosserHoldingItsLockStopsTheRequestWithNothingWritten) {
  for (bool crashmail : {false, true}) {
    SCOPED_TRACE(crashmail ? "crashmail" : "husky");
    HostNode n(crashmail);
    n.fs.write(n.lock, "");
    const std::string list = n.fs.read("AREAS.LST"), config = n.fs.read(n.config);
    try {
      n.run(n.session, AfterRequest::SameAka);
      ADD_FAILURE() << "the request went ahead";
    } catch (const RequestRefused& e) {
      EXPECT_EQ(e.reason, RequestRefused::Reason::TosserBusy);
      EXPECT_EQ(e.file.substr(e.file.find_last_of("/\\") + 1), n.lock);
    }
    EXPECT_EQ(n.clock.sleeps.size(), static_cast<std::size_t>(kLockWaitSeconds));
    EXPECT_EQ(n.fs.read("AREAS.LST"), list);
    EXPECT_EQ(n.fs.read(n.config), config);
    EXPECT_TRUE(n.fs.listDirectory("NETMAIL").empty());
    EXPECT_TRUE(n.fs.exists(n.lock)) << "the tosser's lock is not ours to remove";
    EXPECT_EQ(n.session.table.at(n.indexOf("NEW")).mark, "+");
  }
}

// While the tosser holds its lock the request waits, and says so; a tosser
// that changed its configuration meanwhile has it read again.
TEST(Request, TosserThatRanMeanwhileHasItsConfigurationReadAgain) {
  HostNode n(false);
  n.fs.write(n.lock, "");
  n.clock.onSleep = [&] {
    n.fs.write("FIDO.CFG",
               "LockFile hpt.lock\nEchoArea GONE /MAIL/gone 2:240/5\n"
               "EchoArea NEW /MAIL/new 2:240/5\n");
    n.fs.remove(n.lock);
  };
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  EXPECT_EQ(n.progress.steps, (std::vector<std::string>{"tosser /hpt.lock 5", "writing"}));
  EXPECT_EQ(r.tosser.alreadyDefined, std::vector<std::string>{"NEW"});
  EXPECT_EQ(n.fs.read("FIDO.CFG"), "LockFile hpt.lock\nEchoArea NEW /MAIL/new 2:240/5\n");
}

TEST(Request, LockIsHeldFromBeforeTheFirstStepToTheEnd) {
  for (bool crashmail : {false, true}) {
    SCOPED_TRACE(crashmail ? "crashmail" : "husky");
    HostNode n(crashmail);
    FaultyFileSystem journal(n.fs);
    Session s(journal);
    s.settings = n.session.settings;
    s.table = n.session.table;
    RequestResult r = n.run(s, AfterRequest::SameAka);
    EXPECT_EQ(r.tosser.added, std::vector<std::string>{"NEW"});
    const std::vector<std::string>& steps = journal.journal();
    auto at = [&](const std::string& step) {
      return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    const std::string lockName = "/" + n.lock;  // as the request names it: a host path
    // Reading goes on before the lock (to find it) and after it (the reload).
    std::vector<long> writes;
    for (std::size_t i = 0; i < steps.size(); ++i)
      if (steps[i].rfind("read:", 0) != 0) writes.push_back(static_cast<long>(i));
    ASSERT_FALSE(writes.empty());
    // The lock file is written beside its name, then moved there where none is.
    auto taken = std::find_if(steps.begin(), steps.end(), [&](const std::string& step) {
      return step.starts_with("move:") && step.ends_with("->" + lockName);
    });
    ASSERT_NE(taken, steps.end());
    EXPECT_NE(steps[static_cast<std::size_t>(writes.front())].find("TAVLCK"), std::string::npos)
        << "taken before anything is written";
    for (long w : writes) {
      if (w >= taken - steps.begin()) break;
      EXPECT_NE(steps[static_cast<std::size_t>(w)].find("TAVLCK"), std::string::npos)
          << steps[static_cast<std::size_t>(w)];
    }
    EXPECT_EQ(writes.back(), at("remove:" + lockName)) << "removed after the last step";
    auto renamed = std::find_if(steps.begin(), steps.end(), [&](const std::string& step) {
      return step.starts_with("rename:") && step.ends_with("->" + n.config);
    });
    ASSERT_NE(renamed, steps.end());
    EXPECT_LT(renamed - steps.begin(), at("remove:" + lockName));
    EXPECT_FALSE(n.fs.exists(n.lock));
  }
}

TEST(Request, LockIsRemovedWhenAStepFails) {
  HostNode n(true);
  FaultyFileSystem faulty(n.fs);
  Session s(faulty);
  s.settings = n.session.settings;
  s.table = n.session.table;
  faulty.failOn(FileStep::Move, "NETMAIL");
  EXPECT_THROW(n.run(s, AfterRequest::SameAka), RuntimeError);
  EXPECT_FALSE(n.fs.exists(n.lock));
}

TEST(Request, TosserConfigurationIsReadBeforeTheFirstStep) {
  HostNode n(false);
  n.fs.write("FIDO.CFG", "include missing.cfg\n");
  EXPECT_THROW(n.run(n.session, AfterRequest::SameAka), RuntimeError);
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\nNEW New\r\n");
  EXPECT_TRUE(n.fs.listDirectory("NETMAIL").empty());
}

TEST(Request, AreaDefinedAlreadyIsOrderedAndReportedButNotDefinedAgain) {
  HostNode n(false);
  n.fs.write("FIDO.CFG", "EchoArea new /MAIL/new 2:240/5\n");
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  EXPECT_EQ(r.tosser.alreadyDefined, std::vector<std::string>{"NEW"});
  EXPECT_EQ(n.fs.read("FIDO.CFG"), "EchoArea new /MAIL/new 2:240/5\n");
  EXPECT_NE(n.fs.read(r.record.message).find("\r+NEW\r"), std::string::npos);
  EXPECT_EQ(n.session.table.at(n.indexOf("NEW")).mark, "*");
}

// A description longer than the screen's column goes whole into the list as
// rewritten and into the tosser's lines; only the screen cuts it.
TEST(Request, WholeDescriptionsGoIntoTheListAndTheTosser) {
  const std::string description = "A long tag with a quite long description, longer than 36";
  for (bool crashmail : {false, true}) {
    SCOPED_TRACE(crashmail ? "crashmail" : "husky");
    HostNode n(crashmail);
    n.fs.write("AREAS.LST", "LONG.TAG " + description + "\r\n");
    reloadCurrentAka(n.session);
    n.session.table.setMark(n.indexOf("LONG.TAG"), '+');
    n.run(n.session, AfterRequest::SameAka);
    EXPECT_EQ(n.fs.read("AREAS.LST"), "*LONG.TAG " + description + "\r\n");
    std::string expected =
        crashmail ? "DESCRIPTION \"" + description + "\"" : "-d \"" + description + "\"";
    EXPECT_NE(n.fs.read(n.config).find(expected), std::string::npos) << n.fs.read(n.config);
    EXPECT_EQ(n.session.table.at(n.indexOf("LONG.TAG")).description, description);
  }
}

// Another instance's request in the same second: the serial of the MSGID goes
// on above the last one of the record, whatever this instance used last.
TEST(Request, MsgidSerialGoesOnAboveTheRecord) {
  Node n;
  n.fs.write("tavimor.req", "request 2026-01-01 00:00:00\r\nmsgid 2:240/5.1 6553f1ff\r\n\r\n");
  RequestResult r = n.run(n.session, AfterRequest::SameAka);
  EXPECT_EQ(r.record.msgid, "2:240/5.1 6553f200");
  EXPECT_EQ(lastRecordedSerial(readRequestRecord(n.fs)), 0x6553f200u);
}

// An AreaFix and a FileScan list whose names differ after the dot only: each
// keeps its own original under its whole name followed by ".old".
TEST(Request, ListsThatWouldShareABackupNameKeepTheirOwn) {
  Node n;
  n.fs.write("UP.AA", "ECHO.ONE Echo\r\n");
  n.fs.write("UP.BB", "FILE.ONE Files\r\n");
  n.session.aka().AREAFIXLIST = "UP.AA";
  n.session.aka().FILESCANLIST = "UP.BB";
  for (bool fileScan : {false, true}) {
    fileScan ? switchToFileScanMode(n.session) : switchToAreaFixMode(n.session);
    n.session.table.setMark(n.session.firstAreaSlot(), '+');
    n.run(n.session, AfterRequest::SameAka);
  }
  EXPECT_EQ(n.fs.read("UP.AA.old"), "ECHO.ONE Echo\r\n");
  EXPECT_EQ(n.fs.read("UP.BB.old"), "FILE.ONE Files\r\n");
  EXPECT_FALSE(n.fs.exists("UPold"));
}

// A FileScan request with a host tosser: husky gets a FileArea, which the
// record names as defined; CrashMail II carries no file areas, so its prefs
// stay as they are (its lock is not even waited for) and the request says so.
TEST(Request, FileScanRequestDefinesFileAreasWhereTheTosserHasThem) {
  for (bool crashmail : {false, true}) {
    SCOPED_TRACE(crashmail ? "crashmail" : "husky");
    HostNode n(crashmail);
    n.fs.write("FILES.LST", "GONE Files gone\r\nNODELIST Nodelists\r\n");
    n.session.aka().FILESCANLIST = "FILES.LST";
    switchToFileScanMode(n.session);
    n.session.table.setMark(n.indexOf("GONE"), '-');
    n.session.table.setMark(n.indexOf("NODELIST"), '+');
    if (crashmail) n.fs.write(n.lock, "");
    const std::string config = n.fs.read(n.config);
    RequestResult r = n.run(n.session, AfterRequest::SameAka);
    EXPECT_NE(n.fs.read(r.record.message).find("-GONE\r+NODELIST\r"), std::string::npos);
    EXPECT_EQ(n.fs.read("FILES.LST"), "GONE Files gone\r\n*NODELIST Nodelists\r\n");
    EXPECT_EQ(r.tosser.untouched, crashmail);
    EXPECT_TRUE(r.tosser.removed.empty()) << "GONE is an echo area";
    if (crashmail) {
      EXPECT_EQ(n.fs.read(n.config), config);
      EXPECT_TRUE(r.record.defined.empty());
      EXPECT_TRUE(n.clock.sleeps.empty());
    } else {
      EXPECT_EQ(
          n.fs.read(n.config),
          config + "FileArea NODELIST /MAIL/nodelist -a 2:240/5.1 -d \"Nodelists\" 2:240/5\n");
      EXPECT_EQ(r.record.defined, std::vector<std::string>{"NODELIST"});
    }
  }
}

// Another instance holds the request lock: after waiting, the request is
// refused with nothing written; when the lock is given up meanwhile, it runs.
TEST(Request, OneRequestAtATimeOnANode) {
  for (bool releasedMeanwhile : {false, true}) {
    SCOPED_TRACE(releasedMeanwhile ? "released" : "held");
    Node n;
    n.fs.write("AREAS.old", "backup\r\n");
    std::unique_ptr<FileLock> other = n.fs.tryLock(kRequestLock);
    ASSERT_TRUE(other);
    if (releasedMeanwhile) n.clock.onSleep = [&] { other.reset(); };
    const std::string waiting = std::string("request ") + kRequestLock + " 5";
    const std::vector<std::string> files = n.fs.files();
    try {
      n.run(n.session, AfterRequest::SameAka);
      EXPECT_TRUE(releasedMeanwhile);
      EXPECT_EQ(n.clock.sleeps.size(), 1u);
      EXPECT_EQ(n.progress.steps, (std::vector<std::string>{waiting, "writing"}));
      EXPECT_EQ(n.fs.listDirectory("NETMAIL").size(), 1u);
    } catch (const RequestRefused& e) {
      EXPECT_FALSE(releasedMeanwhile);
      EXPECT_EQ(e.reason, RequestRefused::Reason::AnotherRequest);
      EXPECT_EQ(n.clock.sleeps.size(), static_cast<std::size_t>(kRequestWaitSeconds));
      EXPECT_EQ(n.fs.files(), files);
      EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\nNEW New\r\n");
      EXPECT_EQ(n.session.table.at(n.indexOf("NEW")).mark, "+");
    }
  }
}

// Whatever way a request ends, the next one gets the lock at once.
TEST(Request, RequestLockIsGivenUpAtEveryEnd) {
  auto lockIsFree = [](FileSystem& fs) { return fs.tryLock(kRequestLock) != nullptr; };
  Node n;
  n.run(n.session, AfterRequest::SameAka);
  EXPECT_TRUE(lockIsFree(n.fs)) << "after a request";
  HostNode busy(true);
  busy.fs.write(busy.lock, "");
  EXPECT_THROW(busy.run(busy.session, AfterRequest::SameAka), RequestRefused);
  EXPECT_TRUE(lockIsFree(busy.fs)) << "after a refusal";
  Node failing;
  FaultyFileSystem faulty(failing.fs);
  Session s(faulty);
  s.settings = failing.session.settings;
  s.table = failing.session.table;
  faulty.failOn(FileStep::Move, "NETMAIL");
  EXPECT_THROW(failing.run(s, AfterRequest::SameAka), RuntimeError);
  EXPECT_TRUE(lockIsFree(failing.fs)) << "after a failed step";
}

// A list written on disk after the table was read from it (by another
// instance or the sysop) is never overwritten: nothing is written at all.
TEST(Request, ListChangedOnDiskSinceItWasReadStopsTheRequest) {
  Node n;
  ASSERT_TRUE(n.session.table.list());
  n.fs.write("AREAS.LST", "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\nLATER Added later\r\n");
  n.fs.write("tavimor.lck", "");  // the request lock's file stays between requests
  const std::vector<std::string> files = n.fs.files();
  try {
    n.run(n.session, AfterRequest::SameAka);
    ADD_FAILURE() << "the request went ahead";
  } catch (const RequestRefused& e) {
    EXPECT_EQ(e.reason, RequestRefused::Reason::ListChanged);
    EXPECT_EQ(e.file, "AREAS.LST");
  }
  EXPECT_EQ(n.fs.files(), files);
  EXPECT_EQ(n.fs.read("AREAS.LST"), "*KEPT Kept\r\nGONE Gone\r\n*NEW New\r\nLATER Added later\r\n");
  EXPECT_EQ(n.fs.read("SQUISH.CFG"), "EchoArea GONE C:\\MAIL\\AR000001 -$\r\n");
  EXPECT_TRUE(n.clock.sleeps.empty());
  // Read again, the same list may be rewritten.
  reloadCurrentAka(n.session);
  n.session.table.setMark(n.indexOf("LATER"), '+');
  EXPECT_EQ(n.run(n.session, AfterRequest::SameAka).record.sent,
            std::vector<std::string>{"+LATER"});
}

// A list and an included fidoconfig file that are symbolic links, kept
// elsewhere by the sysop: the request replaces the files they lead to, and
// the links stay links.
TEST(Request, ALinkedListAndIncludeAreReplacedWhereTheyLead) {
  test::TempDir dir;
  dir.write("shared/areas.lst", "NEW New area\r\nOLD Old area\r\n");
  dir.write("shared/areas.cfg", "EchoArea OLD /msg/old 2:240/5\n");
  dir.write("fido/config", "include areas.cfg\nLink Uplink\nAka 2:240/5\n");
  dir.mkdir("netmail");
  dir.mkdir("msg");
  namespace fsys = std::filesystem;
  fsys::create_symlink(dir.file("shared/areas.lst"), dir.file("areas.lst"));
  fsys::create_symlink("../shared/areas.cfg", dir.file("fido/areas.cfg"));
  PosixFileSystem fs(dir.path());
  Session session(fs);
  session.settings.akaCount = 1;
  session.settings.akas.resize(1);
  session.settings.SYSOPNAME = "SYSOP";
  session.settings.NETMAIL = "netmail";
  session.settings.FIDOCONFIG = "fido/config";
  session.settings.MSGBASE = "msg";
  session.aka().ORIGADDR = "2:240/5.1";
  session.aka().PASSWORD = "PW";
  session.aka().AREAFIXLIST = "areas.lst";
  switchToAreaFixMode(session);
  test::markNamed(session.table, "NEW", "+");
  test::markNamed(session.table, "OLD", "-");
  FakeClock clock;
  RecordingProgress progress;
  runRequest(session, clock, progress, AfterRequest::SameAka);
  EXPECT_TRUE(fsys::is_symlink(dir.file("areas.lst")));
  EXPECT_TRUE(fsys::is_symlink(dir.file("fido/areas.cfg")));
  EXPECT_EQ(dir.read("shared/areas.lst"), "*NEW New area\r\nOLD Old area\r\n");
  EXPECT_EQ(dir.read("shared/areas.cfg"), "");
  EXPECT_NE(dir.read("fido/config").find("EchoArea NEW "), std::string::npos);
  EXPECT_EQ(dir.read("areas.old"), "NEW New area\r\nOLD Old area\r\n") << "the backup by its name";
}

// A request after a killed one: the left-overs in the list's folder, in
// NETMAIL, beside tavimor.cfg and beside the tosser files are gone; the
// sysop's files of other names (those named as working copies once were
// among them) and folders of the same names stay.
TEST(Request, RequestAfterAKilledRunRemovesOnlyTheProgramsOwn) {
  test::SessionFixture f;
  test::MemoryFileSystem& fs = f.fs;
  fs.write("LISTS\\AREAS.LST", "NEW New area\r\n");
  fs.write("TOSSER\\FIDO.CFG", "include areas.cfg\nLink Uplink\nAka 2:240/5\n");
  fs.write("TOSSER\\AREAS.CFG", "EchoArea OLD /MAIL/old 2:240/5\n");
  fs.mkdir("NETMAIL");
  fs.mkdir("MAIL");
  const std::vector<std::string> killed = {
      "LISTS/TAVLST00.$$$",   "LISTS/TAVLST01.$$$", "NETMAIL/TAVMSG00.TMP",
      "NETMAIL/TAVRCV03.$$$", "TAVREQ00.$$$",       "TOSSER/TAVCFG00.$$$",
      "TOSSER/TAVOLD01.$$$",  "LISTS/TAVOLD00.$$$", "TAVJNL00.$$$"};
  const std::vector<std::string> sysops = {
      "LISTS/TAVLST.TXT", "LISTS/notes.new", "NETMAIL/TAVMSG00.MSG", "NETMAIL/2.msg",
      "TOSSER/FIDO.old",  "TAVLST00.$$$",    "TOSSER/FIDO.new",      "TOSSER/AREAS.new",
      "TOSSER/FIDO.$$1",  "TOSSER/CONnew",   "TOSSER/areas.$$$"};
  for (const std::string& name : killed) fs.write(name, "half written");
  for (const std::string& name : sysops) fs.write(name, "keep");
  fs.mkdir("NETMAIL\\TAVMSG01.TMP");
  Settings& s = f.session.settings;
  s.SYSOPNAME = "SYSOP";
  s.NETMAIL = "NETMAIL";
  s.FIDOCONFIG = "TOSSER\\FIDO.CFG";
  s.MSGBASE = "MAIL";
  s.aka(1).ORIGADDR = "2:240/5.1";
  s.aka(1).PASSWORD = "PW";
  s.aka(1).AREAFIXLIST = "LISTS\\AREAS.LST";
  switchToAreaFixMode(f.session);
  f.session.table.setMark(f.indexOf("NEW"), '+');
  FakeClock clock;
  RecordingProgress progress;
  runRequest(f.session, clock, progress, AfterRequest::SameAka);
  for (const std::string& name : killed) EXPECT_FALSE(fs.exists(name)) << name;
  for (const std::string& name : sysops) EXPECT_EQ(fs.read(name), "keep") << name;
  EXPECT_TRUE(fs.exists("NETMAIL\\TAVMSG01.TMP")) << "a folder is no left-over";
  EXPECT_NE(fs.read("TOSSER\\FIDO.CFG").find("EchoArea NEW "), std::string::npos);
}

}  // namespace
}  // namespace tavimor
