// A netmail area kept as a Squish message base (the Squish developers' kit
// description): its messages read from the bytes of <base>.sqd and <base>.sqi,
// and the writes that append a message or mark one received. No file is read
// or written here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "netmail/message_base.h"
#include "netmail/stored_message.h"

namespace tavimor {

/// The contents of a base's files.
struct SquishFiles {
  std::string data;   // <base>.sqd: the 256-byte base header and the message frames
  std::string index;  // <base>.sqi: 12 bytes a message (frame offset, message id, hash)
};

/// The Squish attribute bits beyond the *.MSG ones.
constexpr std::uint32_t kSquishAttributeScanned = 0x00010000;
constexpr std::uint32_t kSquishAttributeUid = 0x00020000;  // the message id is valid
/// The top bit of an index entry's hash: the message was read by its addressee.
constexpr std::uint32_t kSquishHashReceived = 0x80000000;

/// The hash of a name that the index keeps for the addressee: the name's
/// bytes with A-Z lower-cased (other bytes as they are), top bit clear.
std::uint32_t squishHash(std::string_view name);

/// Every message the index refers to, in index order; number is the entry's
/// position (1-based). The index is the truth: the header's message count may
/// be lower (an append stopped before its header write) but never higher.
/// Bytes past the last whole index entry are left out: an append stopped
/// while writing its entry leaves the base readable as before. Control
/// information becomes kludge lines ahead of the text, so that the fields,
/// kludges and lines are derived as for a *.MSG file; the XMSG's zone and
/// point complete the addresses where the kludges say nothing of them. A
/// message whose names, subject or date hold control characters is left out,
/// as the *.MSG reader leaves out such a file. Throws DamagedBase for a base
/// whose files cannot be what they claim.
std::vector<BaseMessage> readSquishBase(const SquishFiles& files);

/// The files of a new empty base; baseName goes into the header's name field
/// (at most 79 bytes).
SquishFiles newSquishBase(const std::string& baseName);

/// Appends message to the base at path base (no extension; the writes name
/// base + ".sqd" and base + ".sqi"). Hidden: the new frame (frame header,
/// XMSG, control information made of the kludge lines, text made of the body
/// lines each ended by CR) past the header's end and past every frame the
/// index refers to, linked back to the last message of the index. Reveal, in
/// this order, the base reading whole after each write and after any part of
/// it: the index entry (the new message appears whole; the reader leaves a
/// cut entry out and lets the header count fewer); the previous last frame's
/// link to it; the base header (count, highest number, next message id,
/// first, last and end frame; every part of it at most its new value). The
/// count and the message id follow the index, so an append after one that
/// stopped before its header write leaves a right header. The message's
/// number is its position in the index. Throws DamagedBase.
BaseChange appendToSquish(const SquishFiles& files, const std::string& base,
                          const StoredMessage& message);

/// Marks message number (its position in the index) received, as husky's
/// base library does: the XMSG attribute bit 0x0004 in its frame, then the
/// top bit of its index entry's hash; reveal writes only, none for a mark
/// already there. Throws DamagedBase, or std::out_of_range for a number that
/// is not in the base.
BaseChange markSquishReceived(const SquishFiles& files, const std::string& base, long number);

}  // namespace tavimor
