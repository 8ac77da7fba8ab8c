// The figure of a message base read from its headers and indexes alone (never
// a message's text): how many messages it holds and when the newest was
// written, or why it gives none. Bases are read under no lock and never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config/settings.h"
#include "netmail/message_date.h"
#include "platform/part_reader.h"

namespace tavimor {

/// Why a base gives no figure.
enum class FigureProblem {
  NoBase,        // its files, or its folder, are not there
  NotAFile,      // something else (a FIFO, a device, a folder) stands where a file belongs
  Unreadable,    // a file cannot be read: permissions, a lock, an I/O error
  Damaged,       // the files cannot be what they claim
  TooManyFiles,  // a folder holds more entries than are looked at
  NotAMessage,   // the newest file of a *.MSG folder is no message
};

struct BaseFigure {
  long messages = 0;
  std::optional<MessageDate> newest;     // when the newest message was written; none: not told
  std::optional<FigureProblem> problem;  // set: no figure, messages and newest say nothing
  std::string detail;                    // what is wrong, in English; for NotAMessage the file
};

/// The entries of a folder that are looked at, at most.
inline constexpr std::size_t kMaxFolderEntries = 100'000;
/// The largest index that is read (8 million JAM messages).
inline constexpr std::uint64_t kMaxIndexBytes = 64ull << 20;
/// How many messages from the end of a JAM base are looked at for one that
/// is not deleted.
inline constexpr std::size_t kNewestLookBack = 16;

/// The figure of the base of kind at path (a JAM or Squish base's path
/// without its extensions, or a *.MSG folder). JAM: the index entries that
/// refer to a message header, less the deleted ones among the last looked
/// at; the newest is the last one not deleted, its DateWritten. Squish: the
/// index entries, each inside the data file, the header counting no more;
/// the newest is the last entry's, its date field or else its stamp. *.MSG:
/// the files named by a number but a high-water mark in 1.msg, the newest
/// the highest-numbered one's date field. Each index is read whole, each message header on its own.
BaseFigure readBaseFigure(PartReader& parts, NetmailKind kind, const std::string& path);
/// The figure of a file area's folder: its regular files, the newest the
/// one changed last (its modification date).
BaseFigure readFolderFigure(PartReader& parts, const std::string& folder);

}  // namespace tavimor
