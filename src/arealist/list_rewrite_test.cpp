// Rewriting the uplink area list: markers, backup naming, read-back, large
// lists and what a failing file step leaves behind.
#include "arealist/list_rewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "arealist/modes.h"
#include "platform/posix_file_system.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "support/faulty_file_system.h"
#include "support/oracles.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

TEST(BackupName, Rules) {
  struct Case {
    const char* what;
    std::string list, backup;
  } cases[] = {
      {"three-letter extension", "AREAS.LST", "AREAS.old"},
      {"two-letter extension loses its dot", "FSXNET.NA", "FSXNETold"},
      {"no dot", "AREAS", "AREAS.old"},
      {"dot in a directory only", "C:\\FIDO.DIR\\AREAS", "C:\\FIDO.DIR\\ARold"},
      {"never cut to 30", "C:\\FIDO\\UPLINKS\\HUB\\ECHOLIST\\ALLAREAS.LST",
       "C:\\FIDO\\UPLINKS\\HUB\\ECHOLIST\\ALLAREAS.old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(backupName(c.list), c.backup);
  }
}

// Two configured lists that would share a backup name are each backed up
// under their whole name and ".old"; every other list keeps its usual name.
TEST(BackupName, ListsThatWouldShareOneAreBackedUpUnderTheirWholeNames) {
  Settings s;
  s.akas.assign(2, AkaSettings{});
  s.aka(1).AREAFIXLIST = "UP.AA";
  s.aka(1).FILESCANLIST = "UP.BB";
  s.aka(2).AREAFIXLIST = "up.aa";  // the same list as AKA 1's, letter case aside
  s.aka(2).FILESCANLIST = "OTHER.LST";
  EXPECT_EQ(backupName("UP.AA", s), "UP.AA.old");
  EXPECT_EQ(backupName("UP.BB", s), "UP.BB.old");
  EXPECT_EQ(backupName("up.aa", s), "up.aa.old");
  EXPECT_EQ(backupName("OTHER.LST", s), "OTHER.old");
  s.aka(1).FILESCANLIST = "";
  EXPECT_EQ(backupName("UP.AA", s), "UPold") << "alone again";
}

const std::string kOriginal =
    "; Areas of the hub\r\n"
    "ORDERED   To be ordered\r\n"
    "*SUBSCRIBED  \"Already here\"\r\n"
    "*CANCELLED [x] To be cancelled\r\n"
    "PLAIN Nothing\r\n"
    "#HASH Hash status\r\n"
    "~TILDE Tilde status\r\n"
    "EMPTY desc\r\n";

const std::string kRewritten =
    "*ORDERED To be ordered\r\n"
    "*SUBSCRIBED Already here\r\n"
    "CANCELLED To be cancelled\r\n"
    "PLAIN Nothing\r\n"
    "#HASH Hash status\r\n"
    "~TILDE Tilde status\r\n"
    "EMPTY \r\n";

struct Rewrite : test::SessionFixture {
  explicit Rewrite(const std::string& list = "AREAS.LST") {
    fs.write(list, kOriginal);
    session.aka().AREAFIXLIST = list;
    switchToAreaFixMode(session);
  }
  void markAndRewrite() {
    mark(table());
    rewriteUplinkList(session);
  }
  // Entry 13's description padded, as a table must not hand it to the list.
  static void mark(EntryTable& table) {
    table.setMark(7, '+');
    table.setMark(9, '-');
    test::changeEntry(table, 13, [](Entry& e) { e.description = std::string(36, ' '); });
  }
  EntryTable& table() { return session.table; }
};

TEST(RewriteUplinkList, MarkersBackupAndUnchangedTable) {
  Rewrite f;
  f.markAndRewrite();
  EXPECT_EQ(f.fs.read("AREAS.LST"), kRewritten);
  EXPECT_EQ(f.fs.read("AREAS.old"), kOriginal);
  EXPECT_EQ(f.fs.listDirectory(""), (std::vector<std::string>{"AREAS.LST", "AREAS.old"}));
  // The rewrite reads the table and leaves it as it was.
  EXPECT_EQ(f.table().at(7).mark, "+");
  EXPECT_EQ(f.table().at(7).name, "ORDERED");
  EXPECT_EQ(f.table().at(7).description, "To be ordered");
  EXPECT_EQ(f.table().at(13).description, std::string(36, ' '));
  EXPECT_EQ(f.table().at(1).name, "%HELP");

  // Read back: the marks of the markers, "[no description]" for the empty one.
  switchToAreaFixMode(f.session);
  std::vector<std::string> marks;
  for (int i = 7; i <= f.table().entryCount(); ++i) marks.emplace_back(f.table().at(i).mark);
  EXPECT_EQ(marks, (std::vector<std::string>{"*", "*", " ", " ", "#", "~", " "}));
  EXPECT_EQ(f.table().at(8).description, "Already here");
  EXPECT_EQ(f.table().at(13).description, "[no description]");

  // A second rewrite replaces the list and leaves the first backup alone; the
  // placeholder of the empty description is only shown, never written.
  f.table().setMark(8, '-');
  rewriteUplinkList(f.session);
  EXPECT_EQ(f.fs.read("AREAS.old"), kOriginal);
  std::string second = kRewritten;
  second.replace(second.find("*SUBSCRIBED"), 1, "");
  EXPECT_EQ(f.fs.read("AREAS.LST"), second);
  EXPECT_EQ(f.fs.listDirectory("").size(), 2u);
}

// After a confirmed request the same AKA is reloaded (currentAka lowered by
// one, then the AKA switch): ordered areas show '*', a cancelled one loses it
// unless the own list still names it.
TEST(RewriteUplinkList, ReloadAfterRequest) {
  Rewrite f;
  f.fs.write("MY.LST", "PLAIN \r\n");
  f.session.aka().MYECHOLIST = "MY.LST";
  f.table().setMark(7, '+');   // ORDERED
  f.table().setMark(9, '-');   // CANCELLED
  f.table().setMark(10, '-');  // PLAIN, still in the own list
  rewriteUplinkList(f.session);
  f.session.currentAka -= 1;
  switchToNextAka(f.session);
  EXPECT_EQ(f.session.currentAka, 1);
  EXPECT_EQ(f.table().at(7).mark, "*");
  EXPECT_EQ(f.table().at(9).mark, " ");
  EXPECT_EQ(f.table().at(10).mark, "*");
}

TEST(RewriteUplinkList, FileScanModeWritesFromSlotEight) {
  test::SessionFixture f;
  f.fs.write("lists/files", "*ONE a\r\nTWO b\r\n");
  f.session.aka().FILESCANLIST = "LISTS\\FILES";
  switchToFileScanMode(f.session);
  f.session.table.setMark(7, '+');  // %RESUME: a command, never written
  rewriteUplinkList(f.session);
  EXPECT_EQ(f.fs.read("lists/files"), "*ONE a\r\nTWO b\r\n");
  EXPECT_EQ(f.fs.read("lists/FILES.old"), "*ONE a\r\nTWO b\r\n");
}

TEST(RewriteUplinkList, RefusesABackupNameEqualToTheList) {
  Rewrite f("AREAS.OLD");
  try {
    f.markAndRewrite();
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("backup name"), std::string::npos);
  }
  EXPECT_EQ(f.fs.read("AREAS.OLD"), kOriginal);
  EXPECT_EQ(f.fs.listDirectory("").size(), 1u);
}

