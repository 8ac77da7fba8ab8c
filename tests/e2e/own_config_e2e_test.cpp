// End-to-end: nodes whose only configuration is their tosser's. A husky node
// found by FIDOCONFIG alone, and a CrashMail II point found by CMCONFIGFILE,
// whose real CrashMail II uplink answers: the commands and the screen work on
// the uplink's list kept in the program's own folder, and the requests go to
// the robot with the password the tosser's configuration gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pty_run.h"
#include "support/crashmail_nodes.h"
#include "support/process_runner.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) { return test::fileBytes(path.string()); }

// The environment of a screen run, set while it lives (the pty's child takes
// the test's environment).
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::vector<std::pair<std::string, std::string>> variables)
      : variables_(std::move(variables)) {
    for (const auto& [name, value] : variables_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : variables_) ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
};

// The MSGID of the last request the record holds ("2:5020/200 6b3a0d7c").
std::string lastMsgid(const fs::path& record) {
  std::istringstream lines(read(record));
  std::string line, msgid;
  while (std::getline(lines, line))
    if (line.starts_with("msgid ")) msgid = line.substr(6, line.find_last_not_of("\r") - 5);
  return msgid;
}

// A node 2:5020/200 of the hub 2:5020/100; its fidoconfig names the hub's
// robot and its password, and no list file, so the list is kept in the
// program's folder under XDG_DATA_HOME. The commands run in an empty folder.
class HuskyAloneE2e : public ::testing::Test {
 protected:
  HuskyAloneE2e() {
    dir_.mkdir("work");
    dir_.mkdir("fido/netmail");
    dir_.mkdir("fido/msg");
    dir_.write("fido/config", "set FIDO=" + dir_.path() +
                                  "/fido\n"
                                  "Sysop Point Sysop\n"
                                  "Address 2:5020/200\n"
                                  "NetmailArea NETMAIL [FIDO]/netmail -b Msg\n"
                                  "MsgBaseDir [FIDO]/msg/\n"
                                  "EchoAreaDefaults -b Jam\n"
                                  "include [FIDO]/links\n");
    dir_.write("fido/hub.fil", "NODEDIFF Nodelist differences\n");
    dir_.write("fido/links",
               "Link Hub\n  Aka 2:5020/100\n  Password packets\n  areafixPwd robotword\n"
               "  areafixForwardRequests on\n  filefixPwd files\n"
               "  filefixFwdFile [FIDO]/hub.fil\n"
               "Link Down\n  Aka 2:5020/300\n  Password other\n");
  }

  test::RunResult run(const std::vector<std::string>& args) {
    std::ofstream(log(), std::ios::trunc).close();
    return test::runBounded(programPath(), args, dir_.file("work"), log(), std::chrono::seconds(10),
                            environment());
  }
  std::vector<std::string> environment() const {
    return {"FIDOCONFIG=" + dir_.file("fido/config"), "XDG_DATA_HOME=" + dir_.file("data")};
  }
  std::string log() const { return dir_.file("log"); }
  fs::path own(const std::string& name) const { return fs::path(dir_.file("data/tavimor")) / name; }

  test::TempDir dir_;
};

TEST_F(HuskyAloneE2e, CommandsAndScreenWorkOnTheFidoconfigAlone) {
  ASSERT_EQ(run({"config"}).exitStatus, 0) << read(log());
  std::string config = read(log());
  EXPECT_NE(config.find("; " + dir_.file("fido/links") +
                        " line 4 (areafixPwd)\n"
                        "PASSWORD 1 ********\n"),
            std::string::npos)
      << config;
  EXPECT_EQ(config.find("robotword"), std::string::npos);
  EXPECT_NE(config.find("AREAFIXLIST 1 " + own("2_5020_100.lst").string()), std::string::npos);

  // -c names the fidoconfig as well, told by its content.
  ASSERT_EQ(run({"-c", dir_.file("fido/config"), "config"}).exitStatus, 0) << read(log());
  EXPECT_NE(read(log()).find("(-c " + dir_.file("fido/config") + ")"), std::string::npos)
      << read(log());

  // %LIST goes to the hub's robot with the robot's password as its subject.
  ASSERT_EQ(run({"order", "%LIST"}).exitStatus, 0) << read(log());
  std::string said = read(log());
  ASSERT_TRUE(said.starts_with("netmail ")) << said;
  std::string request = read(said.substr(8, said.find(" to ") - 8));
  ASSERT_GE(request.size(), 190u);
  EXPECT_EQ(request.substr(36, 7), "AreaFix");
  EXPECT_EQ(request.substr(72, 10), std::string("robotword\0", 10));
  EXPECT_NE(request.find("%LIST"), std::string::npos);

  // hpt's answer, as hpt 1.9 wrote it, now to our request.
  std::string answer = read(test::corpusDir() + "/replies/husky/list.msg");
  ASSERT_FALSE(answer.empty());
  std::string msgid = lastMsgid(own("tavimor.req"));
  ASSERT_FALSE(msgid.empty());
  std::size_t reply = answer.find("REPLY: 2:5020/200 24440000");
  ASSERT_NE(reply, std::string::npos);
  answer.replace(reply + 7, 19, msgid);
  dir_.write("fido/netmail/7.msg", answer);
  ASSERT_EQ(run({"replies", "--take"}).exitStatus, 0) << read(log());
  EXPECT_NE(read(log()).find("taken over as " + own("2_5020_100.lst").string()), std::string::npos)
      << read(log());

  ASSERT_EQ(run({"list", "-a", "2:5020/100"}).exitStatus, 0) << read(log());
  EXPECT_NE(read(log()).find("\tLINUX.GENERAL\tLinux talk\n"), std::string::npos) << read(log());

  // FileScan mode from the link's filefix lines.
  ASSERT_EQ(run({"list", "-f"}).exitStatus, 0) << read(log());
  EXPECT_EQ(read(log()), "\tNODEDIFF\tNodelist differences\n");

  ASSERT_EQ(run({"order", "LINUX.GENERAL"}).exitStatus, 0) << read(log());
  EXPECT_NE(read(dir_.file("fido/config"))
                .find("EchoArea LINUX.GENERAL " + dir_.file("fido/msg/linux.general") +
                      " -a 2:5020/200 -d \"Linux talk\" 2:5020/100\n"),
            std::string::npos)
      << read(dir_.file("fido/config"));

  {
    ScopedEnvironment environment(
        {{"FIDOCONFIG", dir_.file("fido/config")}, {"XDG_DATA_HOME", dir_.file("data")}});
    PtyRun screen(dir_.file("work"));
    ASSERT_TRUE(screen.waitForText("LINUX.GENERAL")) << screen.screen();
    EXPECT_TRUE(screen.waitForText("2:5020/200")) << screen.screen();
    screen.send("\x1b");
    EXPECT_EQ(screen.waitExit(), 0);
  }
  // Nothing of the program's own is left in the folder it ran in.
  EXPECT_TRUE(fs::is_empty(dir_.file("work")));
}

