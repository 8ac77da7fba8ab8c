// The JAM base: husky's own bases read, a message appended as husky appends it, the
// received mark, appends stopped at every byte, and damaged files.
#include "netmail/jam_base.h"

#include <gtest/gtest.h>

#include <sstream>

#include "netmail/robot_reply.h"
#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

/// The files of a base of the corpus (folder/name without extension).
JamFiles corpusBase(const std::string& base) {
  std::string path = test::corpusDir() + "/netmail-bases/" + base;
  // The order has to follow the members of JamFiles: header, text, index.
  return {test::fileBytes(path + ".jhr"), test::fileBytes(path + ".jdt"),
          test::fileBytes(path + ".jdx")};
}

// The tests read numbers with code of their own, so an error in the program's byte order cannot
// hide itself. at() throws when the offset lies outside the bytes.
std::uint32_t get32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // The loop goes from byte 3 down to byte 0, so the bytes 04 03 02 01 give 0x01020304.
  for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(v >> (8 * i) & 0xFF);
}

/// Every field of a message read, one per line, so that two messages compare and show.
std::string describe(const BaseMessage& b) {
  const StoredMessage& m = b.message;
  std::ostringstream s;
  s << "#" << b.number << " " << m.fromUserName << " (" << formatNetAddress(m.from) << ") -> "
    << m.toUserName << " (" << formatNetAddress(m.to) << ")\nsubject " << m.subject << "\ndate "
    << m.dateTime << "\nwords " << m.origNet << "/" << m.origNode << " " << m.destNet << "/"
    << m.destNode << "\nattribute " << std::hex << m.attribute << std::dec << "\nterminated "
    << m.terminated << m.truncated << "\nkludges " << m.kludges.msgid << "|" << m.kludges.reply
    << "|" << m.kludges.intl << "|" << m.kludges.fmpt << "|" << m.kludges.topt << "|"
    << m.kludges.pid << "\n";
  for (const std::string& k : m.kludgeLines) s << "^A" << k << "\n";
  for (const std::string& line : m.bodyLines) s << "| " << line << "\n";
  // The raw text counts only by its size; its lines are already listed above.
  s << "text " << m.text.size() << " bytes\n";
  return s.str();
}

std::vector<std::string> describeAll(const std::vector<BaseMessage>& messages) {
  std::vector<std::string> all;
  for (const BaseMessage& m : messages) all.push_back(describe(m));
  return all;
}

// The file is chosen by its extension, and the reference lets apply change it in place. Any other
// extension fails the test, and the index is returned only so that there is a result.
std::string& fileOf(JamFiles& files, const std::string& name) {
  if (name.ends_with(".jhr")) return files.header;
  if (name.ends_with(".jdt")) return files.text;
  EXPECT_TRUE(name.ends_with(".jdx")) << name;
  return files.index;
}

/// Applies the first length bytes of write to the files, as a write stopped there leaves them.
void apply(JamFiles& files, const InPlaceWrite& write, std::size_t length = std::string::npos) {
  std::string& file = fileOf(files, write.file);
  // The default length takes the whole write, as substr stops at the end of the bytes.
  std::string bytes = write.bytes.substr(0, length);
  // A write may begin at the end of the file but not beyond it, which would leave a gap.
  ASSERT_LE(write.offset, file.size()) << write.file;
  // The file only grows, and only when the write reaches past its end; a write inside it leaves
  // the size alone.
  if (file.size() < write.offset + bytes.size()) file.resize(write.offset + bytes.size());
  file.replace(write.offset, bytes.size(), bytes);
}

// The files are taken by value, so the caller's copy keeps the state before the change. The hidden
// writes go first, then the revealing ones, each group in its own order.
JamFiles applied(JamFiles files, const BaseChange& change) {
  for (const InPlaceWrite& w : change.hidden) apply(files, w);
  for (const InPlaceWrite& w : change.reveal) apply(files, w);
  return files;
}

