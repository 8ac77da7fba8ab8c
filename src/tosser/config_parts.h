// A configuration whose lines are read alone (TosserFormat::readsLinesAlone),
// read a part at a time: of its lines only those of the definitions kept,
// and those its rewrite does not write as they stand, are held.
#pragma once

#include <string>

#include "tosser/area_stores.h"
#include "tosser/config_files.h"

namespace tavimor {

/// The file name of format's configuration: its definitions whose tags keep
/// takes, with their lines, and the facts of all its lines (into facts).
ConfigFile readConfigInParts(FileSystem& fs, const TosserFormat& format, const std::string& name,
                             const TagFilter& keep, ConfigFacts& facts);

/// Gives sink the stores of the definitions of format's configuration whose
/// tags keep takes, in file order, holding none of them.
void readStoresInParts(FileSystem& fs, const TosserFormat& format, const TagFilter& keep,
                       const StoreSink& sink);

}  // namespace tavimor
