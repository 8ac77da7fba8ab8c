// A request or an action on a robot's reply whose files fail, or that is
// stopped, at any step: each file is old or new, never half written; a
// failure before the first file takes its new content changes nothing; after
// the next request nothing of ours is left. For every tosser format, in line
// and on threads, staying on the AKA or moving on to the next, and with the
// tosser holding its lock.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "arealist/modes.h"
#include "platform/runtime_error.h"
#include "replies/reply_actions.h"
#include "replies/waiting_replies.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"
#include "support/message_bytes.h"
#include "support/recording_progress.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

using Files = std::map<std::string, std::string>;

enum class Tosser { Squish, AreaBbs, Husky, CrashMail };

// What the sysop does: a request, or J (N for Receive) on a robot's reply.
enum class Action { Request, TakeList, MarkLinked, Withdraw, Receive };

const char* nameOf(Action a) {
  switch (a) {
    case Action::Request:
      return "request";
    case Action::TakeList:
      return "area list taken over";
    case Action::MarkLinked:
      return "linked areas marked";
    case Action::Withdraw:
      return "refused order withdrawn";
    case Action::Receive:
      return "reply marked received";
  }
  return "?";
}

const char* nameOf(Tosser t) {
  switch (t) {
    case Tosser::Squish:
      return "Squish";
    case Tosser::AreaBbs:
      return "AREA.BBS";
    case Tosser::Husky:
      return "husky";
    case Tosser::CrashMail:
      return "CrashMail II";
  }
  return "?";
}

// The files of a node of two AKAs with the tosser's configuration.
void layOutNode(test::MemoryFileSystem& fs, Settings& s, Tosser tosser) {
  fs.write("LISTS/AREAS.LST", "*KEPT Kept\r\nGONE Gone\r\nNEW New\r\n");
  fs.write("LISTS/OTHER.LST", "OTHER Other\r\n");
  fs.write("MY.LST", "KEPT \r\n");
  fs.write("tavimor.lck", "");
  fs.write("tavimor.req", "request 2026-01-01 00:00:00\r\naka 1 2:240/5.1\r\n\r\n");
  fs.write("NETMAIL/1.msg", "high-water mark");
  fs.mkdir("MAIL");
  s.SYSOPNAME = "SYSOP";
  s.NETMAIL = "NETMAIL";
  s.akaCount = 2;
  s.akas.assign(2, AkaSettings{});
  for (int aka : {1, 2}) {
    s.aka(aka).ORIGADDR = "2:240/5.1";
    s.aka(aka).PASSWORD = "PW";
    s.aka(aka).MYECHOLIST = "MY.LST";
  }
  s.aka(1).AREAFIXLIST = "LISTS\\AREAS.LST";
  s.aka(2).AREAFIXLIST = "LISTS\\OTHER.LST";
  switch (tosser) {
    case Tosser::Squish:
      s.SQUISHPATH = "SQUISH.CFG";
      s.MSGBASE = "C:\\MAIL";
      fs.write("SQUISH.CFG", "EchoArea GONE C:\\MAIL\\AR000001 -$\r\n");
      fs.write("AREASQ.DAT", "1");
      break;
    case Tosser::AreaBbs:
      s.AREABBS = "AREA.BBS";
      s.TYP = "S";
      s.MSGBASE = "C:\\MAIL";
      fs.write("AREA.BBS", "Demo BBS ! Sysop\r\n$C:\\MAIL\\AR000001    GONE    2:240/5\r\n");
      fs.write("AREABBS.DAT", "1");
      break;
    case Tosser::Husky:
      s.FIDOCONFIG = "FIDO/CONFIG";
      s.MSGBASE = "MAIL";
      fs.write("FIDO/CONFIG", "LockFile hpt.lock\nLink Uplink\nAka 2:240/5\ninclude areas\n");
      fs.write("FIDO/areas", "EchoArea GONE /MAIL/gone 2:240/5\n");
      break;
    case Tosser::CrashMail:
      s.CRASHMAILPREFS = "CRASHMAIL.PREFS";
      s.MSGBASE = "MAIL";
      fs.write(
          "CRASHMAIL.PREFS",
          "AKA 2:240/5.1\nNODE 2:240/5 \"\" \"\"\nAREA \"GONE\" 2:240/5.1 JAM \"/MAIL/gone\"\n");
      break;
  }
}

