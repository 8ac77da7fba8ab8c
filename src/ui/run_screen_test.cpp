// Tests of the interactive phase as a whole on the demo-like node.
#include "ui/run_screen.h"

#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using RunScreenTest = NodeTest;

TEST_F(RunScreenTest, ShowsFrameAkaLineAndFirstPageThenLeavesOnEsc) {
  switchToAreaFixMode(session);
  // The key is queued beforehand because runScreen does not return until the user leaves.
  keyboard.type("<esc>");
  runScreen(app);
  EXPECT_TRUE(keyboard.empty());
  EXPECT_EQ(console.text(24, 49, 1), "Tavimor 1.3\xE1 by Quillborne");
  EXPECT_EQ(console.text(3, 20, 2), "AKA : 2:2400/100.5");
  EXPECT_EQ(console.text(60, 77, 2), "Dest. : 2:2400/100");
  EXPECT_EQ(console.text(3, 8, 4), "%HELP ");
  EXPECT_TRUE(coloured(console, 3, 78, 4, kLightRed, kBlack));
  // The list starts on row 4, so row 10 holds entry 7.
  EXPECT_EQ(console.text(2, 10, 10), "*FIDONEWS");
  EXPECT_TRUE(coloured(console, 3, 78, 10, kGreen, kBlack));
  EXPECT_EQ(console.text(2, 7, 11), " LINUX");
  EXPECT_TRUE(coloured(console, 3, 78, 11, kWhite, kBlack));
  // The list ends above row 13; the pattern that drawScreenFrame put on these rows must have been
  // blanked.
  for (int y = 13; y <= 21; ++y) EXPECT_EQ(console.text(2, 79, y), std::string(78, ' '));
  EXPECT_EQ(console.text(34, 45, 23), "AreaFix Mode");
  EXPECT_EQ(console.text(2, 9, 25), "F1 Hilfe");
}

}  // namespace
}  // namespace tavimor
