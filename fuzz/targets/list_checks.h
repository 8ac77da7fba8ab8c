// What every entry and name read from an area list must be, shared by the
// list targets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "arealist/list_formats.h"
#include "arealist/modes.h"
#include "arealist/session.h"
#include "fuzz_target.h"

namespace tavimor::fuzz {

inline constexpr std::array<ListFormat, 6> kRobotFormats = {
    ListFormat::CrashMail, ListFormat::Husky, ListFormat::SBBSecho,
    ListFormat::FMail,     ListFormat::JNode, ListFormat::FileBone};

inline bool hasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

/// A name as the request, the tosser lines and the rewrite need it: not
/// empty, no blank, no control character (TAB and byte 0 included).
inline void checkName(std::string_view name) {
  FUZZ_CHECK(!name.empty(), "empty name");
  FUZZ_CHECK(name.find(' ') == std::string_view::npos, printable(name));
  FUZZ_CHECK(!hasControlCharacter(name), printable(name));
}

/// The table the loader reads from content, no own list applied.
inline EntryTable loadedTable(std::string_view content, bool fileScanMode) {
  return loadTable({std::make_shared<const std::string>(content), nullptr, fileScanMode},
                   Threads::None);
}

/// The areas of the table the loader reads from content, as values.
inline std::vector<Entry> loadedAreas(std::string_view content, bool fileScanMode) {
  EntryTable table = loadedTable(content, fileScanMode);
  std::vector<Entry> areas;
  for (int i = static_cast<int>(commandNames(fileScanMode).size()) + 1; i <= table.entryCount();
       ++i)
    areas.push_back(table.at(i).value());
  return areas;
}

inline void checkEntry(const EntryView& entry) {
  FUZZ_CHECK(entry.mark == " " || entry.mark == "*" || entry.mark == "#" || entry.mark == "~",
             printable(entry.mark));
  checkName(entry.name);
  FUZZ_CHECK(entry.description.empty() || entry.description.back() != ' ',
             printable(entry.description));
}

}  // namespace tavimor::fuzz
