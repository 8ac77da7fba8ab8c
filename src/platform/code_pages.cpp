// Text in a code page and its characters: reading, writing, recoding, cutting.
#include "platform/code_pages.h"

#include <algorithm>
#include <cstdint>

#include "platform/code_page_tables.h"
#include "platform/utf8.h"

namespace tavimor {

namespace {

// Converts between bytes in a code page and code points. Single-byte pages use a table for their
// upper 128 bytes, while UTF-8 has its own routines. Recoding decodes and then encodes, so no
// table is needed for a pair of pages. A character that cannot be written becomes '?' on either
// path.
char encodeSingleByte(char32_t c, CodePage page) {
  if (c < 0x80) return static_cast<char>(c);
  int byte = highByteOf(c, page);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

}  // namespace

std::u32string decodeText(std::string_view bytes, CodePage page) {
  std::u32string out;
  out.reserve(bytes.size());
  if (page == CodePage::Utf8) {
    decodeUtf8(bytes, out);
    return out;
  }
  const HighHalf& high = highHalfOf(page);
  for (char byte : bytes) {
    // Where char is signed, byte 0x80 would be negative without this cast, pass the test below and
    // miss the table.
    auto b = static_cast<std::uint8_t>(byte);
    out += b < 0x80 ? static_cast<char32_t>(b) : static_cast<char32_t>(high[b - 0x80]);
  }
  return out;
}

std::string encodeText(std::u32string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (page != CodePage::Utf8)
      out += encodeSingleByte(c, page);
    else if (isScalarValue(c))
      encodeUtf8(c, out);
    else
      out += '?';
  }
  return out;
}

std::string recodeText(std::string_view bytes, CodePage from, CodePage to) {
  if (from == to || isAsciiText(bytes)) return std::string(bytes);
  return encodeText(decodeText(bytes, from), to);
}

bool isAsciiText(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
}

std::string_view cutToBytes(std::string_view bytes, std::size_t maxBytes, CodePage page) {
  if (bytes.size() <= maxBytes) return bytes;
  // In a single-byte page each cut falls between characters, so only UTF-8 needs its cut point
  // searched for.
  return bytes.substr(0, page == CodePage::Utf8 ? utf8CutPoint(bytes, maxBytes) : maxBytes);
}

}  // namespace tavimor
