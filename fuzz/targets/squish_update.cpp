// Fuzz target: the Squish configuration update (see tosser_checks.h for the
// input). Only the EchoArea lines of cancelled areas may go.
#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"
#include "tosser_checks.h"

namespace {

using namespace tavimor;

std::vector<bool> removable(const std::vector<std::string>& lines,
                            const std::set<std::string>& cancelled) {
  std::vector<bool> result;
  for (const std::string& line : lines)
    result.push_back(equalsIgnoreCase(wordAt(line, 1), "EchoArea") &&
                     cancelled.count(upperAscii(wordAt(line, 2))) != 0);
  return result;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(squish_update) {
  fuzz::TosserTarget target;
  target.configName = "SQUISH.CFG";
  target.secondName = "AREASQ.DAT";
  target.format = [](test::MemoryFileSystem& fs, const Settings& settings) {
    return std::make_unique<SquishFormat>(settings, numberedBaseFolder(fs, settings), "2:240/5");
  };
  target.removable = removable;
  Settings settings;
  settings.SQUISHPATH = target.configName;
  settings.MSGBASE = "C:\\SQUISH";
  settings.DAYSTOKEEP = "14";
  fuzz::runTosserTarget(target, data, settings);
}
