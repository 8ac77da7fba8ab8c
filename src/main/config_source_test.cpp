// Tests of where the configuration in force is found and how tavimor.cfg and
// the tosser's own configuration are read together; the language of the locale.
#include "main/config_source.h"

#include <gtest/gtest.h>

#include <map>

#include "main/config_command.h"
#include "main/startup.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

// Checks how the configuration in force is chosen, read and reported, working on files in memory
// and made-up environments. findConfiguration picks a source by file name, variables or content;
// readCheckedConfiguration fills Settings from it and returns the failed checks, an empty list
// meaning the program may run. The fixture supplies a complete tosser setup, and a test overwrites
// just the files its case is about. Locale and data folder need no files and are tested on
// variables alone. The lookup holds its own copy of the map and tells a variable set to "" from
// one that is not set.
Environment environmentOf(std::map<std::string, std::string> variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

constexpr const char* kFidoconfig =
    "Sysop Ivan Petrov\n"
    "Address 2:5020/200.7\n"
    "NetmailArea NETMAIL /fido/netmail -b Msg\n"
    "MsgBaseDir /fido/msg/\n"
    "Link Boss\n"
    "  Aka 2:5020/200\n"
    "  Password secret\n"
    "  areafixFwdFile /fido/boss.na\n"
    "Link Nobody\n"
    "  Password x\n";

// The folders and boss.na exist because the configuration is checked against the file system;
// without them a good fidoconfig would give messages. There is no tavimor.cfg here, so a test that
// wants one has to write it.
struct ConfigSourceTest : ::testing::Test {
  ConfigSourceTest() {
    fs.write("/fido/config", kFidoconfig);
    fs.write("/fido/boss.na", "LINUX.GENERAL Linux\n");
    fs.mkdir("/fido/netmail");
    fs.mkdir("/fido/msg");
    fs.write("/fido/crashmail.prefs", "SYSOP \"John\"\nAKA 2:200/108.7\n");
  }
  test::MemoryFileSystem fs;
};

TEST_F(ConfigSourceTest, FoundAsTheTosserFindsIt) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    ConfigKind kind;
    std::string file;
    std::string origin;
  } cases[] = {
      {"husky's variable",
       {{"FIDOCONFIG", "/fido/config"}},
       ConfigKind::Husky,
       "/fido/config",
       "FIDOCONFIG in the environment"},
      {"CrashMail II's variable",
       {{"CMCONFIGFILE", "/fido/crashmail.prefs"}},
       ConfigKind::Crashmail,
       "/fido/crashmail.prefs",
       "CMCONFIGFILE in the environment"},
      {"husky's first",
       {{"FIDOCONFIG", "/fido/config"}, {"CMCONFIGFILE", "/fido/crashmail.prefs"}},
       ConfigKind::Husky,
       "/fido/config",
       "FIDOCONFIG in the environment"},
      {"an empty variable is none", {{"FIDOCONFIG", ""}}, ConfigKind::Tavimor, "", "default"},
  };
  // The name searched for is tavimor.cfg, which does not exist yet, so the variables decide. With
  // FIDOCONFIG set to "" the search ends with kind Tavimor and an empty file, which startUp
  // reports as missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigSource source = findConfiguration(fs, kConfigFileName, "", environmentOf(c.environment));
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(source.file, c.file);
    EXPECT_EQ(describeOrigin(source.origin), c.origin);
  }
  // Written only after the loop: had it been there earlier, the case of the empty variable would
  // have found this file instead of nothing.
  fs.write("/etc/fido/config", "Address 2:5020/1.1\n");
  EXPECT_EQ(findConfiguration(fs, kConfigFileName, "", {}).file, "/etc/fido/config");
  // tavimor.cfg in the folder comes first.
  fs.write("tavimor.cfg", "ANZAKA 1\r\n");
  // All three candidates are present now, the file in /etc/fido, the one FIDOCONFIG names and
  // tavimor.cfg, so the result shows their precedence.
  ConfigSource own =
      findConfiguration(fs, kConfigFileName, "", environmentOf({{"FIDOCONFIG", "/fido/config"}}));
  EXPECT_EQ(own.kind, ConfigKind::Tavimor);
  EXPECT_EQ(own.file, kConfigFileName);
}

