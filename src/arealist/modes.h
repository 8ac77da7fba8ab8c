// The two modes and the AKA switch: each rebuilds the entry table from the
// list files of the current AKA and reports it, so the screen can follow.
// Tables are read by one loader, which gives them whole.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arealist/own_list.h"
#include "arealist/session.h"
#include "platform/parallel.h"

namespace tavimor {

/// The robot commands of a mode, in their slots 1..6 (AreaFix) or 1..7 (FileScan).
std::span<const std::string_view> commandNames(bool fileScanMode);

/// What a table is read from.
struct ListContents {
  std::shared_ptr<const std::string> uplink;  // the uplink list's content
  std::shared_ptr<const OwnList> own;         // the own list; nullptr: none applied
  bool fileScanMode = false;
};

/// The table of lists: the command entries of the mode, then the uplink
/// list's areas, marked '*' where the own list names them. A long plain list
/// is read in two halves at once with Threads::Some; its areas look into
/// lists.uplink, which the table keeps. The room of room's entries is used
/// again.
EntryTable loadTable(const ListContents& lists, Threads threads, EntryTable room = {});
/// The first rows entries of loadTable(lists) for a plain AreaFix list that
/// has more: they can be shown while the rest is read. Nothing for any other list.
std::optional<EntryTable> loadFirstRows(const ListContents& lists, std::size_t rows,
                                        Threads threads);
/// Makes table, read from lists, the session's table (the marks of the old one are lost).
ListEvents takeTable(Session& session, const ListContents& lists, EntryTable table);

/// AreaFix mode for the current AKA: command entries, then the uplink's echo
/// areas (the marks of the old table are lost). Like every switch below, it
/// throws RuntimeError when a list cannot be read, the table and the AKA left
/// as they were.
ListEvents switchToAreaFixMode(Session& session);
/// FileScan mode for the current AKA, as switchToAreaFixMode.
ListEvents switchToFileScanMode(Session& session);
/// The current AKA's table built anew in the current mode from its list
/// files, with its own subscription list applied (after a request).
ListEvents reloadCurrentAka(Session& session);
/// reloadCurrentAka with uplink as the uplink list's content (as just written):
/// only the own list is read.
ListEvents reloadCurrentAka(Session& session, std::shared_ptr<const std::string> uplink);
/// On to the next AKA (after the last: AKA 1) in the current mode, with its
/// own subscription list applied.
ListEvents switchToNextAka(Session& session);
/// The lists of the first table of a run: AreaFix mode of AKA 1 (made
/// current), with MYECHOLIST when it is set.
ListContents readFirstTableLists(Session& session);
/// The first table of a run, read whole: readFirstTableLists, loadTable, takeTable.
ListEvents loadFirstTable(Session& session);

}  // namespace tavimor
