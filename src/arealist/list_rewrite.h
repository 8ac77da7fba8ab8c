// Writes the uplink area list of the current AKA and mode anew from the marks.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "arealist/session.h"
#include "platform/commit.h"

namespace tavimor {

/// The backup name of a list: a name with a '.' anywhere loses its last three
/// characters for "old", any other gets ".old" appended; never cut.
std::string backupName(const std::string& listName);
/// The backup name of a list among the lists settings name: backupName,
/// unless another of them (not the same name, letter case aside) would have
/// the same backup name; then the list's whole name followed by ".old".
std::string backupName(const std::string& listName, const Settings& settings);

/// The list's new content from the area entries (slot firstAreaSlot on), one
/// CR LF line each: marker, name, blank, description; after head, the line
/// that names the list's code page where it has one (pageLineOf).
std::string formatUplinkList(const EntryTable& table, int firstAreaSlot,
                             std::string_view head = {});
/// The same of areas, one line each.
std::string formatUplinkList(std::span<const Entry> areas, std::string_view head = {});

/// The change that puts content in place of the list, keeping the list as it
/// stands (oldContent; nullptr: as read when the backup is made) under backup
/// before its first replacement. Throws RuntimeError when the backup name
/// would be the list's own.
FileChange uplinkListChange(const std::string& list, const std::string& backup,
                            std::shared_ptr<const std::string> content,
                            std::shared_ptr<const std::string> oldContent);

/// The change that makes list, which is not there yet, with content.
FileChange newListChange(const std::string& list, std::shared_ptr<const std::string> content);

/// Where a change of list leaves its pending files.
PendingPlace uplinkListPlace(const std::string& list);

}  // namespace tavimor
