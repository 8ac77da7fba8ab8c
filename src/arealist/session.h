// The state the area operations work on: settings, the entry table, the
// current AKA and mode, and the screen hooks that a rebuild calls.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// One row of the list: a robot command or an uplink area.
struct Entry {
  std::string mark;         // " ", "*", "#", "~", "+", "-" (empty after a written command)
  std::string name;         // padded with blanks to 40 while loaded
  std::string description;  // padded with blanks to 36 while loaded
};

/// Entries 1..entryCount(); the command entries of the mode come first.
struct EntryTable {
  std::vector<Entry> entries;

  int entryCount() const { return static_cast<int>(entries.size()); }
  Entry& at(int i) { return entries.at(static_cast<std::size_t>(i - 1)); }
  const Entry& at(int i) const { return entries.at(static_cast<std::size_t>(i - 1)); }
};

/// What a rebuild of the table asks of the screen; the ui provides it.
class ListScreen {
 public:
  virtual ~ListScreen() = default;
  virtual void resetView() = 0;
  virtual void drawAkaLine() = 0;
  virtual void drawModeLabel() = 0;
  /// Forgets the key being handled (lastKey := 0).
  virtual void clearLastKey() = 0;
};

struct Session {
  explicit Session(FileSystem& fileSystem) : fs(fileSystem) {}

  FileSystem& fs;
  Settings settings;
  EntryTable table;
  int currentAka = 1;
  bool fileScanMode = false;
  ListScreen* screen = nullptr;  // null: nothing is drawn

  AkaSettings& aka() { return settings.aka(currentAka); }
  const AkaSettings& aka() const { return settings.aka(currentAka); }
  /// Number of command entries of the current mode (6 or 7).
  int commandCount() const { return fileScanMode ? 7 : 6; }
  /// Slot of the first area entry (7 or 8).
  int firstAreaSlot() const { return commandCount() + 1; }
};

}  // namespace tavimor