/// A *.MSG message as the program composes it: INTL, FMPT, TOPT, MSGID, body, tear line.
StoredMessage composedMessage() {
  test::MessageFields f;
  f.fromUserName = "Ivan Petrov";
  f.toUserName = "AreaFix";
  f.subject = "AfPass";
  f.dateTime = "02 Mar 24  23:59:58";
  f.origNet = 5020, f.origNode = 200, f.destNet = 5020, f.destNode = 100;
  f.attribute = 0x0181;
  // The literal is split after some \x01 because a hex escape takes in every hex digit that
  // follows: the F of FMPT or the C of CHRS would become part of the number. The closing zero byte
  // is added apart, since a string made from a literal ends at its first zero.
  f.text = std::string(
               "\x01INTL 2:5020/100 2:5020/200\r\x01"
               "FMPT 7\r\x01TOPT 3\r\x01MSGID: 2:5020/200.7 65e3b8ee\r\n"
               "\x01REPLY: 2:5020/100.3 11223344\r\x01"
               "CHRS: CP866 2\r+N5020.TECH\r%QUERY                                 \r\r"
               "--- Tavimor 1.3\xE1\r") +
           std::string(1, '\0');
  // value() throws if the composed bytes do not parse, so a broken sample cannot pass unnoticed.
  return parseStoredMessage(test::messageBytes(f)).value();
}

const std::string kJamBase = "jam/netmail";

