// The Squish base: husky's own bases read, a message appended and read back,
// the received mark as husky's robot sets it, every cut an append can leave,
// and damaged files.
#include "netmail/squish_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

using test::MessageFields;

// Reads a little-endian value by taking the highest byte first, so the bytes 93 5D 66 51 give
// 0x51665D93. The cast to unsigned char matters: a plain char of 0x80 or more may be negative and
// would smear its sign over the bytes already gathered. There is no bounds check, so at + 3 must
// lie inside bytes.
std::uint32_t get32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Writes v little-endian over four bytes that must already be there; the string is not grown. Its
// use is to patch one field of a finished base.
void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

/// A base of the corpus (folder under netmail-bases, base name); empty files when absent.
SquishFiles corpusBase(const std::string& folder, const std::string& name) {
  std::string stem = test::corpusDir() + "/netmail-bases/" + folder + "/" + name;
  return {test::fileBytes(stem + ".sqd"), test::fileBytes(stem + ".sqi")};
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would end the helper and let the test run on with empty files. It therefore has to
// stand in the test body itself, ahead of the first use of the corpus.
#define SKIP_WITHOUT_CORPUS() \
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus"

/// files with the first keep bytes of write in place (its file grows as needed).
void apply(SquishFiles& files, const InPlaceWrite& write, std::size_t keep = std::string::npos) {
  // Just the extension picks the file, so the path given to appendToSquish or markSquishReceived
  // may be "b" or "/fido/hubnet" alike; a name that does not end in .sqd goes to the index.
  std::string& file = write.file.ends_with(".sqd") ? files.data : files.index;
  std::string bytes = write.bytes.substr(0, keep);
  // Growing fills with byte 0. After this the replaced range and the new bytes have the same
  // length, so the replace below overwrites in place and never shifts what follows.
  if (file.size() < write.offset + bytes.size()) file.resize(write.offset + bytes.size());
  file.replace(write.offset, bytes.size(), bytes);
}

// Takes files by value, so the caller keeps its base as it was before the change. Hidden writes go
// first and reveal writes follow in their own order, the order the append is built for: the frame
// is in place before an index entry names it.
SquishFiles applied(SquishFiles files, const BaseChange& change) {
  for (const InPlaceWrite& w : change.hidden) apply(files, w);
  for (const InPlaceWrite& w : change.reveal) apply(files, w);
  return files;
}

/// What the rest of the program reads of a message, as one comparable text.
std::string describe(const BaseMessage& b) {
  // Tests compare messages by this text, so a field missing here is a field they do not check. The
  // msgid is the parsed copy in kludges, apart from the MSGID line in kludgeLines; a test that
  // edits one by hand has to edit the other too. The ^ tells a kludge line from a body line with
  // the same words.
  const StoredMessage& m = b.message;
  std::ostringstream s;
  s << b.number << "|" << m.fromUserName << "|" << m.toUserName << "|" << m.subject << "|"
    << m.dateTime << "|" << m.attribute << "|" << formatNetAddress(m.from) << "|"
    << formatNetAddress(m.to) << "|" << m.kludges.msgid << "|" << m.terminated << m.truncated;
  for (const std::string& k : m.kludgeLines) s << "\n^" << k;
  for (const std::string& l : m.bodyLines) s << "\n" << l;
  return s.str();
}

std::vector<std::string> describeAll(const std::vector<BaseMessage>& messages) {
  std::vector<std::string> all;
  for (const BaseMessage& m : messages) all.push_back(describe(m));
  return all;
}

/// A message as the program composes it: INTL, FMPT/TOPT, MSGID, then the lines.
StoredMessage composed(const std::string& subject, std::initializer_list<std::string> lines,
                       std::uint16_t attribute = 0x0181, const std::string& kludges = "") {
  MessageFields f;
  f.fromUserName = "Ivan Petrov";
  f.toUserName = "AreaFix";
  f.subject = subject;
  f.dateTime = "19 Dec 26  10:11:12";
  f.origNet = 5020, f.origNode = 200, f.destNet = 5020, f.destNode = 100;
  f.attribute = attribute;
  // INTL names the destination first, then the origin. Extra kludges go between INTL and MSGID,
  // and controlOf keeps that order when the message is written, which describe then compares line
  // by line.
  f.text = "\x01INTL 2:5020/100 2:5020/200\r" + kludges + "\x01MSGID: 2:5020/200.7 6b24c600\r\n";
  for (const std::string& line : lines) f.text += line + "\r";
  // storedMessageImage closes its image with byte 0 as well, so a composed message and the same
  // one read back from a base agree in the terminated flag that describe prints.
  f.text += '\0';
  // The result is dereferenced unchecked: the fields passed in must be ones parseStoredMessage
  // accepts.
  return *parseStoredMessage(test::messageBytes(f));
}

/// The base of a new empty base with messages appended one after the other.
SquishFiles baseWith(const std::vector<StoredMessage>& messages) {
  SquishFiles files = newSquishBase("netmail");
  // Every append gets the base the last one left, since the link back, the message id and the
  // frame's offset are worked out from it.
  for (const StoredMessage& m : messages) files = applied(files, appendToSquish(files, "b", m));
  return files;
}

std::vector<StoredMessage> threeMessages() {
  // The second message has the received bit (0x0185 holds 0x0004) and a point; the third has bytes
  // above 0x7F and an empty body line. The split literal before FMPT is needed: F is a hex digit,
  // so "\x01FMPT" in one piece would be read as a longer escape instead of byte 1 and the word.
  return {composed("AfPass", {"+N5020.TECH", "%QUERY"}),
          composed("AfPass", {"%LIST", "---"}, 0x0185,
                   "\x01"
                   "FMPT 7\r"),
          composed("\x8d\xa0\xe1\xe7\xf1\xe2", {"\x8f\xe0\xa8\xa2\xa5\xe2!", "", "---"}, 0x0001)};
}

// --- husky's bases -----------------------------------------------------------

TEST(SquishBase, ReadsTheMessagesHuskyTossedAndWrote) {
  SKIP_WITHOUT_CORPUS();
  std::vector<BaseMessage> messages = readSquishBase(corpusBase("squish", "netmail"));
  ASSERT_EQ(messages.size(), 4u);
  struct Expected {
    std::string from, to, subject, date, fromAddress, toAddress, msgid;
    std::uint16_t attribute;
  };
  const Expected expected[] = {
      {"AreaFix", "Ivan Petrov", "Areafix reply: list request", "18 Dec 26  05:34:26", "2:5020/100",
       "2:5020/200", "2:5020/100 6b24c5e4", 0x0001},
      {"Sergey Ivanov", "Ivan Petrov", "\x8d\xa0\xe1\xe7\xf1\xe2 \xed\xe5\xa8",
       "18 Dec 26  05:34:28", "2:5020/300", "2:5020/200", "2:5020/300 6b24c5e6", 0x0001},
      {"AreaFix", "Ivan Petrov", "Areafix reply: node change request", "18 Dec 26  05:34:30",
       "2:5020/100", "2:5020/200", "2:5020/100 6b24c5e7", 0x0001},
      {"Ivan Petrov", "AreaFix", "AfPass", "18 Dec 26  05:34:32", "2:5020/200", "2:5020/100",
       "2:5020/200 6b24c5ea", 0x0101},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const StoredMessage& m = messages[i].message;
    const Expected& e = expected[i];
    EXPECT_EQ(messages[i].number, static_cast<long>(i + 1));
    EXPECT_EQ(m.fromUserName, e.from);
    EXPECT_EQ(m.toUserName, e.to);
    EXPECT_EQ(m.subject, e.subject);
    EXPECT_EQ(m.dateTime, e.date);
    EXPECT_EQ(formatNetAddress(m.from), e.fromAddress);
    EXPECT_EQ(formatNetAddress(m.to), e.toAddress);
    EXPECT_EQ(m.kludges.msgid, e.msgid);
    // The XMSG's attribute is 32 bits wide, but storedMessageImage copies its low 16, so
    // kSquishAttributeUid (0x00020000) does not show up here.
    EXPECT_EQ(m.attribute, e.attribute);
    EXPECT_FALSE(isReceived(m));
  }
  // The control information comes first, the Via line of the text last.
  EXPECT_EQ(messages[0].message.kludgeLines,
            (std::vector<std::string>{
                "INTL 2:5020/200 2:5020/100", "MSGID: 2:5020/100 6b24c5e4",
                "PID: hpt/lnx 1.9 2024-03-02", "REPLY: 2:5020/200 14208000", "CHRS: CP866 2",
                "Via 2:5020/100 @20261218.053427.UTC hpt/lnx 1.9 2024-03-02"}));
  EXPECT_EQ(messages[0].message.bodyLines.front(), "Available areas for 2:5020/200");
  EXPECT_EQ(messages[0].message.kludges.reply, "2:5020/200 14208000");
  EXPECT_EQ(messages[3].message.kludgeLines,
            (std::vector<std::string>{"INTL 2:5020/100 2:5020/200", "MSGID: 2:5020/200 6b24c5ea",
                                      "PID: hpt/lnx 1.9 2024-03-02"}));
  EXPECT_EQ(messages[3].message.bodyLines, (std::vector<std::string>{"+N5020.TECH", "%QUERY"}));
}

TEST(SquishBase, ReadsTheSentBitOfAnExportedMessage) {
  SKIP_WITHOUT_CORPUS();
  std::vector<BaseMessage> before = readSquishBase(corpusBase("squish", "netmail"));
  std::vector<BaseMessage> after = readSquishBase(corpusBase("squish-after-export", "netmail"));
  ASSERT_EQ(after.size(), 4u);
  // 0x0101 as before the export, plus the bit 0x0008.
  EXPECT_EQ(after[3].message.attribute, 0x0109);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(describe(after[i]), describe(before[i]));
}

TEST(SquishBase, MarksReceivedAsHuskysRobotDid) {
  SKIP_WITHOUT_CORPUS();
  SquishFiles husky = corpusBase("squish-hub", "hubnet");
  std::vector<BaseMessage> read = readSquishBase(husky);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_TRUE(isReceived(read[0].message));
  EXPECT_FALSE(isReceived(read[1].message));
  // Byte 8 of the index is the hash of the first entry, after its frame offset and message id.
  // With the mark, 0x688B7D68 becomes 0xE88B7D68.
  EXPECT_EQ(get32(husky.index, 8), 0x80000000u | squishHash("AreaFix"));
  EXPECT_TRUE(markSquishReceived(husky, "hubnet", 1).reveal.empty());

  // The request as it was before the robot read it; marking it gives husky's bytes.
  SquishFiles unread = husky;
  // The first index entry gives the frame's offset; 28 bytes of frame header further on the XMSG
  // begins, with the attribute as its first field. Both marks are taken away below, because
  // markSquishReceived tests them separately and would leave out the write for one still set.
  std::size_t attrAt = get32(husky.index, 0) + 28;
  put32(unread.data, attrAt, get32(husky.data, attrAt) & ~0x0004u);
  put32(unread.index, 8, squishHash("AreaFix"));
  EXPECT_FALSE(isReceived(readSquishBase(unread)[0].message));
  BaseChange mark = markSquishReceived(unread, "/fido/hubnet", 1);
  EXPECT_TRUE(mark.hidden.empty());
  ASSERT_EQ(mark.reveal.size(), 2u);
  EXPECT_EQ(mark.reveal[0].file, "/fido/hubnet.sqd");
  EXPECT_EQ(mark.reveal[1].file, "/fido/hubnet.sqi");
  SquishFiles marked = applied(unread, mark);
  EXPECT_EQ(marked.data, husky.data);
  EXPECT_EQ(marked.index, husky.index);
}

TEST(SquishBase, MarkOfANumberNotInTheBase) {
  SquishFiles files = baseWith(threeMessages());
  // Numbers count from 1, so with three messages 4 is the first one too high. A negative number
  // has to be turned away before it is cast to an unsigned size.
  for (long number : {0L, 4L, -1L})
    EXPECT_THROW(markSquishReceived(files, "b", number), std::out_of_range) << number;
}

TEST(SquishBase, AppendsAMessageAsHuskyWritesALocalOne) {
  SKIP_WITHOUT_CORPUS();
  SquishFiles husky = corpusBase("squish", "netmail");
  std::vector<BaseMessage> before = readSquishBase(husky);
  ASSERT_EQ(before.size(), 4u);
  StoredMessage message = before[3].message;  // husky's own: Ivan Petrov to AreaFix
  message.dateTime = "19 Dec 26  10:11:12";
  message.kludgeLines[1] = "MSGID: 2:5020/200 6b24c600";

  BaseChange change = appendToSquish(husky, "/fido/netmail", message);
  EXPECT_EQ(change.number, 5);
  ASSERT_EQ(change.hidden.size(), 1u);
  EXPECT_EQ(change.hidden[0].file, "/fido/netmail.sqd");
  EXPECT_EQ(change.hidden[0].offset, husky.data.size());
  // Index entry, link from the previous frame, base header. An append to an empty base has two, as
  // there is no frame to link from.
  ASSERT_EQ(change.reveal.size(), 3u);
  EXPECT_EQ(change.reveal[0].file, "/fido/netmail.sqi");
  EXPECT_EQ(change.reveal[0].offset, husky.index.size());
  EXPECT_EQ(change.reveal[1].offset, 0xC4Du + 4);  // husky's last frame: its link onward
  EXPECT_EQ(change.reveal[2].offset, 0u);

  // The new frame against husky's frame of message 4: the same but for the
  // link back, the dates, the message id and the MSGID serial.
  const std::string& frame = change.hidden[0].bytes;
  std::string theirs = husky.data.substr(0xC4D);
  ASSERT_EQ(frame.size(), theirs.size());
  EXPECT_EQ(frame.substr(0, 8), theirs.substr(0, 8));  // id, no next frame
  EXPECT_EQ(get32(frame, 8), 0xC4Du);
  EXPECT_EQ(frame.substr(12, 16), theirs.substr(12, 16));    // lengths, frame type
  // 164 bytes: attribute 4, two names of 36, subject 72, two addresses of 8.
  EXPECT_EQ(frame.substr(28, 164), theirs.substr(28, 164));  // attribute, names, addresses
  // The date is the low half: 46 years after 1980 << 9, month 12 << 5 and day 19 make 0x5D93. The
  // time is the high half: 10 << 11, 11 << 5 and 12 / 2 make 0x5166. Written and arrived get the
  // same stamp.
  EXPECT_EQ(get32(frame, 28 + 164), 0x51665D93u);            // 19 Dec 26 10:11:12
  EXPECT_EQ(get32(frame, 28 + 168), 0x51665D93u);
  EXPECT_EQ(frame.substr(28 + 172, 42), theirs.substr(28 + 172, 42));  // replies
  // nextUmsgid takes the larger of the header's next id and one above the highest id in the index;
  // the header then moves on to 6.
  EXPECT_EQ(get32(frame, 28 + 214), 5u);
  // The text is 19 characters and the field 20. The explicit length keeps the closing byte 0, at
  // which the string would otherwise stop.
  EXPECT_EQ(frame.substr(28 + 218, 20), std::string("19 Dec 26  10:11:12\0", 20));
  std::string ourControlAndText = frame.substr(28 + 238);
  std::string theirControlAndText = theirs.substr(28 + 238);
  theirControlAndText.replace(theirControlAndText.find("6b24c5ea"), 8, "6b24c600");
  EXPECT_EQ(ourControlAndText, theirControlAndText);

  SquishFiles after = applied(husky, change);
  // The fifth entry starts at 4 * 12 = 48: frame offset 0x0DBC, the old end of the data file, then
  // id 5. Bytes 44 to 47 are the hash in husky's fourth entry, which has the same addressee and no
  // received mark.
  EXPECT_EQ(after.index.substr(48), std::string("\xBC\x0D\0\0\x05\0\0\0", 8) +
                                        husky.index.substr(44, 4));  // husky's hash of AreaFix
  EXPECT_EQ(get32(after.data, 4), 5u);                               // num_msg
  EXPECT_EQ(get32(after.data, 8), 5u);                               // high_msg
  EXPECT_EQ(get32(after.data, 20), 6u);                              // uid
  EXPECT_EQ(get32(after.data, 104), 0x100u);                         // begin_frame
  EXPECT_EQ(get32(after.data, 108), husky.data.size());              // last_frame
  EXPECT_EQ(get32(after.data, 120), after.data.size());              // end_frame
  std::vector<BaseMessage> read = readSquishBase(after);
  ASSERT_EQ(read.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(describe(read[i]), describe(before[i]));
  BaseMessage expected{5, message};
  expected.message.kludges.msgid = "2:5020/200 6b24c600";
  EXPECT_EQ(describe(read[4]), describe(expected));
}

TEST(SquishBase, DateFromTheStampWhenTheTextDateIsEmpty) {
  SKIP_WITHOUT_CORPUS();
  SquishFiles files = corpusBase("squish", "netmail");
  // Clears the 20-byte text date in the first frame, which lies right behind the 256-byte base
  // header. storedMessageImage sees byte 0 at its start and builds the date from the DOS stamp.
  // The stamp counts in steps of two seconds: 26 survives, while 27 would come back as 26.
  std::fill_n(files.data.begin() + 0x100 + 28 + 218, 20, '\0');
  EXPECT_EQ(readSquishBase(files)[0].message.dateTime, "18 Dec 26  05:34:26");
}

// --- our own writes ------------------------------------------------------------

TEST(SquishBase, NewBaseHeader) {
  SquishFiles files = newSquishBase("netmail");
  ASSERT_EQ(files.data.size(), 256u);
  EXPECT_TRUE(files.index.empty());
  EXPECT_EQ(get32(files.data, 0), 256u);  // len, rsvd1
  EXPECT_EQ(get32(files.data, 4), 0u);    // num_msg
  EXPECT_EQ(get32(files.data, 20), 1u);   // uid
  EXPECT_EQ(files.data.substr(24, 8), std::string("netmail\0", 8));
  EXPECT_EQ(get32(files.data, 104), 0u);         // begin_frame
  EXPECT_EQ(get32(files.data, 120), 256u);       // end_frame
  // Two 16-bit fields read at once: keep_days in the low half, the frame header's size in the high
  // half.
  EXPECT_EQ(get32(files.data, 128), 28u << 16);  // keep_days 0, sz_sqhdr 28
  EXPECT_TRUE(readSquishBase(files).empty());
}

TEST(SquishBase, RoundTripThroughWriterAndReader) {
  std::vector<StoredMessage> messages = threeMessages();
  SquishFiles files = newSquishBase("netmail");
  std::vector<std::string> expected;
  for (const StoredMessage& m : messages) {
    BaseChange change = appendToSquish(files, "b", m);
    files = applied(files, change);
    expected.push_back(describe({change.number, m}));
    // Reading everything after each append also shows that linking and header writes left the
    // earlier messages alone.
    EXPECT_EQ(describeAll(readSquishBase(files)), expected);
  }
  EXPECT_EQ(get32(files.data, 104), 256u);  // begin_frame: the first message
  EXPECT_EQ(formatNetAddress(readSquishBase(files)[1].message.from), "2:5020/200.7");
  // The received mark of an appended message is in its hash as well.
  EXPECT_EQ(get32(files.index, 12 + 8), 0x80000000u | squishHash("AreaFix"));
  EXPECT_EQ(get32(files.index, 24 + 8), squishHash("AreaFix"));

  SquishFiles marked = applied(files, markSquishReceived(files, "b", 3));
  std::vector<BaseMessage> read = readSquishBase(marked);
  EXPECT_TRUE(isReceived(read[2].message));
  EXPECT_EQ(get32(marked.index, 24 + 8), 0x80000000u | squishHash("AreaFix"));
  // The mark is taken off the copy that was read, so that the comparison proves nothing else
  // changed.
  read[2].message.attribute &= ~kAttributeReceived;
  EXPECT_EQ(describeAll(read), expected);
}

TEST(SquishBase, HashOfNames) {
  EXPECT_EQ(squishHash("Ivan Petrov"), 0x077CF966u);  // husky's index entries
  // The leading 6 comes from the top bits that the hash keeps after folding them in; a variant
  // that clears them would give 0 there.
  EXPECT_EQ(squishHash("AreaFix"), 0x688B7D68u);
  EXPECT_EQ(squishHash("AREAFIX"), squishHash("areafix"));
  EXPECT_EQ(squishHash(""), 0u);
}

// --- cuts ----------------------------------------------------------------------------

/// Every state an append can leave when it stops: during or after any write.
/// It reads as before, or with the new message whole; between the reveal
/// writes, where the chain and the index may name other messages, it may be
/// refused (the journal of the commit finishes the append before anything
/// reads it); never anything else.
void expectEveryCutReadsWhole(const SquishFiles& base, const StoredMessage& message) {
  std::vector<std::string> old = describeAll(readSquishBase(base));
  BaseChange change = appendToSquish(base, "b", message);
  std::vector<std::string> whole = old;
  whole.push_back(describe({change.number, message}));
  // Hidden writes come first in the list, so an index of change.hidden.size() or more means a
  // reveal write. The pointers refer into change, which must outlive them.
  std::vector<const InPlaceWrite*> writes;
  for (const InPlaceWrite& w : change.hidden) writes.push_back(&w);
  for (const InPlaceWrite& w : change.reveal) writes.push_back(&w);
  // The base with all writes before number i complete; each cut is made on a copy of it.
  SquishFiles state = base;
  bool revealed = false;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    // Both ends count: 0 bytes is a stop between two writes, the full size a stop just after one.
    // With an index entry, 0 to 11 bytes still read as the old base. At 12 the entry is whole but
    // the chain does not reach it yet, so checkChain refuses until the link, or begin_frame for a
    // first message, is in place.
    for (std::size_t keep = 0; keep <= writes[i]->bytes.size(); ++keep) {
      SCOPED_TRACE("write " + std::to_string(i) + ", " + std::to_string(keep) + " bytes");
      SquishFiles cut = state;
      apply(cut, *writes[i], keep);
      std::vector<std::string> read;
      try {
        read = describeAll(readSquishBase(cut));
      } catch (const DamagedBase&) {
        // Until the index is touched no reader may notice the append, so a refusal during the
        // hidden write is a failure. An exception of another type is not caught here and fails the
        // test.
        EXPECT_GE(i, change.hidden.size()) << "refused before anything was revealed";
        continue;
      }
      if (read != old) {
        EXPECT_EQ(read, whole);
        EXPECT_GE(i, change.hidden.size());
        // From here on a cut that reads as the old base is an error: later writes may not take the
        // new message back.
        revealed = true;
      } else {
        EXPECT_FALSE(revealed) << "the new message went away again";
      }
    }
    apply(state, *writes[i]);
  }
  EXPECT_EQ(describeAll(readSquishBase(state)), whole);
}

TEST(SquishBase, EveryCutOfAnAppendReadsWhole) {
  std::vector<StoredMessage> messages = threeMessages();
  {
    SCOPED_TRACE("first message");
    expectEveryCutReadsWhole(newSquishBase("netmail"), messages[0]);
  }
  {
    SCOPED_TRACE("third message");
    expectEveryCutReadsWhole(baseWith({messages[0], messages[1]}), messages[2]);
  }
  {
    SCOPED_TRACE("after a stopped append: a cut index entry and a frame past the end");
    SquishFiles files = baseWith({messages[0]});
    BaseChange stopped = appendToSquish(files, "b", messages[1]);
    apply(files, stopped.hidden[0]);
    // Leaves 7 of the entry's 12 bytes. The next append counts one whole entry, so it writes its
    // own at byte 12 over the stray ones, and its frame over the orphaned frame, which neither the
    // header's end nor the index covers.
    apply(files, stopped.reveal[0], 7);
    expectEveryCutReadsWhole(files, messages[2]);
  }
  // A plain condition instead of the skip macro: the blocks above need no corpus, and the test
  // should still count as run without one.
  if (!test::corpusDir().empty()) {
    SCOPED_TRACE("husky's base");
    expectEveryCutReadsWhole(corpusBase("squish", "netmail"), messages[0]);
  }
}

// An append an earlier program stopped between its reveal writes (the index
// entry written, the frame not linked): by the index the base holds two
// messages, along the chain one. It is refused by name, and never written
// further, so that it cannot drift apart more with every append.
TEST(SquishBase, ABaseAnAppendLeftHalfDoneIsWrittenNoFurther) {
  std::vector<StoredMessage> messages = threeMessages();
  SquishFiles files = baseWith({messages[0]});
  BaseChange stopped = appendToSquish(files, "b", messages[1]);
  apply(files, stopped.hidden[0]);
  apply(files, stopped.reveal[0]);  // the index entry only
  EXPECT_THROW(readSquishBase(files), DamagedBase);
  EXPECT_THROW(appendToSquish(files, "b", messages[2]), DamagedBase);
  // Message 1 is itself intact, but readBase checks the whole base before any number is looked at.
  EXPECT_THROW(markSquishReceived(files, "b", 1), DamagedBase);
  // Starts at 1 because the index entry is already written; the link and the header remain.
  for (std::size_t i = 1; i < stopped.reveal.size(); ++i) apply(files, stopped.reveal[i]);
  EXPECT_EQ(readSquishBase(files).size(), 2u) << "finished, it reads whole";
}

TEST(SquishBase, CutIndexEntryAtTheEndIsLeftOut) {
  SquishFiles files = baseWith(threeMessages());
  std::vector<std::string> whole = describeAll(readSquishBase(files));
  // 36 + 11 bytes divide into three whole entries, and the remainder is dropped.
  files.index += files.index.substr(0, 11);
  EXPECT_EQ(describeAll(readSquishBase(files)), whole);
}

// A control byte in a subject is kept, as the *.MSG and JAM readers keep it.
TEST(SquishBase, MessageWithAControlCharacterInItsSubjectIsRead) {
  SquishFiles files = baseWith(threeMessages());
  // Byte 12 of the index is the second entry's frame offset; the subject begins 76 bytes into the
  // XMSG, behind the 28 bytes of frame header.
  files.data[get32(files.index, 12) + 28 + 76] = '\x07';
  std::vector<BaseMessage> read = readSquishBase(files);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].number, 2);
  EXPECT_EQ(read[1].message.subject[0], '\x07');
}

