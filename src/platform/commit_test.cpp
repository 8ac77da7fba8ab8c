// The committer: what a commit leaves on disk, one thread or several, and what
// a failure or a stop at any step leaves.
#include "platform/commit.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/commit_steps.h"
#include "platform/runtime_error.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

using Files = std::map<std::string, std::string>;

const Threads kBoth[] = {Threads::None, Threads::Some};

const char* nameOf(Threads threads) { return threads == Threads::None ? "in line" : "threads"; }

// Every file of fs with its content.
Files contents(const test::MemoryFileSystem& fs) { return fs.contents(); }

// A node's worth of files before the commit, and the changes of a request:
// the list (backup kept once), the message (next free number), two tosser
// files, and the record.
struct Scene {
  Scene() {
    fs.write("LISTS/AREAS.LST", "old list\r\n", 0600);
    fs.write("NETMAIL/2.msg", "someone's message");
    fs.write("NETMAIL/TAVMSG00.TMP", "someone's pending file");
    fs.write("SQUISH.CFG", "old config\r\n");
    fs.write("SQUISH.CFn", "old include\r\n");
    fs.write("tavimor.req", "old record\r\n");
  }
  std::vector<FileChange> changes() const {
    return {
        replaceKeepingBackup("LISTS\\AREAS.LST", PiecedText(std::string("new list\r\n")),
                             PendingNames::fresh("TAVLST", ".$$$"), "LISTS\\AREAS.old",
                             std::make_shared<const std::string>("old list\r\n")),
        moveToFreeNumber({"NETMAIL\\", 2, ".msg"}, PiecedText(std::string("message")),
                         PendingNames::fresh("TAVMSG", ".TMP")),
        replaceFile("SQUISH.CFG", PiecedText(std::string("new config\r\n")),
                    PendingNames::fresh("TAVCFG", ".$$$")),
        replaceFile("SQUISH.CFn", PiecedText(std::string("new include\r\n")),
                    PendingNames::fresh("TAVCFG", ".$$$")),
        replaceFile(".\\tavimor.req", PiecedText(std::string("new record\r\n")),
                    PendingNames::fresh("TAVREQ", ".$$$")),
    };
  }
  std::vector<PendingPlace> places() const {
    return {{"LISTS\\AREAS.LST", PendingNames::fresh("TAVLST", ".$$$")},
            {"NETMAIL\\", PendingNames::fresh("TAVMSG", ".TMP")},
            {"SQUISH.CFG", PendingNames::fresh("TAVCFG", ".$$$")},
            {"SQUISH.CFn", PendingNames::fresh("TAVCFG", ".$$$")},
            {".\\tavimor.req", PendingNames::fresh("TAVREQ", ".$$$")}};
  }

  test::MemoryFileSystem fs;
};

const Files kAfter = {
    {"LISTS/AREAS.LST", "new list\r\n"},
    {"LISTS/AREAS.old", "old list\r\n"},
    {"NETMAIL/2.msg", "someone's message"},
    {"NETMAIL/3.msg", "message"},
    {"NETMAIL/TAVMSG00.TMP", "someone's pending file"},
    {"SQUISH.CFG", "new config\r\n"},
    {"SQUISH.CFn", "new include\r\n"},
    {"tavimor.req", "new record\r\n"},
};

TEST(Commit, EveryChangeTakesItsNameAndNothingElseIsLeft) {
  for (Threads threads : kBoth) {
    for (bool hardLinks : {true, false}) {
      SCOPED_TRACE(testing::Message() << nameOf(threads) << ", hard links " << hardLinks);
      Scene s;
      s.fs.hardLinks = hardLinks;
      std::vector<std::string> names = commitChanges(s.fs, s.changes(), threads);
      EXPECT_EQ(names, (std::vector<std::string>{"LISTS\\AREAS.LST", "NETMAIL\\3.msg", "SQUISH.CFG",
                                                 "SQUISH.CFn", ".\\tavimor.req"}));
      EXPECT_EQ(contents(s.fs), kAfter);
      EXPECT_EQ(s.fs.mode("LISTS/AREAS.LST"), 0600u) << "the list keeps its permissions";
      EXPECT_EQ(s.fs.mode("LISTS/AREAS.old"), 0600u);
      // The backup is made once: the next commit leaves it.
      commitChanges(s.fs, s.changes(), threads);
      EXPECT_EQ(s.fs.read("LISTS/AREAS.old"), "old list\r\n");
    }
  }
}

