// The POSIX file system's names, the files its renames replace, and the files a
// signal that ends the process removes.
#include "platform/posix_file_system.h"

#include <unistd.h>

#include <climits>

#include "platform/dos_names.h"
#include "platform/replaced_files.h"
#include "platform/termination.h"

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

namespace {

class RemovedWithTheProcess : public RemovalOnTermination {
 public:
  explicit RemovedWithTheProcess(const std::string& path) : removed_(path) {}

 private:
  RemovedOnTermination removed_;
};

}  // namespace

std::unique_ptr<RemovalOnTermination> PosixFileSystem::removeOnTermination(
    const std::string& name) {
  return std::make_unique<RemovedWithTheProcess>(hostPath(name));
}

}  // namespace tavimor
