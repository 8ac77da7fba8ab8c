// End-to-end: requests with other programs at work on the same node. Two
// instances confirming at the same moment, a list written on disk while the
// program runs, and a request after a run that was killed. The node keeps its
// lists, its netmail and its tosser configuration in three folders.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstListRow = 4;
constexpr int kFirstAreaRow = kFirstListRow + 6;  // after the six commands of AreaFix mode
constexpr int kLightRed = 12;
constexpr const char* kDown = "\x1b[B";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";
const std::vector<std::string> kAreas = {"FIRST.AREA", "SECOND.AREA", "THIRD.AREA"};
const std::vector<std::string> kRefusals = {"Andere Anforderung", "wurde ge\xc3\xa4ndert"};

// The names the program gives its temporary files, in any letter case.
bool isTemporaryName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name.rfind("TAV", 0) == 0 && (name.ends_with(".$$$") || name.ends_with(".TMP"));
}

class RequestE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("tavimor.cfg",
               "ANZAKA 1\nSYSOPNAME Demo Sysop\nNETMAIL netmail\nSQUISHPATH tosser/squish.cfg\n"
               "MSGBASE msgbase\nORIGADDR 2:2400/100.5\nDESTADDR 2:2400/100\nPASSWORD secret\n"
               "AREAFIXLIST lists/areas.lst\n");
    std::string list;
    for (const std::string& area : kAreas) list += area + " The " + area + " area\r\n";
    dir_.write("lists/areas.lst", list);
    dir_.write("tosser/squish.cfg", "EchoArea OLD.AREA msgbase/AR000001 -$ 2:2400/100\r\n");
    dir_.mkdir("netmail");
    dir_.mkdir("msgbase");
  }

  std::unique_ptr<PtyRun> start() {
    auto run = std::make_unique<PtyRun>(dir_.path());
    EXPECT_TRUE(run->waitForText(kAreas.back())) << run->screen();
    run->settle();
    return run;
  }

  static int barRow(const PtyRun& run) {
    for (int y = kFirstListRow; y <= 21; ++y)
      if (run.fgAt(3, y) == kLightRed) return y;
    return 0;
  }

  /// Orders the area on row and asks for the netmail.
  static void orderAndConfirm(PtyRun& run, int row) {
    for (int y = barRow(run) + 1; y <= row; ++y) {
      run.send(kDown);
      ASSERT_TRUE(run.waitUntil([&] { return barRow(run) == y; })) << run.screen();
    }
    run.send("+");
    ASSERT_TRUE(run.waitUntil([&] { return run.charAt(2, row) == U'+'; })) << run.screen();
    run.send(kF10);
    ASSERT_TRUE(run.waitForText("NetMail erstellen J/N")) << run.screen();
  }

  static bool refused(const PtyRun& run) {
    std::string row = run.row(23);
    return std::any_of(kRefusals.begin(), kRefusals.end(), [&](const std::string& text) {
      return row.find(text) != std::string::npos;
    });
  }

  /// The netmails in the netmail folder.
  std::vector<std::string> netmails() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_.file("netmail")))
      if (e.path().extension() == ".msg")
        found.push_back(dir_.read("netmail/" + e.path().filename().string()));
    return found;
  }

  test::TempDir dir_;
};

