// Message base names from tags.
#include "tosser/base_names.h"

#include <filesystem>

#include "platform/text.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// Turns area tags into file names and finds a free path for each in one folder. A tag is first
// reduced to a plain lower-case name, then numbered until it clashes neither with the folder's
// entries nor with the paths in use. Both sets hold upper-cased text, so each lookup must
// upper-case too. Proposing reserves nothing: a caller must take the path before asking for the
// next one, or two similar tags can get the same base.
constexpr std::size_t kMaxBaseName = 40;

bool keeps(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// A JAM or Squish base is a group of files "name.ext", a Msg base a folder "name".
std::string stemOf(const std::string& entry) {
  // "ru.linux.jdt" gives "ru.linux"; a name whose only dot comes first stays whole.
  std::size_t dot = entry.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? entry : entry.substr(0, dot);
}

}  // namespace

std::string baseNameOf(std::string_view tag) {
  std::string name;
  for (char c : tag.substr(0, kMaxBaseName)) {
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    name += keeps(lower) ? lower : '_';
  }
  if (name.empty()) return "area";
  // Also keeps "." and ".." from becoming folder references.
  if (name[0] == '.') name[0] = '_';
  return name;
}

BaseNames::BaseNames(std::string folder, const std::vector<std::string>& entries,
                     const std::vector<std::string>& used, std::string hostDir)
    : folder_(std::move(folder)), hostDir_(std::move(hostDir)) {
  for (const std::string& path : used) used_.insert(key(path));
  for (const std::string& entry : entries) {
    onDisk_.insert(upperAscii(entry));
    onDisk_.insert(upperAscii(stemOf(entry)));
  }
}

std::string BaseNames::propose(std::string_view tag) const {
  std::string name = baseNameOf(tag);
  std::string candidate = name;
  // The suffix comes after the cut to 40 characters, so a clashing name can be longer than that.
  for (int suffix = 2; taken(candidate); ++suffix) candidate = name + "_" + std::to_string(suffix);
  return std::filesystem::path(folder_ + "/" + candidate).lexically_normal().string();
}

// Upper-cased, as a base must not clash on a file system that ignores case.
std::string BaseNames::key(std::string_view path) const { return placeOf(path, hostDir_); }

void BaseNames::take(const std::string& path) { used_.insert(key(path)); }

bool BaseNames::taken(const std::string& name) const {
  return onDisk_.count(upperAscii(name)) != 0 || used_.count(key(folder_ + "/" + name)) != 0;
}

}  // namespace tavimor
