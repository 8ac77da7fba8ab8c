// End-to-end: the program's console lines before the screen starts (missing
// or faulty configuration), their exit status and the terminal afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

// Trailing blanks of a screen row dropped.
std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(StartupE2e, MissingConfigurationFile) {
  test::TempDir dir;
  PtyRun run(dir.path());
  EXPECT_EQ(run.waitExit(), 20);
  EXPECT_EQ(trimmed(run.row(1)), "");
  EXPECT_EQ(trimmed(run.row(2)), "Config File not found");
  EXPECT_EQ(trimmed(run.row(3)), "");
  // The cursor was hidden at the start and shown again before the message.
  const std::string& out = run.output();
  std::size_t hidden = out.find("\x1b[?25l");
  ASSERT_NE(hidden, std::string::npos);
  EXPECT_LT(hidden, out.find("\x1b[?25h", hidden));
  EXPECT_LT(out.find("\x1b[?25h", hidden), out.find("Config File"));
  EXPECT_TRUE(run.cursorVisible());
  EXPECT_TRUE(run.penReset());
  EXPECT_FALSE(run.altScreen());
}

TEST(StartupE2e, ConfigurationErrorsEachOnItsOwnLine) {
  test::TempDir dir;
  dir.write("tavimor.cfg", "ANZAKA 1\r\nSQUISHPATH squish.cfg\r\n");
  PtyRun run(dir.path());
  EXPECT_EQ(run.waitExit(), 20);
  const std::vector<std::string> expected = {
      "Arealist not found! Please reconfigure...",
      "Netmail Path not found! Please reconfigure...",
      "No sysop name given! Please reconfigure...",
      "No address given! Please reconfigure...",
      "No password given! Please reconfigure...",
      "MsgBase not found! Please reconfigure...",
      "Squish MsgBase not found! Please reconfigure...",
      "Squish config not found! Please reconfigure...",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trimmed(run.row(static_cast<int>(i) + 1)), expected[i]);
  }
  EXPECT_EQ(trimmed(run.row(static_cast<int>(expected.size()) + 1)), "");
  EXPECT_TRUE(run.cursorVisible());
  EXPECT_TRUE(run.penReset());
}

}  // namespace
}  // namespace tavimor::e2e
