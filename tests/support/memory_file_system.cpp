// The in-memory file system of the tests.
#include "support/memory_file_system.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <stdexcept>

#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor::test {

namespace {

// Writes land in the map at once, as they would on a disk.
class MemoryOutputFile : public OutputFile {
 public:
  // The content lives in a node of the file system's map, which stays in place while other files
  // come and go. No write may follow once this file has been renamed or removed, since that erases
  // the node.
  MemoryOutputFile(std::string& content, std::recursive_mutex& mutex)
      : content_(content), mutex_(mutex) {}
  void write(const std::string& bytes) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    content_ += bytes;
  }
  void sync() override {}
  void close() override {}

 private:
  std::string& content_;
  std::recursive_mutex& mutex_;
};

// Looks its file up at every call: a file renamed or removed meanwhile fails
// the call as a vanished file would.
class MemoryUpdateFile : public UpdateFile {
 public:
  MemoryUpdateFile(std::string key, std::function<std::string*(const std::string&)> find,
                   std::recursive_mutex& mutex)
      : key_(std::move(key)), find_(std::move(find)), mutex_(mutex) {}
  std::uint64_t size() override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    return content("cannot read").size();
  }
  std::string readAt(std::uint64_t offset, std::size_t count) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    const std::string& c = content("cannot read");
    // substr throws for an offset beyond the end, while a file read there just returns no bytes.
    if (offset >= c.size()) return "";
    return c.substr(static_cast<std::size_t>(offset), count);
  }
  void writeAt(std::uint64_t offset, const std::string& bytes) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    std::string& c = content("cannot write");
    auto at = static_cast<std::size_t>(offset);
    // A write past the end fills the gap with zero bytes: 2 bytes written at offset 5 of a 3-byte
    // file grow it to 7, with bytes 3 and 4 zero.
    if (c.size() < at + bytes.size()) c.resize(at + bytes.size(), '\0');
    c.replace(at, bytes.size(), bytes);
  }
  void truncate(std::uint64_t size) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    // A size above the present one lengthens the file with zero bytes.
    content("cannot write").resize(static_cast<std::size_t>(size), '\0');
  }
  void sync() override {}

 private:
  std::string& content(const char* action) {
    std::string* c = find_(key_);
    if (!c) throw errnoError(ENOENT, action, key_, true);
    return *c;
  }
  std::string key_;
  std::function<std::string*(const std::string&)> find_;
  std::recursive_mutex& mutex_;
};

// Holds one entry in the table of locked keys for as long as the object lives. The table is
// shared, so the destructor can still erase the entry after the file system is gone.
class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(std::shared_ptr<std::set<std::string>> locked, std::string key)
      : locked_(std::move(locked)), key_(std::move(key)) {}
  ~MemoryFileLock() override {
    std::lock_guard<std::recursive_mutex> hold(mutex());
    locked_->erase(key_);
  }
  // One for every lock table: a lock may outlive its file system.
  static std::recursive_mutex& mutex() {
    static std::recursive_mutex m;
    return m;
  }

 private:
  std::shared_ptr<std::set<std::string>> locked_;
  std::string key_;
};

RuntimeError notRegular(const std::string& action, const std::string& name) {
  return RuntimeError(kAccessDenied, action, name, "not a regular file");
}

std::string lastComponent(const std::string& key) {
  std::size_t slash = key.find_last_of('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// The root's key is the empty string, so a name in the root gets no leading slash.
std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

}  // namespace

// Gives "a/b" for "a/b/c" and the empty root key for "a". The root is its own parent, which keeps
// a ".." at the top from climbing further.
std::string MemoryFileSystem::parentOf(const std::string& key) const {
  std::size_t slash = key.find_last_of('/');
  return slash == std::string::npos ? "" : key.substr(0, slash);
}

// Finds the direct children by scanning every key, since folders keep no lists of their own. The
// set sorts the names and drops duplicates.
std::vector<std::string> MemoryFileSystem::entriesOf(const std::string& dirKey) const {
  std::set<std::string> names;
  for (const auto& [key, file] : files_)
    if (parentOf(key) == dirKey) names.insert(lastComponent(key));
  for (const std::string& key : dirs_)
    if (!key.empty() && parentOf(key) == dirKey) names.insert(lastComponent(key));
  return {names.begin(), names.end()};
}

// Turns a DOS or Unix style name into the key used in files_ and dirs_, taking the stored spelling
// where only the case differs. With "mail/Base.txt" stored, "C:\MAIL\base.TXT" loses its drive,
// then "MAIL" finds "mail" and "base.TXT" finds "Base.txt". A name that does not exist still gets
// a key, so callers can create it. Callers hold mutex_.
std::string MemoryFileSystem::resolve(const std::string& name) const {
  std::string s = name;
  std::replace(s.begin(), s.end(), '\\', '/');
  // The drive letter is dropped, so all drives share one tree and a relative name means the same
  // as one from the root.
  if (s.size() >= 2 && s[1] == ':') s = s.substr(2);
  std::string key;
  bool searching = true;
  std::size_t pos = 0;
  // After the last part pos becomes size + 1, which ends the loop. An empty name makes one pass
  // with an empty part and leaves the root key.
  while (pos <= s.size()) {
    std::size_t next = std::min(s.find('/', pos), s.size());
    std::string part = s.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Purely textual: the folder being left need not exist.
      key = parentOf(key);
      continue;
    }
    std::string candidate = join(key, part);
    // An exact spelling wins over one that differs in case.
    if (searching && !files_.count(candidate) && !isDir(candidate)) {
      // Stays false if no entry matches: below a missing folder there is nothing to find, so the
      // remaining parts are taken as written.
      searching = false;
      for (const std::string& entry : entriesOf(key)) {
        if (equalsIgnoreCase(entry, part)) {
          // Entries come sorted, so among several spellings the first in byte order is taken:
          // "Readme" before "readme".
          candidate = join(key, entry);
          searching = true;
          break;
        }
      }
    }
    key = candidate;
  }
  return key;
}

