// The layout of a Squish base's files, shared by its reader, its writer and
// its figure: the 256-byte base header (_sqbase), frames of a 28-byte frame
// header (SQHDR), the 238-byte message header (XMSG), control information and
// text, and the 12-byte index entries (SQIDX). Every number is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "netmail/message_date.h"

namespace tavimor::squish {

constexpr std::size_t kBaseHeaderSize = 256;
constexpr std::size_t kFrameHeaderSize = 28;
constexpr std::size_t kXmsgSize = 238;
constexpr std::size_t kIndexEntrySize = 12;
constexpr std::uint32_t kFrameId = 0xAFAE4453;
constexpr std::uint16_t kNormalFrame = 0;

// _sqbase
constexpr std::size_t kLenAt = 0, kNumMsgAt = 4, kHighMsgAt = 8, kUidAt = 20, kBaseNameAt = 24;
constexpr std::size_t kBaseNameSize = 80;
constexpr std::size_t kBeginFrameAt = 104, kLastFrameAt = 108, kEndFrameAt = 120;
constexpr std::size_t kSzSqhdrAt = 130;
// SQHDR
constexpr std::size_t kIdAt = 0, kNextFrameAt = 4, kPrevFrameAt = 8, kFrameLengthAt = 12;
constexpr std::size_t kMsgLengthAt = 16, kClenAt = 20, kFrameTypeAt = 24;
// XMSG
constexpr std::size_t kAttrAt = 0, kFromAt = 4, kToAt = 40, kSubjectAt = 76, kOrigAt = 148;
constexpr std::size_t kDestAt = 156, kDateWrittenAt = 164, kDateArrivedAt = 168;
constexpr std::size_t kUmsgidAt = 214, kFtscDateAt = 218;
constexpr std::size_t kNameSize = 36, kSubjectSize = 72, kFtscDateSize = 20;
// SQIDX
constexpr std::size_t kIndexOffsetAt = 0, kIndexUmsgidAt = 4, kIndexHashAt = 8;

/// The base header's fields that tell where its messages are.
struct BaseHeader {
  std::uint32_t numMsg = 0, uid = 0, endFrame = 0;
};

/// A message frame: where it begins, its length and the lengths of its parts.
struct Frame {
  std::uint32_t offset = 0, frameLength = 0, msgLength = 0, clen = 0;
  std::size_t end() const { return std::size_t{offset} + kFrameHeaderSize + frameLength; }
};

/// The base header of a data file of fileSize bytes from its first bytes
/// (header; what there is of its kBaseHeaderSize). Throws DamagedBase.
BaseHeader readBaseHeader(std::string_view header, std::uint64_t fileSize);
/// The frame that an index entry puts at offset of a data file of fileSize
/// bytes, from the frame header's bytes there (what there is of its
/// kFrameHeaderSize). Throws DamagedBase when it is no message frame lying
/// whole inside the file.
Frame readFrame(std::string_view frameHeader, std::uint32_t offset, std::uint64_t fileSize);

/// The date of a DOS date and time stamp (date word, then time word);
/// nothing for a month out of range.
std::optional<MessageDate> stampDate(std::uint32_t date, std::uint32_t time);
/// When the message of xmsg (its kXmsgSize bytes) was written: its FTS-0001
/// date field where that is a date, else its DateWritten stamp.
std::optional<MessageDate> writtenDate(std::string_view xmsg);

}  // namespace tavimor::squish
