// Fuzz target: the JAM base. Input: the header file, the text file and the index, in three
// parts. Any files give their messages or DamagedBase; an appended message reads back after
// the old ones, which stay as they were, and the base reads the same when the append stops
// after or in the middle of any write; a received mark changes that message's
// Received bit and nothing else.
#include "netmail/jam_base.h"

#include "fuzz_target.h"

namespace {

using namespace tavimor;

std::string& fileOf(JamFiles& files, const std::string& name) {
  if (name.ends_with(".jhr")) return files.header;
  if (name.ends_with(".jdt")) return files.text;
  return files.index;
}

/// The files after the first length bytes of write.
void apply(JamFiles& files, const InPlaceWrite& write, std::size_t length = std::string::npos) {
  std::string& file = fileOf(files, write.file);
  FUZZ_CHECK(write.offset <= file.size(), write.file + " written beyond its end");
  std::string bytes = write.bytes.substr(0, length);
  if (file.size() < write.offset + bytes.size()) file.resize(write.offset + bytes.size());
  file.replace(write.offset, bytes.size(), bytes);
}

bool same(const BaseMessage& a, const BaseMessage& b) {
  const StoredMessage& x = a.message;
  const StoredMessage& y = b.message;
  return a.number == b.number && x.fromUserName == y.fromUserName && x.toUserName == y.toUserName &&
         x.subject == y.subject && x.dateTime == y.dateTime && x.attribute == y.attribute &&
         x.text == y.text && x.kludgeLines == y.kludgeLines && x.bodyLines == y.bodyLines &&
         x.from == y.from && x.to == y.to;
}

bool sameMessages(const std::vector<BaseMessage>& a, const std::vector<BaseMessage>& b,
                  std::size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

StoredMessage newMessage() {
  StoredMessage m;
  m.fromUserName = "Ivan Petrov";
  m.toUserName = "AreaFix";
  m.subject = "AfPass";
  m.dateTime = "02 Mar 24  23:59:58";
  m.attribute = 0x0181;
  m.from = {2, 5020, 200, 7};
  m.to = {2, 5020, 100, 0};
  m.kludgeLines = {"INTL 2:5020/100 2:5020/200", "FMPT 7", "MSGID: 2:5020/200.7 65e3b8ee"};
  m.bodyLines = {"+N5020.TECH", "", "--- Tavimor"};
  return m;
}

/// Every state of the append's writes stopped after or inside a write reads as the old
/// base or the old base with the new message.
void checkAppend(const JamFiles& files, const std::vector<BaseMessage>& old) {
  StoredMessage message = newMessage();
  BaseChange change = appendToJam(files, "b", message);
  std::vector<InPlaceWrite> writes = change.hidden;
  writes.insert(writes.end(), change.reveal.begin(), change.reveal.end());
  JamFiles done = files;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    JamFiles half = done;
    apply(half, writes[i], writes[i].bytes.size() / 2);
    std::vector<BaseMessage> read = readJamBase(half);
    // Before the index entry is whole the message is not there; after it, it is.
    std::size_t expected = old.size() + (i > change.hidden.size() ? 1 : 0);
    FUZZ_CHECK(read.size() == expected && sameMessages(read, old, old.size()),
               "an append stopped inside a write of " + writes[i].file);
    apply(done, writes[i]);
  }
  std::vector<BaseMessage> read = readJamBase(done);
  FUZZ_CHECK(read.size() == old.size() + 1 && sameMessages(read, old, old.size()),
             "old messages changed by an append");
  const BaseMessage& added = read.back();
  FUZZ_CHECK(added.number == change.number, std::to_string(added.number));
  FUZZ_CHECK(added.message.fromUserName == message.fromUserName &&
                 added.message.toUserName == message.toUserName &&
                 added.message.subject == message.subject &&
                 added.message.dateTime == message.dateTime &&
                 added.message.attribute == message.attribute &&
                 added.message.kludgeLines == message.kludgeLines &&
                 added.message.bodyLines == message.bodyLines &&
                 added.message.from == message.from && added.message.to == message.to,
             "the appended message reads back otherwise");
}

void checkMark(const JamFiles& files, const std::vector<BaseMessage>& old, std::size_t which) {
  BaseChange change = markJamReceived(files, "b", old[which].number);
  FUZZ_CHECK(change.hidden.empty(), "hidden writes of a mark");
  JamFiles marked = files;
  for (const InPlaceWrite& w : change.reveal) apply(marked, w);
  std::vector<BaseMessage> read = readJamBase(marked);
  std::vector<BaseMessage> expected = old;
  expected[which].message.attribute |= kAttributeReceived;
  FUZZ_CHECK(
      read.size() == old.size() && sameMessages(read, expected, old.size()),
      "a mark changed more than the Received bit of message " + std::to_string(old[which].number));
}

}  // namespace

TAVIMOR_FUZZ_TARGET(jam_base) {
  std::vector<std::string_view> parts = fuzz::splitParts(data, 3);
  JamFiles files{std::string(parts[0]), std::string(parts[1]), std::string(parts[2])};
  std::vector<BaseMessage> old;
  try {
    old = readJamBase(files);
  } catch (const DamagedBase& e) {
    bool appendRefused = false;
    try {
      appendToJam(files, "b", newMessage());
    } catch (const DamagedBase&) {
      appendRefused = true;
    }
    FUZZ_CHECK(appendRefused, std::string("appended to a damaged base: ") + e.what());
    return;
  }
  for (std::size_t i = 1; i < old.size(); ++i)
    FUZZ_CHECK(old[i - 1].number < old[i].number, "numbers out of order");
  try {
    checkAppend(files, old);
  } catch (const DamagedBase& e) {
    // Only a base near 4 GB has no room; the inputs are far below it.
    FUZZ_CHECK(false, e.what());
  }
  for (std::size_t i = 0; i < old.size() && i < 4; ++i) checkMark(files, old, i);
}
