// Tests of what the command line does before the run: printed texts, exit statuses, the folder.
#include "main/launch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <sstream>

#include "main/command_line.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Calls launch with real folders and string streams, and checks the exit status, the printed
// texts, the configuration name and the folder the process ends up in. The current folder belongs
// to the whole process, so the fixture notes it before each test and returns to it afterwards.
// Tests that move first enter a temporary folder and compare later positions with it.
std::string currentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : before_(currentFolder()) {}
  // The body runs before the members are destroyed, so the process has left the temporary folder
  // by the time dir goes away.
  ~LaunchTest() override { EXPECT_EQ(::chdir(before_.c_str()), 0); }

  Launch run(const std::vector<std::string>& args) { return launch(args, out, err); }

  std::ostringstream out, err;
  test::TempDir dir;

 private:
  std::string before_;
};

TEST_F(LaunchTest, HelpVersionAndErrorsEndTheRunWithTheirTexts) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // The expected texts come from the same functions launch uses, so rewording the help does not
  // break these rows; the wording is tested with the parser.
  const Case cases[] = {
      {{"--help"}, 0, helpText(), ""},
      {{"-V"}, 0, versionText(), ""},
      {{"-x"}, kUsageExit, "", "tavimor: unknown option '-x'\n" + usageText()},
      {{"a", "b"}, kUsageExit, "", "tavimor: unknown command 'a'\n" + usageText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    out.str("");
    err.str("");
    Launch launched = run(c.args);
    // An empty optional is unequal to any number, so this also proves that the run ended here.
    EXPECT_EQ(launched.exitStatus, c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST_F(LaunchTest, OutputThatCannotBeWrittenEndsWithWriteError) {
  // With badbit set every insertion fails, as on a full disk, so the failure has to be found from
  // the stream's state after writing.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(run({"--version"}).exitStatus, 101);
  EXPECT_EQ(err.str(),
            "Runtime error 101: cannot write standard output: write error or disk full\n");
}

TEST_F(LaunchTest, WithoutOptionsTheDefaultFileInTheCurrentFolder) {
  std::string here = currentFolder();
  Launch launched = run({});
  // No exit status means that the program goes on to run.
  EXPECT_FALSE(launched.exitStatus);
  EXPECT_EQ(launched.configName, "./tavimor.cfg");
  EXPECT_EQ(currentFolder(), here);
  EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(LaunchTest, ConfigFileMovesTheRunIntoItsFolder) {
  dir.write("node/sub/point.cfg", "");
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // Asked from the system instead of taken from dir.path(), because getcwd gives the path with
  // symbolic links resolved and the comparisons below use it too.
  std::string root = currentFolder();
  Launch launched = run({"-c", "node/sub/point.cfg"});
  EXPECT_FALSE(launched.exitStatus);
  EXPECT_EQ(launched.configName, "./point.cfg");
  EXPECT_EQ(currentFolder(), root + "/node/sub");

  // An absolute path this time, with a colon in the name: the name must come back whole, behind
  // "./".
  launched = run({"--config=" + root + "/node/C:x.cfg"});
  EXPECT_EQ(launched.configName, "./C:x.cfg");
  EXPECT_EQ(currentFolder(), root + "/node");

  launched = run({"--config", "here.cfg"});  // no folder part: stays
  EXPECT_EQ(launched.configName, "./here.cfg");
  EXPECT_EQ(currentFolder(), root + "/node");
}

TEST_F(LaunchTest, FolderThatCannotBeEnteredLeavesNoFileToRead) {
  dir.write("plain-file", "");
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::string root = currentFolder();
  // Two ways for chdir to fail: the folder does not exist, or its name belongs to a plain file.
  for (const char* file : {"missing/tavimor.cfg", "plain-file/tavimor.cfg"}) {
    SCOPED_TRACE(file);
    Launch launched = run({"-c", file});
    // launch itself does not end the run; the empty name makes the later reading of the
    // configuration fail.
    EXPECT_FALSE(launched.exitStatus);
    EXPECT_EQ(launched.configName, "");
    EXPECT_EQ(currentFolder(), root);
  }
}

}  // namespace
}  // namespace tavimor
