// Appending a message to a JAM base, and the files of a new empty base.
#include <optional>

#include "config/base_kinds.h"
#include "netmail/binary_fields.h"
#include "netmail/jam_base.h"
#include "netmail/jam_layout.h"
#include "netmail/message_date.h"

namespace tavimor {

using namespace jam;

namespace {

/// The seconds since 1970 of a message's date field taken as it is written (JAM keeps local
/// time); 0 when it is no date or outside 1970-2106.
std::uint32_t secondsOf(std::string_view dateTime) {
  std::optional<MessageDate> d = parseMessageDate(dateTime);
  std::int64_t s = d ? secondsSince1970(*d) : 0;
  // Seconds below 0 or above the limit become 0 here, since the cast to 32 bits would wrap them
  // into some other date.
  return s < 0 || s > std::int64_t{kNoHeader} ? 0 : static_cast<std::uint32_t>(s);
}

// Only A-Z change, whatever the locale; bytes from 0x80 up go into the CRC as they are.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An 8-byte head comes before the data: the id, a zero 16-bit word and the data's length.
// "AreaFix" therefore takes 8 + 7 = 15 bytes.
std::string subfield(std::uint16_t id, std::string_view data) {
  return le16(id) + le16(0) + le32(static_cast<std::uint32_t>(data.size())) + std::string(data);
}

/// A kludge line's subfield as husky makes it: the addresses' own kludges are left out.
std::optional<std::pair<std::uint16_t, std::string_view>> kludgeSubfield(std::string_view line) {
  // The addresses go into subfields of their own, and reading the base builds these three lines
  // again from them.
  for (std::string_view dropped : {"INTL ", "FMPT ", "TOPT "})
    if (line.starts_with(dropped)) return std::nullopt;
  // The first matching prefix decides the id and is cut off the data; a line that matches none is
  // kept whole under kFtsKludge.
  for (const LineSubfield& l : kLineSubfields)
    if (line.starts_with(l.prefix)) return std::pair{l.id, line.substr(l.prefix.size())};
  return std::pair{std::uint16_t{kFtsKludge}, line};
}

/// The subfields of a new message and the CRCs of its MSGID and REPLY.
struct NewSubfields {
  std::string bytes;
  // kNoHeader stands for "none found" and stays in the header when the message has no such line.
  std::uint32_t msgIdCrc = kNoHeader, replyCrc = kNoHeader;
};

NewSubfields newSubfields(const StoredMessage& m) {
  NewSubfields n;
  n.bytes = subfield(kSenderName, m.fromUserName) + subfield(kReceiverName, m.toUserName) +
            subfield(kSubject, m.subject);
  // An address equal to the default NetAddress gets no subfield; on reading, the address is then
  // derived from the kludges.
  if (m.from != NetAddress{}) n.bytes += subfield(kOAddress, addressText(m.from));
  if (m.to != NetAddress{}) n.bytes += subfield(kDAddress, addressText(m.to));
  for (const std::string& line : m.kludgeLines) {
    auto s = kludgeSubfield(line);
    if (!s) continue;
    n.bytes += subfield(s->first, s->second);
    // Only the first MSGID and the first REPLY give the header its CRCs; later ones still get
    // their subfields.
    if (s->first == kMsgId && n.msgIdCrc == kNoHeader) n.msgIdCrc = jamCrc32(s->second);
    if (s->first == kReplyId && n.replyCrc == kNoHeader) n.replyCrc = jamCrc32(s->second);
  }
  // These lines are left out of the text by newText, so this is the one place that keeps them; 9
  // is the length of the prefix.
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
  // Fields that are not set below stay zero. The subfields follow the fixed part directly, and
  // their total length is stored in it.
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
    // The cast to unsigned keeps a byte such as 0xE1 from being sign-extended into the upper bits
    // of crc.
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? crc >> 1 ^ 0xEDB88320 : crc >> 1;
  }
  // Empty text leaves the starting value, 0xFFFFFFFF.
  return crc;
}

JamFiles newJamBase(std::uint32_t created) {
  JamFiles files;
  files.header.assign(kBaseHeaderSize, '\0');
  files.header.replace(0, 4, kSignature);
  put32(files.header, kDateCreatedAt, created);
  put32(files.header, kPasswordCrcAt, 0xFFFFFFFF);
  // Message numbers are this value plus the index position, so the first message of a new base is
  // number 1. ModCounter and ActiveMsgs stay 0.
  put32(files.header, kBaseMsgNumAt, 1);
  return files;
}

BaseChange appendToJam(const JamFiles& files, const std::string& base,
                       const StoredMessage& message) {
  // The messages are counted afresh, because the count in the base header may be stale. Damaged
  // files throw here, before a write is made up.
  std::size_t active = readHeaders(files).size();
  // The division drops a trailing partial entry: an index of 21 bytes gives entry 2, which is
  // written at byte 16 over the 5 left over.
  std::size_t entry = files.index.size() / kIndexEntrySize;
  std::string text = newText(message);
  NewSubfields subfields = newSubfields(message);
  // This check comes before the casts below, which would cut offsets that do not fit in 32 bits.
  if (files.text.size() + text.size() > kMaxFileSize ||
      files.header.size() + kFixedHeaderSize + subfields.bytes.size() > kMaxFileSize ||
      (entry + 1) * kIndexEntrySize > kMaxFileSize)
    throw DamagedBase("The base has no room for another message.");
  BaseChange change;
  change.number = static_cast<long>(get32(files.header, kBaseMsgNumAt) + std::int64_t(entry));
  auto headerOffset = static_cast<std::uint32_t>(files.header.size());
  // The header takes the text's length, so it has to be built before the text is moved into its
  // write.
  std::string header = newMessageHeader(
      message, subfields, static_cast<std::uint32_t>(change.number),
      static_cast<std::uint32_t>(files.text.size()), static_cast<std::uint32_t>(text.size()));
  // An empty text needs no write; the header then records the length 0.
  if (!text.empty())
    change.hidden.push_back({base + kJamExtensions.text, files.text.size(), std::move(text)});
  change.hidden.push_back({base + kJamExtensions.header, headerOffset, std::move(header)});
  // This entry makes the message readable, so the text and header it leads to must be in place
  // before it.
  change.reveal.push_back({base + kJamExtensions.index, entry * kIndexEntrySize,
                           le32(jamCrc32(message.toUserName)) + le32(headerOffset)});
  static_assert(kActiveMsgsAt == kModCounterAt + 4, "one write for both counts");
  // The counts come last: a stop before them leaves a message that can be read and an old count,
  // which reading does not rely on.
  change.reveal.push_back({base + kJamExtensions.header, kModCounterAt,
                           le32(get32(files.header, kModCounterAt) + 1) +
                               le32(static_cast<std::uint32_t>(active + 1))});
  return change;
}

}  // namespace tavimor
