// The stored message reader: header fields, lines and kludges, damaged input, the
// Received bit and the date field.
#include "netmail/stored_message.h"

#include <gtest/gtest.h>

#include <random>

#include "netmail/message_date.h"
#include "support/message_bytes.h"

namespace tavimor {
namespace {

using test::messageBytes;
using test::MessageFields;

TEST(StoredMessage, HeaderFieldsAndWords) {
  MessageFields f;
  f.fromUserName = "AreaFix";
  f.toUserName = "John Doe";
  f.subject = "AreaFix response";
  // Four different values show a swapped offset, 65535 shows a word read as signed, and 0x1234
  // shows swapped bytes.
  f.destNode = 65535, f.origNode = 100, f.origNet = 2400, f.destNet = 0x1234;
  f.attribute = 0x0181;
  // The length 6 takes the letters and the CR without the literal's own zero; the byte 0 that ends
  // the text is then added explicitly.
  f.text = std::string("Hello\r", 6) + std::string(1, '\0');
  std::optional<StoredMessage> m = parseStoredMessage(messageBytes(f));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->fromUserName, "AreaFix");
  EXPECT_EQ(m->toUserName, "John Doe");
  EXPECT_EQ(m->subject, "AreaFix response");
  // The test sets no date, so this one comes from the defaults of MessageFields. It has 19
  // characters, which leaves one byte of the 20-byte field for the zero.
  EXPECT_EQ(m->dateTime, "05 Jan 03  07:08:09");
  EXPECT_EQ(m->destNode, 65535);
  EXPECT_EQ(m->origNode, 100);
  EXPECT_EQ(m->origNet, 2400);
  EXPECT_EQ(m->destNet, 0x1234);
  EXPECT_EQ(m->attribute, 0x0181);
  EXPECT_EQ(m->text, "Hello\r");
  EXPECT_TRUE(m->terminated);
  EXPECT_FALSE(m->truncated);
}

TEST(StoredMessage, LinesEndAtCrAndKludgesAreSetApart) {
  MessageFields f;
  // The text mixes CR, CR LF and a lone LF, puts a kludge after an LF and another among the body
  // lines, and leaves "last" without a CR.
  f.text =
      "\x01INTL 2:5020/200 2:5020/100\r\x01MSGID: 2:5020/100 6b22bfd3\r\n"
      "\x01REPLY: 2:5020/200 24440000\r\x01PID: hpt/lnx 1.9\r"
      "first\r\nsecond\nstill second\r\r\x8D soft\r\x01Via 2:5020/100\rlast";
  // The zero is added as a string of length one because a plain literal would end at it, and the
  // words after it would never reach the reader.
  f.text += std::string(1, '\0') + "after the zero\r";
  std::optional<StoredMessage> m = parseStoredMessage(messageBytes(f));
  ASSERT_TRUE(m.has_value());
  // The lone LF vanishes and joins its neighbours into "secondstill second", the doubled CR gives
  // the empty line, and 0x8D stays as an ordinary first character.
  EXPECT_EQ(m->bodyLines,
            (std::vector<std::string>{"first", "secondstill second", "", "\x8D soft", "last"}));
  // Via has no slot in MessageKludges, yet it is kept here: the list takes each line that began
  // with byte 1, whether or not its name is known.
  EXPECT_EQ(m->kludgeLines,
            (std::vector<std::string>{"INTL 2:5020/200 2:5020/100", "MSGID: 2:5020/100 6b22bfd3",
                                      "REPLY: 2:5020/200 24440000", "PID: hpt/lnx 1.9",
                                      "Via 2:5020/100"}));
  EXPECT_EQ(m->kludges.intl, "2:5020/200 2:5020/100");
  EXPECT_EQ(m->kludges.msgid, "2:5020/100 6b22bfd3");
  EXPECT_EQ(m->kludges.reply, "2:5020/200 24440000");
  EXPECT_EQ(m->kludges.pid, "hpt/lnx 1.9");
  EXPECT_EQ(m->text.find("after"), std::string::npos);
}

TEST(StoredMessage, KludgeNamesAreCaseBlindAndTheFirstOccurrenceCounts) {
  MessageFields f;
  // The literals are split after \x01 because F is a hexadecimal digit: written together, the
  // escape would swallow the F of FMPT. T and M are not, so TOPT and MSGID need no split.
  f.text =
      "\x01"
      "fmpt 7\r\x01"
      "FMPT 8\r\x01TOPT   5  \r\x01MSGID:\r";
  std::optional<StoredMessage> m = parseStoredMessage(messageBytes(f));
  ASSERT_TRUE(m.has_value());
  // The second FMPT differs in case and value, so 7 shows both that the names match and that the
  // later line does not overwrite the earlier.
  EXPECT_EQ(m->kludges.fmpt, "7");
  EXPECT_EQ(m->kludges.topt, "5");
  EXPECT_EQ(m->kludges.msgid, "");
  EXPECT_TRUE(m->bodyLines.empty());
}

TEST(StoredMessage, AddressesComeFromTheKludgesAndTheHeader) {
  MessageFields f;
  // Both ends have the same net and node, so only the points tell them apart: mixing up FMPT and
  // TOPT would swap 3 and 5 and fail the test.
  f.origNet = 2400, f.origNode = 100, f.destNet = 2400, f.destNode = 100;
  f.text =
      "\x01INTL 2:2400/100 2:2400/100\r\x01"
      "FMPT 3\r\x01TOPT 5\r";
  std::optional<StoredMessage> m = parseStoredMessage(messageBytes(f));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->from, (NetAddress{2, 2400, 100, 3}));
  EXPECT_EQ(m->to, (NetAddress{2, 2400, 100, 5}));
}

