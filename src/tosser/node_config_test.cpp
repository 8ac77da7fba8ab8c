// Tests of the settings a node's own husky or CrashMail II configuration
// gives: which links are uplinks, where each value came from, LinkDefaults,
// the statements husky refuses, and the uplinks set aside with why.
#include "tosser/node_config.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace tavimor {
namespace {

// Passed in place of the process environment, so the results do not depend on the machine; any
// variable but FIDOHOME is unset.
std::optional<std::string> environment(const std::string& name) {
  if (name == "FIDOHOME") return "/srv/fido";
  return std::nullopt;
}

// Runs takeHuskyNode on a configuration held in memory; a test then looks at settings and at the
// origin recorded for each value.
struct HuskyNode : ::testing::Test {
  std::vector<std::string> read(const std::string& config) {
    fs.write("/etc/fido/config", config);
    // Starts from fresh settings, so a test may call read() several times without AKAs of an
    // earlier call remaining. Whatever a test sets before read() is lost.
    settings = Settings{};
    settings.FIDOCONFIG = "/etc/fido/config";
    return takeHuskyNode(fs, settings, "/data/tavimor", environment);
  }
  // Gives "default" when no origin is recorded, which is how the tests tell a value that was left
  // alone from one that was taken.
  std::string origin(const char* keyword, int aka) const {
    const Origin* o = settings.origins.find(keyword, aka);
    return o ? describeOrigin(*o) : "default";
  }

