// Tests of the CrashMail II prefs update: the AREA block, cancels of whole
// blocks, duplicates and what the prefs cannot carry.
#include "tosser/crashmail_prefs.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/oracles.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// Drives the prefs format mostly through whole updates: a test writes the prefs, queues orders and
// cancels, calls update(), then compares the file's bytes and the returned TosserUpdate. The word
// splitter and the lock name are checked by direct calls instead. These two lines are the least a
// new area needs, since an order is skipped unless the prefs know both the own address and the
// uplink. Tests append their AREA blocks to them or replace them to provoke a refusal.
const std::string kHead = "AKA 2:240/5.7\nNODE 2:240/5 \"\" \"\"\n";

// A point 2:240/5.7 of the uplink 2:240/5; prefs fido/crashmail.prefs, new bases in msg.
struct CrashmailNode : test::TosserSession {
  // The settings spell the names in upper case and with a backslash, while the tests use
  // fido/crashmail.prefs and msg, so each update also relies on names being found in any case.
  CrashmailNode() {
    session.settings.CRASHMAILPREFS = "FIDO\\CRASHMAIL.PREFS";
    session.settings.MSGBASE = "MSG";
    session.aka().ORIGADDR = "2:240/5.7";
    fs.mkdir("msg");
  }
  // Queues an order for the next update(); with an empty description the new block gets no
  // DESCRIPTION line.
  void order(const std::string& name, const std::string& description = "") {
    addEntry("+", name, description);
  }
};

// A semicolon is no special character to the splitter: it comes out as a word of its own, so a
// comment line is ignored only because ";" is no keyword. Empty quotes give an empty word, which
// keeps the positions of the words after them, and a quote left open ends with the line.
TEST(CrashmailWords, AsCrashmailReadsThem) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/a b\"",
       {"AREA", "RU.LINUX", "2:240/5.7", "JAM", "/msg/a b"}},
      {"  EXPORT\t2:240/5  !2:240/6 ", {"EXPORT", "2:240/5", "!2:240/6"}},
      {"DESCRIPTION \"say \\\"hi\\\" \\\\o/\"", {"DESCRIPTION", "say \"hi\" \\o/"}},
      {"NODE 2:240/5 \"\" \"\"", {"NODE", "2:240/5", "", ""}},
      {"; AREA \"X\"", {";", "AREA", "X"}},
      {"AREA \"open", {"AREA", "open"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(crashmailWords(c.line), c.words);
  }
}

