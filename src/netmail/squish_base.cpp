// A Squish base's messages read from its files, and the writes that append
// one or mark one received.
#include "netmail/squish_base.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "config/base_kinds.h"
#include "netmail/binary_fields.h"
#include "netmail/message_date.h"
#include "netmail/squish_layout.h"

namespace tavimor {

using namespace squish;

namespace {

constexpr std::uint32_t kSquishAttributeRead = kAttributeReceived;

/// text cut to width bytes and padded with byte 0 to width.
void putField(std::string& bytes, std::size_t at, std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct IndexEntry {
  std::uint32_t offset = 0, umsgid = 0, hash = 0;
};

/// The whole entries; a cut entry at the end is left out.
std::vector<IndexEntry> readIndex(std::string_view index) {
  std::vector<IndexEntry> entries(index.size() / kIndexEntrySize);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string_view e = index.substr(i * kIndexEntrySize, kIndexEntrySize);
    entries[i] = {get32(e, kIndexOffsetAt), get32(e, kIndexUmsgidAt), get32(e, kIndexHashAt)};
  }
  return entries;
}

/// The frame at offset of the data file.
Frame frameAt(std::string_view data, std::uint32_t offset) {
  return readFrame(data.substr(std::min<std::size_t>(offset, data.size()), kFrameHeaderSize),
                   offset, data.size());
}

/// The frames of the entries, each whole inside the data file and apart from the others.
std::vector<Frame> readFrames(std::string_view data, const std::vector<IndexEntry>& entries) {
  std::vector<Frame> frames;
  frames.reserve(entries.size());
  for (const IndexEntry& e : entries) frames.push_back(frameAt(data, e.offset));
  std::vector<FileSpan> spans;
  for (const Frame& f : frames) spans.push_back({f.offset, f.end()});
  checkApart(std::move(spans), "Two index entries point at overlapping frames.");
  return frames;
}

struct ReadBase {
  BaseHeader header;
  std::vector<IndexEntry> entries;
  std::vector<Frame> frames;  // one per entry
};

// Readers of a base go by the index or along the frame chain: the chain from
// the first frame must link the indexed frames, in their order, and end
// there. A base that reads otherwise one way than the other (an append
// stopped between its writes by an earlier program) is written no further.
void checkChain(std::string_view data, const std::vector<IndexEntry>& entries) {
  std::uint32_t at = entries.empty() ? 0 : get32(data, kBeginFrameAt);
  for (const IndexEntry& e : entries) {
    if (at != e.offset)
      throw DamagedBase("The frame chain and the index name other messages (mend the base).");
    at = get32(data, e.offset + kNextFrameAt);
  }
  if (at != 0)
    throw DamagedBase("The frame chain goes on past the last indexed message (mend the base).");
}

ReadBase readBase(const SquishFiles& files) {
  ReadBase b{readBaseHeader(files.data, files.data.size()), readIndex(files.index), {}};
  if (b.header.numMsg > b.entries.size())
    throw DamagedBase("The data file's header counts more messages than the index holds.");
  b.frames = readFrames(files.data, b.entries);
  checkChain(files.data, b.entries);
  return b;
}

/// "DD Mon YY  HH:MM:SS" from a DOS date and time stamp (date word, then time word).
std::string formatStamp(std::uint32_t date, std::uint32_t time) {
  std::optional<MessageDate> d = stampDate(date, time);
  return d ? formatMessageDate(*d) : "";
}

/// The DOS stamp of a message's DateTime field (date word in the low half); 0 when unreadable.
std::uint32_t stampOf(std::string_view dateTime) {
  std::optional<MessageDate> d = parseMessageDate(dateTime);
  if (!d || d->year < 1980 || d->year > 2107) return 0;
  std::uint32_t date = static_cast<std::uint32_t>(d->day | d->month << 5 | (d->year - 1980) << 9);
  std::uint32_t time = static_cast<std::uint32_t>(d->second / 2 | d->minute << 5 | d->hour << 11);
  return date | time << 16;
}

/// The control information as kludge lines: each piece after byte 1, up to byte 0, ended by CR.
std::string kludgeLinesOf(std::string_view control) {
  control = control.substr(0, control.find('\0'));
  std::string lines;
  while (!control.empty()) {
    std::size_t start = control.find('\x01');
    if (start == std::string_view::npos) break;
    control.remove_prefix(start + 1);
    std::string_view piece = control.substr(0, control.find('\x01'));
    if (!piece.empty()) lines += "\x01" + std::string(piece) + "\r";
    control.remove_prefix(piece.size());
  }
  return lines;
}

/// The bytes of the *.MSG file this message would be: the names, subject
/// and date, the net and node words, the attribute, then the kludge lines
/// and the text (at most as much as the *.MSG reader reads) and byte 0.
std::string storedMessageImage(std::string_view xmsg, std::string_view control,
                               std::string_view text) {
  std::string image(kMessageHeaderSize, '\0');
  std::copy_n(xmsg.begin() + kFromAt, kNameSize + kNameSize + kSubjectSize, image.begin());
  std::string date(xmsg.substr(kFtscDateAt, kFtscDateSize));
  if (date[0] == '\0')
    date = formatStamp(get16(xmsg, kDateWrittenAt), get16(xmsg, kDateWrittenAt + 2));
  putField(image, 144, date, kFtscDateSize);
  put16(image, 166, get16(xmsg, kDestAt + 4));  // destNode
  put16(image, 168, get16(xmsg, kOrigAt + 4));  // origNode
  put16(image, 172, get16(xmsg, kOrigAt + 2));  // origNet
  put16(image, 174, get16(xmsg, kDestAt + 2));  // destNet
  put16(image, 186, get16(xmsg, kAttrAt));
  image += kludgeLinesOf(control);
  image += text.substr(0, kMaxMessageTextBytes + 1);
  image += '\0';
  return image;
}

/// address with the zone and the point of the XMSG's address where the kludges gave none.
void completeAddress(NetAddress& address, std::string_view netaddr, bool pointKludge) {
  if (address.zone == 0) address.zone = static_cast<int>(get16(netaddr, 0));
  if (address.point == 0 && !pointKludge) address.point = static_cast<int>(get16(netaddr, 6));
}

std::optional<StoredMessage> readMessage(std::string_view data, const Frame& f) {
  std::size_t at = f.offset + kFrameHeaderSize;
  std::string_view xmsg = data.substr(at, kXmsgSize);
  std::string_view control = data.substr(at + kXmsgSize, f.clen);
  std::string_view text = data.substr(at + kXmsgSize + f.clen, f.msgLength - kXmsgSize - f.clen);
  std::string image = storedMessageImage(xmsg, control, text);
  std::optional<StoredMessage> m = parseStoredMessage(image);
  if (!m) return std::nullopt;
  completeAddress(m->from, xmsg.substr(kOrigAt, 8), !m->kludges.fmpt.empty());
  completeAddress(m->to, xmsg.substr(kDestAt, 8), !m->kludges.topt.empty());
  return m;
}

std::string netaddrBytes(const NetAddress& a) {
  std::string bytes(8, '\0');
  put16(bytes, 0, static_cast<std::uint32_t>(a.zone));
  put16(bytes, 2, static_cast<std::uint32_t>(a.net));
  put16(bytes, 4, static_cast<std::uint32_t>(a.node));
  put16(bytes, 6, static_cast<std::uint32_t>(a.point));
  return bytes;
}

std::string xmsgOf(const StoredMessage& m, std::uint32_t umsgid) {
  std::string x(kXmsgSize, '\0');
  put32(x, kAttrAt, m.attribute | kSquishAttributeUid);
  putField(x, kFromAt, m.fromUserName, kNameSize);
  putField(x, kToAt, m.toUserName, kNameSize);
  putField(x, kSubjectAt, m.subject, kSubjectSize);
  putField(x, kOrigAt, netaddrBytes(m.from), 8);
  putField(x, kDestAt, netaddrBytes(m.to), 8);
  std::uint32_t stamp = stampOf(m.dateTime);
  put32(x, kDateWrittenAt, stamp);
  put32(x, kDateArrivedAt, stamp);
  put32(x, kUmsgidAt, umsgid);
  putField(x, kFtscDateAt, m.dateTime, kFtscDateSize);
  return x;
}

/// Control information as husky writes it for a local message: each kludge
/// after byte 1, no byte 0 at the end.
std::string controlOf(const StoredMessage& m) {
  std::string control;
  for (const std::string& line : m.kludgeLines) control += "\x01" + line;
  return control;
}

std::string textOf(const StoredMessage& m) {
  std::string text;
  for (const std::string& line : m.bodyLines) text += line + "\r";
  return text;
}

std::uint32_t checkedSize(std::size_t size) {
  if (size > 0xFFFFFFFFu) throw DamagedBase("The base would grow past 4 GiB.");
  return static_cast<std::uint32_t>(size);
}

std::string frameOf(const StoredMessage& m, std::uint32_t previous, std::uint32_t umsgid) {
  std::string control = controlOf(m);
  std::string body = xmsgOf(m, umsgid) + control + textOf(m);
  std::uint32_t length = checkedSize(body.size());
  std::string h(kFrameHeaderSize, '\0');
  put32(h, kIdAt, kFrameId);
  put32(h, kPrevFrameAt, previous);
  put32(h, kFrameLengthAt, length);
  put32(h, kMsgLengthAt, length);
  put32(h, kClenAt, checkedSize(control.size()));
  return h + body;
}

/// Where the new frame goes: past the header's end and past every frame the
/// index refers to (an append stopped before its header write left one there).
std::size_t appendOffset(const ReadBase& b) {
  std::size_t end = std::max<std::size_t>(b.header.endFrame, kBaseHeaderSize);
  for (const Frame& f : b.frames) end = std::max(end, f.end());
  return end;
}

/// The next message id: above the header's and above every id in the index.
std::uint32_t nextUmsgid(const ReadBase& b) {
  std::uint64_t next = std::max<std::uint32_t>(b.header.uid, 1);
  for (const IndexEntry& e : b.entries) next = std::max<std::uint64_t>(next, e.umsgid + 1ull);
  if (next >= 0xFFFFFFFFu) throw DamagedBase("The base has no message id left.");
  return static_cast<std::uint32_t>(next);
}

std::string indexEntryOf(std::uint32_t offset, std::uint32_t umsgid, std::uint32_t hash) {
  return le32(offset) + le32(umsgid) + le32(hash);
}

}  // namespace

std::uint32_t squishHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
    hash = (hash << 4) + byte;
    // The kit's hash keeps the top bits it folds in (an OR where the
    // hash it derives from has an exclusive or).
    if (std::uint32_t top = hash & 0xF0000000u; top != 0) hash |= top >> 24 | top;
  }
  return hash & 0x7FFFFFFFu;
}

