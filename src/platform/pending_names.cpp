// Pending file names: how they are made, how they are recognised, and the
// sweep of what a stopped commit left.
#include "platform/pending_names.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/probes.h"
#include "platform/text.h"

namespace tavimor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

bool isLeftover(const std::string& name, const PendingPlace& place) {
  const PendingNames& p = place.pending;
  return p.stem.empty() ? isWorkingCopyName(name, place.target)
                        : isPendingName(name, p.stem, p.extension);
}

}  // namespace

std::string freshStemBeside(const std::string& target, const std::string& stem) {
  return folderOf(target) + stem;
}

std::string workingCopyName(const std::string& path) {
  std::string stem = workingCopyStem(path);
  // A file that itself ends in "new" must never be its own working copy.
  return equalsIgnoreCase(stem + "new", path) ? stem + "$$$" : stem + "new";
}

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
