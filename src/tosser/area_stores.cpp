// The stores of every area a tosser's configuration defines.
#include "tosser/area_stores.h"

#include "tosser/config_files.h"

namespace tavimor {

std::unordered_map<std::string, AreaStore> areaStores(FileSystem& fs, const TosserFormat& format) {
  std::unordered_map<std::string, AreaStore> stores;
  if (!format.carriesAreas()) return stores;
  ConfigFiles config = readConfigFiles(fs, format, [](std::string_view) { return true; });
  for (const ConfigFile& file : config.files) {
    std::vector<AreaStore> found = format.storesOf(file.text.lines, file.definitions);
    for (std::size_t i = 0; i < found.size(); ++i)
      stores.emplace(format.tagKey(file.definitions[i].tag), std::move(found[i]));
  }
  return stores;
}

}  // namespace tavimor
