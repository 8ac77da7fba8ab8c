// A request on a node that tosses with the real CrashMail II: its prefs as the
// request leaves them are read without error, echomail of the ordered area is
// stored in the new base and that of the cancelled area in none; and the
// tosser waits while the request holds its lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "arealist/modes.h"
#include "platform/posix_file_system.h"
#include "platform/text.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/oracles.h"
#include "support/process_runner.h"
#include "support/recording_progress.h"
#include "support/test_support.h"
#include "tosser/tosser_lock.h"

namespace tavimor {
namespace {

namespace fs = std::filesystem;

// Limit for one run of an outside program, so that a CrashMail II that hangs fails the test
// instead of stopping the suite. toss() takes its own limit, because one test wants the tosser to
// run out of time.
constexpr std::chrono::seconds kTimeout(30);
// Our address is point 5 of the uplink's node. The prefs, the settings and the packets all take
// their addresses from these two, so they agree on who exports to whom.
const std::string kOurs = "2:2400/100.5", kUplink = "2:2400/100";

// The bytes of every file below folder whose name starts with prefix.
std::string contentsOf(const fs::path& folder, const std::string& prefix) {
  // Folder entries come in no fixed order, so the result is fit for searching, not for comparing
  // as a whole. An empty prefix matches every name.
  std::string all;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) all += test::fileBytes(e.path());
  return all;
}

// Builds a node in a temporary folder that both sides work on: CrashMail II gets absolute host
// paths through its prefs, the request gets upper-case DOS names that have to resolve to the same
// files. Each test leaves the fixture with its own call to configure(), directly or through
// request().
class CrashmailTossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crashmail = test::findProgram("crashmail");
    crashwrite = test::findProgram("crashwrite");
    // The skip returns from SetUp and gtest then leaves out the test body, so nothing later has to
    // cope with an empty program path.
    if (crashmail.empty() || crashwrite.empty())
      GTEST_SKIP() << "crashmail (Debian package crashmail, CrashMail II) is not installed";
    root = fs::path(dir.path()) / "ours";
    for (const char* d : {"inbound", "outbound", "packets", "temp", "netmail", "bad", "areas"})
      fs::create_directories(root / d);
    // prefsText() builds its paths from root, so root has to be set before the prefs are written.
    prefs = root / "crashmail.prefs";
    dir.write("ours/crashmail.prefs", prefsText());
    dir.write("uplink.lst", "X.ECHO Echo X\r\nY.ECHO Echo Y\r\n");
  }

  // Y.ECHO is defined here and X.ECHO is not, so ordering X.ECHO has to add a definition and
  // cancelling Y.ECHO has to take one out. The note above the Y.ECHO area leaves out its tag,
  // since the test later searches the whole text for that tag.
  std::string prefsText() const {
    std::string r = root.string();
    return "SYSOP \"John Doe\"\nLOGFILE \"" + r + "/crashmail.log\"\nLOGLEVEL 6\n" + "DUPEFILE \"" +
           r + "/dupes\" 200\nDUPEMODE BAD\nDEFAULTZONE 2\nINBOUND \"" + r +
           "/inbound\"\nOUTBOUND \"" + r + "/outbound\"\nTEMPDIR \"" + r +
           "/temp\"\nCREATEPKTDIR \"" + r + "/temp\"\nPACKETDIR \"" + r + "/packets\"\n" +
           "STATSFILE \"" + r + "/stats\"\nAKA " + kOurs + "\nNODE " + kUplink + " \"\" \"\"\n" +
           "NETMAIL \"NETMAIL\" " + kOurs + " MSG \"" + r + "/netmail\"\nAREA \"BAD\" " + kOurs +
           " MSG \"" + r + "/bad\"\n; the area the request cancels\nAREA \"Y.ECHO\" " + kOurs +
           " JAM \"" + r + "/areas/y.echo\"\nEXPORT " + kUplink + "\nDESCRIPTION \"Echo Y\"\n";
  }

  /// The settings as the configuration reader stores them (upper case).
  void configure() {
    Settings& s = session.settings;
    s.SYSOPNAME = "JOHN DOE";
    s.NETMAIL = "OURS\\NETMAIL";
    s.MSGBASE = "OURS\\AREAS";
    s.CRASHMAILPREFS = "OURS\\CRASHMAIL.PREFS";
    // The entry has to be in akas before aka(1) is used; numbering starts at 1.
    s.akaCount = 1;
    s.akas.assign(1, AkaSettings{});
    s.aka(1).ORIGADDR = kOurs;
    s.aka(1).PASSWORD = "SECRET";
    s.aka(1).AREAFIXLIST = "UPLINK.LST";
  }

  /// The request for the marks.
  RequestResult request(const std::vector<std::pair<std::string, std::string>>& marks) {
    configure();
    // The marks are set on session.table, so the mode switch comes before them and the settings
    // before the switch.
    switchToAreaFixMode(session);
    for (const auto& [name, mark] : marks) test::markNamed(session.table, name, mark);
    return runRequest(session, clock, progress, AfterRequest::SameAka);
  }

  /// An echomail from the uplink in area, as a packet in our inbound.
  void echomailFromUplink(const std::string& area, const std::string& text) {
    // Each call overwrites text.txt, which is fine because crashwrite has ended before the next
    // call starts.
    dir.write("text.txt", text + "\n");
    test::RunResult r = test::runBounded(
        crashwrite,
        {"DIR", (root / "inbound").string(), "FROMNAME", "Up Sysop", "FROMADDR", kUplink, "TONAME",
         "All", "SUBJECT", area, "AREA", area, "TEXT", dir.file("text.txt"), "PKTTOADDR", kOurs},
        dir.path(), (root / "write.log").string(), kTimeout);
    ASSERT_EQ(r.exitStatus, 0) << test::fileBytes(root / "write.log");
  }

  test::RunResult toss(std::chrono::milliseconds timeout) {
    return test::runBounded(crashmail, {"SETTINGS", prefs.string(), "TOSS"}, root.string(),
                            (root / "run.log").string(), timeout);
  }

  std::string crashmail, crashwrite;
  test::TempDir dir;
  fs::path root, prefs;
  // Members are built in the order they are declared: files needs dir's path and session needs
  // files, so these three must keep their order.
  PosixFileSystem files{dir.path()};
  Session session{files};
  FakeClock clock;
  RecordingProgress progress;
};