// --- damaged files ------------------------------------------------------------------

TEST(SquishBase, DamagedFilesAreRefused) {
  const SquishFiles good = baseWith(threeMessages());
  const std::uint32_t second = get32(good.index, 12);  // the second message's frame
  struct Case {
    const char* name;
    // std::function because some of the lambdas capture second, which a plain function pointer
    // could not hold.
    std::function<void(SquishFiles&)> damage;
  };
  // Offsets used below: index bytes 12 and 24 start the second and third entry; in a frame, 4 is
  // the next link, 12 the frame length, 16 the message length, 20 the control length and 24 the
  // type. A message length of 237 is one less than the XMSG. Cutting 5 index bytes leaves two
  // whole entries against a header count of 3, which is refused, unlike stray bytes after the last
  // counted entry.
  const Case cases[] = {
      {"data shorter than its header", [](SquishFiles& f) { f.data.resize(255); }},
      {"empty data file", [](SquishFiles& f) { f.data.clear(); }},
      {"header length", [](SquishFiles& f) { put32(f.data, 0, 255); }},
      {"frame header length", [](SquishFiles& f) { put32(f.data, 128, 27u << 16); }},
      {"more messages than the index", [](SquishFiles& f) { put32(f.data, 4, 4); }},
      {"end beyond the file",
       [](SquishFiles& f) { put32(f.data, 120, static_cast<std::uint32_t>(f.data.size() + 1)); }},
      {"entry beyond the file", [](SquishFiles& f) { put32(f.index, 12, 0x7FFFFFFF); }},
      {"entry into the header", [](SquishFiles& f) { put32(f.index, 12, 100); }},
      {"entry at a frame's end less than a frame header",
       [](SquishFiles& f) { put32(f.index, 12, static_cast<std::uint32_t>(f.data.size() - 27)); }},
      {"entry at text", [second](SquishFiles& f) { put32(f.index, 12, second + 300); }},
      {"free frame", [second](SquishFiles& f) { f.data[second + 24] = 1; }},
      {"frame length past the file",
       [second](SquishFiles& f) { put32(f.data, second + 12, 0xFFFFFFFF); }},
      {"message longer than its frame",
       [second](SquishFiles& f) { put32(f.data, second + 16, get32(f.data, second + 12) + 1); }},
      {"message shorter than its header",
       [second](SquishFiles& f) { put32(f.data, second + 16, 237); }},
      {"control longer than the message",
       [second](SquishFiles& f) { put32(f.data, second + 20, get32(f.data, second + 16)); }},
      {"index cut inside its last entry",
       [](SquishFiles& f) { f.index.resize(f.index.size() - 5); }},
      {"data cut inside the last frame", [](SquishFiles& f) { f.data.resize(f.data.size() - 3); }},
      {"two entries at one frame", [](SquishFiles& f) { f.index.replace(12, 4, f.index, 0, 4); }},
      {"an indexed frame out of the chain",
       [](SquishFiles& f) { put32(f.data, get32(f.index, 0) + 4, get32(f.index, 24)); }},
      {"the chain past the last indexed frame",
       [](SquishFiles& f) { f.index.resize(f.index.size() - 12); }},
      {"the chain running in a loop",
       [](SquishFiles& f) { put32(f.data, get32(f.index, 24) + 4, get32(f.index, 0)); }},
      {"the chain from another first frame",
       [second](SquishFiles& f) { put32(f.data, 104, second); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquishFiles files = good;
    c.damage(files);
    EXPECT_THROW(readSquishBase(files), DamagedBase);
    EXPECT_THROW(appendToSquish(files, "b", threeMessages()[0]), DamagedBase);
    // Number 1 is in range, so what is thrown comes from reading the base and not from the number
    // check.
    EXPECT_THROW(markSquishReceived(files, "b", 1), DamagedBase);
  }
}

}  // namespace
}  // namespace tavimor
