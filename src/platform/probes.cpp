// The existence probes, which turn every failure into false.
#include "platform/probes.h"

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

}  // namespace tavimor
