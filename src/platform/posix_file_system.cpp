// The POSIX file system's names, and the files its renames replace.
#include "platform/posix_file_system.h"

#include <unistd.h>

#include <climits>

#include "platform/dos_names.h"
#include "platform/replaced_files.h"

namespace tavimor {

PosixFileSystem::PosixFileSystem(std::string baseDir)
    : baseDir_(std::move(baseDir)), replaced_(std::make_unique<posix::ReplacedFiles>()) {
  if (baseDir_.empty()) {
    // Absolute host paths, so that a path written into a tosser file does
    // not depend on the folder the tosser runs in.
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) baseDir_ = cwd;
  }
}

PosixFileSystem::~PosixFileSystem() = default;

std::string PosixFileSystem::hostPath(const std::string& name) {
  return posix::hostPathOf(baseDir_, name);
}

std::unique_ptr<ReplacedFilesHold> PosixFileSystem::holdReplaced() { return replaced_->hold(); }

}  // namespace tavimor
