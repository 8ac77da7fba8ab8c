// Pieced text: runs of the source joined where they meet, own bytes copied.
#include "platform/pieced_text.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/file_system.h"
#include "platform/runtime_error.h"

namespace tavimor {

// Keeps a text as a list of pieces, each a run of a source or a stretch of bytes held in own_, so
// that parts taken from the source need no copy. append and appendRun grow the list and join runs
// that touch; pieces, joined and writeTo turn it back into bytes. Runs of a source in memory can
// be viewed directly, while those of a file are mere offsets, read again when the text is written.
std::size_t PiecedText::offsetInSource(std::string_view bytes) const {
  if (!source_) return std::string_view::npos;
  auto begin = reinterpret_cast<std::uintptr_t>(source_->data());
  auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
  // Subtracting in this order keeps the arithmetic from wrapping; bytes that start inside the
  // source but run past its end count as foreign.
  if (at < begin || at - begin > source_->size() || bytes.size() > source_->size() - (at - begin))
    return std::string_view::npos;
  return at - begin;
}

std::string joinPieces(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

PiecedText::PiecedText(std::string text)
    : PiecedText(whole(std::make_shared<const std::string>(std::move(text)))) {}

PiecedText PiecedText::whole(std::shared_ptr<const std::string> text) {
  PiecedText pieced(std::move(text));
  // The bytes are the source itself, so append finds them at offset 0 and records a single run.
  pieced.append(*pieced.source_);
  return pieced;
}

PiecedText& PiecedText::append(std::string_view bytes) {
  if (bytes.empty()) return *this;
  size_ += bytes.size();
  Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
  std::size_t at = offsetInSource(bytes);
  if (at == std::string_view::npos && last && !last->own && source_) {
    // The same bytes as the source holds next: its run goes on.
    std::size_t next = last->at + last->size;
    // With source "abcdef" and a last run "abc", a "de" from elsewhere lengthens that run to 5
    // bytes. Near the end substr comes out shorter and so compares unequal.
    if (std::string_view(*source_).substr(next, bytes.size()) == bytes) at = next;
  }
  if (at != std::string_view::npos) {
    if (last && !last->own && last->at + last->size == at)
      last->size += bytes.size();
    else
      pieces_.push_back({false, at, bytes.size()});
    return *this;
  }
  // Own bytes go at the end of own_, so an own last piece ends there.
  if (last && last->own)
    last->size += bytes.size();
  else
    pieces_.push_back({true, own_.size(), bytes.size()});
  // Comes last, because the piece above needs the size of own_ before these bytes as its offset.
  own_.append(bytes);
  return *this;
}

PiecedText& PiecedText::appendRun(std::uint64_t at, std::uint64_t size) {
  if (size == 0) return *this;
  Piece* last = nullptr;
  for (auto p = pieces_.rbegin(); p != pieces_.rend() && !last; ++p)
    if (!p->own) last = &*p;
  // Runs must rise through the file, since writeFromFile passes over it once: after a run of bytes
  // 10 to 19, one at 15 throws.
  if (!file_ || (last && last->at + last->size > at) || at + size > file_->size)
    throw std::logic_error("a run out of its file's order");
  size_ += size;
  // Own bytes after the last run prevent joining, even where the offsets meet, as they must come
  // out between the two.
  if (!pieces_.empty() && &pieces_.back() == last && last->at + last->size == at)
    last->size += size;
  else
    pieces_.push_back({false, at, size});
  return *this;
}

std::vector<std::string_view> PiecedText::pieces() const {
  if (file_) throw std::logic_error("the runs of a text lie in a file");
  std::vector<std::string_view> views;
  views.reserve(pieces_.size());
  for (const Piece& p : pieces_)
    views.push_back(std::string_view(p.own ? own_ : *source_).substr(p.at, p.size));
  return views;
}

std::string PiecedText::joined() const { return joinPieces(pieces()); }

void PiecedText::writeTo(FileSystem& fs, OutputFile& out) const {
  if (file_)
    writeFromFile(fs, out);
  else
    out.writePieces(pieces());
}

// One pass over the file as it stands: the runs' bytes written as they come
// by, with the own bytes between them; every byte goes into the digest,
// which must be the one of the file as read.
void PiecedText::writeFromFile(FileSystem& fs, OutputFile& out) const {
  std::size_t next = 0;
  std::uint64_t partAt = 0;
  std::vector<std::string_view> views;
  auto ownBytes = [&] {
    for (; next < pieces_.size() && pieces_[next].own; ++next)
      views.push_back(std::string_view(own_).substr(pieces_[next].at, pieces_[next].size));
  };
  FileAsRead read = readAsParts(fs, file_->name, [&](std::string_view part) {
    views.clear();
    for (ownBytes(); next < pieces_.size(); ownBytes()) {
      const Piece& run = pieces_[next];
      std::uint64_t from = std::max<std::uint64_t>(run.at, partAt);
      std::uint64_t to = std::min<std::uint64_t>(run.at + run.size, partAt + part.size());
      if (from < to) views.push_back(part.substr(from - partAt, to - from));
      // The run goes on in the next part, so next stays on it. With parts of 10 bytes, a run of 6
      // at offset 6 gives 4 bytes now and 2 from the following part.
      if (run.at + run.size > partAt + part.size()) break;
      ++next;
    }
    out.writePieces(views);
    partAt += part.size();
  });
  // Known only after the pass, so out already holds bytes when this throws.
  if (read != *file_)
    throw RuntimeError(kReadError, "cannot rewrite", file_->name, "it changed since it was read");
  // Drops the views of the last part, which were written already.
  views.clear();
  ownBytes();
  out.writePieces(views);
}

bool PiecedText::operator==(const PiecedText& other) const {
  if (file_ || other.file_) {
    // File runs are compared by their layout, without reading, so equal bytes cut into different
    // pieces count as unequal here.
    auto same = [](const Piece& a, const Piece& b) {
      return a.own == b.own && a.at == b.at && a.size == b.size;
    };
    return file_ == other.file_ && own_ == other.own_ &&
           std::equal(pieces_.begin(), pieces_.end(), other.pieces_.begin(), other.pieces_.end(),
                      same);
  }
  return joined() == other.joined();
}

}  // namespace tavimor
