// Temporary files that a killed run left behind: the names the program gives
// its own pending files and working copies, in the folders it writes them to.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// True when name (no folder) is stem, two digits and extension, letter case aside.
bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension);

/// True when name (no folder) is a working copy name of the tosser file
/// target: workingCopyName(target), or its stem with "$$$" or "$$" and digits.
bool isWorkingCopyName(const std::string& name, const std::string& target);

/// Removes the program's temporary files that a killed run left: TAVLST??.$$$
/// beside every uplink list, TAVMSG??.TMP and TAVRCV??.$$$ in NETMAIL,
/// TAVREQ??.$$$ beside tavimor.cfg, and the working copies of tosserFiles
/// (the tosser configuration, the files it pulls in and its counter file),
/// none of those files themselves. Only regular files go; one that cannot be
/// removed stays. Returns the names removed.
std::vector<std::string> removeLeftovers(FileSystem& fs, const Settings& settings,
                                         const std::vector<std::string>& tosserFiles);
/// removeLeftovers in two parts: first the pending files (lists, netmail,
/// request record), which need no tosser file, then the working copies.
std::vector<std::string> removePendingLeftovers(FileSystem& fs, const Settings& settings);
std::vector<std::string> removeWorkingCopies(FileSystem& fs,
                                             const std::vector<std::string>& tosserFiles);

}  // namespace tavimor
