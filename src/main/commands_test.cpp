// Tests of the commands for scripts on a node in memory: what each prints and
// writes, and that every refusal writes nothing.
#include "main/commands.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <sstream>

#include "config/config_reader.h"
#include "main/launch.h"
#include "netmail/squish_base.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/file_system_parts.h"
#include "support/memory_file_system.h"
#include "support/message_bytes.h"

namespace tavimor {
namespace {

class CommandsTest : public ::testing::Test {
 protected:
  // Only AKA 1 has a FILESCANLIST, which the row for "list -a 2 -f" relies on. LINKED is marked in
  // areas.lst and also defined in squish.cfg, so the two agree before a command runs, and
  // cancelling it has a definition to take out.
  CommandsTest() {
    fs.write("tavimor.cfg",
             "ANZAKA 2\r\nSYSOPNAME Joe Sysop\r\nNETMAIL netmail\r\nSQUISHPATH squish.cfg\r\n"
             "MSGBASE msgbase\r\nORIGADDR 1 2:2400/100.5\r\nDESTADDR 1 2:2400/100\r\n"
             "PASSWORD 1 pw\r\nFSPASSWORD 1 fpw\r\nAREAFIXLIST 1 areas.lst\r\n"
             "FILESCANLIST 1 files.lst\r\nORIGADDR 2 21:1/150\r\nDESTADDR 2 21:1/100\r\n"
             "PASSWORD 2 other\r\nAREAFIXLIST 2 other.na\r\n");
    fs.write("areas.lst",
             "*LINKED Carried here\r\nNEW.AREA A description longer than the thirty-six "
             "columns of the screen\r\nTAB.AREA\tTabbed\r\n");
    fs.write("files.lst", "NODEDIFF Nodelist differences\r\n");
    fs.write("other.na", "OTHER.GENERAL General chat\r\n");
    fs.write("squish.cfg", "EchoArea LINKED msgbase\\AR000001 -$ 2:2400/100\r\n");
    fs.write("AREASQ.DAT", "1");
    fs.mkdir("netmail");
    fs.mkdir("msgbase");
  }

  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    CommandLine line = parseCommandLine(args);
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    return runCommand(fs, parts, clock, line, kConfigFileName, out, err);
  }