// The name goes to SCOPED_TRACE, so a failing check in the loop says which row it came from.
struct DamagedCase {
  const char* name;
  std::string bytes;
  bool isMessage;
};

// The generator is seeded by the caller and mt19937 gives the same sequence everywhere, so a
// failure can be repeated from its seed.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

TEST(StoredMessage, DamagedInputGivesNothingOrAWellDefinedMessage) {
  MessageFields controlInName;
  controlInName.fromUserName =
      "Area\x02"
      "Fix";
  const DamagedCase cases[] = {
      {"empty", "", false},
      {"one byte short of a header", std::string(189, 'A'), false},
      {"control byte in a name", messageBytes(controlInName), false},
      {"binary", randomBytes(4096, 1), false},
      {"header only, all zero", std::string(190, '\0'), true},
      {"fields without zero", std::string(190, 'A'), true},
      {"text without zero", messageBytes(MessageFields{}) + "line one\rline two", true},
      {"text of zeros", messageBytes(MessageFields{}) + std::string(1000, '\0'), true},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StoredMessage> m = parseStoredMessage(c.bytes);
    ASSERT_EQ(m.has_value(), c.isMessage);
  }
  // With no zero anywhere, each field runs to its full width and stops there instead of running
  // into the next. Nothing follows the header, so the text is empty and not terminated.
  std::optional<StoredMessage> a = parseStoredMessage(std::string(190, 'A'));
  EXPECT_EQ(a->fromUserName, std::string(36, 'A'));
  EXPECT_EQ(a->subject, std::string(72, 'A'));
  EXPECT_EQ(a->dateTime, std::string(20, 'A'));
  EXPECT_TRUE(a->text.empty());
  EXPECT_FALSE(a->terminated);
  // The index picks the "text without zero" row, so a row added above it must move this number
  // too. The input ends before the cap without a byte 0, hence neither flag is set.
  std::optional<StoredMessage> t = parseStoredMessage(cases[6].bytes);
  EXPECT_EQ(t->bodyLines, (std::vector<std::string>{"line one", "line two"}));
  EXPECT_FALSE(t->terminated);
  EXPECT_FALSE(t->truncated);
}

TEST(StoredMessage, BinaryTextAfterAGoodHeaderIsReadAsBytes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::optional<StoredMessage> m =
        parseStoredMessage(messageBytes(MessageFields{}) + randomBytes(2000, seed));
    ASSERT_TRUE(m.has_value());
    std::size_t lines = m->bodyLines.size() + m->kludgeLines.size();
    // Each line but the last uses up one CR of the text, so there can be at most one line more
    // than there are bytes.
    EXPECT_LE(lines, m->text.size() + 1);
  }
}

