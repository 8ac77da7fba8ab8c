// A file as it was read a part at a time, known by its size and a digest of
// its bytes: a text made of runs of it is written from the file itself, once
// the file is seen to hold the same bytes still.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavimor {

class FileSystem;

struct FileAsRead {
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t digest = 0;

  bool operator==(const FileAsRead&) const = default;
};

/// The digest of bytes handed over in parts: the same whatever the parts are.
class ContentDigest {
 public:
  void add(std::string_view bytes);
  std::uint64_t size() const { return size_; }
  std::uint64_t value() const;

 private:
  static constexpr std::size_t kBlock = 32;  // four lanes of eight bytes
  void addBlock(const char* block);

  std::array<std::uint64_t, 4> lanes_ = {0x243f6a8885a308d3u, 0x13198a2e03707344u,
                                         0xa4093822299f31d0u, 0x082efa98ec4e6c89u};
  std::array<char, kBlock> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t size_ = 0;
};

/// Reads name a part at a time, each part handed to take in order, and says
/// what was read. Fails as FileSystem::readFile does.
FileAsRead readAsParts(FileSystem& fs, const std::string& name,
                       const std::function<void(std::string_view part)>& take);
/// True when file's name holds the bytes it held when it was read.
bool holdsAsRead(FileSystem& fs, const FileAsRead& file);

}  // namespace tavimor