// A block is the AREA line, then EXPORT, then DESCRIPTION if there is one. In the quotes case \x01
// first becomes a blank, which trimming then cuts from the end. Without DESTADDR the uplink is the
// own address without its point: 2:240/5.7 gives 2:240/5.
TEST(CrashmailBlock, FormsOfTheAreaBlock) {
  struct Case {
    const char* name;
    std::string baseType, destAddr, description;
    std::vector<std::string> expected;
  } cases[] = {
      {"jam by default",
       "",
       "2:240/5",
       "Linux talk",
       {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/ru.linux\"", "EXPORT 2:240/5",
        "DESCRIPTION \"Linux talk\""}},
      {"msg",
       "MSG",
       "2:240/5",
       "",
       {"AREA \"RU.LINUX\" 2:240/5.7 MSG \"/msg/ru.linux\"", "EXPORT 2:240/5"}},
      {"placeholder of the list reader is no description",
       "JAM",
       "2:240/5",
       "[no description]",
       {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/ru.linux\"", "EXPORT 2:240/5"}},
      {"quotes and backslashes made safe",
       "",
       "2:240/5",
       "\"Tux\" \\o/\x01",
       {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/ru.linux\"", "EXPORT 2:240/5",
        "DESCRIPTION \"'Tux' /o/\""}},
      {"no destaddr: the point's boss",
       "",
       "",
       "",
       {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/ru.linux\"", "EXPORT 2:240/5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrashmailNode t;
    t.session.settings.BASETYPE = c.baseType;
    t.session.aka().DESTADDR = c.destAddr;
    t.fs.write("fido/crashmail.prefs", kHead);
    t.order("RU.LINUX", c.description);
    t.update();
    EXPECT_EQ(t.fs.read("fido/crashmail.prefs"), kHead + joinLines(c.expected, "\n"));
    // The folder is named after the tag in lower case, so no area counter may appear.
    EXPECT_FALSE(t.fs.exists("AREASQ.DAT"));
  }
}

TEST(CrashmailBlock, CancelTakesOutTheWholeBlockAndNothingElse) {
  const std::vector<std::string> before = {
      "AKA 2:240/5.7",                                     // 0
      "NODE 2:240/5 \"\" \"\"",                            // 1
      "NETMAIL \"NETMAIL\" 2:240/5.7 MSG \"/netmail\"",    // 2
      "AREA \"BAD\" 2:240/5.7 MSG \"/bad\"",               // 3
      "AREA \"ru.linux\" 2:240/5.7 JAM \"/msg/linux\"",    // 4 cancelled
      "export 2:240/5",                                    // 5 cancelled
      "; a comment stays",                                 // 6
      "",                                                  // 7
      "DESCRIPTION \"Linux\"",                             // 8 cancelled: still the area's
      "\tGROUP A",                                         // 9 cancelled
      "KEEPNUM 500",                                       // 10 cancelled
      "AREA \"RU.LINUX.LOCAL\" 2:240/5.7 JAM \"/msg/l\"",  // 11
      "EXPORT 2:240/5",                                    // 12
      "AREA \"A\\\"Q\" 2:240/5.7",                         // 13 cancelled: pass-through
      "EXPORT 2:240/5",                                    // 14 cancelled
      "NODE 2:240/6 \"\" \"\"",                            // 15
      "UNCONFIRMED",              // 16 cancelled: the area's until the next
      "AREA \"BAD2\" 2:240/5.7",  // 17
  };
  CrashmailNode t;
  t.fs.write("fido/crashmail.prefs", joinLines(before, "\r\n"));
  // BAD and NETMAIL must survive their cancels, the first as the tosser's own area, the second
  // because only AREA lines can be removed. RU.LINUX must not take RU.LINUX.LOCAL with it.
  for (const char* name : {"RU.LINUX", "A\"Q", "BAD", "NETMAIL"}) t.area(name, "-");
  TosserUpdate u = t.update();
  std::vector<std::string> kept;
  // The indexes are those noted beside the lines of before; a line added there shifts them.
  for (int i : {0, 1, 2, 3, 6, 7, 11, 12, 15, 17}) kept.push_back(before[i]);
  EXPECT_EQ(t.fs.read("fido/crashmail.prefs"), joinLines(kept, "\r\n"));
  // Removed areas are reported as the prefs spell them, not as the cancel did.
  EXPECT_EQ(u.removed, (std::vector<std::string>{"ru.linux", "A\"Q"}));
}

// New collides with NEW, ordered just before it in the same update, so an update has to check
// orders against each other as well as against the file. The report gives the spelling of the
// order, not that of the existing line.
TEST(CrashmailBlock, NoSecondDefinitionInAnyCase) {
  CrashmailNode t;
  t.fs.write("fido/crashmail.prefs", kHead + "AREA \"Ru.Linux\" 2:240/5.7 JAM \"/msg/x\"\n");
  for (const char* name : {"RU.LINUX", "NEW", "New"}) t.order(name);
  TosserUpdate u = t.update();
  EXPECT_EQ(u.alreadyDefined, (std::vector<std::string>{"RU.LINUX", "New"}));
  EXPECT_EQ(u.added, std::vector<std::string>{"NEW"});
  EXPECT_EQ(t.fs.read("fido/crashmail.prefs"),
            kHead +
                "AREA \"Ru.Linux\" 2:240/5.7 JAM \"/msg/x\"\n"
                "AREA \"NEW\" 2:240/5.7 JAM \"/msg/new\"\nEXPORT 2:240/5\n");
}

TEST(CrashmailBlock, WhatThePrefsCannotCarryIsSkippedWithItsReason) {
  struct Case {
    const char* name;
    std::string prefs, tag, msgBase;
    std::optional<SkipReason> reason;
  } cases[] = {
      {"plain", kHead, "RU.LINUX", "MSG", std::nullopt},
      {"blank in the tag is carried in quotes", kHead, "RU LINUX", "MSG", std::nullopt},
      {"double quote in the tag", kHead, "RU\"X", "MSG", SkipReason::UnsafeTag},
      {"backslash in the tag", kHead, "RU\\X", "MSG", SkipReason::UnsafeTag},
      {"path longer than 79", kHead, "RU.LINUX", std::string(70, 'M'), SkipReason::UnsafePath},
      {"no node line for the uplink", "AKA 2:240/5.7\nNODE 2:240/6 \"\" \"\"\n", "RU.LINUX", "MSG",
       SkipReason::UnknownUplink},
      {"no aka line for the own address", "AKA 2:240/5.8\nNODE 2:240/5 \"\" \"\"\n", "RU.LINUX",
       "MSG", SkipReason::UnknownAka},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrashmailNode t;
    // The folder has to be there so that the long path is refused for its length and nothing else.
    t.fs.mkdir(std::string(70, 'M'));
    t.session.settings.MSGBASE = c.msgBase;
    t.fs.write("fido/crashmail.prefs", c.prefs);
    t.order(c.tag);
    TosserUpdate u = t.update();
    if (c.reason) {
      // ASSERT, not EXPECT: the next line reads element 0, which an empty list does not have.
      ASSERT_EQ(u.skipped.size(), 1u);
      EXPECT_EQ(u.skipped[0].reason, *c.reason);
      // A skipped order must leave the prefs byte for byte as they were.
      EXPECT_EQ(t.fs.read("fido/crashmail.prefs"), c.prefs);
    } else {
      EXPECT_EQ(u.added, std::vector<std::string>{c.tag});
    }
  }
}

// Without MSGBASE a new area is made as CrashMail II makes one itself: from
// the DEFAULT_<group> of the node's DEFAULTGROUP, else DEFAULT, its codes
// put in and its block's lines copied; a code it fills from a state of its
// own is not guessed.
TEST(CrashmailBlock, WithoutMsgBaseTheDefaultAreaIsTheTemplate) {
  // DEFAULTGROUP belongs to the NODE before it, so 2:240/5 has group A and 2:240/6 has none.
  const std::string nodes =
      "AKA 2:240/5.7\nNODE 2:240/5 \"\" \"\"\nDEFAULTGROUP A\nNODE 2:240/6 \"\" \"\"\n";
  // The two templates differ in base type, folder and code, so the result shows which one was
  // used: %l gives ru.linux, %a gives RU.LINUX. EXPORT 2:240/9 must not be copied, since the new
  // area gets its own EXPORT line; KEEPDAYS must be.
  const std::string defaults =
      "AREA \"DEFAULT\" 2:240/5.7 MSG \"/fido/other/%l\"\n"
      "AREA \"DEFAULT_A\" 2:240/5.7 JAM \"/fido/msg/%a\"\nKEEPDAYS 30\nEXPORT 2:240/9\n";
  struct Case {
    const char* name;
    std::string prefs, uplink;
    std::vector<std::string> lines;
  } cases[] = {
      {"the node's group",
       nodes + defaults,
       "2:240/5",
       {"AREA \"RU.LINUX\" 2:240/5.7 JAM \"/fido/msg/RU.LINUX\"", "EXPORT 2:240/5", "KEEPDAYS 30"}},
      {"no group: DEFAULT",
       nodes + defaults,
       "2:240/6",
       {"AREA \"RU.LINUX\" 2:240/5.7 MSG \"/fido/other/ru.linux\"", "EXPORT 2:240/6"}},
      {"a serial", nodes + "AREA \"DEFAULT\" 2:240/5.7 JAM \"/fido/%8\"\n", "2:240/6", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrashmailNode t;
    // Undoes the fixture's MSGBASE; while one is set, templates are not consulted.
    t.session.settings.MSGBASE = "";
    t.session.aka().DESTADDR = c.uplink;
    t.fs.write("fido/crashmail.prefs", c.prefs);
    t.order("RU.LINUX");
    TosserUpdate u = t.update();
    EXPECT_EQ(u.linesAdded, c.lines);
    // %8 yields no path, so the order is skipped as an unsafe path and no line is added.
    if (c.lines.empty()) {
      ASSERT_EQ(u.skipped.size(), 1u);
      EXPECT_EQ(u.skipped[0].reason, SkipReason::UnsafePath);
    }
  }
}

// CrashMail II carries no file areas: in FileScan mode its prefs are
// neither read nor written, and the update says so.
TEST(CrashmailBlock, FileAreasLeaveThePrefsAlone) {
  CrashmailNode t;
  t.fileScan();
  const std::string prefs = kHead + "AREA \"GONE\" 2:240/5.7 JAM \"/msg/gone\"\nEXPORT 2:240/5\n";
  t.fs.write("fido/crashmail.prefs", prefs);
  // One cancel and one order that would both change the prefs if the areas were message areas.
  t.area("GONE", "-");
  t.order("NEW");
  // Taken before the update, so that a new file of any name, a lock or a copy, would show up
  // below.
  const std::vector<std::string> files = t.fs.files();
  TosserUpdate u = t.update();
  EXPECT_TRUE(u.untouched);
  EXPECT_TRUE(u.added.empty());
  EXPECT_TRUE(u.removed.empty());
  EXPECT_TRUE(u.skipped.empty());
  EXPECT_EQ(t.fs.read("fido/crashmail.prefs"), prefs);
  EXPECT_EQ(t.fs.files(), files);

  // With the file gone, an attempt to read it would no longer go unnoticed.
  t.fs.remove("fido/crashmail.prefs");
  EXPECT_TRUE(t.update().untouched) << "prefs that are not there are not missed";
}

TEST(CrashmailBlock, TheLockIsThePrefsFileWithBusy) {
  CrashmailNode t;
  // Mixed case on purpose: the lock name must follow the spelling on disk, not the upper-case one
  // in CRASHMAILPREFS.
  t.fs.write("Fido/CrashMail.prefs", kHead);
  std::unique_ptr<TosserFormat> format =
      tosserFormatOf(t.session.fs, t.session.settings, t.session.aka(), t.session.fileScanMode);
  EXPECT_EQ(tosserLockFile(t.fs, *format), "/Fido/CrashMail.prefs.busy");
}

// The description is written in the prefs' code page and cut to 79 bytes
// without cutting a UTF-8 character in two.
TEST(CrashmailBlock, DescriptionsInThePrefsCodePage) {
  // 40 letters are 40 bytes in CP866 but 80 in UTF-8, one more than the 79 allowed. The cut falls
  // inside the 40th letter, so 39 whole letters remain, 78 bytes.
  std::string cp866Letters, utf8Letters;
  for (int i = 0; i < 40; ++i) {
    cp866Letters += "\x86";     // Ж
    utf8Letters += "\xD0\x96";  // Ж
  }
  // Recoding comes before cutting: in the last case the 80 bytes of UTF-8 shrink to 40 in CP866
  // and nothing is lost. An empty tosserCharset means the prefs use the list's code page.
  struct Case {
    const char* name;
    std::string charset, tosserCharset, description, written;
  } cases[] = {
      {"bytes as they came", "CP866", "", cp866Letters, cp866Letters},
      {"recoded and cut before the 40th letter", "CP866", "UTF-8", cp866Letters,
       utf8Letters.substr(0, 78)},
      {"UTF-8 list cut the same", "UTF-8", "", utf8Letters, utf8Letters.substr(0, 78)},
      {"UTF-8 list, CP866 prefs", "UTF-8", "CP866", utf8Letters, cp866Letters},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrashmailNode t;
    t.session.aka().CHARSET = c.charset;
    t.session.settings.TOSSERCHARSET = c.tosserCharset;
    t.fs.write("fido/crashmail.prefs", kHead);
    t.order("RU.LINUX", c.description);
    t.update();
    EXPECT_EQ(t.fs.read("fido/crashmail.prefs"),
              kHead +
                  "AREA \"RU.LINUX\" 2:240/5.7 JAM \"/msg/ru.linux\"\nEXPORT 2:240/5\n"
                  "DESCRIPTION \"" +
                  c.written + "\"\n");
  }
}

}  // namespace
}  // namespace tavimor