// The uplink's robot's reply to the point, its lines ended by CR.
std::string replyFromUplink(std::initializer_list<std::string> lines) {
  test::MessageFields f;
  f.toUserName = "SYSOP";
  f.origNet = f.destNet = 240;
  f.origNode = f.destNode = 5;
  f.dateTime = "02 Jan 26  10:00:00";
  f.text = "\x01INTL 2:240/5 2:240/5\r\x01TOPT 1\r\x01REPLY: 2:240/5.1 00000005\r";
  return test::replyBytes(f, lines);
}

// The robot's reply in NETMAIL that action answers; for a withdrawal, the
// request it answers in the record: GONE ordered and defined, then refused.
void dropReply(test::MemoryFileSystem& fs, Action action) {
  std::string rule = " " + std::string(28, '-') + "  " + std::string(33, '-') + "  -------";
  switch (action) {
    case Action::Request:
      return;
    case Action::TakeList:
      fs.write("NETMAIL/3.msg",
               replyFromUplink({"Available areas for 2:240/5.1", "", "*S   KEPT ..... \"Kept\"",
                                " S   NEW ..... \"New\"", " S   MORE ..... \"More\""}));
      return;
    case Action::MarkLinked:
      fs.write("NETMAIL/3.msg",
               replyFromUplink({"This is a list of all connected areas at 2:240/5.0:", "",
                                " GONE" + std::string(26, ' ') + "Gone", "1 linked areas."}));
      return;
    case Action::Withdraw:
    case Action::Receive:
      break;
  }
  fs.write("tavimor.req", fs.read("tavimor.req") +
                              "request 2026-01-02 09:00:00\r\naka 1 2:240/5.1\r\nmode AreaFix\r\n"
                              "robot AreaFix\r\nuplink 2:240/5\r\nmessage NETMAIL/2.msg\r\n"
                              "msgid 2:240/5.1 00000005\r\nsent +GONE\r\ndefined GONE\r\n\r\n");
  fs.write("NETMAIL/3.msg", replyFromUplink({" Area" + std::string(48, ' ') + "Status", rule,
                                             " GONE " + std::string(45, '.') + "  not found"}));
}

// The tosser's lock file, "" for a tosser that takes none.
std::string lockFileOf(Tosser tosser) {
  if (tosser == Tosser::Husky) return "hpt.lock";  // husky opens it from the folder it runs in
  if (tosser == Tosser::CrashMail) return "CRASHMAIL.PREFS.busy";
  return "";
}

// True for a name the program gives its pending files.
bool isPending(const std::string& name) {
  for (const char* part :
       {"TAVLST", "TAVMSG", "TAVREQ", "TAVRCV", "TAVCFG", "TAVOLD", "TAVJNL", "$$", "tavimor.jnl"})
    if (name.find(part) != std::string::npos) return true;
  return false;
}

struct Outcome {
  std::string error;  // what a failure said; "" when the request went through
  bool refused = false;
  Files files;
};

// The sysop's action on the node laid out in memory, in a run that starts as
// the program does (a change a stopped run left is finished first): a
// request with GONE cancelled, NEW and %QUERY ordered, or the answer to the
// reply in NETMAIL; faults are set on the file system it runs on once the
// screen shows what the sysop acts on.
Outcome runActionOn(test::MemoryFileSystem& memory, const Settings& settings, Action action,
                    Threads threads, AfterRequest after,
                    const std::function<void(FaultyFileSystem&)>& faults) {
  FaultyFileSystem faulty(memory);
  Session session(faulty);
  session.settings = settings;
  session.threads = threads;
  Outcome o;
  try {
    FakeClock clock;
    RecordingProgress progress;
    finishStoppedChange(session.fs, clock, progress);  // as every run starts
    reloadCurrentAka(session);
    if (action == Action::Request) {
      test::markNamed(session.table, "GONE", "-");
      for (const char* name : {"NEW", "%QUERY"}) test::markNamed(session.table, name, "+");
      faults(faulty);
      runRequest(session, clock, progress, after);
    } else {
      WaitingReply reply = findWaitingReplies(session).at(0);
      ReplyOffer offer = offerOf(session, reply);
      faults(faulty);
      ReplyChoice choice = action == Action::Receive ? ReplyChoice::Receive : ReplyChoice::Act;
      answerReply(session, clock, progress, reply, offer, choice);
    }
  } catch (const RequestRefused&) {
    o.refused = true;
  } catch (const RuntimeError& e) {
    o.error = e.what();
  }
  o.files = memory.contents();
  return o;
}

