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

// The command entries of the mode, the first entries of a table read from
// content; returns their number.
std::size_t writeCommands(EntryTable& table, std::shared_ptr<const std::string> content,
                          bool fileScanMode) {
  std::span<const std::string_view> commands = commandNames(fileScanMode);
  table.readFrom(std::move(content));
  for (std::string_view command : commands) table.append(AreaView{' ', command, ""});
  return commands.size();
}

// Where the two halves of a plain list are read to: a room for each in the
// table after its first entries.
struct Rooms {
  std::span<EntrySlot> first, second;
};

Rooms layOutRooms(EntryTable& table, std::size_t before, std::string_view firstHalf,
                  std::string_view secondHalf) {
  std::size_t firstRoom = lineCount(firstHalf), secondRoom = lineCount(secondHalf);
  std::vector<EntrySlot>& slots = table.slots();
  reserveLarge(slots, before + firstRoom + secondRoom);
  slots.resize(before + firstRoom + secondRoom);
  std::span<EntrySlot> rooms = std::span<EntrySlot>(slots).subspan(before);
  return {rooms.first(firstRoom), rooms.subspan(firstRoom)};
}

// The areas of the two halves, read into their rooms, made one run after the
// first entries: the dash lines at the head of the second half take back
// areas of the first.
void joinHalves(EntryTable& table, std::size_t before, const Rooms& rooms, const PlainPart& first,
                const PlainPart& second) {
  std::size_t kept = first.areas - std::min(first.areas, second.takenBack);
  std::copy(rooms.second.begin(), rooms.second.begin() + static_cast<std::ptrdiff_t>(second.areas),
            rooms.first.begin() + static_cast<std::ptrdiff_t>(kept));
  table.slots().resize(before + kept + second.areas);
}

// The table of uplink (the current AKA's list in mode), marked from the own
// list when withOwnList. When the own list cannot be read, the table shows
// the areas unmarked before the error goes on.
ListEvents showLists(Session& session, std::shared_ptr<const std::string> uplink, bool fileScanMode,
                     bool withOwnList) {
  ListContents lists{std::move(uplink), nullptr, fileScanMode};
  // The table replaced lets go of its list before the own list is read, so
  // that a large list and the one it makes way for are held no longer than
  // they must be; its room stays for the new table.
  session.table.clear();
  try {
    if (withOwnList) lists.own = readOwnList(session, fileScanMode);
  } catch (...) {
    takeTable(session, lists, loadTable(lists, session.threads));
    throw;
  }
  return takeTable(session, lists, loadTable(lists, session.threads, std::move(session.table)));
}

// The current AKA's lists in mode, the own list only when withOwnList.
ListContents readCurrentLists(Session& session, bool fileScanMode, bool withOwnList) {
  ListContents lists;
  lists.uplink = std::make_shared<const std::string>(readUplinkContent(session, fileScanMode));
  if (withOwnList) lists.own = readOwnList(session, fileScanMode);
  lists.fileScanMode = fileScanMode;
  return lists;
}

// The table of the current AKA's lists in mode. A list that cannot be read
// leaves the table as it was.
ListEvents rebuildTable(Session& session, bool fileScanMode, bool withOwnList) {
  ListContents lists = readCurrentLists(session, fileScanMode, withOwnList);
  return takeTable(session, lists, loadTable(lists, session.threads, std::move(session.table)));
}

}  // namespace

std::span<const std::string_view> commandNames(bool fileScanMode) {
  if (fileScanMode) return kFileScanCommands;
  return kAreaFixCommands;
}

