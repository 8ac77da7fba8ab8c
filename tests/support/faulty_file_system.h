// A FileSystem decorator for tests: records every step and makes a chosen one
// fail the way a full disk or a vanished file would. Threads may share it; a
// failure chosen by file and kind of step is the same whatever order threads
// take their steps in.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavimor {

enum class FileStep { Read, Create, Write, Sync, Close, Rename, Move, Link, Remove };

/// The step's name as the journal writes it ("create", "rename", ...).
const char* stepName(FileStep step);

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  /// Makes the nth (1-based) step of this kind, counted from now, throw.
  void failAt(FileStep step, int nth);
  /// Makes every step of this kind throw whose name holds namePart (for a
  /// rename or move: its "from->to").
  void failOn(FileStep step, std::string namePart);
  /// Called before each step, with its journal entry ("create:NAME"), by one
  /// thread at a time; a step it throws from is not done.
  std::function<void(const std::string&)> beforeStep;
  /// Steps of each kind done since construction, as "create:NAME" etc.
  std::vector<std::string> journal() const;
  int count(FileStep step) const;

  std::string readFile(const std::string& name) override;
  bool canOpen(const std::string& name) override { return inner_.canOpen(name); }
  bool findAny(const std::string& name) override { return inner_.findAny(name); }
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     const std::string& permsFrom = "") override;
  std::unique_ptr<OutputFile> createExclusive(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool moveNoReplace(const std::string& from, const std::string& to) override;
  bool linkNoReplace(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) override;
  void makeFolders(const std::string& name) override { inner_.makeFolders(name); }
  std::vector<std::string> listDirectory(const std::string& dir) override {
    return inner_.listDirectory(dir);
  }
  std::string hostPath(const std::string& name) override { return inner_.hostPath(name); }
  FileKind kindOf(const std::string& name) override { return inner_.kindOf(name); }
  std::unique_ptr<FileLock> tryLock(const std::string& name) override {
    return inner_.tryLock(name);
  }
  /// Writes and cuts of the file are write steps.
  std::unique_ptr<UpdateFile> openForUpdate(const std::string& name) override;
  std::unique_ptr<FileLock> tryLockFirstByte(const std::string& name) override {
    return inner_.tryLockFirstByte(name);
  }

  /// Records a step and throws when it is one chosen to fail.
  void step(FileStep step, const std::string& name);

 private:
  FileSystem& inner_;
  mutable std::mutex mutex_;
  std::mutex hookMutex_;  // one call of beforeStep at a time
  std::map<FileStep, int> counts_;
  std::map<FileStep, int> failures_;
  std::map<FileStep, std::vector<std::string>> failOn_;
  std::vector<std::string> journal_;
};

}  // namespace tavimor