TEST(JamBase, ReadsHuskysMessages) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::vector<BaseMessage> read = readJamBase(corpusBase(kJamBase));
  // This has to stop the test on failure, because the loop below uses the same index for both
  // lists.
  ASSERT_EQ(read.size(), 4u);
  struct Expected {
    std::string from, to, subject, date;
    std::string fromAddress, toAddress;
    std::uint16_t attribute;
    std::vector<std::string> kludgeLines;
    std::string firstLine, lastLine;
  };
  const std::string hpt = "hpt/lnx 1.9 2024-03-02";
  // The second message's subject and body are given as raw bytes: reading must hand them on
  // without converting them. Each list of kludge lines starts with INTL, built from the addresses,
  // and a Via line comes last, as it stands after the body.
  const Expected expected[] = {
      {"AreaFix",
       "Ivan Petrov",
       "Areafix reply: list request",
       "18 Dec 26  05:34:18",
       "2:5020/100",
       "2:5020/200",
       0x0001,
       {"INTL 2:5020/200 2:5020/100", "MSGID: 2:5020/100 6b24c5db", "PID: " + hpt,
        "REPLY: 2:5020/200 24288000", "CHRS: CP866 2",
        "Via 2:5020/100 @20261218.053418.UTC " + hpt},
       "Available areas for 2:5020/200",
       "--- " + hpt + " areafix"},
      {"Sergey Ivanov",
       "Ivan Petrov",
       "\x8D\xA0\xE1\xE7\xF1\xE2 \xED\xE5\xA8",
       "18 Dec 26  05:34:20",
       "2:5020/300",
       "2:5020/200",
       0x0001,
       {"INTL 2:5020/200 2:5020/300", "MSGID: 2:5020/300 6b24c5dd",
        "PID: txt2pkt/lnx 1.9 2024-03-02", "TID: txt2pkt/lnx 1.9 2024-03-02", "CHRS: CP866 2",
        "Via 2:5020/100.0 @20261218.053420.UTC txt2pkt/lnx 1.9 2024-03-02"},
       "\x8F\xE0\xA8\xA2\xA5\xE2, \x88\xA2\xA0\xAD!",
       "\x91 \xE3\xA2\xA0\xA6\xA5\xAD\xA8\xA5\xAC, \x91\xA5\xE0\xA3\xA5\xA9."},
      {"AreaFix",
       "Ivan Petrov",
       "Areafix reply: node change request",
       "18 Dec 26  05:34:22",
       "2:5020/100",
       "2:5020/200",
       0x0001,
       {"INTL 2:5020/200 2:5020/100", "MSGID: 2:5020/100 6b24c5de", "PID: " + hpt,
        "REPLY: 2:5020/200 47672000", "CHRS: CP866 2",
        "Via 2:5020/100 @20261218.053422.UTC " + hpt},
       " Area" + std::string(48, ' ') + "Status",
       "--- " + hpt + " areafix"},
      {"Ivan Petrov",
       "AreaFix",
       "AfPass",
       "18 Dec 26  05:34:24",
       "2:5020/200",
       "2:5020/100",
       0x0101,
       {"INTL 2:5020/100 2:5020/200", "MSGID: 2:5020/200 6b24c5e1", "PID: " + hpt},
       "+N5020.TECH",
       "%QUERY"},
  };
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(describe(read[i]));
    const StoredMessage& m = read[i].message;
    const Expected& e = expected[i];
    // The numbers start at 1 and follow the index position.
    EXPECT_EQ(read[i].number, static_cast<long>(i + 1));
    EXPECT_EQ(m.fromUserName, e.from);
    EXPECT_EQ(m.toUserName, e.to);
    EXPECT_EQ(m.subject, e.subject);
    EXPECT_EQ(m.dateTime, e.date);
    EXPECT_EQ(formatNetAddress(m.from), e.fromAddress);
    EXPECT_EQ(formatNetAddress(m.to), e.toAddress);
    // The net and node words are filled from the address found, so they must agree with it.
    EXPECT_EQ(m.origNet, m.from.net);
    EXPECT_EQ(m.destNode, m.to.node);
    EXPECT_EQ(m.attribute, e.attribute);
    EXPECT_EQ(m.kludgeLines, e.kludgeLines);
    ASSERT_FALSE(m.bodyLines.empty());
    EXPECT_EQ(m.bodyLines.front(), e.firstLine);
    EXPECT_EQ(m.bodyLines.back(), e.lastLine);
    EXPECT_TRUE(m.terminated);
    // MSGID is the second kludge line in all four messages, and 7 is the length of "MSGID: ".
    EXPECT_EQ(m.kludges.msgid, e.kludgeLines[1].substr(7));
  }
  EXPECT_EQ(read[0].message.kludges.reply, "2:5020/200 24288000");
  // The robot's replies read as their *.MSG copies do.
  RobotReply list = readRobotReply(read[0].message);
  EXPECT_EQ(list.kind, ReplyKind::AreaList);
  EXPECT_EQ(list.robot, RobotFamily::Husky);
  // The third message answers a request for changes, and its three outcomes must all be found in
  // the text read from the base.
  RobotReply outcome = readRobotReply(read[2].message);
  EXPECT_EQ(outcome.kind, ReplyKind::RequestOutcome);
  EXPECT_EQ(outcome.outcomes.size(), 3u);
  EXPECT_EQ(read[3].message.kludges.pid, hpt);
  // The text is put together again from subfields and body: each kludge has its 0x01 and its CR,
  // then the body lines follow. The closing zero byte is not part of it.
  EXPECT_EQ(read[3].message.text,
            "\x01INTL 2:5020/100 2:5020/200\r\x01MSGID: 2:5020/200 6b24c5e1\r\x01PID: " + hpt +
                "\r+N5020.TECH\r%QUERY\r");
}

