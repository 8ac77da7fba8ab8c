// Tests of the configuration reader: line rules, AKA numbering and the checks' messages.
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

// Runs short configuration texts through readConfiguration over an in-memory file system, then
// compares the returned messages, whole and in order, and the settings left behind. Cases mostly
// start from a text that passes the checks and append lines to it, since a later line replaces an
// earlier value of the same keyword. Reading starts from fresh settings each time, but files
// written to the file system stay for the rest of that test. The message ending is spelled out
// here instead of taken from kReconfigure, so a change of that constant makes the comparisons
// fail.
const std::string R = "! Please reconfigure...";

// A node whose files all exist, so that a configuration built on it passes
// every check unless a case breaks it.
class ConfigTest : public ::testing::Test {
 protected:
  // Empty files are enough: the checks ask only whether these paths exist, and the reader opens
  // nothing but the configuration file.
  ConfigTest() {
    fs.write("areas.lst", "AREA.ONE first\r\n");
    fs.mkdir("netmail");
    fs.mkdir("msgbase");
    fs.write("squish.cfg", "");
    fs.write("area.bbs", "");
    fs.write("fido/config", "");
    fs.write("fido/crashmail.prefs", "");
  }

  // The text is written as "tavimor.cfg" but read by the default name "./tavimor.cfg", so the file
  // system must take both for one file. No TosserSettings is passed: a text that names FIDOCONFIG
  // but has no ANZAKA goes straight to the checks instead of taking its AKAs from there.
  std::vector<std::string> read(const std::string& cfg) {
    fs.write("tavimor.cfg", cfg);
    return readConfiguration(fs, settings);
  }

  /// A configuration and the messages its checks must give, in order.
  struct MessageCase {
    const char* name;
    std::string cfg;
    std::vector<std::string> messages;
  };
  // Compares the full list, so an extra message or a changed order fails as surely as a missing
  // one. Afterwards settings hold the result of the last row, which a test may go on to inspect.
  void expectMessages(std::initializer_list<MessageCase> cases) {
    for (const MessageCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(read(c.cfg), c.messages);
    }
  }

  static std::string base() {
    return "ANZAKA 1\r\nSYSOPNAME Joe Sysop\r\nORIGADDR 2:2400/100.5\r\nPASSWORD secret\r\n"
           "AREAFIXLIST areas.lst\r\nNETMAIL netmail\r\n";
  }

  test::MemoryFileSystem fs;
  Settings settings;
};

// Values are upper-cased as read, but those that name files and folders.
TEST_F(ConfigTest, ReadsUpperCasedValuesWithDefaults) {
  // Keywords match in any letter case because the whole line is upper-cased before the comparison.
  // The backslash after msgbase is dropped once reading is done, and TYP keeps just its first
  // character: "h-word" becomes "H".
  EXPECT_EQ(read(base() + "squishpath squish.cfg\r\nMsgBase msgbase\\\r\nTYP h-word\r\n"),
            std::vector<std::string>{});
  EXPECT_EQ(settings.akaCount, 1);
  EXPECT_EQ(settings.SYSOPNAME, "JOE SYSOP");
  // The value has no blank, so its first digit 2 is taken as an AKA number while the text stays
  // whole. Without the forcing to 1 for a single AKA, this address would be refused as belonging
  // to AKA 2.
  EXPECT_EQ(settings.aka(1).ORIGADDR, "2:2400/100.5");  // selector forced to 1
  EXPECT_EQ(settings.aka(1).PASSWORD, "SECRET");
  // Defaults keep their mixed case, as upper-casing touches only what is read from the file.
  EXPECT_EQ(settings.aka(1).AREAFIXNAME, "AreaFix");
  EXPECT_EQ(settings.aka(1).FILESCANNAME, "FileScan");
  EXPECT_EQ(settings.MSGBASE, "msgbase");
  EXPECT_EQ(settings.SQUISHPATH, "squish.cfg");
  EXPECT_EQ(settings.TYP, "H");
}

