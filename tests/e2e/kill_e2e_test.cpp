// End-to-end: the real program killed (SIGKILL) at every step of a request's
// second phase, where its files take their new content, and a rename that a
// file system refuses. The next run finishes or puts back the request before
// it reads anything: every file is old or new as one whole request, a base
// reads the same by index and along its chain, no MSGID is given out twice,
// and no lock of the program's is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "netmail/netmail_base.h"
#include "netmail/stored_message.h"
#include "platform/posix_file_system.h"
#include "pty_run.h"
#include "support/process_runner.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fsys = std::filesystem;
using Files = std::map<std::string, std::string>;

// A node of a kind: its configuration's lines beyond the common ones, and
// the files of its tosser.
struct NodeKind {
  const char* name;
  std::string config;
  Files files;
  NetmailArea netmail;     // relative to the node
  std::string tosserLock;  // the tosser's lock file, "" when none
};

const std::string kCommon =
    "ANZAKA 1\nSYSOPNAME Demo Sysop\nORIGADDR 2:2400/100.5\nDESTADDR 2:2400/100\n"
    "PASSWORD secret\nAREAFIXLIST areas.lst\n";
const std::string kList = "FIRST.AREA First\r\nSECOND.AREA Second\r\nTHIRD.AREA Third\r\n";

std::vector<NodeKind> nodeKinds() {
  return {
      {"*.MSG netmail, husky",
       "NETMAIL netmail\nFIDOCONFIG fido/config\nMSGBASE msgbase\n",
       {{"fido/config",
         "LockFile hpt.lck\nAddress 2:2400/100.5\nLink Hub\nAka 2:2400/100\ninclude areas\n"},
        {"fido/areas", "EchoArea OLD.AREA /msgbase/old 2:2400/100\n"}},
       {"netmail", NetmailKind::Msg},
       "fido/hpt.lck"},
      {"JAM netmail, Squish configuration",
       "NETMAIL netmail/netmail\nNETMAILTYPE JAM\nSQUISHPATH squish.cfg\nMSGBASE msgbase\n",
       {{"squish.cfg", "EchoArea OLD.AREA msgbase/AR000001 -$ 2:2400/100\r\n"}},
       {"netmail/netmail", NetmailKind::Jam},
       ""},
      {"Squish netmail, AREA.BBS",
       "NETMAIL netmail/netmail\nNETMAILTYPE SQUISH\nAREABBS area.bbs\nTYP S\nMSGBASE msgbase\n",
       {{"area.bbs", "Demo BBS ! Sysop\r\n$msgbase/AR000001 OLD.AREA 2:2400/100\r\n"}},
       {"netmail/netmail", NetmailKind::Squish},
       ""},
  };
}

// Every file below dir with its bytes, the request lock's file aside, and
// the folder's own path (which a husky line holds) as "NODE".
Files filesUnder(const std::string& dir) {
  Files files;
  for (const auto& e : fsys::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string name = fsys::relative(e.path(), dir).string();
    if (name == "tavimor.lck" || name == "log" || name == "steps") continue;
    std::string bytes = test::fileBytes(e.path());
    for (std::size_t at; (at = bytes.find(dir)) != std::string::npos;)
      bytes.replace(at, dir.size(), "NODE");
    files[name] = bytes;
  }
  return files;
}

void layOut(const std::string& dir, const Files& files) {
  for (const auto& [name, given] : files) {
    std::string content = given;
    for (std::size_t at; (at = content.find("NODE")) != std::string::npos;)
      content.replace(at, 4, dir);
    fsys::create_directories(fsys::path(dir + "/" + name).parent_path());
    std::ofstream(dir + "/" + name, std::ios::binary) << content;
  }
  for (const char* folder : {"netmail", "msgbase"}) fsys::create_directories(dir + "/" + folder);
}

class KillE2e : public ::testing::TestWithParam<int> {
 protected:
  NodeKind kind = nodeKinds()[static_cast<std::size_t>(GetParam())];

