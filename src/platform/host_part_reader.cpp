// Parts of files on the host's disk: stat before every open, pread, readdir
// up to a limit.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/part_reader.h"
#include "platform/posix_files.h"
#include "platform/runtime_error.h"

namespace tavimor {

namespace {

// localtime_r fills the caller's own tm, so no static buffer is shared between calls. It counts
// years from 1900 and months from 0: tm_year 123 and tm_mon 10 become November 2023.
DateTime localTimeOf(time_t seconds) {
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Only a regular file gets a size and a time; a folder, a FIFO or a device reports 0 and no time.
FileFacts factsOfStat(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return {FileKind::Directory, 0, std::nullopt};
  if (!S_ISREG(st.st_mode)) return {FileKind::Other, 0, std::nullopt};
  return {FileKind::Regular, static_cast<std::uint64_t>(st.st_size), localTimeOf(st.st_mtime)};
}

// Owns the descriptor from construction on and closes it when destroyed. A copy would close the
// same descriptor twice, so copying is ruled out.
class HostFile : public ReadOnlyFile {
 public:
  HostFile(int fd, std::uint64_t size, std::string name)
      : fd_(fd), size_(size), name_(std::move(name)) {}
  ~HostFile() override { ::close(fd_); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // The size is the one found at opening; it does not follow a file that grows or shrinks later,
  // while readAt goes to the descriptor each time.
  std::uint64_t size() override { return size_; }

  std::string readAt(std::uint64_t offset, std::size_t count) override {
    return posix::readAt(fd_, offset, count, name_);
  }

 private:
  int fd_;
  std::uint64_t size_;
  std::string name_;
};

// Keeps a reference to the file system and asks it for the host path on each call, so the file
// system must outlive the reader.
class HostPartReader : public PartReader {
 public:
  explicit HostPartReader(FileSystem& fs) : fs_(fs) {}

  FileFacts factsOf(const std::string& name) override {
    struct stat st {};
    if (::stat(fs_.hostPath(name).c_str(), &st) == 0) return factsOfStat(st);
    // A missing name, or a path that runs through something that is no folder, is an answer and
    // not an error: the default facts are returned. Any other failure throws.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    throw errnoError(errno, "cannot read", name, false);
  }

  std::unique_ptr<ReadOnlyFile> open(const std::string& name) override {
    if (factsOf(name).kind != FileKind::Regular) throw posix::notRegular("cannot read", name);
    int fd = ::open(fs_.hostPath(name).c_str(), O_RDONLY | posix::kNoWait);
    if (fd < 0) throw errnoError(errno, "cannot open", name, false);
    // fstat asks about the descriptor and not the name, so the kind and the size belong to the
    // file really opened.
    struct stat st {};
    // Something else may have taken the name since it was looked at.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      // No HostFile owns the descriptor yet, so it is closed by hand before the throw.
      throw posix::notRegular("cannot read", name);
    }
    return std::make_unique<HostFile>(fd, static_cast<std::uint64_t>(st.st_size), name);
  }

  FolderNames listFolder(const std::string& dir, std::size_t limit) override {
    DIR* d = ::opendir(fs_.hostPath(dir).c_str());
    if (!d) throw errnoError(errno, "cannot read", dir, false);
    FolderNames found;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // The limit is tested with one more name already in hand, so more is set only if a name was
      // left out: three files with a limit of 3 leave it false, a limit of 2 sets it. The dot
      // entries are skipped before this and do not count.
      if (found.names.size() == limit) {
        found.more = true;
        break;
      }
      found.names.push_back(std::move(name));
    }
    ::closedir(d);
    return found;
  }

 private:
  FileSystem& fs_;
};

}  // namespace

std::unique_ptr<PartReader> hostPartReader(FileSystem& fs) {
  return std::make_unique<HostPartReader>(fs);
}

}  // namespace tavimor
