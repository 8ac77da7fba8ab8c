// Writes the uplink area list of the current AKA and mode anew from the marks.
#pragma once

#include <string>

#include "arealist/session.h"

namespace tavimor {

/// The backup name of a list: a name with a '.' anywhere loses its last three
/// characters for "old", any other gets ".old" appended; never cut.
std::string backupName(const std::string& listName);

/// The list's new content from the area entries (slot firstAreaSlot on), one
/// CR LF line each: marker, name, blank, description.
std::string formatUplinkList(const EntryTable& table, int firstAreaSlot);

/// Rewrites the list (ordered and subscribed areas with '*'), keeping the
/// list as it was before its first rewrite under the backup name. Returns the
/// list's name.
std::string rewriteUplinkList(const Session& session);

}  // namespace tavimor