TEST(JamBase, ReadsTheSentBitAndTheReadMark) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::vector<BaseMessage> before = readJamBase(corpusBase(kJamBase));
  std::vector<BaseMessage> exported = readJamBase(corpusBase("jam-after-export/netmail"));
  ASSERT_EQ(exported.size(), 4u);
  EXPECT_EQ(exported[3].message.attribute, 0x0109);  // private, sent, local
  // The export changed only the sent bit of the fourth message, 0x0101 to 0x0109. With that put
  // into the earlier reading, both lists must be equal in everything else.
  before[3].message.attribute = 0x0109;
  EXPECT_EQ(describeAll(exported), describeAll(before));

  // The hub's base says one active message; its index holds three.
  std::vector<BaseMessage> hub = readJamBase(corpusBase("jam-hub/hubnet"));
  ASSERT_EQ(hub.size(), 3u);
  EXPECT_EQ(hub[0].message.attribute, 0x0005);  // private, received
  // The JAM read mark arrives as the *.MSG received bit, 0x0004, which together with private makes
  // 0x0005.
  EXPECT_TRUE(isReceived(hub[0].message));
  EXPECT_EQ(hub[0].message.subject, "AfPass");
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hub[i].number, i + 1);
    EXPECT_EQ(hub[i].message.attribute, 0x0181);  // private, kill/sent, local
    EXPECT_EQ(hub[i].message.kludges.reply, "2:5020/200 6b24c5e1");
    // at() throws if the message has fewer than five kludge lines.
    EXPECT_EQ(hub[i].message.kludgeLines.at(4), "FLAGS NPD");
  }
}

TEST(JamBase, AppendingHuskysOwnMessageGivesHuskysBytes) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  JamFiles husky = corpusBase(kJamBase);
  // The base before hpt wrote message 4: three index entries, the files cut where it begins.
  std::uint32_t headerAt = get32(husky.index, 3 * 8 + 4);
  // An index entry is 8 bytes, a CRC and then the header's offset, so the fourth entry's offset is
  // at byte 28. Byte 60 of that header holds where its text begins. Header and text files are both
  // cut there.
  JamFiles before{husky.header.substr(0, headerAt),
                  husky.text.substr(0, get32(husky.header, headerAt + 60)),
                  husky.index.substr(0, 3 * 8)};
  put32(before.header, 8, get32(husky.header, 8) - 1);  // ModCounter
  // The append counts the messages itself and writes 4 here, whatever the value before.
  put32(before.header, 12, 3);                          // ActiveMsgs
  test::MessageFields f;
  f.fromUserName = "Ivan Petrov", f.toUserName = "AreaFix", f.subject = "AfPass";
  f.dateTime = "18 Dec 26  05:34:24";
  f.origNet = 5020, f.origNode = 200, f.destNet = 5020, f.destNode = 100;
  f.attribute = 0x0101;  // private, local
  f.text = std::string(
               "\x01INTL 2:5020/100 2:5020/200\r\x01MSGID: 2:5020/200 6b24c5e1\r"
               "\x01PID: hpt/lnx 1.9 2024-03-02\r+N5020.TECH\r%QUERY\r") +
           std::string(1, '\0');
  StoredMessage model = parseStoredMessage(test::messageBytes(f)).value();

  BaseChange change = appendToJam(before, "/n/netmail", model);
  // Three index entries and a first number of 1 make the new message number 4.
  EXPECT_EQ(change.number, 4);
  // The text has to come before the header, and below the index entry before the counts, as the
  // writes are applied in this order.
  ASSERT_EQ(change.hidden.size(), 2u);
  EXPECT_EQ(change.hidden[0].file, "/n/netmail.jdt");
  EXPECT_EQ(change.hidden[1].file, "/n/netmail.jhr");
  ASSERT_EQ(change.reveal.size(), 2u);
  EXPECT_EQ(change.reveal[0].file, "/n/netmail.jdx");
  EXPECT_EQ(change.reveal[1].file, "/n/netmail.jhr");
  JamFiles after = applied(before, change);
  // Equal bytes mean that the order of the subfields, the CRCs, the dates and both counts agree
  // with husky's as well.
  EXPECT_EQ(after.header, husky.header);
  EXPECT_EQ(after.text, husky.text);
  EXPECT_EQ(after.index, husky.index);
}

