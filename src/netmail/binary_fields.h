// The little-endian numbers of the binary message formats (*.MSG headers, JAM
// and Squish bases), read from and written into their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavimor {

/// The 16-bit number at bytes[at], low byte first.
inline std::uint16_t get16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

/// The 32-bit number at bytes[at], low byte first.
inline std::uint32_t get32(std::string_view bytes, std::size_t at) {
  return get16(bytes, at) | static_cast<std::uint32_t>(get16(bytes, at + 2)) << 16;
}

/// Writes the low 16 bits of value over bytes[at], low byte first.
inline void put16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

/// Writes value over bytes[at], low byte first.
inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

/// The two bytes of value, low byte first.
inline std::string le16(std::uint16_t value) {
  std::string bytes(2, '\0');
  put16(bytes, 0, value);
  return bytes;
}

/// The four bytes of value, low byte first.
inline std::string le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  put32(bytes, 0, value);
  return bytes;
}

}  // namespace tavimor
