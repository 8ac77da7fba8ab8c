// The stores of the areas a tosser's configuration defines.
#include "tosser/area_stores.h"

#include "tosser/config_files.h"
#include "tosser/config_parts.h"

namespace tavimor {

// Routes the configuration to sink by one of two readings: part by part when lines are read alone,
// otherwise whole, file by file.
void readStores(FileSystem& fs, const TosserFormat& format, const TagFilter& keep,
                const StoreSink& sink) {
  if (!format.carriesAreas()) return;
  if (format.readsLinesAlone()) return readStoresInParts(fs, format, keep, sink);
  ConfigFiles config = readConfigFiles(fs, format, keep);
  for (const ConfigFile& file : config.files) {
    // Stores already in the file win, because storesOf sees one file and misses husky defaults set
    // in another.
    std::vector<AreaStore> stores =
        file.stores ? *file.stores : format.storesOf(file.text.lines, file.definitions);
    for (std::size_t i = 0; i < stores.size(); ++i)
      sink(file.definitions[i].tag, std::move(stores[i]));
  }
}

}  // namespace tavimor
