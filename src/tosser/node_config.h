// The settings a node's own tosser configuration gives (husky's fidoconfig,
// CrashMail II's prefs): the sysop, one AKA per uplink, each value with the
// file and line it came from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace tavimor {

/// What a configuration file is, told by its content.
enum class ConfigKind { Tavimor, Husky, Crashmail };

/// The kind of the configuration content holds: the first keyword only one
/// of the three reads decides; tavimor.cfg when none does.
ConfigKind configKindOf(std::string_view content);

/// A value taken from the tosser's configuration, with where it stands.
struct Taken {
  std::string value;
  Origin origin;
};

/// One link of the tosser's configuration that may be an uplink, as read.
struct NodeUplink {
  std::string what;  // how the configuration names it: "Link Hub", "NODE 2:5020/1"
  Origin at;         // where it starts
  std::optional<Taken> address, ourAddress, password, robot, list;
  std::optional<Taken> fsPassword, fsRobot, fsList;
  bool fileScan = false;  // requests for file areas may go to it
};

/// The file an uplink's list is kept in when the tosser names none: in
/// folder, named after its address ("2_5020_1.lst"; ".fil" for file areas).
std::string ownListFile(const std::string& folder, const std::string& address, bool fileAreas);

/// Makes settings' AKAs from uplinks, in their order: one that cannot be
/// used (no address, one that cannot be read, no own address, no password,
/// no robot) is set aside with why (Settings::setAside), as is a second one
/// of the same address; a list the tosser names none for is kept in
/// listFolder.
void takeUplinks(Settings& settings, const std::vector<NodeUplink>& uplinks,
                 const std::string& listFolder);

/// Takes what husky's configuration settings.FIDOCONFIG says (read as husky
/// reads it, its includes too) where settings hold nothing yet: the sysop,
/// the AKAs of its uplinks (Link blocks that forward requests or name a
/// forward file, else every link; LinkDefaults applied as husky applies
/// them), whether husky places new bases itself. Returns a message naming
/// file and line of each statement husky itself refuses; empty when it took
/// all. Throws RuntimeError when a file cannot be read.
std::vector<std::string> takeHuskyNode(FileSystem& fs, Settings& settings,
                                       const std::string& listFolder,
                                       const Environment& environment = processEnvironment);

/// Takes what CrashMail II's prefs settings.CRASHMAILPREFS say, as
/// takeHuskyNode does: SYSOP, the NODE blocks with a REMOTEAF, their
/// AREALIST files, the first AKA as the own address. Returns the message of
/// each line CrashMail II would refuse.
std::vector<std::string> takeCrashmailNode(FileSystem& fs, Settings& settings,
                                           const std::string& listFolder);

}  // namespace tavimor
