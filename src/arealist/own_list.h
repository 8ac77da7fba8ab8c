// The sysop's own subscription list: marks the entries it names with '*'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arealist/session.h"
#include "arealist/uplink_list.h"

namespace tavimor {

/// One line of the own subscription list read: its kind and, when Listed, the
/// whole name (the marker and everything after the name are ignored).
struct OwnListLine {
  LineKind kind = LineKind::Skipped;
  std::string name;
};

/// Reads one line of the own subscription list.
OwnListLine parseOwnListLine(std::string_view line, bool fileScanMode);

/// The names of an own subscription list's content, in file order: of a
/// robot's reply the areas it shows as linked; of a plain list every name,
/// where a dash line takes back the name added last (none when nothing was
/// added yet).
std::vector<std::string> readOwnListNames(std::string_view content, bool fileScanMode);

/// Marks '*' every entry (command entries too) whose name equals one of names
/// exactly: same bytes, letter case counts.
void markOwnListNames(EntryTable& table, const std::vector<std::string>& names);

/// Reads the own subscription list of the current AKA and mode (when named and
/// present) and marks every entry whose name it lists with '*'.
void applyOwnList(Session& session);

}  // namespace tavimor