// The first blank ends the keyword. A line that starts with a blank or has none, such as one
// separated by a tab, is skipped. "MAXMSG 1 500" loses its "1" because AKA numbers are taken off
// before the keyword is known to be global, while a lone "MAXMSG 1" keeps its value, having no
// blank after the digit.
TEST_F(ConfigTest, LineRules) {
  struct Case {
    const char* name;
    std::string extra;
    std::string Settings::*field;
    std::string expected;
  } cases[] = {
      {"comment only in column 1", "; MAXMSG 1\r\n MAXMSG 2\r\n", &Settings::MAXMSG, ""},
      {"later value replaces earlier", "MAXMSG 1\r\nMAXMSG 2\r\n", &Settings::MAXMSG, "2"},
      {"digit selector strips first word of a global", "MAXMSG 1 500\r\n", &Settings::MAXMSG,
       "500"},
      {"two blanks keep a leading blank", "DAYSTOKEEP  14\r\n", &Settings::DAYSTOKEEP, " 14"},
      {"tab does not separate", "MAXMSG\t5\r\n", &Settings::MAXMSG, ""},
      {"two trailing backslashes keep one", "NETMAIL c:\\mail\\\\\r\n", &Settings::NETMAIL,
       "c:\\mail\\"},
      {"unknown keyword ignored", "COLOUR red\r\n", &Settings::MAXMSG, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages are ignored on purpose of the rows: some fail a check, such as the NETMAIL path
    // that does not exist, yet their settings are still filled in.
    read(base() + c.extra);
    EXPECT_EQ(settings.*c.field, c.expected);
  }
}

// AKA 2 needs its DESTADDR, since 2:2400/200 has no point and requests would otherwise go to the
// own node. It needs no password or list, because the basic checks look at the first AKA alone.
TEST_F(ConfigTest, AkaNumbering) {
  auto messages = read(
      "ANZAKA 2\r\nSYSOPNAME Joe\r\nNETMAIL netmail\r\nORIGADDR 1 2:2400/100.5\r\n"
      "ORIGADDR 2 2:2400/200\r\nDESTADDR 2 2:240/5\r\nPASSWORD 1 pw\r\nAREAFIXLIST 1 areas.lst\r\n"
      "PASSWORD 12 two-digit\r\nAREAFIXNAME 2 fixer\r\n");
  // "12" is AKA 12, which this configuration does not have: AKA 1 keeps its password.
  EXPECT_EQ(messages, std::vector<std::string>{"PASSWORD in line 9 names no existing AKA" + R});
  EXPECT_EQ(settings.aka(1).ORIGADDR, "2:2400/100.5");
  EXPECT_EQ(settings.aka(2).ORIGADDR, "2:2400/200");
  EXPECT_EQ(settings.aka(1).PASSWORD, "PW");
  EXPECT_EQ(settings.aka(2).AREAFIXNAME, "FIXER");
}

// AKAs from 10 to 50 are set by their two-digit numbers.
TEST_F(ConfigTest, TwoDigitAkaNumbers) {
  // "12 2:2400/100.12" splits at the first blank: the two digits select AKA 12 and the rest is the
  // address. The AKAs in between stay empty, which is accepted because empty addresses are passed
  // over. Number 13 is above the count and is reported with its line.
  std::string cfg =
      "ANZAKA 12\r\nSYSOPNAME Joe\r\nNETMAIL netmail\r\nORIGADDR 1 2:2400/100.5\r\n"
      "PASSWORD 1 pw\r\nAREAFIXLIST 1 areas.lst\r\nORIGADDR 12 2:2400/100.12\r\n"
      "PASSWORD 12 twelve\r\nAREAFIXLIST 10 areas.lst\r\nPASSWORD 13 x\r\n";
  EXPECT_EQ(read(cfg), std::vector<std::string>{"PASSWORD in line 10 names no existing AKA" + R});
  EXPECT_EQ(settings.aka(1).ORIGADDR, "2:2400/100.5");
  EXPECT_EQ(settings.aka(1).PASSWORD, "PW");
  EXPECT_EQ(settings.aka(12).ORIGADDR, "2:2400/100.12");
  EXPECT_EQ(settings.aka(12).PASSWORD, "TWELVE");
  EXPECT_EQ(settings.aka(10).AREAFIXLIST, "areas.lst");
}

// The address under test goes to both keywords of AKA 2. The DESTADDR also keeps a valid node
// address without a point from failing the own-node check. In "2:24 00/100" just the blank after
// the AKA number separates, so the inner blank remains in the value and makes it invalid.
TEST_F(ConfigTest, AddressesAreCheckedForEveryAka) {
  struct Case {
    const char* address;
    bool valid;
  } cases[] = {
      {"2:2400/100", true},
      {"2:2400/100.5", true},
      {"1:0/0", true},
      {"65535:65535/65535.65535", true},
      {"2:2400/abc", false},
      {"0:2400/100", false},
      {"2:2400/100.", false},
      {"2:2400/65536", false},
      {"2:2400", false},
      {"2400/100", false},
      {"2:2400/100@fidonet", false},
      {"2:24 00/100", false},
      {"-2:2400/100", false},
      {"2:2400/100.5.6", false},
      {"2:/100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string upper = upperAscii(c.address);
    std::vector<std::string> expected;
    // An invalid address yields one message for each keyword, ORIGADDR first, and quotes the value
    // as stored, hence in upper case.
    if (!c.valid) {
      expected = {"ORIGADDR of AKA 2 is no address (" + upper + ")" + R,
                  "DESTADDR of AKA 2 is no address (" + upper + ")" + R};
    }
    EXPECT_EQ(read("ANZAKA 2\r\nSYSOPNAME Joe\r\nNETMAIL netmail\r\nORIGADDR 1 2:2400/100.5\r\n"
                   "PASSWORD 1 pw\r\nAREAFIXLIST 1 areas.lst\r\nORIGADDR 2 " +
                   std::string(c.address) + "\r\nDESTADDR 2 " + c.address + "\r\n"),
              expected);
  }
}

// What an editor or a slip of the sysop leaves: a byte order mark before the
// first keyword is passed over; a folder named as the list is called one.
TEST_F(ConfigTest, AByteOrderMarkIsPassedOverAndAFolderIsNoList) {
  // If the three bytes stayed, they would be part of the first word, ANZAKA would not be
  // recognised and no AKA would be set up.
  EXPECT_EQ(read("\xEF\xBB\xBF" + base()), std::vector<std::string>{});
  EXPECT_EQ(settings.akaCount, 1);
  fs.mkdir("lists");
  std::string folder = base();
  // 9 is the length of "areas.lst". For a folder the reader gives its own message and holds back
  // "Arealist not found".
  folder.replace(folder.find("areas.lst"), 9, "lists");
  EXPECT_EQ(read(folder),
            std::vector<std::string>{"Arealist is a folder, not a list (AREAFIXLIST)" + R});
}

// An ANZAKA line replaces the whole list of AKAs with default ones, even when the count is
// unchanged, so per-AKA lines must follow the last ANZAKA.
TEST_F(ConfigTest, LaterAnzakaDropsEarlierAkaValues) {
  read(base() + "ANZAKA 1\r\n");
  EXPECT_EQ(settings.aka(1).ORIGADDR, "");
}

// "MsgBase not found" appears twice for AREABBS without MSGBASE because two separate checks give
// it: one for a tosser without an existing folder, the other for AREABBS with an empty MSGBASE,
// with "No type given" between them. "Unknown type" is tested after the basic checks. The missing
// files.lst draws no message; a FILESCANLIST merely requires a password.
TEST_F(ConfigTest, FailedChecksInOrder) {
  expectMessages({
      {"empty area list name",
       "ANZAKA 1\r\nSYSOPNAME J\r\nORIGADDR 2:2/3.4\r\nPASSWORD p\r\n"
       "NETMAIL netmail\r\n",
       {"Arealist not found" + R}},
      {"everything missing",
       "ANZAKA 1\r\n",
       {"Arealist not found" + R, "Netmail Path not found" + R, "No sysop name given" + R,
        "No address given" + R, "No password given" + R}},
      {"file scan without password",
       base() + "FILESCANLIST files.lst\r\n",
       {"No FileScan password given" + R}},
      {"area.bbs without msgbase and type",
       base() + "AREABBS area.bbs\r\n",
       {"MsgBase not found" + R, "No type given" + R, "MsgBase not found" + R}},
      {"squish without msgbase",
       base() + "SQUISHPATH squish.cfg\r\n",
       {"MsgBase not found" + R, "Squish MsgBase not found" + R}},
      {"both tossers",
       base() + "SQUISHPATH squish.cfg\r\nAREABBS area.bbs\r\nTYP S\r\n"
                "MSGBASE msgbase\r\n",
       {"Two MsgBase found" + R}},
      {"tosser files missing",
       base() + "SQUISHPATH no.cfg\r\nMSGBASE nodir\r\n",
       {"MsgBase not found" + R, "Squish config not found" + R}},
      {"area.bbs missing",
       base() + "AREABBS no.bbs\r\nTYP S\r\nMSGBASE msgbase\r\n",
       {"AREA.BBS not found" + R}},
      {"unknown type",
       base() + "AREABBS area.bbs\r\nTYP X\r\nMSGBASE msgbase\r\n",
       {"Unknown type" + R}},
  });
}

TEST_F(ConfigTest, NetmailFolderOrBase) {
  std::string noNetmail = base();
  // Erases from the NETMAIL line to the end of the text, which works because that line is the last
  // one in base(). A line added after it there would vanish here too.
  noNetmail.erase(noNetmail.find("NETMAIL netmail\r\n"));
  // With NETMAILTYPE naming a base, it is enough that the folder part of the path exists:
  // netmail/net is accepted because netmail/ is there, nowhere/net is not. An empty NETMAIL passes
  // when FIDOCONFIG or CRASHMAILPREFS is given, as the tosser's configuration can name the area.
  expectMessages({
      {"a JAM base to be made", base() + "NETMAIL netmail/net\r\nNETMAILTYPE jam\r\n", {}},
      {"a base in no folder",
       base() + "NETMAIL nowhere/net\r\nNETMAILTYPE squish\r\n",
       {"Netmail Path not found" + R}},
      {"neither", base() + "NETMAIL fido/nothing\r\n", {"Netmail Path not found" + R}},
      {"unknown netmail type",
       base() + "NETMAILTYPE hudson\r\n",
       {"Unknown netmail type (NETMAILTYPE)" + R}},
      {"the tosser's netmail area",
       noNetmail + "FIDOCONFIG fido/config\r\nMSGBASE msgbase\r\n",
       {}},
      {"none at all", noNetmail, {"Netmail Path not found" + R}},
  });
  // Without a NETMAILTYPE the base is recognised by its file: the path plus ".sqd" exists. NETMAIL
  // itself stays without the extension.
  fs.write("netmail/net.sqd", "");
  EXPECT_EQ(read(base() + "NETMAIL netmail/net\r\n"), std::vector<std::string>{});
  EXPECT_EQ(settings.NETMAIL, "netmail/net");
}

// The tossers in the message follow a fixed order, not that of the file: the row with both new
// ones writes CRASHMAILPREFS first, yet FIDOCONFIG is named first. "MAXMSG  200" is stored with a
// leading blank, which the number check trims. "2OO" holds two letters O and is therefore no
// number.
TEST_F(ConfigTest, HuskyAndCrashmailTargets) {
  const std::string ok = base() + "MSGBASE msgbase\r\n";
  expectMessages({
      {"husky alone", ok + "FidoConfig fido/config\r\nBASETYPE jam\r\nMAXMSG  200\r\n", {}},
      {"crashmail alone", ok + "CRASHMAILPREFS fido/crashmail.prefs\r\nBASETYPE Msg\r\n", {}},
      {"husky with squish",
       ok + "FIDOCONFIG fido/config\r\nSQUISHPATH squish.cfg\r\n",
       {"More than one tosser configuration given (SQUISHPATH, FIDOCONFIG)" + R}},
      {"crashmail with area.bbs",
       ok + "CRASHMAILPREFS fido/crashmail.prefs\r\nAREABBS area.bbs\r\nTYP S\r\n",
       {"More than one tosser configuration given (AREABBS, CRASHMAILPREFS)" + R}},
      {"both new ones",
       ok + "CRASHMAILPREFS fido/crashmail.prefs\r\nFIDOCONFIG fido/config\r\n",
       {"More than one tosser configuration given (FIDOCONFIG, CRASHMAILPREFS)" + R}},
      {"files missing", ok + "FIDOCONFIG fido/none\r\n", {"Fidoconfig not found" + R}},
      {"prefs missing", ok + "CRASHMAILPREFS none.prefs\r\n", {"CrashMail prefs not found" + R}},
      {"no message base folder", base() + "FIDOCONFIG fido/config\r\n", {"MsgBase not found" + R}},
      {"unknown base type",
       ok + "FIDOCONFIG fido/config\r\nBASETYPE hudson\r\n",
       {"Unknown base type (BASETYPE)" + R}},
      {"crashmail keeps no squish bases",
       ok + "CRASHMAILPREFS fido/crashmail.prefs\r\nBASETYPE squish\r\n",
       {"CrashMail II stores no Squish bases (BASETYPE)" + R}},
      {"husky reads numbers",
       ok + "FIDOCONFIG fido/config\r\nMAXMSG 2OO\r\nDAYSTOKEEP -1\r\n",
       {"MAXMSG is no number" + R, "DAYSTOKEEP is no number" + R}},
  });
  // This text fails several checks, but the values are stored all the same: the paths keep their
  // case, the base type does not.
  read(base() + "FIDOCONFIG fido/config\r\nCRASHMAILPREFS x\r\nBASETYPE jam\r\n");
  EXPECT_EQ(settings.FIDOCONFIG, "fido/config");
  EXPECT_EQ(settings.CRASHMAILPREFS, "x");
  EXPECT_EQ(settings.BASETYPE, "JAM");
}

// The days of a silent area and of an order's wait: defaults, and numbers only.
TEST_F(ConfigTest, DaysOfSilenceAndWaiting) {
  read(base());
  EXPECT_EQ(daysOf(settings.SILENTDAYS), 180);
  EXPECT_EQ(daysOf(settings.WAITDAYS), 7);
  read(base() + "SILENTDAYS 365\r\nWAITDAYS  0\r\n");
  EXPECT_EQ(daysOf(settings.SILENTDAYS), 365);
  EXPECT_EQ(daysOf(settings.WAITDAYS), 0);
  // At most five digits are accepted, so 99999 passes and 100000 does not. "WAITDAYS " with a
  // blank and nothing after it replaces the default 7 with an empty value and is refused; without
  // the blank the line would be skipped and the default kept.
  const std::string why = " is no number of days (0 to 99999)" + R;
  expectMessages({
      {"most days", base() + "SILENTDAYS 99999\r\nWAITDAYS 14\r\n", {}},
      {"a word", base() + "SILENTDAYS half a year\r\n", {"SILENTDAYS" + why}},
      {"negative", base() + "WAITDAYS -7\r\n", {"WAITDAYS" + why}},
      {"too many", base() + "SILENTDAYS 100000\r\n", {"SILENTDAYS" + why}},
      {"none", base() + "WAITDAYS \r\n", {"WAITDAYS" + why}},
  });
}

// An invalid count leaves no AKAs, so the basic checks work on an empty one and report list,
// address and password as missing, even where base() had set them. 257 would become 1 in 8 bits,
// which is why the range is tested on the number as written. A refused control character leaves
// the earlier value in place, hence no "No sysop name given". The zero byte is added as a string
// of its own, since inside the literal it would end the text or merge with the following 5.
TEST_F(ConfigTest, AkaCountProblemsAfterTheBasicChecks) {
  expectMessages({
      {"no ANZAKA: one message, not one per AKA line",
       "SYSOPNAME J\r\nNETMAIL netmail\r\nORIGADDR 2:2/3.4\r\nPASSWORD p\r\n",
       {"Arealist not found" + R, "No address given" + R, "No password given" + R,
        "No AKA count given (ANZAKA)" + R}},
      {"per-AKA line before ANZAKA",
       "ORIGADDR 2:2/3.4\r\n" + base(),
       {"ORIGADDR in line 1 comes before ANZAKA" + R}},
      {"ANZAKA 0",
       "ANZAKA 0\r\nSYSOPNAME J\r\nNETMAIL netmail\r\n",
       {"Arealist not found" + R, "No address given" + R, "No password given" + R,
        "AKA count 0 not in 1 to 50 (ANZAKA)" + R}},
      {"ANZAKA with a remark counts as 0",
       "ANZAKA 1 AKA\r\nSYSOPNAME J\r\nNETMAIL netmail\r\n",
       {"Arealist not found" + R, "No address given" + R, "No password given" + R,
        "AKA count 0 not in 1 to 50 (ANZAKA)" + R}},
      {"ANZAKA 257 is above 50 although its low 8 bits are 1",
       base() + "ANZAKA 257\r\n",
       {"Arealist not found" + R, "No address given" + R, "No password given" + R,
        "AKA count 257 not in 1 to 50 (ANZAKA)" + R}},
      {"ANZAKA 51",
       base() + "ANZAKA 51\r\n",
       {"Arealist not found" + R, "No address given" + R, "No password given" + R,
        "AKA count 51 not in 1 to 50 (ANZAKA)" + R}},
      {"control characters in values: the value is not taken",
       base() + "SYSOPNAME J\toe\r\nDESTADDR 2:2/1" + std::string(1, '\0') + "5\r\nFOO \x01\r\n",
       {"SYSOPNAME in line 7 holds a control character" + R,
        "DESTADDR in line 8 holds a control character" + R}},
      {"AKA that does not exist",
       "ANZAKA 2\r\nSYSOPNAME J\r\nNETMAIL netmail\r\nORIGADDR 1 2:2/3.4\r\nPASSWORD 1 p\r\n"
       "AREAFIXLIST 1 areas.lst\r\nPASSWORD 3 x\r\nDESTADDR 0 2:2/1\r\n",
       {"PASSWORD in line 7 names no existing AKA" + R,
        "DESTADDR in line 8 names no existing AKA" + R}},
  });
}

// The limits leave room for a terminating zero in fields of 36 and 72 bytes; substr(1) makes the
// longest value that fits. "2:2400/100." draws two messages, because an empty point is invalid as
// an address and also counts as the node itself.
TEST_F(ConfigTest, RequestFieldsMustFitAndLeaveTheNode) {
  std::string name36(36, 'N'), pw72(72, 'P');
  expectMessages({
      {"35 and 71 characters fit",
       base() + "SYSOPNAME " + name36.substr(1) + "\r\nPASSWORD " + pw72.substr(1) + "\r\n",
       {}},
      {"36 and 72 characters do not",
       base() + "SYSOPNAME " + name36 + "\r\nAREAFIXNAME " + name36 + "\r\nFILESCANNAME " + name36 +
           "\r\nPASSWORD " + pw72 + "\r\nFSPASSWORD " + pw72 + "\r\n",
       {"Sysop name too long (at most 35 characters)" + R,
        "AreaFix name of AKA 1 too long (at most 35 characters)" + R,
        "FileScan name of AKA 1 too long (at most 35 characters)" + R,
        "Password of AKA 1 too long (at most 71 characters)" + R,
        "FileScan password of AKA 1 too long (at most 71 characters)" + R}},
      {"node without destination",
       base() + "ORIGADDR 2:2400/100\r\n",
       {"No destination address of AKA 1, requests would go to the own node" + R}},
      {"point 0 is the node",
       base() + "ORIGADDR 2:2400/100.0\r\n",
       {"No destination address of AKA 1, requests would go to the own node" + R}},
      {"a dot without a point is no address",
       base() + "ORIGADDR 2:2400/100.\r\n",
       {"ORIGADDR of AKA 1 is no address (2:2400/100.)" + R,
        "No destination address of AKA 1, requests would go to the own node" + R}},
      {"node with destination", base() + "ORIGADDR 2:2400/100\r\nDESTADDR 2:2400/1\r\n", {}},
  });
}

// A FIFO or a device where a file or folder belongs is refused before anything
// would read from it and wait for a writer.
TEST_F(ConfigTest, PathsNamingNeitherFileNorFolderAreRefused) {
  fs.makeSpecial("fifo");
  fs.makeSpecial("dev/tty");
  // The special-file check runs late and adds to earlier messages: a FIFO as the list is also "not
  // found". For NETMAIL no such earlier message is expected, so this check alone refuses the
  // device. Global paths come before those of the AKAs, whatever their order in the text.
  expectMessages({
      {"uplink list",
       base() + "AREAFIXLIST fifo\r\n",
       {"Arealist not found" + R,
        "AREAFIXLIST of AKA 1 names neither a file nor a folder (fifo)" + R}},
      {"netmail folder",
       base() + "NETMAIL dev/tty\r\n",
       {"NETMAIL names neither a file nor a folder (dev/tty)" + R}},
      {"own list and tosser configuration",
       base() + "MYECHOLIST fifo\r\nFIDOCONFIG dev/tty\r\nMSGBASE msgbase\r\n",
       {"Fidoconfig not found" + R, "FIDOCONFIG names neither a file nor a folder (dev/tty)" + R,
        "MYECHOLIST of AKA 1 names neither a file nor a folder (fifo)" + R}},
  });
}

TEST_F(ConfigTest, UnreadableFileIsARuntimeError) {
  // A folder in place of the file makes reading fail. The reader is called directly because read()
  // would first write a file under that name.
  fs.mkdir("tavimor.cfg");
  EXPECT_THROW(readConfiguration(fs, settings), RuntimeError);
}

// CHARSET alone is every AKA's code page; with an AKA number first, that AKA's.
TEST_F(ConfigTest, CodePagesGlobalAndPerAka) {
  std::string akas =
      "ANZAKA 3\r\nSYSOPNAME Joe\r\nNETMAIL netmail\r\nORIGADDR 1 2:2400/100.5\r\n"
      "PASSWORD 1 pw\r\nAREAFIXLIST 1 areas.lst\r\n";
  EXPECT_EQ(read(akas), std::vector<std::string>{});
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(codePageOf(settings.aka(i)), CodePage::Cp437);

  // "866" has no blank after it, so it is a code page name and not an AKA number. The global line
  // comes after that of AKA 2 without overriding it, because the global name is handed out after
  // reading, and just to AKAs that have none. The blank after UTF-8 is trimmed.
  EXPECT_EQ(read(akas + "CHARSET 2 koi8-r\r\ncharset 866\r\nCHARSET 3 UTF-8 \r\n"),
            std::vector<std::string>{});
  EXPECT_EQ(codePageOf(settings.aka(1)), CodePage::Cp866);
  EXPECT_EQ(codePageOf(settings.aka(2)), CodePage::Koi8R);
  EXPECT_EQ(codePageOf(settings.aka(3)), CodePage::Utf8);

  EXPECT_EQ(read(base() + "CHARSET KOI8-R\r\n"), std::vector<std::string>{});
  EXPECT_EQ(codePageOf(settings.aka(1)), CodePage::Koi8R);
}

TEST_F(ConfigTest, UnknownCodePagesAreRefused) {
  std::string akas =
      "ANZAKA 2\r\nSYSOPNAME Joe\r\nNETMAIL netmail\r\nORIGADDR 1 2:2400/100.5\r\n"
      "PASSWORD 1 pw\r\nAREAFIXLIST 1 areas.lst\r\n";
  // An unknown global name is reported once, although AKA 1 inherits it: each AKA's own name is
  // checked before the global one is filled in. For AKA 3 the value is refused while reading, so
  // the code page check never sees it.
  expectMessages({
      {"global", base() + "CHARSET CP1251\r\n", {"Unknown code page CP1251 (CHARSET)" + R}},
      {"per AKA", akas + "CHARSET 2 XYZ\r\n", {"Unknown code page XYZ (CHARSET of AKA 2)" + R}},
      {"no AKA 3", akas + "CHARSET 3 CP866\r\n", {"CHARSET in line 7 names no existing AKA" + R}},
      {"tosser",
       base() + "TOSSERCHARSET LATIN-9\r\n",
       {"Unknown code page LATIN-9 (TOSSERCHARSET)" + R}},
      {"tosser known", base() + "TOSSERCHARSET utf8\r\n", {}},
  });
  // Looks at the settings of the last row above, so that row must stay last.
  EXPECT_EQ(settings.TOSSERCHARSET, "UTF8");
}

}  // namespace
}  // namespace tavimor
