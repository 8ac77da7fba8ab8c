// DOS names on a POSIX host: path mapping, whole-file reads, atomic replacement steps.
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/memory.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw errnoError(errno, "cannot write", name_, true);
      done += static_cast<std::size_t>(n);
    }
  }
  void writePieces(std::span<const std::string_view> pieces) override {
    // Up to IOV_MAX pieces per call; a call that writes part of them goes on
    // from the first byte it left.
    std::vector<iovec> batch;
    std::size_t next = 0, skip = 0;
    while (next < pieces.size()) {
      batch.clear();
      for (std::size_t i = next; i < pieces.size() && batch.size() < IOV_MAX; ++i) {
        std::string_view piece = i == next ? pieces[i].substr(skip) : pieces[i];
        batch.push_back({const_cast<char*>(piece.data()), piece.size()});
      }
      ssize_t n = ::writev(fd_, batch.data(), static_cast<int>(batch.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw errnoError(errno, "cannot write", name_, true);
      auto done = static_cast<std::size_t>(n);
      while (next < pieces.size() && done >= pieces[next].size() - skip) {
        done -= pieces[next].size() - skip;
        skip = 0;
        ++next;
      }
      skip += done;
    }
  }
  void sync() override {
    if (::fsync(fd_) != 0) throw errnoError(errno, "cannot write", name_, true);
  }
  void close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw errnoError(errno, "cannot close", name_, true);
  }

 private:
  int fd_;
  std::string name_;
};

// Holds the descriptor whose open file description carries the lock.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }  // closing it drops the lock

 private:
  int fd_;
};

class PosixUpdateFile : public UpdateFile {
 public:
  PosixUpdateFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixUpdateFile() override { ::close(fd_); }
  std::uint64_t size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw errnoError(errno, "cannot read", name_, false);
    return static_cast<std::uint64_t>(st.st_size);
  }
  std::string readAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      ssize_t n =
          ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw errnoError(errno, "cannot read", name_, false);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
  }
  void writeAt(std::uint64_t offset, const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw errnoError(errno, "cannot write", name_, true);
      done += static_cast<std::size_t>(n);
    }
  }
  void truncate(std::uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
      throw errnoError(errno, "cannot write", name_, true);
  }
  void sync() override {
    if (::fsync(fd_) != 0) throw errnoError(errno, "cannot write", name_, true);
  }

 private:
  int fd_;
  std::string name_;
};

RuntimeError notRegular(const std::string& action, const std::string& name) {
  return RuntimeError(kAccessDenied, action, name, "not a regular file");
}

// Files are opened without waiting: a FIFO or a device named where a file
// belongs must give an error, not hang the program.
constexpr int kNoWait = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::vector<std::string> readDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string parentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void syncDirectoryOf(const std::string& path) {
  int fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse to sync directories
  ::close(fd);
}

// A file from this size on is given back to the disk away from the rename
// that replaces it.
constexpr off_t kLargeFile = off_t{1} << 20;

// An open handle of the file that a rename to target replaces, when that is
// a large file of no other name, whose blocks the rename would give back;
// -1 otherwise.
int openReplaced(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      st.st_size < kLargeFile)
    return -1;
  return ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | kNoWait);
}

}  // namespace

// Giving a large file's blocks back to the disk takes milliseconds (4 ms for
// 6 MB on ext4), and a rename over a file of one name does it before it
// returns. A replaced file held open keeps its blocks until its last handle
// is closed, which this thread does while the caller goes on. While replaced
// files are held (holdReplaced), it waits until they are released: the
// disk's journal is busy with giving the room back for a while and would
// hold up the caller's next rename or sync.
class PosixFileSystem::Releaser {
 public:
  ~Releaser() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    for (int fd : fds_) ::close(fd);
  }

  void release(int fd) {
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

  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++holds_;
  }

  void unhold() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --holds_;
    }
    wake_.notify_one();
  }

 private:
  void run() {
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

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> fds_;
  int holds_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::holdReplaced() { releaser_->hold(); }

void PosixFileSystem::releaseReplaced() { releaser_->unhold(); }

PosixFileSystem::PosixFileSystem(std::string baseDir)
    : baseDir_(std::move(baseDir)), releaser_(std::make_unique<Releaser>()) {
  if (baseDir_.empty()) {
    // Absolute host paths, so that a path written into a tosser file does
    // not depend on the folder the tosser runs in.
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) baseDir_ = cwd;
  }
}

std::string PosixFileSystem::hostPath(const std::string& name) {
  std::string s = name;
  std::replace(s.begin(), s.end(), '\\', '/');
  bool absolute = false;
  if (s.size() >= 2 && s[1] == ':' &&
      ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    s = s.substr(2);
    absolute = true;  // a drive letter stands for the root
  }
  if (!s.empty() && s[0] == '/') absolute = true;
  std::string path = absolute ? "/" : baseDir_;
  bool searching = true;  // components after a missing one are taken as given
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t next = s.find('/', pos);
    if (next == std::string::npos) next = s.size();
    std::string part = s.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      path = parentOf(path);
      continue;
    }
    std::string candidate = joinPath(path, part);
    if (searching && !exists(candidate)) {
      searching = false;
      for (const std::string& entry : readDirectory(path)) {
        if (equalsIgnoreCase(entry, part)) {
          candidate = joinPath(path, entry);
          searching = true;
          break;
        }
      }
    }
    path = candidate;
  }
  return path.empty() ? "." : path;
}

