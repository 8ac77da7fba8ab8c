// The two existence probes and the quiet removal: they never fail and never
// report anything.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tavimor {

/// True when name is not empty and names a file that can be opened for reading.
bool fileExists(FileSystem& fs, const std::string& name);
/// True when a directory search for the first 67 characters of path finds a
/// file or directory (wildcards allowed); false for an empty path.
bool dirExists(FileSystem& fs, const std::string& path);
/// Removes the file name; false when that cannot be done.
bool removeQuietly(FileSystem& fs, const std::string& name);

}  // namespace tavimor
