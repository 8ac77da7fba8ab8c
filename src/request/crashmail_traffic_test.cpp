// The traffic of a node that tosses with the real CrashMail II: echomail
// tossed into a JAM and a *.MSG area (with its high-water mark) is counted
// and dated from the bases CrashMail II wrote; a pass-through area says so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "arealist/modes.h"
#include "platform/posix_file_system.h"
#include "request/area_traffic.h"
#include "support/process_runner.h"
#include "support/test_support.h"
#include "support/traffic_plans.h"

namespace tavimor {
namespace {

namespace fs = std::filesystem;

// Limit for each single run of crashwrite or crashmail, not for the whole test.
constexpr std::chrono::seconds kTimeout(30);
const std::string kOurs = "2:2400/100.5", kUplink = "2:2400/100";

// Cuts the time of day off, so that dates compare by day only: 14:30:05 becomes 0:00:00 of the
// same day. There are two overloads because the clock gives a DateTime and a base's figure a
// MessageDate.
MessageDate dayOf(const DateTime& t) { return {t.year, t.month, t.day, 0, 0, 0}; }
MessageDate dayOf(const MessageDate& d) { return {d.year, d.month, d.day, 0, 0, 0}; }

// Sets up a node with one area of each storage kind and lets the real tosser fill the bases, so
// the traffic reader is tested on files it had no part in writing.
class CrashmailTrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crashmail = test::findProgram("crashmail");
    crashwrite = test::findProgram("crashwrite");
    if (crashmail.empty() || crashwrite.empty())
      GTEST_SKIP() << "crashmail (Debian package crashmail, CrashMail II) is not installed";
    root = fs::path(dir.path());
    // areas/m is the folder of the *.MSG area; making it makes areas too, where the JAM base j
    // goes.
    for (const char* d : {"inbound", "outbound", "packets", "temp", "netmail", "bad", "areas/m"})
      fs::create_directories(root / d);
    dir.write("crashmail.prefs", prefsText());
    // X.ECHO is in the list but not in the prefs, so the plan has to leave it out.
    dir.write("uplink.lst", "*J.ECHO Echo J\r\n*M.ECHO Echo M\r\n*P.ECHO Echo P\r\nX.ECHO X\r\n");
    Settings& s = session.settings;
    s.CRASHMAILPREFS = "CRASHMAIL.PREFS";
    s.MSGBASE = "AREAS";
    s.akaCount = 1;
    s.akas.assign(1, AkaSettings{});
    s.aka(1).ORIGADDR = kOurs;
    s.aka(1).AREAFIXLIST = "UPLINK.LST";
  }

  std::string prefsText() const {
    std::string r = root.string();
    std::string areas;
    // Only the first element names its type; the others take it from there. P.ECHO gets an empty
    // base, so its AREA line ends after the address, which makes it a pass-through area.
    for (const auto& [tag, base] : {std::pair{"J.ECHO", " JAM \"" + r + "/areas/j\""},
                                    {"M.ECHO", " MSG \"" + r + "/areas/m\""},
                                    {"P.ECHO", std::string()}})
      areas += std::string("AREA \"") + tag + "\" " + kOurs + base + "\nEXPORT " + kUplink + "\n";
    // MSG_HIGHWATER makes CrashMail II keep a high-water mark in the *.MSG area, which the count
    // has to cope with.
    return "SYSOP \"John Doe\"\nLOGFILE \"" + r + "/crashmail.log\"\nLOGLEVEL 6\nDUPEFILE \"" + r +
           "/dupes\" 200\nDUPEMODE BAD\nDEFAULTZONE 2\nINBOUND \"" + r + "/inbound\"\nOUTBOUND \"" +
           r + "/outbound\"\nTEMPDIR \"" + r + "/temp\"\nCREATEPKTDIR \"" + r +
           "/temp\"\nPACKETDIR \"" + r + "/packets\"\nSTATSFILE \"" + r +
           "/stats\"\nMSG_HIGHWATER\nAKA " + kOurs + "\nNODE " + kUplink + " \"\" \"\"\n" +
           "NETMAIL \"NETMAIL\" " + kOurs + " MSG \"" + r + "/netmail\"\nAREA \"BAD\" " + kOurs +
           " MSG \"" + r + "/bad\"\n" + areas;
  }

