// A file that is to become or replace another: written whole and synced beside
// its target, and only then given the target's name, so that other programs
// never see it half written. It removes itself on any failure or early exit.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tavimor {

class PendingFile {
 public:
  /// Takes the first of stem + "00".."99" + extension that does not exist yet
  /// (created at once, so no other program takes it meanwhile).
  static PendingFile fresh(FileSystem& fs, const std::string& stem, const std::string& extension);
  /// Takes the name given; a file of that name is overwritten when written.
  static PendingFile named(FileSystem& fs, const std::string& name);

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  ~PendingFile();

  const std::string& name() const { return name_; }

  /// Writes content, synced and closed, with the permissions of the file
  /// permsFrom ("" or missing: the default ones).
  void write(const std::string& content, const std::string& permsFrom = "");
  /// The same with the content in pieces, written one after the other.
  void write(std::span<const std::string_view> pieces, const std::string& permsFrom = "");
  /// The same with pieced content, whose runs may lie in a file (PiecedText::writeTo).
  void write(const PiecedText& content, const std::string& permsFrom = "");
  /// Makes the file a second name of source where the file system can (see
  /// FileSystem::linkNoReplace), else writes content() into it with source's
  /// permissions; synced either way.
  void linkOrWrite(const std::string& source, const std::function<std::string()>& content);
  /// Renames the written file over target in one step.
  void replace(const std::string& target);
  /// Moves the written file to target, never replacing anything: false (and
  /// the file still pending) when target exists already.
  bool moveTo(const std::string& target);
  /// The file is no longer this object's to remove (it took another name, or
  /// a journal keeps it for the next run).
  void release() { onDisk_ = false; }

 private:
  PendingFile(FileSystem& fs, std::string name, std::unique_ptr<OutputFile> out);
  // Opens the file for writing with the permissions of permsFrom.
  OutputFile& openForWriting(const std::string& permsFrom);
  // Syncs and closes the written file.
  void finishWriting();

  FileSystem* fs_;
  std::string name_;
  std::unique_ptr<OutputFile> out_;
  bool onDisk_;  // the file exists under name_ and is ours to remove
};

}  // namespace tavimor