  test::MemoryFileSystem fs;
  Settings settings;
};

// A point's fidoconfig names one link, which forwards nothing: it is the uplink.
TEST_F(HuskyNode, APointsOneLinkIsItsUplink) {
  EXPECT_EQ(read("Sysop Ivan Petrov\n"
                 "Address 2:5020/200.7@fidonet\n"
                 "Address 21:1/1.7\n"
                 "\n"
                 "Link Boss\n"
                 "  Aka 2:5020/200\n"
                 "  Password secret\n"),
            std::vector<std::string>{});
  EXPECT_EQ(settings.SYSOPNAME, "Ivan Petrov");
  // Settings that belong to no AKA are recorded under number 0.
  EXPECT_EQ(origin("SYSOPNAME", 0), "/etc/fido/config line 1 (Sysop)");
  ASSERT_EQ(settings.akaCount, 1);
  const AkaSettings& a = settings.aka(1);
  EXPECT_EQ(a.DESTADDR, "2:5020/200");
  // The first of the two Address lines serves as the own address, and its "@fidonet" is dropped.
  EXPECT_EQ(a.ORIGADDR, "2:5020/200.7");
  EXPECT_EQ(origin("ORIGADDR", 1), "/etc/fido/config line 2 (Address)");
  EXPECT_EQ(a.PASSWORD, "secret");
  EXPECT_EQ(origin("PASSWORD", 1), "/etc/fido/config line 7 (Password)");
  EXPECT_EQ(a.AREAFIXNAME, "AreaFix");
  // The link has no areafixName, so put() left the default name and recorded no origin.
  EXPECT_EQ(origin("AREAFIXNAME", 1), "default");
  EXPECT_EQ(a.AREAFIXLIST, "/data/tavimor/2_5020_200.lst");
  // The fidoconfig names no list, so the path comes from ownListFile() and the origin marks it as
  // the program's own.
  EXPECT_TRUE(keptByProgram(settings, "AREAFIXLIST", 1));
  // Password set the file password too, but without file forwarding addAka() returns before it
  // makes any file area setting.
  EXPECT_EQ(a.FILESCANLIST, "");
  EXPECT_FALSE(settings.tosserPlacesBases);
}

// A node with three links: the two that forward requests (one by its forward
// file alone) are its uplinks, the downlink is not.
TEST_F(HuskyNode, LinksThatForwardRequestsAreTheUplinks) {
  EXPECT_EQ(read("Address 2:5020/100\n"
                 "Address 2:5020/1000\n"
                 "MsgBaseDir /var/spool/fido/msg/\n"
                 "Link Hub\n"
                 "  Aka 2:5020/1\n"
                 "  OurAka 2:5020/1000\n"
                 "  Password pkt\n"
                 "  areafixPwd robot\n"
                 "  areafixName AreaMgr\n"
                 "  areafixForwardRequests on\n"
                 "  filefixPwd files\n"
                 "  filefixFwdFile /srv/fido/hub.fil\n"
                 "Link Downlink\n"
                 "  Aka 2:5020/300\n"
                 "  Password down\n"
                 "  areafixForwardRequests off\n"
                 "Link Other\n"
                 "  Aka 2:5020/2\n"
                 "  AREAFIXPWD other\n"
                 "  AreafixFwdFile /srv/fido/other.na\n"),
            std::vector<std::string>{});
  // Two of the three: once any link forwards, Downlink with its "off" is left out.
  ASSERT_EQ(settings.akaCount, 2);
  const AkaSettings& hub = settings.aka(1);
  EXPECT_EQ(hub.DESTADDR, "2:5020/1");
  EXPECT_EQ(hub.ORIGADDR, "2:5020/1000");
  EXPECT_EQ(origin("ORIGADDR", 1), "/etc/fido/config line 6 (OurAka)");
  // Password gave "pkt" to both robots first; areafixPwd and filefixPwd, read later, each replaced
  // their own. "pkt" is therefore left in neither.
  EXPECT_EQ(hub.PASSWORD, "robot");
  EXPECT_EQ(origin("PASSWORD", 1), "/etc/fido/config line 8 (areafixPwd)");
  EXPECT_EQ(hub.AREAFIXNAME, "AreaMgr");
  EXPECT_EQ(hub.FSPASSWORD, "files");
  // No filefixName is given, so the default robot name stays.
  EXPECT_EQ(hub.FILESCANNAME, "FileScan");
  // Naming filefixFwdFile is enough for file requests; areafixForwardRequests speaks for echo
  // areas only.
  EXPECT_EQ(hub.FILESCANLIST, "/srv/fido/hub.fil");
  const AkaSettings& other = settings.aka(2);
  EXPECT_EQ(other.DESTADDR, "2:5020/2");
  // Other has no OurAka, so it gets the first Address and not the one that Hub names.
  EXPECT_EQ(other.ORIGADDR, "2:5020/100");
  EXPECT_EQ(other.PASSWORD, "other");
  EXPECT_EQ(other.AREAFIXLIST, "/srv/fido/other.na");
  EXPECT_EQ(origin("AREAFIXLIST", 2), "/etc/fido/config line 20 (AreafixFwdFile)");
  // A downlink is passed over before takeUplinks() sees it, so it is not reported as set aside
  // either.
  EXPECT_TRUE(settings.setAside.empty());
  EXPECT_TRUE(settings.tosserPlacesBases);
}

// LinkDefaults are copied into every link after them, and a link's own line
// read later wins; destroy ends them.
TEST_F(HuskyNode, LinkDefaultsApplyAsHuskyAppliesThem) {
  // None of the links forwards, so all three are candidates; what differs is which defaults each
  // was given.
  EXPECT_EQ(read("Address 2:5020/100.5\n"
                 "LinkDefaults begin\n"
                 "  areafixPwd common\n"
                 "  areafixName Robot\n"
                 "LinkDefaults end\n"
                 "Link A\n"
                 "  Aka 2:5020/1\n"
                 "  Password own\n"
                 "Link B\n"
                 "  Aka 2:5020/2\n"
                 "  areafixName Manager\n"
                 "LinkDefaults destroy\n"
                 "Link C\n"
                 "  Aka 2:5020/3\n"),
            std::vector<std::string>{});
  // Only A and B: C comes after destroy and has no password of its own.
  ASSERT_EQ(settings.akaCount, 2);
  EXPECT_EQ(settings.aka(1).PASSWORD, "own");  // Password, read after the default
  EXPECT_EQ(settings.aka(1).AREAFIXNAME, "Robot");
  // The origin is the line inside LinkDefaults, not the Link that received the copy, so a reader
  // is sent to where the value can be changed.
  EXPECT_EQ(origin("AREAFIXNAME", 1), "/etc/fido/config line 4 (areafixName)");
  // B has no password line, so the default from areafixPwd stays, while its own areafixName
  // replaces the default name.
  EXPECT_EQ(settings.aka(2).PASSWORD, "common");
  EXPECT_EQ(settings.aka(2).AREAFIXNAME, "Manager");
  // C has an address and gets the own address from Address, so the missing password is the first
  // reason that applies.
  EXPECT_EQ(settings.setAside,
            std::vector<std::string>{"Link C (/etc/fido/config line 13): no password"});
}

// Variables, the environment and includes are read as husky reads them; a
// value from an included file names that file.
TEST_F(HuskyNode, IncludesAndVariables) {
  // HUB and PW are set in the including file, so this checks that variables carry over into an
  // included one.
  fs.write("/srv/fido/links.cfg",
           "Link Uplink\n"
           "  Aka [HUB]\n"
           "  areafixPwd [PW]\n"
           "  forwardRequests\n");
  // FIDOHOME is not set in the file; it comes from environment() above and leads to
  // /srv/fido/links.cfg.
  EXPECT_EQ(read("set HUB=2:5020/1\n"
                 "set PW=word\n"
                 "Address 2:5020/1.7\n"
                 "include [FIDOHOME]/links.cfg\n"),
            std::vector<std::string>{});
  ASSERT_EQ(settings.akaCount, 1);
  EXPECT_EQ(settings.aka(1).DESTADDR, "2:5020/1");
  EXPECT_EQ(settings.aka(1).PASSWORD, "word");
  // The line is counted within the included file, where areafixPwd is the third.
  EXPECT_EQ(origin("PASSWORD", 1), "/srv/fido/links.cfg line 3 (areafixPwd)");
  // The bare forwardRequests means both robots: FileScan has a list kept here.
  EXPECT_EQ(settings.aka(1).FILESCANLIST, "/data/tavimor/2_5020_1.fil");
}

// What hpt 1.9 refuses is refused with its file and line, nothing taken.
TEST_F(HuskyNode, StatementsHuskyRefusesAreNamed) {
  // Each configuration has exactly one refused statement, and the message must quote its keyword
  // in the letter case used there.
  struct Case {
    const char* name;
    std::string config;
    std::string message;
  } cases[] = {
      {"old robot name", "Address 2:5020/1.7\nLink U\n  Aka 2:5020/1\n  RemoteRobotName AreaFix\n",
       "/etc/fido/config line 4: hpt 1.9 refuses RemoteRobotName (areafixName takes its place)"},
      {"old forward file",
       "Address 2:5020/1.7\nLink U\n  Aka 2:5020/1\n  forwardRequestFile /x.lst\n",
       "/etc/fido/config line 4: hpt 1.9 refuses forwardRequestFile (areafixFwdFile takes its "
       "place)"},
      {"a link's keyword before any link", "Address 2:5020/1.7\nareafixPwd x\n",
       "/etc/fido/config line 2: areafixPwd stands before any Link"},
      {"a keyword without its value",
       "Address 2:5020/1.7\nLink U\n  Aka 2:5020/1\n  Password x\n  areafixName\n",
       "/etc/fido/config line 5: areafixName without a value"},
  };
  // Each read() resets settings, so the AKA count below belongs to this case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.config), std::vector<std::string>{c.message});
    // The last case has a link with address and password, yet gives no AKA: takeHuskyNode returns
    // the refusals before it takes anything.
    EXPECT_EQ(settings.akaCount, 0);
  }
}

