// Tests of the husky fidoconfig update: the EchoArea line, cancels over
// continuation lines and included files, duplicates and what husky cannot carry.
#include "tosser/husky_config.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/faulty_file_system.h"
#include "support/oracles.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// A point 2:240/5.7 of the uplink 2:240/5; fidoconfig fido/config, new bases in msg.
struct HuskyNode : test::TosserSession {
  // The settings use DOS spelling, "FIDO\CONFIG" and "MSG", while the tests read and write
  // "fido/config" and expect paths under "/msg", so the fixture also exercises the mapping to host
  // paths. The folder msg has to exist for the case that includes "/msg" and expects an access
  // error.
  HuskyNode() {
    session.settings.FIDOCONFIG = "FIDO\\CONFIG";
    session.settings.MSGBASE = "MSG";
    // This address follows -a in the new lines. Without its point number it is also the uplink
    // used when DESTADDR is empty: 2:240/5.7 gives 2:240/5.
    session.aka().ORIGADDR = "2:240/5.7";
    fs.mkdir("msg");
  }
  // Queues a "+" entry and nothing more; the configuration changes when the update runs, so a test
  // can queue several orders and cancels first.
  void order(const std::string& name, const std::string& description = "") {
    addEntry("+", name, description);
  }
};

// The end of a new echo area line under the fixture's settings. The uplink stands last and further
// options go before it, so cases with -$m, -p or -d spell the line out instead of appending to
// this.
const std::string kTail = " -b Squish -a 2:240/5.7 2:240/5";

