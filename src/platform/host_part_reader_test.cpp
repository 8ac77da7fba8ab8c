// Parts of real files in a temporary folder: what a name is, reads at an
// offset, a FIFO and a folder refused without being opened, and a folder's
// names up to a limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <ctime>

#include "platform/part_reader.h"
#include "platform/posix_file_system.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Gives each test an empty temporary folder, a file system rooted there and a reader over it. The
// members depend on each other in the order declared: the reader refers to fs, which is built from
// the folder's path, so they must not be reordered.
class HostPartReaderTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  PosixFileSystem fs{dir.path()};
  std::unique_ptr<PartReader> parts = hostPartReader(fs);
};

TEST_F(HostPartReaderTest, TellsWhatANameIsInAnyLetterCase) {
  // The length is given because the text holds a NUL, at which a plain literal would end after
  // three bytes; with it the file has 10.
  dir.write("Bases/Linux.jhr", std::string("JAM\0header", 10));
  ASSERT_EQ(::mkfifo(dir.file("Bases/fifo.jdx").c_str(), 0600), 0);
  ::utimbuf times{0, 1'700'000'000};
  // The second field of utimbuf is the modification time, the one the facts report; the access
  // time is set to 0.
  ASSERT_EQ(::utime(dir.file("Bases/Linux.jhr").c_str(), &times), 0);
  // The name differs from the one on disk in letter case and in its separator, and must still find
  // the file.
  FileFacts file = parts->factsOf("BASES\\LINUX.JHR");
  EXPECT_EQ(file.kind, FileKind::Regular);
  EXPECT_EQ(file.size, 10u);
  ASSERT_TRUE(file.modified);
  // The expected date goes through the local time zone too: this moment is 22:13 UTC on 14
  // November 2023, already the 15th further east.
  std::time_t seconds = 1'700'000'000;
  std::tm local{};
  localtime_r(&seconds, &local);
  EXPECT_EQ(file.modified->year, local.tm_year + 1900);
  EXPECT_EQ(file.modified->day, local.tm_mday);
  EXPECT_EQ(parts->factsOf("bases").kind, FileKind::Directory);
  EXPECT_EQ(parts->factsOf("bases/fifo.jdx").kind, FileKind::Other);
  EXPECT_EQ(parts->factsOf("bases/none.jdx").kind, FileKind::Missing);
  // A folder missing on the way counts as a missing file, not as an error.
  EXPECT_EQ(parts->factsOf("nofolder/none.jdx").kind, FileKind::Missing);
}

TEST_F(HostPartReaderTest, ReadsPartsOfARegularFile) {
  dir.write("base.sqd", "0123456789");
  std::unique_ptr<ReadOnlyFile> file = parts->open("BASE.SQD");
  EXPECT_EQ(file->size(), 10u);
  EXPECT_EQ(file->readAt(2, 3), "234");
  EXPECT_EQ(file->readAt(8, 5), "89") << "fewer where the file ends";
  // An offset past the end gives an empty string and does not throw.
  EXPECT_EQ(file->readAt(20, 5), "");
}

// A FIFO opened for reading would wait for a writer: it is never opened.
TEST_F(HostPartReaderTest, RefusesWhatIsNoRegularFile) {
  ASSERT_EQ(::mkfifo(dir.file("fifo.sqd").c_str(), 0600), 0);
  dir.mkdir("folder.sqd");
  // All three fail the same check in open, which wants a regular file: a missing name has another
  // kind as well.
  for (const char* name : {"fifo.sqd", "folder.sqd", "missing.sqd"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(parts->open(name), RuntimeError);
  }
}

TEST_F(HostPartReaderTest, ListsAFolderUpToALimit) {
  for (const char* name : {"1.msg", "2.msg", "3.msg"}) dir.write(std::string("area/") + name, "");
  FolderNames all = parts->listFolder("AREA", 10);
  // A folder's names come in no promised order, so they are sorted before comparing.
  std::sort(all.names.begin(), all.names.end());
  EXPECT_EQ(all.names, (std::vector<std::string>{"1.msg", "2.msg", "3.msg"}));
  EXPECT_FALSE(all.more);
  FolderNames cut = parts->listFolder("area", 2);
  // Which two names come first is not fixed, so only their number is checked.
  EXPECT_EQ(cut.names.size(), 2u);
  EXPECT_TRUE(cut.more);
  // Exactly as many names as the limit: nothing was left out.
  EXPECT_FALSE(parts->listFolder("area", 3).more);
  EXPECT_THROW(parts->listFolder("none", 10), RuntimeError);
}

}  // namespace
}  // namespace tavimor
