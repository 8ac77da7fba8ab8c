// Committing file changes in two phases.
#include "platform/commit.h"

#include <functional>
#include <optional>
#include <set>

#include "platform/commit_steps.h"
#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/termination.h"
#include "platform/text.h"

namespace tavimor {

namespace {

using commit::FileSize;
using commit::Step;

// The pending files of one change, removed when dropped before they take
// their names.
struct Pending {
  std::optional<PendingFile> file;    // the new content
  std::optional<PendingFile> backup;  // the old file, to take the backup name
  std::optional<PendingFile> undo;    // the old file, to put it back with
  std::vector<FileSize> grown;        // WriteInPlace: each file's size before the writes
  std::vector<InPlaceWrite> before;   // WriteInPlace: what each reveal write covers now
};

PendingFile pendingBeside(FileSystem& fs, const std::string& target, const PendingNames& names) {
  return PendingFile::fresh(fs, freshStemBeside(target, names.stem), names.extension);
}

// True when change must keep its target under the backup name first.
bool needsBackup(FileSystem& fs, const FileChange& change) {
  if (change.kind != ChangeKind::ReplaceKeepingBackup || fileExists(fs, change.backup))
    return false;
  if (fs.kindOf(change.backup) != FileKind::Missing) {
    throw RuntimeError(kAccessDenied, "cannot create backup", change.backup,
                       "a file of that name exists but cannot be read");
  }
  return true;
}

// Names every pending file: the new content, the backup to make, and a copy
// of a replaced file that no backup keeps.
std::vector<Pending> namePending(FileSystem& fs, const std::vector<FileChange>& changes) {
  std::vector<Pending> pending(changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    if (change.kind == ChangeKind::WriteInPlace) continue;
    pending[i].file.emplace(pendingBeside(fs, change.target, change.pending));
    if (change.kind == ChangeKind::MoveToFreeNumber) continue;
    if (needsBackup(fs, change)) {
      pending[i].backup.emplace(pendingBeside(fs, change.backup, change.pending));
    } else if (fileExists(fs, change.target)) {
      pending[i].undo.emplace(pendingBeside(fs, change.target, kOldFileNames));
    }
  }
  return pending;
}

// Makes the hidden writes, each file synced and closed, noting the size each file had.
void writeHidden(FileSystem& fs, const std::vector<InPlaceWrite>& writes,
                 std::vector<FileSize>& grown) {
  std::set<std::string> written;
  for (const InPlaceWrite& w : writes) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(w.file);
    if (written.insert(w.file).second) grown.push_back({w.file, file->size()});
    file->writeAt(w.offset, w.bytes);
    file->close();
  }
  for (const std::string& name : written) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(name);
    file->sync();
    file->close();
  }
}

// What the reveal writes will cover, as the files stand after the hidden
// writes; the size of each file they touch that no hidden write grew.
void noteCovered(FileSystem& fs, const std::vector<InPlaceWrite>& writes, Pending& p) {
  for (const InPlaceWrite& w : writes) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(w.file);
    p.before.push_back({w.file, w.offset, file->readAt(w.offset, w.bytes.size())});
    bool known = false;
    for (const FileSize& s : p.grown) known = known || s.file == w.file;
    if (!known) p.grown.push_back({w.file, file->size()});
    file->close();
  }
}

// Cuts the files that hidden writes grew back to their sizes, as far as that
// can be done.
void undoHidden(FileSystem& fs, std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    for (auto it = p.grown.rbegin(); it != p.grown.rend(); ++it) {
      try {
        std::unique_ptr<UpdateFile> file = fs.openForUpdate(it->file);
        file->truncate(it->size);
        file->sync();
        file->close();
      } catch (const RuntimeError&) {
        // Bytes past what the file's own structure refers to are never read.
      }
    }
    p.grown.clear();
  }
}

// The old content of change's target, for a backup or a copy to put it back with.
std::function<std::string()> oldContentOf(FileSystem& fs, const FileChange& change) {
  return [&fs, &change] {
    return change.oldContent ? *change.oldContent : fs.readFile(change.target);
  };
}