// For "a/b/c" this adds "a/b" and then "a"; it stops before the root.
void MemoryFileSystem::makeParents(const std::string& key) {
  for (std::string dir = parentOf(key); !dir.empty(); dir = parentOf(dir)) dirs_.insert(dir);
}

// Sets up a file for a test without the checks that create makes: missing folders are added, and
// an existing entry is replaced along with its mode.
void MemoryFileSystem::write(const std::string& name, const std::string& content, unsigned mode) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  makeParents(key);
  files_[key] = File{content, mode};
}

// Ignores the mode and the special mark, so a test can inspect a file that readFile would refuse.
std::string MemoryFileSystem::read(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto it = files_.find(resolve(name));
  if (it == files_.end()) throw std::runtime_error("no file " + name);
  return it->second.content;
}

bool MemoryFileSystem::exists(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  return files_.count(key) != 0 || isDir(key);
}

void MemoryFileSystem::mkdir(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  makeParents(key);
  dirs_.insert(key);
}

void MemoryFileSystem::makeSpecial(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  makeParents(key);
  files_[key] = File{"", 0644, true};
}

// A missing file gives 0, the same answer as a file without permissions.
unsigned MemoryFileSystem::mode(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto it = files_.find(resolve(name));
  return it == files_.end() ? 0 : it->second.mode;
}

std::vector<std::string> MemoryFileSystem::files() const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<std::string> names;
  for (const auto& [key, file] : files_) names.push_back(key);
  return names;
}

std::map<std::string, std::string> MemoryFileSystem::contents() const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::map<std::string, std::string> all;
  for (const auto& [key, file] : files_) all[key] = file.content;
  return all;
}

void MemoryFileSystem::readParts(const std::string& name,
                                 const std::function<bool(std::string_view part)>& take) {
  // Works on a copy and without the lock, so take may change the file without altering the parts
  // still to come.
  const std::string content = readFile(name);
  std::string_view rest = content;
  // The loop runs at least once, so an empty file gives take one empty part. With partSize 4, ten
  // bytes arrive as 4, 4 and 2.
  do {
    std::size_t size = partSize == 0 ? rest.size() : std::min(partSize, rest.size());
    if (!take(rest.substr(0, size))) return;
    rest.remove_prefix(size);
  } while (!rest.empty());
}

std::string MemoryFileSystem::readFile(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  if (isDir(key)) throw errnoError(EACCES, "cannot read", name, false);
  auto it = files_.find(key);
  // A missing file in an existing folder and a missing folder give different errors, so a caller
  // can tell them apart.
  if (it == files_.end())
    throw errnoError(isDir(parentOf(key)) ? ENOENT : ENOTDIR, "cannot open", name, false);
  // One read bit for owner, group or others is enough; there is no notion of who is reading.
  if ((it->second.mode & 0444) == 0) throw errnoError(EACCES, "cannot open", name, false);
  if (it->second.special) throw notRegular("cannot read", name);
  return it->second.content;
}

bool MemoryFileSystem::canOpen(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (name.empty()) return false;
  auto it = files_.find(resolve(name));
  return it != files_.end() && (it->second.mode & 0444) != 0 && !it->second.special;
}

bool MemoryFileSystem::findAny(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // An empty name would resolve to the root folder.
  if (name.empty()) return false;
  std::string key = resolve(name);
  // Wildcards count only in the last component: resolve keeps one in a folder part as written, so
  // it must match a folder's name literally.
  if (key.find_first_of("*?") == std::string::npos) return files_.count(key) || isDir(key);
  std::string dir = parentOf(key);
  std::string pattern = lastComponent(key);
  for (const std::string& entry : entriesOf(dir))
    if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

// Expects a resolved key and a caller that holds mutex_. The folder must exist already, unlike
// with write. An existing file is emptied and takes the new mode at once, before anything is
// written.
std::unique_ptr<OutputFile> MemoryFileSystem::open(const std::string& key, unsigned mode) {
  if (!isDir(parentOf(key))) throw errnoError(ENOTDIR, "cannot create", key, true);
  if (isDir(key)) throw errnoError(EISDIR, "cannot create", key, true);
  if (files_.count(key) && files_[key].special) throw notRegular("cannot create", key);
  File& file = files_[key];
  file.content.clear();
  file.mode = mode;
  return std::make_unique<MemoryOutputFile>(file.content, mutex_);
}

std::unique_ptr<OutputFile> MemoryFileSystem::create(const std::string& name,
                                                     const std::string& permsFrom) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  unsigned mode = 0644;
  if (!permsFrom.empty()) {
    auto from = files_.find(resolve(permsFrom));
    // If the file to copy permissions from is missing, the default mode stays.
    if (from != files_.end()) mode = from->second.mode;
  }
  return open(resolve(name), mode);
}

