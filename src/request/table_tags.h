// The area entries of a table found by their tags, told apart as a tosser
// tells them (exactly, or whatever the letter case): a flat table of entry
// numbers that looks into the table's own names, so that a table of a
// million areas costs a few megabytes.
#pragma once

#include <string_view>
#include <vector>

#include "arealist/session.h"

namespace tavimor {

class TableTags {
 public:
  /// The area entries of session's table; of two with one tag, the first.
  /// The table must outlive this and stay as it is.
  TableTags(const Session& session, bool caseBlind);
  /// The entry of tag's area; 0 when the table has none.
  int entryOf(std::string_view tag) const;

 private:
  std::size_t hashOf(std::string_view tag) const;
  bool same(std::string_view a, std::string_view b) const;

  const EntryTable& table_;
  bool caseBlind_;
  std::vector<int> slots_;  // entry numbers, 0 for a free slot; a power of two, at least half free
};

}  // namespace tavimor
