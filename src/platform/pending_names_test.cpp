// Pending file names: the grammar a commit names its pending files by, and the
// sweep that removes what a stopped commit left and nothing else.
#include "platform/pending_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

TEST(PendingNames, FreshNamesAreStemTwoDigitsAndExtension) {
  EXPECT_TRUE(isPendingName("tavlst07.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST7.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST0x.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST001.$$$", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("TAVLST00.TMP", "TAVLST", ".$$$"));
  EXPECT_FALSE(isPendingName("XTAVLST00.$$$", "TAVLST", ".$$$"));
  EXPECT_EQ(freshStemBeside("C:\\FD\\SQUISH.CFG", "TAVCFG"), "C:\\FD\\TAVCFG");
  EXPECT_EQ(freshStemBeside("tavimor.req", "TAVREQ"), "TAVREQ");
}

// The sweep removes regular files of the places' pending names in their
// folders: never a target, a folder, a name of another grammar, or a file that
// cannot be removed.
TEST(PendingNames, TheSweepRemovesOnlyWhatACommitLeft) {
  auto scene = [](test::MemoryFileSystem& fs) {
    fs.write("FD/SQUISH.CFG", "config");
    fs.write("FD/TAVCFG03.$$$", "left");
    fs.write("FD/TAVOLD12.$$$", "a copy to put a file back with, left");
    fs.mkdir("FD/TAVCFG04.$$$");
    // The sysop's own files, named as working copies once were.
    fs.write("FD/SQUISH.new", "an include");
    fs.write("FD/areas.new", "someone's");
    fs.write("FD/CONnew", "someone's");
    fs.write("FD/SQUISH.$$$", "someone's");
    fs.write("LISTS/AREAS.LST", "list");
    fs.write("LISTS/TAVLST07.$$$", "left");
    fs.write("LISTS/TAVLST7.$$$", "someone's");
    fs.write("tavreq00.$$$", "left");
    fs.write("TAVJNL02.$$$", "a journal before it took its name, left");
  };
  const std::vector<PendingPlace> places = {
      {"FD\\SQUISH.CFG", PendingNames::fresh("TAVCFG", ".$$$")},
      {"LISTS\\", PendingNames::fresh("TAVLST", ".$$$")},
      {"tavimor.req", PendingNames::fresh("TAVREQ", ".$$$")},
  };
  test::MemoryFileSystem fs;
  scene(fs);
  std::vector<std::string> removed = removeLeftovers(fs, places);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed,
            (std::vector<std::string>{"FD\\TAVCFG03.$$$", "FD\\TAVOLD12.$$$", "LISTS\\TAVLST07.$$$",
                                      "TAVJNL02.$$$", "tavreq00.$$$"}));
  EXPECT_EQ(fs.files(),
            (std::vector<std::string>{"FD/CONnew", "FD/SQUISH.$$$", "FD/SQUISH.CFG", "FD/SQUISH.new",
                                      "FD/areas.new", "LISTS/AREAS.LST", "LISTS/TAVLST7.$$$"}));
  EXPECT_EQ(fs.kindOf("FD/TAVCFG04.$$$"), FileKind::Directory);

  test::MemoryFileSystem stuck;
  scene(stuck);
  FaultyFileSystem faulty(stuck);
  faulty.failOn(FileStep::Remove, "TAVCFG03.$$$");
  removed = removeLeftovers(faulty, places);
  EXPECT_EQ(std::count(removed.begin(), removed.end(), "FD\\TAVCFG03.$$$"), 0);
  EXPECT_EQ(removed.size(), 4u);
  EXPECT_TRUE(stuck.exists("FD/TAVCFG03.$$$"));
}

}  // namespace
}  // namespace tavimor
