// Finding the configuration in force and reading it, tavimor.cfg's or the tosser's.
#include "main/config_source.h"

#include <filesystem>

#include "config/config_reader.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"

namespace tavimor {

namespace {

// Tried in this order, and only when neither environment variable names a file.
constexpr const char* kHuskyPlaces[] = {"/etc/fido/config", "/usr/local/etc/fido/config"};

// The kind comes from the file's content, not its name. givenName is kept as typed for the origin,
// while configFile is the path opened. A missing file gives an empty source, which
// runConfigCommand reports as missing.
ConfigSource givenFile(FileSystem& fs, const std::string& configFile,
                       const std::string& givenName) {
  if (configFile.empty() || !fileExists(fs, configFile)) return {};
  ConfigKind kind = configKindOf(fs.readFile(configFile));
  return {kind, configFile, {"", 0, "-c " + givenName}};
}

// A file named by a variable is returned without a look at whether it exists, so a wrong
// FIDOCONFIG is not passed over for CMCONFIGFILE or the default places. Only the default places
// are probed.
ConfigSource fromEnvironment(FileSystem& fs, const Environment& environment) {
  if (std::optional<std::string> file = nonEmpty(environment, "FIDOCONFIG"))
    return {ConfigKind::Husky, *file, {"", 0, "FIDOCONFIG in the environment"}};
  if (std::optional<std::string> file = nonEmpty(environment, "CMCONFIGFILE"))
    return {ConfigKind::Crashmail, *file, {"", 0, "CMCONFIGFILE in the environment"}};
  for (const char* place : kHuskyPlaces)
    if (fileExists(fs, place)) return {ConfigKind::Husky, place, {"", 0, "husky's default place"}};
  return {};
}

// Gives settings what the tosser's configuration says, as takeHuskyNode and
// takeCrashmailNode do; nothing for a file that is not there, which the
// checks report.
TosserSettings tosserReader(FileSystem& fs, const Environment& environment) {
  // Captures fs and environment by reference, so the reader must not be kept longer than either;
  // readSource uses it within its own call.
  return [&fs, &environment](Settings& s) -> std::vector<std::string> {
    std::string folder = dataFolder(environment);
    // A FIDOCONFIG that is set but missing ends here with no messages; CRASHMAILPREFS is not tried
    // in its place.
    if (!s.FIDOCONFIG.empty())
      return fileExists(fs, s.FIDOCONFIG) ? takeHuskyNode(fs, s, folder, environment)
                                          : std::vector<std::string>{};
    if (!s.CRASHMAILPREFS.empty() && fileExists(fs, s.CRASHMAILPREFS))
      return takeCrashmailNode(fs, s, folder);
    return {};
  };
}

}  // namespace

ConfigSource findConfiguration(FileSystem& fs, const std::string& configFile,
                               const std::string& givenName, const Environment& environment) {
  // With -c there is no falling back: a missing file is not replaced by tavimor.cfg or the
  // environment.
  if (!givenName.empty()) return givenFile(fs, configFile, givenName);
  if (fileExists(fs, configFile)) return {ConfigKind::Tavimor, configFile, {}};
  return fromEnvironment(fs, environment);
}

std::string dataFolder(const Environment& environment) {
  if (std::optional<std::string> data = nonEmpty(environment, "XDG_DATA_HOME"))
    return *data + "/tavimor";
  if (std::optional<std::string> home = nonEmpty(environment, "HOME"))
    return *home + "/.local/share/tavimor";
  return "";
}

std::string localeLanguage(const Environment& environment, std::string* from) {
  // The first variable that is set decides, even if its language is neither ru nor en: LC_ALL=C
  // with LANG=en_US.UTF-8 gives "DE". When none is set, from is left untouched.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> locale = nonEmpty(environment, name);
    if (!locale) continue;
    if (from) *from = name;
    if (locale->starts_with("ru")) return "RU";
    return locale->starts_with("en") ? "EN" : "DE";
  }
  return "";
}

std::vector<std::string> readSource(FileSystem& fs, Settings& settings, const ConfigSource& source,
                                    const Environment& environment) {
  TosserSettings tosser = tosserReader(fs, environment);
  if (source.kind == ConfigKind::Tavimor)
    return readConfiguration(fs, settings, source.file, tosser);
  bool husky = source.kind == ConfigKind::Husky;
  std::vector<std::string> messages =
      readTosserConfiguration(fs, settings, husky, source.file, source.origin, tosser);
  // Set on this path whether or not the checks had messages; makeOwnLists makes this folder.
  settings.ownFolder = dataFolder(environment);
  return messages;
}

void makeOwnLists(FileSystem& fs, const Settings& settings) {
  if (!settings.ownFolder.empty()) fs.makeFolders(settings.ownFolder);
  for (int aka = 1; aka <= settings.akaCount; ++aka) {
    for (const char* keyword : {"AREAFIXLIST", "FILESCANLIST"}) {
      // Lists the program does not keep itself are left alone, even when missing.
      if (!keptByProgram(settings, keyword, aka)) continue;
      const AkaSettings& a = settings.aka(aka);
      // The keyword is wrapped in a std::string because == on two char pointers would compare
      // addresses, not text.
      const std::string& list =
          std::string(keyword) == "AREAFIXLIST" ? a.AREAFIXLIST : a.FILESCANLIST;
      // Only a missing list is created, so one with content is never emptied, and a list shared by
      // two AKAs is made once.
      if (fs.kindOf(list) != FileKind::Missing) continue;
      std::string folder = std::filesystem::path(list).parent_path().string();
      // A bare name such as areas.lst has an empty parent path, so there is no folder to make.
      if (!folder.empty()) fs.makeFolders(folder);
      std::unique_ptr<OutputFile> out = fs.create(list);
      out->close();
    }
  }
}

}  // namespace tavimor