// Both instances confirm at once. The one that gets the files first writes
// its request; the other finds the list changed (or the request lock held)
// and says so, having written nothing. No request is lost or mixed.
TEST_F(RequestE2e, TwoInstancesConfirmingAtTheSameMoment) {
  auto first = start();
  auto second = start();
  std::vector<PtyRun*> runs = {first.get(), second.get()};
  for (std::size_t i = 0; i < runs.size(); ++i) orderAndConfirm(*runs[i], kFirstAreaRow + int(i));
  first->send("J");
  second->send("J");
  std::vector<bool> written(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    int row = kFirstAreaRow + int(i);
    ASSERT_TRUE(runs[i]->waitUntil(
        [&] {
          return refused(*runs[i]) || (runs[i]->charAt(2, row) == U'*' && barRow(*runs[i]) == 4);
        },
        15.0))
        << runs[i]->screen();
    written[i] = !refused(*runs[i]);
  }
  std::vector<std::string> messages = netmails();
  EXPECT_EQ(messages.size(),
            static_cast<std::size_t>(std::count(written.begin(), written.end(), true)));
  EXPECT_GE(messages.size(), 1u);
  std::string list = dir_.read("lists/areas.lst"), squish = dir_.read("tosser/squish.cfg");
  std::string record = dir_.read("tavimor.req");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(kAreas[i]);
    const std::string& area = kAreas[i];
    auto holds = [&](const std::string& m) {
      return m.find("\n+" + area + "\r") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), holds), written[i] ? 1 : 0);
    EXPECT_EQ(list.find("*" + area + " ") != std::string::npos, written[i]);
    EXPECT_EQ(squish.find("EchoArea " + area + " ") != std::string::npos, written[i]);
    EXPECT_EQ(record.find("sent +" + area + "\r\n") != std::string::npos, written[i]);
  }
  for (const std::string& m : messages)
    EXPECT_FALSE(m.find("+" + kAreas[0]) != std::string::npos &&
                 m.find("+" + kAreas[1]) != std::string::npos);
  for (PtyRun* run : runs) {
    run->send(kEsc);  // ends a notice, then leaves
    run->send(kEsc);
    EXPECT_EQ(run->waitExit(), 0) << run->screen();
  }
}

// The sysop saves a new list while the program shows the old one: the
// request writes nothing, says so, and the screen shows the new list.
TEST_F(RequestE2e, ListChangedOnDiskBetweenStartAndF10IsNotOverwritten) {
  auto run = start();
  orderAndConfirm(*run, kFirstAreaRow);
  const std::string newer = "FIRST.AREA The first area\r\nLATER.AREA Saved while it ran\r\n";
  dir_.write("lists/areas.lst", newer);
  run->send("J");
  ASSERT_TRUE(run->waitForText("areas.lst wurde ge\xc3\xa4ndert und neu eingelesen"))
      << run->screen();
  EXPECT_EQ(dir_.read("lists/areas.lst"), newer);
  EXPECT_FALSE(dir_.exists("lists/areas.old"));
  EXPECT_TRUE(netmails().empty());
  EXPECT_EQ(dir_.read("tosser/squish.cfg"), "EchoArea OLD.AREA msgbase/AR000001 -$ 2:2400/100\r\n");
  run->send(kDown);  // ends the notice
  EXPECT_TRUE(run->waitForText("LATER.AREA")) << "the list on disk is shown";
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

// A run killed in the middle of its request, and the left-overs such a run
// leaves: the next request removes every temporary file of the program in
// the list's folder, in NETMAIL and beside the tosser configuration, and
// nothing else (the sysop's files with names like those of working copies
// among them).
TEST_F(RequestE2e, RequestAfterAKilledOneLeavesNoTemporaryFile) {
  auto killed = start();
  orderAndConfirm(*killed, kFirstAreaRow);
  killed->send("J");
  killed->signal(SIGKILL);
  EXPECT_EQ(killed->waitExit(), 128 + SIGKILL);
  for (const char* name :
       {"lists/TAVLST00.$$$", "netmail/TAVMSG00.TMP", "netmail/TAVRCV01.$$$", "tosser/TAVCFG00.$$$",
        "tosser/TAVOLD01.$$$", "TAVREQ00.$$$", "TAVCFG02.$$$", "TAVJNL00.$$$"})
    dir_.write(name, "half written");
  const std::vector<std::string> sysops = {"lists/TAVLST.TXT",  "netmail/notes.txt",
                                           "tosser/squish.bak", "tosser/SQUISH.new",
                                           "tosser/SQUISH.$$$", "AREASQ.new"};
  for (const std::string& name : sysops) dir_.write(name, "keep");

  auto run = start();
  orderAndConfirm(*run, kFirstAreaRow + 1);
  run->send("J");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kFirstAreaRow + 1) == U'*'; }))
      << run->screen();
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
  for (const char* folder : {"", "lists", "netmail", "tosser"})
    for (const auto& e : fs::directory_iterator(dir_.file(folder)))
      EXPECT_FALSE(isTemporaryName(e.path().filename().string())) << e.path();
  for (const std::string& name : sysops) EXPECT_EQ(dir_.read(name), "keep") << name;
  EXPECT_NE(dir_.read("tosser/squish.cfg").find("EchoArea SECOND.AREA "), std::string::npos);
}

}  // namespace
}  // namespace tavimor::e2e
