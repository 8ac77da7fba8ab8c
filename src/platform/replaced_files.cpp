// Large replaced files, closed on a thread of their own once no hold is left.
#include "platform/replaced_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "platform/posix_files.h"

namespace tavimor::posix {

namespace {

// A file from this size on is given back to the disk away from the rename
// that replaces it.
constexpr off_t kLargeFile = off_t{1} << 20;

}  // namespace

class ReplacedFiles::Hold : public ReplacedFilesHold {
 public:
  explicit Hold(ReplacedFiles& files) : files_(files) {}
  ~Hold() override { files_.unhold(); }

 private:
  ReplacedFiles& files_;
};

ReplacedFiles::~ReplacedFiles() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  for (int fd : fds_) ::close(fd);
}

int ReplacedFiles::openLarge(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      st.st_size < kLargeFile)
    return -1;
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | kNoWait);
}

// Giving a large file's blocks back to the disk takes milliseconds (4 ms for
// 6 MB on ext4), and a rename over a file of one name does it before it
// returns. A replaced file held open keeps its blocks until its last handle
// is closed, which the thread does while the caller goes on. While replaced
// files are held, it waits until they are released: the disk's journal is
// busy with giving the room back for a while and would hold up the caller's
// next rename or sync.
void ReplacedFiles::giveBack(int fd) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        ::close(fd);  // no thread to be had: given back here, as without one
        return;
      }
    }
    fds_.push_back(fd);
  }
  wake_.notify_one();
}

std::unique_ptr<ReplacedFilesHold> ReplacedFiles::hold() {
  auto held = std::make_unique<Hold>(*this);
  std::lock_guard<std::mutex> lock(mutex_);
  ++holds_;
  return held;
}

void ReplacedFiles::unhold() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --holds_;
  }
  wake_.notify_one();
}

void ReplacedFiles::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    wake_.wait(lock, [this] { return stop_ || (!fds_.empty() && holds_ == 0); });
    while (!fds_.empty() && (holds_ == 0 || stop_)) {
      int fd = fds_.back();
      fds_.pop_back();
      lock.unlock();
      ::close(fd);
      lock.lock();
    }
  }
}

}  // namespace tavimor::posix
