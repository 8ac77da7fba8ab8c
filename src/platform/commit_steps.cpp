// The steps of a commit's second phase, put back, and written down.
#include "platform/commit_steps.h"

#include <charconv>
#include <set>

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor::commit {

namespace {

bool exists(FileSystem& fs, const std::string& name) {
  return !name.empty() && fs.kindOf(name) != FileKind::Missing;
}

// Writes each of writes in turn, each synced before the next.
void applyWrites(FileSystem& fs, const std::vector<InPlaceWrite>& writes) {
  for (const InPlaceWrite& w : writes) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(w.file);
    file->writeAt(w.offset, w.bytes);
    file->sync();
    file->close();
  }
}

// The old file kept under the backup name, when the step makes a backup and
// no other file has taken that name meanwhile (then the pending one stays, to
// put the target back with).
void makeBackup(FileSystem& fs, const Step& step) {
  if (step.backupPending.empty() || !exists(fs, step.backupPending)) return;
  fs.moveNoReplace(step.backupPending, step.backup);
}

// The target takes the pending file's name; where the content names a file
// that took another name than planned, it is written anew saying that one.
void replaceTarget(FileSystem& fs, const Step& step, const std::vector<std::string>& names) {
  if (!exists(fs, step.pending)) return;  // done before the commit was stopped
  const std::string* actual = step.names ? &names.at(step.names->change) : nullptr;
  if (!actual || *actual == step.names->planned) return fs.rename(step.pending, step.target);
  std::string content = fs.readFile(step.pending);
  std::size_t at = content.rfind(step.names->planned);
  if (at != std::string::npos) content.replace(at, step.names->planned.size(), *actual);
  PendingFile renamed = PendingFile::fresh(fs, step.pendingStem, step.pendingExtension);
  renamed.write(content, step.target);
  renamed.replace(step.target);
  removeQuietly(fs, step.pending);
}

// The number of a name of the numbered form, or -1.
long numberIn(const std::string& name, const NumberedName& numbered) {
  std::string_view digits(name);
  if (digits.size() <= numbered.suffix.size() ||
      !equalsIgnoreCase(digits.substr(digits.size() - numbered.suffix.size()), numbered.suffix))
    return -1;
  digits.remove_suffix(numbered.suffix.size());
  long n = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return error == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

// The name the step's file took, found by its size and hash among the
// numbered names from the planned one on; nothing when none holds it.
std::optional<std::string> movedFile(FileSystem& fs, const Step& step) {
  const std::string& folder = step.numbered.prefix;
  for (const std::string& name : fs.listDirectory(folder.empty() ? "." : folder)) {
    long n = numberIn(name, step.numbered);
    if (n < step.numbered.number) continue;
    std::string candidate = step.numbered.at(n);
    if (fs.kindOf(candidate) != FileKind::Regular) continue;
    std::string content = fs.readFile(candidate);
    if (content.size() == step.size && contentHash(content) == step.hash) return candidate;
  }
  return std::nullopt;
}

std::string moveToFreeNumber(FileSystem& fs, const Step& step, Resume resume) {
  if (resume == Resume::Yes) {
    if (std::optional<std::string> moved = movedFile(fs, step)) {
      if (exists(fs, step.pending)) removeQuietly(fs, step.pending);  // a second name left
      return *moved;
    }
  }
  long n = step.numbered.number;
  for (long tries = 0; tries < 65536; ++tries, ++n)
    if (fs.moveNoReplace(step.pending, step.numbered.at(n))) return step.numbered.at(n);
  throw RuntimeError(kAccessDenied, "cannot create", step.numbered.at(n), "file exists");
}

// Puts the target back as it was: from the copy of the old file, or gone
// when there was none; a backup this commit made goes again.
void undoReplace(FileSystem& fs, const Step& step) {
  bool done = !exists(fs, step.pending);
  if (!step.backupPending.empty()) {
    // The backup, or its pending file where no backup was made, is the old file.
    const std::string& old = exists(fs, step.backupPending) ? step.backupPending : step.backup;
    if (done && exists(fs, old)) {
      fs.rename(old, step.target);
    } else if (!done && old == step.backup && exists(fs, old)) {
      fs.remove(old);
    }
    return;
  }
  if (!done) return;
  if (step.undo.empty()) {
    if (exists(fs, step.target)) fs.remove(step.target);
  } else if (exists(fs, step.undo)) {
    fs.rename(step.undo, step.target);
  }
}

void undoWrites(FileSystem& fs, const Step& step) {
  for (auto it = step.before.rbegin(); it != step.before.rend(); ++it) applyWrites(fs, {*it});
  for (const FileSize& s : step.sizes) {
    std::unique_ptr<UpdateFile> file = fs.openForUpdate(s.file);
    if (file->size() > s.size) file->truncate(s.size);
    file->sync();
    file->close();
  }
}

}  // namespace

std::uint64_t contentHash(std::string_view content) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : content) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::string doStep(FileSystem& fs, const Step& step, const std::vector<std::string>& names,
                   Resume resume) {
  switch (step.kind) {
    case ChangeKind::WriteInPlace:
      applyWrites(fs, step.writes);
      return step.name;
    case ChangeKind::MoveToFreeNumber:
      return moveToFreeNumber(fs, step, resume);
    case ChangeKind::ReplaceKeepingBackup:
      makeBackup(fs, step);
      break;
    case ChangeKind::Replace:
      break;
  }
  replaceTarget(fs, step, names);
  return step.target;
}

void undoStep(FileSystem& fs, const Step& step) {
  switch (step.kind) {
    case ChangeKind::WriteInPlace:
      return undoWrites(fs, step);
    case ChangeKind::MoveToFreeNumber:
      if (std::optional<std::string> moved = movedFile(fs, step)) fs.remove(*moved);
      return;
    case ChangeKind::Replace:
    case ChangeKind::ReplaceKeepingBackup:
      break;
  }
  undoReplace(fs, step);
}

void removeStepFiles(FileSystem& fs, const std::vector<Step>& steps) {
  for (const Step& step : steps)
    for (const std::string* file : {&step.pending, &step.undo, &step.backupPending})
      if (exists(fs, *file)) removeQuietly(fs, *file);
}

}  // namespace tavimor::commit
