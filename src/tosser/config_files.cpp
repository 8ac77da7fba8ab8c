// Reading a tosser's configuration with the files it pulls in.
#include "tosser/config_files.h"

#include <filesystem>

#include "platform/runtime_error.h"
#include "tosser/config_parts.h"

namespace tavimor {

namespace {

struct Reader {
  FileSystem& fs;
  const TosserFormat& format;
  const TagFilter& keep;
  ConfigFiles result;
  std::vector<std::string> open;  // host paths of the files being read, outermost first
  std::vector<std::string> seen;  // host paths of every file read

  std::string key(const std::string& name) {
    return std::filesystem::path(fs.hostPath(name)).lexically_normal().string();
  }

  void read(const std::string& name) {
    std::string path = key(name);
    for (const std::string& outer : open)
      if (outer == path)
        throw RuntimeError(kReadError, "cannot include", name, "include loops back");
    for (const std::string& done : seen)
      if (done == path) return;
    seen.push_back(path);
    ConfigFacts facts;
    ConfigFile file = format.readsLinesAlone() ? readConfigInParts(fs, format, name, keep, facts)
                                               : readWhole(name, facts);
    merge(name, facts);
    result.files.push_back(std::move(file));
    open.push_back(path);
    for (const std::string& include : facts.includes) read(nameBeside(fs, name, include));
    open.pop_back();
  }

  ConfigFile readWhole(const std::string& name, ConfigFacts& facts) {
    ConfigFile file{name, readTosserText(fs, name), {}};
    file.definitions = format.definitions(file.text.lines, keep);
    facts = format.facts(file.text.lines);
    return file;
  }

  void merge(const std::string& name, const ConfigFacts& facts) {
    ConfigFacts& all = result.facts;
    for (const std::string& include : facts.includes)
      all.includes.push_back(nameBeside(fs, name, include));
    all.basePaths.insert(all.basePaths.end(), facts.basePaths.begin(), facts.basePaths.end());
    all.baseNumbers.insert(all.baseNumbers.end(), facts.baseNumbers.begin(),
                           facts.baseNumbers.end());
    all.links.insert(all.links.end(), facts.links.begin(), facts.links.end());
    all.netmailAreas.insert(all.netmailAreas.end(), facts.netmailAreas.begin(),
                            facts.netmailAreas.end());
    all.ownAkas.insert(all.ownAkas.end(), facts.ownAkas.begin(), facts.ownAkas.end());
    if (!facts.lockFile.empty()) all.lockFile = nameBeside(fs, name, facts.lockFile);
    if (!facts.fileAreaBaseDir.empty()) all.fileAreaBaseDir = facts.fileAreaBaseDir;
  }
};

}  // namespace

ConfigFiles readConfigFiles(FileSystem& fs, const TosserFormat& format, const TagFilter& keep) {
  Reader reader{fs, format, keep, {}, {}, {}};
  reader.read(format.configFile());
  return std::move(reader.result);
}

}  // namespace tavimor
