// A tosser's configuration as read: the file the settings name and every
// file it pulls in, with their area definitions and what else they name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// One file of a tosser's configuration.
struct ConfigFile {
  std::string name;  // as the settings give it, or as an include names it seen from its file
  TosserText text;
  std::vector<AreaDefinition> definitions;
  // Where each definition keeps its area, when the reading across the files
  // tells it (husky: variables and EchoAreaDefaults reach into included files).
  std::optional<std::vector<AreaStore>> stores;
};

struct ConfigFiles {
  std::vector<ConfigFile> files;  // the configuration file first, then the included ones
  ConfigFacts facts;              // of all files; included files as found
};

/// Reads format's configuration file and, for husky, each file it pulls in
/// (readHuskyFiles). Throws RuntimeError when a file cannot be read. Only the
/// definitions whose tags keep takes are kept.
ConfigFiles readConfigFiles(FileSystem& fs, const TosserFormat& format, const TagFilter& keep);

}  // namespace tavimor
