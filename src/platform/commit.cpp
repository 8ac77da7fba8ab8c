// Committing file changes in two phases, and the names of pending files.
#include "platform/commit.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Removes name; false when that cannot be done.
bool removeQuietly(FileSystem& fs, const std::string& name) {
  try {
    fs.remove(name);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

// The folder part of a DOS or host name, separator (or drive colon) included.
std::string folderOf(const std::string& name) {
  std::size_t end = name.find_last_of("\\/");
  if (end == std::string::npos && name.size() >= 2 && name[1] == ':') end = 1;
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// path without its last three characters; a shorter path keeps its folder part.
std::string workingCopyStem(const std::string& path) {
  return path.size() > 3 ? path.substr(0, path.size() - 3) : folderOf(path);
}

// True when a and b resolve to the same file (".\" steps dropped, names
// compared case-blind, as DOS does).
bool sameFile(FileSystem& fs, const std::string& a, const std::string& b) {
  auto normal = [&fs](const std::string& name) {
    return std::filesystem::path(fs.hostPath(name)).lexically_normal().string();
  };
  return equalsIgnoreCase(normal(a), normal(b));
}

// A working copy name for target that names none of target and taken:
// workingCopyName(target) or, when that clashes, the same stem with "$$$",
// "$$1", "$$2" and so on.
std::string freeWorkingCopyName(FileSystem& fs, const std::string& target,
                                const std::vector<std::string>& taken) {
  std::string stem = workingCopyStem(target);
  // Each name to avoid blocks at most one candidate, so one of them is free.
  std::vector<std::string> candidates = {workingCopyName(target), stem + "$$$"};
  for (std::size_t i = 1; i <= taken.size() + 1; ++i)
    candidates.push_back(stem + "$$" + std::to_string(i));
  for (const std::string& name : candidates) {
    bool clash = sameFile(fs, name, target);
    for (const std::string& other : taken) clash = clash || sameFile(fs, name, other);
    if (!clash) return name;
  }
  return candidates.back();
}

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
    return PendingFile::fresh(fs, folderOf(target) + pending.stem, pending.extension);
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
  ReplacedFilesHeld held(fs);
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

std::string workingCopyName(const std::string& path) {
  std::string stem = workingCopyStem(path);
  // A file that itself ends in "new" must never be its own working copy.
  return equalsIgnoreCase(stem + "new", path) ? stem + "$$$" : stem + "new";
}

bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension) {
  if (name.size() != stem.size() + 2 + extension.size()) return false;
  return equalsIgnoreCase(name.substr(0, stem.size()), stem) && isDigit(name[stem.size()]) &&
         isDigit(name[stem.size() + 1]) &&
         equalsIgnoreCase(name.substr(stem.size() + 2), extension);
}

bool isWorkingCopyName(const std::string& name, const std::string& target) {
  std::string copy = workingCopyName(target).substr(folderOf(workingCopyName(target)).size());
  std::string stem = copy.substr(0, copy.size() - 3);
  if (equalsIgnoreCase(name, copy) || equalsIgnoreCase(name, stem + "$$$")) return true;
  if (name.size() <= stem.size() + 2 ||
      !equalsIgnoreCase(name.substr(0, stem.size() + 2), stem + "$$"))
    return false;
  for (std::size_t i = stem.size() + 2; i < name.size(); ++i)
    if (!isDigit(name[i])) return false;
  return true;
}

std::vector<std::string> removeLeftovers(FileSystem& fs, const std::vector<PendingPlace>& places) {
  // Each folder is looked through once, for the places in it.
  std::map<std::string, std::vector<const PendingPlace*>> folders;
  std::set<std::string> targets;
  for (const PendingPlace& place : places) {
    std::string folder = folderOf(place.target);
    folders[folder].push_back(&place);
    if (folder.size() < place.target.size()) targets.insert(fs.hostPath(place.target));
  }
  auto isLeftover = [](const std::string& name, const PendingPlace& place) {
    const PendingNames& p = place.pending;
    return p.stem.empty() ? isWorkingCopyName(name, place.target)
                          : isPendingName(name, p.stem, p.extension);
  };
  std::vector<std::string> removed;
  for (const auto& [folder, inFolder] : folders) {
    std::string host = fs.hostPath(folder.empty() ? "." : folder);
    if (host.empty() || host.back() != '/') host += '/';
    for (const std::string& name : fs.listDirectory(folder.empty() ? "." : folder)) {
      bool leftover = false;
      for (const PendingPlace* place : inFolder) leftover = leftover || isLeftover(name, *place);
      if (!leftover || targets.count(host + name) != 0) continue;
      if (fs.kindOf(host + name) == FileKind::Regular && removeQuietly(fs, host + name))
        removed.push_back(folder + name);
    }
  }
  return removed;
}

}  // namespace tavimor
