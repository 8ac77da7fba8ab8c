// The session every suite starts from: settings for some AKAs and an entry
// table on an in-memory file system.
#pragma once

#include <string>

#include "arealist/session.h"
#include "support/memory_file_system.h"

namespace tavimor::test {

struct SessionFixture {
  /// akaCount AKAs with the default settings; AreaFix mode, AKA 1, an empty table.
  explicit SessionFixture(int akaCount = 1);
  SessionFixture(const SessionFixture&) = delete;
  SessionFixture& operator=(const SessionFixture&) = delete;

  /// The command entries of the current mode, unmarked (as a mode switch lays them out).
  void addCommands();
  /// Adds an entry after the last one.
  void addEntry(const std::string& mark, const std::string& name,
                const std::string& description = "");
  /// Index of the first entry called name, or 0.
  int indexOf(const std::string& name) const;

  MemoryFileSystem fs;
  Session session;
};

}  // namespace tavimor::test
