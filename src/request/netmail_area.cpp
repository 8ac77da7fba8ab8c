// Finding the netmail areas at start-up.
#include "request/netmail_area.h"

#include "arealist/session.h"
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
  if (s.NETMAILTYPE == "JAM") kind = NetmailKind::Jam;
  if (s.NETMAILTYPE == "SQUISH") kind = NetmailKind::Squish;
  if (!s.NETMAILTYPE.empty()) return "";
  std::vector<std::string> found;
  if (dirExists(fs, s.NETMAIL)) found.push_back(s.NETMAIL);
  if (fileExists(fs, s.NETMAIL + ".jhr")) {
    found.push_back(s.NETMAIL + ".jhr");
    kind = found.size() == 1 ? NetmailKind::Jam : kind;
  }
  if (fileExists(fs, s.NETMAIL + ".sqd")) {
    found.push_back(s.NETMAIL + ".sqd");
    kind = found.size() == 1 ? NetmailKind::Squish : kind;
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
    if (own && aka && addressMatches(*aka, *own)) return &fact;
  }
  return areas.empty() ? nullptr : &areas.front();
}

// The netmail areas the tosser's configuration names.
std::vector<NetmailAreaFact> tosserNetmailAreas(FileSystem& fs, const Settings& settings) {
  Session session(fs);
  session.settings = settings;
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session, false);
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
  for (const AkaSettings& aka : settings.akas)
    settings.netmailAreas.push_back(areaFor(areas, aka.ORIGADDR)->area);
  return {};
}

}  // namespace tavimor