TEST(JamBase, ComposedMessagesReadBackFromANewBase) {
  JamFiles files = newJamBase(0x6b24c5e0);
  // With no index entry there is no message, though the base header is already complete.
  EXPECT_TRUE(readJamBase(files).empty());
  StoredMessage first = composedMessage();
  StoredMessage second = composedMessage();
  second.toUserName = "FileFix";
  // Appending works from bodyLines and kludgeLines, so it does not matter that second.text still
  // holds the first message's text. The addresses stay too, and they give back the INTL, FMPT 7
  // and TOPT 3 expected below.
  second.bodyLines = {"%LIST"};
  second.kludgeLines = {"INTL 2:5020/100 2:5020/200", "FMPT 7", "TOPT 3", "MSGID: 2:5020/200.7 1"};
  second.attribute = 0x0004;
  BaseChange one = appendToJam(files, "b", first);
  files = applied(files, one);
  // The second append has to see the files as the first one left them, or it would reuse the same
  // offsets and number.
  BaseChange two = appendToJam(files, "b", second);
  files = applied(files, two);
  EXPECT_EQ(one.number, 1);
  EXPECT_EQ(two.number, 2);
  // Two appends raise both counts from 0 to 2.
  EXPECT_EQ(get32(files.header, 12), 2u);  // ActiveMsgs
  EXPECT_EQ(get32(files.header, 8), 2u);   // ModCounter

  std::vector<BaseMessage> read = readJamBase(files);
  ASSERT_EQ(read.size(), 2u);
  const StoredMessage& m = read[0].message;
  EXPECT_EQ(m.fromUserName, first.fromUserName);
  EXPECT_EQ(m.toUserName, first.toUserName);
  EXPECT_EQ(m.subject, first.subject);
  EXPECT_EQ(m.dateTime, first.dateTime);
  EXPECT_EQ(m.attribute, first.attribute);
  // INTL, FMPT and TOPT are not stored as lines, so this holds only if they are built again from
  // the addresses, in the same order and ahead of the others.
  EXPECT_EQ(m.kludgeLines, first.kludgeLines);
  EXPECT_EQ(m.bodyLines, first.bodyLines);
  // INTL gives zone, net and node; the points 7 and 3 come from FMPT and TOPT.
  EXPECT_EQ(m.from, (NetAddress{2, 5020, 200, 7}));
  EXPECT_EQ(m.to, (NetAddress{2, 5020, 100, 3}));
  StoredMessage withoutLf = first;  // the program's MSGID line ends with CR LF
  std::erase(withoutLf.text, '\n');
  // describe compares the size of the text, so the LF must be taken out of the original first: the
  // text read back ends its kludge lines with CR alone.
  EXPECT_EQ(describe(read[0]), describe({1, withoutLf}));
  EXPECT_EQ(read[1].message.bodyLines, second.bodyLines);
  EXPECT_EQ(read[1].message.attribute, 0x0004);
  EXPECT_EQ(read[1].message.kludgeLines, second.kludgeLines);
}

// A kludge is one line: a CR or LF inside its subfield (another program's
// message) starts no body line of its own.
TEST(JamBase, ALineEndInsideAKludgeSubfieldStaysInTheKludge) {
  StoredMessage m = composedMessage();
  // Adding to kludgeLines directly gets the CR and LF into the subfield; in a message text the CR
  // would have ended the line.
  m.kludgeLines.push_back("PID: odd\rtracker\n1.0");
  // Both calls of newJamBase(0) give the same bytes, so the writes made for one base fit the
  // other.
  JamFiles files = applied(newJamBase(0), appendToJam(newJamBase(0), "b", m));
  std::vector<BaseMessage> read = readJamBase(files);
  ASSERT_EQ(read.size(), 1u);
  // Had the CR stayed, "tracker" would show up here as a body line.
  EXPECT_EQ(read[0].message.bodyLines, m.bodyLines);
  EXPECT_EQ(read[0].message.kludges.pid, "odd tracker 1.0");
}

