// Writing on a POSIX host: new files, files changed in place, and the steps
// that give a written file its name, each with its folder synced.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_names.h"
#include "platform/posix_file_system.h"
#include "platform/posix_files.h"
#include "platform/replaced_files.h"

namespace tavimor {

namespace {

void syncDirectoryOf(const std::string& path) {
  int fd = ::open(posix::parentOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse to sync directories
  ::close(fd);
}

}  // namespace

std::unique_ptr<OutputFile> PosixFileSystem::create(const std::string& name,
                                                    const std::string& permsFrom) {
  std::string path = hostPath(name);
  mode_t mode = 0644;
  struct stat st;
  bool keepMode = !permsFrom.empty() && ::stat(hostPath(permsFrom).c_str(), &st) == 0;
  if (keepMode) mode = st.st_mode & 07777;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | posix::kNoWait, mode);
  if (fd < 0) {
    int err = errno;
    if (err == ENXIO) throw posix::notRegular("cannot create", name);  // a FIFO without a reader
    if (err == ENOENT) err = ENOTDIR;
    throw posix::creationError(err, "cannot create", name, path);
  }
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw posix::notRegular("cannot create", name);
  }
  if (keepMode) ::fchmod(fd, mode);  // the umask must not narrow the old file's permissions
  return posix::outputFile(fd, name);
}

std::unique_ptr<OutputFile> PosixFileSystem::createExclusive(const std::string& name) {
  int fd = ::open(hostPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    int err = errno == ENOENT ? ENOTDIR : errno;
    throw posix::creationError(err, "cannot create", name, hostPath(name));
  }
  return posix::outputFile(fd, name);
}

std::unique_ptr<UpdateFile> PosixFileSystem::openForUpdate(const std::string& name) {
  return posix::updateFile(posix::openRegularForUpdate(hostPath(name), name, "cannot open"), name);
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  std::string target = hostPath(to);
  int replaced = posix::ReplacedFiles::openLarge(target);
  if (::rename(hostPath(from).c_str(), target.c_str()) != 0) {
    int err = errno;
    if (replaced >= 0) ::close(replaced);
    throw errnoError(err, "cannot rename " + from + " to", to, true);
  }
  if (replaced >= 0) replaced_->giveBack(replaced);
  syncDirectoryOf(target);
}

bool PosixFileSystem::moveNoReplace(const std::string& from, const std::string& to) {
  std::string source = hostPath(from);
  std::string target = hostPath(to);
  if (::link(source.c_str(), target.c_str()) == 0) {
    ::unlink(source.c_str());
    syncDirectoryOf(target);
    return true;
  }
  if (errno == EEXIST) return false;
  // File systems without hard links: a rename that refuses to replace.
  if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) == 0) {
    syncDirectoryOf(target);
    return true;
  }
  if (errno == EEXIST) return false;
  throw errnoError(errno, "cannot move " + from + " to", to, true);
}

bool PosixFileSystem::linkNoReplace(const std::string& from, const std::string& to) {
  std::string source = hostPath(from);
  std::string target = hostPath(to);
  // Only a file of one name: a symbolic link, or a file that has other names
  // already, may change after the rewrite under them, so those are copied.
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if (::link(source.c_str(), target.c_str()) != 0) return false;
  // The second name is as durable as a synced copy: the file's data and the
  // folder's entry are on disk before anything relies on them.
  int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) {
    ::unlink(target.c_str());
    return false;
  }
  syncDirectoryOf(target);
  return true;
}

void PosixFileSystem::remove(const std::string& name) {
  if (::unlink(hostPath(name).c_str()) != 0) throw errnoError(errno, "cannot delete", name, true);
}

void PosixFileSystem::makeFolders(const std::string& name) {
  std::string path = hostPath(name);
  // Each folder from the top down, so that one that cannot be made is named.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
      throw posix::creationError(errno, "cannot make folder", name, folder);
    if (slash == std::string::npos) break;
  }
  if (kindOf(name) != FileKind::Directory)
    throw errnoError(ENOTDIR, "cannot make folder", name, true);
}

}  // namespace tavimor
