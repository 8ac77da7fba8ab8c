// Pending files: fresh or named, written, then committed or removed.
#include "platform/pending_file.h"

#include "platform/runtime_error.h"

namespace tavimor {

PendingFile::PendingFile(FileSystem& fs, std::string name, std::unique_ptr<OutputFile> out)
    : fs_(&fs), name_(std::move(name)), out_(std::move(out)), onDisk_(out_ != nullptr) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : fs_(other.fs_),
      name_(std::move(other.name_)),
      out_(std::move(other.out_)),
      onDisk_(other.onDisk_) {
  other.onDisk_ = false;
}

PendingFile::~PendingFile() {
  out_.reset();
  if (!onDisk_) return;
  try {
    fs_->remove(name_);
  } catch (...) {
    // The failure that brought us here is the one reported.
  }
}

PendingFile PendingFile::fresh(FileSystem& fs, const std::string& stem,
                               const std::string& extension) {
  for (int n = 0; n < 100; ++n) {
    std::string name = stem + std::to_string(100 + n).substr(1) + extension;
    if (std::unique_ptr<OutputFile> out = fs.createExclusive(name))
      return PendingFile(fs, name, std::move(out));
  }
  throw RuntimeError(kAccessDenied, "cannot create", stem + "??" + extension,
                     "no free temporary name");
}

PendingFile PendingFile::named(FileSystem& fs, const std::string& name) {
  return PendingFile(fs, name, nullptr);
}

OutputFile& PendingFile::openForWriting(const std::string& permsFrom) {
  if (!out_ || !permsFrom.empty()) {
    // A fresh file was created with the default permissions; the name is ours
    // now, so it is opened again with those of permsFrom.
    if (out_) out_->close();
    out_.reset();
    out_ = fs_->create(name_, permsFrom);
    onDisk_ = true;
  }
  return *out_;
}

void PendingFile::finishWriting() {
  out_->sync();
  out_->close();
  out_.reset();
}

void PendingFile::write(const std::string& content, const std::string& permsFrom) {
  openForWriting(permsFrom).write(content);
  finishWriting();
}

void PendingFile::write(std::span<const std::string_view> pieces, const std::string& permsFrom) {
  openForWriting(permsFrom).writePieces(pieces);
  finishWriting();
}

void PendingFile::write(const PiecedText& content, const std::string& permsFrom) {
  content.writeTo(*fs_, openForWriting(permsFrom));
  finishWriting();
}

void PendingFile::linkOrWrite(const std::string& source,
                              const std::function<std::string()>& content) {
  // A fresh name is held by an empty file, which the link must not replace;
  // while we hold the name nobody else takes it.
  if (out_) {
    out_->close();
    out_.reset();
  }
  if (onDisk_) {
    fs_->remove(name_);
    onDisk_ = false;
  }
  if (fs_->linkNoReplace(source, name_)) {
    onDisk_ = true;
    return;
  }
  write(content(), source);
}

void PendingFile::replace(const std::string& target) {
  fs_->rename(name_, target);
  onDisk_ = false;
}

bool PendingFile::moveTo(const std::string& target) {
  if (!fs_->moveNoReplace(name_, target)) return false;
  onDisk_ = false;
  return true;
}

}  // namespace tavimor
