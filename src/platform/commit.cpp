// Committing file changes in two phases.
#include "platform/commit.h"

#include <functional>
#include <optional>
#include <set>

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// The pending files of one change, removed when dropped before they take their names.
struct Pending {
  std::optional<PendingFile> file;    // the new content
  std::optional<PendingFile> backup;  // the old file, to take the backup name
  // WriteInPlace: each file its hidden writes grew, with its size before.
  std::vector<std::pair<std::string, std::uint64_t>> grown;
  bool made = false;  // the change has taken effect
};

// A pending file for target, named as pending says; a working copy names
// none of taken, and is added to it.
PendingFile pendingFor(FileSystem& fs, const std::string& target, const PendingNames& pending,
                       std::vector<std::string>& taken) {
  if (!pending.stem.empty())
    return PendingFile::fresh(fs, freshStemBeside(target, pending.stem), pending.extension);
  taken.push_back(freeWorkingCopyName(fs, target, taken));
  return PendingFile::named(fs, taken.back());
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

// Names every pending file, one after the other, so that no two take one name.
std::vector<Pending> namePending(FileSystem& fs, const std::vector<FileChange>& changes) {
  std::vector<std::string> taken;
  for (const FileChange& change : changes) {
    taken.push_back(change.target);
    if (change.kind == ChangeKind::ReplaceKeepingBackup) taken.push_back(change.backup);
  }
  std::vector<Pending> pending(changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    if (change.kind == ChangeKind::WriteInPlace) continue;
    pending[i].file.emplace(pendingFor(fs, change.target, change.pending, taken));
    if (needsBackup(fs, change))
      pending[i].backup.emplace(pendingFor(fs, change.backup, change.pending, taken));
  }
  return pending;
}

// Makes the hidden writes, each file synced, noting the size each file had.
void writeHidden(FileSystem& fs, const std::vector<InPlaceWrite>& writes,
                 std::vector<std::pair<std::string, std::uint64_t>>& grown) {
  std::set<std::string> written;
  for (const InPlaceWrite& w : writes) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(w.file);
    if (written.insert(w.file).second) grown.emplace_back(w.file, file->size());
    file->writeAt(w.offset, w.bytes);
  }
  for (const std::string& name : written) fs.openForUpdate(name)->sync();
}

// Cuts the files that hidden writes grew back to their sizes, as far as that
// can be done, for every change that has not taken effect.
void undoHidden(FileSystem& fs, std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    if (p.made) continue;
    for (auto it = p.grown.rbegin(); it != p.grown.rend(); ++it) {
      try {
        std::unique_ptr<UpdateFile> file = fs.openForUpdate(it->first);
        file->truncate(it->second);
        file->sync();
      } catch (const RuntimeError&) {
        // Bytes past what the file's own structure refers to are never read.
      }
    }
    p.grown.clear();
  }
}

// Makes the reveal writes in turn, each synced before the next; when one
// fails, those before it are undone, the latest first.
void writeReveal(FileSystem& fs, const std::vector<InPlaceWrite>& writes) {
  struct Undo {
    const InPlaceWrite* write;
    std::string old;
    std::uint64_t oldSize;
  };
  std::vector<Undo> done;
  try {
    for (const InPlaceWrite& w : writes) {
      std::unique_ptr<UpdateFile> file = fs.openForUpdate(w.file);
      done.push_back({&w, file->readAt(w.offset, w.bytes.size()), file->size()});
      file->writeAt(w.offset, w.bytes);
      file->sync();
    }
  } catch (const RuntimeError&) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      try {
        std::unique_ptr<UpdateFile> file = fs.openForUpdate(it->write->file);
        file->writeAt(it->write->offset, it->old);
        if (file->size() > it->oldSize) file->truncate(it->oldSize);
        file->sync();
      } catch (const RuntimeError&) {
      }
    }
    throw;
  }
}

// Writes and syncs every pending file, each a task of its own.
void writePending(FileSystem& fs, const std::vector<FileChange>& changes,
                  std::vector<Pending>& pending, Threads threads) {
  std::vector<std::function<void()>> tasks;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    if (change.kind == ChangeKind::WriteInPlace) {
      tasks.emplace_back(
          [&fs, &change, &grown = pending[i].grown] { writeHidden(fs, change.hidden, grown); });
      continue;
    }
    tasks.emplace_back([&change, &file = *pending[i].file] {
      file.write(change.content.pieces(), change.permsFrom);
    });
    if (pending[i].backup) {
      tasks.emplace_back([&fs, &change, &backup = *pending[i].backup] {
        backup.linkOrWrite(change.target, [&] {
          return change.oldContent ? *change.oldContent : fs.readFile(change.target);
        });
      });
    }
  }
  runTasks(tasks, threads);
}

// Gives change its name; returns it.
std::string giveName(FileSystem& fs, const FileChange& change, Pending& pending) {
  switch (change.kind) {
    case ChangeKind::MoveToFreeNumber: {
      long n = change.numbered.number;
      for (long tries = 0; tries < 65536; ++tries, ++n)
        if (pending.file->moveTo(change.numbered.at(n))) return change.numbered.at(n);
      throw RuntimeError(kAccessDenied, "cannot create", change.numbered.at(n), "file exists");
    }
    case ChangeKind::ReplaceKeepingBackup: {
      // A backup that turned up meanwhile stays; ours goes with pending.
      bool madeBackup = pending.backup && pending.backup->moveTo(change.backup);
      try {
        pending.file->replace(change.target);
      } catch (const RuntimeError&) {
        if (madeBackup) removeQuietly(fs, change.backup);  // the target is as it was
        throw;
      }
      return change.target;
    }
    case ChangeKind::WriteInPlace:
      writeReveal(fs, change.reveal);
      return change.target;
    case ChangeKind::Replace:
      break;
  }
  pending.file->replace(change.target);
  return change.target;
}

}  // namespace

bool FileChange::operator==(const FileChange& other) const {
  auto same = [](const std::shared_ptr<const std::string>& a,
                 const std::shared_ptr<const std::string>& b) {
    return a == b || (a && b && *a == *b);
  };
  return kind == other.kind && target == other.target &&
         content.joined() == other.content.joined() && pending == other.pending &&
         permsFrom == other.permsFrom && backup == other.backup &&
         same(oldContent, other.oldContent) && numbered == other.numbered &&
         hidden == other.hidden && reveal == other.reveal;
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

std::vector<std::string> commitChanges(FileSystem& fs, const std::vector<FileChange>& changes,
                                       Threads threads) {
  std::vector<Pending> pending = namePending(fs, changes);
  try {
    writePending(fs, changes, pending, threads);
  } catch (const RuntimeError&) {
    undoHidden(fs, pending);
    throw;
  }
  // Files replaced from here on may give their room back once all are in place.
  std::unique_ptr<ReplacedFilesHold> held = fs.holdReplaced();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    try {
      names.push_back(giveName(fs, changes[i], pending[i]));
      pending[i].made = true;
    } catch (const RuntimeError& e) {
      undoHidden(fs, pending);
      if (names.empty()) throw;
      throw e.withNote("new content already in " + joined(names));
    }
  }
  return names;
}

}  // namespace tavimor
