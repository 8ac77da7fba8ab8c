// The config command: the configuration in force in tavimor.cfg's syntax,
// every line with where it came from.
#pragma once

#include <ostream>
#include <string>

#include "config/settings.h"
#include "main/command_line.h"
#include "main/config_source.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace tavimor {

/// Prints settings, read from source, as tavimor.cfg lines, each after a
/// comment line with its origin; passwords as ******** unless
/// showPasswords; then the uplinks set aside with why.
void printConfiguration(std::ostream& out, const Settings& settings, const ConfigSource& source,
                        bool showPasswords);

/// Runs "tavimor config" on the configuration found as for every run
/// (configFile, the file -c named as line.configFile, the environment);
/// returns the exit status: 0, or 20 when it is missing or fails a check
/// (the messages on err, after what could be read on out).
int runConfigCommand(FileSystem& fs, const CommandLine& line, const std::string& configFile,
                     std::ostream& out, std::ostream& err, const Environment& environment);

}  // namespace tavimor