// Each file a commit gives a name is old or new, never half written.
void expectWholeFiles(const Files& files) {
  const Files before = contents(Scene().fs);
  for (const auto& [name, content] : files) {
    bool old = before.count(name) != 0 && before.at(name) == content;
    bool isNew = kAfter.count(name) != 0 && kAfter.at(name) == content;
    if (before.count(name) != 0 || kAfter.count(name) != 0) {
      EXPECT_TRUE(old || isNew) << name << " holds " << content;
    }
  }
}

// Any step of the commit fails: every file is as it was (what took its new
// content is put back), and no pending file is left.
TEST(Commit, AFailingStepLeavesWholeFilesAndNoPendingOnes) {
  for (Threads threads : kBoth) {
    for (bool hardLinks : {true, false}) {
      Scene probe;
      probe.fs.hardLinks = hardLinks;
      FaultyFileSystem journaled(probe.fs);
      commitChanges(journaled, probe.changes(), threads);
      for (const std::string& entry : journaled.journal()) {
        std::size_t colon = entry.find(':');
        std::string kind = entry.substr(0, colon), name = entry.substr(colon + 1);
        if (kind == "read") continue;
        SCOPED_TRACE(testing::Message()
                     << nameOf(threads) << ", hard links " << hardLinks << ", failing " << entry);
        FileStep step = FileStep::Read;
        for (FileStep s : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close,
                           FileStep::Rename, FileStep::Move, FileStep::Link, FileStep::Remove}) {
          if (kind == stepName(s)) step = s;
        }
        Scene s;
        s.fs.hardLinks = hardLinks;
        const Files before = contents(s.fs);
        FaultyFileSystem faulty(s.fs);
        faulty.failOn(step, name);
        bool failed = false;
        try {
          commitChanges(faulty, s.changes(), threads);
        } catch (const RuntimeError& e) {
          failed = true;
          std::string what = e.what();
          bool renamed = what.find("new content already in") != std::string::npos;
          if (renamed) {
            EXPECT_NE(what.find("LISTS\\AREAS.LST"), std::string::npos) << what;
          } else if (step != FileStep::Remove) {  // a file that cannot be removed stays
            EXPECT_EQ(contents(s.fs), before) << what;
          }
        }
        // A failed link is answered with a copy, a failed removal of a pending
        // file is not reported: those commits go through.
        EXPECT_TRUE(failed || step == FileStep::Link || step == FileStep::Remove) << entry;
        expectWholeFiles(contents(s.fs));
        if (step == FileStep::Remove) continue;  // the file that cannot be removed stays
        for (const auto& [file, content] : contents(s.fs)) {
          EXPECT_EQ(file.find("TAVLST"), std::string::npos) << file;
          EXPECT_EQ(file.find("TAVCFG"), std::string::npos) << file;
          EXPECT_EQ(file.find("TAVOLD"), std::string::npos) << file;
          EXPECT_EQ(file.find("$$"), std::string::npos) << file;
        }
      }
    }
  }
}

// The program is stopped before any step: the files are whole, and what the
// commit left pending is removed by the leftover sweep, which leaves
// everything else.
TEST(Commit, WhatAStoppedCommitLeftIsSweptAway) {
  for (Threads threads : kBoth) {
    SCOPED_TRACE(nameOf(threads));
    Scene s;
    FaultyFileSystem journaled(s.fs);
    std::vector<Files> stops;
    journaled.beforeStep = [&](const std::string&) { stops.push_back(contents(s.fs)); };
    commitChanges(journaled, s.changes(), threads);
    ASSERT_FALSE(stops.empty());
    for (const Files& stop : stops) {
      expectWholeFiles(stop);
      test::MemoryFileSystem after;
      for (const auto& [name, content] : stop) after.write(name, content);
      removeLeftovers(after, Scene().places());
      for (const auto& [name, content] : contents(after)) {
        bool ours = kAfter.count(name) != 0 || Scene().fs.exists(name);
        EXPECT_TRUE(ours) << name << " left behind";
      }
    }
  }
}

