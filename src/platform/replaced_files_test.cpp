// The releaser of large replaced files: a handle given back stays open while
// any hold lives, is closed on its own thread after the last, and none
// outlives the releaser.
#include "platform/replaced_files.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace tavimor::posix {
namespace {

// True when the write end of the pipe whose read end is fd is closed within ms.
bool closedWithin(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1 && (p.revents & POLLHUP) != 0;
}

TEST(ReplacedFiles, AHandleGivenBackIsClosedAfterTheLastHold) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  ReplacedFiles files;
  std::unique_ptr<ReplacedFilesHold> first = files.hold(), second = files.hold();
  files.giveBack(pipe[1]);
  first.reset();
  EXPECT_FALSE(closedWithin(pipe[0], 50)) << "closed while a hold lives";
  second.reset();
  EXPECT_TRUE(closedWithin(pipe[0], 10000));
  ::close(pipe[0]);
}

TEST(ReplacedFiles, NoHandleOutlivesTheReleaser) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  {
    ReplacedFiles files;
    std::unique_ptr<ReplacedFilesHold> held = files.hold();
    files.giveBack(pipe[1]);
    held.reset();
  }
  EXPECT_TRUE(closedWithin(pipe[0], 0));
  ::close(pipe[0]);
}

}  // namespace
}  // namespace tavimor::posix