TEST(RewriteUplinkList, TwentyThousandAreasRoundTrip) {
  std::string list;
  for (int i = 1; i <= 20000; ++i) {
    std::string n = std::to_string(i);
    if (i % 3 == 0) list += '*';
    list.append("AREA.").append(n).append(" Description ").append(n).append("\r\n");
  }
  Rewrite f;
  f.fs.write("AREAS.LST", list);
  switchToAreaFixMode(f.session);
  ASSERT_EQ(f.table().entryCount(), 6 + 20000);
  EXPECT_EQ(f.table().at(6 + 20000).name, "AREA.20000");
  EXPECT_EQ(f.table().at(6 + 3).mark, "*");
  f.table().setMark(6 + 19999, '+');
  std::vector<Entry> before = test::entriesOf(f.table());
  before[6 + 19999 - 1].mark = "*";
  rewriteUplinkList(f.session);
  EXPECT_EQ(f.fs.read("AREAS.old"), list);
  switchToAreaFixMode(f.session);
  ASSERT_EQ(f.table().entryCount(), static_cast<int>(before.size()));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EntryView got = f.table().at(static_cast<int>(i) + 1);
    ASSERT_TRUE(got.mark == before[i].mark && got.name == before[i].name &&
                got.description == before[i].description)
        << "entry " << i + 1;
  }
}

