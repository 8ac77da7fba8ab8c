// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavimor {

/// The Unicode code point of the glyph of a code-page-437 byte; the control
/// bytes 1-31 and 127 give their graphic glyphs (1 -> U+263A), 0 a blank.
char32_t cp437ToUnicode(std::uint8_t byte);
/// The code-page-437 byte of a code point, or -1 when it has none.
int unicodeToCp437(char32_t cp);
/// A code-page-437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);
/// A UTF-8 text as code page 437 ('?' for characters it lacks).
std::string utf8ToCp437(std::string_view text);

}  // namespace tavimor
