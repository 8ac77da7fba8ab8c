// The state the area operations work on: settings, the entry table, the
// current AKA and mode.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arealist/entry_table.h"
#include "config/settings.h"
#include "platform/file_system.h"
#include "platform/parallel.h"

namespace tavimor {

/// What an operation on the table did, so that the screen can follow.
struct ListEvents {
  bool tableRebuilt = false;  // the table was built anew from the list files
  bool akaChanged = false;    // another AKA is current
};

struct Session {
  explicit Session(FileSystem& fileSystem) : fs(fileSystem) {}

  FileSystem& fs;
  Settings settings;
  // The table, with the uplink list's content it was read from
  // (table.list()), which a request compares with the file on disk.
  EntryTable table;
  int currentAka = 1;
  bool fileScanMode = false;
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
