// Where each tosser format's definitions keep their areas: Squish flags,
// AREA.BBS signs, husky base types with EchoAreaDefaults and includes,
// CrashMail II base types, file areas; and the corpus's configurations.
#include "tosser/area_stores.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/test_support.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

using Kind = AreaStore::Kind;

// The tests write a configuration into the session's file system, point a setting at it and
// compare the resulting stores with a table written by hand. expectStores builds the format from
// the settings, so these, and fileScan where file areas are wanted, must be set before it is
// called. storesByKey then runs readStores and files the results under the format's keys, which
// the tables use too. The corpus test takes the same path without expectStores, as it knows one
// tag per configuration rather than all of them.
const AreaStore kPass{};

AreaStore base(NetmailKind kind, const std::string& path) { return {Kind::Base, kind, path}; }

// Every definition's store, by the key under which the format tells tags
// apart; of a tag defined twice, the first.
std::unordered_map<std::string, AreaStore> storesByKey(FileSystem& fs, const TosserFormat& format) {
  std::unordered_map<std::string, AreaStore> stores;
  // The sink gets tags as the tosser reads them, so tagKey is applied here: ru.linux is filed as
  // RU.LINUX. emplace leaves a key that is already present alone, so a later definition cannot
  // replace an earlier one.
  readStores(
      fs, format, [](std::string_view) { return true; },
      [&](std::string_view tag, AreaStore store) { stores.emplace(format.tagKey(tag), store); });
  return stores;
}

struct Expected {
  const char* tag;  // as the format keys it
  AreaStore store;
};

void expectStores(test::TosserSession& t, const std::vector<Expected>& expected) {
  std::unique_ptr<TosserFormat> format =
      tosserFormatOf(t.fs, t.session.settings, t.session.aka(), t.session.fileScanMode);
  // Stops before the dereference below when the settings give no format; it leaves only this
  // function, not the test that called it.
  ASSERT_TRUE(format);
  std::unordered_map<std::string, AreaStore> stores = storesByKey(t.fs, *format);
  // Catches definitions the table does not list, which the loop below would never look at.
  // Repeated tags count once, as the map has already merged them.
  EXPECT_EQ(stores.size(), expected.size());
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.tag);
    // Must be an ASSERT: with a missing key, at() on the next line would throw instead of
    // reporting the tag.
    ASSERT_EQ(stores.count(e.tag), 1u);
    EXPECT_EQ(stores.at(e.tag), e.store);
  }
}

TEST(AreaStores, SquishFlagsTellTheBase) {
  test::TosserSession t;
  t.session.settings.SQUISHPATH = "SQUISH.CFG";
  // The flags stand in awkward places: -$m500 carries an option in the same word, FIRST has its
  // flag before the path, and the -0 after the semicolon is comment text, so SQM stays a Squish
  // base. FOLDER has no flag and becomes Msg, its closing backslash kept.
  t.fs.write("SQUISH.CFG",
             "NetArea NETMAIL C:\\MAX\\NET -$\r\n"
             "EchoArea SQ C:\\MSG\\SQ -$ 2:240/5\r\n"
             "EchoArea SQM   C:\\MSG\\SQM  -$m500 -p2:240/5.7 2:240/5 ; a comment -0\r\n"
             "echoarea FOLDER C:\\MSG\\FOLDER\\ 2:240/5\r\n"
             "EchoArea PASS C:\\MSG\\PASS -0 2:240/5\r\n"
             "EchoArea FIRST -$ C:\\MSG\\FIRST 2:240/5\r\n");
  // Five entries for six lines: NetArea gives no store here, and the size check would fail if it
  // did. PASS names a path, but -0 yields a store without it.
  expectStores(t, {{"SQ", base(NetmailKind::Squish, "C:\\MSG\\SQ")},
                   {"SQM", base(NetmailKind::Squish, "C:\\MSG\\SQM")},
                   {"FOLDER", base(NetmailKind::Msg, "C:\\MSG\\FOLDER\\")},
                   {"PASS", kPass},
                   {"FIRST", base(NetmailKind::Squish, "C:\\MSG\\FIRST")}});
}

