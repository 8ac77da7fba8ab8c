// Writes the uplink area list of the current AKA and mode anew from the marks.
#pragma once

#include <functional>
#include <string>

#include "arealist/session.h"
#include "platform/pending_file.h"

namespace tavimor {

/// The backup name of a list: a name with a '.' anywhere loses its last three
/// characters for "old", any other gets ".old" appended; never cut.
std::string backupName(const std::string& listName);

/// The list's new content from the area entries (slot firstAreaSlot on), one
/// CR LF line each: marker, name, blank, description.
std::string formatUplinkList(const EntryTable& table, int firstAreaSlot);

/// Puts content in place of the list, keeping the list as it was before its
/// first replacement under the backup name; the list is whole under its name
/// at every step. onDisk, when given, is the list's content as it stands on
/// disk (checked already), so the backup need not read it again.
void replaceUplinkList(FileSystem& fs, const std::string& list, const std::string& content,
                       const std::string* onDisk = nullptr);
/// The list's new content written and synced beside it under a fresh name,
/// with the list's permissions, not yet in its place.
PendingFile writeBesideList(FileSystem& fs, const std::string& list, const std::string& content);
/// replaceUplinkList with the new content written by written (writeBesideList),
/// which is called once the backup is kept.
void replaceUplinkList(FileSystem& fs, const std::string& list,
                       const std::function<PendingFile()>& written, const std::string* onDisk);

/// Rewrites the list (ordered and subscribed areas with '*'), keeping the
/// list as it was before its first rewrite under the backup name. Returns the
/// list's name.
std::string rewriteUplinkList(const Session& session);

}  // namespace tavimor