TEST(JamBase, NewBaseHeader) {
  // The four bytes of the date all differ, so a wrong byte order would be seen.
  JamFiles files = newJamBase(0x01020304);
  ASSERT_EQ(files.header.size(), 1024u);
  // The length is given because the signature's fourth byte is zero, where a plain literal would
  // end.
  EXPECT_EQ(files.header.substr(0, 4), std::string("JAM\0", 4));
  EXPECT_EQ(get32(files.header, 4), 0x01020304u);
  EXPECT_EQ(get32(files.header, 8), 0u);
  EXPECT_EQ(get32(files.header, 12), 0u);
  EXPECT_EQ(get32(files.header, 16), 0xFFFFFFFFu);
  EXPECT_EQ(get32(files.header, 20), 1u);
  // From byte 24 to the end of the base header there are only zeros.
  EXPECT_EQ(files.header.find_first_not_of('\0', 24), std::string::npos);
  EXPECT_TRUE(files.text.empty());
  EXPECT_TRUE(files.index.empty());
}

TEST(JamBase, MarkingReceivedAsHuskysRobotDoes) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  JamFiles hub = corpusBase("jam-hub/hubnet");
  JamFiles before = hub;
  std::uint32_t first = get32(hub.index, 4);
  // Byte 52 of a message header is its attribute. Clearing bit 0x8 gives the base as it was before
  // the message was marked, so the hub's own files serve as the expected result.
  put32(before.header, first + 52, get32(hub.header, first + 52) & ~0x8u);
  ASSERT_FALSE(isReceived(readJamBase(before)[0].message));

  BaseChange change = markJamReceived(before, "hubnet", 1);
  EXPECT_TRUE(change.hidden.empty());
  ASSERT_EQ(change.reveal.size(), 2u);
  // The write covers the four attribute bytes and nothing else of the header.
  EXPECT_EQ(change.reveal[0],
            (InPlaceWrite{"hubnet.jhr", first + 52u, hub.header.substr(first + 52, 4)}));
  JamFiles after = applied(before, change);
  // Marking raises ModCounter, while the hub's file already holds the value that before started
  // from. One is taken off so that the rest can be compared byte for byte.
  put32(after.header, 8, get32(after.header, 8) - 1);  // ModCounter up by one
  EXPECT_EQ(after.header, hub.header);
  EXPECT_EQ(after.text, hub.text);
  EXPECT_EQ(after.index, hub.index);

  EXPECT_TRUE(markJamReceived(hub, "hubnet", 1).reveal.empty());  // marked already
  // The hub's messages are numbered 1 to 3, so these lie just outside on both sides, and one is
  // negative.
  for (long number : {0L, 4L, -1L})
    EXPECT_THROW(markJamReceived(hub, "hubnet", number), std::out_of_range) << number;
}

TEST(JamBase, MarkingChangesOnlyThatMessage) {
  JamFiles files = newJamBase(0);
  // Each append is made from the files that the one before it left, which gives the messages 1, 2
  // and 3.
  for (int i = 0; i < 3; ++i) files = applied(files, appendToJam(files, "b", composedMessage()));
  std::vector<BaseMessage> expected = readJamBase(files);
  // The expected mark is set as the *.MSG bit, while the base stores its own bit; comparing what
  // is read covers the conversion too.
  expected[1].message.attribute |= kAttributeReceived;
  JamFiles after = applied(files, markJamReceived(files, "b", 2));
  EXPECT_EQ(describeAll(readJamBase(after)), describeAll(expected));
  // Three appends and one mark make four changes.
  EXPECT_EQ(get32(after.header, 8), 4u);
}

