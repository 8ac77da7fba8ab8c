// Reads tavimor.cfg into the settings and checks them.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// What every configuration message ends with.
inline const std::string kReconfigure = "! Please reconfigure...";

/// The configuration file read when the command line names none.
inline const std::string kConfigFileName = "./tavimor.cfg";

/// Reads the configuration file fileName into settings, post-processes and
/// checks them. Returns the message of every failed check, in order (empty
/// when the configuration is usable). Throws RuntimeError when the file
/// cannot be read.
std::vector<std::string> readConfiguration(FileSystem& fs, Settings& settings,
                                           const std::string& fileName = kConfigFileName);

}  // namespace tavimor
