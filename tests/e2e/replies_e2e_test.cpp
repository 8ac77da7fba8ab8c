// End-to-end: the robot's replies. A request that goes to a real CrashMail II
// uplink and comes back answered; and the replies and outcome windows of the
// real program in both modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "pty_run.h"
#include "support/crashmail_nodes.h"
#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDown = "\x1b[B";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";
constexpr int kFirstArea = 10;  // screen row of the first area in AreaFix mode

std::unique_ptr<PtyRun> startIn(const std::string& dir, const char* waitFor = "AreaFix Mode") {
  auto run = std::make_unique<PtyRun>(dir);
  EXPECT_TRUE(run->waitForText(waitFor)) << run->screen();
  run->settle();
  return run;
}

// The screen row (from 8 to 17) in the window that shows text, or 0.
int windowRowWith(const PtyRun& run, const std::string& text) {
  for (int y = 8; y <= 17; ++y)
    if (run.text(8, 73, y).find(text) != std::string::npos) return y;
  return 0;
}

// Moves the window's bar down to the row that shows text and takes it.
void choose(PtyRun& run, const std::string& text) {
  int row = windowRowWith(run, text);
  ASSERT_GT(row, 0) << run.screen();
  for (int y = 8; y < row; ++y) {
    run.send(kDown);
    ASSERT_TRUE(run.waitUntil([&] { return run.fgAt(8, y + 1) == 12; })) << run.screen();
  }
  run.send("\r");
}

// The request goes out to a CrashMail II uplink whose robot answers it; the
// answers, tossed into our netmail folder, are taken up by the program.
TEST(RepliesE2e, CrashmailRobotAnswersAreTakenUp) {
  if (test::CrashmailPair::program().empty()) GTEST_SKIP() << "crashmail is not installed";
  test::TempDir dir;
  test::CrashmailPair nodes(dir.path(), "2:2400/100.5", "2:2400/100", "2",
                            "AREA \"B.ECHO\" 2:2400/100.5 JAM \"" + dir.path() +
                                "/ours/areas/b.echo\"\nEXPORT 2:2400/100\n");
  const fs::path node = nodes.ours.root;
  std::ofstream(node / "tavimor.cfg")
      << "ANZAKA 1\nSYSOPNAME John Doe\nNETMAIL netmail\nCRASHMAILPREFS crashmail.prefs\n"
         "MSGBASE areas\nORIGADDR 2:2400/100.5\nDESTADDR 2:2400/100\nPASSWORD secret\n"
         "AREAFIXLIST areas.lst\n";
  std::ofstream(node / "areas.lst")
      << "A.ECHO Echo A\r\n*B.ECHO Echo B\r\nC.ECHO Echo C\r\nNOSUCH.ECHO Not at the uplink\r\n";

  // The request: + an area the uplink has, + one it does not know, - a linked one, %QUERY.
  {
    auto run = startIn(node.string());
    // %QUERY is entry 4 (screen row 7); then the areas A, B and NOSUCH.
    const std::pair<int, const char*> marks[] = {
        {7, "+"}, {kFirstArea, "+"}, {kFirstArea + 1, "-"}, {kFirstArea + 3, "+"}};
    int bar = 4;
    for (const auto& marked : marks) {
      const auto row = marked.first;
      const auto& mark = marked.second;
      for (; bar < row; ++bar) {
        run->send(kDown);
        ASSERT_TRUE(run->waitUntil([&] { return run->fgAt(3, bar + 1) == 12; })) << run->screen();
      }
      run->send(mark);
      ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, row) == char32_t(mark[0]); }))
          << run->screen();
    }
    run->send(kF10);
    ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
    run->send("J");
    ASSERT_TRUE(run->waitUntil([&] { return run->fgAt(3, 4) == 12; })) << run->screen();
    run->send(kEsc);
    EXPECT_EQ(run->waitExit(), 0);
  }
  ASSERT_TRUE(nodes.roundTrip());

  // Started again: the answers wait; the outcome first, then the linked areas.
  auto run = startIn(node.string(), "Antworten des Robots");
  EXPECT_NE(run->text(3, 40, 24).find("R Antworten des Robots: "), std::string::npos);
  run->send("r");
  ASSERT_TRUE(run->waitForText(" Antworten des Robots ")) << run->screen();
  choose(*run, "Ergebnis einer Anfrage");
  ASSERT_TRUE(run->waitForText(" Ergebnis der Anfrage ")) << run->screen();
  int refused = windowRowWith(*run, "Abgelehnt");
  ASSERT_GT(refused, 0) << run->screen();
  EXPECT_NE(run->text(8, 73, refused + 1).find("+NOSUCH.ECHO"), std::string::npos);
  EXPECT_NE(run->text(8, 73, refused + 1).find("Unknown area"), std::string::npos);
  run->send("\r");
  ASSERT_TRUE(run->waitForText("Abgelehnte Areas austragen J/N")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitUntil([&] { return run->screen().find("austragen") == std::string::npos; }));
  EXPECT_EQ(test::fileBytes(node / "areas.lst").find("*NOSUCH.ECHO"), std::string::npos);
  EXPECT_EQ(test::fileBytes(nodes.ours.prefs).find("NOSUCH.ECHO"), std::string::npos);
  EXPECT_NE(test::fileBytes(nodes.ours.prefs).find("AREA \"A.ECHO\""), std::string::npos);

  run->send("r");
  ASSERT_TRUE(run->waitForText(" Antworten des Robots ")) << run->screen();
  choose(*run, "Verbundene Areas");
  ASSERT_TRUE(run->waitForText("Verbundene Areas in der Arealiste markieren J/N")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitForText("Als verbunden markiert: 1, nicht mehr: 0")) << run->screen();
  run->send("\r");
  ASSERT_TRUE(run->waitUntil([&] { return run->text(3, 8, kFirstArea) == "A.ECHO"; }))
      << run->screen();
  // The uplink links A.ECHO alone; the list keeps every area it offers.
  EXPECT_EQ(
      test::fileBytes(node / "areas.lst"),
      "*A.ECHO Echo A\r\nB.ECHO Echo B\r\nC.ECHO Echo C\r\nNOSUCH.ECHO Not at the uplink\r\n");
  EXPECT_EQ(run->charAt(2, kFirstArea), U'*');
  EXPECT_EQ(run->charAt(2, kFirstArea + 1), U' ');
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

