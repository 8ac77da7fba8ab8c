// Which kind a configuration is, and the AKAs made of a tosser's uplinks.
#include "tosser/node_config.h"

#include <algorithm>
#include <array>

#include "platform/fido_address.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

// Keywords only one of the three configurations has, in any letter case.
constexpr std::array<std::string_view, 8> kTavimorWords = {
    "ANZAKA",      "SYSOPNAME", "ORIGADDR",   "DESTADDR",
    "AREAFIXLIST", "MSGBASE",   "FIDOCONFIG", "CRASHMAILPREFS"};
// AKA also occurs inside husky's Link blocks; there the Link line before it has already decided.
constexpr std::array<std::string_view, 9> kCrashmailWords = {
    "NODE", "REMOTEAF", "AREALIST", "AREA", "PACKER", "INBOUND", "OUTBOUND", "AKA", "GROUPNAME"};
constexpr std::array<std::string_view, 11> kHuskyWords = {
    "Address",    "Link",    "EchoArea", "NetmailArea", "LinkDefaults", "EchoAreaDefaults",
    "MsgBaseDir", "include", "set",      "ifdef",       "BadArea"};

// Gives nothing for a word in none of the lists, such as Sysop, so that the caller goes on to the
// next line.
std::optional<ConfigKind> kindOfWord(std::string_view word) {
  for (std::string_view w : kTavimorWords)
    if (equalsIgnoreCase(word, w)) return ConfigKind::Tavimor;
  for (std::string_view w : kCrashmailWords)
    if (equalsIgnoreCase(word, w)) return ConfigKind::Crashmail;
  for (std::string_view w : kHuskyWords)
    if (equalsIgnoreCase(word, w)) return ConfigKind::Husky;
  return std::nullopt;
}

// The canonical text of an address as a setting holds it ("@domain" dropped);
// "" when it cannot be read.
std::string settingAddress(std::string_view text) {
  AddressRules rules;
  rules.domain = true;
  std::optional<NetAddress> address = readNetAddress(trimBlanksAndTabs(text), rules);
  return address ? formatNetAddress(*address) : "";
}

// Why uplink gives no AKA; "" when it gives one.
std::string whyNot(const NodeUplink& uplink) {
  // The order fixes which reason is given when several apply: a link with neither address nor
  // password is reported as "no address".
  if (!uplink.address) return "no address";
  if (settingAddress(uplink.address->value).empty())
    return "an address that cannot be read (" + uplink.address->value + ")";
  if (!uplink.ourAddress) return "no own address";
  if (settingAddress(uplink.ourAddress->value).empty())
    return "an own address that cannot be read (" + uplink.ourAddress->value + ")";
  // A password given as "" counts as none. A robot name differs: when it is absent the default
  // stays, and only an empty one is a reason.
  if (!uplink.password || uplink.password->value.empty()) return "no password";
  if (uplink.robot && uplink.robot->value.empty()) return "no robot name";
  return "";
}

std::string describedUplink(const NodeUplink& uplink) {
  return uplink.what + " (" + describeOrigin(uplink.at) + ")";
}

// Without a value it changes nothing: the default of AkaSettings stays and no origin is recorded,
// so the setting still shows as a default.
void put(Settings& s, int aka, const char* keyword, std::string AkaSettings::*field,
         const std::optional<Taken>& taken) {
  if (!taken) return;
  s.aka(aka).*field = taken->value;
  s.origins.set(keyword, aka, taken->origin);
}

void putList(Settings& s, int aka, const char* keyword, std::string AkaSettings::*field,
             const std::optional<Taken>& taken, const std::string& listFile) {
  if (taken) return put(s, aka, keyword, field, taken);
  s.aka(aka).*field = listFile;
  s.origins.set(keyword, aka, {"", 0, kOwnFolder});
}

// Call only when whyNot() gave "": address and ourAddress are dereferenced unchecked.
void addAka(Settings& s, const NodeUplink& uplink, const std::string& listFolder) {
  s.akas.emplace_back();
  // akas and akaCount must grow together; the new count is also the number of the new AKA, the
  // first being 1.
  int aka = ++s.akaCount;
  std::string address = settingAddress(uplink.address->value);
  s.aka(aka).DESTADDR = address;
  s.origins.set("DESTADDR", aka, uplink.address->origin);
  s.aka(aka).ORIGADDR = settingAddress(uplink.ourAddress->value);
  s.origins.set("ORIGADDR", aka, uplink.ourAddress->origin);
  put(s, aka, "PASSWORD", &AkaSettings::PASSWORD, uplink.password);
  put(s, aka, "AREAFIXNAME", &AkaSettings::AREAFIXNAME, uplink.robot);
  putList(s, aka, "AREAFIXLIST", &AkaSettings::AREAFIXLIST, uplink.list,
          ownListFile(listFolder, address, false));
  // Password fills fsPassword for every link, so a file password alone does not show that file
  // requests are wanted. Without this return, a link for echo areas only would get file area
  // settings too.
  if (!uplink.fileScan && !uplink.fsList) return;
  put(s, aka, "FSPASSWORD", &AkaSettings::FSPASSWORD, uplink.fsPassword);
  put(s, aka, "FILESCANNAME", &AkaSettings::FILESCANNAME, uplink.fsRobot);
  putList(s, aka, "FILESCANLIST", &AkaSettings::FILESCANLIST, uplink.fsList,
          ownListFile(listFolder, address, true));
}

}  // namespace

ConfigKind configKindOf(std::string_view content) {
  // Goes line by line to the first deciding word. In "Sysop Joe" followed by "address 2:5020/1.7",
  // Sysop decides nothing and address gives Husky.
  for (const std::string& line : splitLines(std::string(content))) {
    std::string_view text = trimBlanksAndTabs(line);
    std::string_view word = text.substr(0, text.find_first_of(" \t"));
    if (word.empty() || word[0] == '#' || word[0] == ';') continue;
    if (std::optional<ConfigKind> kind = kindOfWord(word)) return *kind;
  }
  return ConfigKind::Tavimor;
}

std::string ownListFile(const std::string& folder, const std::string& address, bool fileAreas) {
  std::string name;
  // "2:5020/1.5" becomes "2_5020_1_5", a name without the separators of an address or a path.
  for (char c : address) name += (c == ':' || c == '/' || c == '.') ? '_' : c;
  std::string path = folder;
  // An empty folder stays empty, giving a bare file name instead of one in the root.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name + (fileAreas ? ".fil" : ".lst");
}

void takeUplinks(Settings& settings, const std::vector<NodeUplink>& uplinks,
                 const std::string& listFolder) {
  // Points into uplinks, which stays unchanged during the call. Holds only uplinks of this call,
  // not AKAs that settings had before.
  std::vector<std::pair<std::string, const NodeUplink*>> taken;
  for (const NodeUplink& uplink : uplinks) {
    if (std::string why = whyNot(uplink); !why.empty()) {
      settings.setAside.push_back(describedUplink(uplink) + ": " + why);
      continue;
    }
    // Compared in canonical form, so "2:5020/1@fidonet" and "2:5020/1" are one address.
    std::string address = settingAddress(uplink.address->value);
    auto same =
        std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.first == address; });
    if (same != taken.end()) {
      settings.setAside.push_back(describedUplink(uplink) + ": the same address as " +
                                  describedUplink(*same->second) + ", one AKA");
      continue;
    }
    // Reached only by a usable uplink, so one set aside for a missing password does not block a
    // later one of the same address.
    taken.emplace_back(address, &uplink);
    addAka(settings, uplink, listFolder);
  }
}

}  // namespace tavimor
