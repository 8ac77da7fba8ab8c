// The lock of a JAM netmail base as CrashMail II and husky take it: a classic record lock
// on the first byte of the .jhr, taken by another process. A request waits for it, is
// refused having written nothing while it is held, goes ahead once it is released, and
// keeps the other process out while it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "arealist/modes.h"
#include "netmail/netmail_base.h"
#include "platform/posix_file_system.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/recording_progress.h"
#include "support/test_support.h"
#include "tosser/tosser_lock.h"

namespace tavimor {
namespace {

namespace fs = std::filesystem;

/// Another process holding the lock a tosser takes on a base: lockf on byte 0 of the
/// file, from a forked child, held until release().
class ForeignByteLock {
 public:
  explicit ForeignByteLock(const std::string& file) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      int fd = ::open(file.c_str(), O_RDWR);
      char ok = fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 && ::lockf(fd, F_TLOCK, 1) == 0;
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      char c;
      while (::read(release_[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);  // the lock goes with the process
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char ok = 0;
    held_ = ::read(ready[0], &ok, 1) == 1 && ok;
    ::close(ready[0]);
  }
  ~ForeignByteLock() { release(); }
  ForeignByteLock(const ForeignByteLock&) = delete;
  ForeignByteLock& operator=(const ForeignByteLock&) = delete;

  bool held() const { return held_; }
  /// Ends the child, and with it the lock.
  void release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

/// True when another process could take the tosser's lock on byte 0 of file now.
bool anotherProcessCanLock(const std::string& file) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(file.c_str(), O_RDWR);
    ::_exit(fd >= 0 && ::lockf(fd, F_TLOCK, 1) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Whether another process could lock the base when the request began to write.
class ProbingProgress : public RecordingProgress {
 public:
  explicit ProbingProgress(std::string file) : file_(std::move(file)) {}
  void writing() override {
    RecordingProgress::writing();
    othersLockedOut = !anotherProcessCanLock(file_);
  }
  bool othersLockedOut = false;

 private:
  std::string file_;
};

class NetmailBaseLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("areas.lst", "A.ECHO Echo A\r\n");
    Settings& s = session.settings;
    s.SYSOPNAME = "JOHN DOE";
    s.akaCount = 1;
    s.akas.assign(1, AkaSettings{});
    s.aka(1).ORIGADDR = "2:2400/100.5";
    s.aka(1).PASSWORD = "SECRET";
    s.aka(1).AREAFIXLIST = "areas.lst";
    s.netmailAreas = {area};
    makeBaseWhereMissing(files, clock, area);
    ASSERT_TRUE(dir.exists("netmail.jlr")) << "CrashMail II takes a base without it for none";
    switchToAreaFixMode(session);
    test::markNamed(session.table, "A.ECHO", "+");
  }

  RequestResult request() { return runRequest(session, clock, progress, AfterRequest::SameAka); }

  test::TempDir dir;
  PosixFileSystem files{dir.path()};
  Session session{files};
  FakeClock clock;
  std::string jhr = dir.file("netmail.jhr");
  ProbingProgress progress{jhr};
  NetmailArea area{"netmail", NetmailKind::Jam};
};

TEST_F(NetmailBaseLockTest, RefusedWithNothingWrittenWhileATosserHoldsTheBase) {
  const std::string base = test::fileBytes(jhr), list = test::fileBytes(dir.file("areas.lst"));
  ForeignByteLock tosser(jhr);
  ASSERT_TRUE(tosser.held());
  try {
    request();
    FAIL() << "the request went ahead";
  } catch (const RequestRefused& e) {
    EXPECT_EQ(e.reason, RequestRefused::Reason::TosserBusy);
    EXPECT_EQ(e.file, "netmail.jhr");
  }
  EXPECT_EQ(clock.sleeps.size(), static_cast<std::size_t>(kLockWaitSeconds));
  EXPECT_EQ(progress.steps.front(), "tosser netmail.jhr " + std::to_string(kLockWaitSeconds));
  EXPECT_EQ(test::fileBytes(jhr), base);
  EXPECT_EQ(test::fileBytes(dir.file("netmail.jdt")), "");
  EXPECT_EQ(test::fileBytes(dir.file("areas.lst")), list);
  EXPECT_FALSE(dir.exists("tavimor.req")) << "a record was written";
}

TEST_F(NetmailBaseLockTest, WaitsForTheTosserAndWritesOnceItIsDone) {
  ForeignByteLock tosser(jhr);
  ASSERT_TRUE(tosser.held());
  clock.onSleep = [&] {
    if (clock.sleeps.size() == 2) tosser.release();
  };
  RequestResult r = request();
  EXPECT_EQ(clock.sleeps.size(), 2u);
  EXPECT_EQ(r.record.message, "netmail#1");
  EXPECT_EQ(baseMessages(readBaseFiles(files, area)).size(), 1u);
  EXPECT_TRUE(progress.othersLockedOut) << "a tosser could lock the base while we wrote";
  EXPECT_TRUE(anotherProcessCanLock(jhr)) << "the lock is kept after the request";
}

}  // namespace
}  // namespace tavimor