/// A base of three messages, the second one deleted, and a free index entry after them.
TEST(JamBase, PassesOverDeletedMessagesAndFreeEntries) {
  JamFiles files = newJamBase(0);
  for (int i = 0; i < 3; ++i) files = applied(files, appendToJam(files, "b", composedMessage()));
  // The second index entry starts at byte 8, and its header offset is 4 bytes into it.
  std::uint32_t second = get32(files.index, 8 + 4);
  put32(files.header, second + 52, get32(files.header, second + 52) | 0x80000000);
  // Eight bytes of 0xFF make an entry with offset 0xFFFFFFFF, which refers to no message.
  files.index += std::string(8, '\xFF');
  std::vector<BaseMessage> read = readJamBase(files);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].number, 1);
  // The third message keeps its number although the second is passed over, as numbers follow the
  // index position.
  EXPECT_EQ(read[1].number, 3);
  EXPECT_THROW(markJamReceived(files, "b", 2), std::out_of_range);
  BaseChange next = appendToJam(files, "b", composedMessage());
  // The free entry still takes a position: four entries and a first number of 1 make the next
  // message number 5. The entry is not used again.
  EXPECT_EQ(next.number, 5);
  EXPECT_EQ(get32(applied(files, next).header, 12), 3u);  // ActiveMsgs: the messages there
}

/// Every state an append can leave when it stops after any byte of any write, in order.
void expectAppendStopsSafely(const JamFiles& base) {
  std::vector<std::string> old = describeAll(readJamBase(base));
  // The writes are worked out once from the untouched base; only how far they get differs below.
  BaseChange change = appendToJam(base, "b", composedMessage());
  std::vector<std::string> whole = describeAll(readJamBase(applied(base, change)));
  ASSERT_EQ(whole.size(), old.size() + 1);
  // Hidden and revealing writes are joined into one list in the order they are carried out.
  std::vector<InPlaceWrite> writes = change.hidden;
  writes.insert(writes.end(), change.reveal.begin(), change.reveal.end());
  JamFiles done = base;
  for (std::size_t w = 0; w < writes.size(); ++w) {
    // Length 0 is the state just before the write and the full length the state just after it, so
    // both ends are covered too.
    for (std::size_t length = 0; length <= writes[w].bytes.size(); ++length) {
      SCOPED_TRACE(writes[w].file + " stopped after " + std::to_string(length) + " bytes");
      // done holds every earlier write in full, so a stopped state is those writes and a part of
      // the present one.
      JamFiles stopped = done;
      apply(stopped, writes[w], length);
      std::vector<std::string> read;
      ASSERT_NO_THROW(read = describeAll(readJamBase(stopped)));
      // Only two readings are allowed, the old list or the whole new one. A half-written message,
      // or a change to an old one, matches neither.
      if (read.size() == old.size())
        EXPECT_EQ(read, old);
      else
        EXPECT_EQ(read, whole);
    }
    apply(done, writes[w]);
  }
  EXPECT_EQ(describeAll(readJamBase(done)), whole);
}

TEST(JamBase, AnAppendStoppedAnywhereLeavesTheBaseReadable) {
  JamFiles fresh = newJamBase(0);
  // An empty base is tried first, then one that already holds messages which must not be
  // disturbed.
  expectAppendStopsSafely(fresh);
  JamFiles two = applied(fresh, appendToJam(fresh, "b", composedMessage()));
  two = applied(two, appendToJam(two, "b", composedMessage()));
  expectAppendStopsSafely(two);
  // What an append stopped inside the index entry leaves: the next one writes over it.
  JamFiles cut = two;
  // reveal[0] is the index entry; 5 of its 8 bytes make the index 21 bytes long.
  apply(cut, appendToJam(two, "b", composedMessage()).reveal[0], 5);
  // The partial entry is ignored, so the base still reads as two messages.
  EXPECT_EQ(readJamBase(cut).size(), 2u);
  expectAppendStopsSafely(cut);
  if (!test::corpusDir().empty()) expectAppendStopsSafely(corpusBase(kJamBase));
}

