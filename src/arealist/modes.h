// The two modes and the AKA switch: each rebuilds the entry table from the
// list files of the current AKA and reports it, so the screen can follow.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arealist/own_list.h"
#include "arealist/session.h"
#include "arealist/uplink_list.h"

namespace tavimor {

/// The robot commands of a mode, in their slots 1..6 (AreaFix) or 1..7 (FileScan).
std::span<const std::string_view> commandNames(bool fileScanMode);

/// AreaFix mode for the current AKA: command entries, then the uplink's echo
/// areas (the marks of the old table are lost).
ListEvents switchToAreaFixMode(Session& session);
/// FileScan mode for the current AKA, as switchToAreaFixMode.
ListEvents switchToFileScanMode(Session& session);
/// The current AKA's table built anew in the current mode from its list
/// files, with its own subscription list applied (after a request).
ListEvents reloadCurrentAka(Session& session);

/// The current AKA's uplink list as just written, with the own list as it
/// was read before the writes and its names, gathered while they were made.
struct ReadAhead {
  std::string content;
  bool ownListRead = false;            // false: reading the own list failed
  std::optional<std::string> ownList;  // its content; nothing when there is none
  // Names gathered before (the session's), used when ownList is their content.
  std::shared_ptr<const OwnNamesHeld> known;
  // The names of ownList, with its content (taken from ownList).
  std::shared_ptr<const OwnNamesHeld> names;
  // The areas of a plain list's content, views into it, marked '*' where
  // names has them; nothing for a list in another format.
  std::optional<std::vector<AreaView>> areas;
};
/// Gathers names of ahead from its own list (known's when they are of the
/// same content), then, once contentReady returns, its areas from its
/// content; reads nothing else, so it may run while the files are written.
void readAhead(ReadAhead& ahead, bool fileScanMode, const std::function<void()>& contentReady);
/// reloadCurrentAka with the uplink list read ahead: its file is not read
/// again, nor the own list's names when the own list is still the one they
/// come from. The table is read into the entries it has, their room used again.
ListEvents reloadCurrentAka(Session& session, ReadAhead& ahead);
/// On to the next AKA (after the last: AKA 1) in the current mode, with its
/// own subscription list applied.
ListEvents switchToNextAka(Session& session);
/// The first table of a run: AreaFix mode of AKA 1, with MYECHOLIST applied
/// when it is set. With firstRows, a long plain list is read first up to the
/// table's first firstRows entries, which are then as the whole table will
/// have them, and the rest on another thread until finishTable.
ListEvents loadFirstTable(Session& session, int firstRows = 0);
/// Waits for the rest of a table that loadFirstTable read in part, and takes it.
void finishTable(Session& session);

}  // namespace tavimor
