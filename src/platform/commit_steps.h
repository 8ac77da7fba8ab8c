// The second phase of a commit as steps over plain data: what each step does
// to give a file its new content, how it is put back, and the journal that
// holds the steps while they run, so that a stopped commit can be finished
// or put back by the next run. Used by the committer only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/commit.h"
#include "platform/file_system.h"

namespace tavimor::commit {

/// A file's size, as a step found it.
struct FileSize {
  std::string file;
  std::uint64_t size = 0;
  bool operator==(const FileSize&) const = default;
};

/// One step of the second phase.
struct Step {
  ChangeKind kind = ChangeKind::Replace;
  std::string name;           // what the step is called where it is reported
  std::string pending;        // the written file that takes its name; "" for WriteInPlace
  std::string pendingStem;    // the stem and extension of fresh names beside it
  std::string pendingExtension;
  std::string target;         // Replace*: the file replaced
  std::string undo;           // Replace*: the target as it was ("": there was none, or the backup keeps it)
  std::string backupPending;  // ReplaceKeepingBackup: the target as it was, to take the backup name
  std::string backup;
  NumberedName numbered;            // MoveToFreeNumber
  std::uint64_t size = 0, hash = 0;  // MoveToFreeNumber: the new file's, to find it once moved
  std::vector<InPlaceWrite> writes;  // WriteInPlace: the reveal writes, in order
  std::vector<InPlaceWrite> before;  // WriteInPlace: the bytes each of them covers now
  std::vector<FileSize> sizes;       // WriteInPlace: the files' sizes before the hidden writes
  std::string lockFile;              // WriteInPlace: whose first byte the tossers lock
  std::optional<NameReference> names;
};

/// The journal: the commit's note and its steps; undoing: putting back has begun.
struct Journal {
  std::string note;
  std::vector<Step> steps;
  bool undoing = false;
};

/// A hash of content to know the file again (FNV-1a, 64 bits).
std::uint64_t contentHash(std::string_view content);

std::string formatJournal(const Journal& journal);
/// Throws RuntimeError naming file when text is no whole journal.
Journal parseJournal(const std::string& text, const std::string& file);
/// Writes the journal under its name, whole or not at all, synced.
void writeJournal(FileSystem& fs, const std::string& file, const Journal& journal);
/// Notes in the journal that putting back has begun, synced.
void markUndoing(FileSystem& fs, const std::string& file);

/// Whether a step may have been done already by a commit that was stopped.
enum class Resume { No, Yes };

/// Does step, whose earlier steps took names (their new names, in order);
/// a step done already is passed over (a move to a free number is looked for
/// only when resume says it may have been made). Returns the name it took.
std::string doStep(FileSystem& fs, const Step& step, const std::vector<std::string>& names,
                   Resume resume);
/// Puts back what step did, as far as it did it (a step not done changes nothing).
void undoStep(FileSystem& fs, const Step& step);
/// Removes the files of the steps that are left once the commit is done or
/// put back: pending files, copies of the old files.
void removeStepFiles(FileSystem& fs, const std::vector<Step>& steps);

}  // namespace tavimor::commit