TEST(StoredMessage, AHugeTextIsCutAtTheCap) {
  std::string text(kMaxMessageTextBytes + 5000, 'x');
  // A CR at 79, 159 and so on makes lines of 80 bytes, the CR included.
  for (std::size_t i = 79; i < text.size(); i += 80) text[i] = '\r';
  std::optional<StoredMessage> m = parseStoredMessage(messageBytes(MessageFields{}) + text);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->text.size(), kMaxMessageTextBytes);
  EXPECT_TRUE(m->truncated);
  EXPECT_FALSE(m->terminated);
  // The cap of 1048576 bytes holds 13107 whole lines of 80, or 1048560 bytes. The 16 bytes left
  // over have no CR and make the one extra line.
  EXPECT_EQ(m->bodyLines.size(), kMaxMessageTextBytes / 80 + 1);
  // A text of exactly the cap loses nothing, so it must not count as truncated; this guards the
  // strict comparison in readMessageText.
  std::string exact = messageBytes(MessageFields{}) + std::string(kMaxMessageTextBytes, 'x');
  EXPECT_FALSE(parseStoredMessage(exact)->truncated);
}

TEST(StoredMessage, ReceivedBitIsSetAndNothingElseChanges) {
  MessageFields f;
  // Every bit but 0x0004 is set, so a write that replaced the word instead of adding to it would
  // show.
  f.attribute = 0xFFFB;
  // The bytes after the zero are not part of the parsed text, but the marked copy must still hold
  // them.
  f.text = std::string("text\r", 5) + std::string(1, '\0') + "tail";
  std::string bytes = messageBytes(f);
  std::optional<std::string> marked = withReceivedBit(bytes);
  ASSERT_TRUE(marked.has_value());
  std::string expected = bytes;
  expected[186] = static_cast<char>(0xFF);
  EXPECT_EQ(*marked, expected);
  EXPECT_EQ(parseStoredMessage(*marked)->attribute, 0xFFFF);
  // Marking twice gives the same bytes as marking once.
  EXPECT_EQ(withReceivedBit(*marked), marked);
  EXPECT_FALSE(withReceivedBit(std::string(189, '\0')).has_value());
  EXPECT_EQ(withReceivedBit(std::string(190, '\0'))->at(186), '\x04');
}

TEST(MessageDate, BothDateFormsSortInTimeOrder) {
  struct Case {
    const char* text;
    std::optional<MessageDate> date;
  };
  // The rows cover times with and without seconds, month names such as Okt and dez, and two-digit
  // years on both sides of the century: 79 gives 2079, 98 gives 1998. Rows with nullopt must be
  // refused whole, not read in part.
  const Case cases[] = {
      {"16 Dec 26  16:40:12", MessageDate{2026, 12, 16, 16, 40, 12}},
      {"05 Jan 03  07:08:09", MessageDate{2003, 1, 5, 7, 8, 9}},
      {"31 Okt 99  23:59:59", MessageDate{1999, 10, 31, 23, 59, 59}},
      {"Mon  5 Jan 98 07:08", MessageDate{1998, 1, 5, 7, 8, 0}},
      {"1 dez 79 0:00:00", MessageDate{2079, 12, 1, 0, 0, 0}},
      {"", std::nullopt},
      {"32 Jan 03  07:08:09", std::nullopt},
      {"05 Foo 03  07:08:09", std::nullopt},
      {"05 Jan 2003  07:08:09", std::nullopt},
      {"05 Jan 03  24:00:00", std::nullopt},
      {"05 Jan 03", std::nullopt},
      {"05 Jan 03  07:08:09 extra words", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseMessageDate(c.text), c.date);
  }
  // As text "31 Dec 99" sorts after "01 Jan 00"; as dates, 1999 comes before 2000.
  EXPECT_LT(*parseMessageDate("31 Dec 99  23:59:59"), *parseMessageDate("01 Jan 00  00:00:00"));
  // Only the minutes and seconds differ, and the earlier time has the larger seconds, so the
  // minutes must be compared first.
  EXPECT_LT(*parseMessageDate("16 Dec 26  16:40:12"), *parseMessageDate("16 Dec 26  16:44:02"));
}

}  // namespace
}  // namespace tavimor
