// The command line: its options and command read into what the run should do,
// and the texts it prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

/// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string configFile;  // -c / --config; empty: tavimor.cfg in the current folder
  std::string error;       // kError: what is wrong, one line without the program name
  // A command run without the screen ("order", "cancel", "list", "replies",
  // "config");
  // empty: the full screen. kHelp with a command is that command's help.
  std::string command;
  std::vector<std::string> operands;  // the command's tags
  std::string aka;                    // -a / --aka: an AKA's number or address; empty: AKA 1
  bool fileScan = false;              // -f / --filescan: FileScan mode
  bool take = false;                  // replies --take: act on the replies
  bool dryRun = false;                // order, cancel --dry-run: write nothing
  bool traffic = false;               // list --traffic: each area's messages and newest date
  bool showPasswords = false;         // config --show-passwords: the passwords as they are

  bool operator==(const CommandLine&) const = default;
};

/// The commands run without the screen.
inline constexpr std::string_view kCommands[] = {"order", "cancel", "list", "replies", "config"};

/// Reads the arguments after the program name, POSIX style: short options may
/// be grouped (-hV) and take their value attached (-cFILE) or as the next
/// argument; long ones take it as --config=FILE or --config FILE; "--" ends
/// the options. The options of the program come before or after an optional
/// command, which has its own options and operands, as apt takes them (-h
/// after the command is the command's help). The first help, version or
/// error found decides; of several values the last counts.
CommandLine parseCommandLine(const std::vector<std::string>& args);

/// The help for -h / --help, ending with a newline; command's own for a command.
std::string helpText(std::string_view command = "");
/// The short usage that follows an error on standard error.
std::string usageText();
/// The version line for -V / --version.
std::string versionText();

}  // namespace tavimor
