// The request netmail byte by byte, its file number and its failure behaviour.
#include "netmail/netmail_writer.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/oracles.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Drives writeRequestNetmail on an in-memory file system with a clock that stands still, and
// compares the message written with header, kludge lines, body and tail built here. SetUp gives a
// point address, passwords and three areas; a test changes settings or marks, calls writeRequest
// and looks at the bytes or the file name. lastSerial passes from one request to the next, so
// tests that expect the same serial again set it back to 0. The later tests put a racing,
// recording or failing file system under a second Session and check the number taken, the order of
// the file steps and what is left behind.
std::string field(std::string s, std::size_t width) {
  s.resize(width, '\0');
  return s;
}

// The empty line after the body, the tear line and the closing zero byte. E1 is the sharp s in
// code page 437, the page used when CHARSET is empty. The zero byte is added as a string of its
// own because a literal turned into a std::string ends at its first zero.
const std::string kTail = "\r--- Tavimor 1.3\xE1\r" + std::string(1, '\0');

class NetmailWriterTest : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    // Made in lower case but configured in upper case, so the tests also depend on names being
    // found in any letter case.
    fs.mkdir("netmail");
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = "NETMAIL";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().PASSWORD = "SECRET";
    session.aka().FSPASSWORD = "FILES";
    clock.time = DateTime{2003, 1, 5, 7, 8, 9};
    // Becomes the serial in MSGID, written in hex as 12345678; the date in the header comes from
    // clock.time.
    clock.seconds = 0x12345678;
    loadTable({"A.ECHO", "B.ECHO", "C.ECHO"});
  }

  /// The command entries of the mode, then the areas.
  void loadTable(std::initializer_list<const char*> areas) {
    session.table.clear();
    addCommands();
    for (const char* area : areas) addEntry(" ", area, "Some area");
  }

  // Table indexes start at 1 and the commands come first, so area(1) is the entry right after the
  // last command of the session's mode.
  int area(int k) const { return session.commandCount() + k; }
  int command(int slot) const { return slot; }
  void setMark(int i, std::string_view mark) {
    session.table.setMark(i, mark.empty() ? ' ' : mark[0]);
  }
  std::string_view markOf(int i) const { return session.table.at(i).mark; }

  /// Writes a request and returns the bytes of the file written.
  std::string writeRequest() {
    // The name is kept in written, so a test can check the number the message got as well as its
    // bytes.
    written = writeRequest(session);
    return fs.read(written);
  }
  /// Writes the request of the marks of s's table; the name of the message.
  std::string writeRequest(const Session& s) {
    return writeRequestNetmail(s, requestMarks(s), clock, lastSerial).file;
  }

  /// The 190-byte header with the given node and net words and the example's names.
  std::string header(std::initializer_list<int> words, const std::string& to = "AreaFix",
                     const std::string& subject = "SECRET") {
    // 36 + 36 + 72 + 20 + 2 + 10 + 14 = 190 bytes. The date is 19 characters and a zero; its
    // length is given so that the zero is kept.
    return field("JOHN DOE", 36) + field(to, 36) + field(subject, 72) +
           std::string("05 Jan 03  07:08:09\0", 20) + test::bytes({0, 0}) + test::bytes(words) +
           test::bytes({0xF4, 0x1E, 0x4D, 0xAA, 0, 0, 0, 0, 0, 0, 0x81, 0x01, 0, 0});
  }

  FakeClock clock;
  std::uint32_t lastSerial = 0;
  std::string written;
};

// destNode, origNode, cost, origNet, destNet of 2:2400/100 to itself
const std::initializer_list<int> kOwnNodeWords = {100, 0, 100, 0, 0, 0, 0x60, 0x09, 0x60, 0x09};

TEST_F(NetmailWriterTest, WorkedExampleByteForByte) {
  // The third area stays blank and must not appear in the body.
  setMark(area(1), "+");
  setMark(area(2), "-");
  std::string msg = writeRequest();
  EXPECT_EQ(written, "NETMAIL/2.msg");
  // Words are stored low byte first: node 100 is 64 00, and net 2400, which is 0x0960, is 60 09.
  std::string expectedHeader = header(kOwnNodeWords);
  ASSERT_EQ(expectedHeader.size(), 190u);
  EXPECT_EQ(msg.substr(0, 190), expectedHeader);
  // DESTADDR is empty, which means the own node, so INTL names 2:2400/100 twice and point 5 shows
  // in FMPT and MSGID alone. The literal is broken before FMPT because F is a hex digit and would
  // be read as part of the escape \x01.
  EXPECT_EQ(msg.substr(190),
            "\x01INTL 2:2400/100 2:2400/100\r\x01"
            "FMPT 5\r"
            "\x01MSGID: 2:2400/100.5 12345678\r\n+A.ECHO\r-B.ECHO\r" +
                kTail);
  EXPECT_EQ(markOf(area(1)), "+") << "the table is only read";
  EXPECT_EQ(markOf(area(2)), "-");
}

TEST_F(NetmailWriterTest, KludgeLinesFollowTheAddresses) {
  struct Case {
    const char* what;
    const char* orig;
    const char* dest;
    const char* kludges;
  };
  // The writer asks whether the point text is empty, not whether it is zero: 2:2400/100.0 gets
  // FMPT 0 and keeps .0 in MSGID, while 2:2400/100 gets neither.
  const Case cases[] = {
      {"node origin: no FMPT, no point in MSGID", "2:2400/100", "",
       "\x01INTL 2:2400/100 2:2400/100\r\x01MSGID: 2:2400/100 12345678\r\n"},
      {"point 0 is written", "2:2400/100.0", "",
       "\x01INTL 2:2400/100 2:2400/100\r\x01"
       "FMPT 0\r\x01MSGID: 2:2400/100.0 12345678\r\n"},
      {"uplink in another zone", "2:2400/100", "1:240/1",
       "\x01INTL 1:240/1 2:2400/100\r\x01MSGID: 2:2400/100 12345678\r\n"},
      {"uplink point: TOPT after INTL", "2:2400/100", "2:240/1.7",
       "\x01INTL 2:240/1 2:2400/100\r\x01TOPT 7\r\x01MSGID: 2:2400/100 12345678\r\n"},
      {"both points: TOPT after FMPT", "2:2400/100.5", "2:240/1.7",
       "\x01INTL 2:240/1 2:2400/100\r\x01"
       "FMPT 5\r\x01TOPT 7\r"
       "\x01MSGID: 2:2400/100.5 12345678\r\n"},
      {"long addresses are written whole", "2:2457/1234.12345", "2:2457/1234",
       "\x01INTL 2:2457/1234 2:2457/1234\r\x01"
       "FMPT 12345\r"
       "\x01MSGID: 2:2457/1234.12345 12345678\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.aka().ORIGADDR = c.orig;
    session.aka().DESTADDR = c.dest;
    // The clock does not move, so without this the second row would get serial 12345679.
    lastSerial = 0;
    std::string msg = writeRequest();
    EXPECT_EQ(msg.substr(190), std::string(c.kludges) + kTail);
  }
}

// A request that holds bytes beyond ASCII (names, password, areas) names the
// AKA's code page in a CHRS line after MSGID; the tear line's sharp s is
// written in that page where a reader knows it, else as "ss".
TEST_F(NetmailWriterTest, ChrsOnlyWithTextBeyondAscii) {
  struct Case {
    const char* what;
    std::string charset, sysop, password, tag;
    std::string chrs;  // "" for none
    // The sharp s is E1 in code page 437, DF in Latin-1 and C3 9F in UTF-8. CP866 and KOI8-R lack
    // the letter, so their rows end in ss even with a CHRS line; UTF-8 has it, but uses it only
    // when CHRS is there.
    std::string tearLine;
  } cases[] = {
      {"ASCII in code page 437: as always", "", "JOHN DOE", "SECRET", "A.ECHO", "",
       "--- Tavimor 1.3\xE1"},
      {"ASCII in CP866", "CP866", "JOHN DOE", "SECRET", "A.ECHO", "", "--- Tavimor 1.3ss"},
      {"ASCII in UTF-8", "UTF-8", "JOHN DOE", "SECRET", "A.ECHO", "", "--- Tavimor 1.3ss"},
      {"sysop name in CP866", "CP866", "\x88\xA2\xA0\xAD", "SECRET", "A.ECHO", "CP866 2",
       "--- Tavimor 1.3ss"},
      {"password in KOI8-R", "KOI8-R", "JOHN DOE", "\xD0\xC1\xD2\xCF\xCC\xD8", "A.ECHO", "KOI8-R 2",
       "--- Tavimor 1.3ss"},
      {"password in UTF-8", "UTF-8", "JOHN DOE", "\xD0\x9F\xD0\xB0", "A.ECHO", "UTF-8 4",
       "--- Tavimor 1.3\xC3\x9F"},
      {"area tag in code page 437", "", "JOHN DOE", "SECRET", "\x8E.ECHO", "CP437 2",
       "--- Tavimor 1.3\xE1"},
      {"sysop name in Latin-1", "LATIN-1", "J\xD6RG", "SECRET", "A.ECHO", "LATIN-1 2",
       "--- Tavimor 1.3\xDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.aka().CHARSET = c.charset;
    session.settings.SYSOPNAME = c.sysop;
    session.aka().PASSWORD = c.password;
    // Loading the table anew also drops the mark set for the row before.
    loadTable({c.tag.c_str()});
    setMark(area(1), "+");
    lastSerial = 0;
    std::string msg = writeRequest();
    // CHRS comes after MSGID and so takes over the closing CR LF: MSGID then ends with CR alone,
    // and the LF expected below follows whichever line is last.
    std::string chrsLine = c.chrs.empty() ? ""
                                          : "\x01"
                                            "CHRS: " +
                                                c.chrs + "\r";
    EXPECT_EQ(msg.substr(190),
              "\x01INTL 2:2400/100 2:2400/100\r\x01"
              "FMPT 5\r"
              "\x01MSGID: 2:2400/100.5 12345678\r" +
                  chrsLine + "\n+" + c.tag + "\r\r" + c.tearLine + "\r" + std::string(1, '\0'));
    fs.remove(written);
  }
}

TEST_F(NetmailWriterTest, HeaderWordsKeepZeroBytesAndTakeTheUplinkNode) {
  // Numbers whose low byte is zero: 256 is stored as 00 01 and 512 as 00 02. Text handling that
  // stops at a zero byte would cut the header short here.
  session.aka().ORIGADDR = "2:256/512.3";
  session.aka().DESTADDR = "2:1/256.9";
  std::string msg = writeRequest();
  // destNode 256 (of 1:1/256.9, its point cut off), origNode 512, cost, origNet 256, destNet 1
  EXPECT_EQ(msg.substr(166, 10), test::bytes({0, 1, 0, 2, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(msg.size(), 190 + msg.substr(190).size());
  EXPECT_EQ(msg.back(), '\0');
}

TEST_F(NetmailWriterTest, CommandEntriesWriteTheBarePaddedCommand) {
  loadTable({"A.ECHO", "B.ECHO", "C.ECHO", "D.ECHO", "E.ECHO"});
  setMark(command(1), "+");  // %HELP
  setMark(command(4), "-");  // %QUERY
  setMark(command(5), "*");  // %LIST, not a request mark
  // Of the five areas just E.ECHO, marked +, may reach the message; the marks *, # and ~ and a
  // blank one order nothing.
  setMark(area(1), "*");
  setMark(area(2), "#");
  setMark(area(3), "~");
  setMark(area(4), "");
  setMark(area(5), "+");
  std::string msg = writeRequest();
  // The area comes before the commands although it stands after them in the table. Commands are
  // written without their mark, so %HELP with + and %QUERY with - look alike.
  EXPECT_EQ(msg.substr(190),
            "\x01INTL 2:2400/100 2:2400/100\r\x01"
            "FMPT 5\r"
            "\x01MSGID: 2:2400/100.5 12345678\r\n"
            "+E.ECHO\r" +
                padTo("%HELP", 40) + "\r" + padTo("%QUERY", 40) + "\r" + kTail);
  EXPECT_EQ(markOf(command(1)), "+");
  EXPECT_EQ(markOf(command(4)), "-");
  EXPECT_EQ(markOf(command(5)), "*");
  EXPECT_EQ(markOf(area(5)), "+");
}

TEST_F(NetmailWriterTest, FileScanModeUsesItsRobotPasswordAndSevenCommands) {
  // Set before loadTable, which adds the command entries of the mode; area() counts from their
  // number too.
  session.fileScanMode = true;
  session.aka().FILESCANNAME = "FILEFIX";
  loadTable({"FILES.A"});
  setMark(command(7), "-");  // %RESUME is a command entry in this mode
  setMark(area(1), "+");
  std::string msg = writeRequest();
  EXPECT_EQ(msg.substr(0, 190), header(kOwnNodeWords, "FILEFIX", "FILES"));
  // The first CR LF ends the kludge lines, as those before the last end with CR alone; the body
  // begins two bytes further on.
  EXPECT_EQ(msg.substr(msg.find("\r\n") + 2), "+FILES.A\r" + padTo("%RESUME", 40) + "\r" + kTail);
  EXPECT_EQ(markOf(command(7)), "-");
}

TEST_F(NetmailWriterTest, NothingMarkedGivesKludgesAndTail) {
  session.aka().PASSWORD = "";
  session.aka().AREAFIXNAME = "";
  std::string msg = writeRequest();
  // An empty name or password leaves its field all zeros at full width, so the fields after it
  // keep their places.
  EXPECT_EQ(msg.substr(0, 190), header(kOwnNodeWords, "", ""));
  EXPECT_EQ(msg.substr(190),
            "\x01INTL 2:2400/100 2:2400/100\r\x01"
            "FMPT 5\r"
            "\x01MSGID: 2:2400/100.5 12345678\r\n" +
                kTail);
}

TEST_F(NetmailWriterTest, TwoRequestsGiveTwoFilesWithTheirOwnSerials) {
  setMark(area(1), "+");
  std::string first = writeRequest();
  std::string firstName = written;
  std::string second = writeRequest();
  EXPECT_EQ(firstName, "NETMAIL/2.msg");
  EXPECT_EQ(written, "NETMAIL/3.msg");
  // 36 + 36 + 72 = 144 bytes: sender, robot and password, which do not change between the two
  // requests.
  EXPECT_EQ(first.substr(0, 144), second.substr(0, 144));
  EXPECT_NE(first.find("12345678"), std::string::npos);
  // Both requests fall in the same second; the second serial is moved on by one through
  // lastSerial, so the two MSGIDs differ.
  EXPECT_NE(second.find("12345679"), std::string::npos);
  EXPECT_EQ(fs.read("netmail/2.msg"), first) << "an existing message is never touched";
}

TEST_F(NetmailWriterTest, NumberIsOneAboveTheHighestMessage) {
  struct Case {
    const char* what;
    std::vector<const char*> present;
    const char* expected;
  };
  // Counting starts at 1, so an empty folder gives 2. A name counts when nothing but digits stands
  // before .msg: x9.msg and 9x.msg give 0, which leaves 4.msg as the highest and 5 as the next.
  // 010 is read as decimal 10.
  const std::vector<Case> cases = {
      {"empty directory", {}, "NETMAIL/2.msg"},
      {"only the high-water mark", {"1.msg"}, "NETMAIL/2.msg"},
      {"a gap is not filled", {"1.msg", "3.msg"}, "NETMAIL/4.msg"},
      {"any letter case", {"7.MSG", "2.Msg"}, "NETMAIL/8.msg"},
      {"other names do not count",
       {"9.txt", "x9.msg", "9x.msg", ".msg", "3.msg.bak", "4.msg"},
       "NETMAIL/5.msg"},
      {"leading zeros", {"010.msg"}, "NETMAIL/11.msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file system for each row, since messages left by an earlier row would raise the number.
    test::MemoryFileSystem fresh;
    fresh.mkdir("netmail");
    for (const char* name : c.present) fresh.write(std::string("netmail/") + name, "old");
    Session s(fresh);
    s.settings = session.settings;
    s.table = session.table;
    EXPECT_EQ(writeRequest(s), c.expected);
    for (const char* name : c.present) EXPECT_EQ(fresh.read(std::string("netmail/") + name), "old");
  }
}

TEST_F(NetmailWriterTest, UnreadableMessageCountsAsTaken) {
  // nextMessageNumber goes by names alone, so 5 is taken whatever the message holds or whether it
  // can be opened.
  fs.write("netmail/5.msg", "locked", 0);
  writeRequest();
  EXPECT_EQ(written, "NETMAIL/6.msg");
  EXPECT_EQ(fs.read("netmail/5.msg"), "locked");
}

/// A file system on which another program drops a message under the chosen number just
/// before the move.
class RacingFileSystem : public FaultyFileSystem {
 public:
  explicit RacingFileSystem(test::MemoryFileSystem& inner) : FaultyFileSystem(inner), dir_(inner) {}
  bool moveNoReplace(const std::string& from, const std::string& to) override {
    // Happens before the first move alone, so the second try, to 3.msg, finds its number free. The
    // write goes straight to the inner file system, past the steps that FaultyFileSystem counts.
    if (raced_++ == 0) dir_.write("netmail/2.msg", "other");
    return FaultyFileSystem::moveNoReplace(from, to);
  }

 private:
  test::MemoryFileSystem& dir_;
  int raced_ = 0;
};

TEST_F(NetmailWriterTest, NumberTakenMeanwhileMovesOnToTheNext) {
  RacingFileSystem racing(fs);
  // A Session is bound to the file system it is built on, so the fixture's settings and table are
  // copied into a new one.
  Session s(racing);
  s.settings = session.settings;
  s.table = session.table;
  EXPECT_EQ(writeRequest(s), "NETMAIL/3.msg");
  EXPECT_EQ(fs.read("netmail/2.msg"), "other");
  // The refused move to 2.msg and the one to 3.msg that succeeds.
  EXPECT_EQ(racing.count(FileStep::Move), 2);
  // No pending file is left beside the two messages.
  EXPECT_EQ(fs.listDirectory("NETMAIL"), (std::vector<std::string>{"2.msg", "3.msg"}));
}

TEST_F(NetmailWriterTest, MessageIsCompleteBeforeItGetsItsNumber) {
  FaultyFileSystem journaled(fs);
  Session s(journaled);
  s.settings = session.settings;
  s.table = session.table;
  writeRequest(s);
  const std::vector<std::string>& j = journaled.journal();
  ASSERT_EQ(j.size(), 5u);
  EXPECT_EQ(j[0].rfind("create:NETMAIL/", 0), 0u) << j[0];
  // Under a name ending in .msg a tosser could take the unfinished file for a message. The stem
  // TAVMSG does not match, as no dot stands before its MSG.
  EXPECT_EQ(upperAscii(j[0]).find(".MSG"), std::string::npos) << "temporary name: " << j[0];
  EXPECT_EQ(j[1].rfind("write:", 0), 0u);
  EXPECT_EQ(j[2].rfind("sync:", 0), 0u);
  EXPECT_EQ(j[3].rfind("close:", 0), 0u);
  // The 7 characters cut off are "create:", which leaves the pending name. The move comes after
  // write, sync and close, so the number never names a partly written message.
  EXPECT_EQ(j[4], "move:" + j[0].substr(7) + "->NETMAIL/2.msg");
}

TEST_F(NetmailWriterTest, FailureRemovesTheTemporaryFileAndPropagates) {
  setMark(area(1), "+");
  setMark(command(4), "+");
  // Entry 4, whose mark is looked at again after the failure.
  for (FileStep step :
       {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Move}) {
    SCOPED_TRACE(static_cast<int>(step));
    FaultyFileSystem faulty(fs);
    faulty.failAt(step, 1);
    Session s(faulty);
    s.settings = session.settings;
    s.table = session.table;
    EXPECT_THROW(writeRequest(s), RuntimeError);
    // Neither a numbered message nor a pending file may remain. All rounds share fs, so a file
    // left by one step would fail the rounds after it as well.
    EXPECT_TRUE(fs.listDirectory("NETMAIL").empty());
    EXPECT_EQ(s.table.at(4).mark, "+");
  }
}

TEST_F(NetmailWriterTest, MissingNetmailDirectoryIsARuntimeError) {
  session.settings.NETMAIL = "NOSUCH";
  // Caught by hand rather than with EXPECT_THROW, because the error's code is checked as well as
  // its type.
  try {
    writeRequest();
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), kPathNotFound) << e.what();
  }
}

}  // namespace
}  // namespace tavimor
