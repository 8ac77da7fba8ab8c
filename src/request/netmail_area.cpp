// Finding the netmail areas at start-up.
#include "request/netmail_area.h"

#include "config/base_kinds.h"
#include "config/config_reader.h"
#include "netmail/message_address.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "tosser/config_files.h"
#include "tosser/tosser_update.h"

namespace tavimor {

namespace {

// NETMAIL's kind as NETMAILTYPE gives it or the disk shows it; "" or the
// configuration error.
std::string kindOfNetmail(FileSystem& fs, const Settings& s, NetmailKind& kind) {
  if (const BaseKind* named = baseKindNamed(s.NETMAILTYPE)) kind = named->kind;
  // A given type settles the matter before the disk is probed, so a folder and a base of one name
  // raise no error then.
  if (!s.NETMAILTYPE.empty()) return "";
  std::vector<std::string> found;
  if (dirExists(fs, s.NETMAIL)) found.push_back(s.NETMAIL);
  for (const BaseKind* base : baseKindsAt(fs, s.NETMAIL)) {
    found.push_back(s.NETMAIL + base->locked);
    // The disk decides the kind just when this base is the first thing found. A folder already
    // fills the first place, so kind keeps the caller's Msg and a base beside it makes two finds,
    // the error below. With nothing found, Msg stays as well.
    if (found.size() == 1) kind = base->kind;
  }
  if (found.size() < 2) return "";
  return "NETMAIL names more than one netmail area (" + joined(found) + "), set NETMAILTYPE" +
         kReconfigure;
}

// The area of the tosser's configuration for the own address origAddr: the
// one named for it, else the first.
const NetmailAreaFact* areaFor(const std::vector<NetmailAreaFact>& areas,
                               const std::string& origAddr) {
  std::optional<NetAddress> own = parseNetAddress(origAddr);
  for (const NetmailAreaFact& fact : areas) {
    std::optional<NetAddress> aka = parseNetAddress(fact.aka);
    // An origAddr that does not parse matches no area and so ends at the first one; a fact whose
    // aka does not parse is passed over.
    if (own && aka && addressMatches(*aka, *own)) return &fact;
  }
  return areas.empty() ? nullptr : &areas.front();
}

// The netmail areas the tosser's configuration names.
std::vector<NetmailAreaFact> tosserNetmailAreas(FileSystem& fs, const Settings& settings) {
  if (settings.akas.empty()) return {};
  // The format is looked up with the first AKA alone; the areas read through it serve every AKA,
  // as areaFor picks among them later.
  std::unique_ptr<TosserFormat> format = tosserFormatOf(fs, settings, settings.akas.front(), false);
  if (!format) return {};
  return readConfigFiles(fs, *format, [](std::string_view) { return false; }).facts.netmailAreas;
}

}  // namespace

std::vector<std::string> findNetmailAreas(FileSystem& fs, Settings& settings) {
  settings.netmailAreas.clear();
  if (!settings.NETMAIL.empty()) {
    NetmailKind kind = NetmailKind::Msg;
    std::string problem = kindOfNetmail(fs, settings, kind);
    if (!problem.empty()) return {problem};
    settings.netmailAreas.assign(settings.akas.size(), NetmailArea{settings.NETMAIL, kind});
    return {};
  }
  std::vector<NetmailAreaFact> areas = tosserNetmailAreas(fs, settings);
  std::string file = settings.FIDOCONFIG.empty() ? settings.CRASHMAILPREFS : settings.FIDOCONFIG;
  if (areas.empty()) return {"No netmail area in " + file + " and no NETMAIL given" + kReconfigure};
  // areaFor gives nullptr just for an empty list, which the check above rules out, so its result
  // can be dereferenced. As with NETMAIL, there is one entry per AKA, in the order of akas.
  for (const AkaSettings& aka : settings.akas)
    settings.netmailAreas.push_back(areaFor(areas, aka.ORIGADDR)->area);
  return {};
}

bool crashmailKeepsJamNetmail(const Settings& settings, int aka) {
  return !settings.CRASHMAILPREFS.empty() && netmailAreaOf(settings, aka).kind == NetmailKind::Jam;
}

}  // namespace tavimor
