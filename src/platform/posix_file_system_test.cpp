// The POSIX file system on real files in a temporary folder: DOS names,
// errors, reads, replace steps, large replaced files, FIFOs, and locks that
// other programs see.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

TEST(PosixFileSystem, MapsDosNamesCaseBlind) {
  test::TempDir dir;
  dir.write("netmail/1.msg", "x");
  dir.write("Lists/Areas.Lst", "y");
  PosixFileSystem fs(dir.path());
  EXPECT_EQ(fs.hostPath("NETMAIL\\1.MSG"), dir.file("netmail/1.msg"));
  EXPECT_EQ(fs.hostPath(".\\LISTS\\AREAS.LST"), dir.file("Lists/Areas.Lst"));
  EXPECT_EQ(fs.hostPath("LISTS\\..\\NETMAIL"), dir.file("netmail"));
  EXPECT_EQ(fs.readFile("lists/areas.lst"), "y");
  // A new name keeps the letters the program built.
  EXPECT_EQ(fs.hostPath("NETMAIL\\2.msg"), dir.file("netmail/2.msg"));
  EXPECT_EQ(fs.hostPath("NEW\\X.TXT"), dir.file("NEW/X.TXT"));
  // A drive letter stands for the root.
  EXPECT_EQ(fs.hostPath("C:" + dir.path() + "\\netmail"), dir.file("netmail"));
  EXPECT_EQ(fs.hostPath("C:\\"), "/");
}

// A file larger than any configuration, list or reply (a 2 GB include, say)
// is refused by name before anything of it is read.
TEST(PosixFileSystem, AFileTooLargeToBeOursIsRefusedBeforeItIsRead) {
  test::TempDir dir;
  dir.write("huge.cfg", "");
  ASSERT_EQ(::truncate(dir.file("huge.cfg").c_str(), off_t{600} << 20), 0);  // sparse
  dir.write("fine.cfg", "EchoArea A /msg/a\n");
  PosixFileSystem fs(dir.path());
  for (const std::function<void()>& read :
       {std::function<void()>([&] { fs.readFile("huge.cfg"); }),
        std::function<void()>([&] { fs.holds("huge.cfg", "x"); })}) {
    try {
      read();
      ADD_FAILURE() << "read";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Runtime error 100: cannot read huge.cfg: larger than 512 MiB, more than any "
                "configuration, list or reply holds");
    }
  }
  EXPECT_EQ(fs.readFile("fine.cfg"), "EchoArea A /msg/a\n");
}

TEST(PosixFileSystem, ErrorsCarryDosNumbers) {
  test::TempDir dir;
  PosixFileSystem fs(dir.path());
  try {
    fs.readFile("AREAS.LST");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "Runtime error 2: cannot open AREAS.LST: file not found");
  }
  try {
    fs.readFile("NODIR\\AREAS.LST");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), 3);
    // Named as the system writes it, whatever separator the configuration used.
    EXPECT_STREQ(e.what(), "Runtime error 3: cannot open NODIR/AREAS.LST: path not found");
  }
  dir.write("x", "");
  EXPECT_TRUE(fs.createExclusive("y") != nullptr);
  EXPECT_TRUE(fs.createExclusive("X") == nullptr);  // exists under another case
  EXPECT_FALSE(fs.moveNoReplace("y", "x"));
  EXPECT_TRUE(fs.moveNoReplace("y", "z"));
  EXPECT_FALSE(dir.exists("y"));
}

// What the host reports is said as it is: a read-only file system is no
// missing right, a quota no full disk.
TEST(PosixFileSystem, ErrorsSayWhatTheHostSaid) {
  struct Case {
    int err;
    int code;
    const char* said;
  } cases[] = {
      {EROFS, 5, "read-only file system"},
      {EACCES, 5, "access denied"},
      {ENOSPC, 101, "disk full"},
      {EDQUOT, 101, "disk quota exceeded"},
  };
  for (const Case& c : cases) {
    RuntimeError e = errnoError(c.err, "cannot create", "NETMAIL/2.msg", true);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(std::string(e.what()), "Runtime error " + std::to_string(c.code) +
                                         ": cannot create NETMAIL/2.msg: " + c.said);
  }
}

TEST(PosixFileSystem, HoldsComparesTheWholeContent) {
  test::TempDir dir;
  // Longer than one piece of reading, so that pieces meet inside it.
  std::string big(200000, 'a');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>('b' + i % 20);
  dir.write("AREAS.LST", big);
  dir.write("EMPTY.LST", "");
  PosixFileSystem fs(dir.path());
  std::string changedLate = big, changedAtPiece = big;
  changedLate[big.size() - 1] = 'z';
  changedAtPiece[65536] = 'z';
  EXPECT_TRUE(fs.holds("areas.lst", big));
  EXPECT_FALSE(fs.holds("areas.lst", changedLate));
  EXPECT_FALSE(fs.holds("areas.lst", changedAtPiece));
  EXPECT_FALSE(fs.holds("areas.lst", big.substr(0, big.size() - 1)));
  EXPECT_FALSE(fs.holds("areas.lst", big + "a"));
  EXPECT_FALSE(fs.holds("areas.lst", ""));
  EXPECT_TRUE(fs.holds("empty.lst", ""));
  EXPECT_FALSE(fs.holds("empty.lst", "a"));
  try {
    fs.holds("NONE.LST", "");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Runtime error 2: cannot open NONE.LST: file not found");
  }
}

