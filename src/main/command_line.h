// The command line: its options read into what the run should do, and the texts it prints.
#pragma once

#include <string>
#include <vector>

namespace tavimor {

/// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string configFile;  // -c / --config; empty: tavimor.cfg in the current folder
  std::string error;       // kError: what is wrong, one line without the program name

  bool operator==(const CommandLine&) const = default;
};

/// Reads the arguments after the program name, POSIX style: short options may
/// be grouped (-hV) and take their file attached (-cFILE) or as the next
/// argument; long ones take it as --config=FILE or --config FILE; "--" ends
/// the options. No operands are accepted. The first help, version or error
/// found decides; of several configuration files the last counts.
CommandLine parseCommandLine(const std::vector<std::string>& args);

/// The help for -h / --help, ending with a newline.
std::string helpText();
/// The short usage that follows an error on standard error.
std::string usageText();
/// The version line for -V / --version.
std::string versionText();

}  // namespace tavimor
