// The request record: entries written, read back, appended and tolerant of
// hand edits.
#include "request/request_record.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"
#include "support/oracles.h"

namespace tavimor {
namespace {

RecordedRequest sample(const std::string& serial) {
  RecordedRequest r;
  r.when = "2026-12-16 17:34:56";
  r.aka = 2;
  r.origAddr = "2:2400/100.5";
  r.fileScanMode = true;
  r.robot = "FILE FIX";
  r.uplink = "2:2400/100";
  r.message = "NETMAIL\\2.msg";
  r.msgid = "2:2400/100.5 " + serial;
  r.sent = {"+FILES", "-OLD", "%QUERY"};
  r.defined = {"FILES"};
  return r;
}

bool same(const RecordedRequest& a, const RecordedRequest& b) {
  return a.when == b.when && a.aka == b.aka && a.origAddr == b.origAddr &&
         a.fileScanMode == b.fileScanMode && a.robot == b.robot && a.uplink == b.uplink &&
         a.message == b.message && a.msgid == b.msgid && a.sent == b.sent &&
         a.defined == b.defined && a.answered == b.answered;
}

TEST(RequestRecord, EntriesReadBackAsWritten) {
  RecordedRequest r = sample("6a1b2c3d");
  std::string text = formatRecordEntry(r);
  EXPECT_EQ(text,
            "request 2026-12-16 17:34:56\r\naka 2 2:2400/100.5\r\nmode FileScan\r\n"
            "robot FILE FIX\r\nuplink 2:2400/100\r\nmessage NETMAIL\\2.msg\r\n"
            "msgid 2:2400/100.5 6a1b2c3d\r\nsent +FILES\r\nsent -OLD\r\nsent %QUERY\r\n"
            "defined FILES\r\n\r\n");
  // Hand edits: a note before the first entry, an unknown keyword, LF line ends.
  std::vector<RecordedRequest> read =
      parseRequestRecord("my notes\nrequest x\nfoo bar\nmsgid 1:1/1 0000000f\n" + text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].when, "x");
  EXPECT_TRUE(same(read[1], r));
  EXPECT_EQ(lastRecordedSerial(read), 0x6a1b2c3du);
  EXPECT_EQ(lastRecordedSerial({}), 0u);
}

TEST(RequestRecord, AppendKeepsEarlierEntriesAndFailsWithoutHarm) {
  test::MemoryFileSystem fs;
  appendToRequestRecord(fs, sample("00000001"));
  appendToRequestRecord(fs, sample("00000002"));
  std::vector<RecordedRequest> read = readRequestRecord(fs);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(lastRecordedSerial(read), 2u);

  const std::string before = fs.read("tavimor.req");
  FaultyFileSystem faulty(fs);
  faulty.failAt(FileStep::Write, 1);
  EXPECT_THROW(appendToRequestRecord(faulty, sample("00000003")), RuntimeError);
  EXPECT_EQ(fs.read("tavimor.req"), before);
  EXPECT_EQ(fs.files(), std::vector<std::string>{"tavimor.req"});
}

// A record edited by hand may end without a line end or with a Ctrl+Z: the
// new entry still starts on a line of its own, ahead of the Ctrl+Z, and
// nothing of the old content is lost.
TEST(RequestRecord, AppendAfterAHandEditedEnd) {
  struct Case {
    const char* name;
    std::string before, kept, after;
  } cases[] = {
      {"no line end", "request 1\r\nsent +A", "request 1\r\nsent +A\r\n", ""},
      {"bare cr", "request 1\r", "request 1\r", ""},
      {"ctrl z", "request 1\r\n\x1a", "request 1\r\n", "\x1a"},
      {"ctrl z and more", "request 1\x1amore\r\n", "request 1\r\n", "\x1amore\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryFileSystem fs;
    fs.write("tavimor.req", c.before);
    appendToRequestRecord(fs, sample("00000007"));
    EXPECT_EQ(fs.read("tavimor.req"), c.kept + formatRecordEntry(sample("00000007")) + c.after);
    std::vector<RecordedRequest> read = readRequestRecord(fs);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(same(read[1], sample("00000007")));
  }
}

// An answer taken is noted last in the entry of its request; every other
// byte of the record stays, and a record without that request is left as it is.
TEST(RequestRecord, AnswerNotedInItsRequestsEntry) {
  const std::string first = formatRecordEntry(sample("00000001"));
  const std::string second = formatRecordEntry(sample("00000002"));
  auto noted = [](const std::string& entry) {
    return entry.substr(0, entry.size() - 2) + "answered list 2:2400/100 6b00aa01\r\n\r\n";
  };
  struct Case {
    const char* name;
    std::string before, msgid, after;
  } cases[] = {
      {"the first of two", first + second, "2:2400/100.5 00000001", noted(first) + second},
      {"the last", first + second, "2:2400/100.5 00000002", first + noted(second)},
      {"without its empty line", first.substr(0, first.size() - 2), "2:2400/100.5 00000001",
       noted(first).substr(0, noted(first).size() - 2)},
      {"without a line end", first.substr(0, first.size() - 4), "2:2400/100.5 00000001",
       first.substr(0, first.size() - 4) + "\r\nanswered list 2:2400/100 6b00aa01\r\n"},
      {"before a Ctrl+Z", first + "\x1a", "2:2400/100.5 00000001", noted(first) + "\x1a"},
      {"none of it", first, "2:2400/100.5 00000009", first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(withAnswerNoted(c.before, c.msgid, "list 2:2400/100 6b00aa01"), c.after);
  }
  RecordedRequest read = parseRequestRecord(noted(first)).front();
  EXPECT_EQ(read.answered, std::vector<std::string>{"list 2:2400/100 6b00aa01"});
  EXPECT_EQ(formatRecordEntry(read), noted(first));
}

}  // namespace
}  // namespace tavimor