// Compares the whole line, so the order of the options counts too: -b, -a, -$m, -p, -d, then the
// uplink. An empty BASETYPE with MSGBASE set yields "-b Squish". DAYSTOKEEP " 14" comes out as "-p
// 14", its blank trimmed. In the description with quotes, the blank before "#1" disappears, giving
// 'ls'#1.
TEST(HuskyLine, FormsOfTheEchoAreaLine) {
  struct Case {
    const char* name;
    std::string maxMsg, days, baseType, destAddr, description, expected;
  } cases[] = {
      {"no options", "", "", "", "2:240/5", "", "EchoArea RU.LINUX /msg/ru.linux" + kTail},
      {"max and days, numbers apart", "200", " 14", "", "2:240/5", "",
       "EchoArea RU.LINUX /msg/ru.linux -b Squish -a 2:240/5.7 -$m 200 -p 14 2:240/5"},
      {"jam", "", "", "JAM", "2:240/5", "",
       "EchoArea RU.LINUX /msg/ru.linux -b Jam -a 2:240/5.7 2:240/5"},
      {"msg", "", "", "MSG", "2:240/5", "",
       "EchoArea RU.LINUX /msg/ru.linux -b Msg -a 2:240/5.7 2:240/5"},
      {"description", "", "", "", "2:240/5", "Linux talk",
       "EchoArea RU.LINUX /msg/ru.linux -b Squish -a 2:240/5.7 -d \"Linux talk\" 2:240/5"},
      {"placeholder of the list reader is no description", "", "", "", "2:240/5",
       "[no description]", "EchoArea RU.LINUX /msg/ru.linux" + kTail},
      {"quotes, variables, commands, comments made safe", "", "", "", "2:240/5",
       "\"Big\" [x] `ls` #1 a\\b",
       "EchoArea RU.LINUX /msg/ru.linux -b Squish -a 2:240/5.7 -d \"'Big' (x) 'ls'#1 a/b\" "
       "2:240/5"},
      {"description of blanks only", "", "", "", "2:240/5", "\t ",
       "EchoArea RU.LINUX /msg/ru.linux" + kTail},
      {"no destaddr: the point's boss", "", "", "", "", "",
       "EchoArea RU.LINUX /msg/ru.linux" + kTail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh node for each case, since an area added by one case would count as already defined
    // in the next.
    HuskyNode t;
    t.session.settings.MAXMSG = c.maxMsg;
    t.session.settings.DAYSTOKEEP = c.days;
    t.session.settings.BASETYPE = c.baseType;
    t.session.aka().DESTADDR = c.destAddr;
    // An existing line shows that the update appends to the file and leaves what was there.
    t.fs.write("fido/config", "# areas\n");
    t.order("RU.LINUX", c.description);
    TosserUpdate u = t.update();
    EXPECT_EQ(t.fs.read("fido/config"), "# areas\n" + c.expected + "\n");
    EXPECT_EQ(u.added, std::vector<std::string>{"RU.LINUX"});
    // The base type Squish in the line must not lead to a Squish area file being written next to
    // the husky configuration.
    EXPECT_FALSE(t.fs.exists("AREASQ.DAT"));
  }
}

// Without MSGBASE the base goes where husky puts the areas it makes itself:
// under MsgBaseDir, with the base type EchoAreaDefaults gives (so no -b of
// ours), or nowhere when either says Passthrough.
TEST(HuskyLine, WithoutMsgBaseTheAreaIsPlacedAsHuskyPlacesIt) {
  // The first case leaves BASETYPE empty, so "-b Jam" from EchoAreaDefaults applies without being
  // repeated in the new line; with BASETYPE "JAM" the line carries its own -b. The slash ending
  // "/var/fido/msg/" is not doubled when the base name is joined to it.
  struct Case {
    const char* name;
    std::string config, baseType, expected;
  } cases[] = {
      {"MsgBaseDir", "MsgBaseDir /var/fido/msg/\nEchoAreaDefaults -b Jam\n", "",
       "EchoArea RU.LINUX /var/fido/msg/ru.linux -a 2:240/5.7 2:240/5"},
      {"BASETYPE given", "MsgBaseDir /var/fido/msg/\n", "JAM",
       "EchoArea RU.LINUX /var/fido/msg/ru.linux -b Jam -a 2:240/5.7 2:240/5"},
      {"MsgBaseDir passthrough", "MsgBaseDir passthrough\n", "",
       "EchoArea RU.LINUX Passthrough -a 2:240/5.7 2:240/5"},
      {"EchoAreaDefaults passthrough", "MsgBaseDir /m/\nEchoAreaDefaults passthrough\n", "",
       "EchoArea RU.LINUX Passthrough -a 2:240/5.7 2:240/5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    // Undoes the fixture's MSGBASE, which would otherwise decide the folder and hide what
    // MsgBaseDir does.
    t.session.settings.MSGBASE = "";
    t.session.settings.BASETYPE = c.baseType;
    t.fs.mkdir("var/fido/msg");
    t.fs.write("fido/config", c.config);
    t.order("RU.LINUX");
    TosserUpdate u = t.update();
    EXPECT_EQ(u.linesAdded, std::vector<std::string>{c.expected});
  }
}

TEST(HuskyEdit, CancelsTakeOutTheirLinesAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<int> gone;  // indexes of the lines the cancel of OLD takes out
  } cases[] = {
      {"one line, the rest byte for byte",
       {"# EchoArea OLD /msg/old", "EchoAreaDefaults -b Jam", "EchoArea OLD /msg/old 2:240/5",
        "LocalArea OLDER /msg/older", "  Unknown   keyword  ", "EchoArea OLD.LOCAL /msg/x 2:240/5"},
       {2}},
      {"continuation lines",
       {"EchoArea OLD /msg/old \\", "   -b Jam \\", "\t2:240/5", "EchoArea KEPT /msg/kept"},
       {0, 1, 2}},
      {"a tab before the backslash continues too",
       {"EchoArea OLD /msg/old\t\\", "2:240/5", "Link x"},
       {0, 1}},
      {"a backslash without a blank does not continue",
       {"EchoArea OLD /msg/old\\", "EchoArea KEPT /msg/kept"},
       {0}},
      {"tag compared case-blind, keyword too, leading blanks",
       {"  echoAREA\told\t/msg/old", "EchoArea OLDX /msg/x"},
       {0}},
      {"quoted tag", {"EchoArea \"Old\" /msg/old 2:240/5"}, {0}},
      {"a comment line ending in a backslash swallows the next",
       {"# old area: \\", "EchoArea OLD /msg/old", "EchoArea OLD /msg/second"},
       {2}},
      {"a local area of that name stays",
       {"LocalArea OLD /msg/old", "NetmailArea OLD /msg/net"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    t.fs.write("fido/config", joinLines(c.before, "\n"));
    t.area("OLD", "-");
    TosserUpdate u = t.update();
    // The expected file is the input without the indexed lines, which checks the spacing and
    // spelling of the kept lines as well.
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < c.before.size(); ++i)
      if (std::find(c.gone.begin(), c.gone.end(), static_cast<int>(i)) == c.gone.end())
        kept.push_back(c.before[i]);
    EXPECT_EQ(t.fs.read("fido/config"), joinLines(kept, "\n"));
    // removed counts areas, not lines: the definition spread over three lines still adds one
    // entry.
    EXPECT_EQ(u.removed.size(), c.gone.empty() ? 0u : 1u);
  }
}

// An order is refused when its tag is defined in the main file, in an included file, by a
// LocalArea or by an earlier order of the same run. Thus "new" after "NEW" is reported as already
// defined. A LocalArea blocks an order even though a cancel leaves it alone.
TEST(HuskyEdit, NoSecondDefinitionAnywhereInAnyCase) {
  HuskyNode t;
  t.fs.write("fido/config",
             "include areas\r\nEchoArea Ru.Linux /msg/ru.linux 2:240/5\r\n"
             "LocalArea LOCAL.CHAT /msg/chat\r\nEchoArea GONE /msg/gone 2:240/5\r\n");
  // The tag is quoted and in mixed case, and must still match the order for IN.INCLUDE.
  t.fs.write("fido/areas", "EchoArea \"In.Include\" /msg/in 2:240/5\r\n");
  for (const char* name : {"RU.LINUX", "IN.INCLUDE", "local.chat", "NEW", "new", "GONE"})
    t.order(name);
  t.area("GONE", "-");  // cancelled and ordered again: defined anew
  TosserUpdate u = t.update();
  EXPECT_EQ(u.alreadyDefined,
            (std::vector<std::string>{"RU.LINUX", "IN.INCLUDE", "local.chat", "new"}));
  EXPECT_EQ(u.added, (std::vector<std::string>{"NEW", "GONE"}));
  EXPECT_EQ(u.removed, (std::vector<std::string>{"GONE"}));
  // The new lines take the CRLF endings of the file. GONE moves to /msg/gone_2 because the path on
  // its removed line still counts as taken, so the new area does not share the old base.
  EXPECT_EQ(t.fs.read("fido/config"),
            "include areas\r\nEchoArea Ru.Linux /msg/ru.linux 2:240/5\r\n"
            "LocalArea LOCAL.CHAT /msg/chat\r\n"
            "EchoArea NEW /msg/new" +
                kTail + "\r\nEchoArea GONE /msg/gone_2" + kTail + "\r\n");
}

// The includes form a small graph: config names areas and other/more, areas names nested, and
// other/more names areas again. Reaching areas twice is no loop, and its area A is still reported
// as removed once.
TEST(HuskyEdit, IncludedFilesAreReadAndOnlyChangedOnesReplaced) {
  HuskyNode t;
  t.fs.write("fido/config", "Include areas # the areas\nInclude /other/more\n");
  // The mode 0600 is set so that the check below can tell whether a replaced file keeps its
  // permissions.
  t.fs.write("fido/areas", "include nested\nEchoArea A /msg/a 2:240/5\n", 0600);
  t.fs.write("fido/nested", "EchoArea B /msg/b 2:240/5\r\nEchoArea B2 /msg/b2 2:240/5\r\n");
  t.fs.write("other/more", "include /fido/areas\nEchoArea C /msg/c 2:240/5\n");
  t.area("A", "-");
  t.area("B", "-");
  t.order("N");
  // The wrapper records the file steps, so the update needs a session built on it; settings and
  // table are copied over from the fixture's session, which works on t.fs directly.
  FaultyFileSystem journal(t.fs);
  Session s(journal);
  s.settings = t.session.settings;
  s.table = t.session.table;
  TosserUpdate u = updateTosserConfig(s, requestMarks(s));
  EXPECT_EQ(u.removed, (std::vector<std::string>{"A", "B"}));
  // The new area goes to the end of the main configuration, not into an included file, and the
  // include line keeps its trailing comment.
  EXPECT_EQ(t.fs.read("fido/config"),
            "Include areas # the areas\nInclude /other/more\nEchoArea N /msg/n" + kTail + "\n");
  EXPECT_EQ(t.fs.read("fido/areas"), "include nested\n");
  EXPECT_EQ(t.fs.mode("fido/areas"), 0600u);
  EXPECT_EQ(t.fs.read("fido/nested"), "EchoArea B2 /msg/b2 2:240/5\r\n");
  EXPECT_EQ(t.fs.read("other/more"), "include /fido/areas\nEchoArea C /msg/c 2:240/5\n");
  std::vector<std::string> renames;
  // Counting renames shows which files were replaced: config, areas and nested make 3. Comparing
  // contents alone would not reveal a rewrite of other/more with the same bytes.
  for (const std::string& step : journal.journal())
    if (step.rfind("rename:", 0) == 0) renames.push_back(step);
  EXPECT_EQ(renames.size(), 3u) << "the unchanged file is not rewritten";
  // The full list of files also proves that no temporary or lock file stays behind.
  EXPECT_EQ(t.fs.files(),
            (std::vector<std::string>{"fido/areas", "fido/config", "fido/nested", "other/more"}));
}

// A loop is found by the file an include leads to, not by its spelling: "/FIDO/CONFIG" inside
// areas is the fido/config being read.
TEST(HuskyEdit, BadIncludesEndBeforeAnyFileIsTouched) {
  struct Case {
    const char* name;
    std::string config, areas;
    int code;
  } cases[] = {
      {"missing file", "include nothing\n", "", kFileNotFound},
      {"a folder", "include /msg\n", "", kAccessDenied},
      {"loops back", "include areas\n", "include /FIDO/CONFIG\n", kReadError},
      {"includes itself", "include config\n", "", kReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    t.fs.write("fido/config", c.config);
    t.fs.write("fido/areas", c.areas);
    // With an order pending the update has something to write, so an unchanged file afterwards
    // means the error came before the writing.
    t.order("NEW");
    try {
      t.update();
      // Without this a run that throws nothing would pass, since the error code is checked in the
      // handler alone.
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), c.code) << e.what();
    }
    EXPECT_EQ(t.fs.read("fido/config"), c.config);
    EXPECT_EQ(t.fs.files(), (std::vector<std::string>{"fido/areas", "fido/config"}));
  }
}

// A reason of nullopt means the area must be added. The uplink and the own address are checked
// against the configuration only if it has Link or Address lines: the empty configuration accepts
// both. For the comparison 2:240/5.0 equals 2:240/5, and "@fidonet" after the own address is
// ignored.
TEST(HuskyEdit, WhatHuskyCannotCarryIsSkippedWithItsReason) {
  struct Case {
    const char* name;
    std::string config, tag, msgBase;
    std::optional<SkipReason> reason;
  } cases[] = {
      {"plain", "", "RU.LINUX", "MSG", std::nullopt},
      {"double quote in the tag", "", "RU\"X", "MSG", SkipReason::UnsafeTag},
      {"blank in the tag", "", "RU X", "MSG", SkipReason::UnsafeTag},
      {"variable in the tag", "", "RU[X]", "MSG", SkipReason::UnsafeTag},
      {"command in the tag", "", "RU`X`", "MSG", SkipReason::UnsafeTag},
      {"comment sign first", "", "#RU", "MSG", SkipReason::UnsafeTag},
      {"comment sign inside is a tag character", "", "RU#1", "MSG", std::nullopt},
      {"blank in the base folder", "", "RU.LINUX", "MY MSG", SkipReason::UnsafePath},
      {"uplink with a link block", "Link up\nAka 2:240/5.0\n", "RU.LINUX", "MSG", std::nullopt},
      {"uplink without one", "Link other\nAka 2:240/6\n", "RU.LINUX", "MSG",
       SkipReason::UnknownUplink},
      {"own address listed", "Address 2:240/5.7@fidonet\n", "RU.LINUX", "MSG", std::nullopt},
      {"own address missing", "Address 2:240/5.8\n", "RU.LINUX", "MSG", SkipReason::UnknownAka},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    // The folder exists, so the "MY MSG" case is refused for its blank and not for a missing
    // folder.
    t.fs.mkdir("my msg");
    t.session.settings.MSGBASE = c.msgBase;
    t.fs.write("fido/config", c.config);
    t.order(c.tag);
    TosserUpdate u = t.update();
    if (c.reason) {
      // An ASSERT, because the next lines read skipped[0] and must not run on an empty list.
      ASSERT_EQ(u.skipped.size(), 1u);
      EXPECT_EQ(u.skipped[0].tag, c.tag);
      EXPECT_EQ(u.skipped[0].reason, *c.reason);
      EXPECT_EQ(t.fs.read("fido/config"), c.config);
    } else {
      EXPECT_TRUE(u.skipped.empty());
      EXPECT_EQ(u.added, std::vector<std::string>{c.tag});
    }
  }
}

// A name is taken if a base on disk, a path in the configuration or an earlier order uses it; the
// next one gets "_2". RU:CHAT becomes ru_chat, which meets /msg/Ru_Chat without regard to case and
// ends as ru_chat_2, while RU.CHAT keeps its dot and is free. The leading dot of .HIDDEN turns
// into "_".
TEST(HuskyEdit, BaseNamesAreUniqueInTheFolder) {
  HuskyNode t;
  t.fs.write("msg/ru.linux.sqd", "");  // a Squish base on disk
  t.fs.mkdir("msg/ru.unix");           // a Msg base on disk
  // Paths of the configuration count by the place they name, however spelled.
  const std::string config =
      "EchoArea X /msg/Ru_Chat 2:240/5\nLocalArea Y /msg/ru.talk\nEchoArea Z "
      "./msg/../msg/su.chat\n";
  t.fs.write("fido/config", config);
  for (const char* name :
       {"RU.LINUX", "RU.UNIX", "RU.CHAT", "RU:CHAT", "RU.TALK", ".HIDDEN", "SU.CHAT"})
    t.order(name);
  // One update handles all seven orders, so the names must also be unique among themselves.
  t.update();
  std::string expected = config;
  for (const char* line :
       {"RU.LINUX /msg/ru.linux_2", "RU.UNIX /msg/ru.unix_2", "RU.CHAT /msg/ru.chat",
        "RU:CHAT /msg/ru_chat_2", "RU.TALK /msg/ru.talk_2", ".HIDDEN /msg/_hidden",
        "SU.CHAT /msg/su.chat_2"})
    expected += std::string("EchoArea ") + line + kTail + "\n";
  EXPECT_EQ(t.fs.read("fido/config"), expected);
}

// In FileScan mode the areas are file areas: FileArea lines, which husky's
// file tosser reads.
struct HuskyFileNode : HuskyNode {
  // Runs after the base constructor, so paths, addresses and the msg folder stay the same and just
  // the kind of area changes.
  HuskyFileNode() { fileScan(); }
};

// FileAreaBaseDir wins over the fixture's MSGBASE, which serves as the fallback folder. The lines
// carry no -b, -$m or -p although all three settings are filled in below.
TEST(HuskyFileAreas, FormsOfTheFileAreaLine) {
  struct Case {
    const char* name;
    std::string config, description, expected;
  } cases[] = {
      {"under FileAreaBaseDir", "FileAreaBaseDir /files\n", "",
       "FileArea NODELIST /files/nodelist -a 2:240/5.7 2:240/5"},
      {"under MSGBASE without one", "# files\n", "",
       "FileArea NODELIST /msg/nodelist -a 2:240/5.7 2:240/5"},
      {"FileAreaBaseDir given in an included file", "include more\n", "",
       "FileArea NODELIST /files/nodelist -a 2:240/5.7 2:240/5"},
      {"description", "FileAreaBaseDir /files/\n", "Nodelists \"weekly\"",
       "FileArea NODELIST /files/nodelist -a 2:240/5.7 -d \"Nodelists 'weekly'\" 2:240/5"},
      {"pass-through base", "fileareabasedir passthrough\n", "",
       "FileArea NODELIST Passthrough -a 2:240/5.7 2:240/5"},
      {"a folder another file area has", "FileArea OTHER /msg/nodelist 2:240/5\n", "",
       "FileArea NODELIST /msg/nodelist_2 -a 2:240/5.7 2:240/5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyFileNode t;
    t.session.settings.MAXMSG = "200";  // message limits and base types are no file area's
    t.session.settings.DAYSTOKEEP = "14";
    t.session.settings.BASETYPE = "JAM";
    t.fs.write("fido/config", c.config);
    // Written for each case but read only where the configuration includes it; the "# files" case
    // therefore still falls back to /msg.
    t.fs.write("fido/more", "FileAreaBaseDir /files\n");
    t.order("NODELIST", c.description);
    TosserUpdate u = t.update();
    EXPECT_EQ(t.fs.read("fido/config"), c.config + c.expected + "\n");
    EXPECT_EQ(u.added, std::vector<std::string>{"NODELIST"});
  }
}

// File areas are a namespace of their own: a FileArea and an EchoArea of
// one tag are two areas, and each mode sees only its own.
TEST(HuskyFileAreas, EachModeTouchesOnlyItsOwnAreas) {
  // SAME exists as both kinds in different case, and its FileArea runs over two lines, so a cancel
  // in the wrong mode would show up as different lines missing.
  const std::vector<std::string> config = {"EchoArea SAME /msg/same 2:240/5",
                                           "FileArea same /files/same \\",
                                           "    -d \"Same\" 2:240/5",
                                           "EchoArea ECHO.ONLY /msg/echo.only 2:240/5",
                                           "FileArea \"File.Only\" /files/f 2:240/5",
                                           "LocalArea LOCAL /msg/local"};
  // Tags are separate for the two kinds, but paths are not: in FileScan mode ECHO.ONLY is a new
  // file area, yet /msg/echo.only belongs to an echo area, so it gets /msg/echo.only_2. LOCAL is
  // new there too, while in AreaFix mode the LocalArea already defines it.
  struct Case {
    const char* name;
    bool fileScan;
    std::vector<int> gone;  // the lines the cancel of SAME takes out
    std::vector<std::string> added;
    std::vector<std::string> alreadyDefined;
  } cases[] = {
      {"FileScan",
       true,
       {1, 2},
       {"FileArea ECHO.ONLY /msg/echo.only_2 -a 2:240/5.7 2:240/5",
        "FileArea LOCAL /msg/local_2 -a 2:240/5.7 2:240/5"},
       {"FILE.ONLY"}},
      {"AreaFix",
       false,
       {0},
       {"EchoArea FILE.ONLY /msg/file.only -b Squish -a 2:240/5.7 2:240/5"},
       {"ECHO.ONLY", "LOCAL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    if (c.fileScan) t.fileScan();
    t.fs.write("fido/config", joinLines(config, "\n"));
    t.area("SAME", "-");
    for (const char* name : {"ECHO.ONLY", "FILE.ONLY", "LOCAL"}) t.order(name);
    TosserUpdate u = t.update();
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < config.size(); ++i)
      if (std::find(c.gone.begin(), c.gone.end(), static_cast<int>(i)) == c.gone.end())
        kept.push_back(config[i]);
    // New lines follow the kept ones, in the order in which the areas were ordered.
    kept.insert(kept.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(t.fs.read("fido/config"), joinLines(kept, "\n"));
    EXPECT_EQ(u.removed.size(), 1u);
    EXPECT_EQ(u.alreadyDefined, c.alreadyDefined);
  }
}

// A description goes into the configuration as its bytes came; with
// TOSSERCHARSET it is written from the AKA's code page into that one.
TEST(HuskyLine, DescriptionsInTheConfigurationsCodePage) {
  // Conversion can change the length: the CP866 bytes 8F E0 A8 become six bytes of UTF-8. Each of
  // the three letters CP437 lacks becomes one "?", while the blank and the x pass through. Without
  // TOSSERCHARSET nothing is decoded, so even invalid UTF-8 comes out byte for byte.
  struct Case {
    const char* name;
    std::string charset, tosserCharset, description, written;
  } cases[] = {
      {"no TOSSERCHARSET: bytes as they came", "CP866", "", "\x8F\xE0\xA8", "\x8F\xE0\xA8"},
      {"invalid UTF-8 kept", "UTF-8", "", "\xD0x\xC0", "\xD0x\xC0"},
      {"CP866 list, UTF-8 configuration", "CP866", "UTF-8", "\x8F\xE0\xA8 \xFC",
       "\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x84\x96"},
      {"UTF-8 list, KOI8-R configuration", "UTF-8", "KOI8-R", "\xD0\x9F\xD1\x80\xD0\xB8",
       "\xF0\xD2\xC9"},
      {"letters the configuration's page lacks", "KOI8-R", "CP437", "\xF0\xD2\xC9 x", "??? x"},
      {"same page", "KOI8-R", "KOI8-R", "\xF0\xD2\xC9", "\xF0\xD2\xC9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuskyNode t;
    // CHARSET belongs to the AKA and says how the description is encoded; TOSSERCHARSET belongs to
    // the settings and says how the configuration is. Swapping the two would reverse the
    // conversion.
    t.session.aka().CHARSET = c.charset;
    t.session.settings.TOSSERCHARSET = c.tosserCharset;
    t.fs.write("fido/config", "# areas\n");
    t.order("RU.LINUX", c.description);
    t.update();
    EXPECT_EQ(t.fs.read("fido/config"),
              "# areas\nEchoArea RU.LINUX /msg/ru.linux -b Squish -a 2:240/5.7 -d \"" + c.written +
                  "\" 2:240/5\n");
  }
}

}  // namespace
}  // namespace tavimor
