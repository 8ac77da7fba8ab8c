// A husky configuration as husky reads it: the file the settings name and,
// where they stand, the files its include statements pull in, read in one
// reading of husky's language.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tosser/config_files.h"
#include "tosser/husky_config.h"
#include "tosser/husky_language.h"

namespace tavimor {

/// Reads format's configuration file and each file it pulls in (a file
/// pulled in twice is read once), as husky reads them. A relative include is
/// found as husky run in the program's folder finds it, else beside the file
/// that names it. Throws RuntimeError when a file cannot be read, an include
/// is found neither way (naming its line and the folders looked in) or leads
/// back to a file that pulls it in, or a statement read needs a command run.
ConfigFiles readHuskyFiles(FileSystem& fs, const HuskyFormat& format, const TagFilter& keep,
                           const Environment& environment = processEnvironment);

/// A statement husky reads, with the file it stands in (named as an include
/// names it).
struct PlacedStatement {
  std::string file;
  HuskyStatement statement;
};

/// Every statement husky reads from file and the files it pulls in, in the
/// order husky reads them (an included file's where its include stands,
/// the include itself before them); the language's own statements left
/// out. Throws RuntimeError as readHuskyFiles does.
std::vector<PlacedStatement> readHuskyStatements(
    FileSystem& fs, const std::string& file, const Environment& environment = processEnvironment);

}  // namespace tavimor