namespace {

// Reads name (at host path) piece by piece: sized(bytes) first, with the size
// of a regular file (0 when not known), then take(piece) until the end or
// until take returns false.
template <typename Sized, typename Take>
void readPieces(const std::string& path, const std::string& name, Sized sized, Take take) {
  int fd = ::open(path.c_str(), O_RDONLY | kNoWait);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT && !exists(parentOf(path))) err = ENOTDIR;
    throw errnoError(err, "cannot open", name, false);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  bool known = ::fstat(fd, &st) == 0;
  if (known && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) throw notRegular("cannot read", name);
  sized(known && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      throw errnoError(err == EISDIR ? EACCES : err, "cannot read", name, false);
    }
    if (n == 0 || !take(std::string_view(buf, static_cast<std::size_t>(n)))) return;
  }
}

}  // namespace

std::string PosixFileSystem::readFile(const std::string& name) {
  std::string content;
  // Sized once for a regular file; a file that grows meanwhile is still read whole.
  readPieces(
      hostPath(name), name, [&](std::size_t size) { reserveLarge(content, size); },
      [&](std::string_view piece) {
        content.append(piece);
        return true;
      });
  return content;
}

bool PosixFileSystem::holds(const std::string& name, std::string_view content) {
  // Compared piece by piece: a large file is not copied whole to be compared.
  std::size_t at = 0;
  bool same = true;
  readPieces(
      hostPath(name), name, [](std::size_t) {},
      [&](std::string_view piece) {
        same = piece == content.substr(at, piece.size());
        at += piece.size();
        return same;
      });
  return same && at == content.size();
}

bool PosixFileSystem::canOpen(const std::string& name) {
  if (name.empty()) return false;
  std::string path = hostPath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | kNoWait);
  if (fd < 0) return false;
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return ::close(fd) == 0 && regular;
}

bool PosixFileSystem::findAny(const std::string& name) {
  if (name.empty()) return false;
  std::string path = hostPath(name);
  if (path.find_first_of("*?") == std::string::npos) return exists(path);
  std::size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? baseDir_ : path.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (dir.find_first_of("*?") != std::string::npos) return false;
  for (const std::string& entry : readDirectory(dir))
    if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

std::unique_ptr<OutputFile> PosixFileSystem::create(const std::string& name,
                                                    const std::string& permsFrom) {
  std::string path = hostPath(name);
  mode_t mode = 0644;
  struct stat st;
  bool keepMode = !permsFrom.empty() && ::stat(hostPath(permsFrom).c_str(), &st) == 0;
  if (keepMode) mode = st.st_mode & 07777;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kNoWait, mode);
  if (fd < 0) {
    int err = errno;
    if (err == ENXIO) throw notRegular("cannot create", name);  // a FIFO without a reader
    if (err == ENOENT) err = ENOTDIR;
    throw errnoError(err, "cannot create", name, true);
  }
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw notRegular("cannot create", name);
  }
  if (keepMode) ::fchmod(fd, mode);  // the umask must not narrow the old file's permissions
  return std::make_unique<PosixOutputFile>(fd, name);
}

std::unique_ptr<OutputFile> PosixFileSystem::createExclusive(const std::string& name) {
  int fd = ::open(hostPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    int err = errno == ENOENT ? ENOTDIR : errno;
    throw errnoError(err, "cannot create", name, true);
  }
  return std::make_unique<PosixOutputFile>(fd, name);
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  std::string target = hostPath(to);
  int replaced = openReplaced(target);
  if (::rename(hostPath(from).c_str(), target.c_str()) != 0) {
    int err = errno;
    if (replaced >= 0) ::close(replaced);
    throw errnoError(err, "cannot rename " + from + " to", to, true);
  }
  if (replaced >= 0) releaser_->release(replaced);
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

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& dir) {
  return readDirectory(hostPath(dir));
}

FileKind PosixFileSystem::kindOf(const std::string& name) {
  struct stat st;
  if (name.empty() || ::stat(hostPath(name).c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  return S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
}

std::unique_ptr<FileLock> PosixFileSystem::tryLock(const std::string& name) {
  int fd = ::open(hostPath(name).c_str(), O_RDONLY | O_CREAT | kNoWait, 0644);
  if (fd < 0) throw errnoError(errno == ENOENT ? ENOTDIR : errno, "cannot lock", name, true);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw notRegular("cannot lock", name);
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err == EWOULDBLOCK) return nullptr;
    throw errnoError(err, "cannot lock", name, true);
  }
  return std::make_unique<PosixFileLock>(fd);
}

namespace {

// Opens an existing regular file for reading and writing, never waiting on a
// FIFO or a device.
int openRegularForUpdate(const std::string& path, const std::string& name,
                         const std::string& action) {
  int fd = ::open(path.c_str(), O_RDWR | kNoWait);
  if (fd < 0) {
    int err = errno;
    if (err == ENXIO) throw notRegular(action, name);
    throw errnoError(err, action, name, true);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw notRegular(action, name);
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::unique_ptr<UpdateFile> PosixFileSystem::openForUpdate(const std::string& name) {
  return std::make_unique<PosixUpdateFile>(
      openRegularForUpdate(hostPath(name), name, "cannot open"), name);
}

std::unique_ptr<FileLock> PosixFileSystem::tryLockFirstByte(const std::string& name) {
  int fd = openRegularForUpdate(hostPath(name), name, "cannot lock");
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
  return std::make_unique<PosixFileLock>(fd);
}

}  // namespace tavimor