// -c names any of the three, told by its content.
TEST_F(ConfigSourceTest, AFileTheCommandLineNamesIsToldByItsContent) {
  // The names give no hint of the kind: two of the files end in .cfg but hold different formats,
  // so only their keywords can tell them apart.
  fs.write("node.cfg", kFidoconfig);
  fs.write("cm.prefs", "SYSOP \"John\"\nNODE 2:200/108 \"\" \"\"\n");
  fs.write("point.cfg", "SYSOPNAME Joe\r\nANZAKA 1\r\n");
  // The two names differ as they do after launch has changed into the folder x: the first is
  // opened from there, the second is what the user typed and what the origin must quote.
  EXPECT_EQ(findConfiguration(fs, "./node.cfg", "x/node.cfg", {}).kind, ConfigKind::Husky);
  EXPECT_EQ(describeOrigin(findConfiguration(fs, "./node.cfg", "x/node.cfg", {}).origin),
            "-c x/node.cfg");
  EXPECT_EQ(findConfiguration(fs, "./cm.prefs", "cm.prefs", {}).kind, ConfigKind::Crashmail);
  EXPECT_EQ(findConfiguration(fs, "./point.cfg", "point.cfg", {}).kind, ConfigKind::Tavimor);
  // An empty file is the sign of a missing configuration; startUp then prints the name given with
  // -c and ends with status 20.
  EXPECT_EQ(findConfiguration(fs, "./none.cfg", "none.cfg", {}).file, "");
}

