// Rebuilding the entry table for a mode or an AKA.
#include "arealist/modes.h"

#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <span>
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

// What a second thread finds out while this one reads the first half of the
// list as a plain list.
struct Findings {
  ListFormat format = ListFormat::Plain;
  PlainPart secondHalf;
};

// The areas of the uplink list's content, put in the table from entry
// before on (the entries there are written over: room their strings have is
// used again), and the own list's names with its content. A second thread
// tells the list's format and reads the second half of the list as a plain
// list while this one reads the first half and gathers the own list's names;
// each half is read into its own room in the table. Most lists are plain; one
// in another format is read again as that.
std::shared_ptr<const OwnNamesHeld> readAreas(EntryTable& table, std::size_t before,
                                              std::string_view uplink,
                                              std::optional<std::string> own, bool fileScanMode,
                                              std::optional<ListFormat> known = std::nullopt) {
  // Named views, not a structured binding: the worker captures them.
  std::pair<std::string_view, std::string_view> halves = splitPlainList(uplink);
  std::string_view firstHalf = halves.first, secondHalf = halves.second;
  std::size_t firstRoom = lineCount(firstHalf);
  std::size_t secondRoom = lineCount(secondHalf);
  std::span<Entry> rooms;
  // The worker tells the format while the rooms are laid out, and reads its
  // half once they are. Until it is joined the table keeps its size: each
  // thread writes only the entries of its own room.
  std::promise<void> laidOut;
  std::future<Findings> findings =
      std::async(std::launch::async, [&, ready = laidOut.get_future()] {
        Findings found;
        found.format = known ? *known : recogniseListFormat(uplink);
        ready.wait();
        if (found.format == ListFormat::Plain && rooms.size() == firstRoom + secondRoom)
          found.secondHalf = readPlainPart(secondHalf, fileScanMode, rooms.subspan(firstRoom));
        return found;
      });
  try {
    reserveLarge(table.entries, before + firstRoom + secondRoom);
    table.entries.resize(before + firstRoom + secondRoom);
  } catch (...) {
    laidOut.set_value();  // with no room: the worker must not wait for ever
    throw;
  }
  rooms = std::span<Entry>(table.entries).subspan(before);
  laidOut.set_value();
  PlainPart first = readPlainPart(firstHalf, fileScanMode, rooms.first(firstRoom));
  std::shared_ptr<const OwnNamesHeld> names;
  if (own) names = std::make_shared<const OwnNamesHeld>(std::move(*own), fileScanMode);
  Findings found = findings.get();
  if (found.format == ListFormat::Plain) {
    // The second half's dash lines before its first area take back areas of the first.
    std::size_t kept = first.areas - std::min(first.areas, found.secondHalf.takenBack);
    auto second = rooms.begin() + static_cast<std::ptrdiff_t>(firstRoom);
    std::move(second, second + static_cast<std::ptrdiff_t>(found.secondHalf.areas),
              rooms.begin() + static_cast<std::ptrdiff_t>(kept));
    table.entries.resize(before + kept + found.secondHalf.areas);
  } else {
    table.entries.resize(before);
    appendFormattedAreas(table, uplink, found.format);
  }
  return names;
}

// The areas of uplink appended to table, marked from the own list's content
// when there is one; returns the names marked from.
std::shared_ptr<const OwnNamesHeld> appendMarkedAreas(EntryTable& table, std::string_view uplink,
                                                      std::optional<std::string> own,
                                                      bool fileScanMode) {
  std::shared_ptr<const OwnNamesHeld> names =
      readAreas(table, table.entries.size(), uplink, std::move(own), fileScanMode);
  if (names) markOwnListNames(table, names->names);
  return names;
}

void appendCommands(EntryTable& table, bool fileScanMode) {
  for (std::string_view command : commandNames(fileScanMode))
    table.entries.push_back(Entry{" ", std::string(command), ""});
}

// The command entries of the mode written over the first entries of the
// table; returns their number.
std::size_t writeCommands(EntryTable& table, bool fileScanMode) {
  std::span<const std::string_view> commands = commandNames(fileScanMode);
  if (table.entries.size() < commands.size()) table.entries.resize(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    Entry& entry = table.entries[i];
    entry.mark.assign(" ");
    entry.name.assign(commands[i]);
    entry.description.clear();
  }
  return commands.size();
}

// The table of session's plain AreaFix list (its content in listAsRead),
// first only up to its first areas areas: the rest is read by another thread
// (finishTable takes it). The own list's names are gathered while the list's
// format is told; a list in a robot's format is read whole at once.
void readFirstAreasFirst(Session& session, std::optional<std::string> own, std::size_t areas) {
  std::string_view uplink = *session.listAsRead;
  std::future<std::shared_ptr<const OwnNamesHeld>> named =
      std::async(std::launch::async, [content = std::move(own)]() mutable {
        std::shared_ptr<const OwnNamesHeld> names;
        if (content) names = std::make_shared<const OwnNamesHeld>(std::move(*content), false);
        return names;
      });
  ListFormat format;
  try {
    format = recogniseListFormat(uplink);
  } catch (...) {
    named.wait();
    throw;
  }
  // The own list's names, with its content: shared with the thread that reads the rest.
  std::shared_ptr<const OwnNamesHeld> held = named.get();
  session.ownNames = held;
  EntryTable& table = session.table;
  std::size_t before = table.entries.size();
  if (format != ListFormat::Plain) {
    appendFormattedAreas(table, uplink, format);
  } else {
    // The first areas of a plain AreaFix list are its first area lines: no
    // later line takes one back.
    table.entries.resize(before + areas);
    PlainPart first = readPlainPart(uplink.substr(0, uplink.find('\x1a')), false,
                                    std::span<Entry>(table.entries).subspan(before));
    table.entries.resize(before + first.areas);
    if (first.areas == areas) {
      session.tableRest = std::async(std::launch::async, [uplink, held] {
        EntryTable whole;
        appendCommands(whole, false);
        readAreas(whole, whole.entries.size(), uplink, std::nullopt, false, ListFormat::Plain);
        if (held) markOwnListNames(whole, held->names);
        return whole;
      });
    }
  }
  if (held) markOwnListNames(table, held->names);
}

// Drops the old table (its marks are lost), lays out the command entries of
// the mode and the areas of the uplink list after them; with the own list,
// marks the entries it names. The list is read from its file, the own list
// after it. With firstAreas, a plain AreaFix list is read up to that many
// areas first and the rest later (finishTable).
ListEvents rebuildTable(Session& session, bool fileScanMode, bool withOwnList,
                        std::size_t firstAreas = 0) {
  finishTable(session);
  session.fileScanMode = fileScanMode;
  session.table.entries.clear();
  session.ownNames.reset();  // of the table that goes
  appendCommands(session.table, fileScanMode);
  std::string uplink = readUplinkContent(session);
  std::optional<std::string> own;
  try {
    if (withOwnList) own = readOwnListContent(session);
  } catch (...) {
    // The areas are there, unmarked, as when the own list fails after them.
    appendUplinkAreas(session.table, uplink, fileScanMode);
    session.listAsRead = std::move(uplink);
    throw;
  }
  if (firstAreas > 0 && !fileScanMode) {
    session.listAsRead = std::move(uplink);
    readFirstAreasFirst(session, std::move(own), firstAreas);
    return ListEvents{.tableRebuilt = true};
  }
  session.ownNames = appendMarkedAreas(session.table, uplink, std::move(own), fileScanMode);
  session.listAsRead = std::move(uplink);
  return ListEvents{.tableRebuilt = true};
}

// The table read anew from the list as just written, into the entries the
// table has (a large table costs no fresh memory), marked from the names
// gathered ahead when the own list on disk is still the one they come from,
// else from the own list as it is now, as rebuildTable reads it.
ListEvents takeReadAhead(Session& session, ReadAhead& ahead) {
  finishTable(session);
  bool fileScanMode = session.fileScanMode;
  std::optional<std::string> own;
  try {
    own = readOwnListContent(session);
  } catch (...) {
    session.table.entries.clear();
    appendCommands(session.table, fileScanMode);
    appendUplinkAreas(session.table, ahead.content, fileScanMode);
    session.listAsRead = std::move(ahead.content);
    throw;
  }
  std::size_t commands = writeCommands(session.table, fileScanMode);
  std::vector<Entry>& entries = session.table.entries;
  // The names gathered ahead hold the own list's content as it was read then.
  const bool sameOwnList =
      ahead.ownListRead && (own ? ahead.names && ahead.names->content == *own : !ahead.names);
  if (sameOwnList) session.ownNames = ahead.names;
  if (sameOwnList && ahead.areas) {
    // Read and marked already: only the command entries are left to mark.
    entries.resize(commands + ahead.areas->size());
    for (std::size_t i = 0; i < ahead.areas->size(); ++i)
      fillEntry(entries[commands + i], (*ahead.areas)[i]);
    for (std::size_t i = 0; i < commands && ahead.names; ++i)
      if (ahead.names->names.contains(entries[i].name)) entries[i].mark.assign(1, '*');
  } else if (sameOwnList) {
    readAreas(session.table, commands, ahead.content, std::nullopt, fileScanMode);
    if (ahead.names) markOwnListNames(session.table, ahead.names->names);
  } else {
    session.ownNames =
        readAreas(session.table, commands, ahead.content, std::move(own), fileScanMode);
    if (session.ownNames) markOwnListNames(session.table, session.ownNames->names);
  }
  session.listAsRead = std::move(ahead.content);
  return ListEvents{.tableRebuilt = true};
}

}  // namespace

void readAhead(ReadAhead& ahead, bool fileScanMode, const std::function<void()>& contentReady) {
  if (ahead.ownList) {
    // The names of an own list that is as it was are those gathered before.
    if (ahead.known && ahead.known->holds(*ahead.ownList, fileScanMode))
      ahead.names = ahead.known;
    else
      ahead.names = std::make_shared<const OwnNamesHeld>(std::move(*ahead.ownList), fileScanMode);
    ahead.ownList.reset();
  }
  contentReady();
  // The list's format is told on another thread while its areas are read as
  // a plain list's, which are kept only when it is one.
  std::future<bool> plain = std::async(std::launch::async, [&ahead] {
    return recogniseListFormat(ahead.content) == ListFormat::Plain;
  });
  std::vector<AreaView> areas = readPlainAreaViews(ahead.content, fileScanMode);
  // An area the list itself marks '*' (as a rewritten list marks the own
  // and ordered ones) keeps that mark whatever the own list says.
  if (ahead.names)
    for (AreaView& area : areas)
      if (area.mark != '*' && ahead.names->names.contains(area.name)) area.mark = '*';
  if (plain.get()) ahead.areas = std::move(areas);
}

void finishTable(Session& session) {
  if (session.tableRest.valid()) session.table = session.tableRest.get();
}

std::span<const std::string_view> commandNames(bool fileScanMode) {
  if (fileScanMode) return kFileScanCommands;
  return kAreaFixCommands;
}

ListEvents switchToAreaFixMode(Session& session) { return rebuildTable(session, false, false); }

ListEvents switchToFileScanMode(Session& session) { return rebuildTable(session, true, false); }

ListEvents reloadCurrentAka(Session& session) {
  return rebuildTable(session, session.fileScanMode, true);
}

ListEvents reloadCurrentAka(Session& session, ReadAhead& ahead) {
  return takeReadAhead(session, ahead);
}

ListEvents switchToNextAka(Session& session) {
  session.currentAka =
      session.currentAka + 1 > session.settings.akaCount ? 1 : session.currentAka + 1;
  ListEvents events = reloadCurrentAka(session);
  events.akaChanged = true;
  return events;
}

ListEvents loadFirstTable(Session& session, int firstRows) {
  session.currentAka = 1;
  std::size_t commands = kAreaFixCommands.size();
  std::size_t rows = firstRows > 0 ? static_cast<std::size_t>(firstRows) : 0;
  std::size_t firstAreas = rows > commands ? rows - commands : 0;
  ListEvents events = rebuildTable(session, false, true, firstAreas);
  events.akaChanged = true;
  return events;
}

}  // namespace tavimor
