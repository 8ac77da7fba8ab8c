// Rebuilding the entry table for a mode or the next AKA.
#include "arealist/modes.h"

#include <array>

#include "arealist/own_list.h"
#include "arealist/uplink_list.h"
#include "platform/text.h"

namespace tavimor {

namespace {

constexpr std::array<std::string_view, 6> kAreaFixCommands = {"%HELP",  "%AVAIL", "%INFO",
                                                              "%QUERY", "%LIST",  "%RESCAN"};
constexpr std::array<std::string_view, 7> kFileScanCommands = {
    "%HELP", "%LIST", "%QUERY", "%UNLINKED", "%INFO", "%PAUSE", "%RESUME"};

// Drops the old table (its marks are lost), lays out the command entries of
// the mode and reads the uplink area list after them.
void rebuildTable(Session& session, bool fileScanMode) {
  session.fileScanMode = fileScanMode;
  session.table.entries.clear();
  for (std::string_view command : commandNames(fileScanMode)) {
    session.table.entries.push_back(
        Entry{" ", padTo(command, kNameWidth), std::string(kDescriptionWidth, ' ')});
  }
  readUplinkList(session);
  if (session.screen) {
    session.screen->resetView();
    session.screen->drawAkaLine();
    session.screen->drawModeLabel();
  }
}

}  // namespace

std::span<const std::string_view> commandNames(bool fileScanMode) {
  if (fileScanMode) return kFileScanCommands;
  return kAreaFixCommands;
}

void switchToAreaFixMode(Session& session) { rebuildTable(session, false); }

void switchToFileScanMode(Session& session) { rebuildTable(session, true); }

void switchToNextAka(Session& session) {
  session.currentAka =
      session.currentAka + 1 > session.settings.akaCount ? 1 : session.currentAka + 1;
  rebuildTable(session, session.fileScanMode);
  applyOwnList(session);  // does nothing when the mode's own list is not named
  if (session.screen) {
    session.screen->resetView();
    session.screen->drawAkaLine();
    session.screen->clearLastKey();
  }
}

void loadFirstTable(Session& session) {
  session.currentAka = 1;
  session.table.entries.clear();
  switchToAreaFixMode(session);
  applyOwnList(session);
}

}  // namespace tavimor
