// Pending file names: how they are made, how they are recognised, and the
// sweep of what a stopped commit left.
#include "platform/pending_names.h"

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

bool isLeftover(const std::string& name, const PendingNames& p) {
  return isPendingName(name, p.stem, p.extension);
}

}  // namespace

std::string freshStemBeside(const std::string& target, const std::string& stem) {
  return folderOf(target) + stem;
}

bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension) {
  if (name.size() != stem.size() + 2 + extension.size()) return false;
  return equalsIgnoreCase(name.substr(0, stem.size()), stem) && isDigit(name[stem.size()]) &&
         isDigit(name[stem.size() + 1]) &&
         equalsIgnoreCase(name.substr(stem.size() + 2), extension);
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
      bool leftover = isLeftover(name, kOldFileNames) || isLeftover(name, kJournalNames);
      for (const PendingPlace* place : inFolder)
        leftover = leftover || isLeftover(name, place->pending);
      if (!leftover || targets.count(host + name) != 0) continue;
      if (fs.kindOf(host + name) == FileKind::Regular && removeQuietly(fs, host + name))
        removed.push_back(folder + name);
    }
  }
  return removed;
}

}  // namespace tavimor
