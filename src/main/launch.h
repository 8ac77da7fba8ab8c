// What the program does with its command line before the terminal is touched.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "main/command_line.h"

namespace tavimor {

/// Exit status of a command line that cannot be understood.
inline constexpr int kUsageExit = 2;

/// The outcome of the command line: either the run ends here with exitStatus,
/// or the program runs on the configuration file configName.
struct Launch {
  std::optional<int> exitStatus;
  std::string configName;
  CommandLine line;  // what the run does: the screen, or a command
};

/// Acts on the arguments after the program name: prints the help or the
/// version on out (status 0), or an error and the usage on err (status 2);
/// for a run with -c FILE it changes into FILE's folder first. A folder that
/// cannot be entered leaves configName empty, which no file answers to.
Launch launch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavimor
