// End-to-end: the real binary on a husky node configured as real ones are:
// variables, the environment, a block for hpt, a relative include and
// AdvisoryLock, with hpt's lock file held, left stale, or free.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pty_run.h"
#include "support/process_runner.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

// A point 2:5020/200.1 of 2:5020/200; the program runs in the node's folder,
// which is HOME, as hpt would.
class HuskyNodeE2e : public ::testing::Test {
 protected:
  HuskyNodeE2e() {
    fs::create_directories(node() / "netmail");
    fs::create_directories(node() / "msg");
    fs::create_directories(node() / "sem");
    fs::create_directories(node() / "etc");
    write("tavimor.cfg",
          "ANZAKA 1\nSYSOPNAME Point Sysop\nNETMAIL netmail\nFIDOCONFIG etc/config\n"
          "MSGBASE msg\nORIGADDR 2:5020/200.1\nDESTADDR 2:5020/200\nPASSWORD secret\n"
          "AREAFIXLIST areas.lst\n");
    write("areas.lst", "*OLD.ECHO Old\r\nNEW.ECHO New\r\n");
    write("etc/config",
          "set FIDO=[HOME]\n"
          "Address 2:5020/200.1\n"
          "LockFile [FIDO]/sem/hpt.lck\n"
          "if [module]==hpt\n"
          "  AdvisoryLock 1\n"
          "  include etc/areas.rel\n"
          "endif\n"
          "Link Uplink\n  Aka 2:5020/200\n");
    write("etc/areas.rel", "EchoArea OLD.ECHO [FIDO]/msg/old.echo 2:5020/200\n");
  }

  fs::path node() const { return fs::path(dir_.path()) / "node"; }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(node() / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) { return test::fileBytes(node() / name); }
  test::RunResult run(const std::vector<std::string>& args) {
    return test::runBounded(programPath(), args, node().string(), (node() / "log").string(),
                            std::chrono::seconds(10));
  }

  test::TempDir dir_;
};

TEST_F(HuskyNodeE2e, AStaleLockFileIsTakenAndTheFilesHuskyReadsAreEdited) {
  write("sem/hpt.lck", std::string(1, '\0'));  // left by an hpt that crashed
  test::RunResult r = run({"order", "NEW.ECHO"});
  EXPECT_EQ(r.exitStatus, 0) << read("log");
  r = run({"cancel", "OLD.ECHO"});
  EXPECT_EQ(r.exitStatus, 0) << read("log");
  EXPECT_NE(read("etc/config").find("EchoArea NEW.ECHO " + (node() / "msg/new.echo").string()),
            std::string::npos)
      << read("etc/config");
  EXPECT_EQ(read("etc/areas.rel"), "");
  EXPECT_FALSE(fs::exists(node() / "sem/hpt.lck"));
}

// hpt holds its record lock for a while, then ends as hpt does: the lock file
// removed, the lock dropped. The request waits for it, then goes through.
TEST_F(HuskyNodeE2e, ARecordLockHeldIsWaitedFor) {
  int fd = ::open((node() / "sem/hpt.lck").c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "", 1), 1);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
  std::thread hpt([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    fs::remove(node() / "sem/hpt.lck");
    ::close(fd);
  });
  test::RunResult r = run({"order", "NEW.ECHO"});
  hpt.join();
  EXPECT_EQ(r.exitStatus, 0) << read("log");
  EXPECT_NE(read("log").find("waiting for the tosser (" + (node() / "sem/hpt.lck").string()),
            std::string::npos)
      << read("log");
  EXPECT_NE(read("etc/config").find("EchoArea NEW.ECHO "), std::string::npos);
  EXPECT_FALSE(fs::exists(node() / "sem/hpt.lck"));
}

}  // namespace
}  // namespace tavimor::e2e
