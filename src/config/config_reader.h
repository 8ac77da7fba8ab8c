// Reads tavimor.cfg into the settings and checks them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// What every configuration message ends with.
inline const std::string kReconfigure = "! Please reconfigure...";

/// The configuration file read when the command line names none.
inline const std::string kConfigFileName = "./tavimor.cfg";

/// Gives settings what the tosser's own configuration says where tavimor.cfg
/// leaves it out (the AKAs among it, their origins with them); returns the
/// message of everything it cannot take (empty when it took all).
using TosserSettings = std::function<std::vector<std::string>(Settings& settings)>;

/// Reads the configuration file fileName into settings, post-processes and
/// checks them. Returns the message of every failed check, in order (empty
/// when the configuration is usable). A file that names FIDOCONFIG or
/// CRASHMAILPREFS and neither ANZAKA nor a per-AKA line takes its AKAs from
/// tosser (when given) before the checks. Throws RuntimeError when the file
/// cannot be read.
std::vector<std::string> readConfiguration(FileSystem& fs, Settings& settings,
                                           const std::string& fileName = kConfigFileName,
                                           const TosserSettings& tosser = {});

/// The settings of a node without tavimor.cfg: file is its husky fidoconfig
/// (husky) or CrashMail II prefs, found as origin says; tosser gives the
/// rest; then the checks of readConfiguration, with their messages.
std::vector<std::string> readTosserConfiguration(FileSystem& fs, Settings& settings, bool husky,
                                                 const std::string& file, const Origin& origin,
                                                 const TosserSettings& tosser);

}  // namespace tavimor
