// Changing a set of files as one: every new content is written and synced
// beside its file first, and only then does each file take its new content,
// in the order given. A failure before that changes nothing; a failure while
// the files take their new content says which have it already. The one place
// where threads write files. The names of the pending files and the sweep of
// what a stopped commit left are in pending_names.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/parallel.h"
#include "platform/pending_names.h"
#include "platform/pieced_text.h"

namespace tavimor {

/// A name with a number in it: prefix, the number in decimal, suffix.
struct NumberedName {
  std::string prefix;  // "NETMAIL/"
  long number = 0;
  std::string suffix;  // ".msg"

  std::string at(long n) const { return prefix + std::to_string(n) + suffix; }
  bool operator==(const NumberedName&) const = default;
};

enum class ChangeKind {
  Replace,               // the new content takes the target's name
  ReplaceKeepingBackup,  // the same, the old file kept under the backup name when none is there
  MoveToFreeNumber,      // the new content takes the numbered name, or the next free number
  WriteInPlace,          // files changed in place: hidden writes first, reveal writes in turn
};

/// Bytes written into a file in place, at offset (the file's size: appended).
struct InPlaceWrite {
  std::string file;
  std::uint64_t offset = 0;
  std::string bytes;
  bool operator==(const InPlaceWrite&) const = default;
};

/// One file a commit changes.
struct FileChange {
  ChangeKind kind = ChangeKind::Replace;
  std::string target;  // the file replaced; MoveToFreeNumber: numbered.at(numbered.number)
  PiecedText content;
  PendingNames pending;
  std::string permsFrom;  // the new file gets this file's permissions ("": the default ones)
  std::string backup;     // ReplaceKeepingBackup: where the old file is kept
  // ReplaceKeepingBackup: the target's content as it stands (nullptr: read it
  // when a backup is made).
  std::shared_ptr<const std::string> oldContent;
  NumberedName numbered;  // MoveToFreeNumber
  // WriteInPlace (target names the change, e.g. a message of a base): the
  // hidden writes go with the pending files and leave the files reading as
  // before; the reveal writes are the change's step, each synced before the
  // next.
  std::vector<InPlaceWrite> hidden, reveal;

  /// Same change, same bytes.
  bool operator==(const FileChange& other) const;
};

/// target gets content in one step; its permissions stay.
FileChange replaceFile(std::string target, PiecedText content, PendingNames pending);
/// replaceFile that first keeps target as it is under backup when no file of
/// that name exists (never replacing one): as a second name of the same file
/// where the disk has hard links, else as a synced copy of oldContent.
FileChange replaceKeepingBackup(std::string target, PiecedText content, PendingNames pending,
                                std::string backup, std::shared_ptr<const std::string> oldContent);
/// A new file under the numbered name, or the next number that is free then;
/// nothing is replaced.
FileChange moveToFreeNumber(NumberedName name, PiecedText content, PendingNames pending);

/// Files changed in place as the writes say; name is what the change is
/// called where it is reported.
FileChange writeInPlace(std::string name, std::vector<InPlaceWrite> hidden,
                        std::vector<InPlaceWrite> reveal);

/// Makes the changes: first every pending file is written and synced (each on
/// a thread of its own with Threads::Some), then each change takes its name in
/// the order given, its folder synced. Returns the name each change took. A
/// failure throws RuntimeError with every pending file removed and every
/// hidden write of a change not yet made cut off again: before the first name
/// is given, nothing has changed; later, the error names the files that have
/// their new content. A reveal write that fails has the ones of its change
/// before it undone.
std::vector<std::string> commitChanges(FileSystem& fs, const std::vector<FileChange>& changes,
                                       Threads threads);

}  // namespace tavimor
