// Message base names of new areas taken from their tags: lower case, only
// characters safe in a file name, and unique in the message base folder.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavimor {

/// The file-name form of tag: letters lower-cased; letters, digits, '.', '-'
/// and '_' kept, every other character '_'; a leading dot '_'; at most 40
/// characters; "area" for an empty tag.
std::string baseNameOf(std::string_view tag);

/// The base paths already taken in one folder: by what is on disk there and
/// by what a configuration names.
class BaseNames {
 public:
  /// folder: the host path of the message base folder; entries: the names in
  /// it; used: the base paths the configuration names, relative ones taken
  /// from hostDir (compared as the places they denote, placeOf).
  BaseNames(std::string folder, const std::vector<std::string>& entries,
            const std::vector<std::string>& used, std::string hostDir = "/");

  /// The path of a base for tag that nothing takes yet: folder/baseNameOf(tag),
  /// or with "_2", "_3", ... after the name on a clash.
  std::string propose(std::string_view tag) const;
  /// Marks path as taken.
  void take(const std::string& path);

 private:
  bool taken(const std::string& name) const;

  std::string key(std::string_view path) const;

  std::string folder_;
  std::string hostDir_;
  // Upper-cased, as a base must not clash on a file system that ignores case.
  std::unordered_set<std::string> onDisk_;  // names in the folder, whole and up to their last dot
  std::unordered_set<std::string> used_;    // paths named by the configuration or taken here
};

}  // namespace tavimor