TEST_F(CrashmailTossTest, TossesTheOrderedAreaIntoItsNewBaseAndTheCancelledOneIntoNone) {
  RequestResult r = request({{"X.ECHO", "+"}, {"Y.ECHO", "-"}});
  EXPECT_EQ(r.tosser.added, std::vector<std::string>{"X.ECHO"});
  EXPECT_EQ(r.tosser.removed, std::vector<std::string>{"Y.ECHO"});
  std::string updated = test::fileBytes(prefs);
  // The whole block is compared: the base is the lower-case tag in the MSGBASE folder, and the
  // description is the text after the tag in the uplink list.
  EXPECT_NE(updated.find("AREA \"X.ECHO\" " + kOurs + " JAM \"" + (root / "areas").string() +
                         "/x.echo\"\nEXPORT " + kUplink + "\nDESCRIPTION \"Echo X\"\n"),
            std::string::npos)
      << updated;
  EXPECT_EQ(updated.find("Y.ECHO"), std::string::npos) << updated;
  // A .busy file left behind would keep the real tosser waiting, as the next test shows, and the
  // toss below would time out.
  EXPECT_FALSE(fs::exists(prefs.string() + ".busy"));

  // Both messages are written after the request, so they are tossed by the changed prefs alone.
  echomailFromUplink("X.ECHO", "Hello in X");
  echomailFromUplink("Y.ECHO", "Hello in Y");
  test::RunResult run = toss(kTimeout);
  std::string output = test::fileBytes(root / "run.log");
  EXPECT_EQ(run.exitStatus, 0) << output;
  EXPECT_EQ(output.find("Configuration error"), std::string::npos) << output;
  EXPECT_NE(contentsOf(root / "areas", "x.echo.").find("Hello in X"), std::string::npos);
  EXPECT_EQ(contentsOf(root / "areas", "y.echo"), "") << "a base for the cancelled area";
  // The message for the cancelled area is not lost: with no definition left for its tag, CrashMail
  // II puts it in the BAD area.
  EXPECT_NE(contentsOf(root / "bad", "").find("Hello in Y"), std::string::npos);
}

TEST_F(CrashmailTossTest, TosserStartedWhileTheRequestHoldsTheLockWaits) {
  // No request runs here, so the prefs still define Y.ECHO and its message can be tossed once the
  // lock is free.
  configure();
  std::unique_ptr<TosserFormat> format =
      tosserFormatOf(session.fs, session.settings, session.aka(), session.fileScanMode);
  std::string lockName = tosserLockFile(files, *format);
  EXPECT_EQ(lockName, prefs.string() + ".busy");
  std::optional<TosserLock> lock = TosserLock::take(files, clock, lockName);
  ASSERT_TRUE(lock);
  echomailFromUplink("Y.ECHO", "Hello in Y");
  // The short limit is meant to run out: timedOut shows that the tosser was still waiting, where
  // one that gave up or went ahead would have ended by itself.
  test::RunResult run = toss(std::chrono::milliseconds(1000));
  EXPECT_TRUE(run.timedOut);
  EXPECT_NE(test::fileBytes(root / "run.log").find("already in use"), std::string::npos)
      << test::fileBytes(root / "run.log");
  EXPECT_FALSE(fs::is_empty(root / "inbound")) << "the tosser went ahead";
  // The second toss finds the same packet still in the inbound, so its success shows that the lock
  // alone held the first one up.
  lock->release();
  EXPECT_EQ(toss(kTimeout).exitStatus, 0) << test::fileBytes(root / "run.log");
  EXPECT_NE(contentsOf(root / "areas", "y.echo.").find("Hello in Y"), std::string::npos);
}

}  // namespace
}  // namespace tavimor
