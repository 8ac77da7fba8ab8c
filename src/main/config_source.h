// Where the configuration in force is found: tavimor.cfg, or the node's own
// tosser configuration named by -c, by the environment or at its default
// place; and how it is read into the settings.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "tosser/node_config.h"

namespace tavimor {

/// The configuration a run reads.
struct ConfigSource {
  ConfigKind kind = ConfigKind::Tavimor;
  std::string file;  // "" when none is found
  Origin origin;     // how it was found
};

/// The configuration of a run: configFile (tavimor.cfg, or the file -c
/// named as givenName, told by its content) where it exists; without -c
/// and tavimor.cfg, the fidoconfig FIDOCONFIG names, the prefs CMCONFIGFILE
/// names, else husky's default places (/etc/fido/config, then
/// /usr/local/etc/fido/config).
ConfigSource findConfiguration(FileSystem& fs, const std::string& configFile,
                               const std::string& givenName, const Environment& environment);

/// The folder of the program's own files where tavimor.cfg gives none:
/// $XDG_DATA_HOME/tavimor, else ~/.local/share/tavimor; "" without either.
std::string dataFolder(const Environment& environment);

/// The screen's language the locale asks for (LC_ALL, LC_MESSAGES, LANG):
/// "RU" for ru*, "EN" for en*, "DE" for any other, "" when none is set;
/// with the variable that said it in from.
std::string localeLanguage(const Environment& environment, std::string* from = nullptr);

/// Reads source into settings: tavimor.cfg as readConfiguration reads it
/// (its AKAs from the tosser where it names one and numbers none), or the
/// tosser's own configuration. Returns the messages of the checks.
std::vector<std::string> readSource(FileSystem& fs, Settings& settings, const ConfigSource& source,
                                    const Environment& environment);

/// Makes the program's own folder where settings name one, and the lists
/// it keeps there that are not there yet, empty.
void makeOwnLists(FileSystem& fs, const Settings& settings);

}  // namespace tavimor