// An uplink that gives no AKA is set aside with why; two of one address are one.
TEST_F(HuskyNode, UplinksSetAsideWithWhy) {
  // All four links forward requests, so none is left out early and each reaches the checks of
  // takeUplinks(). The bare areafixForwardRequests counts as on.
  EXPECT_EQ(read("Address 2:5020/1.7\n"
                 "Link NoAddress\n  Password x\n  areafixForwardRequests\n"
                 "Link Bad\n  Aka 2:5020/x\n  Password x\n  areafixForwardRequests\n"
                 "Link Good\n  Aka 2:5020/1\n  Password x\n  areafixForwardRequests\n"
                 "Link Again\n  Aka 2:5020/1@fidonet\n  Password y\n  areafixForwardRequests\n"),
            std::vector<std::string>{});
  ASSERT_EQ(settings.akaCount, 1);
  // The first link of an address wins; the password "y" of Again is not merged into it.
  EXPECT_EQ(settings.aka(1).PASSWORD, "x");
  // In the order of the links. The address that cannot be read is quoted as written, and a double
  // names both links with their lines, 13 and 9.
  EXPECT_EQ(settings.setAside,
            (std::vector<std::string>{
                "Link NoAddress (/etc/fido/config line 2): no address",
                "Link Bad (/etc/fido/config line 5): an address that cannot be read (2:5020/x)",
                "Link Again (/etc/fido/config line 13): the same address as Link Good "
                "(/etc/fido/config line 9), one AKA"}));
}

