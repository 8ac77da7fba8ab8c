// The state the area operations work on: settings, the entry table, the
// current AKA and mode.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"
#include "platform/parallel.h"

namespace tavimor {

class OwnList;

/// One row of the list: a robot command or an uplink area. The texts are held
/// without padding; the screen and the files pad them where they need to.
struct Entry {
  std::string mark;         // " ", "*", "#", "~", "+", "-"
  std::string name;         // the whole tag: no blank, no control character
  std::string description;  // whole, no trailing blank (the screen shows 36); empty for a command
};

/// Entries 1..entryCount(); the command entries of the mode come first.
struct EntryTable {
  std::vector<Entry> entries;

  int entryCount() const { return static_cast<int>(entries.size()); }
  Entry& at(int i) { return entries.at(static_cast<std::size_t>(i - 1)); }
  const Entry& at(int i) const { return entries.at(static_cast<std::size_t>(i - 1)); }
};

/// What an operation on the table did, so that the screen can follow.
struct ListEvents {
  bool tableRebuilt = false;  // the table was built anew from the list files
  bool akaChanged = false;    // another AKA is current
};

struct Session {
  explicit Session(FileSystem& fileSystem) : fs(fileSystem) {}

  FileSystem& fs;
  Settings settings;
  EntryTable table;
  int currentAka = 1;
  bool fileScanMode = false;
  // The uplink list's content as the table was read from it (nothing when the
  // table comes from no file); a request compares it with the file on disk.
  std::shared_ptr<const std::string> listAsRead;
  // The own list the table was marked from, kept with its names for the next
  // reading of the same list.
  std::shared_ptr<const OwnList> ownList;
  // Whether reading a table and writing a request's files may use threads.
  Threads threads = Threads::Some;

  AkaSettings& aka() { return settings.aka(currentAka); }
  const AkaSettings& aka() const { return settings.aka(currentAka); }
  /// Number of command entries of the current mode (6 or 7).
  int commandCount() const { return fileScanMode ? 7 : 6; }
  /// Slot of the first area entry (7 or 8).
  int firstAreaSlot() const { return commandCount() + 1; }
};

}  // namespace tavimor
