// Temporary files beside the file they are to become or replace: written and
// synced whole before they take a name that other programs read.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tavimor {

/// Removes name and drops any failure: used while an earlier failure is on its way out.
void removeQuietly(FileSystem& fs, const std::string& name);

/// Writes content, synced and closed, to the first of stem + "00".."99" +
/// extension that does not exist yet, with the permissions of permsFrom (""
/// for the default), and returns that name; a failure removes it and throws.
std::string writeTemporaryFile(FileSystem& fs, const std::string& stem,
                               const std::string& extension, const std::string& content,
                               const std::string& permsFrom = "");

}  // namespace tavimor