TEST_F(HuskyNode, NoAddressOfOurOwnIsNoAka) {
  // There is no Address line and no ourAka, so firstAddress_ has nothing to fill in. This is no
  // refusal: the returned list is empty and the reason goes to setAside.
  EXPECT_EQ(read("Link U\n  Aka 2:5020/1\n  Password x\n"), std::vector<std::string>{});
  EXPECT_EQ(settings.akaCount, 0);
  EXPECT_EQ(settings.setAside,
            std::vector<std::string>{"Link U (/etc/fido/config line 1): no own address"});
}

// A line tavimor.cfg gave is kept.
TEST_F(HuskyNode, TheSysopTavimorCfgNamesStays) {
  // Written here and not through read(), which would replace settings and lose the name set below.
  fs.write("/etc/fido/config", "Sysop Other Name\n");
  settings.FIDOCONFIG = "/etc/fido/config";
  settings.SYSOPNAME = "JOE SYSOP";
  // A configuration without links is no error either; the call returns an empty list.
  EXPECT_EQ(takeHuskyNode(fs, settings, "/data", environment), std::vector<std::string>{});
  EXPECT_EQ(settings.SYSOPNAME, "JOE SYSOP");
}

// CrashMail II's prefs: the nodes with a REMOTEAF are the uplinks, AREALIST
// names their lists.
TEST(CrashmailNode, NodesWithARemoteRobotAreTheUplinks) {
  test::MemoryFileSystem fs;
  // Three nodes for three outcomes: 2:200/108 has a robot and a password, 2:200/300 has no
  // REMOTEAF, and 21:1/100 has a REMOTEAF with an empty password.
  fs.write("/etc/crashmail.prefs",
           "SYSOP \"John Doe\"\n"
           "AKA 2:200/108.7\n"
           "AKA 21:1/1.7\n"
           "NODE 2:200/108 \"\" \"pkt\" NOTIFY\n"
           "REMOTEAF \"AreaFix\" \"secret\" NEEDSPLUS\n"
           "REMOTESYSOP \"Sysop\"\n"
           "NODE 2:200/300 \"\" \"\"\n"
           "NODE 21:1/100 \"\" \"\"\n"
           "REMOTEAF Robot \"\"\n"
           "AREALIST 2:200/108 \"/var/fido/uplink.na\" GROUP A FORWARD\n"
           "AREA \"DEFAULT_A\" 2:200/108.7 JAM \"/var/fido/msg/%a\"\n");
  Settings settings;
  settings.CRASHMAILPREFS = "/etc/crashmail.prefs";
  EXPECT_EQ(takeCrashmailNode(fs, settings, "/data"), std::vector<std::string>{});
  EXPECT_EQ(settings.SYSOPNAME, "John Doe");
  ASSERT_EQ(settings.akaCount, 1);
  const AkaSettings& a = settings.aka(1);
  EXPECT_EQ(a.DESTADDR, "2:200/108");
  // The first AKA line is the own address, though a second one follows.
  EXPECT_EQ(a.ORIGADDR, "2:200/108.7");
  // Comes from REMOTEAF; the "pkt" on the NODE line is not used for the robot.
  EXPECT_EQ(a.PASSWORD, "secret");
  EXPECT_EQ(a.AREAFIXNAME, "AreaFix");
  EXPECT_EQ(a.AREAFIXLIST, "/var/fido/uplink.na");
  EXPECT_EQ(describeOrigin(*settings.origins.find("AREAFIXLIST", 1)),
            "/etc/crashmail.prefs line 10 (AREALIST)");
  EXPECT_EQ(describeOrigin(*settings.origins.find("PASSWORD", 1)),
            "/etc/crashmail.prefs line 5 (REMOTEAF)");
  // Node 2:200/300 is missing from this list: without a REMOTEAF it is no uplink at all, so there
  // is nothing to set aside.
  EXPECT_EQ(settings.setAside,
            std::vector<std::string>{"NODE 21:1/100 (/etc/crashmail.prefs line 8): no password"});
  EXPECT_TRUE(settings.tosserPlacesBases);
}