TEST(JamBase, DamagedFilesAreReported) {
  // The sample holds a single message, so its header directly follows the base header and its
  // index entry starts at byte 0.
  JamFiles good = newJamBase(0);
  good = applied(good, appendToJam(good, "b", composedMessage()));
  ASSERT_EQ(readJamBase(good).size(), 1u);
  constexpr std::size_t kFirst = 1024;  // the first message header
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*damage)(JamFiles&);
    const char* why;
  };
  // In a message header, byte 8 holds the total length of the subfields and byte 60 the text's
  // offset. The first subfield starts at byte 76, with its length 4 bytes further on. Most cases
  // change one such number or cut one file, and why is a piece of the message expected.
  const Case cases[] = {
      {"bad signature", [](JamFiles& f) { f.header[2] = 'N'; }, "JAM signature"},
      {"header file shorter than the base header", [](JamFiles& f) { f.header.resize(1000); },
       "shorter than the base header"},
      {"index entry beyond the header file",
       [](JamFiles& f) { put32(f.index, 4, static_cast<std::uint32_t>(f.header.size())); },
       "points outside"},
      {"index entry into the base header", [](JamFiles& f) { put32(f.index, 4, 0); },
       "points outside"},
      {"index entry at no message header", [](JamFiles& f) { put32(f.index, 4, kFirst + 4); },
       "no message header"},
      {"two index entries at one header", [](JamFiles& f) { f.index += f.index; },
       "same message header"},
      {"index entry inside another message's header",
       [](JamFiles& f) {
         // The first header gets a last subfield that holds a copy of itself.
         std::string copy = f.header.substr(kFirst);
         auto size = static_cast<std::uint32_t>(copy.size());
         // The new subfield is an id, a length of zero for now and the copy as its data.
         f.header += std::string("\xD0\x07\0\0", 4) + std::string(4, '\0') + copy;
         // The length field lies just before the copy, that is size + 4 bytes from the end of the
         // file.
         put32(f.header, f.header.size() - size - 4, size);
         // The total grows by the subfield's 8-byte head and its data, so the first header stays
         // valid and only the index is at fault.
         put32(f.header, kFirst + 8, get32(f.header, kFirst + 8) + 8 + size);
         f.index += f.index;
         // The doubled index has a second entry at byte 8. Its offset, at byte 12, is now set to
         // where the copy begins, inside the first message's header.
         put32(f.index, 12, static_cast<std::uint32_t>(f.header.size() - size));
       },
       "same message header"},
      {"fixed header cut", [](JamFiles& f) { f.header.resize(kFirst + 70); }, "points outside"},
      {"subfields run past the file", [](JamFiles& f) { f.header.pop_back(); },
       "runs past the end of the header file"},
      {"absurd subfield length", [](JamFiles& f) { put32(f.header, kFirst + 76 + 4, 0x7FFFFFF0); },
       "subfield runs past"},
      {"subfield cut inside its header",
       [](JamFiles& f) {
         // The total is raised by the same three bytes that are added to the file, so it still
         // fits, but three bytes are too few for a subfield's 8-byte head.
         put32(f.header, kFirst + 8, get32(f.header, kFirst + 8) + 3);
         f.header += "abc";
       },
       "ends inside a subfield"},
      {"text beyond the text file", [](JamFiles& f) { f.text.pop_back(); },
       "beyond the end of the text file"},
      {"text offset beyond the text file",
       [](JamFiles& f) { put32(f.header, kFirst + 60, 0xFFFFFFF0); },
       "beyond the end of the text file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so the damage does not add up.
    JamFiles damaged = good;
    c.damage(damaged);
    try {
      readJamBase(damaged);
      // This is reached only when the damaged base was read without an exception.
      ADD_FAILURE() << "read";
    } catch (const DamagedBase& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    // Appending and marking must refuse the same damage, so no write is ever made up for such a
    // base.
    EXPECT_THROW(appendToJam(damaged, "b", composedMessage()), DamagedBase);
    EXPECT_THROW(markJamReceived(damaged, "b", 1), DamagedBase);
  }
}

}  // namespace
}  // namespace tavimor
