// Fuzz target: the uplink area list in every format. The first byte's lowest
// bit picks FileScan mode, the rest is the list. The list as the program
// reads it, and as each robot format's reader reads it, gives only entries
// with a mark, a name and a description; a name is the whole tag.
#include "arealist/uplink_list.h"

#include "list_checks.h"

TAVIMOR_FUZZ_TARGET(uplink_list) {
  using namespace tavimor;
  bool fileScanMode = !data.empty() && (data[0] & 1) != 0;
  std::string_view content = data.empty() ? data : data.substr(1);
  bool plain = recogniseListFormat(content) == ListFormat::Plain;
  for (const Entry& entry : fuzz::loadedAreas(content, fileScanMode)) {
    fuzz::checkEntry(entry);
    // A plain list's name is a whole word of the list, ended by a blank, a
    // TAB or the end of its line (a bare tag).
    bool whole = content.ends_with(entry.name);
    for (char end : {' ', '\t', '\r', '\n', '\x1a'})
      whole = whole || content.find(entry.name + end) != std::string_view::npos;
    FUZZ_CHECK(!plain || whole, fuzz::printable(entry.name));
  }
  for (ListFormat format : fuzz::kRobotFormats) {
    for (const ListedArea& area : readFormattedList(content, format)) {
      FUZZ_CHECK(area.mark == ' ' || area.mark == '*', fuzz::printable(area.name));
      fuzz::checkName(area.name);
      fuzz::checkEntry(entryOf(area));
      FUZZ_CHECK(entryOf(area).name == area.name, fuzz::printable(area.name));
    }
  }
}
