// End-to-end: seeing before and after. The preview of a request against what
// the confirmed request then writes, a reply's text in its window, and the
// waiting line while the tosser holds its lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_run.h"
#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstAreaRow = 10;  // list row 4 plus the six robot commands
constexpr const char* kDown = "\x1b[B";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";

// The lines of the window (rows 8 to 17, columns 8 to 73), trailing blanks off.
std::vector<std::string> windowLines(const PtyRun& run) {
  std::vector<std::string> lines;
  for (int y = 8; y <= 17; ++y) lines.push_back(trimmed(run.text(8, 73, y)));
  return lines;
}

class PreviewE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
    useNetmailFolder(dir_.path());
  }
  std::unique_ptr<PtyRun> start() {
    auto run = std::make_unique<PtyRun>(dir_.path());
    EXPECT_TRUE(run->waitForText("Hilfe")) << run->screen();
    run->settle();
    return run;
  }
  // Moves the bar down to row, from the row before from.
  static void barTo(PtyRun& run, int row, int from = 5) {
    for (int y = from; y <= row; ++y) {
      run.send(kDown);
      ASSERT_TRUE(run.waitUntil([&] { return run.fgAt(3, y) == 12; })) << run.screen();
    }
  }
  // Marks the entry on row and waits until the screen shows it: a key typed
  // ahead of the program drops the key before it.
  static void mark(PtyRun& run, const char* key, int row) {
    run.send(key);
    ASSERT_TRUE(run.waitUntil([&] { return run.charAt(2, row) == char32_t(key[0]); }))
        << run.screen();
  }
  test::TempDir dir_;
};

// The netmail lines and the tosser lines of the preview are those the
// confirmed request then writes.
TEST_F(PreviewE2e, PreviewAgreesWithWhatTheRequestWrites) {
  auto run = start();
  // FIDONEWS (linked and defined, row 10) cancelled, ADVENTURE.GAMES (row 12) ordered.
  barTo(*run, kFirstAreaRow);
  mark(*run, "-", kFirstAreaRow);
  barTo(*run, kFirstAreaRow + 2, kFirstAreaRow + 1);
  mark(*run, "+", kFirstAreaRow + 2);
  const std::string squishBefore = dir_.read("squish.cfg");
  run->send("p");
  ASSERT_TRUE(run->waitForText("Vorschau der Anforderung")) << run->screen();
  std::vector<std::string> preview = windowLines(*run);
  for (int page = 0; page < 3; ++page) {
    run->send(kPgDn);
    run->settle(200);
    std::vector<std::string> more = windowLines(*run);
    preview.insert(preview.end(), more.begin(), more.end());
  }
  run->send(kEsc);
  ASSERT_TRUE(run->waitUntil([&] { return run->screen().find("Vorschau") == std::string::npos; }));
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitUntil([&] { return run->fgAt(3, 4) == 12; })) << run->screen();
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);

  const std::string netmail = dir_.read("netmail/2.msg");
  const std::string squish = dir_.read("squish.cfg");
  bool sawOrder = false, sawCancel = false, sawAdded = false, sawRemoved = false;
  for (const std::string& line : preview) {
    SCOPED_TRACE(line);
    if (line == "  +ADVENTURE.GAMES" || line == "  -FIDONEWS") {
      EXPECT_NE(netmail.find(line.substr(2) + "\r"), std::string::npos) << netmail;
      (line[2] == '+' ? sawOrder : sawCancel) = true;
    }
    if (line.rfind("  + EchoArea ", 0) == 0) {  // its first part; the rest is folded
      EXPECT_NE(squish.find(line.substr(4)), std::string::npos);
      EXPECT_EQ(squishBefore.find(line.substr(4)), std::string::npos);
      sawAdded = true;
    }
    if (line.rfind("  - EchoArea ", 0) == 0) {
      EXPECT_NE(squishBefore.find(line.substr(4)), std::string::npos);
      EXPECT_EQ(squish.find(line.substr(4)), std::string::npos);
      sawRemoved = true;
    }
  }
  EXPECT_TRUE(sawOrder && sawCancel && sawAdded && sawRemoved);
  EXPECT_NE(std::find(preview.begin(), preview.end(), "  netmail/2.msg"), preview.end());
}

// T in the replies window shows the reply's text.
TEST_F(PreviewE2e, ReplyTextInItsWindow) {
  std::string command = "+FIDONEWS";
  command.resize(30, ' ');
  dir_.write("netmail/7.msg",
             test::replyBytes(
                 test::fromBossToPoint("AreaFix", "Demo Sysop", "16 Dec 26  09:00:00"),
                 {"Dear sysop,", "", command + " Unknown area", "", "the areas you ordered."}));
  auto run = start();
  run->send("r");
  ASSERT_TRUE(run->waitForText(" Antworten des Robots ")) << run->screen();
  run->send("t");
  ASSERT_TRUE(run->waitForText("the areas you ordered.")) << run->screen();
  EXPECT_EQ(windowLines(*run)[3], "Dear sysop,");
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("T: lesen")) << run->screen();
  run->send(kEsc);
  ASSERT_TRUE(run->waitUntil([&] { return run->screen().find("T: lesen") == std::string::npos; }));
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

// While the tosser holds its lock, row 23 says so and counts down; ESC stops
// the waiting and nothing is written.
TEST_F(PreviewE2e, WaitingForTheTosserIsShownAndEscStopsIt) {
  std::string config = dir_.read("tavimor.cfg");
  config.replace(config.find("SQUISHPATH squish.cfg"), 21, "CRASHMAILPREFS cm.prefs");
  dir_.write("tavimor.cfg", config);
  dir_.write("cm.prefs", "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n");
  dir_.write("cm.prefs.busy", "");
  auto run = start();
  barTo(*run, kFirstAreaRow + 2);
  mark(*run, "+", kFirstAreaRow + 2);
  run->send(kF10);
  ASSERT_TRUE(run->waitForText("NetMail erstellen J/N")) << run->screen();
  run->send("J");
  ASSERT_TRUE(run->waitForText("Warte auf den Tosser (cm.prefs.busy): noch 5 s")) << run->screen();
  ASSERT_TRUE(run->waitForText("noch 4 s", 3.0)) << run->screen();
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("nichts ge\xc3\xa4ndert", 4.0)) << run->screen();
  EXPECT_FALSE(fs::exists(dir_.file("netmail/2.msg")));
  EXPECT_EQ(dir_.read("cm.prefs"), "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n");
  run->send("x");
  ASSERT_TRUE(run->waitUntil([&] { return run->screen().find("nichts ge") == std::string::npos; }));
  run->send(kEsc);
  ASSERT_TRUE(run->waitForText("verwerfen J/N")) << run->screen();
  run->send("J");
  EXPECT_EQ(run->waitExit(), 0);
}

}  // namespace
}  // namespace tavimor::e2e
