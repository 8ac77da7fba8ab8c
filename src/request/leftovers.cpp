// Finding and removing what a killed run left. Only a running request may do
// this: it holds the request lock, so no other instance's pending file is
// under way in these folders.
#include "request/leftovers.h"

#include <functional>
#include <set>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The folder part of a DOS or host name, separator included ("" for none).
std::string folderOf(const std::string& name) {
  std::size_t end = name.find_last_of("\\/");
  if (end == std::string::npos && name.size() >= 2 && name[1] == ':') end = 1;
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

std::string fileNameOf(const std::string& name) { return name.substr(folderOf(name).size()); }

// The folders to search, each with the test that its left-overs pass.
class Folders {
 public:
  explicit Folders(FileSystem& fs) : fs_(fs) {}

  // Adds folder (a name's folder part, "" for the current one).
  void add(const std::string& folder, std::function<bool(const std::string&)> test) {
    std::string host = fs_.hostPath(folder.empty() ? "." : folder);
    if (host.empty() || host.back() != '/') host += '/';
    folders_.push_back({folder, host, std::move(test)});
  }

  std::vector<std::string> removeMatches(const std::set<std::string>& keep) {
    std::vector<std::string> removed;
    for (const Folder& f : folders_)
      for (const std::string& name : fs_.listDirectory(f.folder.empty() ? "." : f.folder))
        if (f.test(name) && removeOne(f.host + name, keep)) removed.push_back(f.folder + name);
    return removed;
  }

 private:
  struct Folder {
    std::string folder, host;
    std::function<bool(const std::string&)> test;
  };

  bool removeOne(const std::string& host, const std::set<std::string>& keep) {
    if (keep.count(host) != 0 || fs_.kindOf(host) != FileKind::Regular) return false;
    try {
      fs_.remove(host);
      return true;
    } catch (const RuntimeError&) {
      return false;  // left for a later request; this one writes names of its own
    }
  }

  FileSystem& fs_;
  std::vector<Folder> folders_;
};

}  // namespace

bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension) {
  if (name.size() != stem.size() + 2 + extension.size()) return false;
  return equalsIgnoreCase(name.substr(0, stem.size()), stem) && isDigit(name[stem.size()]) &&
         isDigit(name[stem.size() + 1]) &&
         equalsIgnoreCase(name.substr(stem.size() + 2), extension);
}

bool isWorkingCopyName(const std::string& name, const std::string& target) {
  std::string copy = fileNameOf(workingCopyName(target));
  std::string stem = copy.substr(0, copy.size() - 3);
  if (equalsIgnoreCase(name, copy) || equalsIgnoreCase(name, stem + "$$$")) return true;
  if (name.size() <= stem.size() + 2 ||
      !equalsIgnoreCase(name.substr(0, stem.size() + 2), stem + "$$"))
    return false;
  for (std::size_t i = stem.size() + 2; i < name.size(); ++i)
    if (!isDigit(name[i])) return false;
  return true;
}

namespace {

void addPendingFolders(Folders& folders, const Settings& settings) {
  for (const AkaSettings& aka : settings.akas)
    for (const std::string* list : {&aka.AREAFIXLIST, &aka.FILESCANLIST})
      if (!list->empty())
        folders.add(folderOf(*list),
                    [](const std::string& n) { return isPendingName(n, "TAVLST", ".$$$"); });
  if (!settings.NETMAIL.empty())
    folders.add(settings.NETMAIL + "\\", [](const std::string& n) {
      return isPendingName(n, "TAVMSG", ".TMP") || isPendingName(n, "TAVRCV", ".$$$");
    });
  folders.add("", [](const std::string& n) { return isPendingName(n, "TAVREQ", ".$$$"); });
}

// The folders of tosserFiles' working copies; the files themselves are kept.
std::set<std::string> addWorkingCopyFolders(Folders& folders, FileSystem& fs,
                                            const std::vector<std::string>& tosserFiles) {
  std::set<std::string> keep;
  for (const std::string& file : tosserFiles) {
    keep.insert(fs.hostPath(file));
    folders.add(folderOf(file),
                [file](const std::string& n) { return isWorkingCopyName(n, file); });
  }
  return keep;
}

}  // namespace

std::vector<std::string> removeLeftovers(FileSystem& fs, const Settings& settings,
                                         const std::vector<std::string>& tosserFiles) {
  Folders folders(fs);
  addPendingFolders(folders, settings);
  return folders.removeMatches(addWorkingCopyFolders(folders, fs, tosserFiles));
}

std::vector<std::string> removePendingLeftovers(FileSystem& fs, const Settings& settings) {
  Folders folders(fs);
  addPendingFolders(folders, settings);
  return folders.removeMatches({});
}

std::vector<std::string> removeWorkingCopies(FileSystem& fs,
                                             const std::vector<std::string>& tosserFiles) {
  Folders folders(fs);
  return folders.removeMatches(addWorkingCopyFolders(folders, fs, tosserFiles));
}

}  // namespace tavimor
