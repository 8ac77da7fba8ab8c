// Reading parts of files that other programs keep (a tosser's message bases):
// each file opened for reading only, never locked and never written, and
// anything but a regular file never opened, so that a FIFO cannot hold the
// reader up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace tavimor {

/// What a name stands for, a link followed.
struct FileFacts {
  FileKind kind = FileKind::Missing;
  std::uint64_t size = 0;            // of a regular file
  std::optional<DateTime> modified;  // local time of its last change, where known
};

/// A regular file opened for reading. Every operation throws RuntimeError on failure.
class ReadOnlyFile {
 public:
  virtual ~ReadOnlyFile() = default;
  /// The size as the file was opened.
  virtual std::uint64_t size() = 0;
  /// Up to count bytes from offset: fewer where the file ends before.
  virtual std::string readAt(std::uint64_t offset, std::size_t count) = 0;
};

/// Names of a folder's entries, at most as many as were asked for.
struct FolderNames {
  std::vector<std::string> names;  // in no particular order, "." and ".." left out
  bool more = false;               // the folder holds entries beyond them
};

/// Names are DOS names as FileSystem takes them. Several threads may use it at once.
class PartReader {
 public:
  virtual ~PartReader() = default;
  /// What name is; kind Missing when nothing has that name. Throws
  /// RuntimeError when that cannot be told (a folder that may not be searched).
  virtual FileFacts factsOf(const std::string& name) = 0;
  /// Opens the regular file name; throws RuntimeError for anything else,
  /// which is looked at first and never opened.
  virtual std::unique_ptr<ReadOnlyFile> open(const std::string& name) = 0;
  /// The names of at most limit entries of the folder dir; throws RuntimeError
  /// when it cannot be read.
  virtual FolderNames listFolder(const std::string& dir, std::size_t limit) = 0;
};

/// Parts of files on the host's disk, each name resolved as fs resolves it
/// (FileSystem::hostPath).
std::unique_ptr<PartReader> hostPartReader(FileSystem& fs);

}  // namespace tavimor
