// What the screen shows for each byte of code page 437, control bytes included.
#include <cstdint>

#include "platform/code_page_tables.h"
#include "platform/code_pages.h"

namespace tavimor {

namespace {

// The pictures of the control bytes 0-31; byte 0 shows as a blank.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kDeleteGlyph = 0x2302;  // byte 127

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return kDeleteGlyph;
  if (byte < 0x80) return byte;
  return highHalfOf(CodePage::Cp437)[byte - 0x80];
}

int unicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int b = 1; b < 0x20; ++b)
    if (kControlGlyphs[b] == c) return b;
  if (c == kDeleteGlyph) return 0x7F;
  return highByteOf(c, CodePage::Cp437);
}

std::string cp437ToUtf8(std::string_view text) {
  std::u32string glyphs;
  glyphs.reserve(text.size());
  for (char c : text) glyphs += cp437ToUnicode(static_cast<std::uint8_t>(c));
  return encodeText(glyphs, CodePage::Utf8);
}

}  // namespace tavimor