std::unique_ptr<OutputFile> MemoryFileSystem::createExclusive(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  // The test and the creation happen under one hold of the lock, so of two threads only one can
  // get the file.
  if (files_.count(key) || isDir(key)) return nullptr;
  return open(key, 0644);
}

void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string source = resolve(from);
  auto it = files_.find(source);
  // Only files can be renamed; a folder as the source is reported as missing.
  if (it == files_.end()) throw errnoError(ENOENT, "cannot rename " + from + " to", to, true);
  std::string target = resolve(to);
  // Checked before the source is touched, so a failure leaves it in place.
  if (!isDir(parentOf(target)))
    throw errnoError(ENOTDIR, "cannot rename " + from + " to", to, true);
  File file = std::move(it->second);
  // The source entry goes before the target is set; were it erased afterwards, renaming a file to
  // itself would lose it.
  files_.erase(it);
  files_[target] = std::move(file);
}

bool MemoryFileSystem::moveNoReplace(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string target = resolve(to);
  if (files_.count(target) || isDir(target)) return false;
  // rename takes mutex_ again, which works because the mutex is recursive; holding it here keeps
  // the target free between test and move.
  rename(from, to);
  return true;
}

bool MemoryFileSystem::linkNoReplace(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string source = resolve(from), target = resolve(to);
  auto it = files_.find(source);
  if (!hardLinks || it == files_.end() || it->second.special || files_.count(target) ||
      isDir(target) || !isDir(parentOf(target)))
    return false;
  // The new name gets its own copy, so later writes through one name do not show under the other.
  File copy = it->second;
  files_[target] = std::move(copy);
  return true;
}

void MemoryFileSystem::remove(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // Folders are not in files_, so removing one fails as a missing file does.
  if (files_.erase(resolve(name)) == 0) throw errnoError(ENOENT, "cannot delete", name, true);
}

std::vector<std::string> MemoryFileSystem::listDirectory(const std::string& dir) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // A folder that does not exist gives an empty list, not an error.
  return entriesOf(resolve(dir));
}

std::string MemoryFileSystem::hostPath(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return "/" + resolve(name);
}

FileKind MemoryFileSystem::kindOf(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  if (isDir(key)) return FileKind::Directory;
  auto it = files_.find(key);
  if (it == files_.end()) return FileKind::Missing;
  return it->second.special ? FileKind::Other : FileKind::Regular;
}

// Makes the file if it is missing, and it stays after the lock is released. Null means that the
// lock is already held, even by the same thread. Both lock functions take mutex_ before the lock
// table's mutex; keep that order, or two threads could block each other.
std::unique_ptr<FileLock> MemoryFileSystem::tryLock(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::lock_guard<std::recursive_mutex> holdLocks(MemoryFileLock::mutex());
  std::string key = resolve(name);
  if (!files_.count(key)) open(key, 0644);
  if (files_[key].special) throw notRegular("cannot lock", name);
  if (!locked_->insert(key).second) return nullptr;
  return std::make_unique<MemoryFileLock>(locked_, key);
}

// Never creates a file, and leaves the content as it is until the first write or cut.
std::unique_ptr<UpdateFile> MemoryFileSystem::openForUpdate(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::string key = resolve(name);
  auto file = files_.find(key);
  if (file == files_.end())
    throw errnoError(isDir(key) ? EISDIR : ENOENT, "cannot open", name, true);
  if (file->second.special) throw notRegular("cannot open", name);
  // The lookup captures this file system, so an update file must not be used after it is
  // destroyed.
  auto find = [this](const std::string& k) -> std::string* {
    auto f = files_.find(k);
    return f == files_.end() ? nullptr : &f->second.content;
  };
  return std::make_unique<MemoryUpdateFile>(key, find, mutex_);
}

std::unique_ptr<FileLock> MemoryFileSystem::tryLockFirstByte(const std::string& name) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::lock_guard<std::recursive_mutex> holdLocks(MemoryFileLock::mutex());
  std::string key = resolve(name);
  auto file = files_.find(key);
  // Unlike tryLock, this needs the file to exist.
  if (file == files_.end())
    throw errnoError(isDir(key) ? EISDIR : ENOENT, "cannot lock", name, true);
  if (file->second.special) throw notRegular("cannot lock", name);
  // Record locks and whole-file locks are kept apart, as on the disk.
  if (!locked_->insert("record:" + key).second) return nullptr;
  // The lock must carry the same prefixed key that was inserted, or its destructor would release
  // the whole-file lock instead.
  return std::make_unique<MemoryFileLock>(locked_, "record:" + key);
}

}  // namespace tavimor::test