TEST(Commit, ABackupNameTakenByWhatCannotBeReadStopsTheCommitFirst) {
  Scene s;
  s.fs.mkdir("LISTS/AREAS.old");
  const Files before = contents(s.fs);
  try {
    commitChanges(s.fs, s.changes(), Threads::Some);
    ADD_FAILURE() << "committed";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot create backup LISTS/AREAS.old"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(contents(s.fs), before);
}

// A change in place: hidden writes append data, reveal writes refer to it.
// Whichever write, sync or rename fails, the files are as before: what was
// written in place is put back.
TEST(Commit, AChangeInPlaceIsMadeWholeOrNotAtAll) {
  auto scene = [](test::MemoryFileSystem& fs) {
    fs.write("BASE.DAT", "HDR0|old|");
    fs.write("BASE.IDX", "5;");
    fs.write("LIST", "old list");
  };
  std::vector<FileChange> changes = {
      writeInPlace("BASE#2", {{"BASE.DAT", 9, "new|"}},
                   {{"BASE.IDX", 2, "9;"}, {"BASE.DAT", 3, "1"}}),
      replaceFile("LIST", PiecedText(std::string("new list")),
                  PendingNames::fresh("TAVCFG", ".$$$")),
  };
  const Files after = {{"BASE.DAT", "HDR1|old|new|"}, {"BASE.IDX", "5;9;"}, {"LIST", "new list"}};
  for (Threads threads : kBoth) {
    test::MemoryFileSystem probe;
    scene(probe);
    FaultyFileSystem journaled(probe);
    EXPECT_EQ(commitChanges(journaled, changes, threads),
              (std::vector<std::string>{"BASE#2", "LIST"}));
    EXPECT_EQ(contents(probe), after);
    for (const std::string& entry : journaled.journal()) {
      std::size_t colon = entry.find(':');
      std::string kind = entry.substr(0, colon), name = entry.substr(colon + 1);
      FileStep step = kind == "write" ? FileStep::Write : FileStep::Sync;
      if (kind == "rename") step = FileStep::Rename;
      if (kind != "write" && kind != "sync" && kind != "rename") continue;
      SCOPED_TRACE(testing::Message() << nameOf(threads) << ", failing " << entry);
      test::MemoryFileSystem fs;
      scene(fs);
      const Files before = contents(fs);
      FaultyFileSystem faulty(fs);
      faulty.failOn(step, name);
      try {
        commitChanges(faulty, changes, threads);
        ADD_FAILURE() << "no failure";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(contents(fs), before) << e.what();
      }
    }
  }
}

// A journaled commit that names its message in its record: the message goes
// to the next free number, and the record says which.
std::vector<FileChange> journaledChanges() {
  std::vector<FileChange> changes = Scene().changes();
  changes.back() = replaceFile(".\\tavimor.req", PiecedText(std::string("sent NETMAIL\\2.msg\r\n")),
                               PendingNames::fresh("TAVREQ", ".$$$"));
  changes.back().names = NameReference{1, "NETMAIL\\2.msg"};
  return changes;
}

Files journaledAfter() {
  Files after = kAfter;
  after["tavimor.req"] = "sent NETMAIL\\3.msg\r\n";
  return after;
}

FirstByteLocker noBaseLock() {
  return [](const std::string& file) -> std::unique_ptr<FileLock> {
    throw std::logic_error("no base here: " + file);
  };
}

// The files without the committer's pending files and journal.
Files withoutPending(Files files) {
  for (auto it = files.begin(); it != files.end();) {
    bool pending = it->first.find("TAV") != std::string::npos || it->first == "tavimor.jnl";
    it = pending && it->first != "NETMAIL/TAVMSG00.TMP" ? files.erase(it) : ++it;
  }
  return files;
}

// The program is stopped (killed, a power cut) before any step of a
// journaled commit; the next run finishes it: every file is as before, or
// every file new, the record naming the message where it went.
TEST(CommitJournal, AStoppedCommitIsFinishedWhole) {
  for (Threads threads : kBoth) {
    SCOPED_TRACE(nameOf(threads));
    Scene s;
    const Files before = contents(s.fs);
    FaultyFileSystem journaled(s.fs);
    std::vector<Files> stops;
    journaled.beforeStep = [&](const std::string&) { stops.push_back(contents(s.fs)); };
    commitChanges(journaled, journaledChanges(), threads, {"tavimor.jnl", "request 1"});
    EXPECT_EQ(withoutPending(contents(s.fs)), journaledAfter());
    EXPECT_FALSE(s.fs.exists("tavimor.jnl"));
    int finished = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "stopped before step " << i + 1);
      test::MemoryFileSystem next;
      for (const auto& [name, content] : stops[i]) next.write(name, content);
      FinishedCommit done = finishStoppedCommit(next, "tavimor.jnl", noBaseLock());
      Files now = withoutPending(contents(next));
      EXPECT_TRUE(now == before || now == journaledAfter());
      EXPECT_FALSE(next.exists("tavimor.jnl"));
      if (!done.found) continue;
      ++finished;
      EXPECT_FALSE(done.undone);
      EXPECT_EQ(done.note, "request 1");
      EXPECT_EQ(now, journaledAfter());
      // What the stopped run had begun beside the journal's files goes with the sweep.
      removeLeftovers(next, Scene().places());
      for (const auto& [name, content] : contents(next))
        EXPECT_TRUE(name.find("TAV") == std::string::npos || name == "NETMAIL/TAVMSG00.TMP")
            << name;
    }
    EXPECT_GT(finished, 5) << "stops in the second phase";
  }
}