  // Runs the program in node with args and the shim's settings env.
  test::RunResult run(const std::string& node, const std::vector<std::string>& args,
                      std::vector<std::string> env = {}) {
    env.push_back(std::string("LD_PRELOAD=") + TAVIMOR_KILL_SHIM);
    // The shim is preloaded before the sanitizers' runtime in their builds.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    return test::runBounded(programPath(), args, node, node + "/log", std::chrono::seconds(20),
                            env);
  }

  // The node after its first request (so that its netmail base has a message
  // and its tosser files a counter): the state every killed request starts from.
  Files startingNode(test::TempDir& dir) {
    Files files = kind.files;
    files["tavimor.cfg"] = kCommon + kind.config;
    files["areas.lst"] = kList;
    layOut(dir.path(), files);
    EXPECT_EQ(run(dir.path(), {"order", "FIRST.AREA"}).exitStatus, 0) << dir.read("log");
    std::remove((dir.path() + "/log").c_str());
    return filesUnder(dir.path());
  }

  // The MSGIDs of the messages in the node's netmail area.
  std::vector<std::string> msgids(const std::string& node) {
    PosixFileSystem fs(node);
    std::vector<std::string> ids;
    if (kind.netmail.kind == NetmailKind::Msg) {
      for (const auto& e : fsys::directory_iterator(node + "/" + kind.netmail.path))
        if (auto m = parseStoredMessage(test::fileBytes(e.path()))) ids.push_back(m->kludges.msgid);
      return ids;
    }
    for (const BaseMessage& m : baseMessages(readBaseFiles(fs, kind.netmail)))
      ids.push_back(m.message.kludges.msgid);
    return ids;
  }

  // What tells whether the request for SECOND.AREA took effect, file by file:
  // the list, the tosser's files, the record, the netmail; all agree.
  void expectWholeRequest(const std::string& node, const Files& before, const Files& after) {
    Files now = filesUnder(node);
    bool listNew = now.at("areas.lst") == after.at("areas.lst");
    EXPECT_TRUE(listNew || now.at("areas.lst") == before.at("areas.lst"));
    for (const auto& [name, content] : kind.files)
      EXPECT_EQ(now.at(name), (listNew ? after : before).at(name)) << name;
    std::string record = now.count("tavimor.req") ? now.at("tavimor.req") : "";
    EXPECT_EQ(record.find("sent +SECOND.AREA") != std::string::npos, listNew) << record;
    std::vector<std::string> ids = msgids(node);  // the base reads, by index and chain
    EXPECT_EQ(ids.size(), listNew ? 2u : 1u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    for (const auto& [name, content] : now)
      EXPECT_EQ(fsys::path(name).filename().string().rfind("TAV", 0), std::string::npos) << name;
  }
};

TEST_P(KillE2e, AKillAtAnyStepOfTheSecondPhaseLeavesAWholeRequest) {
  test::TempDir probeDir;
  const Files before = startingNode(probeDir);
  const std::string steps = probeDir.path() + "/steps";
  ASSERT_EQ(
      run(probeDir.path(), {"order", "SECOND.AREA"}, {"TAVIMOR_KILL_LOG=" + steps}).exitStatus, 0)
      << probeDir.read("log");
  const Files after = filesUnder(probeDir.path());
  std::vector<std::string> names;
  std::istringstream log(test::fileBytes(steps));
  for (std::string line; std::getline(log, line);) names.push_back(line);
  ASSERT_GE(names.size(), 5u) << "steps of the second phase";
  for (std::size_t i = 1; i <= names.size(); ++i) {
    SCOPED_TRACE(std::string(kind.name) + ", killed before " + names[i - 1]);
    test::TempDir dir;
    layOut(dir.path(), before);
    test::RunResult killed =
        run(dir.path(), {"order", "SECOND.AREA"}, {"TAVIMOR_KILL_AT=" + std::to_string(i)});
    ASSERT_EQ(killed.signal, SIGKILL) << dir.read("log");
    ASSERT_TRUE(dir.exists("tavimor.jnl")) << "stopped in the second phase";
    // The next run, one that only reads, finishes it before it reads.
    ASSERT_EQ(run(dir.path(), {"list"}).exitStatus, 0) << dir.read("log");
    EXPECT_NE(dir.read("log").find("a request that was stopped"), std::string::npos);
    EXPECT_FALSE(dir.exists("tavimor.jnl"));
    expectWholeRequest(dir.path(), before, after);
    // The next request is not held up by a lock the killed run left.
    std::remove((dir.path() + "/log").c_str());
    EXPECT_EQ(run(dir.path(), {"order", "THIRD.AREA"}).exitStatus, 0) << dir.read("log");
    if (!kind.tosserLock.empty()) {
      EXPECT_FALSE(dir.exists(kind.tosserLock));
    }
    std::vector<std::string> ids = msgids(dir.path());
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  }
}

// A file system that refuses to rename over the tosser's configuration (an
// immutable file): the request puts back what it did, and nothing changes.
TEST_P(KillE2e, ARenameRefusedPutsTheRequestBack) {
  test::TempDir dir;
  const Files before = startingNode(dir);
  std::string refused = kind.files.begin()->first;
  test::RunResult r = run(dir.path(), {"order", "SECOND.AREA"},
                          {"TAVIMOR_FAIL_RENAME=" + fsys::path(refused).filename().string()});
  EXPECT_NE(r.exitStatus, 0);
  EXPECT_NE(dir.read("log").find("nothing changed"), std::string::npos) << dir.read("log");
  Files now = filesUnder(dir.path());
  now.erase("log");
  EXPECT_EQ(now, before);
}

INSTANTIATE_TEST_SUITE_P(Nodes, KillE2e, ::testing::Range(0, 3));

}  // namespace
}  // namespace tavimor::e2e
