// Pending file names: the grammar a commit names its pending files by, and the
// sweep that removes what a stopped commit left and nothing else.
#include "platform/pending_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

TEST(PendingNames, WorkingCopyAndFreshNames) {
  struct Case {
    const char* name;
    const char* target;
    bool workingCopy;
  } cases[] = {
      {"SQUISH.new", "C:\\SQUISH.CFG", true}, {"squish.NEW", "SQUISH.CFG", true},
      {"SQUISH.$$$", "SQUISH.CFG", true},     {"SQUISH.$$12", "SQUISH.CFG", true},
      {"SQUISH.CFG", "SQUISH.CFG", false},    {"SQUISH.$$", "SQUISH.CFG", false},
      {"SQUISH.$$1x", "SQUISH.CFG", false},   {"OTHER.new", "SQUISH.CFG", false},
      {"AREA.$$$", "AREA.new", true},         {"new", "CFG", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isWorkingCopyName(c.name, c.target), c.workingCopy) << c.name << " " << c.target;
  EXPECT_EQ(workingCopyName("C:\\FD\\SQUISH.CFG"), "C:\\FD\\SQUISH.new");
  EXPECT_EQ(workingCopyName("X\\AREA.new"), "X\\AREA.$$$");
  EXPECT_EQ(workingCopyName("X\\A"), "X\\new");
  EXPECT_TRUE(isPendingName("tavlst07.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST7.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST0x.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST001.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST00.TMP", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("XTAVLST00.$$$", "TAVLST", ".$$$"));
}

// Each name to avoid blocks the candidate that resolves to it, letter case
// and ".\\" steps aside; the target itself is never its own working copy.
TEST(PendingNames, AFreeWorkingCopyNameAvoidsEveryTakenName) {
  struct Case {
    const char* target;
    std::vector<std::string> taken;
    const char* name;
  } cases[] = {
      {"SQUISH.CFG", {}, "SQUISH.new"},
      {"SQUISH.CFn", {"SQUISH.CFG", "squish.new"}, "SQUISH.$$$"},
      {"SQUISH.CFn", {"SQUISH.new", ".\\SQUISH.$$$"}, "SQUISH.$$1"},
      {"FD\\AREA.new", {"fd/area.$$$"}, "FD\\AREA.$$1"},
  };
  test::MemoryFileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(freeWorkingCopyName(fs, c.target, c.taken), c.name);
  }
}

// The sweep removes regular files of the places' pending names in their
// folders: never a target, a folder, a name of another grammar, or a file that
// cannot be removed.
TEST(PendingNames, TheSweepRemovesOnlyWhatACommitLeft) {
  auto scene = [](test::MemoryFileSystem& fs) {
    fs.write("FD/SQUISH.CFG", "config");
    fs.write("FD/SQUISH.new", "an include, named as a working copy of SQUISH.CFG");
    fs.write("FD/squish.$$3", "left");
    fs.write("FD/SQUISH.$$12", "left");
    fs.mkdir("FD/SQUISH.$$$");
    fs.write("FD/OTHER.new", "someone's");
    fs.write("LISTS/AREAS.LST", "list");
    fs.write("LISTS/TAVLST07.$$$", "left");
    fs.write("LISTS/TAVLST7.$$$", "someone's");
    fs.write("tavreq00.$$$", "left");
  };
  const std::vector<PendingPlace> places = {
      {"FD\\SQUISH.CFG", PendingNames::workingCopy()},
      {"FD\\SQUISH.new", PendingNames::workingCopy()},
      {"LISTS\\", PendingNames::fresh("TAVLST", ".$$$")},
      {"tavimor.req", PendingNames::fresh("TAVREQ", ".$$$")},
  };
  test::MemoryFileSystem fs;
  scene(fs);
  std::vector<std::string> removed = removeLeftovers(fs, places);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"FD\\SQUISH.$$12", "FD\\squish.$$3",
                                               "LISTS\\TAVLST07.$$$", "tavreq00.$$$"}));
  EXPECT_EQ(fs.files(), (std::vector<std::string>{"FD/OTHER.new", "FD/SQUISH.CFG", "FD/SQUISH.new",
                                                  "LISTS/AREAS.LST", "LISTS/TAVLST7.$$$"}));
  EXPECT_EQ(fs.kindOf("FD/SQUISH.$$$"), FileKind::Directory);

  test::MemoryFileSystem stuck;
  scene(stuck);
  FaultyFileSystem faulty(stuck);
  faulty.failOn(FileStep::Remove, "squish.$$3");
  removed = removeLeftovers(faulty, places);
  EXPECT_EQ(std::count(removed.begin(), removed.end(), "FD\\squish.$$3"), 0);
  EXPECT_EQ(removed.size(), 3u);
  EXPECT_TRUE(stuck.exists("FD/squish.$$3"));
}

}  // namespace
}  // namespace tavimor
