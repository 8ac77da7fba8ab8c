// The program's run from start to end: start-up, the screen, shut-down.
#pragma once

#include <string>
#include <vector>

#include "config/config_reader.h"
#include "main/config_source.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/part_reader.h"
#include "platform/terminal.h"

namespace tavimor {

/// Exit status of a configuration that is missing or fails a check.
inline constexpr int kConfigExit = 20;

/// Reads source (which is found) into settings and checks it: the message
/// of every check that fails, the screen's language among them; none when
/// the program may run. Without LANGUAGE the locale of environment gives
/// the language.
std::vector<std::string> readCheckedConfiguration(FileSystem& fs, Settings& settings,
                                                  const ConfigSource& source,
                                                  const Environment& environment);

/// The platform the program runs on.
struct Platform {
  FileSystem& fs;
  PartReader& parts;  // the tosser's message bases, read in parts
  Terminal& terminal;
  Keyboard& keyboard;
  Clock& clock;
  Console& console;
  Environment environment = {};  // none set when not given
};

/// What is said of a configuration file that is not there: givenName is the
/// file as -c named it, empty without -c.
std::string configMissingText(const std::string& givenName);

/// Runs the program and returns its exit status: 0 normal end (ESC, or ESC
/// or q on the notice of a small terminal), 20 missing configuration file or
/// failed check, 255 Ctrl+Break, otherwise the number of the run-time error
/// that ended it. The terminal is handed back first. configFile is the
/// configuration to read (an empty name is never found), givenName the file
/// as -c named it.
int runProgram(Platform& platform, const std::string& configFile = kConfigFileName,
               const std::string& givenName = "");

}  // namespace tavimor