Outcome runRequestOn(test::MemoryFileSystem& memory, const Settings& settings, Threads threads,
                     AfterRequest after, const std::function<void(FaultyFileSystem&)>& faults) {
  return runActionOn(memory, settings, Action::Request, threads, after, faults);
}

// Every file is as before or as after a request that went through.
void expectWholeFiles(const Files& files, const Files& before, const Files& after) {
  for (const auto& [name, content] : files) {
    bool old = before.count(name) != 0 && before.at(name) == content;
    bool isNew = after.count(name) != 0 && after.at(name) == content;
    if (before.count(name) != 0 || after.count(name) != 0) {
      EXPECT_TRUE(old || isNew) << name << " holds " << content;
    }
  }
}

// A request after the faulty one goes through and leaves nothing pending.
void expectCleanNextRequest(const Files& files, const Settings& settings, Threads threads) {
  test::MemoryFileSystem memory;
  for (const auto& [name, content] : files) memory.write(name, content);
  Outcome next =
      runRequestOn(memory, settings, threads, AfterRequest::SameAka, [](FaultyFileSystem&) {});
  EXPECT_EQ(next.error, "");
  EXPECT_FALSE(next.refused) << "a lock of ours left behind stops nothing";
  for (const auto& [name, content] : next.files) {
    EXPECT_FALSE(isPending(name)) << name;
    EXPECT_FALSE(name.ends_with("hpt.lock") || name.ends_with(".busy")) << "a lock left: " << name;
  }
}

// files without the program's pending files, its journal and the tosser's lock.
Files withoutPending(Files files, Tosser tosser) {
  for (auto it = files.begin(); it != files.end();)
    it = isPending(it->first) ? files.erase(it) : ++it;
  if (!lockFileOf(tosser).empty()) files.erase(lockFileOf(tosser));
  return files;
}

// What the next run makes of the files a stopped change left: it finishes
// the change from its journal (or finds none), before it reads anything.
Files finishedByTheNextRun(const Files& stopped, Tosser tosser) {
  test::MemoryFileSystem memory;
  for (const auto& [name, content] : stopped) memory.write(name, content);
  FakeClock clock;
  RecordingProgress progress;
  finishStoppedChange(memory, clock, progress);
  return withoutPending(memory.contents(), tosser);
}

struct Scenario {
  Action action;
  Tosser tosser;
  Threads threads;
  AfterRequest after;
};

// Every action with every tosser, in line and on threads; a request also
// going on to the next AKA.
std::vector<Scenario> scenarios() {
  std::vector<Scenario> all;
  for (Action action :
       {Action::Request, Action::TakeList, Action::MarkLinked, Action::Withdraw, Action::Receive})
    for (Tosser tosser : {Tosser::Squish, Tosser::AreaBbs, Tosser::Husky, Tosser::CrashMail})
      for (Threads threads : {Threads::None, Threads::Some})
        for (AfterRequest after : {AfterRequest::SameAka, AfterRequest::NextAka})
          if (action == Action::Request || after == AfterRequest::SameAka)
            all.push_back({action, tosser, threads, after});
  return all;
}

std::string traceOf(const Scenario& s) {
  return std::string(nameOf(s.action)) + ", " + nameOf(s.tosser) +
         (s.threads == Threads::Some ? ", threads" : ", in line") +
         (s.after == AfterRequest::NextAka ? ", next AKA" : "");
}

// The node of a scenario, with the reply its action answers.
void layOutScenario(test::MemoryFileSystem& fs, Settings& settings, const Scenario& s) {
  layOutNode(fs, settings, s.tosser);
  dropReply(fs, s.action);
}

Outcome runScenario(test::MemoryFileSystem& memory, const Settings& settings, const Scenario& s,
                    const std::function<void(FaultyFileSystem&)>& faults) {
  return runActionOn(memory, settings, s.action, s.threads, s.after, faults);
}

// The steps a request that goes through takes, each once, by kind and file.
std::set<std::pair<FileStep, std::string>> stepsOf(const Scenario& s, Files& before, Files& after) {
  test::MemoryFileSystem memory;
  Settings settings;
  layOutScenario(memory, settings, s);
  before = memory.contents();
  std::set<std::pair<FileStep, std::string>> steps;
  std::vector<std::string> journal;
  Outcome done = runScenario(memory, settings, s, [&](FaultyFileSystem& fs) {
    fs.beforeStep = [&journal](const std::string& entry) { journal.push_back(entry); };
  });
  EXPECT_EQ(done.error, "") << traceOf(s);
  EXPECT_NE(done.files, before) << traceOf(s);
  after = done.files;
  for (const std::string& entry : journal) {
    std::size_t colon = entry.find(':');
    for (FileStep step :
         {FileStep::Read, FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close,
          FileStep::Rename, FileStep::Move, FileStep::Link, FileStep::Remove}) {
      if (entry.substr(0, colon) == stepName(step)) steps.insert({step, entry.substr(colon + 1)});
    }
  }
  return steps;
}

