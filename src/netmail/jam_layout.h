// The layout of a JAM base's files, shared by its reader and its writer: the
// sizes and offsets of the base header, the message headers and the index, the
// subfield kinds, the attribute bits, and the message headers read from the
// files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "netmail/jam_base.h"
#include "platform/fido_address.h"

namespace tavimor::jam {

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

/// The *.MSG attribute bits a JAM attribute stands for, and back.
std::uint16_t msgAttribute(std::uint32_t jam);
std::uint32_t jamAttribute(std::uint16_t msg);

/// Text up to its first byte 0.
std::string_view uptoZero(std::string_view s);
/// "zone:net/node", ".point" added when it is not 0.
std::string addressText(const NetAddress& a);
/// line and a CR after it, appended to text.
void addLine(std::string& text, std::string_view line);

/// Throws DamagedBase unless header (the header file's first bytes) begins
/// with a whole base header and the JAM signature.
void checkBaseHeader(std::string_view header);
/// The fixed part of the message header that an index entry puts at offset
/// of a header file of fileSize bytes, from the bytes there (what there is of
/// its kFixedHeaderSize): its subfields and number not read. Throws
/// DamagedBase when it is no message header lying inside the file.
MessageHeader readFixedHeader(std::string_view fixed, std::uint32_t offset, std::uint64_t fileSize);

/// The messages that are not deleted, in index order; only whole index entries
/// count. Throws DamagedBase when the files cannot be what they claim.
std::vector<MessageHeader> readHeaders(const JamFiles& files);

}  // namespace tavimor::jam