// LC_ALL goes before LC_MESSAGES and that before LANG, and one set to "" is passed over, so an
// empty LC_ALL with LANG en_US gives EN from LANG. A locale such as C.UTF-8 still counts as a
// choice and gives DE; with no variable set, both language and source stay empty.
TEST(LocaleLanguage, FollowsTheLocaleAsOtherProgramsDo) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string language;
    std::string from;
  } cases[] = {
      {{{"LANG", "ru_RU.UTF-8"}}, "RU", "LANG"},
      {{{"LANG", "en_GB.UTF-8"}}, "EN", "LANG"},
      {{{"LANG", "de_DE.UTF-8"}}, "DE", "LANG"},
      {{{"LANG", "C.UTF-8"}}, "DE", "LANG"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "EN", "LC_MESSAGES"},
      {{{"LC_ALL", "ru_RU.KOI8-R"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "RU", "LC_ALL"},
      {{{"LC_ALL", ""}, {"LANG", "en_US"}}, "EN", "LANG"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that a name left by the case before cannot pass for the answer.
    std::string from;
    EXPECT_EQ(localeLanguage(environmentOf(c.environment), &from), c.language);
    EXPECT_EQ(from, c.from);
  }
}

// Without LANGUAGE the locale chooses the screen's language where the tosser
// gives the AKAs; a LANGUAGE line wins.
TEST_F(ConfigSourceTest, TheLocaleGivesTheLanguageWhereTavimorCfgGivesNone) {
  // Without an ANZAKA line the AKAs come from the fidoconfig, which is the condition for asking
  // the locale at all.
  const std::string node = "SYSOPNAME Joe\r\nFIDOCONFIG /fido/config\r\n";
  Environment russian = environmentOf({{"LANG", "ru_RU.UTF-8"}});
  ConfigSource source{ConfigKind::Tavimor, kConfigFileName, {}};
  // One Settings serves all three reads. The last expects an empty LANGUAGE after DE was read, so
  // each read must drop what the one before it left.
  Settings settings;
  fs.write("tavimor.cfg", node);
  EXPECT_EQ(readCheckedConfiguration(fs, settings, source, russian), std::vector<std::string>{});
  EXPECT_EQ(settings.LANGUAGE, "RU");
  EXPECT_EQ(describeOrigin(*settings.origins.find("LANGUAGE")), "LANG in the environment");
  fs.write("tavimor.cfg", node + "LANGUAGE DE\r\n");
  EXPECT_EQ(readCheckedConfiguration(fs, settings, source, russian), std::vector<std::string>{});
  EXPECT_EQ(settings.LANGUAGE, "DE");
  // One that numbers its own AKAs reads as it always has: German, whatever the locale.
  fs.write("tavimor.cfg", node + "ANZAKA 1\r\n");
  // The messages are not compared: ANZAKA 1 without an address or password fails its checks. The
  // language is decided before the messages are returned, so it can be tested all the same.
  readCheckedConfiguration(fs, settings, source, russian);
  EXPECT_EQ(settings.LANGUAGE, "");
  EXPECT_EQ(settings.origins.find("LANGUAGE"), nullptr);
}

// XDG_DATA_HOME has tavimor added directly, HOME has .local/share/tavimor added, and XDG_DATA_HOME
// wins when both are set. Without either the result is empty, not a path from the root.
TEST(DataFolder, XdgDataHomeElseHome) {
  EXPECT_EQ(dataFolder(environmentOf({{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/joe"}})),
            "/x/tavimor");
  EXPECT_EQ(dataFolder(environmentOf({{"HOME", "/home/joe"}})), "/home/joe/.local/share/tavimor");
  EXPECT_EQ(dataFolder({}), "");
}

// Only the fidoconfig: its uplink is AKA 1, the own files in the data folder.
TEST_F(ConfigSourceTest, TheFidoconfigAloneIsTheConfiguration) {
  Environment environment = environmentOf({{"FIDOCONFIG", "/fido/config"}, {"HOME", "/h"}});
  ConfigSource source = findConfiguration(fs, kConfigFileName, "", environment);
  Settings settings;
  EXPECT_EQ(readCheckedConfiguration(fs, settings, source, environment),
            std::vector<std::string>{});
  // A name from the fidoconfig keeps its letter case, while one from tavimor.cfg is turned into
  // capitals.
  EXPECT_EQ(settings.SYSOPNAME, "Ivan Petrov");
  // An ASSERT, as the next line reads AKA 1 and makes no sense without it.
  ASSERT_EQ(settings.akaCount, 1);
  EXPECT_EQ(settings.aka(1).AREAFIXLIST, "/fido/boss.na");
  EXPECT_EQ(settings.ownFolder, "/h/.local/share/tavimor");
  EXPECT_EQ(settings.netmailAreas, (std::vector<NetmailArea>{{"/fido/netmail"}}));
}

// tavimor.cfg naming FIDOCONFIG without ANZAKA takes the AKAs from there;
// its own lines win.
TEST_F(ConfigSourceTest, TavimorCfgWithoutAkasTakesTheTossers) {
  // The four lines are numbered 1 to 4 in the origins below. None of them is ANZAKA, and that
  // alone makes the reader take the uplinks of /fido/config.
  fs.write("tavimor.cfg",
           "SYSOPNAME Joe Sysop\r\nFIDOCONFIG /fido/config\r\nLANGUAGE EN\r\n"
           "SILENTDAYS 30\r\n");
  Settings settings;
  ConfigSource source{ConfigKind::Tavimor, kConfigFileName, {}};
  EXPECT_EQ(readCheckedConfiguration(fs, settings, source, {}), std::vector<std::string>{});
  // The fidoconfig names Ivan Petrov as sysop, so this shows that the line in tavimor.cfg wins.
  EXPECT_EQ(settings.SYSOPNAME, "JOE SYSOP");
  EXPECT_EQ(describeOrigin(*settings.origins.find("SYSOPNAME")), "tavimor.cfg line 1");
  ASSERT_EQ(settings.akaCount, 1);
  EXPECT_EQ(settings.aka(1).PASSWORD, "secret");
  EXPECT_EQ(settings.ownFolder, "");  // the record stays beside tavimor.cfg
  std::ostringstream out;
  // With false as the last argument the password is printed as asterisks, with true as it is. The
  // asterisks number eight although "secret" has six letters.
  printConfiguration(out, settings, source, false);
  // The whole text is compared, so a new setting, another default or a shifted line in kFidoconfig
  // changes what is expected here. ANZAKA has no line of its own to quote and names the uplinks it
  // was counted from.
  EXPECT_EQ(out.str(),
            "; The configuration in force, read from ./tavimor.cfg; each line after where it "
            "came from.\n"
            "; tavimor.cfg line 1\nSYSOPNAME JOE SYSOP\n"
            "; tavimor.cfg line 2\nFIDOCONFIG /fido/config\n"
            "; tavimor.cfg line 3\nLANGUAGE EN\n"
            "; tavimor.cfg line 4\nSILENTDAYS 30\n"
            "; default\nWAITDAYS 7\n"
            "; one AKA per uplink of /fido/config\nANZAKA 1\n"
            "; /fido/config line 2 (Address)\nORIGADDR 1 2:5020/200.7\n"
            "; /fido/config line 6 (Aka)\nDESTADDR 1 2:5020/200\n"
            "; /fido/config line 7 (Password)\nPASSWORD 1 ********\n"
            "; default\nAREAFIXNAME 1 AreaFix\n"
            "; /fido/config line 8 (areafixFwdFile)\nAREAFIXLIST 1 /fido/boss.na\n"
            "; netmail area of AKA 1: /fido/netmail (the tosser's configuration)\n");
  // Emptied first, so that the search below sees the second printing alone.
  out.str("");
  printConfiguration(out, settings, source, true);
  EXPECT_NE(out.str().find("PASSWORD 1 secret\n"), std::string::npos);
}

// With ANZAKA, tavimor.cfg is read as it always was: nothing from the tosser.
TEST_F(ConfigSourceTest, TavimorCfgWithAkasIsReadAsBefore) {
  fs.write("tavimor.cfg",
           "ANZAKA 1\r\nSYSOPNAME Joe\r\nFIDOCONFIG /fido/config\r\nORIGADDR 2:5020/200.9\r\n"
           "DESTADDR 2:5020/200\r\nPASSWORD mine\r\nAREAFIXLIST /fido/boss.na\r\n");
  Settings settings;
  // Exactly one message: the address, password and area list given here pass their checks, and the
  // NetmailArea of the fidoconfig does not stand in for what is missing.
  EXPECT_EQ(readCheckedConfiguration(fs, settings, {ConfigKind::Tavimor, kConfigFileName, {}}, {}),
            std::vector<std::string>{"MsgBase not found! Please reconfigure..."});
  // In capitals like other values of tavimor.cfg; the fidoconfig's "secret" would show that its
  // link had been used.
  EXPECT_EQ(settings.aka(1).PASSWORD, "MINE");
  EXPECT_TRUE(settings.setAside.empty());
}

TEST_F(ConfigSourceTest, NoUplinkSaysWhyOfEach) {
  fs.write("/fido/config", "Address 2:5020/200.7\nLink Nobody\n  Password x\n");
  Settings settings;
  // The first message is about the whole file; an indented one follows for each link that was
  // passed over, with the line its Link keyword is on, here 2.
  EXPECT_EQ(readCheckedConfiguration(fs, settings,
                                     {ConfigKind::Husky, "/fido/config", {"", 0, "-c x"}}, {}),
            (std::vector<std::string>{"No uplink found in /fido/config! Please reconfigure...",
                                      "  Link Nobody (/fido/config line 2): no address"}));
}

// The lists the program keeps are made, empty, where they are missing.
TEST_F(ConfigSourceTest, OwnListsAreMadeWhereMissing) {
  // Link B has no areafixFwdFile, so its list gets a name made from the uplink's address:
  // 2:5020/200 becomes 2_5020_200.lst in the data folder.
  fs.write("/fido/config",
           "Sysop Joe\nAddress 2:5020/200.7\nNetmailArea N /fido/netmail -b Msg\n"
           "MsgBaseDir /fido/msg/\nLink B\n  Aka 2:5020/200\n  Password x\n");
  Environment environment = environmentOf({{"XDG_DATA_HOME", "/data"}});
  Settings settings;
  // No message although the list does not exist yet. startUp relies on this, as it calls
  // makeOwnLists only after the checks have passed.
  EXPECT_EQ(readCheckedConfiguration(
                fs, settings, {ConfigKind::Husky, "/fido/config", {"", 0, "-c x"}}, environment),
            std::vector<std::string>{});
  EXPECT_EQ(settings.aka(1).AREAFIXLIST, "/data/tavimor/2_5020_200.lst");
  makeOwnLists(fs, settings);
  EXPECT_EQ(fs.read("/data/tavimor/2_5020_200.lst"), "");
  // With content in the list, the second call must leave it alone; makeOwnLists runs at every
  // start and would otherwise wipe the user's areas.
  fs.write("/data/tavimor/2_5020_200.lst", "A.AREA\r\n");
  makeOwnLists(fs, settings);
  EXPECT_EQ(fs.read("/data/tavimor/2_5020_200.lst"), "A.AREA\r\n");
}

}  // namespace
}  // namespace tavimor
