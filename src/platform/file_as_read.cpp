// The digest of a file read in parts, and reading it again to compare.
#include "platform/file_as_read.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace tavimor {

namespace {

// Folds bytes into four running lanes, 32 at a time, and holds back a shorter rest until more
// bytes fill it. The final value mixes that rest, the total size and the lanes in turn. Reading a
// file feeds the same parts to the digest and to the caller, and checking it later reads it all
// again and compares name, size and digest.
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15u;

std::uint64_t mixed(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9u;
  h ^= h >> 29;
  return h;
}

}  // namespace

// Four lanes side by side, so that a large file costs a few cycles per word.
void ContentDigest::addBlock(const char* block) {
  for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
    std::uint64_t word = 0;
    // memcpy, as a block inside a part may lie at any alignment.
    std::memcpy(&word, block + 8 * lane, sizeof word);
    std::uint64_t h = (lanes_[lane] ^ word) * kMultiplier;
    lanes_[lane] = h ^ (h >> 29);
  }
}

void ContentDigest::add(std::string_view bytes) {
  size_ += bytes.size();
  if (pendingSize_ > 0) {
    // With 30 bytes held and 5 coming, 2 complete the block and 3 are held next.
    std::size_t taken = std::min(kBlock - pendingSize_, bytes.size());
    std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
    pendingSize_ += taken;
    bytes.remove_prefix(taken);
    if (pendingSize_ < kBlock) return;
    addBlock(pending_.data());
    pendingSize_ = 0;
  }
  for (; bytes.size() >= kBlock; bytes.remove_prefix(kBlock)) addBlock(bytes.data());
  std::memcpy(pending_.data(), bytes.data(), bytes.size());
  pendingSize_ = bytes.size();
}

std::uint64_t ContentDigest::value() const {
  // Works on a copy, so more bytes can be added afterwards.
  ContentDigest last = *this;
  // Clears what earlier blocks left behind the rest, which would make the value depend on the
  // parts.
  std::fill(last.pending_.begin() + static_cast<std::ptrdiff_t>(pendingSize_), last.pending_.end(),
            '\0');
  last.addBlock(last.pending_.data());
  // The size tells a text from the same text with zero bytes added, which the padding alone would
  // not.
  std::uint64_t h = mixed(size_ + kMultiplier);
  for (std::uint64_t lane : last.lanes_) h = mixed((h ^ mixed(lane)) * kMultiplier);
  return h;
}

FileAsRead readAsParts(FileSystem& fs, const std::string& name,
                       const std::function<void(std::string_view part)>& take) {
  ContentDigest digest;
  fs.readParts(name, [&](std::string_view part) {
    digest.add(part);
    take(part);
    return true;
  });
  return {name, digest.size(), digest.value()};
}

bool holdsAsRead(FileSystem& fs, const FileAsRead& file) {
  return readAsParts(fs, file.name, [](std::string_view) {}) == file;
}

}  // namespace tavimor
