// Changing a set of files as one, complete or not at all: every new content
// is written and synced beside its file first; then a journal of the steps
// that give the files their new content is written, and only then does each
// file take its new content, in the order given. A failure before the
// journal changes nothing; a failure after it puts back what was done; a
// commit stopped after it (a kill, a power cut) is finished by the next run
// from its journal. The one place where threads write files. The names of
// the pending files and the sweep of what a stopped commit left are in
// pending_names.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

/// A content that names the file another change of the same commit becomes:
/// planned, unless that change took another name (a move to the next free
/// number), in which case its last mention of planned says that name.
struct NameReference {
  std::size_t change = 0;  // the change, by its place in the commit
  std::string planned;
  bool operator==(const NameReference&) const = default;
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
  // WriteInPlace: the file whose first byte the tossers lock while they
  // change those files (the caller holds it; a stopped commit's finisher
  // takes it).
  std::string lockFile;
  std::optional<NameReference> names;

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

/// Where a commit keeps its journal while its files take their new content,
/// and a line the caller notes there (what the commit is) to be told when a
/// stopped commit is finished.
struct CommitJournal {
  std::string file;  // "": none, a stopped commit cannot be finished
  std::string note;
};

/// Makes the changes: first every pending file is written and synced (each on
/// a thread of its own with Threads::Some), with a copy of every file a
/// change replaces; then the journal; then each change takes its name in the
/// order given, its folder synced; then the journal and the copies are
/// removed. Signals that end the process wait for that second phase. Returns
/// the name each change took. A failure throws RuntimeError, having changed
/// nothing: in the first phase every pending file is removed and every hidden
/// write cut off again; in the second, what was done is put back first (when
/// even that fails, the error says so and the journal stays for the next
/// run).
std::vector<std::string> commitChanges(FileSystem& fs, const std::vector<FileChange>& changes,
                                       Threads threads, const CommitJournal& journal = {});

/// What finishing a stopped commit did.
struct FinishedCommit {
  bool found = false;   // a journal was there
  bool undone = false;  // a step could not be done, so what was done is put back
  std::string note;     // the commit's note
  std::vector<std::string> files;  // the files that took their new content (or were put back)
  std::string problem;             // undone: why
};

/// Takes the lock the tossers take on a base's file (its first byte), or
/// throws when it cannot.
using FirstByteLocker = std::function<std::unique_ptr<FileLock>(const std::string& file)>;

/// Finishes the commit that journal says was stopped in its second phase:
/// every step not done yet is done; when one cannot be, every step is put
/// back instead. The journal, the copies and the pending files of that commit
/// are removed after. Nothing when there is no journal. The lock of every base
/// it writes is taken through lockBase first. Throws RuntimeError when the
/// journal cannot be read, or when putting back fails (the journal stays).
FinishedCommit finishStoppedCommit(FileSystem& fs, const std::string& journal,
                                   const FirstByteLocker& lockBase);

}  // namespace tavimor
