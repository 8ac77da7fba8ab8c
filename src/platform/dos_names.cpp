// DOS names mapped onto host paths, the way DOS finds them: case-blind.
#include "platform/dos_names.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/text.h"

namespace tavimor::posix {

namespace {

// Turns a DOS name into a host path one component at a time, starting from the root or the base
// folder. A component is taken as written when it exists; otherwise the folder built so far is
// listed and the first entry equal but for letter case takes its place. The wildcard search lists
// one folder through the same readDirectory. Nothing is cached, so each call sees the disk as it
// is then.
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of dir that is name, letter case aside ("" when none is): the
// first of them in sorted order.
std::string entryIgnoringCase(const std::string& dir, const std::string& name) {
  // The sorted list makes the choice repeatable: of "LISTS" and "Lists", the name "lists" gets
  // "LISTS", as capitals sort first.
  for (const std::string& entry : readDirectory(dir))
    if (equalsIgnoreCase(entry, name)) return entry;
  return "";
}

}  // namespace

std::string hostPathOf(const std::string& baseDir, const std::string& name) {
  std::string s = name;
  std::replace(s.begin(), s.end(), '\\', '/');
  bool absolute = false;
  if (s.size() >= 2 && s[1] == ':' &&
      ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    s = s.substr(2);
    // So "C:A" and "C:\A" both give "/A" when no other case of it exists.
    absolute = true;  // a drive letter stands for the root
  }
  if (!s.empty() && s[0] == '/') absolute = true;
  std::string path = absolute ? "/" : baseDir;
  bool searching = true;  // components after a missing one are taken as given
  std::size_t pos = 0;
  // pos ends at size + 1, past the last component, so an empty name makes one pass that adds
  // nothing.
  while (pos <= s.size()) {
    std::size_t next = s.find('/', pos);
    if (next == std::string::npos) next = s.size();
    std::string part = s.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      path = parentOf(path);
      continue;
    }
    std::string candidate = joinPath(path, part);
    // The exact name goes first, so two entries differing only in case can both be reached.
    if (searching && !pathExists(candidate)) {
      std::string entry = entryIgnoringCase(path, part);
      searching = !entry.empty();
      if (searching) candidate = joinPath(path, entry);
    }
    path = candidate;
  }
  return path.empty() ? "." : path;
}

bool searchFinds(const std::string& baseDir, const std::string& path) {
  if (path.find_first_of("*?") == std::string::npos) return pathExists(path);
  std::size_t slash = path.find_last_of('/');
  // The slash stays on the folder: for "/x*" it is "/", where an empty text would mean the working
  // directory.
  std::string dir = slash == std::string::npos ? baseDir : path.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (dir.find_first_of("*?") != std::string::npos) return false;
  for (const std::string& entry : readDirectory(dir))
    if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

std::vector<std::string> readDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

bool pathExists(const std::string& path) {
  struct stat st;
  // lstat, not stat, so a link that leads nowhere still counts as an entry.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string parentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // The root is its own parent, so ".." cannot climb above it.
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace tavimor::posix
