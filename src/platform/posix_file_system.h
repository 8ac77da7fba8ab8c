// FileSystem on a POSIX host: DOS names mapped onto the host's directories.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace tavimor {

namespace posix {
class ReplacedFiles;
}

// Its operations are kept by concept: the names and the hold of replaced
// files here, the reads in posix_reads.cpp, writes and the steps that give a
// file its name in posix_writes.cpp, the locks in posix_locks.cpp.
class PosixFileSystem : public FileSystem {
 public:
  /// baseDir stands for the current directory of relative names ("" = the
  /// process's working directory).
  explicit PosixFileSystem(std::string baseDir = "");
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  std::string readFile(const std::string& name) override;
  void readParts(const std::string& name,
                 const std::function<bool(std::string_view part)>& take) override;
  bool holds(const std::string& name, std::string_view content) override;
  bool canOpen(const std::string& name) override;
  bool findAny(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     const std::string& permsFrom = "") override;
  std::unique_ptr<OutputFile> createExclusive(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool moveNoReplace(const std::string& from, const std::string& to) override;
  bool linkNoReplace(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) override;
  void makeFolders(const std::string& name) override;
  std::vector<std::string> listDirectory(const std::string& dir) override;
  std::string hostPath(const std::string& name) override;
  FileKind kindOf(const std::string& name) override;
  std::string linkTarget(const std::string& name) override;
  std::unique_ptr<FileLock> tryLock(const std::string& name) override;
  std::unique_ptr<UpdateFile> openForUpdate(const std::string& name) override;
  std::unique_ptr<FileLock> tryLockFirstByte(const std::string& name) override;
  std::unique_ptr<ReplacedFilesHold> holdReplaced() override;
  std::unique_ptr<RemovalOnTermination> removeOnTermination(const std::string& name) override;

 private:
  std::string baseDir_;
  // Closes the last handle of large replaced files away from the caller.
  std::unique_ptr<posix::ReplacedFiles> replaced_;
};

}  // namespace tavimor