  test::MemoryFileSystem fs;
  test::FileSystemParts parts{fs};
  // Records the sleeps asked for, which lets the lock test count them without waiting.
  FakeClock clock;
  std::ostringstream out, err;
};

// Two commands at one moment: the second waits for the first's request, then
// reads the list as the first left it, and goes through.
TEST_F(CommandsTest, ACommandWaitsForAnotherRequestThenReads) {
  std::unique_ptr<FileLock> first = fs.tryLock(kRequestLock);
  clock.onSleep = [&] {
    if (clock.sleeps.size() != 3) return;
    fs.write("areas.lst",
             "*LINKED Carried here\r\n*NEW.AREA Ordered by the first\r\nTAB.AREA\tTabbed\r\n");
    first.reset();
  };
  EXPECT_EQ(run({"cancel", "LINKED"}), 0) << err.str();
  EXPECT_EQ(fs.read("areas.lst"),
            "LINKED Carried here\r\n*NEW.AREA Ordered by the first\r\nTAB.AREA Tabbed\r\n");
  EXPECT_EQ(err.str(), "tavimor: waiting for another request (./tavimor.lck), 300 s at most\n");
}

TEST_F(CommandsTest, OrderAndCancelRunTheRequestAndSayWhatTheyWrote) {
  EXPECT_EQ(run({"order", "new.area", "%RESCAN"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "netmail netmail/2.msg to AreaFix at 2:2400/100\n"
            "sent +NEW.AREA\nsent %RESCAN\nlist areas.lst\ntosser squish.cfg\n"
            "defined NEW.AREA\n");
  EXPECT_EQ(err.str(), "");
  std::string message = fs.read("netmail/2.msg");
  EXPECT_NE(message.find("+NEW.AREA\r%RESCAN"), std::string::npos);
  EXPECT_NE(fs.read("areas.lst").find("*NEW.AREA"), std::string::npos);
  EXPECT_NE(fs.read("squish.cfg").find("EchoArea NEW.AREA"), std::string::npos);

  EXPECT_EQ(run({"cancel", "-a", "1", "LINKED"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "netmail netmail/3.msg to AreaFix at 2:2400/100\nsent -LINKED\nlist areas.lst\n"
            "tosser squish.cfg\ntaken out LINKED\n");
  EXPECT_EQ(fs.read("squish.cfg").find("LINKED "), std::string::npos);
}

// Every refusal says why on standard error with its own status, and leaves
// every file as it was.
TEST_F(CommandsTest, RefusalsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"order", "NEW.AREA", "NO.SUCH"}, kTagNotInList, "tavimor: NO.SUCH is not in areas.lst\n"},
      {{"order", "LINKED"}, kAlreadySo, "tavimor: LINKED is linked already\n"},
      {{"cancel", "NEW.AREA"}, kAlreadySo, "tavimor: NEW.AREA is not linked\n"},
      {{"order", "-f", "NEW.AREA"}, kTagNotInList, "tavimor: NEW.AREA is not in files.lst\n"},
      {{"order", "-a", "3", "X"}, kUsageExit, "tavimor: no AKA '3' in the configuration\n"},
      {{"list", "-a", "2", "-f"},
       kUsageExit,
       "tavimor: AKA 2 has no FILESCANLIST, so no file areas\n"},
      {{"order", "--aka=2:2400/999", "X"},
       kUsageExit,
       "tavimor: no AKA '2:2400/999' in the configuration\n"},
  };
  // The request lock's file, which a command that writes takes before it
  // reads anything, is there already on a node where requests ran.
  fs.write("tavimor.lck", "");
  std::map<std::string, std::string> before = fs.contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    EXPECT_EQ(run(c.args), c.status);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(fs.contents(), before);
  }

  std::unique_ptr<FileLock> other = fs.tryLock(kRequestLock);
  before = fs.contents();
  EXPECT_EQ(run({"order", "NEW.AREA"}), kRefused);
  EXPECT_EQ(err.str().substr(err.str().rfind("tavimor:")),
            "tavimor: another request is running (./tavimor.lck), nothing changed\n");
  EXPECT_EQ(clock.sleeps.size(), static_cast<std::size_t>(kCommandWaitSeconds));
  EXPECT_EQ(fs.contents(), before);
  other.reset();

  fs.remove("tavimor.cfg");
  EXPECT_EQ(run({"list"}), 20);
  EXPECT_EQ(err.str(), "Config File not found\n");
  EXPECT_EQ(run({"list", "-c", "../node/point.cfg"}), 20);
  EXPECT_EQ(err.str(), "Config File not found: ../node/point.cfg\n");
}

// --dry-run prints what the request would write, as the screen's preview
// shows it, and writes nothing; it refuses what order and cancel refuse,
// with their statuses, and takes no lock, so none holds it up.
TEST_F(CommandsTest, DryRunPrintsWhatTheRequestWouldWriteAndWritesNothing) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);  // the tear line's sharp s shows
  std::map<std::string, std::string> before = fs.contents();
  EXPECT_EQ(run({"order", "-n", "new.area", "%RESCAN"}), 0) << err.str();
  const std::string files =
      "file areas.lst\nfile netmail/2.msg\nfile squish.cfg\n"
      "file ./AREASQ.DAT\nfile ./tavimor.req\n";
  EXPECT_EQ(out.str(),
            "netmail netmail/2.msg to AreaFix at 2:2400/100\n"
            "line +NEW.AREA\nline %RESCAN" +
                std::string(33, ' ') +
                "\nline \nline --- Tavimor 1.3\xC3\x9F\n"
                "tosser squish.cfg\n"
                "add EchoArea NEW.AREA      msgbase\\AR000002   -$       2:2400/100\n" +
                files);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(fs.contents(), before);

  EXPECT_EQ(run({"cancel", "LINKED", "--dry-run"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "netmail netmail/2.msg to AreaFix at 2:2400/100\nline -LINKED\nline \n"
            "line --- Tavimor 1.3\xC3\x9F\ntosser squish.cfg\n"
            "remove EchoArea LINKED msgbase\\AR000001 -$ 2:2400/100\n" +
                files);
  EXPECT_EQ(fs.contents(), before);

  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(run({"order", "-n", "LINKED"}), kAlreadySo);
  EXPECT_EQ(err.str(), "tavimor: LINKED is linked already\n");
  EXPECT_EQ(run({"cancel", "-n", "NO.SUCH"}), kTagNotInList);
  EXPECT_EQ(out.str(), "");
  std::unique_ptr<FileLock> other = fs.tryLock(kRequestLock);
  before = fs.contents();
  EXPECT_EQ(run({"order", "-n", "NEW.AREA"}), 0);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(fs.contents(), before);
}

TEST_F(CommandsTest, ListPrintsMarkTagAndWholeDescriptionSeparatedByTabs) {
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(out.str(),
            "*\tLINKED\tCarried here\n"
            "\tNEW.AREA\tA description longer than the thirty-six columns of the screen\n"
            "\tTAB.AREA\tTabbed\n");
  EXPECT_EQ(run({"list", "--aka", "21:1/150"}), 0);
  EXPECT_EQ(out.str(), "\tOTHER.GENERAL\tGeneral chat\n");
  // The uplink's address names the AKA as well.
  EXPECT_EQ(run({"list", "--aka", "21:1/100"}), 0);
  EXPECT_EQ(out.str(), "\tOTHER.GENERAL\tGeneral chat\n");
  EXPECT_EQ(run({"list", "-f"}), 0);
  EXPECT_EQ(out.str(), "\tNODEDIFF\tNodelist differences\n");
  // An area without a description has none: the screen's placeholder is no data.
  fs.write("other.na", "BARE.TAG\r\n");
  EXPECT_EQ(run({"list", "-a", "2"}), 0);
  EXPECT_EQ(out.str(), "\tBARE.TAG\t\n");
}

// What a list or reply says is printed as the screen shows it: decoded from
// its code page (CP437 here: 0x8E is A-umlaut, 0x9B a cent sign, which a
// terminal takes for a control sequence when it comes as a byte) into the
// locale's encoding, a character the locale lacks as '?', and never a
// control character, C0 or C1.
TEST_F(CommandsTest, NothingPrintedActsOnATerminal) {
  fs.write("files.lst", "NODEDIFF Nodelist \x1b[2J\x8e\x9b\xa1 \xc2\x9b\r\n");
  struct Case {
    const char* locale;
    std::string printed;
  } cases[] = {
      {"C.UTF-8", "\tNODEDIFF\tNodelist ?[2J\xc3\x84\xc2\xa2\xc3\xad \xe2\x94\xac\xc2\xa2\n"},
      {"C", "\tNODEDIFF\tNodelist ?[2J??? ??\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr);
    EXPECT_EQ(run({"list", "-f"}), 0);
    EXPECT_EQ(out.str(), c.printed);
    for (char byte : out.str()) {
      auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b >= 0x20 || b == '\t' || b == '\n') << int(b);
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

// A reply written to act on a terminal (an OSC that renames the window, CSI
// as a C1 byte and in UTF-8, a BEL) prints nothing that does.
TEST_F(CommandsTest, AHostileReplyPrintsNothingThatActsOnATerminal) {
  test::MessageFields f = test::fromBossToPoint("AreaFix", "Joe Sysop", "16 Dec 26  16:40:12");
  f.text +=
      "\x01"
      "CHRS: UTF-8 4\r";
  fs.write("netmail/3.msg",
           test::replyBytes(f, {"Available areas for 2:2400/100.5", "",
                                " S   EVIL.ECHO ..... \"\x1b]0;pwned\x07 \xc2\x9b"
                                "2J\xc2\x9d red\"",
                                " S   PLAIN.ECHO ..... \"\xd0\x9f\xd1\x80\xd0\xb8\""}));
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(run({"replies"}), 0) << err.str();
  std::setlocale(LC_CTYPE, "C");
  const std::string printed = out.str();
  EXPECT_NE(printed.find("EVIL.ECHO"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\xd0\x9f\xd1\x80\xd0\xb8"), std::string::npos) << "letters stay letters";
  for (std::size_t i = 0; i < printed.size(); ++i) {
    auto b = static_cast<unsigned char>(printed[i]);
    EXPECT_TRUE(b >= 0x20 || b == '\t' || b == '\n') << "byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x9b);
    if (b == 0xc2 && i + 1 < printed.size()) {
      auto next = static_cast<unsigned char>(printed[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9f) << "a C1 character in UTF-8 at " << i;
    }
  }
}

// A reply too long to read is named, not passed over without a word.
TEST_F(CommandsTest, RepliesNamesAReplyOverAMegabyte) {
  std::string areas;
  for (int i = 0; i < 30000; ++i) areas += " S   SOME.LONG.AREA.NAME ..... \"a description\"\r";
  fs.write("netmail/3.msg",
           test::replyBytes(test::fromBossToPoint("AreaFix", "Joe Sysop", "16 Dec 26  16:40:12"),
                            {"Available areas for 2:2400/100.5", areas}));
  EXPECT_EQ(run({"replies", "--take"}), 0) << err.str();
  EXPECT_EQ(out.str(), "skipped netmail/3.msg (over 1 MB, not read)\n");
}

// With --traffic the messages and the newest day follow the tag, empty where
// the base tells none, and why goes to standard error.
TEST_F(CommandsTest, ListWithTrafficAddsTheMessagesAndTheNewestDay) {
  SquishFiles base = newSquishBase("AR000001");
  for (const char* date : {"01 Dec 26  10:00:00", "30 Dec 26  22:00:00"}) {
    StoredMessage m;
    m.fromUserName = "Up Sysop";
    m.toUserName = "All";
    m.subject = "Hello";
    m.dateTime = date;
    BaseChange change = appendToSquish(base, "b", m);
    for (const auto* writes : {&change.hidden, &change.reveal})
      for (const InPlaceWrite& w : *writes) {
        std::string& file = w.file.ends_with(".sqd") ? base.data : base.index;
        if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
        file.replace(w.offset, w.bytes.size(), w.bytes);
      }
  }
  fs.write("msgbase/AR000001.sqd", base.data);
  fs.write("msgbase/AR000001.sqi", base.index);
  fs.write("squish.cfg",
           "EchoArea LINKED msgbase\\AR000001 -$ 2:2400/100\r\n"
           "EchoArea TAB.AREA msgbase\\AR000002 -$ 2:2400/100\r\n");
  fs.write("msgbase/AR000002.sqd", "cut");
  EXPECT_EQ(run({"list", "--traffic"}), 0);
  EXPECT_EQ(out.str(),
            "*\tLINKED\t2\t2026-12-30\tCarried here\n"
            "\tNEW.AREA\t\t\tA description longer than the thirty-six columns of the screen\n"
            "\tTAB.AREA\t\t\tTabbed\n");
  EXPECT_EQ(err.str(), "tavimor: TAB.AREA: The data file is shorter than its 256-byte header.\n");
  fs.write("squish.cfg", "EchoArea NEW.AREA msgbase\\NEW -0 2:2400/100\r\n");
  EXPECT_EQ(run({"list", "--traffic"}), 0);
  EXPECT_EQ(out.str(),
            "*\tLINKED\t\t\tCarried here\n"
            "\tNEW.AREA\t\t\tA description longer than the thirty-six columns of the screen\n"
            "\tTAB.AREA\t\t\tTabbed\n");
  EXPECT_EQ(err.str(),
            "tavimor: LINKED: not defined in the tosser's configuration\n"
            "tavimor: NEW.AREA: a pass-through area, no base\n");
}

// Where CrashMail II keeps the netmail in a JAM base, a request says that its
// 1.7 misreads such bases; a *.MSG folder is fine.
TEST_F(CommandsTest, ACrashmailNodeWithJamNetmailIsToldOfItsFault) {
  const std::string cfg =
      "ANZAKA 1\r\nSYSOPNAME Joe Sysop\r\nCRASHMAILPREFS cm.prefs\r\nMSGBASE msgbase\r\n"
      "ORIGADDR 2:2400/100.5\r\nDESTADDR 2:2400/100\r\nPASSWORD pw\r\nAREAFIXLIST areas.lst\r\n";
  fs.write("cm.prefs", "AKA 2:2400/100.5\r\nNODE 2:2400/100 \"\" \"\"\r\n");
  const std::string note = "tavimor: note: CrashMail II 1.7 misreads JAM netmail bases";
  fs.write("tavimor.cfg", cfg + "NETMAIL netmail/net\r\nNETMAILTYPE JAM\r\n");
  EXPECT_EQ(run({"order", "NEW.AREA"}), 0) << err.str();
  EXPECT_NE(err.str().find(note), std::string::npos) << err.str();
  fs.write("tavimor.cfg", cfg + "NETMAIL netmail\r\n");
  EXPECT_EQ(run({"cancel", "NEW.AREA"}), 0) << err.str();
  EXPECT_EQ(err.str().find(note), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tavimor
