// Tests of the platform layer: text lines, path mapping, errors, probes, console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/console.h"
#include "platform/posix_file_system.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

TEST(TextLines, LineEndsCtrlZAndLimit) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr alone", "a\rb\r", {"a", "b"}},
      {"lf alone", "a\nb", {"a", "b"}},
      {"mixed", "a\r\n\nb\rc", {"a", "", "b", "c"}},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
      {"ctrl z ends", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"empty", "", {}},
      {"only line end", "\r\n", {""}},
      {"long line cut", std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(splitLines(c.content), c.lines);
  }
  EXPECT_EQ(splitLines(std::string(300, 'x'), 1000)[0].size(), 300u);
  EXPECT_TRUE(usesBareLineFeeds("a\nb\n"));
  EXPECT_FALSE(usesBareLineFeeds("a\r\nb\n"));
  EXPECT_FALSE(usesBareLineFeeds("a"));
}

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
      ReplacedFilesHeld held(fs);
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

TEST(Probes, FileAndDirectory) {
  test::TempDir dir;
  dir.write("file.txt", "x");
  dir.mkdir("sub");
  PosixFileSystem fs(dir.path());
  EXPECT_TRUE(fileExists(fs, "FILE.TXT"));
  EXPECT_FALSE(fileExists(fs, ""));
  EXPECT_FALSE(fileExists(fs, "sub"));  // a directory cannot be opened as a file
  EXPECT_TRUE(dirExists(fs, "sub"));
  EXPECT_TRUE(dirExists(fs, "file.txt"));  // an ordinary file is found too
  EXPECT_TRUE(dirExists(fs, "*.TXT"));     // wildcards
  EXPECT_FALSE(dirExists(fs, ""));
  EXPECT_FALSE(dirExists(fs, "missing"));
  // Only the first 67 characters are probed.
  std::string longName = dir.path() + "/" + std::string(67 - dir.path().size() - 1, 'd');
  ASSERT_EQ(longName.size(), 67u);
  dir.mkdir(longName.substr(dir.path().size() + 1));
  EXPECT_TRUE(dirExists(fs, longName + "XYZ"));
}

TEST(FaultyFileSystem, FailsTheChosenStep) {
  test::TempDir dir;
  PosixFileSystem real(dir.path());
  FaultyFileSystem fs(real);
  fs.failAt(FileStep::Write, 2);
  auto out = fs.create("a");
  out->write("1");
  EXPECT_THROW(out->write("2"), RuntimeError);
  EXPECT_EQ(fs.count(FileStep::Write), 2);
}

TEST(Console, WindowWrapScrollAndColours) {
  Console c;
  c.window(2, 4, 5, 5);  // 4 columns, 2 rows
  c.textColor(kYellow);
  c.textBackground(kBlue);
  c.clearWindow();
  EXPECT_EQ(c.cell(2, 4), (Cell{' ', 14, 1}));
  EXPECT_EQ(c.cell(1, 4), Cell{});
  c.write("abcdef");  // wraps after 4
  EXPECT_EQ(c.text(2, 5, 4), "abcd");
  EXPECT_EQ(c.text(2, 5, 5), "ef  ");
  c.write("gh");  // fills the last cell: the window scrolls up
  EXPECT_EQ(c.text(2, 5, 4), "efgh");
  EXPECT_EQ(c.text(2, 5, 5), "    ");
  EXPECT_EQ(c.text(1, 6, 3), "      ");  // nothing outside the window moved
  c.gotoXY(3, 2);
  c.textColor(kLightRed);
  c.write("\x01");  // control bytes are glyphs, not commands
  EXPECT_EQ(c.cell(4, 5), (Cell{U'\u263A', 12, 1}));
  c.textBackground(9);  // backgrounds are 0..7
  EXPECT_EQ(c.cursorX(), 4);
}

TEST(Console, FillingTheLastCellScrollsTheScreen) {
  Console c;
  c.textColor(kLightBlue);
  c.textBackground(kLightGrey);
  for (int i = 0; i < 80 * 25; ++i) c.writeChar(176);
  EXPECT_EQ(c.row(24), std::string(80, '\xb0'));
  EXPECT_EQ(c.row(25), std::string(80, ' '));
  EXPECT_EQ(c.cell(80, 25), (Cell{' ', 9, 7}));
}

TEST(ScriptedKeyboard, ExtendedKeysAndTypeAhead) {
  ScriptedKeyboard kb;
  kb.type("<down>a");
  EXPECT_EQ(readKeyCode(kb), kKeyDown);
  EXPECT_EQ(readKeyCode(kb), 'a');
  kb.typeAhead("xy");
  EXPECT_EQ(readKeyCode(kb), 'y');  // of two waiting keys only the second is seen
  EXPECT_THROW(readKeyCode(kb), KeyboardDry);
}

}  // namespace
}  // namespace tavimor
