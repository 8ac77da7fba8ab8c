// Tests of a husky configuration read as husky reads it: variables and
// conditions across its files, includes found where husky finds them.
#include "tosser/husky_files.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

std::optional<std::string> environment(const std::string& name) {
  if (name == "FIDOHOME") return "/srv/fido";
  return std::nullopt;
}

// A point 2:240/5.7 whose fidoconfig is etc/config, the way real nodes write
// one: variables, the environment, a block for the tosser, a relative include.
struct Node : test::TosserSession {
  Node() {
    session.settings.FIDOCONFIG = "srv/fido/etc/config";
    session.settings.MSGBASE = "/srv/fido/msg";
    session.aka().ORIGADDR = "2:240/5.7";
    fs.mkdir("srv/fido/msg");
    fs.write("srv/fido/etc/config",
             "set FIDO=[FIDOHOME]\n"
             "Address 2:240/5.7\n"
             "include [FIDO]/etc/links\n"
             "LockFile [FIDO]/sem/hpt.lck\n"
             "AdvisoryLock 3\n"
             "if [module]==hpt\n"
             "  NetmailArea NETMAIL [FIDO]/msg/netmail -b Msg\n"
             "  include etc/areas.rel\n"
             "else\n"
             "  NetmailArea OTHER /elsewhere\n"
             "  EchoArea HIDDEN /srv/fido/msg/hidden 2:240/5\n"
             "endif\n");
    fs.write("srv/fido/etc/links", "Link Uplink\n  Aka 2:240/5\n");
    // Found from the folder husky runs in, which is the program's here.
    fs.write("etc/areas.rel", "EchoArea OLD [FIDO]/msg/old 2:240/5\n");
  }
  ConfigFiles read() {
    HuskyFormat format(session.settings, "/srv/fido/msg", session.aka());
    return readHuskyFiles(
        fs, format, [](std::string_view) { return true; }, environment);
  }
};

TEST(HuskyFiles, VariablesConditionsAndIncludesAsHuskyReadsThem) {
  Node n;
  ConfigFiles config = n.read();
  std::vector<std::string> names;
  for (const ConfigFile& f : config.files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"srv/fido/etc/config", "/srv/fido/etc/links",
                                             "etc/areas.rel"}));
  EXPECT_EQ(config.facts.lockFile, "/srv/fido/sem/hpt.lck");
  EXPECT_EQ(config.facts.advisoryLock, 3);
  ASSERT_EQ(config.facts.netmailAreas.size(), 1u);
  EXPECT_EQ(config.facts.netmailAreas[0].area,
            (NetmailArea{"/srv/fido/msg/netmail", NetmailKind::Msg}));
  EXPECT_EQ(config.facts.links, std::vector<std::string>{"2:240/5"});
  EXPECT_EQ(config.facts.basePaths,
            (std::vector<std::string>{"/srv/fido/msg/netmail", "/srv/fido/msg/old"}));
  ASSERT_EQ(config.files[2].definitions.size(), 1u);
  EXPECT_EQ(config.files[2].definitions[0].tag, "OLD");
  ASSERT_EQ(config.files[0].definitions.size(), 1u) << "HIDDEN is in a branch hpt does not read";
  EXPECT_EQ(config.files[0].definitions[0].tag, "NETMAIL");
}

// A cancel takes the definition out of the file that holds it; an area of a
// branch hpt does not read is no definition and is ordered as a new one.
TEST(HuskyFiles, ARequestEditsTheFilesHuskyReads) {
  Node n;
  ::setenv("FIDOHOME", "/srv/fido", 1);
  n.area("OLD", "-");
  n.area("HIDDEN", "+");
  TosserUpdate u = n.update();
  ::unsetenv("FIDOHOME");
  EXPECT_EQ(u.removed, std::vector<std::string>{"OLD"});
  EXPECT_EQ(u.added, std::vector<std::string>{"HIDDEN"});
  EXPECT_EQ(n.fs.read("etc/areas.rel"), "");
  EXPECT_NE(n.fs.read("srv/fido/etc/config").find("EchoArea HIDDEN /srv/fido/msg/hidden "),
            std::string::npos);
}

TEST(HuskyFiles, WhatCannotBeReadIsNamedWithItsLine) {
  struct Case {
    const char* name;
    std::string config;
    std::string error;
  } cases[] = {
      {"an include found neither way", "Aka 1\ninclude etc/none\n",
       "Runtime error 2: cannot open etc/none: include in line 2 of fido/config, looked for as "
       "/etc/none and /fido/etc/none"},
      {"an absolute one", "include /no/where\n",
       "Runtime error 2: cannot open /no/where: include in line 1 of fido/config, looked for as "
       "/no/where"},
      {"an include that needs a command", "include `ls`\n",
       "Runtime error 100: cannot read fido/config: line 1 needs a command run (`...`), which "
       "tavimor never runs"},
      {"a lock file that needs one", "set S=`date`\n\nLockFile /[S]\n",
       "Runtime error 100: cannot read fido/config: line 3 needs a command run (`...`), which "
       "tavimor never runs"},
      {"an area's tag", "EchoArea `x` /msg/x\n",
       "Runtime error 100: cannot read fido/config: line 1 needs a command run (`...`), which "
       "tavimor never runs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TosserSession t;
    t.session.settings.FIDOCONFIG = "fido/config";
    t.fs.write("fido/config", c.config);
    HuskyFormat format(t.session.settings, "/msg", t.session.aka());
    try {
      readHuskyFiles(
          t.fs, format, [](std::string_view) { return true; }, environment);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // Lines the program does not use may hold a command.
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "fido/config";
  t.fs.write("fido/config", "Sysop `whoami`\nEchoArea A /msg/a -d \"`date`\" 2:240/5\n");
  HuskyFormat format(t.session.settings, "/msg", t.session.aka());
  ConfigFiles config = readHuskyFiles(
      t.fs, format, [](std::string_view) { return true; }, environment);
  EXPECT_EQ(config.files[0].definitions.size(), 1u);
}

}  // namespace
}  // namespace tavimor