TEST(AreaStores, AreaBbsSignsTellTheBase) {
  test::TosserSession t;
  t.session.settings.AREABBS = "AREA.BBS";
  t.session.settings.TYP = "S";
  // The sign before the path decides: $ Squish, ! Jam, # passthrough, none Msg. In #$ the # wins,
  // so PSQ is passthrough. The first line and the one starting with a semicolon define nothing,
  // and the bare number 17 gives an Unread store.
  t.fs.write("AREA.BBS",
             "Node ! Sysop\r\n"
             "$C:\\MSG\\SQ  SQ  2:240/5\r\n"
             "!C:\\MSG\\JAM  JAM  2:240/5\r\n"
             "  C:\\MSG\\FOLDER  FOLDER  2:240/5\r\n"
             "#C:\\MSG\\PASS  PASS  2:240/5\r\n"
             "#$C:\\MSG\\PSQ  PSQ  2:240/5\r\n"
             "; $C:\\MSG\\OLD OLD\r\n"
             "17  BOARD  2:240/5\r\n");
  // Unlike Squish's -0, a passthrough area keeps its path here, without the sign, so kPass would
  // not match.
  expectStores(t, {{"SQ", base(NetmailKind::Squish, "C:\\MSG\\SQ")},
                   {"JAM", base(NetmailKind::Jam, "C:\\MSG\\JAM")},
                   {"FOLDER", base(NetmailKind::Msg, "C:\\MSG\\FOLDER")},
                   {"PASS", {Kind::Passthrough, NetmailKind::Msg, "C:\\MSG\\PASS"}},
                   {"PSQ", {Kind::Passthrough, NetmailKind::Msg, "C:\\MSG\\PSQ"}},
                   {"BOARD", {Kind::Unread, NetmailKind::Msg, "17"}}});
}

// Tags are keyed as husky tells them apart: upper-cased.
TEST(AreaStores, HuskyBaseTypesAndTheirDefaults) {
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "FIDO\\CONFIG";
  // The setting says FIDO\CONFIG and the file is fido/config, so the lookup has to bridge case and
  // separator. EchoAreaDefaults reaches only the lines after it: DEFAULTED becomes Jam, OWN keeps
  // its own -b Msg, and after OFF the area AFTER is Msg again. LONG gets Jam only if the backslash
  // joins its two lines.
  t.fs.write("fido/config",
             "NetmailArea NetMail /fido/netmail -b Squish\n"
             "EchoArea ru.linux /msg/ru.linux -b Jam -a 2:240/5.7 2:240/5\n"
             "EchoArea \"ru.quoted\" \"/msg/ru.quoted\" -b squish 2:240/5\n"
             "EchoArea PLAIN /msg/plain 2:240/5\n"
             "EchoArea PASS passthrough 2:240/5\n"
             "EchoArea LONG /msg/long \\\n   -b Jam 2:240/5\n"
             "EchoArea ODD /msg/odd -b Hudson 2:240/5\n"
             "EchoAreaDefaults -b Jam -dupeCheck move\n"
             "EchoArea DEFAULTED /msg/defaulted 2:240/5\n"
             "EchoArea OWN /msg/own -b Msg 2:240/5\n"
             "EchoAreaDefaults OFF\n"
             "EchoArea AFTER /msg/after 2:240/5\n"
             "include more\n");
  // The include says just "more", so it must be looked up in the folder of the including file.
  t.fs.write("fido/more", "EchoArea INCLUDED /msg/inc -b Squish 2:240/5\n");
  expectStores(t, {{"NETMAIL", base(NetmailKind::Squish, "/fido/netmail")},
                   {"RU.LINUX", base(NetmailKind::Jam, "/msg/ru.linux")},
                   {"RU.QUOTED", base(NetmailKind::Squish, "/msg/ru.quoted")},
                   {"PLAIN", base(NetmailKind::Msg, "/msg/plain")},
                   {"PASS", kPass},
                   {"LONG", base(NetmailKind::Jam, "/msg/long")},
                   {"ODD", {Kind::Unread, NetmailKind::Msg, "/msg/odd"}},
                   {"DEFAULTED", base(NetmailKind::Jam, "/msg/defaulted")},
                   {"OWN", base(NetmailKind::Msg, "/msg/own")},
                   {"AFTER", base(NetmailKind::Msg, "/msg/after")},
                   {"INCLUDED", base(NetmailKind::Squish, "/msg/inc")}});
}

// The variables and the EchoAreaDefaults of the file that pulls another in
// reach into it, as husky reads them, and back out after it.
TEST(AreaStores, HuskyDefaultsAndVariablesReachIntoIncludedFiles) {
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "fido/config";
  // Traced in order: OUTER and INNER are read under Jam, the included file then switches to Squish
  // for LATER, and that switch outlives the include, so AFTER is Squish too. The second include
  // cannot alter the table: an INNER read again under Squish would come second, and storesByKey
  // keeps the first.
  t.fs.write("fido/config",
             "set BASE=/var/spool/fido\n"
             "EchoAreaDefaults -b Jam\n"
             "EchoArea OUTER [BASE]/outer 2:240/5\n"
             "include fido/areas\n"
             "EchoArea AFTER [BASE]/after 2:240/5\n"
             "include fido/areas\n");
  t.fs.write("fido/areas",
             "EchoArea INNER [BASE]/inner 2:240/5\n"
             "EchoAreaDefaults -b Squish\n"
             "EchoArea LATER [BASE]/later 2:240/5\n");
  expectStores(t, {{"OUTER", base(NetmailKind::Jam, "/var/spool/fido/outer")},
                   {"INNER", base(NetmailKind::Jam, "/var/spool/fido/inner")},
                   {"LATER", base(NetmailKind::Squish, "/var/spool/fido/later")},
                   {"AFTER", base(NetmailKind::Squish, "/var/spool/fido/after")}});
}

