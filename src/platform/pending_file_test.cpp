// Pending files: fresh names, committing by rename or move, and removal at
// every failure or early exit.
#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

using Files = std::vector<std::string>;

// Takes pending files through their three ends on a file system in memory: replacing a target,
// moving to a free name, and being dropped uncommitted. Each test finally checks which files are
// left, so a forgotten temporary file fails it just as a damaged target does.
TEST(PendingFile, FreshTakesTheFirstFreeNameAndReplacesTheTarget) {
  test::MemoryFileSystem fs;
  fs.write("DIR/T00.TMP", "someone else's");
  fs.write("DIR/LIST", "old", 0600);
  {
    // T00 is taken, so the second try gets the name: 100 + 1 without its first digit is "01".
    PendingFile file = PendingFile::fresh(fs, "DIR/T", ".TMP");
    EXPECT_EQ(file.name(), "DIR/T01.TMP");
    // The fresh file has default permissions until write opens it again with those of DIR/LIST;
    // that is how 0600 survives the rename.
    file.write("new", "DIR/LIST");
    file.replace("DIR/LIST");
  }
  EXPECT_EQ(fs.read("DIR/LIST"), "new");
  EXPECT_EQ(fs.mode("DIR/LIST"), 0600u);
  EXPECT_EQ(fs.files(), (Files{"DIR/LIST", "DIR/T00.TMP"}));
}

TEST(PendingFile, MoveToNeverReplaces) {
  test::MemoryFileSystem fs;
  fs.write("2.msg", "taken");
  PendingFile file = PendingFile::fresh(fs, "T", ".TMP");
  file.write("message");
  // A refused move leaves the file pending under its own name, so the next call can still move it.
  EXPECT_FALSE(file.moveTo("2.msg"));
  EXPECT_TRUE(file.moveTo("3.msg"));
  EXPECT_EQ(fs.read("2.msg"), "taken");
  EXPECT_EQ(fs.read("3.msg"), "message");
  EXPECT_EQ(fs.files(), (Files{"2.msg", "3.msg"}));
}

TEST(PendingFile, LeftOrFailedFilesAreRemoved) {
  const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close,
                            FileStep::Rename};
  for (bool fresh : {true, false}) {
    for (FileStep step : steps) {
      SCOPED_TRACE(testing::Message() << "fresh " << fresh << ", step " << static_cast<int>(step));
      test::MemoryFileSystem memory;
      memory.write("TARGET", "old");
      FaultyFileSystem fs(memory);
      fs.failAt(step, 1);
      // The pending file lives inside the block, so unwinding has run its destructor before the
      // files are checked.
      EXPECT_THROW(
          {
            PendingFile file =
                fresh ? PendingFile::fresh(fs, "T", ".$$$") : PendingFile::named(fs, "TARGET.new");
            file.write("new", "TARGET");
            file.replace("TARGET");
          },
          RuntimeError);
      EXPECT_EQ(memory.files(), Files{"TARGET"});
      EXPECT_EQ(memory.read("TARGET"), "old");
    }
  }
  // Here nothing fails: the temporary object dies at the end of its statement, written but not
  // committed, and its destructor removes the file.
  test::MemoryFileSystem memory;
  { PendingFile::fresh(memory, "T", ".$$$").write("never committed"); }
  EXPECT_TRUE(memory.files().empty());
}

}  // namespace
}  // namespace tavimor
