// Reading a tosser's configuration with the files it pulls in.
#include "tosser/config_files.h"

#include "tosser/config_parts.h"
#include "tosser/husky_files.h"

namespace tavimor {

ConfigFiles readConfigFiles(FileSystem& fs, const TosserFormat& format, const TagFilter& keep) {
  // husky's language reaches across its files: they are read as husky reads them.
  if (const auto* husky = dynamic_cast<const HuskyFormat*>(&format))
    return readHuskyFiles(fs, *husky, keep);
  // The other tossers read one file; one whose lines are read alone, a part at a time.
  ConfigFiles result;
  if (format.readsLinesAlone()) {
    result.files.push_back(readConfigInParts(fs, format, format.configFile(), keep, result.facts));
    return result;
  }
  ConfigFile file{format.configFile(), readTosserText(fs, format.configFile()), {}, {}};
  file.definitions = format.definitions(file.text.lines, keep);
  result.facts = format.facts(file.text.lines);
  result.files.push_back(std::move(file));
  return result;
}

}  // namespace tavimor
