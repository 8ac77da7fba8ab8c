// The existence probes and the quiet removal, which turn a failure into false.
#include "platform/probes.h"

#include "platform/runtime_error.h"

namespace tavimor {

bool fileExists(FileSystem& fs, const std::string& name) {
  try {
    return !name.empty() && fs.canOpen(name);
  } catch (...) {
    return false;
  }
}

bool dirExists(FileSystem& fs, const std::string& path) {
  try {
    std::string probe = path.substr(0, 67);
    return !probe.empty() && fs.findAny(probe);
  } catch (...) {
    return false;
  }
}

bool removeQuietly(FileSystem& fs, const std::string& name) {
  try {
    fs.remove(name);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace tavimor