std::vector<BaseMessage> readSquishBase(const SquishFiles& files) {
  ReadBase b = readBase(files);
  std::vector<BaseMessage> messages;
  messages.reserve(b.frames.size());
  for (std::size_t i = 0; i < b.frames.size(); ++i)
    if (std::optional<StoredMessage> m = readMessage(files.data, b.frames[i]))
      messages.push_back({static_cast<long>(i + 1), std::move(*m)});
  return messages;
}

SquishFiles newSquishBase(const std::string& baseName) {
  std::string header(kBaseHeaderSize, '\0');
  put16(header, kLenAt, kBaseHeaderSize);
  put32(header, kUidAt, 1);
  putField(header, kBaseNameAt, baseName, kBaseNameSize - 1);
  put32(header, kEndFrameAt, kBaseHeaderSize);
  put16(header, kSzSqhdrAt, kFrameHeaderSize);
  return {header, ""};
}

BaseChange appendToSquish(const SquishFiles& files, const std::string& base,
                          const StoredMessage& message) {
  ReadBase b = readBase(files);
  const std::string dataFile = base + kSquishExtensions.data,
                    indexFile = base + kSquishExtensions.index;
  std::uint32_t offset = checkedSize(appendOffset(b));
  std::uint32_t previous = b.frames.empty() ? 0 : b.frames.back().offset;
  std::uint32_t umsgid = nextUmsgid(b);
  std::string frame = frameOf(message, previous, umsgid);
  std::uint32_t end = checkedSize(std::size_t{offset} + frame.size());
  std::uint32_t hash = squishHash(message.toUserName);
  if (message.attribute & kSquishAttributeRead) hash |= kSquishHashReceived;
  std::uint32_t count = checkedSize(b.entries.size() + 1);

  BaseChange change;
  change.number = count;
  change.hidden.push_back({dataFile, offset, frame});
  change.reveal.push_back(
      {indexFile, b.entries.size() * kIndexEntrySize, indexEntryOf(offset, umsgid, hash)});
  if (previous != 0) change.reveal.push_back({dataFile, previous + kNextFrameAt, le32(offset)});
  std::string header = files.data.substr(0, kBaseHeaderSize);
  put32(header, kNumMsgAt, count);
  put32(header, kHighMsgAt, count);
  put32(header, kUidAt, umsgid + 1);
  if (previous == 0) put32(header, kBeginFrameAt, offset);
  put32(header, kLastFrameAt, offset);
  put32(header, kEndFrameAt, end);
  change.reveal.push_back({dataFile, 0, header});
  return change;
}

BaseChange markSquishReceived(const SquishFiles& files, const std::string& base, long number) {
  ReadBase b = readBase(files);
  if (number < 1 || static_cast<std::size_t>(number) > b.entries.size())
    throw std::out_of_range("message " + std::to_string(number) + " is not in the base");
  std::size_t i = static_cast<std::size_t>(number - 1);
  BaseChange change;
  std::size_t attrAt = b.frames[i].offset + kFrameHeaderSize + kAttrAt;
  std::uint32_t attr = get32(files.data, attrAt);
  if (!(attr & kSquishAttributeRead))
    change.reveal.push_back(
        {base + kSquishExtensions.data, attrAt, le32(attr | kSquishAttributeRead)});
  std::uint32_t hash = b.entries[i].hash;
  if (!(hash & kSquishHashReceived))
    change.reveal.push_back({base + kSquishExtensions.index, i * kIndexEntrySize + kIndexHashAt,
                             le32(hash | kSquishHashReceived)});
  return change;
}

}  // namespace tavimor