  void echomailFromUplink(const std::string& area) {
    dir.write("text.txt", "Hello in " + area + "\n");
    test::RunResult r = test::runBounded(
        crashwrite,
        {"DIR", (root / "inbound").string(), "FROMNAME", "Up Sysop", "FROMADDR", kUplink, "TONAME",
         "All", "SUBJECT", area, "AREA", area, "TEXT", dir.file("text.txt"), "PKTTOADDR", kOurs},
        dir.path(), (root / "write.log").string(), kTimeout);
    ASSERT_EQ(r.exitStatus, 0) << test::fileBytes(root / "write.log");
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the call
  // in ASSERT_NO_FATAL_FAILURE to stop there as well.
  void run(const std::string& command) {
    test::RunResult r =
        test::runBounded(crashmail, {"SETTINGS", (root / "crashmail.prefs").string(), command},
                         root.string(), (root / "run.log").string(), kTimeout);
    ASSERT_EQ(r.exitStatus, 0) << test::fileBytes(root / "run.log");
  }

  std::string crashmail, crashwrite;
  test::TempDir dir;
  fs::path root;
  PosixFileSystem files{dir.path()};
  Session session{files};
  // The real clock, since the dates checked are those that CrashMail II and crashwrite take from
  // the system.
  SystemClock clock;
};

TEST_F(CrashmailTrafficTest, CountsAndDatesWhatCrashmailTossed) {
  // The day is taken before the first message and again after the reading, so a run that passes
  // midnight still holds: a message dated on either day lies between the two.
  MessageDate before = dayOf(clock.now());
  // Three messages go to J.ECHO and two to M.ECHO, so figures swapped between the areas would
  // show.
  for (const char* area : {"J.ECHO", "M.ECHO", "J.ECHO", "M.ECHO", "J.ECHO"})
    ASSERT_NO_FATAL_FAILURE(echomailFromUplink(area));
  ASSERT_NO_FATAL_FAILURE(run("TOSS"));
  ASSERT_NO_FATAL_FAILURE(run("SCAN"));  // writes the *.MSG area's high-water mark
  // Makes sure that the file with the mark is there; otherwise the count of 2 below would not
  // prove that it is left out.
  ASSERT_TRUE(fs::exists(root / "areas/m/1.msg"));
  switchToAreaFixMode(session);
  std::unique_ptr<PartReader> parts = hostPartReader(files);
  // One call of readTraffic need not read the whole plan, so it is repeated until read() reaches
  // size().
  TrafficPlan plan = planTraffic(session);
  while (plan.read() < plan.size()) readTraffic(*parts, plan);
  std::vector<AreaTraffic> areas = test::areasOf(plan);
  MessageDate after = dayOf(clock.now());
  ASSERT_EQ(areas.size(), 3u) << "X.ECHO is not defined";
  // The areas come in the order of the list: 0 is J.ECHO, 1 is M.ECHO and 2 is P.ECHO.
  for (std::size_t i : {0u, 1u}) {
    SCOPED_TRACE(i == 0 ? "JAM" : "*.MSG");
    ASSERT_TRUE(areas[i].figure);
    const BaseFigure& f = *areas[i].figure;
    EXPECT_FALSE(f.problem) << f.detail;
    EXPECT_EQ(f.messages, i == 0 ? 3 : 2);
    // An ASSERT, because newest is dereferenced next.
    ASSERT_TRUE(f.newest);
    EXPECT_GE(dayOf(*f.newest), before);
    EXPECT_LE(dayOf(*f.newest), after);
  }
  EXPECT_EQ(areas[2].store.kind, AreaStore::Kind::Passthrough);
  // A pass-through area has no figure at all, which keeps it apart from a base with 0 messages.
  EXPECT_FALSE(areas[2].figure);
}

}  // namespace
}  // namespace tavimor
