// Reading and appending to a JAM base: the base header, the message headers with their
// subfields, the index, the texts; the attribute bits and dates of the *.MSG messages.
#include "netmail/jam_base.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "config/base_kinds.h"
#include "netmail/binary_fields.h"
#include "netmail/message_address.h"
#include "netmail/message_date.h"
#include "platform/text.h"

namespace tavimor {

namespace {

constexpr std::string_view kSignature("JAM\0", 4);
constexpr std::size_t kBaseHeaderSize = 1024;
constexpr std::size_t kFixedHeaderSize = 76;  // a message header without its subfields
constexpr std::size_t kIndexEntrySize = 8;
constexpr std::size_t kSubfieldHeaderSize = 8;
constexpr std::uint32_t kNoHeader = 0xFFFFFFFF;
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFF;  // offsets are 32-bit

// The base header.
constexpr std::size_t kDateCreatedAt = 4, kModCounterAt = 8, kActiveMsgsAt = 12;
constexpr std::size_t kPasswordCrcAt = 16, kBaseMsgNumAt = 20;
// A message header.
constexpr std::size_t kSubfieldLenAt = 8, kMsgIdCrcAt = 16, kReplyCrcAt = 20;
constexpr std::size_t kDateWrittenAt = 36, kDateProcessedAt = 44, kMessageNumberAt = 48;
constexpr std::size_t kAttributeAt = 52, kTxtOffsetAt = 60, kTxtLenAt = 64;
constexpr std::size_t kMessagePasswordCrcAt = 68;

constexpr std::uint32_t kJamRead = 0x00000008, kJamTypeNet = 0x02000000;
constexpr std::uint32_t kJamDeleted = 0x80000000;

enum SubfieldId : std::uint16_t {
  kOAddress = 0,
  kDAddress = 1,
  kSenderName = 2,
  kReceiverName = 3,
  kMsgId = 4,
  kReplyId = 5,
  kSubject = 6,
  kPid = 7,
  kTrace = 8,
  kFtsKludge = 2000,
  kSeenBy2D = 2001,
  kPath2D = 2002,
  kFlags = 2003,
  kTzUtcInfo = 2004,
};

/// The lines kept in subfields of their own, as husky keeps them: the subfield, the start
/// of the line (without byte 1) left out of the subfield, and whether the line stands after
/// the body in a *.MSG text. Other kludge lines are free-form subfields, whole.
struct LineSubfield {
  std::uint16_t id;
  std::string_view prefix;
  bool afterBody;
};
constexpr std::array<LineSubfield, 8> kLineSubfields = {{
    {kMsgId, "MSGID: ", false},
    {kReplyId, "REPLY: ", false},
    {kPid, "PID: ", false},
    {kFlags, "FLAGS ", false},
    {kTzUtcInfo, "TZUTC: ", false},
    {kTrace, "Via ", true},
    {kPath2D, "PATH: ", true},
    {kSeenBy2D, "SEEN-BY: ", true},  // a body line, not a kludge
}};

/// The JAM attribute bits that stand for a *.MSG bit, as husky pairs them (0x0400, unused
/// by FTS-0001, is its Direct).
struct AttributePair {
  std::uint32_t jam;
  std::uint16_t msg;
};
constexpr std::array<AttributePair, 14> kAttributePairs = {{
    {0x00000004, 0x0001},  // private
    {0x00000100, 0x0002},  // crash
    {0x00000008, 0x0004},  // read by the addressee: received
    {0x00000010, 0x0008},  // sent
    {0x00002000, 0x0010},  // file attached
    {0x00000002, 0x0020},  // in transit
    {0x00040000, 0x0040},  // orphan
    {0x00000020, 0x0080},  // kill when sent
    {0x00000001, 0x0100},  // local
    {0x00000080, 0x0200},  // hold
    {0x00000400, 0x0400},  // direct
    {0x00001000, 0x0800},  // file request
    {0x00010000, 0x1000},  // return receipt requested
    {0x00020000, 0x2000},  // is a return receipt
}};

std::uint16_t msgAttribute(std::uint32_t jam) {
  std::uint16_t msg = 0;
  for (const AttributePair& p : kAttributePairs)
    if (jam & p.jam) msg |= p.msg;
  return msg;
}

std::uint32_t jamAttribute(std::uint16_t msg) {
  std::uint32_t jam = 0;
  for (const AttributePair& p : kAttributePairs)
    if (msg & p.msg) jam |= p.jam;
  return jam;
}

/// Text up to its first byte 0.
std::string_view uptoZero(std::string_view s) { return s.substr(0, s.find('\0')); }

/// The seconds since 1970 of a message's date field taken as it is written (JAM keeps local
/// time); 0 when it is no date or outside 1970-2106.
std::uint32_t secondsOf(std::string_view dateTime) {
  std::optional<MessageDate> d = parseMessageDate(dateTime);
  std::int64_t s = d ? secondsSince1970(*d) : 0;
  return s < 0 || s > std::int64_t{kNoHeader} ? 0 : static_cast<std::uint32_t>(s);
}

struct Subfield {
  std::uint16_t id = 0;
  std::string_view data;
};

/// A message header as read, with its place in the header file.
struct MessageHeader {
  long number = 0;
  std::uint32_t offset = 0, subfieldLen = 0;
  std::uint32_t dateWritten = 0, attribute = 0, txtOffset = 0, txtLen = 0;
  std::vector<Subfield> subfields;
};

void checkBaseHeader(std::string_view header) {
  if (header.size() < kBaseHeaderSize)
    throw DamagedBase("The header file is shorter than the base header.");
  if (header.substr(0, 4) != kSignature)
    throw DamagedBase("The header file does not begin with the JAM signature.");
}

std::vector<Subfield> readSubfields(std::string_view area) {
  std::vector<Subfield> subfields;
  while (!area.empty()) {
    if (area.size() < kSubfieldHeaderSize)
      throw DamagedBase("A message header ends inside a subfield.");
    std::uint32_t length = get32(area, 4);
    if (length > area.size() - kSubfieldHeaderSize)
      throw DamagedBase("A subfield runs past the end of its message header.");
    subfields.push_back({get16(area, 0), area.substr(kSubfieldHeaderSize, length)});
    area.remove_prefix(kSubfieldHeaderSize + length);
  }
  return subfields;
}

/// The header at offset, its subfields read unless the message is deleted.
MessageHeader readMessageHeader(const JamFiles& files, std::uint32_t offset) {
  std::string_view file = files.header;
  if (offset < kBaseHeaderSize || std::uint64_t{offset} + kFixedHeaderSize > file.size())
    throw DamagedBase("An index entry points outside the message headers.");
  if (file.substr(offset, 4) != kSignature)
    throw DamagedBase("An index entry points at something that is no message header.");
  MessageHeader h;
  h.offset = offset;
  h.dateWritten = get32(file, offset + kDateWrittenAt);
  h.attribute = get32(file, offset + kAttributeAt);
  h.txtOffset = get32(file, offset + kTxtOffsetAt);
  h.txtLen = get32(file, offset + kTxtLenAt);
  if (h.attribute & kJamDeleted) return h;
  h.subfieldLen = get32(file, offset + kSubfieldLenAt);
  std::size_t start = offset + kFixedHeaderSize;
  if (h.subfieldLen > file.size() - start)
    throw DamagedBase("A message header runs past the end of the header file.");
  h.subfields = readSubfields(file.substr(start, h.subfieldLen));
  if (std::uint64_t{h.txtOffset} + h.txtLen > files.text.size())
    throw DamagedBase("A message's text lies beyond the end of the text file.");
  return h;
}

/// The messages that are not deleted, in index order; only whole index entries count.
std::vector<MessageHeader> readHeaders(const JamFiles& files) {
  checkBaseHeader(files.header);
  std::uint32_t baseNumber = get32(files.header, kBaseMsgNumAt);
  std::vector<MessageHeader> headers;
  std::size_t entries = files.index.size() / kIndexEntrySize;
  for (std::size_t i = 0; i < entries; ++i) {
    std::uint32_t offset = get32(files.index, i * kIndexEntrySize + 4);
    if (offset == kNoHeader) continue;
    MessageHeader h = readMessageHeader(files, offset);
    if (h.attribute & kJamDeleted) continue;
    h.number = static_cast<long>(baseNumber + static_cast<std::int64_t>(i));
    headers.push_back(std::move(h));
  }
  // Two index entries at one header, or headers inside each other.
  std::vector<FileSpan> spans;
  for (const MessageHeader& h : headers)
    spans.push_back({h.offset, std::uint64_t{h.offset} + kFixedHeaderSize + h.subfieldLen});
  checkApart(std::move(spans), "Two index entries point into the same message header.");
  return headers;
}

std::string_view firstSubfield(const MessageHeader& h, std::uint16_t id) {
  for (const Subfield& s : h.subfields)
    if (s.id == id) return uptoZero(s.data);
  return {};
}

/// "zone:net/node", ".point" added when it is not 0.
std::string addressText(const NetAddress& a) {
  std::string s =
      std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  return a.point ? s + "." + std::to_string(a.point) : s;
}

/// The kludge lines a *.MSG file would hold before and after the body.
struct KludgeText {
  std::string before, after;
};

void addLine(std::string& text, std::string_view line) {
  text.append(line);
  text += '\r';
}

KludgeText kludgeText(const MessageHeader& h, const std::optional<NetAddress>& orig,
                      const std::optional<NetAddress>& dest) {
  KludgeText k;
  auto zoneNetNode = [](NetAddress a) { return addressText({a.zone, a.net, a.node, 0}); };
  if (orig && dest) addLine(k.before, "\x01INTL " + zoneNetNode(*dest) + " " + zoneNetNode(*orig));
  if (orig && orig->point)
    addLine(k.before, std::string("\x01") + "FMPT " + std::to_string(orig->point));
  if (dest && dest->point) addLine(k.before, "\x01TOPT " + std::to_string(dest->point));
  for (const Subfield& s : h.subfields) {
    std::string data(uptoZero(s.data));
    if (s.id == kFtsKludge) {
      std::string_view d(data);
      bool after =
          equalsIgnoreCase(d.substr(0, 3), "Via") || equalsIgnoreCase(d.substr(0, 4), "Recd");
      addLine(after ? k.after : k.before, "\x01" + data);
    }
    for (const LineSubfield& l : kLineSubfields) {
      if (s.id != l.id) continue;
      std::string line = (l.id == kSeenBy2D ? "" : "\x01") + std::string(l.prefix) + data;
      addLine(l.afterBody ? k.after : k.before, line);
    }
  }
  return k;
}

std::optional<NetAddress> addressSubfield(const MessageHeader& h, std::uint16_t id) {
  std::string_view text = firstSubfield(h, id);
  return text.empty() ? std::nullopt : parseNetAddress(text);
}

StoredMessage messageOf(const MessageHeader& h, std::string_view textFile) {
  StoredMessage m;
  m.fromUserName = firstSubfield(h, kSenderName);
  m.toUserName = firstSubfield(h, kReceiverName);
  m.subject = firstSubfield(h, kSubject);
  m.dateTime = formatMessageDate(dateAfter1970(h.dateWritten));
  m.attribute = msgAttribute(h.attribute);
  std::optional<NetAddress> orig = addressSubfield(h, kOAddress);
  std::optional<NetAddress> dest = addressSubfield(h, kDAddress);
  KludgeText k = kludgeText(h, orig, dest);
  std::string body(uptoZero(textFile.substr(h.txtOffset, h.txtLen)));
  if (!body.empty() && body.back() != '\r') body += '\r';
  readMessageText(m, k.before + body + k.after + std::string(1, '\0'));
  MessageAddresses a = deriveAddresses(
      {orig ? orig->net : 0, orig ? orig->node : 0, dest ? dest->net : 0, dest ? dest->node : 0,
       m.kludges.intl, m.kludges.fmpt, m.kludges.topt, m.kludges.msgid, m.kludges.reply});
  m.from = orig.value_or(a.from);
  m.to = dest.value_or(a.to);
  m.origNet = m.from.net, m.origNode = m.from.node;
  m.destNet = m.to.net, m.destNode = m.to.node;
  return m;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string subfield(std::uint16_t id, std::string_view data) {
  return le16(id) + le16(0) + le32(static_cast<std::uint32_t>(data.size())) + std::string(data);
}

/// A kludge line's subfield as husky makes it: the addresses' own kludges are left out.
std::optional<std::pair<std::uint16_t, std::string_view>> kludgeSubfield(std::string_view line) {
  for (std::string_view dropped : {"INTL ", "FMPT ", "TOPT "})
    if (line.starts_with(dropped)) return std::nullopt;
  for (const LineSubfield& l : kLineSubfields)
    if (line.starts_with(l.prefix)) return std::pair{l.id, line.substr(l.prefix.size())};
  return std::pair{std::uint16_t{kFtsKludge}, line};
}

/// The subfields of a new message and the CRCs of its MSGID and REPLY.
struct NewSubfields {
  std::string bytes;
  std::uint32_t msgIdCrc = kNoHeader, replyCrc = kNoHeader;
};

NewSubfields newSubfields(const StoredMessage& m) {
  NewSubfields n;
  n.bytes = subfield(kSenderName, m.fromUserName) + subfield(kReceiverName, m.toUserName) +
            subfield(kSubject, m.subject);
  if (m.from != NetAddress{}) n.bytes += subfield(kOAddress, addressText(m.from));
  if (m.to != NetAddress{}) n.bytes += subfield(kDAddress, addressText(m.to));
  for (const std::string& line : m.kludgeLines) {
    auto s = kludgeSubfield(line);
    if (!s) continue;
    n.bytes += subfield(s->first, s->second);
    if (s->first == kMsgId && n.msgIdCrc == kNoHeader) n.msgIdCrc = jamCrc32(s->second);
    if (s->first == kReplyId && n.replyCrc == kNoHeader) n.replyCrc = jamCrc32(s->second);
  }
  for (std::string_view line : m.bodyLines)
    if (line.starts_with("SEEN-BY: ")) n.bytes += subfield(kSeenBy2D, line.substr(9));
  return n;
}

/// The body lines each ended by CR; SEEN-BY lines go into subfields.
std::string newText(const StoredMessage& m) {
  std::string text;
  for (std::string_view line : m.bodyLines)
    if (!line.starts_with("SEEN-BY: ")) addLine(text, line);
  return text;
}

std::string newMessageHeader(const StoredMessage& m, const NewSubfields& s, std::uint32_t number,
                             std::uint32_t txtOffset, std::uint32_t txtLen) {
  std::string h(kFixedHeaderSize, '\0');
  h.replace(0, 4, kSignature);
  h[4] = 1;  // revision
  std::uint32_t date = secondsOf(m.dateTime);
  put32(h, kSubfieldLenAt, static_cast<std::uint32_t>(s.bytes.size()));
  put32(h, kMsgIdCrcAt, s.msgIdCrc);
  put32(h, kReplyCrcAt, s.replyCrc);
  put32(h, kDateWrittenAt, date);
  put32(h, kDateProcessedAt, date);
  put32(h, kMessageNumberAt, number);
  put32(h, kAttributeAt, jamAttribute(m.attribute) | kJamTypeNet);
  put32(h, kTxtOffsetAt, txtOffset);
  put32(h, kTxtLenAt, txtLen);
  put32(h, kMessagePasswordCrcAt, kNoHeader);
  return h + s.bytes;
}

}  // namespace

std::uint32_t jamCrc32(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (char c : lowerAscii(text)) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? crc >> 1 ^ 0xEDB88320 : crc >> 1;
  }
  return crc;
}

std::vector<BaseMessage> readJamBase(const JamFiles& files) {
  std::vector<BaseMessage> messages;
  for (const MessageHeader& h : readHeaders(files))
    messages.push_back({h.number, messageOf(h, files.text)});
  return messages;
}

JamFiles newJamBase(std::uint32_t created) {
  JamFiles files;
  files.header.assign(kBaseHeaderSize, '\0');
  files.header.replace(0, 4, kSignature);
  put32(files.header, kDateCreatedAt, created);
  put32(files.header, kPasswordCrcAt, 0xFFFFFFFF);
  put32(files.header, kBaseMsgNumAt, 1);
  return files;
}

BaseChange appendToJam(const JamFiles& files, const std::string& base,
                       const StoredMessage& message) {
  std::size_t active = readHeaders(files).size();
  std::size_t entry = files.index.size() / kIndexEntrySize;
  std::string text = newText(message);
  NewSubfields subfields = newSubfields(message);
  if (files.text.size() + text.size() > kMaxFileSize ||
      files.header.size() + kFixedHeaderSize + subfields.bytes.size() > kMaxFileSize ||
      (entry + 1) * kIndexEntrySize > kMaxFileSize)
    throw DamagedBase("The base has no room for another message.");
  BaseChange change;
  change.number = static_cast<long>(get32(files.header, kBaseMsgNumAt) + std::int64_t(entry));
  auto headerOffset = static_cast<std::uint32_t>(files.header.size());
  std::string header = newMessageHeader(
      message, subfields, static_cast<std::uint32_t>(change.number),
      static_cast<std::uint32_t>(files.text.size()), static_cast<std::uint32_t>(text.size()));
  if (!text.empty())
    change.hidden.push_back({base + kJamExtensions.text, files.text.size(), std::move(text)});
  change.hidden.push_back({base + kJamExtensions.header, headerOffset, std::move(header)});
  change.reveal.push_back({base + kJamExtensions.index, entry * kIndexEntrySize,
                           le32(jamCrc32(message.toUserName)) + le32(headerOffset)});
  static_assert(kActiveMsgsAt == kModCounterAt + 4, "one write for both counts");
  change.reveal.push_back({base + kJamExtensions.header, kModCounterAt,
                           le32(get32(files.header, kModCounterAt) + 1) +
                               le32(static_cast<std::uint32_t>(active + 1))});
  return change;
}

BaseChange markJamReceived(const JamFiles& files, const std::string& base, long number) {
  for (const MessageHeader& h : readHeaders(files)) {
    if (h.number != number) continue;
    BaseChange change;
    if (h.attribute & kJamRead) return change;
    change.reveal.push_back(
        {base + kJamExtensions.header, h.offset + kAttributeAt, le32(h.attribute | kJamRead)});
    change.reveal.push_back({base + kJamExtensions.header, kModCounterAt,
                             le32(get32(files.header, kModCounterAt) + 1)});
    return change;
  }
  throw std::out_of_range("no message " + std::to_string(number) + " in the base");
}

}  // namespace tavimor
