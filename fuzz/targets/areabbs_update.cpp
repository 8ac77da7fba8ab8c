// Fuzz target: the AREA.BBS update (see tosser_checks.h for the input; a
// "TYP x" line picks the line type). Only the lines of cancelled areas may
// go; kept lines lose their leading blanks. The first line is the origin
// line and never an area.
#include "tosser/area_bbs.h"
#include "tosser/tosser_file.h"
#include "tosser_checks.h"

namespace {

using namespace tavimor;

std::vector<bool> removable(const std::vector<std::string>& lines,
                            const std::set<std::string>& cancelled) {
  std::vector<bool> result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    std::size_t first = line.find_first_not_of(" \t");
    bool area = first != std::string_view::npos && line[first] != ';' &&
                cancelled.count(upperAscii(wordAt(line, 2))) != 0;
    result.push_back(area && i > 0);
  }
  return result;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(areabbs_update) {
  fuzz::TosserTarget target;
  target.configName = "AREA.BBS";
  target.secondName = "AREABBS.DAT";
  target.format = [](test::MemoryFileSystem& fs, const Settings& settings) {
    return std::make_unique<AreaBbsFormat>(settings, numberedBaseFolder(fs, settings), "2:240/5");
  };
  target.removable = removable;
  target.kept = [](const std::string& line) { return std::string(trimLeftBlanks(line)); };
  Settings settings;
  settings.AREABBS = target.configName;
  settings.MSGBASE = "C:\\SQUISH";
  settings.TYP = "S";
  fuzz::runTosserTarget(target, data, settings);
}