// Writes and syncs every pending file, each a task of its own; then notes
// what the reveal writes will cover.
void writePending(FileSystem& fs, const std::vector<FileChange>& changes,
                  std::vector<Pending>& pending, Threads threads) {
  std::vector<std::function<void()>> tasks;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    Pending& p = pending[i];
    if (change.kind == ChangeKind::WriteInPlace) {
      tasks.emplace_back([&fs, &change, &p] { writeHidden(fs, change.hidden, p.grown); });
      continue;
    }
    tasks.emplace_back([&change, &p] { p.file->write(change.content, change.permsFrom); });
    for (std::optional<PendingFile>* old : {&p.backup, &p.undo}) {
      if (!*old) continue;
      tasks.emplace_back(
          [&fs, &change, old] { (*old)->linkOrWrite(change.target, oldContentOf(fs, change)); });
    }
  }
  runTasks(tasks, threads);
  for (std::size_t i = 0; i < changes.size(); ++i)
    if (changes[i].kind == ChangeKind::WriteInPlace) noteCovered(fs, changes[i].reveal, pending[i]);
}

std::string nameOf(const std::optional<PendingFile>& file) { return file ? file->name() : ""; }

// The second phase's step of change, with its pending files.
Step stepOf(const FileChange& change, const Pending& p) {
  Step s;
  s.kind = change.kind;
  s.name = change.target;
  s.pending = nameOf(p.file);
  s.pendingStem = freshStemBeside(change.target, change.pending.stem);
  s.pendingExtension = change.pending.extension;
  if (change.kind == ChangeKind::Replace || change.kind == ChangeKind::ReplaceKeepingBackup)
    s.target = change.target;
  s.undo = nameOf(p.undo);
  s.backupPending = nameOf(p.backup);
  if (p.backup) s.backup = change.backup;
  if (change.kind == ChangeKind::MoveToFreeNumber) {
    s.numbered = change.numbered;
    std::string content = change.content.joined();
    s.size = content.size();
    s.hash = commit::contentHash(content);
  }
  s.writes = change.reveal;
  s.before = p.before;
  s.sizes = p.grown;
  s.lockFile = change.lockFile;
  s.names = change.names;
  return s;
}

// The changes with a replaced file that is a symbolic link replaced where the
// link leads, as its owner expects: the link stays a link.
std::vector<FileChange> atLinkTargets(FileSystem& fs, const std::vector<FileChange>& changes) {
  std::vector<FileChange> resolved = changes;
  for (FileChange& change : resolved) {
    if (change.kind != ChangeKind::Replace && change.kind != ChangeKind::ReplaceKeepingBackup)
      continue;
    std::string target = fs.linkTarget(change.target);
    if (target == change.target) continue;
    if (change.permsFrom == change.target) change.permsFrom = target;
    change.target = target;
  }
  return resolved;
}

// Gives every change its name in turn; when one fails, what was done is put
// back (the journal first says so) and the failure is thrown, saying whether
// putting back worked.
std::vector<std::string> takeNames(FileSystem& fs, const CommitJournal& journal,
                                   const std::vector<Step>& steps, bool& keepFiles) {
  std::vector<std::string> names;
  try {
    for (const Step& step : steps) names.push_back(doStep(fs, step, names, commit::Resume::No));
    return names;
  } catch (const RuntimeError& e) {
    try {
      if (!journal.file.empty()) commit::markUndoing(fs, journal.file);
      for (std::size_t i = names.size() + 1; i-- > 0;) commit::undoStep(fs, steps[i]);
    } catch (const RuntimeError& undo) {
      keepFiles = !journal.file.empty();
      throw e.withNote(std::string("not put back (") + undo.what() + ")" +
                       (keepFiles ? "; the next run finishes it" : ""));
    }
    throw e.withNote("nothing changed");
  }
}

// After the second phase the pending files that took their names are no
// longer ours to remove; when a stopped commit must be finished, none is.
void releaseTaken(std::vector<Pending>& pending, bool all) {
  for (Pending& p : pending)
    for (std::optional<PendingFile>* file : {&p.file, &p.backup, &p.undo})
      if (*file && (all || file != &p.undo)) (*file)->release();
}

}  // namespace

bool FileChange::operator==(const FileChange& other) const {
  auto same = [](const std::shared_ptr<const std::string>& a,
                 const std::shared_ptr<const std::string>& b) {
    return a == b || (a && b && *a == *b);
  };
  return kind == other.kind && target == other.target && content == other.content &&
         pending == other.pending && permsFrom == other.permsFrom && backup == other.backup &&
         same(oldContent, other.oldContent) && numbered == other.numbered &&
         hidden == other.hidden && reveal == other.reveal && lockFile == other.lockFile &&
         names == other.names;
}

