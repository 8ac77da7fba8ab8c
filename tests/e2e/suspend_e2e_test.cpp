// End-to-end: Ctrl+Z and SIGTSTP suspend the program as a job of a shell with
// job control; fg brings the whole screen back.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

// The first child of process pid, or 0.
pid_t childOf(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

class SuspendE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
  }
  // An interactive bash without start-up files, its prompt "$ ", running the
  // program as its foreground job.
  std::unique_ptr<PtyRun> startInShell() {
    auto shell = std::make_unique<PtyRun>(dir_.path(), 25, 80, "xterm-256color",
                                          std::vector<std::string>{"--norc", "--noprofile", "-i"},
                                          "/bin/bash");
    shell->send("PS1='$ '\n");
    shell->settle();
    shell->send("exec 2>&1; " + programPath() + "\n");
    EXPECT_TRUE(shell->waitForText("Hilfe")) << shell->screen();
    shell->settle();
    return shell;
  }
  test::TempDir dir_;
};

TEST_F(SuspendE2e, CtrlZAndSigtstpGiveTheShellBackAndFgTheWholeScreen) {
  if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
  auto shell = startInShell();
  pid_t program = childOf(shell->pid());
  ASSERT_GT(program, 0);
  // A mark, so that the screen to come back is not the one at start.
  shell->send("\x1b[B+");
  ASSERT_TRUE(shell->waitUntil([&] { return shell->charAt(2, 5) == U'+'; })) << shell->screen();
  shell->settle();
  const std::string before = shell->screen();

  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Ctrl+Z" : "SIGTSTP");
    if (byKey)
      shell->send("\x1a");
    else
      ::kill(program, SIGTSTP);
    ASSERT_TRUE(shell->waitForText("Stopped")) << shell->screen();
    EXPECT_FALSE(shell->altScreen());
    EXPECT_TRUE(shell->cursorVisible());
    EXPECT_TRUE(shell->penReset());
    shell->send("clear; fg\n");
    ASSERT_TRUE(shell->waitUntil([&] { return shell->screen() == before; })) << shell->screen();
    EXPECT_TRUE(shell->altScreen());
  }
  // Still the same program, working on: the mark is sent on with its keys.
  shell->send("\x1b");
  ASSERT_TRUE(shell->waitForText("nderungen verwerfen")) << shell->screen();
  shell->send("J");
  ASSERT_TRUE(shell->waitForText("$ ")) << shell->screen();
  shell->send("exit\n");
  EXPECT_EQ(shell->waitExit(), 0);
}

}  // namespace
}  // namespace tavimor::e2e
