// Large files that renames replace, given back to the disk away from the
// renames: a replaced file held open keeps its room until its last handle is
// closed, which a thread of its own does once no hold is left.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace tavimor::posix {

class ReplacedFiles {
 public:
  ReplacedFiles() = default;
  /// Ends the thread, every handle given back closed.
  ~ReplacedFiles();
  ReplacedFiles(const ReplacedFiles&) = delete;
  ReplacedFiles& operator=(const ReplacedFiles&) = delete;

  /// A handle of the file that a rename to the host path would replace, when
  /// that is a large file of no other name, whose room the rename would give
  /// back; -1 otherwise.
  static int openLarge(const std::string& path);
  /// Closes fd on the thread once no hold is left (here and now when no thread
  /// can be started).
  void giveBack(int fd);
  /// While the hold lives, the handles given back stay open; it must not
  /// outlive this.
  std::unique_ptr<ReplacedFilesHold> hold();

 private:
  class Hold;

  void unhold();
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> fds_;
  int holds_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tavimor::posix