// The second demo: a husky point whose fidoconfig is its whole configuration.
TEST(HuskyDemoE2e, ThePointsFidoconfigIsEnough) {
  test::TempDir dir;
  fs::copy(TAVIMOR_EXAMPLES_DIR "/husky-point", dir.file("demo"), fs::copy_options::recursive);
  std::string log = dir.file("log");
  test::RunResult r =
      test::runBounded(programPath(), {"list"}, dir.file("demo"), log, std::chrono::seconds(10),
                       {"FIDO_DEMO=" + dir.file("demo"), "FIDOCONFIG=" + dir.file("demo/config"),
                        "XDG_DATA_HOME=" + dir.file("demo/data")});
  ASSERT_EQ(r.exitStatus, 0) << read(log);
  EXPECT_TRUE(read(log).starts_with("*\tFIDOTEST\tTest messages, nothing else\n")) << read(log);
}

// A CrashMail II point whose prefs name its uplink's robot and a DEFAULT
// area: the uplink, a real CrashMail II, answers %LIST and the order.
TEST(CrashmailAloneE2e, RealCrashmailAnswersTheRequestsOfThePrefsAlone) {
  if (test::CrashmailPair::program().empty()) GTEST_SKIP() << "crashmail is not installed";
  test::TempDir dir;
  std::string areas = dir.path() + "/ours/areas";
  test::CrashmailPair nodes(
      dir.path(), "2:2400/100.5", "2:2400/100", "2",
      "REMOTEAF \"AreaFix\" \"secret\"\nAREA \"DEFAULT\" 2:2400/100.5 MSG \"" + areas + "/%l\"\n");
  dir.mkdir("work");
  std::string log = dir.file("log");
  std::vector<std::string> environment = {"CMCONFIGFILE=" + nodes.ours.prefs.string(),
                                          "XDG_DATA_HOME=" + dir.file("data")};
  auto run = [&](const std::vector<std::string>& args) {
    std::ofstream(log, std::ios::trunc).close();
    return test::runBounded(programPath(), args, dir.file("work"), log, std::chrono::seconds(10),
                            environment);
  };
  fs::path list = fs::path(dir.file("data/tavimor")) / "2_2400_100.lst";

  ASSERT_EQ(run({"order", "%LIST"}).exitStatus, 0) << read(log);
  ASSERT_TRUE(nodes.roundTrip());
  ASSERT_EQ(run({"replies", "--take"}).exitStatus, 0) << read(log);
  EXPECT_NE(read(log).find("taken over as " + list.string()), std::string::npos) << read(log);
  EXPECT_NE(read(list).find("A.ECHO"), std::string::npos) << read(list);

  ASSERT_EQ(run({"order", "A.ECHO"}).exitStatus, 0) << read(log);
  EXPECT_NE(
      read(nodes.ours.prefs)
          .find("AREA \"A.ECHO\" 2:2400/100.5 MSG \"" + areas + "/a.echo\"\nEXPORT 2:2400/100\n"),
      std::string::npos)
      << read(nodes.ours.prefs);
  ASSERT_TRUE(nodes.roundTrip());
  ASSERT_EQ(run({"replies", "--take"}).exitStatus, 0) << read(log);
  EXPECT_NE(read(log).find("+A.ECHO\tdone"), std::string::npos) << read(log);
  EXPECT_TRUE(fs::is_empty(dir.file("work")));
}

}  // namespace
}  // namespace tavimor::e2e
