// Reading the entry table for a mode or an AKA.
#include "arealist/modes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "arealist/own_list.h"
#include "arealist/uplink_list.h"
#include "platform/memory.h"

namespace tavimor {

namespace {

constexpr std::array<std::string_view, 6> kAreaFixCommands = {"%HELP",  "%AVAIL", "%INFO",
                                                              "%QUERY", "%LIST",  "%RESCAN"};
constexpr std::array<std::string_view, 7> kFileScanCommands = {
    "%HELP", "%LIST", "%QUERY", "%UNLINKED", "%INFO", "%PAUSE", "%RESUME"};

void appendCommands(EntryTable& table, bool fileScanMode) {
  for (std::string_view command : commandNames(fileScanMode))
    table.entries.push_back(Entry{" ", std::string(command), ""});
}

// Appends the areas of uplink to table. A plain list is read in two halves,
// each into its own room of the table, while its format is told; the dash
// lines at the head of the second half take back areas of the first. A list
// in another format is read again as that.
void appendAreas(EntryTable& table, std::string_view uplink, bool fileScanMode, Threads threads) {
  auto [firstHalf, secondHalf] = splitPlainList(uplink);
  std::size_t before = table.entries.size();
  std::size_t firstRoom = lineCount(firstHalf), secondRoom = lineCount(secondHalf);
  reserveLarge(table.entries, before + firstRoom + secondRoom);
  table.entries.resize(before + firstRoom + secondRoom);
  std::span<Entry> rooms = std::span<Entry>(table.entries).subspan(before);
  PlainPart first, second;
  ListFormat format = ListFormat::Plain;
  const std::function<void()> halves[] = {
      [&, firstHalf = firstHalf] {
        first = readPlainPart(firstHalf, fileScanMode, rooms.first(firstRoom));
      },
      [&, secondHalf = secondHalf] {
        format = recogniseListFormat(uplink);
        if (format == ListFormat::Plain)
          second = readPlainPart(secondHalf, fileScanMode, rooms.subspan(firstRoom));
      },
  };
  runTasks(halves, threads);
  if (format != ListFormat::Plain) {
    table.entries.resize(before);
    appendFormattedAreas(table, uplink, format);
    return;
  }
  std::size_t kept = first.areas - std::min(first.areas, second.takenBack);
  auto secondStart = rooms.begin() + static_cast<std::ptrdiff_t>(firstRoom);
  std::move(secondStart, secondStart + static_cast<std::ptrdiff_t>(second.areas),
            rooms.begin() + static_cast<std::ptrdiff_t>(kept));
  table.entries.resize(before + kept + second.areas);
}

// The table of uplink (the current AKA's list in mode), marked from the own
// list when withOwnList. When the own list cannot be read, the table shows
// the areas unmarked before the error goes on.
ListEvents showLists(Session& session, std::shared_ptr<const std::string> uplink, bool fileScanMode,
                     bool withOwnList) {
  ListContents lists{std::move(uplink), std::nullopt, fileScanMode};
  try {
    if (withOwnList) lists.own = readOwnListContent(session, fileScanMode);
  } catch (...) {
    takeTable(session, lists, loadTable(lists, session.threads));
    throw;
  }
  return takeTable(session, lists, loadTable(lists, session.threads));
}

// The table of the current AKA's lists in mode. A list that cannot be read
// leaves the table as it was.
ListEvents rebuildTable(Session& session, bool fileScanMode, bool withOwnList) {
  auto uplink = std::make_shared<const std::string>(readUplinkContent(session, fileScanMode));
  return showLists(session, std::move(uplink), fileScanMode, withOwnList);
}

}  // namespace

std::span<const std::string_view> commandNames(bool fileScanMode) {
  if (fileScanMode) return kFileScanCommands;
  return kAreaFixCommands;
}

EntryTable loadTable(const ListContents& lists, Threads threads) {
  EntryTable table;
  appendCommands(table, lists.fileScanMode);
  // The own list's names are gathered while the areas are read.
  std::optional<OwnListNames> names;
  const std::function<void()> parts[] = {
      [&] { appendAreas(table, *lists.uplink, lists.fileScanMode, threads); },
      [&] {
        if (lists.own) names.emplace(*lists.own, lists.fileScanMode);
      },
  };
  runTasks(parts, threads);
  if (names) markOwnListNames(table, *names);
  return table;
}

std::optional<EntryTable> loadFirstRows(const ListContents& lists, std::size_t rows) {
  std::string_view uplink = *lists.uplink;
  if (lists.fileScanMode || recogniseListFormat(uplink) != ListFormat::Plain) return std::nullopt;
  EntryTable table;
  appendCommands(table, false);
  std::size_t before = table.entries.size();
  if (rows <= before) return std::nullopt;
  // The first areas of a plain AreaFix list are its first area lines: no
  // later line takes one back. One more is read to tell whether there are more.
  table.entries.resize(rows + 1);
  PlainPart first = readPlainPart(uplink.substr(0, uplink.find('\x1a')), false,
                                  std::span<Entry>(table.entries).subspan(before));
  if (before + first.areas <= rows) return std::nullopt;
  table.entries.resize(rows);
  if (lists.own) markOwnListNames(table, OwnListNames(*lists.own, false));
  return table;
}

ListEvents takeTable(Session& session, const ListContents& lists, EntryTable table) {
  session.fileScanMode = lists.fileScanMode;
  session.table = std::move(table);
  session.listAsRead = lists.uplink;
  return ListEvents{.tableRebuilt = true};
}

ListEvents switchToAreaFixMode(Session& session) { return rebuildTable(session, false, false); }

ListEvents switchToFileScanMode(Session& session) { return rebuildTable(session, true, false); }

ListEvents reloadCurrentAka(Session& session) {
  return rebuildTable(session, session.fileScanMode, true);
}

ListEvents reloadCurrentAka(Session& session, std::shared_ptr<const std::string> uplink) {
  return showLists(session, std::move(uplink), session.fileScanMode, true);
}

ListEvents switchToNextAka(Session& session) {
  session.currentAka =
      session.currentAka + 1 > session.settings.akaCount ? 1 : session.currentAka + 1;
  ListEvents events = reloadCurrentAka(session);
  events.akaChanged = true;
  return events;
}

ListContents readFirstTableLists(Session& session) {
  session.currentAka = 1;
  ListContents lists;
  lists.uplink = std::make_shared<const std::string>(readUplinkContent(session, false));
  lists.own = readOwnListContent(session, false);
  return lists;
}

ListEvents loadFirstTable(Session& session) {
  ListContents lists = readFirstTableLists(session);
  ListEvents events = takeTable(session, lists, loadTable(lists, session.threads));
  events.akaChanged = true;
  return events;
}

}  // namespace tavimor
