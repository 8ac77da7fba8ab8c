// Where the areas a tosser's configuration defines keep what they carry: the
// store of every definition, in the configuration and the files it pulls in.
#pragma once

#include <functional>
#include <string_view>

#include "platform/file_system.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// Called with each definition's tag (as the tosser reads it) and its store.
using StoreSink = std::function<void(std::string_view tag, AreaStore store)>;

/// Gives sink the stores of the definitions whose tags keep takes, file by
/// file in the order they are read; none when the tosser carries no areas of
/// the mode. Throws RuntimeError when a file cannot be read.
void readStores(FileSystem& fs, const TosserFormat& format, const TagFilter& keep,
                const StoreSink& sink);

}  // namespace tavimor
