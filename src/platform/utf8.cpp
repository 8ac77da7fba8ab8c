// UTF-8: reading it as Unicode recommends, writing it, cutting it between sequences.
#include "platform/utf8.h"

#include <cstdint>

namespace tavimor {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 as Unicode recommends reading it: a lead byte's second byte has a
// range of its own (no overlong forms, no surrogates, nothing past
// U+10FFFF); the longest start of a valid sequence that breaks off gives one
// U+FFFD, and reading goes on at the byte where it broke off.
struct Utf8Lead {
  int length;        // bytes of the whole sequence; 0 for a byte that starts none
  std::uint8_t low;  // the range of the second byte
  std::uint8_t high;
};

Utf8Lead utf8Lead(std::uint8_t b) {
  if (b < 0x80) return {1, 0, 0};
  if (b < 0xC2) return {0, 0, 0};
  if (b < 0xE0) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

void decodeUtf8(std::string_view bytes, std::u32string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<std::uint8_t>(bytes[i]);
    Utf8Lead lead = utf8Lead(b);
    if (lead.length <= 1) {
      out += lead.length == 1 ? static_cast<char32_t>(b) : kReplacement;
      ++i;
      continue;
    }
    char32_t c = b & (0x7F >> lead.length);
    std::size_t taken = 1;
    for (; taken < static_cast<std::size_t>(lead.length) && i + taken < bytes.size(); ++taken) {
      auto next = static_cast<std::uint8_t>(bytes[i + taken]);
      std::uint8_t low = taken == 1 ? lead.low : 0x80;
      std::uint8_t high = taken == 1 ? lead.high : 0xBF;
      if (next < low || next > high) break;
      c = (c << 6) | (next & 0x3F);
    }
    out += taken == static_cast<std::size_t>(lead.length) ? c : kReplacement;
    i += taken;
  }
}

void encodeUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

std::size_t utf8CutPoint(std::string_view bytes, std::size_t maxBytes) {
  std::size_t end = maxBytes;
  // A sequence is at most 4 bytes: past 3 continuation bytes there is none to keep whole.
  for (int back = 0; back < 3 && end > 0 && (static_cast<std::uint8_t>(bytes[end]) & 0xC0) == 0x80;
       ++back)
    --end;
  if ((static_cast<std::uint8_t>(bytes[end]) & 0xC0) == 0x80) end = maxBytes;
  return end;
}

}  // namespace tavimor