// Replies from the uplink of the demo node's point, written as robots write them.
test::MessageFields fromUplink(const std::string& robot, const std::string& date) {
  return test::fromBossToPoint(robot, "Demo Sysop", date);
}

std::string crashRow(std::string tag, const std::string& description) {
  tag.resize(28, ' ');
  std::string d = description;
  d.resize(33, ' ');
  return " " + tag + "  " + d + "         ?";
}

TEST(RepliesE2e, RepliesAndOutcomeWindowsInBothModes) {
  test::TempDir dir;
  fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir.path(), fs::copy_options::recursive);
  useNetmailFolder(dir.path());
  std::string outcomeCommand = "+FIDONEWS";
  outcomeCommand.resize(30, ' ');
  dir.write("netmail/7.msg", test::replyBytes(fromUplink("AreaFix", "16 Dec 26  09:00:00"),
                                              {outcomeCommand + " Unknown area"}));
  dir.write("netmail/8.msg",
            test::replyBytes(fromUplink("FileScan", "16 Dec 26  10:00:00"),
                             {"This is a list of all connected areas at 2:2400/100.0:", "",
                              crashRow("NODEDIFF", "Nodelist differences")}));
  auto run = startIn(dir.path());
  EXPECT_EQ(run->text(2, 28, 24), " R Antworten des Robots: 2 ");
  EXPECT_EQ(run->fgAt(3, 24), 4);

  // AreaFix mode: the window, newest first; the outcome of a request not on
  // record, looked at when the sysop says so, told who sent it.
  run->send("r");
  ASSERT_TRUE(run->waitForText(" Antworten des Robots ")) << run->screen();
  EXPECT_EQ(run->text(8, 55, 8), "16.12.26 10:00  FileScan              Verbundene");
  EXPECT_EQ(run->text(8, 59, 9), "16.12.26 09:00  AreaFix               Ergebnis einer");
  EXPECT_EQ(run->fgAt(8, 8), 12);
  choose(*run, "Ergebnis einer Anfrage");
  ASSERT_TRUE(run->waitForText("Auf keine Anfrage von uns, von AreaFix 2:2400/100: ansehen J/N"))
      << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitForText(" Ergebnis der Anfrage ")) << run->screen();
  EXPECT_EQ(run->text(8, 42, 8), "Keine passende Anfrage im Protokoll");
  EXPECT_NE(windowRowWith(*run, "+FIDONEWS"), 0) << run->screen();
  // Seen: marked as received; the window shows the one left, ESC leaves it.
  run->send(kEsc);
  ASSERT_TRUE(run->waitUntil([&] {
    return run->text(30, 51, 6) == " Antworten des Robots " &&
           windowRowWith(*run, "Verbundene") == 8;
  })) << run->screen();
  EXPECT_EQ(windowRowWith(*run, "Ergebnis einer"), 0);
  run->send(kEsc);
  ASSERT_TRUE(run->waitUntil([&] { return run->text(3, 10, kFirstArea) == "FIDONEWS"; }))
      << run->screen();  // the list is back
  EXPECT_EQ(run->text(5, 27, 24), "Antworten des Robots: 1");

  // FileScan mode: the file robot's list becomes the file area list.
  run->send("f");
  ASSERT_TRUE(run->waitForText("FileScan Mode")) << run->screen();
  run->send("r");
  ASSERT_TRUE(run->waitForText(" Antworten des Robots ")) << run->screen();
  EXPECT_NE(run->text(8, 73, 8).find("Verbundene Areas (FileScan)"), std::string::npos);
  run->send("\r");
  ASSERT_TRUE(run->waitForText("Auf keine Anfrage von uns, von FileScan 2:2400/100"))
      << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitForText("in der Arealiste markieren")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitForText("Als verbunden markiert: 1")) << run->screen();
  run->send("\r");
  ASSERT_TRUE(run->waitUntil([&] { return run->text(3, 10, 11) == "NODEDIFF"; })) << run->screen();
  EXPECT_EQ(run->charAt(2, 11), U'*');
  EXPECT_EQ(run->fgAt(3, 11), 2);
  // The list keeps its areas and descriptions; the linked one is marked.
  const std::string marked =
      "*NODEDIFF Weekly nodelist differences\r\nNODELIST Weekly nodelist\r\n";
  EXPECT_EQ(test::fileBytes(fs::path(dir.path()) / "files.lst").substr(0, marked.size()), marked);
  EXPECT_EQ(run->text(1, 80, 24).find("Antworten"), std::string::npos);
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

}  // namespace
}  // namespace tavimor::e2e
