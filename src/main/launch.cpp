// The command line acted on: texts printed, or the current folder set to the configuration's.
#include "main/launch.h"

#include <unistd.h>

#include <filesystem>

#include "config/config_reader.h"
#include "main/command_line.h"
#include "platform/runtime_error.h"

namespace tavimor {

namespace {

Launch printed(std::ostream& stream, const std::string& text, int status, std::ostream& err) {
  stream << text << std::flush;
  if (stream) return {status, "", {}};
  RuntimeError error(kWriteError, "cannot write", "standard output", "write error or disk full");
  err << error.what() << "\n" << std::flush;
  return {error.code(), "", {}};
}

// Relative paths in the configuration refer to its own folder, so the run
// moves there before the file system is set up.
std::string enterFolderOf(const std::string& file) {
  std::filesystem::path path(file);
  std::string folder = path.parent_path().string();
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) return "";
  // "./" keeps a name such as "C:x.cfg" from reading as a drive.
  return "./" + path.filename().string();
}

}  // namespace

Launch launch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine line = parseCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return printed(out, helpText(line.command), 0, err);
    case CommandLine::Action::kVersion:
      return printed(out, versionText(), 0, err);
    case CommandLine::Action::kError:
      err << "tavimor: " << line.error << "\n" << usageText() << std::flush;
      return {kUsageExit, "", {}};
    case CommandLine::Action::kRun:
      break;
  }
  if (line.configFile.empty()) return {std::nullopt, kConfigFileName, line};
  return {std::nullopt, enterFolderOf(line.configFile), line};
}

}  // namespace tavimor
