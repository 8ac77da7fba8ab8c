// Locks on a POSIX host: a whole-file advisory lock (flock), and the record
// lock on a file's first byte that message base tossers take (fcntl).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_system.h"
#include "platform/posix_files.h"

namespace tavimor {

std::unique_ptr<FileLock> PosixFileSystem::tryLock(const std::string& name) {
  int fd = ::open(hostPath(name).c_str(), O_RDONLY | O_CREAT | posix::kNoWait, 0644);
  if (fd < 0) throw errnoError(errno == ENOENT ? ENOTDIR : errno, "cannot lock", name, true);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw posix::notRegular("cannot lock", name);
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err == EWOULDBLOCK) return nullptr;
    throw errnoError(err, "cannot lock", name, true);
  }
  return posix::descriptorLock(fd);
}

std::unique_ptr<FileLock> PosixFileSystem::tryLockFirstByte(const std::string& name) {
  int fd = posix::openRegularForUpdate(hostPath(name), name, "cannot lock");
  // An open file description lock: it conflicts with the classic record locks
  // of other processes, and closing another descriptor of the same file in
  // this process does not drop it.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err == EAGAIN || err == EACCES) return nullptr;
    throw errnoError(err, "cannot lock", name, true);
  }
  return posix::descriptorLock(fd);
}

}  // namespace tavimor
