// A netmail area kept as a JAM message base (revision 1, 1993): its messages read from the
// bytes of its three files, and the writes that append a message or mark one received.
// Nothing here touches a file: the caller reads the files and commits the writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netmail/message_base.h"
#include "netmail/stored_message.h"

namespace tavimor {

/// The contents of a base's files <base>.jhr (headers), .jdt (texts) and .jdx (index).
struct JamFiles {
  std::string header, text, index;
};

/// Every message the index refers to, in index order; numbered BaseMsgNum + index position.
/// Index entries of offset 0xFFFFFFFF and messages with the Deleted bit are passed over. A
/// trailing index entry of fewer than 8 bytes is ignored: it is what an append stopped while
/// writing the entry leaves, and the base reads as before it. The base header's count of
/// active messages is not trusted (tossers leave it stale). Each message is read as a *.MSG
/// file holding it would be: kludgeLines INTL, FMPT, TOPT (from the addresses), then the
/// kludges of the subfields (MSGID, REPLY, PID, the free-form ones, FLAGS, TZUTC), then after
/// the body the Via and PATH lines; SEEN-BY lines end the body; the attribute in *.MSG bits;
/// dateTime "DD Mon YY  HH:MM:SS" of DateWritten. Throws DamagedBase when the files cannot be
/// what they claim (signature, sizes, offsets and lengths pointing outside the files).
std::vector<BaseMessage> readJamBase(const JamFiles& files);

/// The files of a new empty base: a 1024-byte base header made at created (seconds since
/// 1970, local time), no text, no index entry.
JamFiles newJamBase(std::uint32_t created);

/// The writes that append message to the base whose path without extension is base.
/// hidden: the text (body lines, CR ended) at the end of .jdt and the message header with its
/// subfields (names, subject, addresses, kludges; INTL, FMPT and TOPT left out as the
/// addresses hold them) at the end of .jhr. reveal: first the index entry (CRC-32 of the
/// lower-cased addressee's name, header offset) written over any trailing partial entry,
/// then the base header's ModCounter and ActiveMsgs. DateWritten and DateProcessed are the
/// message's dateTime read as seconds since 1970 (0 when it is no date). number: the
/// message's number. Throws DamagedBase when the files are damaged (as readJamBase) or the
/// base has no room left below 4 GB.
BaseChange appendToJam(const JamFiles& files, const std::string& base,
                       const StoredMessage& message);

/// The writes that mark message number received (read by its addressee) as husky does: the
/// header's attribute bit 0x00000008 (DateReceived stays 0), then the base header's
/// ModCounter up; no writes when the mark is there already. Throws DamagedBase when the files
/// are damaged, std::out_of_range when no message of that number is in the base.
BaseChange markJamReceived(const JamFiles& files, const std::string& base, long number);

/// JAM's CRC-32 of text with its ASCII letters lower-cased (no final inversion).
std::uint32_t jamCrc32(std::string_view text);

}  // namespace tavimor
