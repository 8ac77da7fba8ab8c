// Reading the FTS-0001 stored message header, splitting the text into kludge and body lines.
#include "netmail/stored_message.h"

#include "netmail/binary_fields.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// The last field read through these offsets is the attribute word, whose bytes 186 and 187 still
// lie inside the 190-byte header.
constexpr std::size_t kFromOffset = 0, kNameWidth = 36;
constexpr std::size_t kToOffset = 36;
constexpr std::size_t kSubjectOffset = 72, kSubjectWidth = 72;
constexpr std::size_t kDateOffset = 144, kDateWidth = 20;
// The node words hold the destination first, the net words the origin first, so the two pairs
// cannot share one order.
constexpr std::size_t kDestNodeOffset = 166, kOrigNodeOffset = 168;
constexpr std::size_t kOrigNetOffset = 172, kDestNetOffset = 174;
constexpr std::size_t kAttributeOffset = 186;

/// A text field of the header: up to its byte 0, or its whole width when it has none.
std::string field(std::string_view header, std::size_t offset, std::size_t width) {
  std::string_view f = header.substr(offset, width);
  return std::string(f.substr(0, f.find('\0')));
}

/// Lines of the text: each ends at CR, LF bytes are left out.
std::vector<std::string> splitLines(std::string_view text) {
  // A CR with nothing before it gives an empty line, so blank lines in the text survive. LF never
  // splits: "a\nb\r" becomes "ab".
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t cr = text.find('\r');
    std::string line(text.substr(0, cr));
    std::erase(line, '\n');
    if (cr == std::string_view::npos) {
      // What follows the last CR counts only if something is left without its LFs: "a\r\n" gives
      // the one line "a", not an empty second one.
      if (!line.empty()) lines.push_back(std::move(line));
      break;
    }
    lines.push_back(std::move(line));
    text.remove_prefix(cr + 1);
  }
  return lines;
}

/// A kludge line's name (up to ':' or a blank) and its value after ':' and blanks.
void storeKludge(MessageKludges& k, std::string_view line) {
  // The name stops at whichever comes first, so "MSGID: x" and "INTL 2:5020/200" both split
  // rightly. With neither, the whole line is the name and the value is empty.
  std::size_t end = line.find_first_of(": ");
  std::string_view name = line.substr(0, end);
  std::string_view value = end == std::string_view::npos ? "" : line.substr(end);
  // Only a colon directly after the name goes; the colons inside an address such as 2:5020/100
  // stay.
  if (!value.empty() && value[0] == ':') value.remove_prefix(1);
  std::string v(trimBlanks(value));
  std::string* slot = equalsIgnoreCase(name, "MSGID")   ? &k.msgid
                      : equalsIgnoreCase(name, "REPLY") ? &k.reply
                      : equalsIgnoreCase(name, "INTL")  ? &k.intl
                      : equalsIgnoreCase(name, "FMPT")  ? &k.fmpt
                      : equalsIgnoreCase(name, "TOPT")  ? &k.topt
                      : equalsIgnoreCase(name, "PID")   ? &k.pid
                      : equalsIgnoreCase(name, "CHRS") || equalsIgnoreCase(name, "CHARSET")
                          ? &k.chrs
                      : equalsIgnoreCase(name, "CODEPAGE") ? &k.codepage
                                                           : nullptr;
  // The first value that is not empty wins. An empty "MSGID:" leaves its slot open for a later
  // one, and CHRS and CHARSET compete for the same slot.
  if (slot && slot->empty()) *slot = v;
}

void readHeader(StoredMessage& m, std::string_view h) {
  m.fromUserName = field(h, kFromOffset, kNameWidth);
  m.toUserName = field(h, kToOffset, kNameWidth);
  m.subject = field(h, kSubjectOffset, kSubjectWidth);
  m.dateTime = field(h, kDateOffset, kDateWidth);
  m.destNode = get16(h, kDestNodeOffset);
  m.origNode = get16(h, kOrigNodeOffset);
  m.origNet = get16(h, kOrigNetOffset);
  m.destNet = get16(h, kDestNetOffset);
  m.attribute = static_cast<std::uint16_t>(get16(h, kAttributeOffset));
}

}  // namespace

// Lines are appended and filled kludge slots are kept, so the message must come in with these
// fields still empty.
void readMessageText(StoredMessage& m, std::string_view rest) {
  std::string_view window = rest.substr(0, kMaxMessageTextBytes);
  std::size_t zero = window.find('\0');
  m.terminated = zero != std::string_view::npos;
  // A byte 0 beyond the cap is not seen and the text counts as truncated. When the bytes simply
  // end, even exactly at the cap, both flags stay false.
  m.truncated = !m.terminated && rest.size() > kMaxMessageTextBytes;
  m.text = std::string(window.substr(0, zero));
  for (std::string& line : splitLines(m.text)) {
    // LFs are already gone here, so a kludge after CR LF still has byte 1 in front.
    if (!line.empty() && line[0] == '\x01') {
      storeKludge(m.kludges, std::string_view(line).substr(1));
      m.kludgeLines.push_back(line.substr(1));
    } else {
      m.bodyLines.push_back(std::move(line));
    }
  }
}

long messageNumber(std::string_view name) {
  // A name under four characters is compared whole with ".msg" and fails. For "12.msg" dot is 2,
  // which leaves "12" to read.
  std::size_t dot = name.size() >= 4 ? name.size() - 4 : 0;
  if (!equalsIgnoreCase(name.substr(dot), ".msg")) return 0;
  return readUnsignedDecimal(name.substr(0, dot), 9).value_or(0);
}

std::optional<StoredMessage> parseStoredMessage(std::string_view bytes) {
  // This check keeps every fixed offset in readHeader within the bytes.
  if (bytes.size() < kMessageHeaderSize) return std::nullopt;
  StoredMessage m;
  readHeader(m, bytes.substr(0, kMessageHeaderSize));
  // The text must be read before the addresses are derived, because they draw on its kludges as
  // well as on the header words.
  readMessageText(m, bytes.substr(kMessageHeaderSize));
  MessageAddresses a =
      deriveAddresses({m.origNet, m.origNode, m.destNet, m.destNode, m.kludges.intl, m.kludges.fmpt,
                       m.kludges.topt, m.kludges.msgid, m.kludges.reply});
  m.from = a.from;
  m.to = a.to;
  return m;
}

std::optional<std::string> withReceivedBit(std::string_view bytes) {
  if (bytes.size() < kMessageHeaderSize) return std::nullopt;
  std::string out(bytes);
  // The word is little-endian and the bit is 0x0004, so it lies in the first byte: 0xFB becomes
  // 0xFF, and the second byte needs no change.
  out[kAttributeOffset] = static_cast<char>(out[kAttributeOffset] | kAttributeReceived);
  return out;
}

bool isReceived(const StoredMessage& message) {
  return (message.attribute & kAttributeReceived) != 0;
}

CodePage codePageOfMessage(const StoredMessage& message, CodePage fallback) {
  const MessageKludges& k = message.kludges;
  if (std::optional<CodePage> page = codePageOfKludge(k.chrs)) return *page;
  std::string_view identifier = std::string_view(k.chrs).substr(0, k.chrs.find(' '));
  // CODEPAGE is consulted only beside an "IBMPC" identifier; without one it has no effect.
  if (equalsIgnoreCase(identifier, "IBMPC"))
    return codePageOfCodepageKludge(k.codepage).value_or(fallback);
  return fallback;
}

}  // namespace tavimor
