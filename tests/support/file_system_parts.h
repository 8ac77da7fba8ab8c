// Parts of files read through any FileSystem (each file read whole), for
// tests and fuzz targets on the in-memory file system; it notes every file it
// opens and can tell a modification time it is given.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/part_reader.h"

namespace tavimor::test {

/// Threads may share it.
class FileSystemParts : public PartReader {
 public:
  explicit FileSystemParts(FileSystem& fs) : fs_(fs) {}

  /// Gives the file name (as FileSystem::hostPath resolves it) a modification time.
  void setModified(const std::string& name, DateTime when);
  /// The names opened so far, in order, as they were given.
  std::vector<std::string> opened() const;

  FileFacts factsOf(const std::string& name) override;
  std::unique_ptr<ReadOnlyFile> open(const std::string& name) override;
  FolderNames listFolder(const std::string& dir, std::size_t limit) override;

 private:
  FileSystem& fs_;
  mutable std::mutex mutex_;
  std::map<std::string, DateTime> modified_;
  std::vector<std::string> opened_;
};

}  // namespace tavimor::test
