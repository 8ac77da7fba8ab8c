// Fuzz target: the own subscription list in every format. The first byte's
// lowest bit picks FileScan mode, the rest is the list; every name read is a
// name, and marking a table with them marks only entries of those names.
#include "arealist/own_list.h"

#include <set>

#include "list_checks.h"
#include "support/oracles.h"

TAVIMOR_FUZZ_TARGET(own_list) {
  using namespace tavimor;
  bool fileScanMode = !data.empty() && (data[0] & 1) != 0;
  std::string_view content = data.empty() ? data : data.substr(1);
  std::vector<std::string> names = readOwnListNames(content, fileScanMode);
  for (const std::string& name : names) fuzz::checkName(name);
  EntryTable table = fuzz::loadedTable(content, fileScanMode);
  EntryTable before = table;
  markOwnListNames(table, names);
  std::set<std::string, std::less<>> listed(names.begin(), names.end());
  for (int i = 1; i <= table.entryCount(); ++i) {
    EntryView entry = table.at(i);
    bool named = listed.count(entry.name) != 0;
    FUZZ_CHECK(entry.mark == (named ? "*" : before.at(i).mark), fuzz::printable(entry.name));
  }
}
