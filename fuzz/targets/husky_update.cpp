// Fuzz target: the husky fidoconfig update (see tosser_checks.h for the
// input; the second file is INCLUDE.CFG, which "include include.cfg" pulls
// in). Only the EchoArea statements of cancelled areas may go, with their
// continuation lines (a statement with a variable in it may be one).
#include "tosser/husky_config.h"
#include "tosser/tosser_file.h"
#include "tosser_checks.h"

namespace {

using namespace tavimor;

bool continues(const std::string& line) {
  return line.size() >= 2 && line.back() == '\\' &&
         (line[line.size() - 2] == ' ' || line[line.size() - 2] == '\t');
}

bool cancelledTag(std::string_view tag, const std::set<std::string>& cancelled) {
  if (cancelled.count(upperAscii(tag)) != 0) return true;
  return tag.size() >= 2 && tag.front() == '"' && tag.back() == '"' &&
         cancelled.count(upperAscii(tag.substr(1, tag.size() - 2))) != 0;
}

std::vector<bool> removable(const std::vector<std::string>& lines,
                            const std::set<std::string>& cancelled) {
  std::vector<bool> result;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t first = i;
    std::string joined;  // husky joins the lines of a statement first
    bool more = true;
    while (more && i < lines.size()) {
      more = continues(lines[i]);
      joined.append(lines[i], 0, lines[i].size() - (more ? 1 : 0));
      ++i;
    }
    // A variable may stand for any text, the keyword and the tag included.
    bool area = (equalsIgnoreCase(wordAt(joined, 1), "EchoArea") &&
                 cancelledTag(wordAt(joined, 2), cancelled)) ||
                joined.find('[') != std::string::npos;
    result.insert(result.end(), i - first, area);
  }
  return result;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(husky_update) {
  static const AkaSettings aka = [] {
    AkaSettings a;
    a.ORIGADDR = "2:240/100.5";
    a.DESTADDR = "2:240/5";
    return a;
  }();
  fuzz::TosserTarget target;
  target.configName = "FIDO.CFG";
  target.secondName = "INCLUDE.CFG";
  target.secondIsConfig = true;
  target.format = [](test::MemoryFileSystem& fs, const Settings& settings) {
    return std::make_unique<HuskyFormat>(settings, fs.hostPath(settings.MSGBASE), aka);
  };
  target.removable = removable;
  Settings settings;
  settings.FIDOCONFIG = target.configName;
  settings.MSGBASE = "MSGBASE";
  settings.MAXMSG = "500";
  settings.DAYSTOKEEP = "14";
  fuzz::runTosserTarget(target, data, settings);
}
