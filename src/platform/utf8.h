// UTF-8 read as Unicode recommends and written, the codec under the UTF-8 code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavimor {

/// Appends the characters of bytes to out: one U+FFFD for each longest start
/// of a valid sequence that breaks off.
void decodeUtf8(std::string_view bytes, std::u32string& out);
/// Appends the UTF-8 bytes of the scalar value c to out.
void encodeUtf8(char32_t c, std::string& out);
/// Whether c is a Unicode scalar value (no surrogate, nothing past U+10FFFF).
bool isScalarValue(char32_t c);
/// Where to cut bytes (longer than maxBytes) to keep at most maxBytes: maxBytes, or
/// before the sequence a cut there would break.
std::size_t utf8CutPoint(std::string_view bytes, std::size_t maxBytes);

}  // namespace tavimor
