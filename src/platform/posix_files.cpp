// Open files on a POSIX host: every short write or read goes on, every
// interrupted call is made again.
#include "platform/posix_files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/dos_names.h"

namespace tavimor::posix {

// Reads at an explicit offset with pread, so the descriptor's own position neither matters nor
// moves. The result is shorter than count only when the file ends first: 10 bytes asked at offset
// 95 of a 100-byte file give 5, and an offset past the end gives an empty string.
std::string readAt(int fd, std::uint64_t offset, std::size_t count, const std::string& name) {
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw errnoError(errno, "cannot read", name, false);
    // Zero means end of file; without the break the loop would ask for the same bytes forever.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Cuts off the zero bytes the string was filled with beyond what was read.
  bytes.resize(done);
  return bytes;
}

namespace {

// Owns fd from construction on. The destructor closes it without a word, so a caller who must know
// whether closing failed calls close() first.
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
    // next is the first piece not yet wholly written, skip the count of its bytes already out.
    std::size_t next = 0, skip = 0;
    while (next < pieces.size()) {
      batch.clear();
      for (std::size_t i = next; i < pieces.size() && batch.size() < IOV_MAX; ++i) {
        std::string_view piece = i == next ? pieces[i].substr(skip) : pieces[i];
        // iovec has no const form; writev only reads through the pointer.
        batch.push_back({const_cast<char*>(piece.data()), piece.size()});
      }
      ssize_t n = ::writev(fd_, batch.data(), static_cast<int>(batch.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw errnoError(errno, "cannot write", name_, true);
      auto done = static_cast<std::size_t>(n);
      // Steps past what the call finished. With "abcd", "", "efg" and 5 bytes written, "abcd"
      // leaves 1, the empty piece takes 0, and skip becomes 1, so the next batch starts at "fg".
      // The comparison must let equality through: a batch of empty pieces writes 0 bytes and would
      // otherwise be repeated forever.
      while (next < pieces.size() && done >= pieces[next].size() - skip) {
        done -= pieces[next].size() - skip;
        skip = 0;
        ++next;
      }
      // Added, not assigned, since one piece may be cut more than once: a 10-byte piece written as
      // 3, then 4, has skip 7.
      skip += done;
    }
  }
  void sync() override {
    if (::fsync(fd_) != 0) throw errnoError(errno, "cannot write", name_, true);
  }
  void close() override {
    int fd = fd_;
    // Cleared before the call, so that even after a failed close the destructor does not close a
    // number the system may have given to another file.
    fd_ = -1;
    if (::close(fd) != 0) throw errnoError(errno, "cannot close", name_, true);
  }

 private:
  int fd_;
  std::string name_;
};

class PosixUpdateFile : public UpdateFile {
 public:
  PosixUpdateFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixUpdateFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::uint64_t size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw errnoError(errno, "cannot read", name_, false);
    return static_cast<std::uint64_t>(st.st_size);
  }
  std::string readAt(std::uint64_t offset, std::size_t count) override {
    // Qualified because this member hides the namespace's function of the same name.
    return posix::readAt(fd_, offset, count, name_);
  }
  // Writing beyond the end lengthens the file: "!" at offset 3 turns "JAM" into "JAM!".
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
  void close() override {
    int fd = fd_;
    fd_ = -1;
    // A second close does nothing.
    if (fd >= 0 && ::close(fd) != 0) throw errnoError(errno, "cannot write", name_, true);
  }

 private:
  int fd_;
  std::string name_;
};

// Holds the descriptor whose open file description carries the lock.
class PosixFileLock : public FileLock {
 public:
  // Takes over a descriptor that already carries the lock; nothing is locked here.
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }  // closing it drops the lock

 private:
  int fd_;
};

}  // namespace

// ENOSPC stands for both full blocks and used-up inodes, so the file system is asked which it is,
// through the parent folder because path itself may not exist. A total of 0 inodes means the file
// system does not count them, and then 0 available proves nothing.
RuntimeError creationError(int err, const std::string& action, const std::string& name,
                           const std::string& path) {
  struct statvfs disk {};
  if (err == ENOSPC && ::statvfs(parentOf(path).c_str(), &disk) == 0 && disk.f_files != 0 &&
      disk.f_favail == 0)
    return RuntimeError(kWriteError, action, name, "no room for another file (no free inodes)");
  return errnoError(err, action, name, true);
}

RuntimeError notRegular(const std::string& action, const std::string& name) {
  return RuntimeError(kAccessDenied, action, name, "not a regular file");
}

// The caller owns the descriptor returned; on every throw none is left open.
int openRegularForUpdate(const std::string& path, const std::string& name,
                         const std::string& action) {
  int fd = ::open(path.c_str(), O_RDWR | kNoWait);
  if (fd < 0) {
    int err = errno;
    // Open reports ENXIO for a socket, for instance, which is a wrong kind of file rather than a
    // host error.
    if (err == ENXIO) throw notRegular(action, name);
    throw errnoError(err, action, name, true);
  }
  struct stat st {};
  // Checked on the open descriptor, not the path, so the file examined is the one returned even if
  // the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw notRegular(action, name);
  }
  // Not waiting matters only for the open; later reads and writes get an ordinary blocking
  // descriptor.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::unique_ptr<OutputFile> outputFile(int fd, std::string name) {
  return std::make_unique<PosixOutputFile>(fd, std::move(name));
}

std::unique_ptr<UpdateFile> updateFile(int fd, std::string name) {
  return std::make_unique<PosixUpdateFile>(fd, std::move(name));
}

std::unique_ptr<FileLock> descriptorLock(int fd) { return std::make_unique<PosixFileLock>(fd); }

}  // namespace tavimor::posix
