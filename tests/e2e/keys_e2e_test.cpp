// End-to-end: every key the terminal sends acts, in order: a burst of text in
// the search, Backspace there, capitals as the help names them, Space after
// Ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstListRow = 4;
constexpr int kLastListRow = 21;
constexpr int kLightRed = 12;
constexpr int kAdventureRow = 12;  // ADVENTURE.GAMES, entry 9, not linked
constexpr const char* kDown = "\x1b[B";
constexpr const char* kIns = "\x1b[2~";
constexpr const char* kDel = "\x1b[3~";
constexpr const char* kEsc = "\x1b";

class KeysE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
  }

  std::unique_ptr<PtyRun> start() {
    auto run = std::make_unique<PtyRun>(dir_.path());
    EXPECT_TRUE(run->waitForText("Hilfe")) << run->screen();
    return run;
  }

  /// The list row showing the cursor bar (light red name), 0 when none.
  static int barRow(const PtyRun& run) {
    for (int y = kFirstListRow; y <= kLastListRow; ++y)
      if (run.fgAt(3, y) == kLightRed) return y;
    return 0;
  }

  /// The area name shown on list row y.
  static std::string nameOn(const PtyRun& run, int y) {
    std::string text = run.text(3, 42, y);
    return text.substr(0, text.find(' '));
  }

  /// Sends keys and waits until row 23 holds text from column x.
  static bool sendUntilRow23(PtyRun& run, const char* keys, int x, const std::string& text) {
    run.send(keys);
    return run.waitUntil([&] { return run.text(x, x + utf8Cells(text) - 1, 23) == text; });
  }

  static int utf8Cells(const std::string& text) {
    int cells = 0;
    for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
    return cells;
  }

  test::TempDir dir_;
};

// Typed text that arrives in one read (pasted, or over a slow link) reaches
// the search whole; Backspace and Ctrl+H take its last character off, and
// the field is drawn whole, leaving nothing of "nicht gefunden".
TEST_F(KeysE2e, ABurstOfTextAndBackspaceInTheSearch) {
  auto run = start();
  ASSERT_TRUE(sendUntilRow23(*run, "s", 8, "Zu suchender Areaname :"));
  ASSERT_TRUE(sendUntilRow23(*run, "linux", 32, "LINUX░")) << run->screen();
  EXPECT_EQ(nameOn(*run, barRow(*run)), "LINUX");
  ASSERT_TRUE(sendUntilRow23(*run, "\x7f", 32, "LINU░"));
  ASSERT_TRUE(sendUntilRow23(*run, "\x08x", 32, "LINX nicht gefunden░"));
  ASSERT_TRUE(sendUntilRow23(*run, "\x7fu", 32, "LINU░░░░░░░░░░░░░░░")) << run->screen();
  EXPECT_EQ(nameOn(*run, barRow(*run)), "LINUX");
  run->send("\x1b\x1b");
  ASSERT_TRUE(run->waitForText("AreaFix Mode"));
  run->send(kEsc);
  EXPECT_EQ(run->waitExit(), 0);
}

// Capitals are letters: S searches, P previews, F and A switch the mode, as
// the help names them, where they were Del, Down, ... by their codes; R and D
// order and ask nothing. Space takes back an order as it takes back a cancel.
TEST_F(KeysE2e, CapitalsDoWhatTheHelpSaysAndSpaceUndoesAnOrder) {
  auto run = start();
  run->send(std::string(kDown) + kDown + kDown + kDown + kDown + kDown + kDown + kDown);
  ASSERT_TRUE(run->waitUntil([&] { return barRow(*run) == kAdventureRow; })) << run->screen();
  run->send(kIns);
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kAdventureRow) == U'+'; }));
  run->send(" ");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kAdventureRow) == U' '; }));
  run->send(kDel);
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kAdventureRow) == U'-'; }));
  run->send(" ");
  ASSERT_TRUE(run->waitUntil([&] { return run->charAt(2, kAdventureRow) == U' '; }));

  ASSERT_TRUE(sendUntilRow23(*run, "RDS", 8, "Zu suchender Areaname :")) << run->screen();
  EXPECT_EQ(run->charAt(2, kAdventureRow), U' ') << "R is no Ins";
  ASSERT_TRUE(sendUntilRow23(*run, kEsc, 34, "AreaFix Mode"));  // the text is empty
  run->send("P");
  ASSERT_TRUE(run->waitForText("Nichts zu senden: keine Area markiert")) << run->screen();
  EXPECT_EQ(barRow(*run), kAdventureRow) << "P is no Down";
  ASSERT_TRUE(sendUntilRow23(*run, "xF", 34, "FileScan Mode")) << run->screen();
  ASSERT_TRUE(sendUntilRow23(*run, "A", 34, "AreaFix Mode")) << run->screen();
  run->send(kEsc);  // the marks taken back leave changes pending: asked
  ASSERT_TRUE(run->waitForText("nderungen verwerfen J/N")) << run->screen();
  run->send("J");
  EXPECT_EQ(run->waitExit(), 0);
}

}  // namespace
}  // namespace tavimor::e2e