TEST(PosixFileSystem, CreateKeepsPermissionsOfTheReplacedFile) {
  test::TempDir dir;
  dir.write("cfg", "old");
  ::chmod(dir.file("cfg").c_str(), 0600);
  PosixFileSystem fs(dir.path());
  auto out = fs.create("cfg.tmp", "cfg");
  out->write("new");
  out->close();
  struct stat st;
  ASSERT_EQ(::stat(dir.file("cfg.tmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The descriptors of this process open on files below folder (other parts of
// the test program may open and close their own meanwhile).
int openDescriptors(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(folder + "/", 0) == 0) ++count;
  }
  return count;
}

// A large replaced file is given back to the disk after the rename returns
// (while held, not before it is released): the rename still replaces it at
// once, and no handle of it outlives the file system, also when a rename
// fails.
TEST(PosixFileSystem, RenameOverALargeFileReplacesItAndKeepsNoHandle) {
  test::TempDir dir;
  dir.write("BIG.CFG", std::string(3 << 20, 'x'));
  dir.write("BIG.NEW", "new");
  dir.write("OTHER.CFG", std::string(3 << 20, 'y'));
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  int before = openDescriptors(folder);
  {
    PosixFileSystem fs(dir.path());
    {
      std::unique_ptr<ReplacedFilesHold> held = fs.holdReplaced();
      fs.rename("big.new", "big.cfg");
      EXPECT_EQ(dir.read("BIG.CFG"), "new");
      EXPECT_FALSE(std::filesystem::exists(dir.file("BIG.NEW")));
      EXPECT_EQ(openDescriptors(folder), before + 1);  // the old file's room, still held
    }
    EXPECT_THROW(fs.rename("none.new", "other.cfg"), RuntimeError);
    EXPECT_EQ(dir.read("OTHER.CFG").size(), 3u << 20);
  }
  EXPECT_EQ(openDescriptors(folder), before);
}

// A FIFO named where a file belongs answers at once: never found as a file,
// never read or written, whether or not a writer or reader is there.
TEST(PosixFileSystem, FifoIsNeverWaitedFor) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  PosixFileSystem fs(dir.path());
  EXPECT_EQ(fs.kindOf("FIFO"), FileKind::Other);
  EXPECT_EQ(fs.kindOf("missing"), FileKind::Missing);
  EXPECT_EQ(fs.kindOf("."), FileKind::Directory);
  EXPECT_FALSE(fs.canOpen("fifo"));
  EXPECT_FALSE(fileExists(fs, "fifo"));
  for (const std::function<void()>& step : std::vector<std::function<void()>>{
           [&] { fs.readFile("fifo"); }, [&] { fs.create("fifo"); }, [&] { fs.tryLock("fifo"); }}) {
    try {
      step();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), kAccessDenied);
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos);
    }
  }
  EXPECT_EQ(fs.kindOf("/dev/null"), FileKind::Other);
  EXPECT_THROW(fs.readFile("/dev/null"), RuntimeError);
}

// The lock is the kernel's: a second holder (another open of the file, as in
// another process) is refused until the first gives it up.
TEST(PosixFileSystem, LockIsExclusiveUntilGivenUp) {
  test::TempDir dir;
  PosixFileSystem first(dir.path()), second(dir.path());
  std::unique_ptr<FileLock> lock = first.tryLock("tavimor.lck");
  ASSERT_TRUE(lock);
  EXPECT_TRUE(dir.exists("tavimor.lck"));
  EXPECT_EQ(second.tryLock("TAVIMOR.LCK"), nullptr);
  lock.reset();
  EXPECT_NE(second.tryLock("tavimor.lck"), nullptr);
  EXPECT_EQ(dir.read("tavimor.lck"), "");
}

// The first-byte lock is the record lock a tosser's base library takes with
// fcntl or lockf in another process: while one holds it, it is refused; a
// file changed in place meanwhile keeps the lock.
TEST(PosixFileSystem, FirstByteLockMeetsOtherProgramsRecordLocks) {
  test::TempDir dir;
  dir.write("netmail.jhr", "JAM");
  PosixFileSystem fs(dir.path());
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(dir.file("netmail.jhr").c_str(), O_RDWR);
    char c = ::lockf(fd, F_TLOCK, 1) == 0 ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(fs.tryLockFirstByte("NETMAIL.JHR"), nullptr);
  c = 'x';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::unique_ptr<FileLock> lock = fs.tryLockFirstByte("netmail.jhr");
  ASSERT_NE(lock, nullptr);
  std::unique_ptr<UpdateFile> file = fs.openForUpdate("netmail.jhr");
  file->writeAt(3, "!");
  file->sync();
  file.reset();
  EXPECT_EQ(PosixFileSystem(dir.path()).tryLockFirstByte("netmail.jhr"), nullptr);
  EXPECT_EQ(dir.read("netmail.jhr"), "JAM!");
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
}  // namespace tavimor