// Makes each file step of the rewrite fail in turn, for a first rewrite and a
// later one. Whatever step fails, the list is complete under its name (old or
// new), a backup holds the old list, and no temporary file is left.
// On a real disk the backup is the old list under a second name where that
// is safe, else a copy; either way it keeps the old content and the list
// gets the new one, and no other name of the old list changes with them. A
// list whose name is a symbolic link is replaced where the link leads, as the
// link's owner expects: the link stays.
TEST(RewriteUplinkList, BackupOnDiskKeepsTheOldListWhateverItsNames) {
  struct Case {
    const char* what;
    const char* otherName;  // nullptr: none; else a name that stays beside the list
    bool symlink;           // the list's name is a symbolic link to otherName
    bool secondName;        // the backup is the old list's file under another name
  } cases[] = {
      {"a list of one name", nullptr, false, true},
      {"a list with a second name", "HUB.LST", false, false},
      {"a symbolic link", "HUB.LST", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string list = dir.file("AREAS.LST");
    if (c.otherName) {
      dir.write(c.otherName, kOriginal);
      int made = c.symlink ? ::symlink(dir.file(c.otherName).c_str(), list.c_str())
                           : ::link(dir.file(c.otherName).c_str(), list.c_str());
      ASSERT_EQ(made, 0);
    } else {
      dir.write("AREAS.LST", kOriginal);
    }
    struct stat old {};
    ASSERT_EQ(::stat(list.c_str(), &old), 0);
    PosixFileSystem fs(dir.path());
    replaceUplinkList(fs, "AREAS.LST", kRewritten);
    EXPECT_EQ(dir.read("AREAS.LST"), kRewritten);
    EXPECT_EQ(dir.read("AREAS.old"), kOriginal);
    if (c.otherName) {
      EXPECT_EQ(dir.read(c.otherName), c.symlink ? kRewritten : kOriginal);
    }
    struct stat linked {};
    ASSERT_EQ(::lstat(list.c_str(), &linked), 0);
    EXPECT_EQ(S_ISLNK(linked.st_mode), c.symlink);
    struct stat backup {};
    ASSERT_EQ(::lstat(dir.file("AREAS.old").c_str(), &backup), 0);
    EXPECT_TRUE(S_ISREG(backup.st_mode));
    EXPECT_EQ(backup.st_ino == old.st_ino, c.secondName);
    EXPECT_EQ(backup.st_nlink, 1u);
    EXPECT_EQ(backup.st_mode, old.st_mode);
    // A second rewrite keeps the first backup.
    replaceUplinkList(fs, "AREAS.LST", kOriginal);
    EXPECT_EQ(dir.read("AREAS.old"), kOriginal);
    EXPECT_EQ(dir.read("AREAS.LST"), kOriginal);
  }
}

TEST(RewriteUplinkList, FailingStepNeverLosesTheList) {
  const FileStep steps[] = {FileStep::Read, FileStep::Create, FileStep::Write,
                            FileStep::Sync, FileStep::Close,  FileStep::Rename,
                            FileStep::Move, FileStep::Link,   FileStep::Remove};
  int failures = 0;
  for (int backup : {0, 1, 2}) {  // made as a second name, made as a copy, there already
    const bool backupThere = backup == 2;
    for (FileStep step : steps) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "backup " << backup << ", step "
                                        << static_cast<int>(step) << ", nth " << nth);
        Rewrite f;
        f.fs.hardLinks = backup == 0;
        if (backupThere) f.fs.write("AREAS.old", "first version\r\n");
        FaultyFileSystem faulty(f.fs);
        Session session(faulty);
        session.settings = f.session.settings;
        session.table = f.table();
        Rewrite::mark(session.table);
        faulty.failAt(step, nth);
        bool failed = false;
        try {
          rewriteUplinkList(session);
        } catch (const RuntimeError&) {
          failed = true;
          ++failures;
        }
        std::string list = f.fs.read("AREAS.LST");
        EXPECT_TRUE(list == kOriginal || (list == kRewritten && !failed));
        if (backupThere) {
          EXPECT_EQ(f.fs.read("AREAS.old"), "first version\r\n");
        } else if (f.fs.exists("AREAS.old")) {
          EXPECT_EQ(f.fs.read("AREAS.old"), kOriginal);
        }
        // Only a copy kept to put the list back with may stay where it could
        // not be removed; the next request's sweep takes it.
        std::size_t copies = 0;
        for (const std::string& name : f.fs.listDirectory(""))
          copies += name.starts_with("TAVOLD") && step == FileStep::Remove && !failed;
        EXPECT_EQ(f.fs.listDirectory("").size() - copies, f.fs.exists("AREAS.old") ? 2u : 1u);
        if (!failed) break;
      }
    }
  }
  EXPECT_GE(failures, 20);  // each step of both rewrites was made to fail once
}

}  // namespace
}  // namespace tavimor
