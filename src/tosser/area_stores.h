// Where the areas a tosser's configuration defines keep what they carry: the
// store of every definition, in the configuration and the files it pulls in.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/file_system.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// The stores of the areas by the key under which format tells their tags
/// apart (TosserFormat::tagKey); of an area defined twice, the first
/// definition's. None when the tosser carries no areas of the mode. Throws
/// RuntimeError when a file cannot be read.
std::unordered_map<std::string, AreaStore> areaStores(FileSystem& fs, const TosserFormat& format);

}  // namespace tavimor
