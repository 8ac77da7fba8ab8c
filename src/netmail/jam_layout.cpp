// The message headers of a JAM base read from its files, and the attribute bits.
#include "netmail/jam_layout.h"

#include <algorithm>

#include "netmail/binary_fields.h"
#include "netmail/message_base.h"

namespace tavimor::jam {

namespace {

// Turns the raw bytes of a JAM base into message headers, with damage reported as DamagedBase.
// readHeaders walks the index and passes each entry in use to readMessageHeader, which parses the
// fixed part, stops there for a deleted message, and otherwise reads the subfields and checks the
// text range. Subfield data are views into the header file's bytes, so those bytes must outlive
// the headers. The small functions at the end translate attribute bits and build text.
std::vector<Subfield> readSubfields(std::string_view area) {
  std::vector<Subfield> subfields;
  while (!area.empty()) {
    if (area.size() < kSubfieldHeaderSize)
      throw DamagedBase("A message header ends inside a subfield.");
    std::uint32_t length = get32(area, 4);
    // Subtracting on this side cannot wrap, because the check above has proved that 8 bytes are
    // there. With 20 bytes left, a length of up to 12 passes.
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
  // substr throws out_of_range for a start beyond the end, so the offset is capped; the short view
  // then fails in readFixedHeader as DamagedBase.
  std::string_view fixed =
      file.substr(std::min<std::size_t>(offset, file.size()), kFixedHeaderSize);
  MessageHeader h = readFixedHeader(fixed, offset, file.size());
  // A deleted message keeps subfieldLen 0 and no subfields, so damage in its subfields or text
  // range does not stop the base from being read.
  if (h.attribute & kJamDeleted) return h;
  h.subfieldLen = get32(file, offset + kSubfieldLenAt);
  std::size_t start = offset + kFixedHeaderSize;
  if (h.subfieldLen > file.size() - start)
    throw DamagedBase("A message header runs past the end of the header file.");
  h.subfields = readSubfields(file.substr(start, h.subfieldLen));
  // The sum is made in 64 bits, since 0xFFFFFFFF + 1 would wrap to 0 in 32 and pass.
  if (std::uint64_t{h.txtOffset} + h.txtLen > files.text.size())
    throw DamagedBase("A message's text lies beyond the end of the text file.");
  return h;
}

}  // namespace

void checkBaseHeader(std::string_view header) {
  if (header.size() < kBaseHeaderSize)
    throw DamagedBase("The header file is shorter than the base header.");
  if (header.substr(0, 4) != kSignature)
    throw DamagedBase("The header file does not begin with the JAM signature.");
}

MessageHeader readFixedHeader(std::string_view fixed, std::uint32_t offset,
                              std::uint64_t fileSize) {
  if (offset < kBaseHeaderSize || std::uint64_t{offset} + kFixedHeaderSize > fileSize ||
      fixed.size() < kFixedHeaderSize)
    throw DamagedBase("An index entry points outside the message headers.");
  if (fixed.substr(0, 4) != kSignature)
    throw DamagedBase("An index entry points at something that is no message header.");
  MessageHeader h;
  h.offset = offset;
  h.dateWritten = get32(fixed, kDateWrittenAt);
  h.attribute = get32(fixed, kAttributeAt);
  h.txtOffset = get32(fixed, kTxtOffsetAt);
  h.txtLen = get32(fixed, kTxtLenAt);
  return h;
}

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
    // The number comes from the place in the index, skipped entries counted too: with base number
    // 1, the third entry is message 3 even if the second is deleted.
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

std::uint16_t msgAttribute(std::uint32_t jam) {
  std::uint16_t msg = 0;
  // Bits without a pair are dropped: 0x00000108 gives 0x0002 | 0x0004 = 0x0006, while kJamTypeNet
  // gives nothing.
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

std::string_view uptoZero(std::string_view s) { return s.substr(0, s.find('\0')); }

std::string addressText(const NetAddress& a) {
  std::string s =
      std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  return a.point ? s + "." + std::to_string(a.point) : s;
}

void addLine(std::string& text, std::string_view line) {
  text.append(line);
  text += '\r';
}

}  // namespace tavimor::jam