EntryTable loadTable(const ListContents& lists, Threads threads, EntryTable room) {
  EntryTable table = std::move(room);
  std::size_t before = writeCommands(table, lists.uplink, lists.fileScanMode);
  std::string_view uplink = *lists.uplink;
  bool fileScanMode = lists.fileScanMode;
  // Most lists are plain: the two halves of the list are read as a plain
  // list's while its format is told and the own list's names are gathered.
  auto [firstHalf, secondHalf] = splitPlainList(uplink);
  Rooms rooms = layOutRooms(table, before, firstHalf, secondHalf);
  PlainPart first, second;
  ListFormat format = ListFormat::Plain;
  const std::function<void()> parts[] = {
      [&, half = firstHalf] { first = readPlainPart(uplink, half, fileScanMode, rooms.first); },
      [&, half = secondHalf] { second = readPlainPart(uplink, half, fileScanMode, rooms.second); },
      [&] { format = recogniseListFormat(uplink); },
      [&] {
        if (lists.own) lists.own->names();
      },
  };
  runTasks(parts, threads);
  if (format == ListFormat::Plain) {
    joinHalves(table, before, rooms, first, second);
  } else {
    table.slots().resize(before);
    appendFormattedAreas(table, uplink, format);
  }
  if (lists.own) markOwnListNames(table, lists.own->names());
  return table;
}

std::optional<EntryTable> loadFirstRows(const ListContents& lists, std::size_t rows,
                                        Threads threads) {
  std::string_view uplink = *lists.uplink;
  if (lists.fileScanMode) return std::nullopt;
  // The own list's names are gathered while the list's format is told.
  ListFormat format = ListFormat::Plain;
  const std::function<void()> parts[] = {
      [&] { format = recogniseListFormat(uplink); },
      [&] {
        if (lists.own) lists.own->names();
      },
  };
  runTasks(parts, threads);
  if (format != ListFormat::Plain) return std::nullopt;
  EntryTable table;
  std::size_t before = writeCommands(table, lists.uplink, false);
  if (rows <= before) return std::nullopt;
  // The first areas of a plain AreaFix list are its first area lines: no
  // later line takes one back. One more is read to tell whether there are more.
  std::vector<EntrySlot>& slots = table.slots();
  slots.resize(rows + 1);
  PlainPart first = readPlainPart(uplink, uplink.substr(0, uplink.find('\x1a')), false,
                                  std::span<EntrySlot>(slots).subspan(before));
  if (before + first.areas <= rows) return std::nullopt;
  slots.resize(rows);
  if (lists.own) markOwnListNames(table, lists.own->names());
  return table;
}

ListEvents takeTable(Session& session, const ListContents& lists, EntryTable table) {
  session.fileScanMode = lists.fileScanMode;
  session.table = std::move(table);
  return ListEvents{.tableRebuilt = true};
}

ListEvents switchToAreaFixMode(Session& session) { return rebuildTable(session, false, false); }

ListEvents switchToFileScanMode(Session& session) { return rebuildTable(session, true, false); }

ListEvents reloadCurrentAka(Session& session) {
  auto uplink =
      std::make_shared<const std::string>(readUplinkContent(session, session.fileScanMode));
  return showLists(session, std::move(uplink), session.fileScanMode, true);
}

ListEvents reloadCurrentAka(Session& session, std::shared_ptr<const std::string> uplink) {
  return showLists(session, std::move(uplink), session.fileScanMode, true);
}

ListEvents switchToNextAka(Session& session) {
  int current = session.currentAka;
  session.currentAka = current + 1 > session.settings.akaCount ? 1 : current + 1;
  ListEvents events;
  try {
    events = rebuildTable(session, session.fileScanMode, true);
  } catch (...) {
    session.currentAka = current;  // the table is still the current AKA's
    throw;
  }
  events.akaChanged = true;
  return events;
}

ListContents readFirstTableLists(Session& session) {
  session.currentAka = 1;
  ListContents lists;
  lists.uplink = std::make_shared<const std::string>(readUplinkContent(session, false));
  lists.own = readOwnList(session, false);
  return lists;
}

ListEvents loadFirstTable(Session& session) {
  ListContents lists = readFirstTableLists(session);
  ListEvents events = takeTable(session, lists, loadTable(lists, session.threads));
  events.akaChanged = true;
  return events;
}

}  // namespace tavimor