// All three messages are expected together, so reading must go on after a refused line and not
// stop at the first.
TEST(CrashmailNode, LinesCrashmailRefusesAreNamed) {
  test::MemoryFileSystem fs;
  fs.write("prefs",
           "AKA 2:200/108.7\nREMOTEAF AreaFix secret\nNODE 2:200/108\nAREALIST 2:200/108 \"\"\n");
  Settings settings;
  settings.CRASHMAILPREFS = "prefs";
  EXPECT_EQ(takeCrashmailNode(fs, settings, "/data"),
            (std::vector<std::string>{"prefs line 2: REMOTEAF stands before any NODE",
                                      "prefs line 3: NODE needs an address and a packer",
                                      "prefs line 4: AREALIST needs a node and a file"}));
}

TEST(ConfigKind, ToldByTheFirstKeywordOnlyOneOfThemReads) {
  // Leading comments in either style, ';' or '#', decide nothing. In the CrashMail II case SYSOP
  // is passed over and AKA decides, and an empty file falls back to Tavimor.
  struct Case {
    const char* content;
    ConfigKind kind;
  } cases[] = {
      {"; tavimor\r\nSysopName Joe\r\nANZAKA 1\r\n", ConfigKind::Tavimor},
      {"# fidoconfig\nSysop Joe\naddress 2:5020/1.7\n", ConfigKind::Husky},
      {"set FIDO=/srv\ninclude [FIDO]/main\n", ConfigKind::Husky},
      {"; CrashMail II\nSYSOP \"Joe\"\nAKA 2:200/108.7\nNODE 2:200/108 \"\" \"\"\n",
       ConfigKind::Crashmail},
      {"", ConfigKind::Tavimor},
      {"Sysop Joe\n", ConfigKind::Tavimor},  // nothing decides: read as today
  };
  for (const Case& c : cases) EXPECT_EQ(configKindOf(c.content), c.kind) << c.content;
}

// Covers a point address, whose '.' is replaced too, a folder that already ends in '/', which gets
// no second one, and an empty folder, which adds no '/'.
TEST(OwnListFile, NamedAfterTheAddress) {
  EXPECT_EQ(ownListFile("/d", "2:5020/1.5", false), "/d/2_5020_1_5.lst");
  EXPECT_EQ(ownListFile("/d/", "2:5020/1", true), "/d/2_5020_1.fil");
  EXPECT_EQ(ownListFile("", "2:5020/1", false), "2_5020_1.lst");
}

}  // namespace
}  // namespace tavimor