TEST(AreaStores, HuskyFileAreasKeepFolders) {
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "FIDO\\CONFIG";
  // Switches the session to file areas, which is why ECHO is absent from the table below although
  // the configuration defines it.
  t.fileScan();
  t.fs.write("fido/config",
             "EchoArea ECHO /msg/echo 2:240/5\n"
             "FileArea NODEDIFF /files/nodediff -a 2:240/5.7 2:240/5\n"
             "FileArea PASSED Passthrough 2:240/5\n");
  expectStores(t, {{"NODEDIFF", {Kind::FileFolder, NetmailKind::Msg, "/files/nodediff"}},
                   {"PASSED", kPass}});
}

TEST(AreaStores, CrashmailBaseTypes) {
  test::TosserSession t;
  t.session.settings.CRASHMAILPREFS = "CRASHMAIL.PREFS";
  // An area without a type and path, PASS.ECHO, is passthrough. SQUISH is not a type this format
  // reads, so ODD.ECHO is Unread but keeps its path. The blank in "/fido/areas/b echo" must
  // survive, as the quotes hold the path together.
  t.fs.write("CRASHMAIL.PREFS",
             "AREA \"BAD\" 2:240/5.7 MSG \"/fido/bad\"\n"
             "AREA \"A.ECHO\" 2:240/5.7 JAM \"/fido/areas/a.echo\"\nEXPORT 2:240/5\n"
             "AREA \"B.ECHO\" 2:240/5.7 MSG \"/fido/areas/b echo\"\n"
             "AREA \"PASS.ECHO\" 2:240/5.7\nEXPORT 2:240/5\n"
             "AREA \"ODD.ECHO\" 2:240/5.7 SQUISH \"/fido/odd\"\n");
  expectStores(t, {{"BAD", base(NetmailKind::Msg, "/fido/bad")},
                   {"A.ECHO", base(NetmailKind::Jam, "/fido/areas/a.echo")},
                   {"B.ECHO", base(NetmailKind::Msg, "/fido/areas/b echo")},
                   {"PASS.ECHO", kPass},
                   {"ODD.ECHO", {Kind::Unread, NetmailKind::Msg, "/fido/odd"}}});
}

// Real configurations: every definition gets a store, and known lines the
// one their flags and signs give.
TEST(AreaStores, CorpusConfigurations) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  struct Case {
    const char* file;
    const char* keyword;  // the setting that names it
    const char* tag;
    AreaStore store;
  } cases[] = {
      {"squish/partoss-squish.cfg", "SQUISHPATH", "SERGE_MAIL",
       base(NetmailKind::Squish, "d:\\tc\\echo\\sergmail")},
      {"squish/mithgol-areas.cfg", "FIDOCONFIG", "RU.BLOG.MITHGOL",
       base(NetmailKind::Jam, "\\FIDO\\MAIL\\JAM\\BLOG-MTW")},
      {"areabbs/fidogate-vsu-areas.bbs",
       "AREABBS",
       "1381.PVT",
       {Kind::Passthrough, NetmailKind::Msg, "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TosserSession t;
    t.fs.write("CONFIG", test::fileBytes(test::corpusDir() + "/" + c.file));
    // A reference, so the choice below writes into the session's own settings. Keywords are
    // compared as std::string because comparing the char pointers would compare addresses; one
    // that is neither SQUISHPATH nor AREABBS selects FIDOCONFIG.
    Settings& s = t.session.settings;
    (std::string(c.keyword) == "SQUISHPATH" ? s.SQUISHPATH
     : std::string(c.keyword) == "AREABBS"  ? s.AREABBS
                                            : s.FIDOCONFIG) = "CONFIG";
    s.TYP = "S";
    std::unique_ptr<TosserFormat> format = tosserFormatOf(t.fs, s, t.session.aka(), false);
    std::unordered_map<std::string, AreaStore> stores = storesByKey(t.fs, *format);
    // A low bar that needs no exact count per file, yet fails when reading stops after the first
    // few definitions.
    EXPECT_GT(stores.size(), 3u);
    ASSERT_EQ(stores.count(c.tag), 1u);
    EXPECT_EQ(stores.at(c.tag), c.store);
  }
}

}  // namespace
}  // namespace tavimor
