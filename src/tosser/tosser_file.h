// What the Squish and AREA.BBS updates share: the working copy that replaces a
// file in one step, the file read as whole lines, the marked names, the words
// of a line and the message base path of a new area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "arealist/session.h"
#include "platform/file_system.h"

namespace tavimor {

/// The working copy's name for path: path without its last three characters
/// followed by "new" (a path of three characters or fewer keeps only its
/// directory part); "$$$" in place of "new" when that would name path itself.
std::string workingCopyName(const std::string& path);

/// A working copy name for target that names none of target and taken on
/// disk: workingCopyName(target) or, when that clashes, the same stem with
/// "$$$", "$$1" or "$$2".
std::string freeWorkingCopyName(FileSystem& fs, const std::string& target,
                                const std::vector<std::string>& taken);

/// A new version of a file, written under the name given. The copy is
/// removed again when it is destroyed before commit() put it in place.
class WorkingCopy {
 public:
  WorkingCopy(FileSystem& fs, std::string target, std::string name);
  ~WorkingCopy();
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;

  const std::string& name() const { return name_; }

  /// Creates the copy with the target's permissions, writes content, syncs and closes it.
  void write(const std::string& content);
  /// Renames the written copy over the target in one step.
  void commit();

 private:
  FileSystem& fs_;
  std::string target_;
  std::string name_;
  std::unique_ptr<OutputFile> out_;
  bool created_ = false;
};

/// A tosser file as whole lines (CR LF, CR or LF end a line, Ctrl+Z ends the
/// file, long lines kept whole) and the line end its rewrite writes.
struct TosserText {
  std::vector<std::string> lines;
  std::string lineEnd;  // "\n" when the file ends its lines with LF alone, else "\r\n"
};

/// Reads path as whole lines.
TosserText readTosserText(FileSystem& fs, const std::string& path);

/// Names (without trailing blanks) of the entries marked exactly "-"; empty
/// names are left out. The views point into the table.
std::unordered_set<std::string_view> cancelledNames(const EntryTable& table);
/// Names (without trailing blanks) of the entries marked exactly "+", in table order.
std::vector<std::string_view> orderedNames(const EntryTable& table);

/// The nth (1-based) word of line, words separated by blanks and tabs; empty when missing.
std::string_view wordAt(std::string_view line, int n);

/// The path of a new area's message base up to its number: MSGBASE + "\AR",
/// or for a MSGBASE with '/' (a host path) its real path on disk + "/AR".
std::string messageBaseStem(Session& session);
/// n in decimal, padded on the left with zeros to six digits.
std::string sixDigits(std::uint16_t n);

}  // namespace tavimor
