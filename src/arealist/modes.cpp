// Rebuilding the entry table for a mode or an AKA.
#include "arealist/modes.h"

#include <array>

#include "arealist/own_list.h"
#include "arealist/uplink_list.h"

namespace tavimor {

namespace {

constexpr std::array<std::string_view, 6> kAreaFixCommands = {"%HELP",  "%AVAIL", "%INFO",
                                                              "%QUERY", "%LIST",  "%RESCAN"};
constexpr std::array<std::string_view, 7> kFileScanCommands = {
    "%HELP", "%LIST", "%QUERY", "%UNLINKED", "%INFO", "%PAUSE", "%RESUME"};

// Drops the old table (its marks are lost), lays out the command entries of
// the mode and reads the uplink area list after them.
ListEvents rebuildTable(Session& session, bool fileScanMode) {
  session.fileScanMode = fileScanMode;
  session.table.entries.clear();
  for (std::string_view command : commandNames(fileScanMode))
    session.table.entries.push_back(Entry{" ", std::string(command), ""});
  readUplinkList(session);
  return ListEvents{.tableRebuilt = true};
}

}  // namespace

std::span<const std::string_view> commandNames(bool fileScanMode) {
  if (fileScanMode) return kFileScanCommands;
  return kAreaFixCommands;
}

ListEvents switchToAreaFixMode(Session& session) { return rebuildTable(session, false); }

ListEvents switchToFileScanMode(Session& session) { return rebuildTable(session, true); }

ListEvents reloadCurrentAka(Session& session) {
  ListEvents events = rebuildTable(session, session.fileScanMode);
  applyOwnList(session);  // does nothing when the mode's own list is not named
  return events;
}

ListEvents switchToNextAka(Session& session) {
  session.currentAka =
      session.currentAka + 1 > session.settings.akaCount ? 1 : session.currentAka + 1;
  ListEvents events = reloadCurrentAka(session);
  events.akaChanged = true;
  return events;
}

ListEvents loadFirstTable(Session& session) {
  session.currentAka = 1;
  ListEvents events = switchToAreaFixMode(session);
  applyOwnList(session);
  events.akaChanged = true;
  return events;
}

}  // namespace tavimor
