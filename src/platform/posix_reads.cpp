// Reading on a POSIX host: whole files, contents compared, and the probes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_names.h"
#include "platform/memory.h"
#include "platform/posix_file_system.h"
#include "platform/posix_files.h"

namespace tavimor {

namespace {

RuntimeError tooLarge(const std::string& name) {
  return RuntimeError(kReadError, "cannot read", name,
                      "larger than 512 MiB, more than any configuration, list or reply holds");
}

// Reads name (at host path) piece by piece: sized(bytes) first, with the size
// of a regular file (0 when not known), then take(piece) until the end or
// until take returns false.
template <typename Sized, typename Take>
void readPieces(const std::string& path, const std::string& name, Sized sized, Take take) {
  // kNoWait makes opening a FIFO that has no writer return at once instead of hanging; what was
  // opened is checked below.
  int fd = ::open(path.c_str(), O_RDONLY | posix::kNoWait);
  if (fd < 0) {
    int err = errno;
    // ENOENT alone does not tell a missing file from a missing folder. Looking for the parent
    // separates them: errnoError then reports code 2 for the file and code 3 for the folder.
    if (err == ENOENT && !posix::pathExists(posix::parentOf(path))) err = ENOTDIR;
    throw errnoError(err, "cannot open", name, false);
  }
  // Closes fd on each way out, including an exception thrown by sized or take.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  bool known = ::fstat(fd, &st) == 0;
  // A directory is let through here on purpose: its read fails with EISDIR, which is reported as
  // access denied (5).
  if (known && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    throw posix::notRegular("cannot read", name);
  // Tested before sized, so that an oversized file fails before memory is reserved for it.
  if (known && static_cast<std::uint64_t>(st.st_size) > kLargestFileRead) throw tooLarge(name);
  sized(known && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0);
  char buf[65536];
  std::uint64_t read = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      throw errnoError(err == EISDIR ? EACCES : err, "cannot read", name, false);
    }
    if (n == 0) return;
    read += static_cast<std::uint64_t>(n);
    // Counted again because st_size is only a snapshot. The piece that crosses the limit is never
    // passed to take.
    if (read > kLargestFileRead) throw tooLarge(name);  // it grew meanwhile
    if (!take(std::string_view(buf, static_cast<std::size_t>(n)))) return;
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

// Each part is a view into a buffer that the next read overwrites, so take must copy what it wants
// to keep. Returning false stops the reading without an error.
void PosixFileSystem::readParts(const std::string& name,
                                const std::function<bool(std::string_view part)>& take) {
  readPieces(
      hostPath(name), name, [](std::size_t) {}, take);
}

bool PosixFileSystem::holds(const std::string& name, std::string_view content) {
  // Compared piece by piece: a large file is not copied whole to be compared.
  std::size_t at = 0;
  bool same = true;
  readPieces(
      hostPath(name), name, [](std::size_t) {},
      [&](std::string_view piece) {
        // A piece longer than the rest of content compares unequal and ends the reading, so at is
        // never past the end of content when substr is called again, which would throw.
        same = piece == content.substr(at, piece.size());
        at += piece.size();
        return same;
      });
  // The second test catches a file that is only a prefix: "abc" against "abcd" leaves same true
  // but at 3, not 4. An empty file yields no piece and holds only empty content.
  return same && at == content.size();
}

bool PosixFileSystem::canOpen(const std::string& name) {
  if (name.empty()) return false;
  std::string path = hostPath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | posix::kNoWait);
  if (fd < 0) return false;
  // Checked again on the descriptor, since the name may have come to mean another file between
  // stat and open.
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return ::close(fd) == 0 && regular;
}

bool PosixFileSystem::findAny(const std::string& name) {
  if (name.empty()) return false;
  return posix::searchFinds(baseDir_, hostPath(name));
}

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& dir) {
  return posix::readDirectory(hostPath(dir));
}

std::string PosixFileSystem::linkTarget(const std::string& name) {
  std::string path = hostPath(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  char resolved[PATH_MAX];
  // realpath follows the whole chain of links and fails when the target is missing, so a dangling
  // link gives back name unchanged.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : name;
}

FileKind PosixFileSystem::kindOf(const std::string& name) {
  struct stat st;
  // stat follows links: a link to a folder is a Directory, a dangling one Missing. Other failures
  // of stat, such as a folder that may not be searched, count as Missing too.
  if (name.empty() || ::stat(hostPath(name).c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  return S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
}

}  // namespace tavimor