// A step that cannot be done when the commit is finished (a file made
// immutable meanwhile): what was done is put back, and nothing has changed.
TEST(CommitJournal, AStepThatCannotBeFinishedPutsEverythingBack) {
  Scene s;
  const Files before = contents(s.fs);
  FaultyFileSystem journaled(s.fs);
  std::optional<Files> stop;
  journaled.beforeStep = [&](const std::string& entry) {
    if (!stop && entry.find("->SQUISH.CFn") != std::string::npos) stop = contents(s.fs);
  };
  commitChanges(journaled, journaledChanges(), Threads::None, {"tavimor.jnl", ""});
  ASSERT_TRUE(stop.has_value());
  test::MemoryFileSystem next;
  for (const auto& [name, content] : *stop) next.write(name, content);
  ASSERT_NE(next.read("LISTS/AREAS.LST"), before.at("LISTS/AREAS.LST")) << "stopped halfway";
  FaultyFileSystem faulty(next);
  faulty.failOn(FileStep::Rename, "->SQUISH.CFn");
  FinishedCommit done = finishStoppedCommit(faulty, "tavimor.jnl", noBaseLock());
  EXPECT_TRUE(done.found);
  EXPECT_TRUE(done.undone);
  EXPECT_NE(done.problem.find("SQUISH.CFn"), std::string::npos) << done.problem;
  EXPECT_EQ(withoutPending(contents(next)), before);
  EXPECT_FALSE(next.exists("tavimor.jnl"));
}

// The journal reads back as written, whatever its names hold; a file that is
// no journal of the program is named, never acted on.
TEST(CommitJournal, TheJournalReadsBackAndAStrangeOneIsNamed) {
  commit::Step step;
  step.kind = ChangeKind::WriteInPlace;
  step.name = "NET MAIL\\base#7";
  step.writes = {{"a\tb", 3, std::string("\0\xff\n", 3)}};
  step.before = {{"a\tb", 3, "xy"}};
  step.sizes = {{"a\tb", 12}};
  step.lockFile = "base.jhr";
  commit::Step move;
  move.kind = ChangeKind::MoveToFreeNumber;
  move.pending = "N/TAVMSG00.TMP";
  move.numbered = {"N/", 7, ".msg"};
  move.size = 99;
  move.hash = 0xfedcba9876543210u;
  move.names = NameReference{0, "back\\slash\r\n"};
  commit::Journal journal{"request 2:240/5.1 0000002a", {step, move}, true};
  commit::Journal read = commit::parseJournal(commit::formatJournal(journal), "J");
  EXPECT_EQ(read.note, journal.note);
  EXPECT_TRUE(read.undoing);
  ASSERT_EQ(read.steps.size(), 2u);
  EXPECT_EQ(read.steps[0].name, step.name);
  EXPECT_EQ(read.steps[0].writes, step.writes);
  EXPECT_EQ(read.steps[0].before, step.before);
  EXPECT_EQ(read.steps[0].sizes, step.sizes);
  EXPECT_EQ(read.steps[0].lockFile, "base.jhr");
  EXPECT_EQ(read.steps[1].numbered, move.numbered);
  EXPECT_EQ(read.steps[1].hash, move.hash);
  EXPECT_EQ(read.steps[1].names, move.names);
  std::string text = commit::formatJournal(journal);
  for (const std::string& strange :
       {std::string("notes of the sysop\n"), text.substr(0, text.size() / 2),
        text.substr(0, text.find("end\n"))}) {
    test::MemoryFileSystem fs;
    fs.write("tavimor.jnl", strange);
    try {
      finishStoppedCommit(fs, "tavimor.jnl", noBaseLock());
      ADD_FAILURE() << "finished " << strange;
    } catch (const RuntimeError& e) {
      EXPECT_NE(std::string(e.what()).find("tavimor.jnl"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs.read("tavimor.jnl"), strange);
  }
}

}  // namespace
}  // namespace tavimor
