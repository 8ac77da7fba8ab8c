// The file system as the program sees it: DOS names, whole-file reads,
// output files written step by step so that every step can fail in tests,
// and advisory locks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pieced_text.h"

namespace tavimor {

/// A file being written. Every operation throws RuntimeError on failure.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(const std::string& bytes) = 0;
  /// Writes the pieces one after the other: one write of their bytes, which
  /// a file that can take them as they lie need not copy into one string.
  virtual void writePieces(std::span<const std::string_view> pieces) { write(joinPieces(pieces)); }
  /// Flushes the bytes to the disk (fsync).
  virtual void sync() = 0;
  virtual void close() = 0;
};

/// A file changed in place. Every operation throws RuntimeError on failure.
class UpdateFile {
 public:
  virtual ~UpdateFile() = default;
  virtual std::uint64_t size() = 0;
  /// Up to count bytes from offset: fewer where the file ends before.
  virtual std::string readAt(std::uint64_t offset, std::size_t count) = 0;
  /// Writes bytes at offset; past the end the file grows.
  virtual void writeAt(std::uint64_t offset, const std::string& bytes) = 0;
  /// Cuts the file to size bytes.
  virtual void truncate(std::uint64_t size) = 0;
  /// Flushes the bytes to the disk (fsync).
  virtual void sync() = 0;
  /// Closes the file: a close that fails (an error reported late) is a
  /// write that failed.
  virtual void close() {}
};

/// What a name stands for on the disk.
enum class FileKind {
  Missing,
  Regular,
  Directory,
  Other,  // a FIFO, a device or a socket: reading it may block or never end
};

/// A file removed if a signal ends the process, while the object lives.
class RemovalOnTermination {
 public:
  virtual ~RemovalOnTermination() = default;
};

/// An exclusive advisory lock on a file, held until the object is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

/// Files that renames replace keep their room on the disk while it lives
/// (FileSystem::holdReplaced).
class ReplacedFilesHold {
 public:
  virtual ~ReplacedFilesHold() = default;
};

/// The largest file readFile reads: far more than any configuration, area
/// list or reply holds; a larger one (a file put there by mistake) is refused
/// by name before it is read.
inline constexpr std::uint64_t kLargestFileRead = std::uint64_t{512} << 20;

/// File operations on DOS names ('\' or '/' separators, an optional drive
/// "X:" for the root, components matched case-blind when not found exactly).
/// Relative names refer to the program's current directory. Every operation
/// but the probes throws RuntimeError on failure. Several threads may use it
/// at once, and the files it gives.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// The whole content of a file; one larger than kLargestFileRead is refused.
  virtual std::string readFile(const std::string& name) = 0;
  /// Hands the file's content to take a part at a time, in order, until take
  /// says false; fails as readFile does. A large file is never held whole.
  virtual void readParts(const std::string& name,
                         const std::function<bool(std::string_view part)>& take) {
    take(readFile(name));
  }
  /// True when the file's content is content, byte for byte; fails as readFile does.
  virtual bool holds(const std::string& name, std::string_view content) {
    return readFile(name) == content;
  }
  /// True when name is a regular file that can be opened for reading.
  virtual bool canOpen(const std::string& name) = 0;
  /// True when a directory search for name (wildcards '*' and '?' allowed in
  /// its last component) finds a file or directory.
  virtual bool findAny(const std::string& name) = 0;
  /// Creates or truncates a file for writing, with the permissions of the
  /// existing file permsFrom when that is given and exists.
  virtual std::unique_ptr<OutputFile> create(const std::string& name,
                                             const std::string& permsFrom = "") = 0;
  /// Creates a new file; nullptr when anything of that name exists already.
  virtual std::unique_ptr<OutputFile> createExclusive(const std::string& name) = 0;
  /// Renames from to to, replacing to in one step.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  /// Moves from to the name to, never replacing anything: false (and from
  /// left in place) when to exists already.
  virtual bool moveNoReplace(const std::string& from, const std::string& to) = 0;
  /// Gives the file from the second name to as well (a hard link, synced),
  /// never replacing anything. False when that was not done for any reason
  /// (to exists, the file system has no hard links, ...): the caller copies.
  virtual bool linkNoReplace(const std::string& from, const std::string& to) {
    (void)from;
    (void)to;
    return false;
  }
  virtual void remove(const std::string& name) = 0;
  /// Makes the folder name and the folders above it that are missing.
  virtual void makeFolders(const std::string& name) = 0;
  /// Names of the entries of a directory ("." and ".." left out).
  virtual std::vector<std::string> listDirectory(const std::string& dir) = 0;
  /// The host path that name resolves to (existing components in their real
  /// letter case, '/' separators).
  virtual std::string hostPath(const std::string& name) = 0;
  /// What name is, a link followed; Missing when it cannot be found.
  virtual FileKind kindOf(const std::string& name) = 0;
  /// The file name stands for when it is a symbolic link, followed to its
  /// end (a host path); name itself otherwise, and for a link that leads
  /// nowhere.
  virtual std::string linkTarget(const std::string& name) { return name; }
  /// Takes an exclusive advisory lock on the file name, created empty when
  /// missing and never changed; nullptr while another holder has it (another
  /// program, or another lock of this one).
  virtual std::unique_ptr<FileLock> tryLock(const std::string& name) = 0;
  /// Opens an existing regular file to change it in place.
  virtual std::unique_ptr<UpdateFile> openForUpdate(const std::string& name) = 0;
  /// Takes an exclusive lock on the first byte of the existing file name, the
  /// record lock that message base tossers take on a base (a POSIX record
  /// lock, which other programs' fcntl and lockf locks respect); nullptr
  /// while another holder has it.
  virtual std::unique_ptr<FileLock> tryLockFirstByte(const std::string& name) = 0;
  /// Until the hold it gives is dropped, files that renames replace may keep
  /// their room on the disk, which is given back after: the steps of a run of
  /// renames are not held up by it. Nothing changes on any name. nullptr: a
  /// rename gives the room back itself.
  virtual std::unique_ptr<ReplacedFilesHold> holdReplaced() { return nullptr; }
  /// Has name removed if a signal ends the process while the object lives;
  /// nullptr where no signal can end a run on this file system (the test
  /// doubles).
  virtual std::unique_ptr<RemovalOnTermination> removeOnTermination(const std::string& name) {
    (void)name;
    return nullptr;
  }
};

}  // namespace tavimor
