// The base header, the frames and the dates of a Squish base, checked as read.
#include "netmail/squish_layout.h"

#include <string>

#include "netmail/binary_fields.h"
#include "netmail/message_base.h"

namespace tavimor::squish {

BaseHeader readBaseHeader(std::string_view header, std::uint64_t fileSize) {
  if (header.size() < kBaseHeaderSize)
    throw DamagedBase("The data file is shorter than its 256-byte header.");
  if (get16(header, kLenAt) != kBaseHeaderSize)
    throw DamagedBase("The data file's header gives a header length other than 256.");
  if (get16(header, kSzSqhdrAt) != kFrameHeaderSize)
    throw DamagedBase("The data file's header gives a frame header length other than 28.");
  BaseHeader h{get32(header, kNumMsgAt), get32(header, kUidAt), get32(header, kEndFrameAt)};
  // The end against the file's size only: the fields of a header write cut
  // short mix old and new values, each at most the new one. The first and
  // last frame are not read: the index says which frames hold messages.
  if (h.endFrame > fileSize)
    throw DamagedBase("The data file's header puts its end beyond the file.");
  return h;
}

Frame readFrame(std::string_view h, std::uint32_t offset, std::uint64_t fileSize) {
  if (offset < kBaseHeaderSize || offset > fileSize || fileSize - offset < kFrameHeaderSize ||
      h.size() < kFrameHeaderSize)
    throw DamagedBase("An index entry points outside the data file.");
  if (get32(h, kIdAt) != kFrameId)
    throw DamagedBase("An index entry points at something that is not a message frame.");
  if (get16(h, kFrameTypeAt) != kNormalFrame)
    throw DamagedBase("An index entry points at a frame that holds no message.");
  Frame f{offset, get32(h, kFrameLengthAt), get32(h, kMsgLengthAt), get32(h, kClenAt)};
  if (f.frameLength > fileSize - offset - kFrameHeaderSize)
    throw DamagedBase("A message frame runs past the end of the data file.");
  if (f.msgLength > f.frameLength || f.msgLength < kXmsgSize || f.clen > f.msgLength - kXmsgSize)
    throw DamagedBase("A message frame's lengths do not fit together.");
  return f;
}

std::optional<MessageDate> stampDate(std::uint32_t date, std::uint32_t time) {
  auto part = [](std::uint32_t word, int shift, std::uint32_t mask) {
    return static_cast<int>((word >> shift) & mask);
  };
  int month = part(date, 5, 0x0F);
  if (month < 1 || month > 12) return std::nullopt;
  return MessageDate{1980 + part(date, 9, 0x7F), month,
                     part(date, 0, 0x1F),        part(time, 11, 0x1F),
                     part(time, 5, 0x3F),        part(time, 0, 0x1F) * 2};
}

std::optional<MessageDate> writtenDate(std::string_view xmsg) {
  std::string_view field = xmsg.substr(kFtscDateAt, kFtscDateSize);
  if (std::optional<MessageDate> d = parseMessageDate(field.substr(0, field.find('\0')))) return d;
  return stampDate(get16(xmsg, kDateWrittenAt), get16(xmsg, kDateWrittenAt + 2));
}

}  // namespace tavimor::squish