TEST(ChangeFaults, AFailingStepLeavesWholeFilesAndTheNextRequestCleansUp) {
  for (const Scenario& s : scenarios()) {
    Files before, after;
    std::set<std::pair<FileStep, std::string>> steps = stepsOf(s, before, after);
    ASSERT_GT(steps.size(), s.action == Action::Request ? 20u : 5u) << traceOf(s);
    for (const auto& failing : steps) {
      const FileStep step = failing.first;
      const std::string& name = failing.second;
      SCOPED_TRACE(traceOf(s) + ", failing " + stepName(step) + ":" + name);
      test::MemoryFileSystem memory;
      Settings settings;
      layOutScenario(memory, settings, s);
      Outcome o =
          runScenario(memory, settings, s, [&](FaultyFileSystem& fs) { fs.failOn(step, name); });
      expectWholeFiles(o.files, before, after);
      // A link that fails is answered by a copy: that request goes through;
      // so does one after which the next AKA's list cannot be read (the
      // table stays on the AKA), and one whose journal or tosser's lock cannot
      // be removed once every file has its new content (the next change finds
      // the journal done, and the lock its own).
      bool leftAfterwards =
          name.find("tavimor.jnl") != std::string::npos ||
          (!lockFileOf(s.tosser).empty() && name.find(lockFileOf(s.tosser)) != std::string::npos);
      bool goesThrough = step == FileStep::Link || (step == FileStep::Remove && leftAfterwards) ||
                         (s.after == AfterRequest::NextAka && step == FileStep::Read &&
                          name.find("OTHER.LST") != std::string::npos);
      EXPECT_EQ(o.error.empty(), goesThrough) << o.error;
      // A failure leaves the files all as they were (but a pending file that
      // could not be removed) or, when what failed came after them (reading
      // the new table, removing the tosser's lock), all new.
      if (!o.error.empty()) {
        Files files = withoutPending(o.files, s.tosser);
        EXPECT_TRUE(files == withoutPending(before, s.tosser) ||
                    files == withoutPending(after, s.tosser))
            << o.error;
      }
      expectCleanNextRequest(o.files, settings, s.threads);
    }
  }
}

TEST(ChangeFaults, WhatAChangeStoppedAtAnyStepLeftIsWholeAndCleanedUp) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(traceOf(s));
    test::MemoryFileSystem memory;
    Settings settings;
    layOutScenario(memory, settings, s);
    const Files before = memory.contents();
    std::vector<Files> stops;
    Outcome done = runScenario(memory, settings, s, [&](FaultyFileSystem& fs) {
      fs.beforeStep = [&](const std::string&) { stops.push_back(memory.contents()); };
    });
    ASSERT_EQ(done.error, "");
    for (std::size_t i = 0; i < stops.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "stopped before step " << i + 1);
      expectWholeFiles(stops[i], before, done.files);
      // The next run makes it a whole change, or none.
      Files finished = finishedByTheNextRun(stops[i], s.tosser);
      EXPECT_TRUE(finished == withoutPending(before, s.tosser) ||
                  finished == withoutPending(done.files, s.tosser));
      // The tosser's lock a stopped run left is known as the program's own.
      expectCleanNextRequest(stops[i], settings, s.threads);
    }
  }
}

TEST(ChangeFaults, ATosserHoldingItsLockLeavesEverythingAsItWas) {
  for (const Scenario& s : scenarios()) {
    bool editsTosser = s.action == Action::Request || s.action == Action::Withdraw;
    if (lockFileOf(s.tosser).empty() || !editsTosser) continue;
    SCOPED_TRACE(traceOf(s));
    test::MemoryFileSystem memory;
    Settings settings;
    layOutScenario(memory, settings, s);
    memory.write(lockFileOf(s.tosser), "");
    const Files before = memory.contents();
    Outcome o = runScenario(memory, settings, s, [](FaultyFileSystem&) {});
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.files, before);
  }
}

}  // namespace
}  // namespace tavimor