FileChange replaceFile(std::string target, PiecedText content, PendingNames pending) {
  FileChange change;
  change.permsFrom = target;
  change.target = std::move(target);
  change.content = std::move(content);
  change.pending = std::move(pending);
  return change;
}

FileChange replaceKeepingBackup(std::string target, PiecedText content, PendingNames pending,
                                std::string backup, std::shared_ptr<const std::string> oldContent) {
  FileChange change = replaceFile(std::move(target), std::move(content), std::move(pending));
  change.kind = ChangeKind::ReplaceKeepingBackup;
  change.backup = std::move(backup);
  change.oldContent = std::move(oldContent);
  return change;
}

FileChange moveToFreeNumber(NumberedName name, PiecedText content, PendingNames pending) {
  FileChange change;
  change.kind = ChangeKind::MoveToFreeNumber;
  change.target = name.at(name.number);
  change.content = std::move(content);
  change.pending = std::move(pending);
  change.numbered = std::move(name);
  return change;
}

FileChange writeInPlace(std::string name, std::vector<InPlaceWrite> hidden,
                        std::vector<InPlaceWrite> reveal) {
  FileChange change;
  change.kind = ChangeKind::WriteInPlace;
  change.target = std::move(name);
  change.hidden = std::move(hidden);
  change.reveal = std::move(reveal);
  return change;
}

std::vector<std::string> commitChanges(FileSystem& fs, const std::vector<FileChange>& given,
                                       Threads threads, const CommitJournal& journal) {
  const std::vector<FileChange> changes = atLinkTargets(fs, given);
  std::vector<Pending> pending = namePending(fs, changes);
  try {
    writePending(fs, changes, pending, threads);
  } catch (const RuntimeError&) {
    undoHidden(fs, pending);
    throw;
  }
  commit::Journal steps{journal.note, {}, false};
  for (std::size_t i = 0; i < changes.size(); ++i)
    steps.steps.push_back(stepOf(changes[i], pending[i]));
  // Files replaced from here on may give their room back once all are in place.
  std::unique_ptr<ReplacedFilesHold> held = fs.holdReplaced();
  TerminationDeferred deferred;
  try {
    if (!journal.file.empty()) commit::writeJournal(fs, journal.file, steps);
  } catch (const RuntimeError&) {
    undoHidden(fs, pending);
    throw;
  }
  bool keepFiles = false;
  std::vector<std::string> names;
  try {
    names = takeNames(fs, journal, steps.steps, keepFiles);
  } catch (const RuntimeError&) {
    if (keepFiles) releaseTaken(pending, true);
    if (!keepFiles) undoHidden(fs, pending);
    if (!keepFiles && !journal.file.empty()) removeQuietly(fs, journal.file);
    throw;
  }
  releaseTaken(pending, false);
  if (!journal.file.empty()) removeQuietly(fs, journal.file);
  // The names as the caller gave them, a link's and not its target's.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == changes[i].target) names[i] = given[i].target;
  return names;
}

FinishedCommit finishStoppedCommit(FileSystem& fs, const std::string& journal,
                                   const FirstByteLocker& lockBase) {
  FinishedCommit done;
  if (journal.empty() || fs.kindOf(journal) == FileKind::Missing) return done;
  commit::Journal j = commit::parseJournal(fs.readFile(journal), journal);
  done.found = true;
  done.note = j.note;
  std::vector<std::unique_ptr<FileLock>> locks;
  for (const Step& step : j.steps)
    if (!step.lockFile.empty()) locks.push_back(lockBase(step.lockFile));
  TerminationDeferred deferred;
  done.undone = j.undoing;
  if (!done.undone) {
    try {
      for (const Step& step : j.steps)
        done.files.push_back(doStep(fs, step, done.files, commit::Resume::Yes));
    } catch (const RuntimeError& e) {
      done.undone = true;
      done.problem = e.what();
      commit::markUndoing(fs, journal);
    }
  }
  if (done.undone) {
    done.files.clear();
    for (auto it = j.steps.rbegin(); it != j.steps.rend(); ++it) commit::undoStep(fs, *it);
    for (const Step& step : j.steps) done.files.push_back(step.name);
  }
  fs.remove(journal);
  commit::removeStepFiles(fs, j.steps);
  return done;
}

}  // namespace tavimor
