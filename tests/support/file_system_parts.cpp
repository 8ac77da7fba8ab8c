// Parts of files read whole through a FileSystem.
#include "support/file_system_parts.h"

#include "platform/runtime_error.h"

namespace tavimor::test {

namespace {

// Serves parts of files by reading the whole file at open and cutting the parts from that private
// copy, so later changes to the file do not show in it. FileSystemParts keeps modification times
// by host path, so spellings that resolve alike share one time. Its mutex guards the times and the
// list of opened names.
class WholeFile : public ReadOnlyFile {
 public:
  explicit WholeFile(std::string content) : content_(std::move(content)) {}
  std::uint64_t size() override { return content_.size(); }
  std::string readAt(std::uint64_t offset, std::size_t count) override {
    // substr would throw for an offset past the end; a read there gives nothing instead.
    if (offset >= content_.size()) return "";
    return content_.substr(static_cast<std::size_t>(offset), count);
  }

 private:
  std::string content_;
};

}  // namespace

void FileSystemParts::setModified(const std::string& name, DateTime when) {
  std::lock_guard<std::mutex> lock(mutex_);
  modified_[fs_.hostPath(name)] = when;
}

std::vector<std::string> FileSystemParts::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

FileFacts FileSystemParts::factsOf(const std::string& name) {
  FileFacts facts{fs_.kindOf(name), 0, std::nullopt};
  if (facts.kind != FileKind::Regular) return facts;
  // The size comes from reading the file, so an unreadable file throws here.
  facts.size = fs_.readFile(name).size();
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = modified_.find(fs_.hostPath(name)); it != modified_.end())
    facts.modified = it->second;
  return facts;
}

std::unique_ptr<ReadOnlyFile> FileSystemParts::open(const std::string& name) {
  if (fs_.kindOf(name) != FileKind::Regular)
    throw RuntimeError(kAccessDenied, "cannot read", name, "not a regular file");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Noted before the read, so a file whose read fails is listed too.
    opened_.push_back(name);
  }
  return std::make_unique<WholeFile>(fs_.readFile(name));
}

FolderNames FileSystemParts::listFolder(const std::string& dir, std::size_t limit) {
  FolderNames found;
  found.names = fs_.listDirectory(dir);
  found.more = found.names.size() > limit;
  if (found.more) found.names.resize(limit);
  return found;
}

}  // namespace tavimor::test
