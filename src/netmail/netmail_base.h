// A netmail area kept as a JAM or Squish base, as the request and the replies
// use it: its files read, its messages, a message appended, a message marked
// received, the lock the tossers take on it, and a new empty base.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "netmail/base_format.h"
#include "netmail/message_base.h"
#include "platform/clock.h"
#include "platform/commit.h"
#include "platform/file_system.h"

namespace tavimor {

/// A base's files as they stood when read (a missing file reads as empty).
struct BaseFiles {
  NetmailArea area;
  BaseContent content;  // of the area's kind
};

/// Reads the files of the base area names, the index first: what an index
/// entry read refers to was written before it. A base not made yet reads as
/// an empty one.
BaseFiles readBaseFiles(FileSystem& fs, const NetmailArea& area);
/// The messages of the base. Throws RuntimeError naming the base when it is damaged.
std::vector<BaseMessage> baseMessages(const BaseFiles& files);
/// The change that appends message to the base. Throws RuntimeError naming
/// the base when it is damaged.
FileChange appendToBase(const BaseFiles& files, const StoredMessage& message);
/// The change that marks message number received; nothing to write when it
/// is marked already. Throws RuntimeError naming the base when it is damaged.
FileChange markReceivedInBase(const BaseFiles& files, long number);

/// How a message of a base is named in notices and the request record: the
/// base's path, '#', the number.
std::string baseMessageName(const NetmailArea& area, long number);
/// The file whose first byte the tossers lock while they change the base.
std::string baseLockFile(const NetmailArea& area);
/// Where makeBaseWhereMissing leaves pending files.
PendingPlace basePlace(const NetmailArea& area);
/// Makes the files of an empty base where none is, as a tosser makes them (a
/// JAM base with its empty lastread file .jlr): each new file whole under its
/// name or not at all, the one that is locked (and tells the base is there)
/// last. An existing file is left as it is; a missing one of an existing base
/// is made.
void makeBaseWhereMissing(FileSystem& fs, Clock& clock, const NetmailArea& area);

}  // namespace tavimor
