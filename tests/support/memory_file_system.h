// A file system in memory for tests: files are stated inline and what the
// program wrote is read back, with the DOS name rules of the real one (either
// separator, a drive letter for the root, names found in any letter case).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavimor::test {

/// Threads may share it: every operation, and every write to a file it gave, is one step.
class MemoryFileSystem : public FileSystem {
 public:
  /// False: the disk has no hard links, linkNoReplace always answers false.
  bool hardLinks = true;
  /// readParts hands a file over in parts of this many bytes (0: whole).
  std::size_t partSize = 0;

  /// Writes a file (its folders are made as needed) with the given permissions.
  void write(const std::string& name, const std::string& content, unsigned mode = 0644);
  /// The content of a file; fails the test's expectations by throwing when missing.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void mkdir(const std::string& name);
  /// Makes name something that is neither a file nor a folder (a FIFO, a device).
  void makeSpecial(const std::string& name);
  unsigned mode(const std::string& name) const;
  /// Every file below the root, as "folder/name", sorted.
  std::vector<std::string> files() const;
  /// Every file with its content, at one moment.
  std::map<std::string, std::string> contents() const;

  std::string readFile(const std::string& name) override;
  void readParts(const std::string& name,
                 const std::function<bool(std::string_view part)>& take) override;
  bool canOpen(const std::string& name) override;
  bool findAny(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     const std::string& permsFrom = "") override;
  std::unique_ptr<OutputFile> createExclusive(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool moveNoReplace(const std::string& from, const std::string& to) override;
  /// A second name holds the content as it is then (nothing here changes a
  /// file in place, so that is what a hard link would show).
  bool linkNoReplace(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) override;
  void makeFolders(const std::string& name) override { mkdir(name); }
  std::vector<std::string> listDirectory(const std::string& dir) override;
  /// "/" followed by the resolved path.
  std::string hostPath(const std::string& name) override;
  FileKind kindOf(const std::string& name) override;
  /// Locks are told apart by the resolved name; a lock outlives the file system.
  std::unique_ptr<FileLock> tryLock(const std::string& name) override;
  std::unique_ptr<UpdateFile> openForUpdate(const std::string& name) override;
  /// Kept apart from tryLock's locks, as record locks and whole-file locks are on the disk.
  std::unique_ptr<FileLock> tryLockFirstByte(const std::string& name) override;

 private:
  struct File {
    std::string content;
    unsigned mode = 0644;
    bool special = false;  // a FIFO or device: never read or written
  };

  /// The key of name: separators '/', no drive, "." and ".." resolved, each
  /// existing component in its stored letter case.
  std::string resolve(const std::string& name) const;
  bool isDir(const std::string& key) const { return dirs_.count(key) != 0; }
  std::string parentOf(const std::string& key) const;
  std::vector<std::string> entriesOf(const std::string& dirKey) const;
  void makeParents(const std::string& key);
  std::unique_ptr<OutputFile> open(const std::string& key, unsigned mode);

  mutable std::recursive_mutex mutex_;
  std::map<std::string, File> files_;
  std::set<std::string> dirs_ = {""};  // "" is the root
  std::shared_ptr<std::set<std::string>> locked_ = std::make_shared<std::set<std::string>>();
};

}  // namespace tavimor::test
