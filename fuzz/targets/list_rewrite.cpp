// Fuzz target: the list rewrite read back. The first byte's lowest bit picks
// FileScan mode, the rest is the uplink list. The table read from it is
// written as the rewrite writes it and read again: it gives the same table
// whenever its names and descriptions hold none of the characters the plain
// list reader treats specially. The list on disk is replaced whole, its
// first version kept under the backup name, with no temporary file left.
#include "arealist/list_rewrite.h"

#include "arealist/uplink_list.h"
#include "list_checks.h"
#include "support/memory_file_system.h"
#include "support/oracles.h"

namespace {

using namespace tavimor;

bool startsOrEndsWith(std::string_view text, char c) {
  return !text.empty() && (text.front() == c || text.back() == c);
}

// True when the written line of entry reads back as entry.
bool readsBack(const Entry& entry, bool fileScanMode) {
  const std::string& name = entry.name;
  const std::string& description = entry.description;
  std::string text = name + " " + description;  // the line after its marker
  std::string line = (entry.mark == " " ? "" : entry.mark) + text;
  bool markerAhead = text.substr(0, 3).find_first_of("*#~") != std::string::npos;
  return line.size() >= 4 && line[0] != ';' && !markerAhead && !description.empty() &&
         line.find('>') == std::string::npos && description.find(']') == std::string::npos &&
         !startsOrEndsWith(description, '"') && description.find_first_of(" \t") != 0 &&
         !(fileScanMode && line.find("--") != std::string::npos);
}

}  // namespace

TAVIMOR_FUZZ_TARGET(list_rewrite) {
  bool fileScanMode = !data.empty() && (data[0] & 1) != 0;
  std::string_view content = data.empty() ? data : data.substr(1);
  std::vector<Entry> areas = fuzz::loadedAreas(content, fileScanMode);
  std::string written = formatUplinkList(areas);
  std::vector<Entry> again = fuzz::loadedAreas(written, fileScanMode);
  bool plain = true;
  for (const Entry& entry : areas) plain = plain && readsBack(entry, fileScanMode);
  if (plain) {
    // Known and left alone: written back, a plain list's line can take the
    // shape of a robot's row (its bracket prefix dropped, "Area X 1 ..." is a
    // FILEBONE row), and then the list reads back as that format. Real lists
    // do not do this; inputs made up to do it are kept in fuzz/known.
    bool readAsPlain = recogniseListFormat(written) == ListFormat::Plain;
    FUZZ_KNOWN_CHECK(readAsPlain, fuzz::printable(written));
    if (readAsPlain) FUZZ_CHECK(areas == again, fuzz::printable(written));
  }
  test::MemoryFileSystem fs;
  fs.write("LISTS\\AREAS.LST", std::string(content));
  replaceUplinkList(fs, "LISTS\\AREAS.LST", written);
  FUZZ_CHECK(fs.read("LISTS\\AREAS.LST") == written, "list not replaced");
  FUZZ_CHECK(fs.read("LISTS\\AREAS.old") == content, "backup differs");
  FUZZ_CHECK(fs.files().size() == 2, "a temporary file was left");
}
